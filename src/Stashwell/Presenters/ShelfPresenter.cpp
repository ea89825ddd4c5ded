/*
 * Turns the library page's view state, shelf and title into the shelf surface's blocks, and sends
 * keys and Edit commands back out as signals. The constructor connects the state's changes. Each
 * change either drops the cached arrangement or only asks for a redraw. Redraw requests are merged
 * by scheduleRefresh into one posted event per turn. refresh builds the arrangement lazily through
 * arrangement(), reuses the hero and section header widgets made on earlier turns, and hands the
 * surface a new list of blocks. The focus, reveal and from-top flags set between refreshes are
 * used up by the next refresh that reaches a surface.
 */
#include "Stashwell/Presenters/ShelfPresenter.h"

#include "Stashwell/Commands/CopiedLink.h"
#include "Stashwell/Presenters/ProgressedItems.h"
#include "StashwellUI/Controls/SectionHeader.h"
#include "StashwellUI/Saves/LatestSaveHero.h"
#include "StashwellUI/Saves/SaveMenu.h"
#include "StashwellUI/Shelf/ShelfCollection.h"
#include "StashwellUI/Shelf/ShelfSurface.h"
#include "StashwellUI/Shelf/ShelfTemplate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace sw::app {

// Filter and query changes replace the list, so they drop the arrangement. Layout and chosen
// changes only redraw, since the arrangement is built from the order, the query, the title and the
// columns, not from the layout.
ShelfPresenter::ShelfPresenter(ShelfViewState &state, QObject *parent) : QObject(parent), m_state(state)
{
    // Another list shows from its top.
    const auto anotherList = [this] {
        // Used up once, by the next refresh that has a surface and a shelf.
        m_fromTop = true;
        invalidateArrangement();
    };
    connect(&m_state, &ShelfViewState::filterChanged, this, anotherList);
    connect(&m_state, &ShelfViewState::queryChanged, this, anotherList);
    connect(&m_state, &ShelfViewState::layoutChanged, this, &ShelfPresenter::scheduleRefresh);
    connect(&m_state, &ShelfViewState::selectionChanged, this, &ShelfPresenter::selectionDidChange);
    connect(&m_state, &ShelfViewState::chosenChanged, this, &ShelfPresenter::scheduleRefresh);
}

// Clears the surface's handlers, then deletes the widgets made as children of the viewport.
// Entries already destroyed with the viewport are null QPointers, and deleting null does nothing.
ShelfPresenter::~ShelfPresenter()
{
    detach(surface());
    delete m_hero;
    for (const QPointer<SectionHeader> &header : std::as_const(m_headers))
        delete header;
}

// ---- inputs ------------------------------------------------------------------------------------

void ShelfPresenter::setShelf(const Shelf &shelf)
{
    m_shelf = shelf;
    // The missing counts are cached per shelf, so a new shelf recounts them. renewItems keeps the
    // cache, since progress alone does not change which saves show.
    m_missing.reset();
    invalidateArrangement();
}

void ShelfPresenter::renewItems(const Shelf &shelf, const QList<PostLink> &links)
{
    m_shelf = shelf;
    // With no arrangement built yet there is nothing to renew; the next arrangement() builds from
    // the new shelf.
    if (m_arrangement) {
        ProgressedItems::renew(m_arrangement->hero, shelf, links);
        for (ShelfSection &section : m_arrangement->sections)
            ProgressedItems::renew(section.items, shelf, links);
    }
    scheduleRefresh();
}

void ShelfPresenter::selectionDidChange()
{
    // The home's recently added row is as long as the columns are many: a selection made or let
    // go changes it.
    if (m_state.isHome() && m_arrangement && columns() != m_arrangedColumns)
        invalidateArrangement();
    else
        scheduleRefresh();
    // Only a selection that is set asks for focus and a reveal; clearing it leaves the focus and
    // the scroll position alone.
    if (m_state.selection()) {
        m_revealPending = true;
        m_focusPending = true;
    }
}

void ShelfPresenter::setTitle(const QString &title)
{
    // An unchanged title keeps the arrangement and does not redraw.
    if (title == m_title)
        return;
    m_title = title;
    invalidateArrangement();
}

void ShelfPresenter::invalidateArrangement()
{
    m_arrangement.reset();
    scheduleRefresh();
}

// ---- what it shows -----------------------------------------------------------------------------

const ShelfArrangement &ShelfPresenter::arrangement() const
{
    // Built on first read after invalidateArrangement, which is why the cache members are mutable.
    if (!m_arrangement) {
        const ShelfViewState::Order &order = m_state.order();
        if (order.home) {
            // With no shelf the count is 0, and missingBytes is not asked for, because that would
            // need a shelf. For example, 3 link-only saves cache (3, their bytes), while 0 caches
            // (0, 0).
            if (!m_missing) {
                const qsizetype missing = m_shelf ? m_shelf->count(Filter::linkOnly()) : 0;
                m_missing.emplace(missing, missing > 0 ? m_shelf->missingBytes() : 0);
            }
            // Remembered so that selectionDidChange can tell whether a selection change altered
            // the home's column count.
            m_arrangedColumns = columns();
            m_arrangement = ShelfArrangement::home(*order.home, order.rest, m_missing->first, m_missing->second,
                                                   m_arrangedColumns, &order.allSaves);
        } else {
            m_arrangement = ShelfArrangement::matching(order.items, m_state.query(), m_title);
        }
    }
    return *m_arrangement;
}

std::optional<ShelfItem> ShelfPresenter::selectedItem() const
{
    const std::optional<qsizetype> index = m_state.selectedIndex();
    if (!index)
        return std::nullopt;
    // The index is a position in the visible order, so this yields the first visible item of the
    // selected save.
    return m_state.visibleAt(*index);
}

// ---- the keyboard and the commands -------------------------------------------------------------

void ShelfPresenter::move(GridMove move)
{
    // The list layout counts as one column, so up and down step one item at a time.
    const qsizetype cols = m_state.layout() == ShelfLayout::list ? 1 : columns();
    const std::optional<qsizetype> next =
        GridNavigation::index(m_state.selectedIndex(), move, cols, m_state.visibleCount());
    // When navigation yields no index, nothing is requested.
    if (!next)
        return;
    const Save::ID id = m_state.visibleAt(*next).save().id();
    // The selection itself changes only when the page applies the request and the state signals it
    // back.
    if (id != m_state.selection())
        emit selectionRequested(id);
}

bool ShelfPresenter::activateSelection()
{
    const std::optional<ShelfItem> item = selectedItem();
    if (!item)
        return false;
    // The intent carries the item's own action, so Return does what that save's action is.
    emit intentRaised(*item, SaveIntent::action(item->action()));
    return true;
}

bool ShelfPresenter::previewSelection()
{
    const std::optional<ShelfItem> item = selectedItem();
    if (!item)
        return false;
    emit intentRaised(*item, SaveIntent::preview());
    return true;
}

void ShelfPresenter::deleteSelection() { emit deleteSelectionRequested(); }

// Escape with nothing selected emits nothing, but handleKey still reports the key as taken.
void ShelfPresenter::clearSelection()
{
    if (m_state.selection())
        emit selectionRequested(std::nullopt);
}

void ShelfPresenter::selectAll()
{
    const QList<ShelfItem> &items = m_state.visibleItems();
    QList<Save::ID> ids;
    // The ids follow the visible order. An empty shelf emits an empty list.
    ids.reserve(items.size());
    for (const ShelfItem &item : items)
        ids.append(item.save().id());
    emit selectAllRequested(ids);
}

void ShelfPresenter::copy()
{
    const std::optional<ShelfItem> item = selectedItem();
    if (!item)
        return;
    // Nothing is copied unless a selected save is visible.
    copyText(item->save().post().link.url().text());
}

bool ShelfPresenter::handleKey(const QKeyEvent &event)
{
    // The arrows and Return of the keypad count as theirs; any other modifier leaves the key alone.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
        move(GridMove::left);
        return true;
    case Qt::Key_Right:
        move(GridMove::right);
        return true;
    case Qt::Key_Up:
        move(GridMove::up);
        return true;
    case Qt::Key_Down:
        move(GridMove::down);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return activateSelection();
    case Qt::Key_Space:
        return previewSelection();
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteSelection();
        return true;
    case Qt::Key_Escape:
        clearSelection();
        return true;
    default:
        return false;
    }
}

void ShelfPresenter::viewAll() { emit viewAllRequested(); }

// ---- the view ----------------------------------------------------------------------------------

ShelfTemplate *ShelfPresenter::view() const { return m_view; }

// Null when no view is set, or when the view has been destroyed, because m_view is a QPointer.
ShelfSurface *ShelfPresenter::surface() const { return m_view ? &m_view->surface() : nullptr; }

void ShelfPresenter::setView(ShelfTemplate *view)
{
    if (view == m_view)
        return;
    // The old hero and headers are children of the old surface's viewport. Deleting them nulls
    // their QPointers, so the next refresh makes them again under the new surface.
    detach(surface());
    delete m_hero;
    for (const QPointer<SectionHeader> &header : std::as_const(m_headers))
        delete header;
    m_headers.clear();
    m_view = view;
    attach(surface());
    scheduleRefresh();
}

void ShelfPresenter::attach(ShelfSurface *shown)
{
    if (!shown)
        return;
    // The handlers hold a QPointer, so a surface that calls them after the presenter is gone does
    // nothing.
    const QPointer<ShelfPresenter> self(this);
    shown->setKeyHandler([self](QKeyEvent *event) { return self && event && self->handleKey(*event); });
    shown->setCommandHandler([self](ShelfSurface::Command command) {
        if (!self)
            return;
        // Any command other than copy is taken as Select All.
        if (command == ShelfSurface::Command::copy)
            self->copy();
        else
            self->selectAll();
    });
}

void ShelfPresenter::detach(ShelfSurface *shown)
{
    if (!shown)
        return;
    shown->setKeyHandler({});
    shown->setCommandHandler({});
}

QEvent::Type ShelfPresenter::refreshEvent()
{
    // Registered once per process by the function-local static, so every presenter uses the same
    // event type.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void ShelfPresenter::scheduleRefresh()
{
    // A second request in the same turn posts nothing more; the flag is cleared only by refresh.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Below the normal priority: the library page's view, whose turn (posted at the normal one)
    // sets what it hands the presenter and then draws it (refreshNow), comes first, so a change
    // of the view state and of the title together are drawn once. Still ahead of the window's
    // paint, which is posted later at this priority.
    QCoreApplication::postEvent(this, new QEvent(refreshEvent()), Qt::LowEventPriority);
}

bool ShelfPresenter::event(QEvent *event)
{
    if (event->type() == refreshEvent()) {
        // If refreshNow already drew, the flag is false and the posted event is taken without
        // drawing again.
        if (m_refreshPending)
            refresh();
        return true;
    }
    return QObject::event(event);
}

void ShelfPresenter::refreshNow()
{
    if (m_refreshPending)
        refresh();
}

void ShelfPresenter::refresh()
{
    // Cleared first, so a change raised during drawing schedules a new turn instead of being lost.
    m_refreshPending = false;
    ShelfSurface *surface = this->surface();
    // The focus flag is read only when a surface exists, so with no surface it stays pending until
    // one is set.
    if (surface && std::exchange(m_focusPending, false) && m_state.selection())
        surface->setFocus(Qt::OtherFocusReason);
    // Without a shelf there is nothing to show yet (the window's first frame, before the library
    // is counted): the column stays blank rather than saying it is empty.
    if (!surface || !m_shelf)
        return;
    const ShelfArrangement &shown = arrangement();
    m_view->setEmptyTexts(shown.emptyTitle, shown.emptyMessage);
    m_view->setEmpty(shown.isEmpty);
    const QPointer<ShelfPresenter> self(this);
    const QList<Collection> collections = m_shelf ? m_shelf->library().collections : QList<Collection>{};
    const Date now = m_shelf ? m_shelf->now() : Date{};

    QList<ShelfSurface::Block> blocks;
    if (shown.hero) {
        const ShelfItem &latest = *shown.hero;
        // Made once and kept. Later refreshes only update its item and date. Its slots read
        // m_hero->item() when a signal comes, so they act on the current item, not on the one it
        // was made with.
        if (!m_hero) {
            m_hero = new LatestSaveHero(latest, now, surface->viewport());
            m_hero->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(m_hero, &LatestSaveHero::intentRaised, this, [this](const SaveIntent &intent) {
                if (m_hero)
                    emit intentRaised(m_hero->item(), intent);
            });
            connect(m_hero, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
                if (!m_hero)
                    return;
                // The item is copied when the menu opens. The menu's callback guards the presenter
                // with a QPointer.
                const ShelfItem item = m_hero->item();
                const QPointer<ShelfPresenter> page(this);
                SaveMenu menu(item, m_shelf ? m_shelf->library().collections : QList<Collection>{},
                              [page, item](const SaveIntent &intent) {
                                  if (page)
                                      emit page->intentRaised(item, intent);
                              });
                menu.popUp(m_hero, m_hero->mapToGlobal(at));
            });
        } else {
            m_hero->setItem(latest);
            m_hero->setNow(now);
        }
        blocks.append(ShelfSurface::WidgetBlock{QPointer<QWidget>(m_hero.data())});
    } else if (m_hero) {
        // Hidden rather than deleted, so a later arrangement with a hero reuses it.
        m_hero->hide();
    }

    // Headers are reused by position in m_headers; used counts the slots filled this turn.
    qsizetype used = 0;
    for (const ShelfSection &section : shown.sections) {
        if (m_headers.size() <= used || !m_headers[used])
            m_headers.insert(used, new SectionHeader(QString(), surface->viewport()));
        SectionHeader *header = m_headers[used++];
        header->setTitle(section.title);
        header->setDetail(section.detail);
        header->setActionTitle(section.actionTitle);
        // The section kind picks the header's button: recentlyAdded asks for View All, allSaves
        // asks to download the missing media, and matching has no action.
        switch (section.kind) {
        case ShelfSection::Kind::recentlyAdded:
            header->setAction([self] {
                if (self)
                    self->viewAll();
            });
            break;
        case ShelfSection::Kind::allSaves:
            header->setAction([self] {
                if (self)
                    emit self->downloadMissingRequested();
            });
            break;
        case ShelfSection::Kind::matching:
            header->setAction({});
            break;
        }
        blocks.append(ShelfSurface::WidgetBlock{QPointer<QWidget>(header)});

        // Each section's saves become one non-widget block. Its columns are worked out again from
        // the current selection on every refresh.
        ShelfCollection collection;
        collection.items = section.items;
        collection.layout = m_state.layout();
        collection.columns = columns();
        collection.now = now;
        collection.selection = m_state.selection();
        collection.highlighted = m_state.chosen();
        collection.collections = collections;
        collection.onIntent = [self](const ShelfItem &item, const SaveIntent &intent) {
            if (self)
                emit self->intentRaised(item, intent);
        };
        blocks.append(std::move(collection));
    }
    // Headers left over from a longer arrangement are hidden and kept for reuse.
    for (qsizetype i = used; i < m_headers.size(); ++i) {
        if (m_headers[i])
            m_headers[i]->hide();
    }

    if (std::exchange(m_fromTop, false))
        surface->showFromTop();
    surface->setBlocks(std::move(blocks));
    // Runs after setBlocks, so the scroll positions it reads belong to the blocks just set.
    if (m_revealPending) {
        m_revealPending = false;
        reveal();
    }
}

void ShelfPresenter::reveal()
{
    ShelfSurface *surface = this->surface();
    const std::optional<Save::ID> &selection = m_state.selection();
    if (!surface || !selection)
        return;
    const ShelfArrangement &shown = arrangement();
    // A selected save that is not the hero is scrolled to by the surface itself.
    if (!shown.hero || !(shown.hero->save().id() == *selection)) {
        surface->scrollToItem(*selection);
        return;
    }
    // The hero is the first block, at the head of the column: when any of it lies above what the
    // shelf shows clear of the window's bar, the column goes back to its top.
    if (m_hero && !surface->blocks().isEmpty()) {
        QScrollBar *bar = surface->verticalScrollBar();
        // The hero's top, raised by the height covered by the window's bar, is compared with the
        // scroll offset. If any of the hero is hidden, the column scrolls to its minimum.
        if (surface->columnGeometry().blockRect(0).top() - surface->coveredTop() < bar->value())
            bar->setValue(bar->minimum());
    }
}

}  // namespace sw::app
