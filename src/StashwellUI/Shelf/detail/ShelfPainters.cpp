/*
 * Keeps one painter per save for each block. refreshPainter rebuilds a save's card or row only
 * when its item, selection or whole minute changed. ensurePainter finds the painter by save id and
 * checks it again when the block's generation or the item's place has changed. standsAt and
 * placeOf test whether a kept place still names the save. SparePainters holds painters let go of
 * lately, so that a save that shows again can take its painter back.
 */
#include "StashwellUI/Shelf/detail/ShelfPainters.h"

#include "StashwellUI/Shelf/ShelfCollection.h"

#include <QTimer>

#include <memory>

namespace sw::detail {

bool refreshPainter(ShelfPainter &built, const ShelfCollection &c, qsizetype index, Paging *paging)
{
    Q_ASSERT(index >= 0 && index < c.items.size());
    const ShelfItem &shown = c.items.at(index);
    built.index = index;
    const bool selected = c.isSelected(shown.save().id());
    const double minute = SaveCard::wholeMinute(c.now);
    // The painter stays when what it was made from is unchanged (the painters' own equality,
    // checked on their inputs so that nothing is made to be compared).
    if (c.layout == ShelfLayout::grid) {
        // A grid painter keeps only its card; its row is dropped, so a later list layout builds a
        // new one.
        built.row.reset();
        if (built.card && built.card->isSelected() == selected && SaveCard::wholeMinute(built.card->now()) == minute
            && built.card->item() == shown)
            return false;
        built.card.emplace(shown, c.now, selected);
        built.card->setPaging(paging);
        // The new card tracks this painter's own cardState; take() makes the same call after it
        // resets that state.
        built.card->track(built.cardState);
        return true;
    } else {
        built.card.reset();
        if (built.row && built.row->isSelected() == selected && SaveCard::wholeMinute(built.row->now()) == minute
            && built.row->item() == shown)
            return false;
        built.row.emplace(shown, c.now, selected);
        built.row->track(built.rowState);
        return true;
    }
}

ShelfPainter &ensurePainter(ShelfBlockState &state, const ShelfCollection &c, qsizetype index, Paging *paging)
{
    const Save::ID &id = c.items.at(index).save().id();
    auto it = state.built.find(id);
    if (it == state.built.end()) {
        it = state.built.insert(id, ShelfPainter{});
        refreshPainter(*it, c, index, paging);
        it->generation = state.generation;
    } else if (it->generation != state.generation || it->index != index) {
        refreshPainter(*it, c, index, paging);
        it->generation = state.generation;
    }
    return *it;
}

bool standsAt(const ShelfCollection *c, const Save::ID &id, qsizetype index)
{
    if (!c || index < 0 || index >= c->items.size())
        return false;
    return c->items.at(index).save().id() == id;
}

std::optional<qsizetype> placeOf(const ShelfCollection *c, const Save::ID &id, qsizetype hint)
{
    // A kept place is tried first; only when it fails is the whole list searched.
    if (standsAt(c, id, hint))
        return hint;
    if (!c)
        return std::nullopt;
    if (const qsizetype i = ShelfItem::indexOf(c->items, id); i >= 0)
        return i;
    return std::nullopt;
}

void SparePainters::put(const Save::ID &id, ShelfPainter painter)
{
    // Removing the save from the older half means each save sits in only one half.
    m_older.remove(id);
    m_newer.insert(id, std::move(painter));
    // With capacity 100, m_half is 50: the 50th entry makes the newer half the older one, and the
    // previous older half is dropped.
    if (m_newer.size() < m_half)
        return;
    // The older half is let go once the event loop is free: a few hundred painters at once would
    // lengthen the frame (a scroll step) that put the last one.
    auto gone = std::make_shared<PainterTable>(std::move(m_older));
    m_older = std::exchange(m_newer, {});
    // The lambda holds the last reference to the old table, so the table is destroyed when the
    // timer fires.
    QTimer::singleShot(0, [gone] {});
}

std::optional<ShelfPainter> SparePainters::take(const Save::ID &id)
{
    for (PainterTable *kept : {&m_newer, &m_older}) {
        if (auto it = kept->find(id); it != kept->end()) {
            ShelfPainter painter = std::move(*it);
            kept->erase(it);
            // A painter taken back starts with fresh view state, as a newly made one would.
            painter.cardState = {};
            painter.rowState = {};
            if (painter.card)
                painter.card->track(painter.cardState);
            if (painter.row)
                painter.row->track(painter.rowState);
            return painter;
        }
    }
    return std::nullopt;
}

}  // namespace sw::detail
