/*
 * Implements SaveRowCache. A look gathers the row, its view state, the picture and the current
 * surroundings, and images are kept in the base cache under the save's id. Each image is painted
 * by SaveRow::paint() into a rect at the origin. paint() draws a kept image when there is one and
 * otherwise paints the row straight onto the painter.
 */
#include "StashwellUI/Saves/SaveRowCache.h"

#include <QPainter>
#include <QPaintDevice>

#include <utility>

namespace sw {

bool SaveRowLook::sameAs(const SaveRowLook &other) const
{
    const MediaThumbnail::ViewState &a = state.thumbnail;
    const MediaThumbnail::ViewState &b = other.state.thumbnail;
    // Compares only the thumbnail's page and hovering among its view-state fields; the row is
    // compared with SaveRow's operator==, so a change of seconds alone does not count.
    return picture == other.picture && around == other.around && state.hoveredPart == other.state.hoveredPart
           && state.pressedPart == other.state.pressedPart && a.page == b.page && a.hovering == b.hovering
           && row == other.row;
}

SaveRowLook SaveRowCache::lookOf(const QSizeF &size, qreal ratio, const SaveRow &row, const SaveRow::ViewState &state,
                                 const PicturePointer &picture)
{
    return SaveRowLook{row, state, picture, PaintedSurroundings::now(size, ratio)};
}

const QImage *SaveRowCache::image(SaveRowLook look)
{
    const Save::ID id = look.row.item().save().id();
    const QSizeF area = look.around.size;
    const qreal ratio = look.around.ratio;
    // The lambda paints from the look the cache holds (`kept`), since the argument has been moved
    // into it.
    return m_images.image(id, std::move(look), area, ratio, [](QPainter &onImage, const SaveRowLook &kept) {
        kept.row.paint(onImage, QRectF(QPointF(0, 0), kept.around.size), kept.state, kept.picture);
    });
}
void SaveRowCache::paint(QPainter &painter, const QRectF &rect, const SaveRow &row, const SaveRow::ViewState &state,
                         const PicturePointer &picture)
{
    // A painter with no device is taken to have a ratio of 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    SaveRowLook look = lookOf(rect.size(), ratio, row, state, picture);
    // When paintsInPlace() is true, only an image already kept is used and none is painted here; a
    // null result in either case means painting directly.
    const QImage *kept = paintsInPlace(look.around) ? m_images.kept(row.item().save().id(), look, rect.size(), ratio)
                                                    : image(std::move(look));
    if (!kept) {
        row.paint(painter, rect, state, picture);
        return;
    }
    painter.drawImage(rect.topLeft(), *kept);
}

bool SaveRowCache::prepare(const QSizeF &size, qreal ratio, const SaveRow &row, const SaveRow::ViewState &state,
                           const PicturePointer &picture)
{
    // True only when image() had to paint; a look already kept yields false.
    return paintsAnew([&] { image(lookOf(size, ratio, row, state, picture)); });
}

}  // namespace sw
