#pragma once

// What the on-screen latency benchmark decides without an X server: whether a polled area of the
// screen changed (leaving out parts that change by themselves, a text caret say), and whether an
// input's figures on screen keep within the reference's of the same run (a bare window that
// repaints its whole area on the same input).

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

namespace sw::bench::screen {

// Two grabs of `area` (32-bit pixels, rows of `stride` pixels, the area's top left first): whether
// any pixel differs outside `excluded` (rectangles on screen, clipped to the area). The unused
// byte of each pixel is ignored.
bool differs(std::span<const std::uint32_t> before, std::span<const std::uint32_t> now, int stride, const QRect &area,
             const std::vector<QRect> &excluded);

struct Figures {
    double median = -1;
    double slowest = -1;
    int count = 0;
};

// The median (the mean of the middle two for an even count) and the slowest of `times`; a count
// of 0 and -1 for both when there are none.
Figures figuresOf(std::vector<double> times);

// How an input's figures on screen compare with the reference's: the ratios, and whether the median
// is within `medianFactor` times the reference's and the slowest under `slowestFactor` times its
// slowest. Figures that were not measured (no samples, or a reference of 0) never hold.
struct Comparison {
    double medianRatio = -1;
    double slowestRatio = -1;
    bool medianHolds = false;
    bool slowestHolds = false;
};
Comparison compare(const Figures &onScreen, const Figures &reference, double medianFactor = 1.25,
                   double slowestFactor = 2.0);

// How far the median ratio of one run could stand from another's by the draw of samples alone:
// the ratio of the medians of `onScreen` and `reference` taken again from samples drawn with
// replacement from each, `draws` times (from `seed`, so that a run's figures repeat), and the
// quantiles that leave `outside`/2 of the ratios below and as many above. -1 each when either
// side has no samples or a median of 0 or less.
struct Spread {
    double low = -1;
    double high = -1;
};
Spread medianRatioSpread(const std::vector<double> &onScreen, const std::vector<double> &reference, double outside = 0.1,
                         int draws = 2000, std::uint32_t seed = 1);

// A frame the program logged (its test hooks' frame log): the first input since the frame before
// (-1 when none came) and when it began and ended painting, in ms on the monotonic clock.
struct LoggedFrame {
    double input = -1;
    double start = 0;
    double end = 0;
};

// The log's lines, "<input> <start> <end>"; a line that does not read so (one being written, say)
// is left out.
std::vector<LoggedFrame> parseFrames(const QByteArray &text);

// Where the time of an input sent at `sentMs` (monotonic clock) and seen on screen `seenMs` later
// went, by the frames logged: how long it took to reach the program, how long the program then took
// to hand its first frame to the display, and the rest, until it showed (the display's). -1 each
// when no frame followed it.
struct FrameShare {
    double arrival = -1;
    double inProgram = -1;
    double onDisplay = -1;
};
FrameShare shareOf(double sentMs, double seenMs, const std::vector<LoggedFrame> &frames);

}  // namespace sw::bench::screen
