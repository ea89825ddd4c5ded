/*
 * Keeps the library page's current save and its set of chosen saves, storing both in the page's
 * ShelfViewState and passing on that state's change signals. pick() turns a click and its
 * modifiers into a new current save and chosen set, and actedOn() decides which saves a command
 * applies to. The bulk-panel methods run a curator operation on those saves and record it with the
 * page's undo, along with the toast text.
 */
#include "Stashwell/Pages/Library/LibrarySelection.h"

#include "StashKit/Curator.h"
#include "Stashwell/Pages/Library/LibraryPage.h"
#include "Stashwell/Pages/Library/LibraryUndo.h"
#include "Stashwell/Pages/Library/ShelfViewState.h"
#include "Stashwell/StashwellStrings.h"

#include <algorithm>
#include <cstdlib>

namespace sw::app {

using S = StashwellStrings;

// Parented to the page, so the page deletes it. m_state is the page's view state, which every
// method here reads or writes.
LibrarySelection::LibrarySelection(LibraryPage &page) : QObject(&page), m_page(page), m_state(page.viewState())
{
    connect(&m_state, &ShelfViewState::selectionChanged, this, &LibrarySelection::selectionChanged);
    connect(&m_state, &ShelfViewState::chosenChanged, this, &LibrarySelection::chosenChanged);
}

const std::optional<Save::ID> &LibrarySelection::current() const { return m_state.selection(); }

void LibrarySelection::setCurrent(const std::optional<Save::ID> &current) { m_state.setSelection(current); }

const QSet<Save::ID> &LibrarySelection::chosen() const { return m_state.chosen(); }

void LibrarySelection::setChosen(const QSet<Save::ID> &chosen) { m_state.setChosen(chosen); }

void LibrarySelection::clear()
{
    setChosen({});
    setCurrent(std::nullopt);
}

void LibrarySelection::pick(const Save::ID &id, Qt::KeyboardModifiers modifiers)
{
    // Control toggles id. With nothing chosen yet, the current save joins first, so
    // control-clicking B while A is current chooses {A, B}. A set under two is dropped: from {A,
    // B}, control-clicking B leaves {A}, which empties the chosen set and makes A current.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        QSet<Save::ID> set = m_state.chosen();
        if (set.isEmpty() && m_state.selection())
            set.insert(*m_state.selection());
        if (set.contains(id))
            set.remove(id);
        else
            set.insert(id);
        setChosen(set.size() >= 2 ? set : QSet<Save::ID>());
        if (set.contains(id))
            setCurrent(id);
        else if (!set.isEmpty())
            setCurrent(*set.cbegin());
        else
            setCurrent(std::nullopt);
        return;
    }
    // Shift chooses every visible save between the current save and id, inclusive: current at
    // index 2 and id at 5 chooses four saves. If either is not visible, the chosen set stays as it
    // was, but current still moves to id.
    if (modifiers.testFlag(Qt::ShiftModifier) && m_state.selection()) {
        const QList<ShelfItem> visible = m_state.visibleItems();
        const qsizetype from = ShelfItem::indexOf(visible, *m_state.selection());
        const qsizetype to = ShelfItem::indexOf(visible, id);
        if (from >= 0 && to >= 0) {
            QSet<Save::ID> range;
            range.reserve(std::abs(to - from) + 1);
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                range.insert(visible.at(i).save().id());
            setChosen(range);
        }
        // The new current save becomes the anchor for the next shift-click.
        setCurrent(id);
        return;
    }
    // A plain click drops any chosen set.
    setChosen({});
    setCurrent(id);
}

void LibrarySelection::selectAll(const QList<Save::ID> &ids)
{
    setChosen(QSet<Save::ID>(ids.cbegin(), ids.cend()));
    // The last id becomes current; an empty list leaves no current save.
    setCurrent(ids.isEmpty() ? std::nullopt : std::optional<Save::ID>(ids.last()));
}

QList<Save::ID> LibrarySelection::actedOn() const
{
    // With two or more chosen, all of them in QSet order; otherwise the current save alone, or
    // nothing.
    if (m_state.chosen().size() >= 2)
        return QList<Save::ID>(m_state.chosen().cbegin(), m_state.chosen().cend());
    if (m_state.selection())
        return {*m_state.selection()};
    return {};
}

void LibrarySelection::forgetRemoved(const Library &library)
{
    // A save that left the library (the trash emptied) is neither current nor chosen. Looked up
    // by id: a few saves, never a walk over all.
    QSet<Save::ID> kept;
    for (const Save::ID &id : std::as_const(m_state.chosen()))
        if (library.save(id))
            kept.insert(id);
    if (kept.size() != m_state.chosen().size())
        setChosen(kept.size() >= 2 ? kept : QSet<Save::ID>());
    if (m_state.selection() && !library.save(*m_state.selection()))
        setCurrent(m_state.chosen().isEmpty() ? std::nullopt : std::optional<Save::ID>(*m_state.chosen().cbegin()));
}

QList<ShelfItem> LibrarySelection::chosenItems()
{
    QList<ShelfItem> items;
    if (m_state.chosen().isEmpty())
        return items;
    // The idKey set is a quick first test; the id comparison confirms the match.
    QSet<std::uint64_t> keys;
    keys.reserve(m_state.chosen().size());
    for (const Save::ID &id : std::as_const(m_state.chosen()))
        keys.insert(ShelfItem::idKey(id));
    // Keeps only visible items, in shelf order, so chosen saves hidden by the filter or the search
    // are left out.
    for (const ShelfItem &item : m_state.visibleItems())
        if (keys.contains(item.idKey()) && m_state.chosen().contains(item.save().id()))
            items.append(item);
    return items;
}

std::optional<ShelfItem> LibrarySelection::currentItem()
{
    if (!m_state.selection())
        return std::nullopt;
    // Of the filter, whatever the search: a save the search hides keeps its inspector.
    const Shelf &shelf = m_page.shelf();
    const std::optional<Save> save = shelf.library().save(*m_state.selection());
    if (!save)
        return std::nullopt;
    if (!shelf.selects(m_state.filter(), *save))
        return std::nullopt;
    return shelf.item(*save);
}

bool LibrarySelection::inspectorShown()
{
    // Two or more chosen show the bulk panel, even when the current save is outside the filter.
    if (m_state.chosen().size() >= 2)
        return true;
    return currentItem().has_value();
}

void LibrarySelection::setInspectorShown(bool shown)
{
    // Passing true changes nothing; only hiding has an effect, and it clears the selection.
    if (!shown)
        clear();
}

// ---- the bulk panel -------------------------------------------------------------------------------

void LibrarySelection::trashActedOn()
{
    const QList<Save::ID> acted = actedOn();
    if (acted.isEmpty())
        return;
    // One walk over the library, whatever the number of acted-on saves.
    const QSet<Save::ID> wanted(acted.cbegin(), acted.cend());
    // Trashed or missing saves are dropped, and the acted-on order is kept.
    QSet<Save::ID> live;
    for (const Save &save : m_page.curator().library().saves)
        if (!save.isTrashed() && wanted.contains(save.id()))
            live.insert(save.id());
    QList<Save::ID> ids;
    for (const Save::ID &id : acted)
        if (live.contains(id))
            ids.append(id);

    if (ids.isEmpty())
        return;
    // A single save goes through the page's own trash path; several saves become one undo step,
    // after which the selection is cleared.
    if (ids.size() == 1) {
        m_page.trash(ids.first());
        return;
    }
    m_page.undo().record(m_page.curator().trash(ids), S::undoMoveToTrash(),
                         S::toastMovedCountToTrash(qint64(ids.size())));
    clear();
}

void LibrarySelection::fileChosen(const std::optional<Collection::ID> &in)
{
    const QList<Save::ID> ids(m_state.chosen().cbegin(), m_state.chosen().cend());
    const qint64 n = ids.size();
    std::optional<Collection> collection;
    if (in)
        collection = m_page.curator().library().collection(*in);
    // Both no collection and an id the library no longer has give the "took out" text.
    const QString text = collection ? S::toastFiledCountIn(n, collection->name) : S::toastTookCountOut(n);
    // Unlike trashing and restoring, filing and starring keep the chosen set.
    m_page.undo().record(m_page.curator().file(ids, in).value_or(std::nullopt), S::undoFile(), text);
}

void LibrarySelection::favouriteChosen()
{
    const QList<Save::ID> ids(m_state.chosen().cbegin(), m_state.chosen().cend());
    const QString text = S::toastStarredCount(qint64(ids.size()));
    m_page.undo().record(m_page.curator().favourite(ids, true), S::undoFavourite(), text);
}

void LibrarySelection::restoreChosen()
{
    const QList<Save::ID> ids(m_state.chosen().cbegin(), m_state.chosen().cend());
    const QString text = S::toastRestoredCount(qint64(ids.size()));
    m_page.undo().record(m_page.curator().restore(ids), S::undoRestore(), text);
    clear();
}

}  // namespace sw::app
