#pragma once

// Painting the shelf's collections: a grid's cards each on its own, a list's rows on one pane with
// dividers between them, each through its cache of painted images.

#include "StashwellUI/Shelf/ShelfGeometry.h"
#include "StashwellUI/Shelf/ShelfLayout.h"
#include "StashwellUI/detail/ShelfPainters.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace sw {

class DrawList;
class SaveCardCache;
class SaveRowCache;
class ShelfPictures;
struct ShelfCollection;

namespace detail {

// The images painted ahead for the other layout (see ShelfPaint::aheadSwitched()): that layout,
// and each image's save and size. Only those of the latest top item are kept.
struct SwitchedAhead {
    ShelfLayout layout = ShelfLayout::grid;
    struct Image {
        Save::ID id;
        QSizeF size;
        friend bool operator==(const Image &, const Image &) = default;
    };
    std::vector<Image> made;
};

struct ShelfPaint {
    const ShelfGeometry &geometry;
    ShelfPictures &pictures;
    SaveCardCache &cardImages;
    SaveRowCache &rowImages;
    // The collection a block is; null for any other block.
    std::function<const ShelfCollection *(qsizetype block)> collectionAt;
    // The painter of a block's item, made when it has none.
    std::function<ShelfPainter &(qsizetype block, qsizetype index)> painterAt;
    // The painter kept for an item, when its save still stands at the place kept (and that place).
    std::function<ShelfPainter *(const ShelfItemRef &item, qsizetype *index)> keptFor;

    // Paints the items of `range` of a collection block, in shelf coordinates; only the part of a
    // list's pane in `band` is painted. How many items were painted.
    int collection(QPainter &painter, const ShelfCollection &c, qsizetype block, const ItemGeometry::Range &range,
                   const QRectF &band) const;

    // What collection() copies for a grid's cards, listed in `list` as `painter` would draw it
    // (each card's kept image, made now when there is none, and its border's pieces). Nothing for
    // a list's rows, or where a card would be drawn anew rather than copied: collection() paints
    // those. How many items were listed.
    std::optional<int> listCollection(DrawList &list, const QPainter &painter, const ShelfCollection &c, qsizetype block,
                                      const ItemGeometry::Range &range) const;

    // What the items of `range` of a collection block cover with an opaque fill, in shelf
    // coordinates and within `band`: the cards' or the list pane's inside. Nothing under it shows.
    QRegion opaque(const ShelfCollection &c, qsizetype block, const ItemGeometry::Range &range, const QRectF &band) const;

    // Paints ahead the images of the painters kept in `states` (never on screen) as painting them
    // into rectangles of the shelf on a device of `ratio` would, the nearest to the band from `top`
    // to `bottom` first, until `outOfTime` says so. Whether all were done.
    bool ahead(const std::vector<ShelfBlockState> &states, double top, double bottom, qreal ratio,
               const std::function<bool()> &outOfTime) const;

    // Paints ahead the images of what a switch of collection block `block` to its other layout
    // would show first (a grid's cards as a list's rows, or the other way): the item at `anchor`
    // kept where a switch keeps it (keptTop() of `anchorTop` below the viewport's top, in a cell
    // `anchorHeight` tall now) and the items after it down to `viewportHeight`. The first switch
    // then copies images, as every later one does, instead of painting a screen of rows anew.
    // Never more than a quarter of a cache. `made` holds the images made so far for earlier top
    // items: once all are done, those no longer wanted are let go (after a scroll or a new list, a
    // screen of images a switch will not show would otherwise stay until the cache is full).
    // Whether all were done before `outOfTime` said so.
    bool aheadSwitched(qsizetype block, qsizetype anchor, double anchorTop, double anchorHeight,
                       double viewportHeight, qreal ratio, const std::function<bool()> &outOfTime,
                       SwitchedAhead &made) const;
};

}  // namespace detail
}  // namespace sw
