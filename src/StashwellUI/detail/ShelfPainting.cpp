#include "StashwellUI/detail/ShelfPainting.h"

#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Surfaces.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Saves/SaveCardCache.h"
#include "StashwellUI/Saves/SaveRowCache.h"
#include "StashwellUI/Shelf/ShelfCollection.h"
#include "StashwellUI/Shelf/ShelfPictures.h"
#include "StashwellUI/detail/ShelfLayouter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw::detail {

namespace {

// Calls `each(rect, painter, picture, avatar)` for each card of `range` of a grid block, in order,
// until it returns false. Whether it never did.
template <typename Each>
bool eachCard(const ShelfPaint &paint, qsizetype block, const ItemGeometry::Range &range, Each &&each)
{
    for (qsizetype i = range.first; i < range.last; ++i) {
        ShelfPainter &built = paint.painterAt(block, i);
        const QRectF cell = paint.geometry.itemRect(block, i);
        const QRectF rect(cell.topLeft(), QSizeF(cell.width(), built.card->height()));
        const PicturePointer picture = paint.pictures.picture(built.card->pictureKey(built.cardState));
        const PicturePointer avatar = paint.pictures.picture(built.card->avatarKey());
        if (!each(rect, built, picture, avatar))
            return false;
    }
    return true;
}

}  // namespace

int ShelfPaint::collection(QPainter &painter, const ShelfCollection &c, qsizetype block, const ItemGeometry::Range &range,
                          const QRectF &band) const
{
    int painted = 0;
    const QRectF blockRect = geometry.blockRect(block);
    if (c.layout == ShelfLayout::grid) {
        eachCard(*this, block, range, [&](const QRectF &rect, ShelfPainter &built, const PicturePointer &picture,
                                          const PicturePointer &avatar) {
            cardImages.paint(painter, rect, *built.card, built.cardState, picture, avatar);
            ++painted;
            return true;
        });
        return painted;
    }

    // The list on its pane: only the part of the pane in the band is painted, its rounded corners
    // where they fall in it.
    if (blockRect.height() <= 0)
        return painted;
    const PaneSurface pane{Tokens::Colors::card(), Tokens::Colors::lineStrong(), 1, ShelfCollection::paneRadius};
    QRectF paneRect = blockRect;
    // A pane millions of points tall is cut to what shows, with the cut edges beyond the band.
    if (blockRect.top() < band.top() - 2 * pane.radius)
        paneRect.setTop(band.top() - 2 * pane.radius);
    if (blockRect.bottom() > band.bottom() + 2 * pane.radius)
        paneRect.setBottom(band.bottom() + 2 * pane.radius);
    painter.save();
    painter.setClipRect(band.intersected(blockRect.adjusted(-1, -1, 1, 1)));
    pane.paintBehind(painter, paneRect);
    painter.setClipPath(ContinuousShape::rect(paneRect, pane.radius), Qt::IntersectClip);
    const QColor divider = Tokens::Colors::line();
    for (qsizetype i = range.first; i < range.last; ++i) {
        ShelfPainter &built = painterAt(block, i);
        const QRectF cell = geometry.itemRect(block, i);
        const PicturePointer picture = pictures.picture(built.row->pictureKey(built.rowState));
        rowImages.paint(painter, cell, *built.row, built.rowState, picture);
        if (i + 1 < c.items.size())
            painter.fillRect(QRectF(cell.left(), cell.bottom(), cell.width(), ShelfCollection::listDivider), divider);
        ++painted;
    }
    painter.restore();
    painter.save();
    painter.setClipRect(band.intersected(blockRect.adjusted(-1, -1, 1, 1)));
    pane.paintOver(painter, paneRect);
    painter.restore();
    return painted;
}

std::optional<int> ShelfPaint::listCollection(DrawList &list, const QPainter &painter, const ShelfCollection &c,
                                              qsizetype block, const ItemGeometry::Range &range) const
{
    if (c.layout != ShelfLayout::grid)
        return std::nullopt;
    int listed = 0;
    const bool whole = eachCard(*this, block, range, [&](const QRectF &rect, ShelfPainter &built,
                                                         const PicturePointer &picture, const PicturePointer &avatar) {
        ++listed;
        return cardImages.list(list, painter, rect, *built.card, built.cardState, picture, avatar);
    });
    return whole ? std::optional(listed) : std::nullopt;
}

QRegion ShelfPaint::opaque(const ShelfCollection &c, qsizetype block, const ItemGeometry::Range &range,
                           const QRectF &band) const
{
    QRegion covered;
    if (c.layout == ShelfLayout::grid) {
        for (qsizetype i = range.first; i < range.last; ++i) {
            ShelfPainter &built = painterAt(block, i);
            const QRectF cell = geometry.itemRect(block, i);
            const QRectF rect(cell.topLeft(), QSizeF(cell.width(), built.card->height()));
            covered += ContinuousShape::inside(built.card->layout(rect, built.cardState).card, SaveCard::radius);
        }
    } else if (const QRectF blockRect = geometry.blockRect(block); blockRect.height() > 0) {
        // The pane, cut as collection() cuts it; its cut edges lie beyond the band.
        QRectF paneRect = blockRect;
        paneRect.setTop(std::max(paneRect.top(), band.top() - 2 * ShelfCollection::paneRadius));
        paneRect.setBottom(std::min(paneRect.bottom(), band.bottom() + 2 * ShelfCollection::paneRadius));
        covered = ContinuousShape::inside(paneRect, ShelfCollection::paneRadius);
    }
    return covered & band.toAlignedRect();
}

namespace {

constexpr double aheadShare = 0.25;

// The bytes of a card's image (with room for its lift) and of a row's.
double cardBytes(const QSizeF &size, qreal ratio)
{
    return size.width() * ratio * (size.height() + SaveCard::hoverLift) * ratio * 4;
}

double rowBytes(const QSizeF &size, qreal ratio) { return size.width() * ratio * size.height() * ratio * 4; }

// Paints the image of a card or a row ahead, with the pictures in hand now, as a frame would;
// whether it was painted anew.
bool prepareCard(const ShelfPaint &paint, const SaveCard &card, const SaveCard::ViewState &state, const QSizeF &size,
                 qreal ratio)
{
    return paint.cardImages.prepare(size, ratio, card, state, paint.pictures.picture(card.pictureKey(state)),
                                    paint.pictures.picture(card.avatarKey()));
}

bool prepareRow(const ShelfPaint &paint, const SaveRow &row, const SaveRow::ViewState &state, const QSizeF &size,
                qreal ratio)
{
    return paint.rowImages.prepare(size, ratio, row, state, paint.pictures.picture(row.pictureKey(state)));
}

}  // namespace

bool ShelfPaint::ahead(const std::vector<ShelfBlockState> &states, double top, double bottom, qreal ratio,
                       const std::function<bool()> &outOfTime) const
{
    struct Waiting {
        double distance;
        qsizetype block;
        Save::ID id;
    };
    std::vector<Waiting> waiting;
    for (qsizetype b = 0; b < qsizetype(states.size()); ++b) {
        const ShelfCollection *c = collectionAt(b);
        for (auto it = states[std::size_t(b)].built.cbegin(); it != states[std::size_t(b)].built.cend(); ++it) {
            if (!standsAt(c, it.key(), it->index))
                continue;
            const QRectF cell = geometry.itemRect(b, it->index);
            const double distance = cell.bottom() < top ? top - cell.bottom() : (cell.top() > bottom ? cell.top() - bottom : 0);
            waiting.push_back(Waiting{distance, b, it.key()});
        }
    }
    std::sort(waiting.begin(), waiting.end(), [](const Waiting &a, const Waiting &b) { return a.distance < b.distance; });
    // Images out of view never push the ones on screen out of a cache: the nearest first, and no
    // further once the images of the items kept would fill a quarter of it (two screens' worth;
    // older images go first when room is needed, and the rest keeps what was shown lately).
    double plannedCards = 0;
    double plannedRows = 0;
    for (const Waiting &w : waiting) {
        qsizetype index = 0;
        ShelfPainter *built = keptFor(ShelfItemRef{w.block, w.id}, &index);
        if (!built)
            continue;
        const QRectF cell = geometry.itemRect(w.block, index);
        if (built->card) {
            const QSizeF size(cell.width(), built->card->height());
            plannedCards += cardBytes(size, ratio);
            if (w.distance > 0 && plannedCards > aheadShare * double(cardImages.budgetBytes()))
                continue;
            prepareCard(*this, *built->card, built->cardState, size, ratio);
        } else if (built->row) {
            plannedRows += rowBytes(cell.size(), ratio);
            if (w.distance > 0 && plannedRows > aheadShare * double(rowImages.budgetBytes()))
                continue;
            prepareRow(*this, *built->row, built->rowState, cell.size(), ratio);
        }
        if (outOfTime())
            return false;
    }
    return true;
}

bool ShelfPaint::aheadSwitched(qsizetype block, qsizetype anchor, double anchorTop, double anchorHeight,
                               double viewportHeight, qreal ratio, const std::function<bool()> &outOfTime,
                               SwitchedAhead &made) const
{
    const ShelfCollection *anchored = collectionAt(block);
    if (!anchored || anchor < 0 || anchor >= anchored->items.size())
        return true;
    const ShelfLayout target = anchored->layout == ShelfLayout::grid ? ShelfLayout::list : ShelfLayout::grid;
    // Images made for the layout shown now are its own since the switch.
    if (made.layout != target)
        made = SwitchedAhead{target, {}};
    std::vector<SwitchedAhead::Image> wanted;
    const auto done = [&] {
        for (const SwitchedAhead::Image &image : made.made) {
            if (std::find(wanted.begin(), wanted.end(), image) != wanted.end())
                continue;
            if (target == ShelfLayout::grid)
                cardImages.forget(image.id, image.size, ratio);
            else
                rowImages.forget(image.id, image.size, ratio);
        }
        made.made = std::move(wanted);
        return true;
    };
    // An image a switch would show, painted now or kept: wanted when it was made ahead (one the
    // other layout showed itself is the cache's to keep or let go).
    const auto keep = [&](const Save::ID &id, const QSizeF &size, bool painted) {
        const SwitchedAhead::Image image{id, size};
        const bool ahead = std::find(made.made.begin(), made.made.end(), image) != made.made.end();
        if (painted && !ahead)
            made.made.push_back(image);
        if (painted || ahead)
            wanted.push_back(image);
    };

    double plannedCards = 0;
    double plannedRows = 0;
    // The viewport's top in the column the switch would lay out, from the anchor's block down:
    // `y` is where the next block would stand below the viewport's top.
    double y = 0;
    for (qsizetype b = block; b < geometry.blockCount() && (b == block || y < viewportHeight); ++b) {
        const ShelfCollection *c = collectionAt(b);
        if (!c) {
            y += geometry.block(b).fixedHeight + geometry.spacing();
            continue;
        }
        // The other layout's cells from the anchor's grid row or list row (the first item of the
        // blocks below it), as many as fill the viewport: items above the anchor show only when
        // it is its collection's first.
        ShelfCollection other;
        other.layout = target;
        other.columns = c->columns;
        const qsizetype columns = target == ShelfLayout::grid ? other.effectiveColumns() : 1;
        const double rowStep = target == ShelfLayout::grid
                                   ? std::min(SaveCard::height(false), SaveCard::height(true)) + ShelfCollection::gridSpacing
                                   : SaveRow::height + ShelfCollection::listDivider;
        const qsizetype first = b == block ? anchor - anchor % columns : 0;
        const qsizetype rows = qsizetype(std::ceil(viewportHeight / std::max(1.0, rowStep))) + 1;
        other.items = c->items.mid(first, rows * columns);
        ItemGeometry cells = itemGeometry(other);
        cells.setWidth(geometry.blockRect(b).width());
        // Where the cells' top stands below the viewport's top, and the first cell that shows.
        double origin = y;
        double from = 0;
        if (b == block) {
            const QRectF anchorCell = cells.rect(anchor - first);
            origin = keptTop(anchorTop, anchorHeight, anchorCell.height()) - anchorCell.top();
            from = anchorCell.top();
        }
        const ItemGeometry::Range shown = cells.range(from, viewportHeight - origin);
        for (qsizetype i = shown.first; i < shown.last; ++i) {
            const ShelfItem &item = other.items.at(i);
            const bool selected = c->isSelected(item.save().id());
            const QRectF cell = cells.rect(i);
            if (target == ShelfLayout::grid) {
                const SaveCard card(item, c->now, selected);
                SaveCard::ViewState state;
                card.track(state);
                const QSizeF size(cell.width(), card.height());
                plannedCards += cardBytes(size, ratio);
                if (plannedCards > aheadShare * double(cardImages.budgetBytes()))
                    return done();
                keep(item.save().id(), size, prepareCard(*this, card, state, size, ratio));
            } else {
                const SaveRow row(item, c->now, selected);
                SaveRow::ViewState state;
                row.track(state);
                plannedRows += rowBytes(cell.size(), ratio);
                if (plannedRows > aheadShare * double(rowImages.budgetBytes()))
                    return done();
                keep(item.save().id(), cell.size(), prepareRow(*this, row, state, cell.size(), ratio));
            }
            if (outOfTime())
                return false;
        }
        // A block that runs on past the cells taken runs past the viewport's bottom.
        if (first + other.items.size() < c->items.size())
            return done();
        y = origin + cells.height() + geometry.spacing();
    }
    return done();
}

}  // namespace sw::detail
