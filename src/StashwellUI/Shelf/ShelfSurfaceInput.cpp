// The shelf surface's input: the pointer, what the user asks for through it and the keys, with
// every intent and signal the surface reports, and drops.

#include "StashwellUI/Shelf/ShelfSurface.h"

#include "StashwellUI/Saves/SaveMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace sw {

// --- The pointer ---

bool ShelfSurface::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        m_input.left();
        break;
    case QEvent::ParentChange:
        findPaging();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ShelfSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_input.press(event->position())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ShelfSurface::mouseMoveEvent(QMouseEvent *event)
{
    if (m_input.dragStarts(event->position(), event->buttons())) {
        m_input.drag();
        return;
    }
    m_input.moved(event->position());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ShelfSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_input.isPressing()) {
        m_input.forgetPress();
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const ItemPart clicked = m_input.release(event->position());
    event->accept();
    activate(clicked, event->modifiers());
}

// --- What the user asks for, and what the surface reports ---

void ShelfSurface::activate(const ItemPart &clicked, Qt::KeyboardModifiers modifiers)
{
    qsizetype index = 0;
    Built *built = builtFor(clicked.item(), &index);
    if (!built)
        return;
    // Copies: the callbacks may hand the surface new blocks before they return.
    const ShelfCollection c = std::get<ShelfCollection>(m_blocks.at(clicked.block));
    const ShelfItem shown = c.items.at(index);
    const IntentHandler raise = [&c, &shown](const SaveIntent &intent) { if (c.onIntent) c.onIntent(shown, intent); };
    QPointer<ShelfSurface> alive(this);
    if (built->card) {
        const SaveCard card = *built->card;
        SaveCard::ViewState state = built->cardState;
        card.activate(clicked.card, raise, state, modifiers);
        if (!alive)
            return;
        // The thumbnail's own page may have turned.
        if (Built *still = builtFor(clicked.item(), &index)) {
            still->cardState.thumbnail.page = state.thumbnail.page;
            invalidateItem(clicked.block, index);
        }
    } else if (built->row) {
        const SaveRow row = *built->row;
        row.activate(clicked.row, raise, modifiers);
    }
}

void ShelfSurface::selectItem(qsizetype block, const Save::ID &id)
{
    const ShelfCollection *c = collection(block);
    if (!c || !c->onIntent)
        return;
    const auto found = std::find_if(c->items.cbegin(), c->items.cend(),
                                    [&id](const ShelfItem &item) { return item.save().id() == id; });
    if (found == c->items.cend())
        return;
    // Copies: the handler may hand the surface new blocks before it returns.
    const auto onIntent = c->onIntent;
    const ShelfItem pressed = *found;
    onIntent(pressed, SaveIntent::select());
}

std::optional<Save::ID> ShelfSurface::hoveredSave() const
{
    const detail::ShelfItemRef &hovered = m_input.hovered();
    return hovered.isSet() ? std::optional<Save::ID>(hovered.id) : std::nullopt;
}

void ShelfSurface::announceHover()
{
    emit hoveredItemChanged();
}

std::optional<SaveMenu> ShelfSurface::menuFor(qsizetype block, qsizetype index) const
{
    const ShelfCollection *c = collection(block);
    const ShelfItem *shown = item(block, index);
    if (!c || !shown)
        return std::nullopt;
    const ShelfItem target = *shown;
    const auto onIntent = c->onIntent;
    return SaveMenu(target, c->collections, [onIntent, target](const SaveIntent &intent) {
        if (onIntent)
            onIntent(target, intent);
    });
}

void ShelfSurface::contextMenuEvent(QContextMenuEvent *event)
{
    const auto hit = itemAt(QPointF(event->pos()));
    const auto menu = hit ? menuFor(hit->block, hit->index) : std::nullopt;
    if (!menu) {
        event->ignore();
        return;
    }
    menu->popUp(this, event->globalPos());
    event->accept();
}

void ShelfSurface::copy()
{
    if (m_commandHandler)
        m_commandHandler(Command::copy);
}

void ShelfSurface::selectAll()
{
    if (m_commandHandler)
        m_commandHandler(Command::selectAll);
}

void ShelfSurface::keyPressEvent(QKeyEvent *event)
{
    // Keys go to the page's handler first; nothing may touch the surface once it took one.
    if (!m_input.key(event))
        QAbstractScrollArea::keyPressEvent(event);
}

// --- Drops: the shelf's own drags are refused, every other drag goes on to the window ---

namespace {

// Whether the drag is one of this surface's own, refused then: a card or row let go on its own
// shelf does nothing.
bool refuseOwnDrop(QDropEvent *event, quintptr origin)
{
    if (!ShelfCollection::isOwnDrop(event->mimeData(), origin))
        return false;
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    return true;
}

}  // namespace

void ShelfSurface::dragEnterEvent(QDragEnterEvent *event)
{
    if (!refuseOwnDrop(event, dragOrigin()))
        event->ignore();
}

void ShelfSurface::dragMoveEvent(QDragMoveEvent *event)
{
    if (!refuseOwnDrop(event, dragOrigin()))
        event->ignore();
}

void ShelfSurface::dropEvent(QDropEvent *event)
{
    if (!refuseOwnDrop(event, dragOrigin()))
        event->ignore();
}

}  // namespace sw
