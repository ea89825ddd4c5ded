#pragma once

// What the shelf keeps for the saves on screen and just around it: one painter per save (a card
// or a row, with its view state) and, per block, the saves it was last laid out for.

#include "StashwellUI/Saves/SaveCard.h"
#include "StashwellUI/Saves/SaveRow.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sw {

class Paging;
struct ShelfCollection;

namespace detail {

// One item with a painter: what it was built from, and its view state.
struct ShelfPainter {
    // Where its save stood when last placed; -1 once that is not known. Read only where the
    // block's item at that place is checked to be the save's: the block's items change under it.
    qsizetype index = 0;
    quint64 generation = 0;      // the block's generation it was checked against
    std::optional<SaveCard> card;
    SaveCard::ViewState cardState;
    std::optional<SaveRow> row;
    SaveRow::ViewState rowState;
};

// Painters by their saves. A painter is large (a card and a row, nearly 2 KB): the table keeps
// each where it was made, so that it grows and loses entries without moving the others (a table
// that moved them as it grew made the frame after a new list copy megabytes into new memory).
// Read as a QHash: an iterator gives the save's key() and the painter as its value.
class PainterTable {
    using Map = std::unordered_map<Save::ID, ShelfPainter>;

public:
    template <typename At, typename Painter>
    class Iterator {
    public:
        Iterator() = default;
        explicit Iterator(At at) : m_at(at) {}
        const Save::ID &key() const { return m_at->first; }
        Painter &value() const { return m_at->second; }
        Painter &operator*() const { return m_at->second; }
        Painter *operator->() const { return &m_at->second; }
        Iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        friend bool operator==(const Iterator &a, const Iterator &b) { return a.m_at == b.m_at; }
        At at() const { return m_at; }

    private:
        At m_at{};
    };
    using iterator = Iterator<Map::iterator, ShelfPainter>;
    using const_iterator = Iterator<Map::const_iterator, const ShelfPainter>;

    iterator begin() { return iterator(m_map.begin()); }
    iterator end() { return iterator(m_map.end()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator cbegin() const { return const_iterator(m_map.cbegin()); }
    const_iterator cend() const { return const_iterator(m_map.cend()); }
    iterator find(const Save::ID &id) { return iterator(m_map.find(id)); }
    const_iterator constFind(const Save::ID &id) const { return const_iterator(m_map.find(id)); }
    bool contains(const Save::ID &id) const { return m_map.contains(id); }
    qsizetype size() const { return qsizetype(m_map.size()); }
    qsizetype capacity() const { return qsizetype(m_map.bucket_count()); }
    // Puts the painter in, in place of any the save had.
    iterator insert(const Save::ID &id, ShelfPainter painter) { return iterator(m_map.insert_or_assign(id, std::move(painter)).first); }
    iterator erase(iterator at) { return iterator(m_map.erase(at.at())); }
    void remove(const Save::ID &id) { m_map.erase(id); }
    // The save's painter, a new one when it had none.
    ShelfPainter &operator[](const Save::ID &id) { return m_map[id]; }

private:
    Map m_map;
};

struct ShelfBlockState {
    quint64 generation = 0;
    PainterTable built;
    // Each item's save as an address of its shared data: the same address is the same save,
    // unchanged. Compared with the next items without reading the last ones again.
    std::vector<const void *> saves;
};

// An item of a block, by its save: what the pointer is on or pressed stays with the save when the
// block's items move.
struct ShelfItemRef {
    qsizetype block = -1;
    Save::ID id;
    bool isSet() const { return block >= 0; }
};

// A part of one item that takes presses; the default is none.
struct ShelfItemPart {
    qsizetype block = -1;
    Save::ID id;
    SaveCard::Part card = SaveCard::Part::none;
    SaveRow::Part row = SaveRow::Part::none;
    ShelfItemRef item() const { return ShelfItemRef{block, id}; }
    friend bool operator==(const ShelfItemPart &, const ShelfItemPart &) = default;
};

// Makes the painter of the collection's item at `index` anew unless the one it has was made from
// the same item, selection and minute; returns whether it did. The painter's place is `index` then.
bool refreshPainter(ShelfPainter &painter, const ShelfCollection &c, qsizetype index, Paging *paging);
// The painter of the collection's item at `index`, made when the block has none for its save and
// checked again when it was made for an older generation or another place.
ShelfPainter &ensurePainter(ShelfBlockState &state, const ShelfCollection &c, qsizetype index, Paging *paging);
// Whether the collection's item at `index` is the save's: a kept place is used only then.
bool standsAt(const ShelfCollection *c, const Save::ID &id, qsizetype index);
// Where the save stands in the collection now: at `hint` when it still does, else wherever the
// collection has it; none when it no longer shows it.
std::optional<qsizetype> placeOf(const ShelfCollection *c, const Save::ID &id, qsizetype hint);

// Painters let go of lately (their saves scrolled far off, or their list replaced by another), kept
// for a while by save: the list a search returns to, or the home after a search is cleared, shows
// many of the saves it showed a moment ago, and each painter made anew lays its texts out again.
// The latest `capacity` or so are kept, in two halves: once the newer half is full it becomes the
// older, and the older one goes.
class SparePainters {
public:
    explicit SparePainters(qsizetype capacity) : m_half(std::max<qsizetype>(1, capacity / 2)) {}
    void put(const Save::ID &id, ShelfPainter painter);
    // The painter kept for the save, taken out, with the view state of a painter made anew (the
    // pointer was over it in another place, maybe); none when none is kept.
    std::optional<ShelfPainter> take(const Save::ID &id);
    qsizetype size() const { return m_newer.size() + m_older.size(); }

private:
    qsizetype m_half;
    PainterTable m_newer;
    PainterTable m_older;
};

}  // namespace detail
}  // namespace sw
