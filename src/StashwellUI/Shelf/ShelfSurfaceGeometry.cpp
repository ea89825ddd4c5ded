// The shelf surface's geometry: where its items are, and what follows from its size and its
// scrolling (which part of the viewport a scroll may move instead of painting it again).

#include "StashwellUI/Shelf/ShelfSurface.h"

#include "StashwellUI/Design/ScrollBarStyle.h"
#include "StashwellUI/Shelf/ShelfSurfaceParts.h"
#include "StashwellUI/Saves/FollowPaging.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace sw {

// --- Where things are ---

QRectF ShelfSurface::itemRect(qsizetype block, qsizetype index) const
{
    return m_geometry.itemRect(block, index).translated(0, -verticalScrollBar()->value());
}

std::optional<ShelfGeometry::Hit> ShelfSurface::itemAt(const QPointF &viewportPoint) const
{
    return m_geometry.itemAt(viewportPoint + QPointF(0, verticalScrollBar()->value()));
}

std::vector<ShelfGeometry::Visible> ShelfSurface::visibleItems() const
{
    const double top = verticalScrollBar()->value();
    return m_geometry.visible(top, top + viewport()->height());
}

std::optional<ShelfGeometry::Hit> ShelfSurface::topItem() const
{
    for (const ShelfGeometry::Visible &v : visibleItems()) {
        if (!v.items.isEmpty())
            return ShelfGeometry::Hit{v.block, v.items.first};
    }
    return std::nullopt;
}

std::optional<ShelfGeometry::Hit> ShelfSurface::find(const Save::ID &id) const
{
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (const ShelfCollection *c = collection(b))
            if (const qsizetype i = ShelfItem::indexOf(c->items, id); i >= 0)
                return ShelfGeometry::Hit{b, i};
    }
    return std::nullopt;
}

void ShelfSurface::scrollToItem(const Save::ID &id)
{
    const auto at = find(id);
    if (!at)
        return;
    const QRectF r = m_geometry.itemRect(at->block, at->index);
    QScrollBar *bar = verticalScrollBar();
    const double top = bar->value() + m_coveredTop;
    const double bottom = bar->value() + viewport()->height();
    int to = bar->value();
    if (r.top() < top)
        to = int(std::floor(r.top() - m_geometry.spacing() - m_coveredTop));
    else if (r.bottom() > bottom)
        to = int(std::ceil(r.bottom() + m_geometry.spacing() - viewport()->height()));
    else
        return;
    // A little further, to a whole number of the canvas's steps, where the shelf paints the
    // canvas under itself: the scroll then moves pixels instead of painting the whole shelf.
    if (m_backdrop) {
        if (const int aligned = bar->value() + DotGrid::toWholeSteps(to - bar->value());
            aligned >= bar->minimum() && aligned <= bar->maximum())
            to = aligned;
    }
    bar->setValue(to);
}

void ShelfSurface::setCoveredTop(double height)
{
    m_coveredTop = std::max(0.0, height);
    // The scroll bar stays clear of the bar over the top, where it could be neither seen nor held.
    ScrollBarStyle::setEdgeInsets(*verticalScrollBar(), int(std::ceil(m_coveredTop)), 0);
}

QMimeData *ShelfSurface::dragData(qsizetype block, qsizetype index) const
{
    const ShelfItem *shown = item(block, index);
    return shown ? ShelfCollection::dragData(*shown, dragOrigin()) : nullptr;
}

// --- Size and scrolling ---

void ShelfSurface::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitImageBudgets();
    relayout();
}

void ShelfSurface::fitImageBudgets()
{
    // The images of what is on screen, of what is prepared around it (which stops at a quarter
    // of a cache) and of what was shown lately: more would keep cards nobody will see soon.
    const QSizeF shown = viewport()->size();
    const qreal ratio = viewport()->devicePixelRatioF();
    m_cardImages.setBudgetBytes(PaintedImageCache<int>::screensBudget(shown, ratio, imageScreens, minImageBudget,
                                                                      SaveCardCache::defaultBudget));
    m_rowImages.setBudgetBytes(PaintedImageCache<int>::screensBudget(shown, ratio, imageScreens, minImageBudget,
                                                                     SaveRowCache::defaultBudget));
}

QRect ShelfSurface::movableArea() const
{
    // What Qt moves instead of painting must lie under nothing: the part of the viewport that no
    // widget stacked above it covers (by its mask, where it has one). Whatever lies along an edge
    // (the bar, the frosted bands, the scroll bar) is cut off that edge; anything else (a toast
    // over the middle) leaves nothing to move.
    const QWidget *top = window();
    QRect clear = viewport()->rect();
    for (const QWidget *w = viewport(); w && w != top && w->parentWidget(); w = w->parentWidget()) {
        bool above = false;
        for (const QObject *object : w->parentWidget()->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(object);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            if (!above) {
                above = sibling == w;
                continue;
            }
            const QRegion covers = sibling->mask().isEmpty() ? QRegion(sibling->rect()) : sibling->mask();
            const QPoint to = viewport()->mapFrom(top, sibling->mapTo(top, QPoint()));
            for (const QRect &part : covers) {
                const QRect o = part.translated(to) & clear;
                if (o.isEmpty())
                    continue;
                if (o.left() <= clear.left() && o.right() >= clear.right()) {
                    if (o.center().y() < clear.center().y())
                        clear.setTop(o.bottom() + 1);
                    else
                        clear.setBottom(o.top() - 1);
                } else if (o.top() <= clear.top() && o.bottom() >= clear.bottom()) {
                    if (o.center().x() < clear.center().x())
                        clear.setLeft(o.right() + 1);
                    else
                        clear.setRight(o.left() - 1);
                } else {
                    return {};
                }
                if (clear.isEmpty())
                    return {};
            }
        }
    }
    return clear;
}

namespace {

// Whether a scroll had better move the viewport's pixels than paint them again. Qt's X11 backing
// store moves them in a pixmap on the X server: it first uploads there whatever was painted since
// the last move, and the next paint waits for the server to have done it all, so that a scroll
// painted whole reaches the screen sooner there. The other backing stores (offscreen, Wayland)
// move the pixels in the program's own memory, which is cheaper than painting.
bool scrollsMovePixels() { return !onAnXServer(); }

}  // namespace

void ShelfSurface::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    m_scrollMoved = false;
    const bool moves = scrollsMovePixels();
    const bool onDots = DotGrid::movesOntoDots(dy, viewport()->devicePixelRatioF());
    const QRect movable =
        moves && m_backdrop && viewport()->testAttribute(Qt::WA_OpaquePaintEvent) && onDots ? movableArea() : QRect();
    if (std::abs(dy) < movable.height()) {
        // Only what lies under nothing moves (the widgets of the blocks stay, and placeWidgets()
        // below moves them); what lies under the bar and the bands is painted again, with what
        // scrolled in.
        viewport()->scroll(0, dy, movable);
        for (const QRect &r : QRegion(viewport()->rect()).subtracted(movable))
            invalidate(QRectF(r));
        invalidate(dy > 0 ? QRectF(movable.left(), movable.top(), movable.width(), dy)
                          : QRectF(movable.left(), movable.bottom() + dy + 1, movable.width(), -dy));
        m_scrollMoved = true;
    } else if (moves && std::abs(dy) < viewport()->height()) {
        // Moves the widgets of the blocks too; placeWidgets() below finds them in place.
        viewport()->scroll(0, dy);
        // What scrolled in.
        const QRect r = viewport()->rect();
        invalidate(dy > 0 ? QRectF(r.left(), r.top(), r.width(), dy) : QRectF(r.left(), r.bottom() + dy + 1, r.width(), -dy));
    } else {
        invalidate(QRectF(viewport()->rect()));
    }
    updateBuiltRange();
    placeWidgets();
    m_input.contentMoved();
}

void ShelfSurface::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    findPaging();
}

void ShelfSurface::findPaging()
{
    // The viewport paints the cards, so it is the one that listens.
    if (!FollowPaging::follow(this, m_paging, viewport(), qOverload<>(&QWidget::update)))
        return;
    for (BlockState &state : m_states) {
        for (Built &built : state.built) {
            if (built.card)
                built.card->setPaging(m_paging);
        }
    }
    viewport()->update();
}

qsizetype ShelfSurface::blockOfWidget(const QObject *widget) const
{
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (const auto *block = std::get_if<WidgetBlock>(&m_blocks.at(b)); block && block->widget == widget)
            return b;
    }
    return -1;
}

bool ShelfSurface::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::LayoutRequest) && watched->isWidgetType()) {
        if (const qsizetype b = blockOfWidget(watched); b >= 0) {
            if (type == QEvent::Enter) {
                // The pointer went from the shelf onto a widget of a block (the hero, a header),
                // which the viewport does not hear as a leave: it is over no item now, and a
                // scroll lifts none.
                m_input.left();
            } else if (widgetHeight(static_cast<QWidget *>(watched)) != m_geometry.block(b).fixedHeight) {
                // A widget of a block asks for another height. A new text in a header asks again
                // for the height it already has: the header repaints itself, and nothing on the
                // shelf moves or needs painting anew.
                relayout();
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

}  // namespace sw
