// The shelf itself: made from its inputs, following the previous one, its items, and the facts
// and tallies it keeps of the saves. Listing and searching, counting, and the home sections are
// in the ShelfX.cpp files beside this one.

#include "Shelf/Shelf.h"

#include "Shelf/ShelfParts.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace sw {

Shelf::Shelf(Library library, LocalMedia localMedia, std::optional<Covers> covers, Date now, Quality quality)
    : m_library(std::move(library)), m_localMedia(std::move(localMedia)), m_now(now), m_quality(quality),
      m_context(std::make_shared<const ShelfItem::Context>(
          ShelfItem::Context{std::move(covers), m_localMedia.folder(), m_localMedia.copies(), m_library.saves})),
      m_hold(ShelfItem::hold(m_context)), m_tallies(std::make_shared<Tallies>()), m_facts(std::make_shared<FactsHeld>()),
      m_listed(std::make_shared<std::vector<Listed>>()), m_selection(std::make_shared<std::optional<Selection>>())
{
}

void Shelf::follow(const Shelf &previous)
{
    if (!m_facts->facts && previous.m_facts != m_facts) {
        const FactsHeld &before = *previous.m_facts;
        m_facts->previous = before.facts ? before.facts : before.previous;
    }
    if (m_tallies->tally)
        return;
    const Tallies &before = *previous.m_tallies;
    m_tallies->previous = before.tally ? before.tally : before.previous;
}

CopyTable::Found Shelf::lookUp(const Save &save) const
{
    // The save keeps its link's key and where the table found it last, so that a table unchanged
    // since is not searched again. The copy lives in the context's copy of the table, which every
    // item shares.
    return m_context->copies.lookUp(save.post().link, save.linkKey(), save.copyMemo());
}

ShelfItem Shelf::item(const Save &save) const
{
    return ShelfItem::owning(save, m_quality, m_context);
}

ShelfItem Shelf::storedItem(const Save &stored) const
{
    return ShelfItem(&stored, m_quality, m_hold, SaveList::keyOf(stored.id()), stored.kind());
}

namespace {

// The mark of a save, the bits of its copy aside.
std::uint8_t markOf(const Save &save)
{
    return std::uint8_t((save.isTrashed() ? kTrashedMark : 0) | (save.isFavourite() ? kFavouriteMark : 0)
                        | (unsigned(Kind::Value(save.kind())) << kKindShift)
                        | (unsigned(Source::Value(save.source())) << kSourceShift));
}

// The bits of a live save's copy, by the same tests as the filters' own (Selector).
std::uint8_t copyMarkOf(const Save &save, const CopyTable::Found &found)
{
    std::uint8_t mark = 0;
    if (found.copy && found.state == kOnThisComputer)
        mark |= kHereMark;
    // Missing media: the post has some, and its copy is neither here nor under way.
    if (save.kind() != Kind::text && (!found.copy || (found.state != kOnThisComputer && found.state != kDownloading)))
        mark |= kMissingMark;
    return mark;
}

}  // namespace

// Reads the facts of saves into facts sized for the whole list, each at its place.
class Shelf::FactReader {
public:
    FactReader(const Shelf &shelf, Facts &facts) : m_shelf(shelf), m_facts(facts)
    {
        for (qsizetype i = 0; i < facts.collectionIds.size(); ++i)
            m_places.insert(facts.collectionIds.at(i), std::uint32_t(i + 1));
    }

    // The save's facts, each of those read later only while the facts hold it.
    void read(qsizetype at, const Save &save)
    {
        std::uint8_t mark = markOf(save);
        if (m_facts.copiesRead && !save.isTrashed())
            mark |= copyMarkOf(save, m_shelf.lookUp(save));
        read(at, save, mark);
    }
    // The same, the copy's case given.
    void read(qsizetype at, const Save &save, bool here, bool missing)
    {
        read(at, save, std::uint8_t(markOf(save) | (here ? kHereMark : 0) | (missing ? kMissingMark : 0)));
    }
    // The collection's place in the facts' list of them, plus 1; 0 for none. A collection met for
    // the first time is added.
    std::uint32_t placeOf(const std::optional<Collection::ID> &id)
    {
        if (!id)
            return 0;
        if (m_last && *m_last == *id)
            return m_lastPlace;
        auto found = m_places.constFind(*id);
        if (found == m_places.constEnd()) {
            m_facts.collectionIds.append(*id);
            found = m_places.insert(*id, std::uint32_t(m_facts.collectionIds.size()));
        }
        m_last = *id;
        m_lastPlace = *found;
        return m_lastPlace;
    }

private:
    void read(qsizetype at, const Save &save, std::uint8_t mark)
    {
        const std::size_t i = std::size_t(at);
        m_facts.marks[i] = mark;
        m_facts.savedAt[i] = save.savedAt();
        if (m_facts.authorsRead)
            m_facts.authors[i] = save.authorIdentity();
        if (m_facts.collectionsRead)
            m_facts.collections[i] = placeOf(save.collection());
        m_facts.entries[i] = save.searchEntry();
        if (m_facts.entries[i] == 0)
            m_facts.entriesKnown = false;
    }

    const Shelf &m_shelf;
    Facts &m_facts;
    QHash<Collection::ID, std::uint32_t> m_places;
    std::optional<Collection::ID> m_last;   // the last collection met, and its place
    std::uint32_t m_lastPlace = 0;
};

void Shelf::Facts::resize(qsizetype n)
{
    const auto size = std::size_t(n);
    marks.resize(size);
    savedAt.resize(size);
    authors.resize(authorsRead ? size : 0);
    collections.resize(collectionsRead ? size : 0);
    entries.resize(size);
}

Shelf::Facts &Shelf::facts(FactsFor asked) const
{
    FactsHeld &held = *m_facts;
    if (!held.facts) {
        auto made = std::make_shared<Facts>();
        Facts &facts = *made;
        const std::shared_ptr<Facts> previous = std::move(held.previous);
        held.previous.reset();
        const SaveList &saves = m_library.saves;
        const qsizetype n = saves.size();
        facts.saves = saves;
        facts.copies = m_localMedia.copies();
        // The copies' bits of the previous facts stand while the table is the same: the saves read
        // anew get theirs at once.
        facts.copiesRead = previous && previous->copiesRead && previous->copies.sharesDataWith(facts.copies);
        facts.authorsRead = previous && previous->authorsRead;
        facts.collectionsRead = previous && previous->collectionsRead;
        if (previous)
            facts.collectionIds = previous->collectionIds;
        // The saves read anew below may not have theirs.
        facts.entriesKnown = previous && previous->entriesKnown;
        FactReader reader(*this, facts);
        const auto read = [&reader](qsizetype at, const Save &save) { reader.read(at, save); };
        if (previous && previous->saves.size() == n) {
            // Place by place: only the saves that are not the previous ones are read.
            facts.marks = previous->marks;
            facts.savedAt = previous->savedAt;
            facts.authors = previous->authors;
            facts.collections = previous->collections;
            facts.entries = previous->entries;
            SaveList::diffPlaces(previous->saves, saves, [&](qsizetype i) { read(i, saves.at(i)); });
        } else if (previous) {
            // Saves came or went: the common head and tail are taken over, the run between them read.
            const qsizetype head = SaveList::commonHead(previous->saves, saves);
            const qsizetype tail = SaveList::commonTail(previous->saves, saves, head);
            facts.resize(n);
            const auto take = [&](auto &to, const auto &from) {
                std::copy(from.begin(), from.begin() + head, to.begin());
                std::copy(from.end() - tail, from.end(), to.end() - tail);
            };
            take(facts.marks, previous->marks);
            take(facts.savedAt, previous->savedAt);
            if (facts.authorsRead)
                take(facts.authors, previous->authors);
            if (facts.collectionsRead)
                take(facts.collections, previous->collections);
            take(facts.entries, previous->entries);
            for (auto it = saves.begin() + head, end = saves.begin() + (n - tail); it != end; ++it)
                read(it.index(), *it);
        } else {
            facts.resize(n);
            qsizetype at = 0;
            forEachSave(saves, [&](const Save &save) { read(at++, save); });
        }
        held.facts = std::move(made);
    }
    Facts &facts = *held.facts;
    if (asked == FactsFor::authors && !facts.authorsRead) {
        facts.authors.resize(facts.marks.size());
        std::uint32_t *author = facts.authors.data();
        forEachSave(m_library.saves, [&](const Save &save) { *author++ = save.authorIdentity(); });
        facts.authorsRead = true;
    }
    if (asked == FactsFor::collections && !facts.collectionsRead) {
        facts.collections.resize(facts.marks.size());
        FactReader reader(*this, facts);
        std::uint32_t *place = facts.collections.data();
        forEachSave(m_library.saves, [&](const Save &save) { *place++ = reader.placeOf(save.collection()); });
        facts.collectionsRead = true;
    }
    if (asked == FactsFor::copies && !facts.copiesRead) {
        std::uint8_t *mark = facts.marks.data();
        forEachSave(m_library.saves, [&](const Save &save) {
            *mark &= std::uint8_t(~(kHereMark | kMissingMark));
            if (!(*mark & kTrashedMark))
                *mark |= copyMarkOf(save, lookUp(save));
            ++mark;
        });
        facts.copiesRead = true;
    }
    return facts;
}

const ShelfTally &Shelf::tally() const
{
    Tallies &tallies = *m_tallies;
    if (!tallies.tally) {
        const CopyTable &copies = m_localMedia.copies();
        FactsHeld &held = *m_facts;
        if (tallies.previous) {
            tallies.tally = std::make_shared<const ShelfTally>(
                tallies.previous->following(m_library.saves, copies, m_quality));
        } else if (!held.facts && !held.previous) {
            // Counting walks every save: the facts are read in the same walk.
            auto facts = std::make_shared<Facts>();
            facts->saves = m_library.saves;
            facts->copies = copies;
            facts->copiesRead = true;
            facts->authorsRead = true;
            facts->collectionsRead = true;
            facts->resize(m_library.saves.size());
            FactReader reader(*this, *facts);
            tallies.tally = std::make_shared<const ShelfTally>(
                m_library.saves, copies, m_quality,
                [&reader](qsizetype at, const Save &save, bool here, bool missing) { reader.read(at, save, here, missing); });
            held.facts = std::move(facts);
        } else {
            tallies.tally = std::make_shared<const ShelfTally>(m_library.saves, copies, m_quality);
        }
        tallies.previous.reset();
    }
    return *tallies.tally;
}

std::optional<ShelfItem> Shelf::item(const PostLink &link) const
{
    for (const Save &save : m_library.saves) {
        if (save.post().link == link)
            return storedItem(save);
    }
    return std::nullopt;
}

}  // namespace sw
