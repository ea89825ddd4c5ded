#pragma once

// The presenter of the library window's main column: it builds and feeds the shelf's widgets (the
// surface's blocks, the hero, the section headers) from what the library page hands it. The saves that the library page's filter and search text
// select, on the one painted shelf surface, in the home arrangement or as one titled section
// (ShelfArrangement), and the keyboard on the focused shelf:
//
//   arrow keys        move the selection through the visible order as through a grid of the
//                     card columns (one column in the list layout); with nothing selected, the
//                     first visible save
//   Return            the selected save's action (the key goes on when nothing is selected)
//   Space             preview the selected save (likewise)
//   Delete, Backspace delete the selection (the library page decides what that removes)
//   Escape            no selection
//   Select All, Copy  from the Edit menu: every visible save's id in order; the selected save's
//                     canonical address as text on the clipboard
//
// The presenter keeps no view state of its own: it reads the library page's (ShelfViewState: the
// filter, the search text, the layout, the selection, the chosen saves and the visible order) and
// follows its changes; the page hands it the shelf and the title. What the user asks of that state
// it raises as requests for the page to apply: the arrow keys and Escape a selection, the recently
// added row's View All button the filter recentlyAdded. A selection that becomes a save takes the
// keyboard focus to the shelf and scrolls the save into view, clear of the window's bar that lies
// over the shelf's top.
//
// Changes are drawn once per turn of the event loop, in a posted event of its own unless the page
// draws them first (refreshNow). No save becomes a widget: only the hero and
// the section headers are widgets, children of the surface. Main thread only.

#include "Library/Save.h"
#include "Shelf/Filter.h"
#include "Shelf/Shelf.h"
#include "Shelf/ShelfItem.h"
#include "Stashwell/Presenters/ShelfArrangement.h"
#include "Stashwell/Pages/Library/ShelfViewState.h"
#include "StashwellUI/Saves/SaveIntent.h"
#include "StashwellUI/Shelf/GridNavigation.h"
#include "StashwellUI/Shelf/ShelfLayout.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class QKeyEvent;

namespace sw {
class LatestSaveHero;
class SectionHeader;
class ShelfSurface;
class ShelfTemplate;
}  // namespace sw

namespace sw::app {

class ShelfPresenter final : public QObject {
    Q_OBJECT
public:
    // The state must outlive the presenter.
    explicit ShelfPresenter(ShelfViewState &state, QObject *parent = nullptr);
    ~ShelfPresenter() override;

    ShelfViewState &state() const { return m_state; }

    // ---- inputs ------------------------------------------------------------------------------
    void setShelf(const Shelf &shelf);
    const std::optional<Shelf> &shelf() const { return m_shelf; }
    // The shelf after progress alone: only the items of the saves whose posts have `links`
    // changed (their copies), nothing that decides what shows where. What was worked out from
    // the last shelf stays, with those items renewed; the surface repaints only their cells.
    void renewItems(const Shelf &shelf, const QList<PostLink> &links);
    // The header title of the matching section.
    void setTitle(const QString &title);
    const QString &title() const { return m_title; }

    // ---- what it shows -----------------------------------------------------------------------
    qsizetype columns() const { return ShelfArrangement::columns(m_state.selection()); }
    const ShelfArrangement &arrangement() const;
    // The first visible item of the selected save; none when nothing is selected or the selected
    // save is not visible.
    std::optional<ShelfItem> selectedItem() const;

    // ---- the keyboard and the commands ---------------------------------------------------------
    void move(GridMove move);
    // Return and Space: false when no visible save is selected, so the key goes on.
    bool activateSelection();
    bool previewSelection();
    void deleteSelection();
    void clearSelection();
    void selectAll();
    void copy();
    // A key pressed on the focused shelf; true when taken.
    bool handleKey(const QKeyEvent &event);
    // The recently added row's button: asks for the filter recentlyAdded.
    void viewAll();

    // ---- the view ----------------------------------------------------------------------------
    // The shelf's frame it draws into (the empty state, or the sections on its surface) and takes
    // keys and the Edit menu's commands from; none detaches. Not owned.
    void setView(ShelfTemplate *view);
    ShelfTemplate *view() const;
    ShelfSurface *surface() const;
    // Draws pending changes now rather than in the next turn.
    void refreshNow();

signals:
    // The arrow keys and Escape: the selection they lead to.
    void selectionRequested(const std::optional<sw::Save::ID> &selection);
    // The recently added row's View All button.
    void viewAllRequested();
    // Everything asked of one save: a click on its card, row or the hero (select, with the
    // click's modifiers; its action; trash), its save menu, Return (its action) and Space
    // (preview).
    void intentRaised(const sw::ShelfItem &item, const sw::SaveIntent &intent);
    void downloadMissingRequested();
    void deleteSelectionRequested();
    void selectAllRequested(const QList<sw::Save::ID> &ids);

protected:
    bool event(QEvent *event) override;

private:
    static QEvent::Type refreshEvent();
    void invalidateArrangement();
    void selectionDidChange();
    void scheduleRefresh();
    void refresh();

    ShelfViewState &m_state;
    std::optional<Shelf> m_shelf;
    QString m_title;
    // The home's saves missing their media and those media's bytes, once per shelf.
    mutable std::optional<std::pair<qsizetype, std::int64_t>> m_missing;
    // Worked out from the state, the shelf and the title when first read after a change.
    mutable std::optional<ShelfArrangement> m_arrangement;
    mutable qsizetype m_arrangedColumns = 0;   // the columns of the home's arrangement

    // Scrolls the selected save into the part of the shelf that nothing lies over.
    void reveal();
    void attach(ShelfSurface *surface);
    void detach(ShelfSurface *surface);

    QPointer<ShelfTemplate> m_view;
    QPointer<LatestSaveHero> m_hero;
    QList<QPointer<SectionHeader>> m_headers;
    bool m_refreshPending = false;
    bool m_revealPending = false;
    // A selection became a save: the shelf takes the focus when next drawn.
    bool m_focusPending = false;
    // Another filter or search since the last refresh: the shelf shows its new list from the top.
    bool m_fromTop = false;
};

}  // namespace sw::app
