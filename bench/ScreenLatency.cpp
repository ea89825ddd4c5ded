/*
 * Decides whether a polled screen area changed between two grabs, ignoring excluded rectangles,
 * and reduces timing samples to a median and slowest value for comparison with a reference run.
 * figuresOf supplies the medians for compare and, on resampled data, for medianRatioSpread. That
 * spread gives a bootstrap range for the median ratio, repeatable from its seed. parseFrames turns
 * the program's frame log into frames, which shareOf uses to split one input's latency into
 * arrival, program and display time.
 */
#include "ScreenLatency.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sw::bench::screen {

bool differs(std::span<const std::uint32_t> before, std::span<const std::uint32_t> now, int stride, const QRect &area,
             const std::vector<QRect> &excluded)
{
    // A stride narrower than the area would make rows overlap, so the grabs are not compared and
    // the result is false.
    if (area.isEmpty() || stride < area.width())
        return false;
    // The last row needs only the area's width, not a full stride; for example, stride 100 and a
    // 10×3 area need 100·2+10 = 210 pixels.
    const std::size_t needed = std::size_t(stride) * std::size_t(area.height() - 1) + std::size_t(area.width());
    if (before.size() < needed || now.size() < needed)
        return false;
    // The excluded parts in the area's own coordinates.
    std::vector<QRect> holes;
    // Holes are clipped and moved into area coordinates, so x and y below are tested directly.
    for (const QRect &hole : excluded)
        if (const QRect inside = hole.intersected(area).translated(-area.topLeft()); !inside.isEmpty())
            holes.push_back(inside);
    // Only the low three bytes are compared; the top byte of each pixel is ignored.
    constexpr std::uint32_t kColour = 0x00ffffffu;
    for (int y = 0; y < area.height(); ++y) {
        const std::uint32_t *a = before.data() + std::size_t(y) * std::size_t(stride);
        const std::uint32_t *b = now.data() + std::size_t(y) * std::size_t(stride);
        // Most rows hold no hole: one pass over the whole row.
        bool holed = false;
        // This check is done once per row, so rows with no hole skip the per-pixel lookup.
        for (const QRect &hole : holes)
            holed = holed || (y >= hole.top() && y <= hole.bottom());
        for (int x = 0; x < area.width(); ++x) {
            if (((a[x] ^ b[x]) & kColour) == 0)
                continue;
            if (!holed)
                return true;
            const bool hidden = std::any_of(holes.begin(), holes.end(), [&](const QRect &hole) { return hole.contains(x, y); });
            if (!hidden)
                return true;
        }
    }
    return false;
}

Figures figuresOf(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    // For four times, the median is the mean of times[1] and times[2]; for three, it is times[1].
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return Figures{median, times.back(), int(n)};
}

Spread medianRatioSpread(const std::vector<double> &onScreen, const std::vector<double> &reference, double outside, int draws,
                         std::uint32_t seed)
{
    // The reference's median is later a divisor, so a value of zero or less yields -1s.
    if (onScreen.empty() || reference.empty() || draws < 1 || figuresOf(reference).median <= 0)
        return {};
    std::mt19937 random(seed);
    std::vector<double> drawn;
    const auto medianDrawnFrom = [&](const std::vector<double> &samples) {
        // Each draw takes as many samples as the input, with replacement.
        std::uniform_int_distribution<std::size_t> pick(0, samples.size() - 1);
        drawn.resize(samples.size());
        for (double &value : drawn)
            value = samples[pick(random)];
        return figuresOf(drawn).median;
    };
    std::vector<double> ratios;
    ratios.reserve(std::size_t(draws));
    for (int i = 0; i < draws; ++i) {
        const double program = medianDrawnFrom(onScreen);
        const double bare = medianDrawnFrom(reference);
        if (bare > 0)
            ratios.push_back(program / bare);
    }
    if (ratios.empty())
        return {};
    std::sort(ratios.begin(), ratios.end());
    const double last = double(ratios.size() - 1);
    // With outside 0.1 and 2000 ratios, tail is 0.05 and last is 1999, giving indices
    // floor(99.95)=99 and ceil(1899.05)=1900.
    const double tail = std::clamp(outside, 0.0, 1.0) / 2;
    return Spread{ratios[std::size_t(std::floor(tail * last))], ratios[std::size_t(std::ceil((1 - tail) * last))]};
}

Comparison compare(const Figures &onScreen, const Figures &reference, double medianFactor, double slowestFactor)
{
    Comparison out;
    // Writing !(x > 0) also rejects NaN.
    if (onScreen.count == 0 || reference.count == 0 || !(reference.median > 0) || !(reference.slowest > 0))
        return out;
    out.medianRatio = onScreen.median / reference.median;
    out.slowestRatio = onScreen.slowest / reference.slowest;
    out.medianHolds = out.medianRatio <= medianFactor;
    out.slowestHolds = out.slowestRatio < slowestFactor;
    return out;
}

std::vector<LoggedFrame> parseFrames(const QByteArray &text)
{
    std::vector<LoggedFrame> frames;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 3)
            continue;
        bool ok[3] = {};
        const LoggedFrame frame{fields[0].toDouble(&ok[0]), fields[1].toDouble(&ok[1]), fields[2].toDouble(&ok[2])};
        // Lines whose end comes before their start are dropped along with unreadable ones.
        if (ok[0] && ok[1] && ok[2] && frame.end >= frame.start)
            frames.push_back(frame);
    }
    return frames;
}

FrameShare shareOf(double sentMs, double seenMs, const std::vector<LoggedFrame> &frames)
{
    // The first frame that follows an input the program had after the send (a frame of its own
    // before, a caret's say, follows none, or one sent earlier).
    for (const LoggedFrame &frame : frames) {
        // For example, sent 100 and seen 40 with a frame at input 105 ending 120 give 5, 15 and 20
        // ms.
        if (frame.input >= sentMs)
            return FrameShare{frame.input - sentMs, frame.end - frame.input, sentMs + seenMs - frame.end};
    }
    return {};
}

}  // namespace sw::bench::screen
