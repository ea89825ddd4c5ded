// The shelf surface's painting: the painters of the items on screen and around it, made, kept and
// prepared ahead while the shelf is idle, and the viewport painted, on this thread or in bands
// shared among threads.

#include "StashwellUI/Shelf/ShelfSurface.h"

#include "StashwellUI/Design/RectWise.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/DrawList.h"
#include "StashwellUI/Saves/Paging.h"
#include "StashwellUI/Shelf/ShelfPictures.h"
#include "StashwellUI/Shelf/ShelfSurfaceParts.h"
#include "StashwellUI/Shelf/detail/ShelfPainting.h"

#include <QElapsedTimer>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

#include <cmath>

namespace sw {

template <typename Target>
void ShelfSurface::paintBackdrop(Target &painter, const QRegion &exposed)
{
    if (exposed.isEmpty())
        return;
    const QPoint offset = m_backdrop->mapFrom(window(), viewport()->mapTo(window(), QPoint()));
    const QRect grid = m_backdrop->rect().translated(-offset);
    // The viewport covers every pixel of itself: where the grid does not reach, the window colour.
    for (const QRect &r : exposed) {
        if (!grid.contains(r))
            painter.fillRect(r, Tokens::Colors::window());
    }
    const QRegion shown = exposed.translated(offset) & m_backdrop->rect();
    if constexpr (std::is_same_v<Target, DrawList>)
        m_backdrop->listParts(painter, shown, -offset);
    else
        m_backdrop->paintParts(painter, shown, -offset);
}

// --- Painters for the items on screen and around it ---

ShelfSurface::Built &ShelfSurface::ensureBuilt(qsizetype block, qsizetype index)
{
    BlockState &state = m_states[std::size_t(block)];
    const ShelfCollection &c = std::get<ShelfCollection>(m_blocks.at(block));
    if (m_spare.size() > 0) {
        const Save::ID &id = c.items.at(index).save().id();
        if (!state.built.contains(id)) {
            if (std::optional<Built> spare = m_spare.take(id)) {
                // The window's page memory may have changed while it waited (findPaging()).
                if (spare->card)
                    spare->card->setPaging(m_paging);
                // Of no block's generation (they start at 1): checked against this one below.
                state.built.insert(id, std::move(*spare)).value().generation = 0;
            }
        }
    }
    return detail::ensurePainter(state, c, index, m_paging);
}

void ShelfSurface::updateBuiltRange(Reach reach)
{
    // New blocks while the shelf shows: the items on screen are what the next paint needs. Making
    // the painters a screen above and below them too (twice as many) would keep that paint
    // waiting; painting ahead makes them right after it.
    keepBuilt(reach == Reach::screen && isVisible() ? Reach::screen : Reach::around);
    m_prepare.schedule();
}

void ShelfSurface::keepBuilt(Reach reach)
{
    const double top = verticalScrollBar()->value();
    const double height = viewport()->height();
    // A viewport's height on either side: scrolling by a whole page finds its cards made.
    const double margin = height;
    const std::vector<ShelfGeometry::Visible> shown = m_geometry.visible(top, top + height);
    const std::vector<ShelfGeometry::Visible> around = m_geometry.visible(top - margin, top + height + margin);

    QList<PictureKey> wanted;
    const auto want = [&wanted](const std::optional<PictureKey> &key) {
        if (key)
            wanted.append(*key);
    };
    // The painters stay where their block keeps them (each is large, and moving them all into new
    // tables made the frame after a change wait on new memory); the ones not wanted go spare below.
    std::vector<QSet<Save::ID>> kept(m_states.size());
    const auto keep = [&](qsizetype block, qsizetype index) {
        const Save::ID &id = collection(block)->items.at(index).save().id();
        // A save shown twice in one block keeps one painter: the first item's.
        if (kept[std::size_t(block)].contains(id))
            return;
        const Built &built = ensureBuilt(block, index);
        if (built.card) {
            want(built.card->pictureKey(built.cardState));
            want(built.card->avatarKey());
        } else if (built.row) {
            want(built.row->pictureKey(built.rowState));
        }
        kept[std::size_t(block)].insert(id);
    };
    // The items on screen first, so that their pictures load first.
    for (const ShelfGeometry::Visible &v : shown) {
        for (qsizetype i = v.items.first; i < v.items.last; ++i)
            keep(v.block, i);
    }
    m_aroundPending = false;
    for (const ShelfGeometry::Visible &v : around) {
        for (qsizetype i = v.items.first; i < v.items.last; ++i) {
            const Save::ID &id = collection(v.block)->items.at(i).save().id();
            if (kept[std::size_t(v.block)].contains(id))
                continue;
            // Only on screen: one made already is kept, the others wait.
            if (reach == Reach::screen && !m_states[std::size_t(v.block)].built.contains(id)) {
                m_aroundPending = true;
                continue;
            }
            keep(v.block, i);
        }
    }
    // The hovered and pressed items keep their state while the pointer is on them.
    for (const Pointer &pointer : m_input.heldItems()) {
        if (!pointer.isSet() || pointer.block >= qsizetype(m_states.size()))
            continue;
        const auto &from = m_states[std::size_t(pointer.block)].built;
        if (const auto it = from.constFind(pointer.id); it != from.cend() && standsAt(pointer.block, pointer.id, it->index))
            kept[std::size_t(pointer.block)].insert(pointer.id);
    }
    for (std::size_t b = 0; b < m_states.size(); ++b) {
        auto &built = m_states[b].built;
        for (auto it = built.begin(); it != built.end();) {
            if (kept[b].contains(it.key())) {
                ++it;
            } else {
                m_spare.put(it.key(), std::move(it.value()));
                it = built.erase(it);
            }
        }
    }
    m_pictures->want(wanted);
}

void ShelfSurface::holdPrepare() { m_prepare.hold(); }

void ShelfSurface::releasePrepare() { m_prepare.release(); }

bool ShelfSurface::preparing() const { return m_prepare.isRunning(); }

bool ShelfSurface::prepareSlice()
{
    QElapsedTimer clock;
    clock.start();
    if (m_aroundPending)
        keepBuilt(Reach::around);
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    const qreal ratio = viewport()->devicePixelRatioF();
    const auto outOfTime = [&clock] { return clock.elapsed() >= detail::ShelfPrepare::sliceMs; };
    return painting().ahead(m_states, top, bottom, ratio, outOfTime);
}

ShelfSurface::Built *ShelfSurface::builtFor(const Pointer &pointer, qsizetype *index)
{
    if (!pointer.isSet() || pointer.block >= qsizetype(m_states.size()))
        return nullptr;
    auto &built = m_states[std::size_t(pointer.block)].built;
    const auto it = built.find(pointer.id);
    if (it == built.end() || !standsAt(pointer.block, pointer.id, it->index))
        return nullptr;
    if (index)
        *index = it->index;
    return &*it;
}

bool ShelfSurface::standsAt(qsizetype block, const Save::ID &id, qsizetype index) const
{
    return detail::standsAt(collection(block), id, index);
}

void ShelfSurface::settleKept()
{
    // The items the pointer is on or pressed are looked for wherever they went (a few at most):
    // their painters carry the hover and the press. Those gone are forgotten.
    const auto stays = [this](qsizetype block, const Save::ID &id) {
        if (block < 0 || block >= qsizetype(m_states.size()))
            return false;
        auto &built = m_states[std::size_t(block)].built;
        const auto it = built.find(id);
        const std::optional<qsizetype> at = detail::placeOf(collection(block), id, it == built.end() ? -1 : it->index);
        if (at && it != built.end())
            it->index = *at;
        return at.has_value();
    };
    const bool hoverGone = m_input.settle(stays);

    // Any other painter whose save moved waits, unplaced, until it is next needed (ensureBuilt
    // places it again and keeps what it made when the item is unchanged); one whose save is
    // gone is let go with the items out of range.
    for (qsizetype b = 0; b < qsizetype(m_states.size()); ++b) {
        auto &built = m_states[std::size_t(b)].built;
        for (auto it = built.begin(); it != built.end(); ++it) {
            if (it->index >= 0 && !standsAt(b, it.key(), it->index))
                it->index = -1;
        }
    }
    if (hoverGone)
        announceHover();
}

// --- Repainting ---

void ShelfSurface::invalidate(const QRectF &viewportRect)
{
    invalidate(QRegion(viewportRect.toAlignedRect()));
}

void ShelfSurface::invalidate(const QRegion &viewportRegion)
{
    const QRegion r = viewportRegion.intersected(viewport()->rect());
    if (r.isEmpty())
        return;
    m_invalidated += r;
    m_prepare.paintRequested();
    viewport()->update(r);
}

std::vector<ShelfSurface::ShownCard> ShelfSurface::shownCards() const
{
    std::vector<ShownCard> shown;
    for (const ShelfGeometry::Visible &v : visibleItems()) {
        const ShelfCollection *c = collection(v.block);
        if (!c || c->layout != ShelfLayout::grid)
            continue;
        const double minute = SaveCard::wholeMinute(c->now);
        for (qsizetype i = v.items.first; i < v.items.last; ++i) {
            const ShelfItem &shownItem = c->items.at(i);
            shown.push_back(ShownCard{itemRect(v.block, i), v.block, &shownItem, c->isSelected(shownItem.save().id()), minute});
        }
    }
    return shown;
}

void ShelfSurface::pictureArrived(const PictureKey &key)
{
    // Only the items on screen that show it: the rest of the viewport, and everything over and
    // under it in the window, stay as they are; items around the screen take it when painted ahead.
    for (const ShelfGeometry::Visible &v : visibleItems()) {
        for (qsizetype i = v.items.first; i < v.items.last; ++i) {
            const ShelfItem *shown = item(v.block, i);
            if (!shown)
                continue;
            const Built *built = builtFor(Pointer{v.block, shown->save().id()});
            const bool shows = !built
                               || (built->card && (built->card->pictureKey(built->cardState) == key || built->card->avatarKey() == key))
                               || (built->row && built->row->pictureKey(built->rowState) == key);
            if (shows)
                invalidateItem(v.block, i);
        }
    }
}

void ShelfSurface::invalidateItem(qsizetype block, qsizetype index)
{
    // The lifted card reaches a point above its cell.
    invalidate(itemRect(block, index).adjusted(0, -SaveCard::hoverLift - 1, 0, 1));
}

QRegion ShelfSurface::takeInvalidated()
{
    QRegion r = m_invalidated;
    m_invalidated = QRegion();
    return r;
}

int ShelfSurface::builtCount() const
{
    int count = 0;
    for (const BlockState &state : m_states)
        count += int(state.built.size());
    return count;
}

std::vector<ShelfSurface::KeptPainter> ShelfSurface::keptPainters() const
{
    std::vector<KeptPainter> kept;
    for (std::size_t b = 0; b < m_states.size(); ++b) {
        for (auto it = m_states[b].built.cbegin(); it != m_states[b].built.cend(); ++it) {
            if (it->card)
                kept.push_back(KeptPainter{qsizetype(b), it.key(), it->index, it->card->item()});
            else if (it->row)
                kept.push_back(KeptPainter{qsizetype(b), it.key(), it->index, it->row->item()});
        }
    }
    return kept;
}

std::size_t ShelfSurface::memoryBytes() const
{
    std::size_t bytes = sizeof(*this);
    for (qsizetype b = 0; b < m_geometry.blockCount(); ++b) {
        if (const auto &items = m_geometry.block(b).items)
            bytes += items->memoryBytes();
    }
    for (const BlockState &state : m_states) {
        // A node per painter (its save's key, the painter and the link to the next), a pointer per bucket.
        bytes += std::size_t(state.built.size()) * (sizeof(Built) + sizeof(Save::ID) + sizeof(void *))
                 + std::size_t(state.built.capacity()) * sizeof(void *);
        bytes += state.saves.capacity() * sizeof(const void *);
    }
    bytes += std::size_t(m_blocks.size()) * sizeof(Block);
    return bytes;
}

detail::ShelfPaint ShelfSurface::painting()
{
    return detail::ShelfPaint{m_geometry,
                              *m_pictures,
                              m_cardImages,
                              m_rowImages,
                              [this](qsizetype block) { return collection(block); },
                              [this](qsizetype block, qsizetype index) -> Built & { return ensureBuilt(block, index); },
                              [this](const Pointer &item, qsizetype *index) { return builtFor(item, index); }};
}

void ShelfSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const double offset = verticalScrollBar()->value();
    m_lastPainted = 0;
    const detail::ShelfPaint paint = painting();
    const bool opaque = m_backdrop && viewport()->testAttribute(Qt::WA_OpaquePaintEvent);
    if (opaque && paintListed(painter, event->region(), offset, paint)) {
        m_prepare.painted();
        return;
    }
    paintRectWise(painter, event->region(), [&](const QRect &exposed) {
        const QRectF band = QRectF(exposed).translated(0, offset);
        const auto visible = visibleUnder(band);
        if (opaque) {
            paintBackdrop(painter, canvasBetween(exposed, offset, visible, paint));
        }
        painter.translate(0, -offset);
        for (const ShelfGeometry::Visible &v : visible) {
            if (const ShelfCollection *c = collection(v.block))
                m_lastPainted += paint.collection(painter, *c, v.block, v.items, band);
        }
        painter.translate(0, offset);
    });
    // What was waiting for this paint follows it.
    m_prepare.painted();
}

std::vector<ShelfGeometry::Visible> ShelfSurface::visibleUnder(const QRectF &band) const
{
    // A lifted card reaches above its cell.
    return m_geometry.visible(band.top() - SaveCard::hoverLift - 1, band.bottom() + 1);
}

QRegion ShelfSurface::canvasBetween(const QRect &exposed, double offset, const std::vector<ShelfGeometry::Visible> &visible,
                                    const detail::ShelfPaint &paint) const
{
    // The canvas only between the cards: most of the area is theirs, and copying the canvas under
    // them too was the largest part of a whole repaint.
    const QRectF band = QRectF(exposed).translated(0, offset);
    QRegion between(exposed);
    for (const ShelfGeometry::Visible &v : visible) {
        if (const ShelfCollection *c = collection(v.block))
            between -= paint.opaque(*c, v.block, v.items, band).translated(0, -int(offset));
    }
    return between;
}

namespace {

// Whether a frame's copies are shared among threads. On an X server the frame is taken by the
// server's process, which wants a processor as soon as the frame is handed over, as do the other
// programs on screen: there the threads woken for the copies compete with it for the processors,
// and a frame painted on this thread alone reaches the screen sooner. Elsewhere (offscreen,
// Wayland) the frame stays in the program's memory until it is composed, and the threads share it.
bool sharesCopies() { return !onAnXServer(); }

}  // namespace

bool ShelfSurface::paintListed(QPainter &painter, const QRegion &region, double offset, const detail::ShelfPaint &paint)
{
    if (!sharesCopies())
        return false;
    // Into an image (the window's buffer), at a whole pixel ratio: each band is then painted
    // through an image of its own over the same rows, as this painter would have painted them.
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *target = engine ? engine->paintDevice() : nullptr;
    if (!target || target->devType() != QInternal::Image)
        return false;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || toDevice.m11() != std::round(toDevice.m11()))
        return false;
    const QRect area = toDevice.mapRect(region.boundingRect());
    const int bands = DrawList::bandsFor(qint64(area.width()) * area.height());
    if (bands <= 1)
        return false;

    // Called up now, to be awake by the time the list is made.
    DrawList::Crew crew(bands);
    DrawList list;
    int painted = 0;
    for (const QRect &exposed : region) {
        list.setWorldTransform(QTransform());
        list.clipTo(toDevice.mapRect(exposed));
        const auto visible = visibleUnder(QRectF(exposed).translated(0, offset));
        paintBackdrop(list, canvasBetween(exposed, offset, visible, paint));
        painter.translate(0, -offset);
        for (const ShelfGeometry::Visible &v : visible) {
            const ShelfCollection *c = collection(v.block);
            const std::optional<int> listed = c ? paint.listCollection(list, painter, *c, v.block, v.items) : 0;
            if (!listed) {
                painter.translate(0, offset);
                return false;
            }
            painted += *listed;
        }
        painter.translate(0, offset);
    }
    list.replay(*static_cast<QImage *>(target), toDevice, area, crew);
    m_lastPainted = painted;
    return true;
}

}  // namespace sw
