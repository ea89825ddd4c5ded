/*
 * Turns pointer and key events over the shelf into state held in each item's built painter, and
 * into drags and clicks. Items are followed by block and save id. Their painter is looked up again
 * each time through builtFor, which also gives the current index that invalidateItem needs; an
 * item with no built painter is skipped. moved, press, release and left update the hovered item
 * and the HoverPress parts, then sync writes the hovered and pressed parts into the painter's view
 * state. press records the point and item that dragStarts and drag then use.
 */
#include "StashwellUI/Shelf/detail/ShelfInput.h"

#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Shelf/ShelfPictures.h"
#include "StashwellUI/Shelf/ShelfSurface.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QVariantAnimation>

namespace sw::detail {

ShelfInput::ShelfInput(ShelfSurface &surface) : m_surface(surface) {}

ShelfInput::~ShelfInput()
{
    // The animations have the surface as parent. The null check only skips entries whose animation
    // is gone.
    for (QVariantAnimation *animation : std::as_const(m_hoverAnimations)) {
        if (animation)
            animation->stop();
    }
}

std::array<ShelfItemRef, 3> ShelfInput::heldItems() const
{
    // Entries may be unset or repeat the same item.
    return {m_hovered, m_parts.pressed().item(), m_pressItem};
}

void ShelfInput::setHoveredItem(const ShelfItemRef &pointer)
{
    // Moves within one item change nothing here, so its hover animation is not restarted.
    if (pointer.block == m_hovered.block && pointer.id == m_hovered.id)
        return;
    qsizetype index = 0;
    // The item left behind loses its hover and thumbnail arrows if its painter is still built;
    // index receives its current place for the repaint.
    if (ShelfPainter *before = m_surface.builtFor(m_hovered, &index)) {
        before->cardState.hovered = false;
        before->cardState.thumbnail.hovering = false;
        before->rowState.thumbnail.hovering = false;
        if (before->card)
            animateHover(m_hovered.id, m_hovered.block, false);
        m_surface.invalidateItem(m_hovered.block, index);
    }
    m_hovered = pointer;
    if (ShelfPainter *after = m_surface.builtFor(m_hovered, &index)) {
        after->cardState.hovered = true;
        if (after->card)
            animateHover(m_hovered.id, m_hovered.block, true);
        m_surface.invalidateItem(m_hovered.block, index);
    }
    m_surface.announceHover();
}

void ShelfInput::animateHover(const Save::ID &id, qsizetype block, bool in)
{
    const Tokens::Animation &quick = Tokens::Motion::quick();
    ShelfSurface *surface = &m_surface;
    // The lambda captures block and save, not an index, and finds the painter again on every step.
    // It follows an item that moves, and it drops the steps that come while the item has no
    // painter.
    auto set = [surface, id, block](double value) {
        ShelfItemRef p{block, id};
        qsizetype index = 0;
        if (ShelfPainter *built = surface->builtFor(p, &index)) {
            built->cardState.hover = value;
            surface->invalidateItem(block, index);
        }
    };
    // With instant motion, any running animation for the save is dropped and the value jumps to
    // its end.
    if (quick.isInstant()) {
        if (QVariantAnimation *running = m_hoverAnimations.take(id)) {
            running->stop();
            running->deleteLater();
        }
        set(in ? 1 : 0);
        return;
    }
    // A reference into the hash: a save without an animation gets a null entry, which is filled
    // just below. Each save has at most one hover animation.
    QVariantAnimation *&animation = m_hoverAnimations[id];
    // Starts from the value shown now, so a reversal goes on from where it stands: leaving at 0.4
    // animates 0.4 to 0.
    double from = in ? 0 : 1;
    if (ShelfPainter *built = m_surface.builtFor(ShelfItemRef{block, id}))
        from = built->cardState.hover;
    if (!animation) {
        animation = new QVariantAnimation(surface);
        QObject::connect(animation, &QVariantAnimation::valueChanged, surface, [set](const QVariant &value) { set(value.toDouble()); });
        // Removes the entry only if it still holds this animation, because the instant path or
        // settle may already have taken it out.
        QObject::connect(animation, &QVariantAnimation::finished, surface, [this, id, animation] {
            if (m_hoverAnimations.value(id) == animation) {
                m_hoverAnimations.remove(id);
                animation->deleteLater();
            }
        });
    }
    // Stopped before it is set up again, so one animation is reused for both directions.
    animation->stop();
    quick.applyTo(*animation);
    animation->setStartValue(from);
    animation->setEndValue(in ? 1.0 : 0.0);
    animation->start();
}

void ShelfInput::left()
{
    // With no pointer kept, contentMoved no longer re-hovers after a scroll.
    m_pointer.reset();
    const ShelfItemPart before = m_parts.hovered();
    m_parts.leave();
    // Syncs the old item so that its hovered part is cleared.
    sync(before.item());
    setHoveredItem(ShelfItemRef{});
}

ShelfItemPart ShelfInput::partAt(const QPointF &point)
{
    const auto hit = m_surface.itemAt(point);
    const ShelfItem *shown = hit ? m_surface.item(hit->block, hit->index) : nullptr;
    if (!shown)
        return ShelfItemPart{};
    // ensureBuilt makes the painter if needed, so an item that has not been painted yet can still
    // be hit-tested.
    ShelfPainter &built = m_surface.ensureBuilt(hit->block, hit->index);
    const QRectF cell = m_surface.itemRect(hit->block, hit->index);
    ShelfItemPart part;
    if (built.card) {
        // A card is hit-tested from the cell's top-left, with the card's own height.
        const QRectF rect(cell.topLeft(), QSizeF(cell.width(), built.card->height()));
        const PicturePointer picture = m_surface.pictures().picture(built.card->pictureKey(built.cardState));
        part.card = built.card->hitTest(rect, point, built.cardState, picture);
    } else if (built.row) {
        part.row = built.row->hitTest(cell, point);
    }
    // A point over an item that hits none of its parts gives an empty part.
    if (part.card == SaveCard::Part::none && part.row == SaveRow::Part::none)
        return ShelfItemPart{};
    part.block = hit->block;
    part.id = shown->save().id();
    return part;
}

void ShelfInput::sync(const ShelfItemRef &target)
{
    qsizetype index = 0;
    ShelfPainter *built = m_surface.builtFor(target, &index);
    if (!built)
        return;
    const auto on = [&target](const ShelfItemPart &part) { return part.block == target.block && part.id == target.id; };
    const ShelfItemPart hovered = on(m_parts.hovered()) ? m_parts.hovered() : ShelfItemPart{};
    // A part keeps its pressed look until the press ends, wherever the pointer goes.
    const ShelfItemPart pressed = on(m_parts.pressed()) ? m_parts.pressed() : ShelfItemPart{};
    bool changed = false;
    if (built->card) {
        SaveCard::ViewState &state = built->cardState;
        // showArrows's result sets changed first; the part check below can only add to it.
        changed = showArrows(state.thumbnail, SaveCard::thumbnailHit(hovered.card), SaveCard::thumbnailHit(pressed.card));
        if (state.hoveredPart != hovered.card || state.pressedPart != pressed.card) {
            state.hoveredPart = hovered.card;
            state.pressedPart = pressed.card;
            changed = true;
        }
    } else if (built->row) {
        SaveRow::ViewState &state = built->rowState;
        if (state.hoveredPart != hovered.row || state.pressedPart != pressed.row) {
            state.hoveredPart = hovered.row;
            state.pressedPart = pressed.row;
            changed = true;
        }
    }
    if (changed)
        m_surface.invalidateItem(target.block, index);
}

void ShelfInput::contentMoved()
{
    // A scroll changes the hover only while an item is hovered and the pointer has been seen over
    // the shelf.
    if (m_pointer && m_hovered.isSet())
        moved(*m_pointer);
}

void ShelfInput::moved(const QPointF &point)
{
    m_pointer = point;
    const auto hit = m_surface.itemAt(point);
    const ShelfItem *shown = hit ? m_surface.item(hit->block, hit->index) : nullptr;
    setHoveredItem(shown ? ShelfItemRef{hit->block, shown->save().id()} : ShelfItemRef{});

    const ShelfItemPart before = m_parts.hovered();
    const ShelfItemPart part = partAt(point);
    m_parts.hover(part);
    m_parts.drag(part);
    // Both the old and the new item are synced, so one loses its parts and the other gains them.
    sync(before.item());
    sync(part.item());

    // The thumbnail of a card follows the pointer for its arrows.
    if (shown) {
        ShelfPainter &built = m_surface.ensureBuilt(hit->block, hit->index);
        if (built.card) {
            const QRectF cell = m_surface.itemRect(hit->block, hit->index);
            const QRectF rect(cell.topLeft(), QSizeF(cell.width(), built.card->height()));
            // The arrows show only while the pointer is inside the thumbnail's laid-out rect; the
            // item is repainted when that flips.
            const bool overThumbnail = built.card->layout(rect, built.cardState).thumbnail.contains(point);
            if (overThumbnail != built.cardState.thumbnail.hovering) {
                built.cardState.thumbnail.hovering = overThumbnail;
                m_surface.invalidateItem(hit->block, hit->index);
            }
        }
    }
}

bool ShelfInput::press(const QPointF &point)
{
    const auto hit = m_surface.itemAt(point);
    const ShelfItem *shown = hit ? m_surface.item(hit->block, hit->index) : nullptr;
    m_pressPoint = point;
    m_pointer = point;
    // The press item is kept even when no part was hit, so a drag can start from anywhere on the
    // item.
    m_pressItem = shown ? ShelfItemRef{hit->block, shown->save().id()} : ShelfItemRef{};
    const ShelfItemPart part = partAt(point);
    m_parts.press(part);
    sync(part.item());
    return shown != nullptr;
}

bool ShelfInput::dragStarts(const QPointF &point, Qt::MouseButtons buttons) const
{
    // The distance is Manhattan: with a drag distance of 10, a move of (6, 5) adds up to 11 and
    // starts the drag.
    return m_pressItem.isSet() && (buttons & Qt::LeftButton)
           && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
}

void ShelfInput::drag()
{
    const ShelfItemRef dragged = m_pressItem;
    // Cleared first, so that moves after the drag do not start another one.
    m_pressItem = ShelfItemRef{};
    // The press ends without a click.
    const ShelfItemPart pressed = m_parts.pressed();
    // Releasing with an empty part ends the press without a click.
    m_parts.release(ShelfItemPart{});
    sync(pressed.item());
    qsizetype index = 0;
    // The drag needs the item's current index, so an item whose painter is not built is not
    // dragged.
    if (!m_surface.builtFor(dragged, &index))
        return;
    QMimeData *data = m_surface.dragData(dragged.block, index);
    if (!data)
        return;
    auto *drag = new QDrag(&m_surface);
    drag->setMimeData(data);
    // QDrag::exec blocks until the drop. The drag offers copy and link, with copy as the default.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

ShelfItemPart ShelfInput::release(const QPointF &point)
{
    // Any release ends the chance of a drag from this press.
    m_pressItem = ShelfItemRef{};
    m_pointer = point;
    const ShelfItemPart clicked = m_parts.release(partAt(point));
    sync(clicked.item());
    return clicked;
}

bool ShelfInput::key(QKeyEvent *event)
{
    if (m_surface.m_keyHandler) {
        // The handler may destroy the surface; the QPointer tells whether it did.
        QPointer<ShelfSurface> alive(&m_surface);
        const bool taken = m_surface.m_keyHandler(event);
        // Returns with neither the surface nor the event touched.
        if (!alive)
            return true;
        if (taken) {
            event->accept();
            return true;
        }
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrows move the selection, which is the page's; they never scroll by themselves.
        event->ignore();
        return true;
    default:
        return false;
    }
}

bool ShelfInput::settle(const std::function<bool(qsizetype block, const Save::ID &id)> &stays)
{
    bool hoverGone = false;
    if (m_hovered.isSet() && !stays(m_hovered.block, m_hovered.id)) {
        // The gone save's hover animation is stopped and deleted later.
        if (QVariantAnimation *animation = m_hoverAnimations.take(m_hovered.id)) {
            animation->stop();
            animation->deleteLater();
        }
        // Cleared directly rather than through setHoveredItem, because the item's painter no
        // longer stands for it.
        m_hovered = ShelfItemRef{};
        hoverGone = true;
    }
    if (m_pressItem.isSet() && !stays(m_pressItem.block, m_pressItem.id))
        m_pressItem = ShelfItemRef{};
    // A block of 0 or more marks a part that is set.
    if (const ShelfItemPart part = m_parts.hovered(); part.block >= 0 && !stays(part.block, part.id))
        m_parts.leave();
    if (const ShelfItemPart part = m_parts.pressed(); part.block >= 0 && !stays(part.block, part.id))
        m_parts.release(ShelfItemPart{});
    return hoverGone;
}

}  // namespace sw::detail
