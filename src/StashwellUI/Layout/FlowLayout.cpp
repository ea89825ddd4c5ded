/*
 * Places a layout's items left to right in rows that wrap at the available width, like words in a
 * paragraph. The pure function arrange() does the placement from a list of sizes. The QLayout
 * overrides feed it their own sizes: sizeHint() and heightForWidth() use the items' ideal sizes,
 * and setGeometry() uses sizes cut to the row. Only items that are not empty take part, and every
 * change to the item list or the spacing invalidates the layout.
 */
#include "StashwellUI/Layout/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace sw {

// Returns one top-left position per size, in the same order, plus the extent of all rows. An empty
// list gives no positions and a size of 0×0.
FlowLayout::Arrangement FlowLayout::arrange(const QList<QSizeF> &sizes, double width, double spacing)
{
    Arrangement result;
    result.positions.reserve(sizes.size());
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    double widest = 0;
    for (const QSizeF &size : sizes) {
        // A row breaks only once it already holds an item, so an item wider than the row stands
        // alone on its own row and no row is ever empty. With widths 50, 60, 40, a width of 120
        // and spacing 10, the items go at x 0 and 60 (60 + 60 does not exceed 120), and the third
        // starts a new row.
        if (x > 0 && x + size.width() > width) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        result.positions.append(QPointF(x, y));
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
        // Subtracting the spacing that was just added keeps a row's trailing gap out of the width.
        widest = std::max(widest, x - spacing);
    }
    // The total height is the rows above plus the tallest item of the last row.
    result.size = QSizeF(widest, y + lineHeight);
    return result;
}

FlowLayout::FlowLayout(double spacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
}

FlowLayout::~FlowLayout()
{
    // Each item is detached and then deleted, because the layout owns the items handed to
    // addItem().
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::setFlowSpacing(double spacing)
{
    // An unchanged spacing skips the invalidation, so no relayout is triggered.
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // An index out of range gives nullptr, which is also how callers iterating the items learn
    // they have reached the end.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::count() const { return static_cast<int>(m_items.size()); }

QList<QLayoutItem *> FlowLayout::visibleItems() const
{
    QList<QLayoutItem *> items;
    items.reserve(m_items.size());
    for (QLayoutItem *item : m_items) {
        // Empty items, such as hidden widgets, get neither a position nor space.
        if (!item->isEmpty())
            items.append(item);
    }
    return items;
}

namespace {

// An item is laid out at its ideal width, but no wider than the row where it says it can be
// narrower (a chip that shortens its text): a long one would otherwise widen the row, and with it
// every column it stands in, past its window.
int leastWidth(QLayoutItem &item)
{
    const int ideal = item.sizeHint().width();
    const QWidget *widget = item.widget();
    const QSize least = widget ? widget->minimumSizeHint() : QSize();
    // Without a widget, or with an invalid minimum size hint, the ideal width stands alone.
    return least.isValid() ? std::min(ideal, least.width()) : ideal;
}

}  // namespace

QList<QSizeF> FlowLayout::idealSizes() const
{
    QList<QSizeF> sizes;
    const QList<QLayoutItem *> items = visibleItems();
    sizes.reserve(items.size());
    for (QLayoutItem *item : items)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const double inner = width - margins.left() - margins.right();
    // The height uses the ideal sizes, not the cut ones that setGeometry() lays out.
    const Arrangement pass = arrange(idealSizes(), inner, m_spacing);
    return static_cast<int>(std::ceil(pass.size.height())) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSizeF size = arrange(idealSizes(), unbounded, m_spacing).size;
    return QSize(static_cast<int>(std::ceil(size.width())) + margins.left() + margins.right(),
                 static_cast<int>(std::ceil(size.height())) + margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    int widest = 0;
    for (QLayoutItem *item : visibleItems())
        widest = std::max(widest, leastWidth(*item));
    // The least height is only the margins, because the height follows from the width through
    // heightForWidth().
    return QSize(widest + margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem *> items = visibleItems();
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (QLayoutItem *item : items) {
        // No wider than the row, where the item can be narrower.
        QSizeF size(item->sizeHint());
        // The hint is cut to the row but never below the item's least width. A hint of 300 in a
        // row of 200 becomes 200, but if the least width is 250 the item keeps 250 and overflows
        // the row.
        size.setWidth(std::max<double>(std::min<double>(size.width(), inner.width()), leastWidth(*item)));
        sizes.append(size);
    }
    const Arrangement pass = arrange(sizes, inner.width(), m_spacing);
    // Positions and sizes line up by index with visibleItems(). Positions are rounded to the
    // nearest pixel, and sizes are rounded up so that no item is clipped.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QPointF at = pass.positions[i];
        items[i]->setGeometry(QRect(inner.left() + static_cast<int>(std::lround(at.x())),
                                    inner.top() + static_cast<int>(std::lround(at.y())),
                                    static_cast<int>(std::ceil(sizes[i].width())),
                                    static_cast<int>(std::ceil(sizes[i].height()))));
    }
}

}  // namespace sw
