// The shelf's lists of items: the saves a filter selects, made into items, and the search among
// them, with the lists kept for going back to a filter or a shorter search.

#include "Shelf/Shelf.h"

#include "Shelf/ListRooms.h"
#include "Shelf/ShelfParts.h"
#include "Capture/Parallel.h"
#include "Library/SearchVocabulary.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <ranges>
#include <type_traits>
#include <vector>

namespace sw {

namespace {

// Room for the lists of items and of positions a search makes anew letter by letter (at least
// 16,384 items, 384 KiB): made ahead for its next letters and its next word. Made once and never
// destroyed: a room may be made while the program ends.
ListRooms<ShelfItem> &itemRooms()
{
    static auto *const kept = new ListRooms<ShelfItem>(16384, 3);
    return *kept;
}

ListRooms<qsizetype> &positionRooms()
{
    static auto *const kept = new ListRooms<qsizetype>(16384, 2);
    return *kept;
}

// Asks ahead for what looking for a query in the fields of saves[i + kTexts] will read: their
// places in the save's data (at kData), then the texts they point to and the list of tags (at
// kTexts), then the tags' names (at kTags). Saves already indexed need none of it.
void prefetchSearchFields(const Save *const *saves, qsizetype i, qsizetype n)
{
    constexpr qsizetype kData = 32;
    constexpr qsizetype kTexts = 14;
    constexpr qsizetype kTags = 6;
    if (i + kData < n) {
        const Save &ahead = *saves[i + kData];
        ahead.prefetch();
        __builtin_prefetch(&ahead.post().author);
        __builtin_prefetch(&ahead.post().text);
        __builtin_prefetch(&ahead.note());
    }
    if (i + kTexts < n && !saves[i + kTexts]->isSearchIndexed()) {
        const Save &ahead = *saves[i + kTexts];
        const QString &text = ahead.post().text;
        const char *bytes = reinterpret_cast<const char *>(text.constData());
        const qsizetype length = std::min<qsizetype>(text.size() * 2, 1024);
        for (qsizetype at = 0; at < length; at += 64)
            __builtin_prefetch(bytes + at);
        __builtin_prefetch(ahead.post().author.name.constData());
        __builtin_prefetch(ahead.post().author.handle.name.constData());
        __builtin_prefetch(ahead.note().constData());
        __builtin_prefetch(ahead.tags().constData());
    }
    if (i + kTags < n && !saves[i + kTags]->tags().isEmpty() && !saves[i + kTags]->isSearchIndexed())
        for (const Tag &tag : saves[i + kTags]->tags())
            __builtin_prefetch(tag.name.constData());
}

}  // namespace

namespace {

// A filter's test on the marks: the save is selected when its mark under `mask` is `value`.
struct MarkTest {
    std::uint8_t mask = 0;
    std::uint8_t value = 0;
    bool copies = false;   // the copies' bits are read
    bool operator()(std::uint8_t mark) const { return (mark & mask) == value; }
};

// The test of a filter that the marks answer alone; none for the others (the recently added
// filter asks the time, a collection or an author the save itself).
std::optional<MarkTest> markTest(const Filter &filter)
{
    return std::visit(
        [](const auto &c) -> std::optional<MarkTest> {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Filter::Trash>)
                return MarkTest{kTrashedMark, kTrashedMark};
            else if constexpr (std::is_same_v<C, Filter::All>)
                return MarkTest{kTrashedMark, 0};
            else if constexpr (std::is_same_v<C, Filter::Favourites>)
                return MarkTest{kTrashedMark | kFavouriteMark, kFavouriteMark};
            else if constexpr (std::is_same_v<C, Filter::OfKind>)
                return MarkTest{kTrashedMark | kKindMark, std::uint8_t(unsigned(Kind::Value(c.kind)) << kKindShift)};
            else if constexpr (std::is_same_v<C, Filter::FromSource>)
                return MarkTest{kTrashedMark | kSourceMark, std::uint8_t(unsigned(Source::Value(c.source)) << kSourceShift)};
            else if constexpr (std::is_same_v<C, Filter::OnThisComputer>)
                return MarkTest{kTrashedMark | kHereMark, kHereMark, true};
            else if constexpr (std::is_same_v<C, Filter::LinkOnly>)
                return MarkTest{kTrashedMark | kMissingMark, kMissingMark, true};
            else
                return std::nullopt;
        },
        filter.value());
}

// How many saves a thread reads at least when a long list is read on several.
constexpr std::size_t kItemsPerThread = 16384;

// The threads that share a walk over `count` saves: one per kItemsPerThread, at most four.
std::size_t threadsFor(std::size_t count)
{
    return std::clamp<std::size_t>(count / kItemsPerThread, 1, std::min<std::size_t>(4, usableCores()));
}

// Finds the saves of a list at ascending positions, a chunk at a time.
class SaveCursor {
public:
    explicit SaveCursor(const SaveList &saves) : m_saves(saves) {}
    const Save &at(qsizetype position)
    {
        enter(position);
        return m_saves.chunk(m_chunk).constData()[position - m_start];
    }
    // The key of the id of the save there (SaveList::keyOf).
    std::uint64_t keyAt(qsizetype position)
    {
        enter(position);
        return m_saves.chunkKeys(m_chunk).at(position - m_start);
    }

private:
    void enter(qsizetype position)
    {
        while (position >= m_start + m_saves.chunk(m_chunk).size()) {
            m_start += m_saves.chunk(m_chunk).size();
            ++m_chunk;
        }
    }

    const SaveList &m_saves;
    qsizetype m_chunk = 0;
    qsizetype m_start = 0;   // the position of the chunk's first save
};

}  // namespace

namespace {

// Writes to `to` the places that pass, in order. Every place is written and only one that passes
// moves the end on past it: a filter or a short search word passes saves here and there, and a
// branch on each would guess wrong half the time. `to` has room for every place written: the
// places kept, and one more while a place is left after the last. Gives how many were kept.
template <typename Places, typename Passes>
std::size_t keepPassing(qsizetype *to, const Places &places, Passes &&passes)
{
    std::size_t kept = 0;
    for (const qsizetype at : places) {
        to[kept] = at;
        kept += std::size_t(passes(at));
    }
    return kept;
}

}  // namespace

std::vector<qsizetype> Shelf::selected(const Filter &filter) const
{
    std::vector<qsizetype> out;
    const auto walk = [&out](qsizetype n, auto &&passes) {
        out.resize(keepPassing(out.data(), std::views::iota(qsizetype(0), n), passes));
    };
    const auto pick = [&](const Facts &facts, auto &&test) {
        const qsizetype n = qsizetype(facts.marks.size());
        const std::uint8_t *marks = facts.marks.data();
        const auto passes = [&](qsizetype i) { return std::size_t(!(marks[i] & kTrashedMark)) & std::size_t(test(std::size_t(i))); };
        qsizetype count = 0;
        for (qsizetype i = 0; i < n; ++i)
            count += qsizetype(passes(i));
        out.resize(std::size_t(count) + 1);
        walk(n, passes);
    };
    std::visit(
        [&](const auto &c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Filter::RecentlyAdded>) {
                // Inclusive, and a save dated after now counts.
                const Facts &facts = this->facts();
                const Date *savedAt = facts.savedAt.data();
                pick(facts, [&](std::size_t i) { return m_now.secondsSince(savedAt[i]) <= Library::recentWindow; });
            } else if constexpr (std::is_same_v<C, Filter::InCollection>) {
                const Facts &facts = this->facts(FactsFor::collections);
                const qsizetype place = facts.collectionIds.indexOf(c.id);
                if (place < 0)
                    return;
                const std::uint32_t wanted = std::uint32_t(place + 1);
                const std::uint32_t *collections = facts.collections.data();
                pick(facts, [&](std::size_t i) { return collections[i] == wanted; });
            } else if constexpr (std::is_same_v<C, Filter::ByAuthor>) {
                // Handles are equal when their lowercased names are: exactly when their identities are.
                const Facts &facts = this->facts(FactsFor::authors);
                const std::uint32_t wanted = c.handle.identity();
                const std::uint32_t *authors = facts.authors.data();
                pick(facts, [&](std::size_t i) { return authors[i] == wanted; });
            } else {
                const MarkTest test = *markTest(filter);
                const Facts &facts = this->facts(test.copies ? FactsFor::copies : FactsFor::filters);
                const qsizetype n = qsizetype(facts.marks.size());
                const std::uint8_t *marks = facts.marks.data();
                out.resize(std::size_t(std::count_if(marks, marks + n, test)) + 1);
                walk(n, [&](qsizetype i) { return std::size_t(test(marks[i])); });
            }
        },
        filter.value());
    return out;
}

const std::vector<qsizetype> &Shelf::selection(const Filter &filter) const
{
    std::optional<Selection> &kept = *m_selection;
    if (!kept || !(kept->filter == filter))
        kept = Selection{filter, selected(filter)};
    return kept->positions;
}

QList<ShelfItem> Shelf::itemsAt(std::span<const qsizetype> positions) const
{
    const std::size_t n = positions.size();
    if (n == 0)
        return {};
    // An item points at its save where the list keeps it and takes the id's key from beside it
    // and the kind from the facts: no save's data is read, so a long list is made at the speed
    // of writing it. The items take their holds on the context all at once, not one by one.
    const std::vector<std::uint8_t> &marks = facts().marks;
    ShelfItem::Hold *const held = ShelfItem::heldBy(m_hold, qsizetype(n));
    SaveCursor cursor(m_library.saves);
    QList<ShelfItem> made = itemRooms().take(qsizetype(n));
    for (const qsizetype at : positions) {
        const Kind kind(Kind::Value((marks[std::size_t(at)] & kKindMark) >> kKindShift));
        made.append(ShelfItem(&cursor.at(at), m_quality, held, cursor.keyAt(at), kind, QAdoptSharedDataTag{}));
    }
    return made;
}

QList<ShelfItem> Shelf::items(const Filter &filter, const QString &search) const
{
    std::vector<Listed> &listed = *m_listed;
    for (auto it = listed.begin(); it != listed.end(); ++it) {
        if (it->filter == filter && it->search == search) {
            std::rotate(listed.begin(), it, std::next(it));
            return listed.front().items;
        }
    }
    // A search that only adds to the words of one kept for the same filter looks among the saves
    // that one found (every save it matches, the other matched too): the next letter typed
    // reads the saves the last one left, not the whole library.
    QStringList words = SearchQuery::foldedWords(search);
    const Listed *base = nullptr;
    if (!words.isEmpty()) {
        for (const Listed &kept : listed) {
            if (!kept.words.isEmpty() && kept.filter == filter && SearchQuery::narrows(words, kept.words)
                && (!base || kept.positions.size() < base->positions.size()))
                base = &kept;
        }
    }
    QList<qsizetype> positions;
    QList<ShelfItem> made = listItems(filter, search, base, positions);
    if (!words.isEmpty()) {
        // The next letter typed narrows this list, and the next word starts from all the filter
        // selects: room for either is made ahead.
        makeRoomAhead(qsizetype(selection(filter).size()), made.size());
    }
    listed.insert(listed.begin(), Listed{filter, search, made, std::move(words), std::move(positions)});
    // The list just made stays; the older ones while they are few and hold no more items than
    // the library has saves, times listsKeptPerSave.
    qsizetype older = 0;
    for (std::size_t i = 1; i < listed.size(); ++i) {
        older += listed[i].items.size();
        if (i >= listsKept || older > listsKeptPerSave * m_library.saves.size()) {
            std::vector<QList<ShelfItem>> gone;
            for (std::size_t j = i; j < listed.size(); ++j)
                gone.push_back(std::move(listed[j].items));
            listed.resize(i);
            ShelfItem::letGoElsewhere(std::move(gone));
            break;
        }
    }
    return made;
}

QList<ShelfItem> Shelf::listItems(const Filter &filter, const QString &search, const Listed *base,
                                  QList<qsizetype> &matched) const
{
    const SearchQuery query(search);
    if (query.isEmpty())
        return itemsAt(selection(filter));
    Facts &facts = this->facts();
    const std::span<const qsizetype> chosen = base ? std::span<const qsizetype>(base->positions) : selection(filter);
    matched.clear();
    if (chosen.empty())
        return {};
    SaveCursor cursor(m_library.saves);
    if (!SearchVocabulary::shared().isBeingFilled()) {
        // Each selected save's entry in the index answers, where it is known; a save not indexed
        // yet is looked for in its text (and indexed on the way). The facts of a shelf made before
        // the saves' words were prepared (the home's at a start) know no entries: unless the shelf
        // was prepared for searching, the first search takes them from the saves' data.
        readEntries(facts, chosen);
        // The walk writes every place it reads, into room for all of them; the places kept stay
        // where they were written.
        matched = positionRooms().take(qsizetype(chosen.size()));
        matched.resize(qsizetype(chosen.size()));
        const std::uint32_t *entries = facts.entries.data();
        matched.resize(qsizetype(keepPassing(matched.data(), chosen, [&](qsizetype at) {
            const std::uint32_t entry = entries[at];
            return query.answersFor(entry) ? query.holdsAnswered(entry) : cursor.at(at).matches(query);
        })));
        if (base && std::size_t(matched.size()) == chosen.size()) {
            // The letter narrowed nothing (the last letters of a word often do not): the list is
            // the one it narrows, shared.
            matched = base->positions;
            return base->items;
        }
    } else {
        matched.reserve(qsizetype(chosen.size()));
        // While the saves' words are being prepared (after a start), the saves not indexed yet are
        // looked for in their fields, which lie apart in memory: on several threads, which only
        // read the saves, each asking ahead for the fields it will read. The saves lie in chunks:
        // the threads read the selected ones through one flat table of their places.
        std::vector<const Save *> saves;
        saves.reserve(chosen.size());
        for (const qsizetype at : chosen)
            saves.push_back(&cursor.at(at));
        const qsizetype n = qsizetype(saves.size());
        const std::vector<char> found = decodeAll(std::size_t(n), [&](std::size_t i) {
            prefetchSearchFields(saves.data(), qsizetype(i), n);
            return char(saves[i]->matches(query));
        });
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            if (found[k])
                matched.append(chosen[k]);
        }
    }
    // Made afresh from the positions: making an item reads none of its save's data, where
    // finding the earlier search's item of each save would.
    return itemsAt(matched);
}

void Shelf::makeRoomAhead(qsizetype whole, qsizetype narrowed)
{
    ShelfItem::elsewhere([whole, narrowed] {
        // A next word's list holds up to `whole` items, read from as many positions; a next
        // letter's holds up to `narrowed`, and most often from a half of them (the second letter
        // of a word) to all. The largest first: a room holds from half its size up.
        for (const qsizetype n : {whole, narrowed})
            positionRooms().stock(n, 0);
        const ShelfItem filler(nullptr, Quality::original, ShelfItem::Holder(), 0, Kind());
        for (const qsizetype n : {whole, narrowed, narrowed / 2})
            itemRooms().stock(n, filler);
    });
}

void Shelf::readEntries(Facts &facts, std::span<const qsizetype> positions) const
{
    // Once every save's is known (after the words are prepared) a search makes no pass to find
    // the few that are not.
    if (facts.entriesKnown)
        return;
    const std::size_t unknown = std::size_t(
        std::count_if(positions.begin(), positions.end(), [&](qsizetype at) { return facts.entries[std::size_t(at)] == 0; }));
    if (unknown == 0)
        return;
    // Each thread reads its part of the saves and writes its part of the entries; each save is
    // asked for some steps ahead, so that the reads of a hundred thousand overlap.
    inParts(positions.size(), threadsFor(unknown), [&](std::size_t, std::size_t begin, std::size_t end) {
        constexpr std::size_t ahead = 16;
        SaveCursor reading(m_library.saves);
        SaveCursor asked(m_library.saves);
        for (std::size_t k = begin; k < end; ++k) {
            if (k + ahead < end && facts.entries[std::size_t(positions[k + ahead])] == 0)
                asked.at(positions[k + ahead]).prefetchFirstLine();
            std::uint32_t &entry = facts.entries[std::size_t(positions[k])];
            if (entry == 0)
                entry = reading.at(positions[k]).searchEntry();
        }
    });
}

void Shelf::prepareSearch() const
{
    Facts &facts = this->facts();
    std::vector<qsizetype> all(facts.entries.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    readEntries(facts, all);
    // A save whose words were not prepared has none still; it is indexed when a search reads it.
    facts.entriesKnown = std::find(facts.entries.begin(), facts.entries.end(), 0u) == facts.entries.end();
    // And room for the first search's lists, of up to every save.
    makeRoomAhead(qsizetype(all.size()), 0);
}

}  // namespace sw
