// The shelf's home sections: the latest save, the recently added ones and the rest.

#include "Shelf/Shelf.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace sw {

Home Shelf::home() const
{
    Home home;
    home.m_shelf = *this;
    const ShelfTally &counted = tally();
    const SaveList &saves = m_library.saves;
    const qsizetype n = saves.size();
    const std::vector<qsizetype> &trashed = counted.trashedPositions();

    // The live positions in order, the trashed ones passed over from the tally's list.
    std::size_t nextTrashed = 0;
    const auto nextLive = [&](qsizetype from) {
        while (from < n && nextTrashed < trashed.size() && trashed[nextTrashed] <= from) {
            if (trashed[nextTrashed] == from)
                ++from;
            ++nextTrashed;
        }
        return from;
    };
    const qsizetype latest = nextLive(0);
    if (latest >= n)
        return home;
    home.m_latest = storedItem(saves.at(latest));
    const auto isRecent = [this](const Save &save) {
        return m_now.secondsSince(save.savedAt()) <= Library::recentWindow;
    };
    // The shown positions, ascending: the latest and the recent saves after it. The walk ends
    // once the row is full or no recent save is left to meet, however long the library.
    std::vector<qsizetype> shown{latest};
    qsizetype recentLeft = counted.recent(m_now) - (isRecent(saves.at(latest)) ? 1 : 0);
    const Save::ID &latestId = saves.at(latest).id();
    for (qsizetype at = nextLive(latest + 1); at < n && recentLeft > 0 && home.m_recentlyAdded.size() < Home::recentShown;
         at = nextLive(at + 1)) {
        const Save &save = saves.at(at);
        if (!isRecent(save))
            continue;
        --recentLeft;
        if (!(save.id() == latestId)) {
            home.m_recentlyAdded.append(storedItem(save));
            shown.push_back(at);
        }
    }

    // The rest: every position but the trashed and the shown ones, as runs between them.
    std::vector<qsizetype> holes;
    holes.reserve(trashed.size() + shown.size());
    std::merge(trashed.begin(), trashed.end(), shown.begin(), shown.end(), std::back_inserter(holes));
    qsizetype from = 0;
    for (qsizetype hole : holes) {
        if (hole > from)
            home.m_rest.append({from, hole});
        from = std::max(from, hole + 1);
    }
    if (from < n)
        home.m_rest.append({from, n});
    home.m_restCount = n - qsizetype(trashed.size()) - qsizetype(shown.size());
    return home;
}

QList<ShelfItem> Home::rest() const
{
    QList<ShelfItem> out;
    if (!m_shelf)
        return out;
    out.reserve(m_restCount);
    const SaveList &saves = m_shelf->library().saves;
    for (const Run &run : m_rest) {
        auto ahead = saves.begin() + std::min(run.first + 12, run.last);
        for (auto it = saves.begin() + run.first, end = saves.begin() + run.last; it != end; ++it) {
            if (ahead != end)
                (ahead++)->prefetch();
            out.append(m_shelf->storedItem(*it));
        }
    }
    return out;
}

QList<ShelfItem> Home::rest(const Home &before, const QList<ShelfItem> &items) const
{
    if (!m_shelf || !before.m_shelf || items.size() != before.m_restCount || m_restCount != before.m_restCount
        || m_rest != before.m_rest)
        return rest();
    const Shelf &now = *m_shelf;
    const Shelf &was = *before.m_shelf;
    const ShelfTally &tally = now.tally();
    // The items made before stay right only where nothing they show from can have changed.
    if (tally.followed() != was.tally().serial() || !tally.changed() || now.quality() != was.quality()
        || !now.localMedia().copies().sharesDataWith(was.localMedia().copies())
        || !(now.covers() == was.covers()) || !(now.localMedia().folder() == was.localMedia().folder()))
        return rest();
    QList<ShelfItem> out = items;
    const SaveList &saves = now.library().saves;
    // Runs and changed positions both ascend: one pass over each.
    qsizetype run = 0;
    qsizetype preceding = 0;   // the items in the runs before `run`
    for (qsizetype at : *tally.changed()) {
        while (run < m_rest.size() && m_rest.at(run).last <= at) {
            preceding += m_rest.at(run).last - m_rest.at(run).first;
            ++run;
        }
        if (run == m_rest.size())
            break;
        const Run &in = m_rest.at(run);
        if (at < in.first)
            continue;   // the latest, a recent save or a trashed one: not in the rest
        out[preceding + (at - in.first)] = now.storedItem(saves.at(at));
    }
    return out;
}

bool operator==(const Home &a, const Home &b)
{
    return a.latest() == b.latest() && a.recentlyAdded() == b.recentlyAdded() && a.restCount() == b.restCount()
        && a.rest() == b.rest();
}

std::size_t qHash(const Home &home, std::size_t seed) noexcept
{
    seed = qHashMulti(seed, home.latest().has_value());
    if (home.latest())
        seed = qHash(*home.latest(), seed);
    seed = qHashMulti(seed, home.recentlyAdded().size());
    for (const ShelfItem &item : home.recentlyAdded())
        seed = qHash(item, seed);
    const QList<ShelfItem> rest = home.rest();
    seed = qHashMulti(seed, rest.size());
    for (const ShelfItem &item : rest)
        seed = qHash(item, seed);
    return seed;
}

}  // namespace sw
