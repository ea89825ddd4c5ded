// The shelf's counting: the test of one filter on a save, the count of a filter and of many in
// one walk over the saves, and the media still missing.

#include "Shelf/Shelf.h"

#include "Shelf/ShelfParts.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

namespace sw {

// The local copy of a save, looked up at most once however many filters ask for it.
class Shelf::CopyOf {
public:
    CopyOf(const Shelf &shelf, const Save &save) : m_shelf(shelf), m_save(save) {}
    const CopyTable::Found &operator()()
    {
        if (!m_known) {
            m_found = m_shelf.lookUp(m_save);
            m_known = true;
        }
        return m_found;
    }

private:
    const Shelf &m_shelf;
    const Save &m_save;
    CopyTable::Found m_found;
    bool m_known = false;
};

// The test of one filter, prepared once per call so that the walk over the saves does no work
// that does not depend on the save.
class Shelf::Selector {
public:
    Selector(const Shelf &shelf, const Filter &filter) : m_shelf(shelf), m_filter(filter)
    {
        // Handles are equal when their lowercased names are: exactly when their identities are.
        if (const auto *author = std::get_if<Filter::ByAuthor>(&filter.value()))
            m_author = author->handle.identity();
    }

    bool operator()(const Save &save) const
    {
        CopyOf copy(m_shelf, save);
        return (*this)(save, copy);
    }

    bool operator()(const Save &save, CopyOf &copyOf) const
    {
        return std::visit(
            [&](const auto &c) -> bool {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, Filter::Trash>) {
                    return save.isTrashed();
                } else {
                    if (save.isTrashed())
                        return false;
                    if constexpr (std::is_same_v<C, Filter::All>) {
                        return true;
                    } else if constexpr (std::is_same_v<C, Filter::RecentlyAdded>) {
                        // Inclusive, and a save dated after now counts.
                        return m_shelf.m_now.secondsSince(save.savedAt()) <= Library::recentWindow;
                    } else if constexpr (std::is_same_v<C, Filter::Favourites>) {
                        return save.isFavourite();
                    } else if constexpr (std::is_same_v<C, Filter::InCollection>) {
                        return save.collection() == c.id;
                    } else if constexpr (std::is_same_v<C, Filter::OfKind>) {
                        return save.kind() == c.kind;
                    } else if constexpr (std::is_same_v<C, Filter::FromSource>) {
                        return save.source() == c.source;
                    } else if constexpr (std::is_same_v<C, Filter::ByAuthor>) {
                        return save.authorIdentity() == m_author;
                    } else if constexpr (std::is_same_v<C, Filter::OnThisComputer>) {
                        const CopyTable::Found &found = copyOf();
                        return found.copy && found.state == kOnThisComputer;
                    } else {
                        static_assert(std::is_same_v<C, Filter::LinkOnly>);
                        // Missing media: the post has some, and its copy is absent, linkOnly or
                        // failed (neither here nor under way).
                        if (save.kind() == Kind::text)
                            return false;
                        const CopyTable::Found &found = copyOf();
                        return !found.copy || (found.state != kOnThisComputer && found.state != kDownloading);
                    }
                }
            },
            m_filter.value());
    }

private:
    const Shelf &m_shelf;
    const Filter &m_filter;
    std::uint32_t m_author = 0;   // an author filter's handle identity
};

template <typename Visit>
void Shelf::forEachSelected(const Filter &filter, Visit &&visit) const
{
    const Selector selects(*this, filter);
    forEachSave(m_library.saves, [&](const Save &save) {
        if (selects(save))
            visit(save);
    });
}

qsizetype Shelf::count(const Filter &filter) const
{
    if (hasTally())
        return tally().count(filter, m_now);
    qsizetype n = 0;
    forEachSelected(filter, [&n](const Save &) { ++n; });
    return n;
}

bool Shelf::selects(const Filter &filter, const Save &save) const { return Selector(*this, filter)(save); }

namespace {

// The positions of the collection filters by collection, in an open-addressed table keyed by the
// identifier: a filed save finds its filters in about one probe, however many collections there
// are.
class CollectionSlots {
public:
    explicit CollectionSlots(const std::vector<std::pair<Collection::ID, qsizetype>> &filters)
    {
        std::size_t size = 8;
        while (size < 2 * filters.size())
            size *= 2;
        m_mask = size - 1;
        m_table.assign(size, -1);
        for (const auto &[id, position] : filters) {
            std::size_t at = slot(id.raw());
            while (m_table[at] >= 0 && m_groups[std::size_t(m_table[at])].id != id)
                at = (at + 1) & m_mask;
            if (m_table[at] < 0) {
                m_table[at] = int(m_groups.size());
                m_groups.push_back({id, {}});
            }
            m_groups[std::size_t(m_table[at])].positions.push_back(position);
        }
    }

    // The positions of the filters of that collection (none when no filter names it).
    const std::vector<qsizetype> &positions(const Collection::ID &id) const
    {
        static const std::vector<qsizetype> none;
        for (std::size_t at = slot(id.raw());; at = (at + 1) & m_mask) {
            const int group = m_table[at];
            if (group < 0)
                return none;
            if (m_groups[std::size_t(group)].id == id)
                return m_groups[std::size_t(group)].positions;
        }
    }

private:
    struct Group {
        Collection::ID id;
        std::vector<qsizetype> positions;
    };

    std::size_t slot(const QUuid &id) const
    {
        const std::uint64_t high = (std::uint64_t(id.data1) << 32) | (std::uint64_t(id.data2) << 16) | id.data3;
        std::uint64_t low = 0;
        for (unsigned char byte : id.data4)
            low = (low << 8) | byte;
        return std::size_t(((high ^ low) * 0x9E3779B97F4A7C15ull) >> 40) & m_mask;
    }

    std::vector<int> m_table;   // index into m_groups, or -1 for an empty slot
    std::vector<Group> m_groups;
    std::size_t m_mask = 0;
};

}  // namespace

QList<qsizetype> Shelf::counts(const QList<Filter> &filters) const
{
    if (!hasTally())
        return counts(filters, {});
    QList<qsizetype> out;
    out.reserve(filters.size());
    for (const Filter &filter : filters)
        out.append(tally().count(filter, m_now));
    return out;
}

QList<qsizetype> Shelf::counts(const QList<Filter> &filters, const std::function<void(const Save &)> &eachSave) const
{
    // The filters sorted by what they ask of a save, so that each save is looked at once and
    // counted by every filter it passes with a handful of comparisons.
    using Targets = std::vector<qsizetype>;   // the positions of the filters of one kind
    Targets all, recent, favourites, trash, onThisComputer, linkOnly;
    std::vector<std::pair<Collection::ID, qsizetype>> collections;
    std::vector<std::pair<std::uint32_t, qsizetype>> authors;
    std::array<Targets, Kind::allCases().size()> kinds;
    std::array<Targets, Source::allCases().size()> sources;
    for (qsizetype i = 0; i < filters.size(); ++i) {
        std::visit(
            [&](const auto &c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, Filter::All>)
                    all.push_back(i);
                else if constexpr (std::is_same_v<C, Filter::RecentlyAdded>)
                    recent.push_back(i);
                else if constexpr (std::is_same_v<C, Filter::Favourites>)
                    favourites.push_back(i);
                else if constexpr (std::is_same_v<C, Filter::Trash>)
                    trash.push_back(i);
                else if constexpr (std::is_same_v<C, Filter::InCollection>)
                    collections.emplace_back(c.id, i);
                else if constexpr (std::is_same_v<C, Filter::OfKind>)
                    kinds[std::size_t(Kind::Value(c.kind))].push_back(i);
                else if constexpr (std::is_same_v<C, Filter::FromSource>)
                    sources[std::size_t(Source::Value(c.source))].push_back(i);
                else if constexpr (std::is_same_v<C, Filter::ByAuthor>)
                    authors.emplace_back(c.handle.identity(), i);
                else if constexpr (std::is_same_v<C, Filter::OnThisComputer>)
                    onThisComputer.push_back(i);
                else
                    linkOnly.push_back(i);
            },
            filters.at(i).value());
    }
    const CollectionSlots collectionSlots(collections);
    const bool byKind = std::any_of(kinds.begin(), kinds.end(), [](const Targets &t) { return !t.empty(); });
    const bool bySource = std::any_of(sources.begin(), sources.end(), [](const Targets &t) { return !t.empty(); });
    const bool byCopy = !onThisComputer.empty() || !linkOnly.empty();

    QList<qsizetype> counts(filters.size(), 0);
    const auto count = [&counts](const Targets &targets) {
        for (qsizetype i : targets)
            ++counts[i];
    };
    forEachSave(m_library.saves, [&](const Save &save) {
        if (eachSave)
            eachSave(save);
        if (save.isTrashed()) {
            count(trash);
            return;
        }
        count(all);
        if (!recent.empty() && m_now.secondsSince(save.savedAt()) <= Library::recentWindow)
            count(recent);
        if (save.isFavourite())
            count(favourites);
        if (!collections.empty() && save.collection()) {
            for (qsizetype i : collectionSlots.positions(*save.collection()))
                ++counts[i];
        }
        if (!authors.empty()) {
            const std::uint32_t identity = save.authorIdentity();
            for (const auto &[author, i] : authors)
                if (author == identity)
                    ++counts[i];
        }
        if (byKind)
            count(kinds[std::size_t(Kind::Value(save.kind()))]);
        if (bySource)
            count(sources[std::size_t(Source::Value(save.source()))]);
        if (byCopy) {
            const CopyTable::Found found = lookUp(save);
            if (found.copy && found.state == kOnThisComputer)
                count(onThisComputer);
            // Missing media: the post has some, and its copy is neither here nor under way.
            if (save.kind() != Kind::text && (!found.copy || (found.state != kOnThisComputer && found.state != kDownloading)))
                count(linkOnly);
        }
    });
    return counts;
}

QList<ShelfItem> Shelf::missing() const
{
    return items(Filter::linkOnly());
}

std::int64_t Shelf::missingBytes() const
{
    if (hasTally()) {
        if (const std::optional<std::int64_t> bytes = tally().missingBytes())
            return *bytes;
    }
    std::int64_t total = 0;
    forEachSelected(Filter::linkOnly(),
                    [&](const Save &save) { total = saturatingAdd(total, save.post().mediaBytes(m_quality)); });
    return total;
}

}  // namespace sw
