// The shelf surface's making and its column of blocks: a new column compared with the last and
// laid out, and the widgets of the blocks placed. Its painting, its geometry and scrolling, and
// its input are in the ShelfSurfaceX.cpp files beside this one.

#include "StashwellUI/Shelf/ShelfSurface.h"

#include "StashwellUI/Controls/ShownWithParent.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Saves/Paging.h"
#include "StashwellUI/Shelf/ShelfPictures.h"
#include "StashwellUI/Shelf/detail/ShelfAccessibility.h"
#include "StashwellUI/Shelf/detail/ShelfLayouter.h"

#include <QLayoutItem>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace sw {

ShelfSurface::ShelfSurface(QWidget *parent)
    : QAbstractScrollArea(parent),
      m_pictures(new ShelfPictures(this)),
      m_input(*this),
      m_prepare(*this, [this] { return prepareSlice(); })
{
    setViewport(new detail::ShelfViewport(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground, false);
    verticalScrollBar()->setSingleStep(int(scrollStep));
    connect(m_pictures, &ShelfPictures::arrived, this, &ShelfSurface::pictureArrived);
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        followBackdrop();
        viewport()->update();
    });
    connect(m_pictures, &ShelfPictures::arrived, this, [this] { m_prepare.schedule(); });
}

void ShelfSurface::setBackdrop(DotGrid *grid)
{
    if (m_backdrop && m_backdrop != grid)
        m_backdrop->setCoveredBy(nullptr);
    m_backdrop = grid;
    if (grid)
        grid->setCoveredBy(viewport());
    followBackdrop();
    viewport()->update();
}

void ShelfSurface::followBackdrop()
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, m_backdrop && DotGrid::coversItself());
}

// The input stops its hover animations as it goes, so that none reports to a half-gone surface.
ShelfSurface::~ShelfSurface() = default;

// --- The column of blocks ---

const ShelfCollection *ShelfSurface::collection(qsizetype block) const
{
    if (block < 0 || block >= m_blocks.size())
        return nullptr;
    return std::get_if<ShelfCollection>(&m_blocks.at(block));
}

const ShelfItem *ShelfSurface::item(qsizetype block, qsizetype index) const
{
    const ShelfCollection *c = collection(block);
    if (!c || index < 0 || index >= c->items.size())
        return nullptr;
    return &c->items.at(index);
}

double ShelfSurface::widgetHeight(QWidget *widget) const
{
    if (!widget)
        return 0;
    // As a layout would size it: its hint for the width, within its least and greatest heights.
    const QWidgetItem asItem(widget);
    const QMargins margins = widget->contentsMargins();
    const int width = int(m_geometry.innerWidth()) + margins.left() + margins.right();
    return std::max(0, asItem.hasHeightForWidth() ? asItem.heightForWidth(width) : asItem.sizeHint().height());
}

void ShelfSurface::setCollection(ShelfCollection collection)
{
    setBlocks({Block(std::move(collection))});
}

void ShelfSurface::setBlocks(QList<Block> blocks)
{
    // The save on screen nearest the top, to keep in place when the layout changes under it.
    struct Anchor {
        Save::ID id;
        ShelfGeometry::Hit at;
        double top = 0;
        double height = 0;
    };
    std::optional<Anchor> anchor;
    const bool fromTop = std::exchange(m_fromTop, false);
    if (const std::optional<ShelfGeometry::Hit> top = fromTop ? std::nullopt : topItem()) {
        const QRectF r = itemRect(top->block, top->index);
        if (const ShelfItem *shown = item(top->block, top->index))
            anchor = Anchor{shown->save().id(), *top, r.top(), r.height()};
    }

    // Where the widgets at the top stood, and the scroll and width they stood at: those that stand
    // there still need no paint; nor do the cards that show again where they showed.
    const std::vector<ShownCard> cardsBefore = shownCards();
    const int scrolledBefore = verticalScrollBar()->value();
    const int widthBefore = viewport()->width();
    std::vector<QRectF> widgetsBefore;
    for (qsizetype b = 0; b < m_blocks.size() && std::holds_alternative<WidgetBlock>(m_blocks.at(b)); ++b)
        widgetsBefore.push_back(m_geometry.blockRect(b));

    m_prepare.endHold();
    QList<Block> old = std::move(m_blocks);
    std::vector<BlockState> oldStates = std::move(m_states);
    ShelfGeometry oldGeometry = std::move(m_geometry);
    m_geometry.setPadding(oldGeometry.padding());
    m_geometry.setSpacing(oldGeometry.spacing());
    m_blocks = std::move(blocks);
    m_states.assign(std::size_t(m_blocks.size()), BlockState{});

    bool structural = old.size() != m_blocks.size();
    bool resized = false;
    std::vector<ShelfGeometry::Block> geometry(std::size_t(m_blocks.size()));
    // Items on screen whose look may have changed, to compare once the layout stands.
    std::vector<bool> itemsKept(std::size_t(m_blocks.size()), false);

    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        BlockState &state = m_states[std::size_t(b)];
        state.generation = m_nextGeneration++;
        if (const auto *widget = std::get_if<WidgetBlock>(&m_blocks.at(b))) {
            const auto *before = b < old.size() ? std::get_if<WidgetBlock>(&old.at(b)) : nullptr;
            if (!before || before->widget != widget->widget)
                structural = true;
            if (widget->widget) {
                if (widget->widget->parentWidget() != viewport())
                    widget->widget->setParent(viewport());
                widget->widget->installEventFilter(this);
                // The home's widgets come back together when a search is cleared: that
                // keystroke's frame waits for no round trip to ask where the pointer is.
                const ShownWithParent withViewport(viewport());
                widget->widget->show();
            }
            geometry[std::size_t(b)].fixedHeight = widgetHeight(widget->widget);
            // A widget that grew or shrank moves everything under it, which is painted again where
            // it now stands (the column stays where it was scrolled to, as for a widget that
            // changes height on its own).
            if (b < oldGeometry.blockCount() && oldGeometry.block(b).fixedHeight != geometry[std::size_t(b)].fixedHeight)
                resized = true;
            continue;
        }
        const ShelfCollection &now = std::get<ShelfCollection>(m_blocks.at(b));
        const auto *before = b < old.size() ? std::get_if<ShelfCollection>(&old.at(b)) : nullptr;
        std::vector<const void *> saves =
            b < qsizetype(oldStates.size()) ? std::move(oldStates[std::size_t(b)].saves) : std::vector<const void *>();
        std::optional<ItemGeometry> cells =
            b < oldGeometry.blockCount() ? std::move(oldGeometry.block(b).items) : std::nullopt;
        detail::CollectionLayout laidOut = detail::layOut(before, now, std::move(saves), std::move(cells), &m_aside);
        state.saves = std::move(laidOut.saves);
        geometry[std::size_t(b)].items = std::move(laidOut.items);
        structural = structural || laidOut.moved;
        itemsKept[std::size_t(b)] = laidOut.sameItems;
        // Painters of saves still shown keep their images and state; when the saves changed they
        // are checked when they are next needed.
        if (b < qsizetype(oldStates.size()))
            state.built = std::move(oldStates[std::size_t(b)].built);
    }
    // The painters of blocks that are gone or became widgets wait aside, for their saves to show again.
    for (qsizetype b = 0; b < qsizetype(oldStates.size()); ++b) {
        if (b < m_blocks.size() && std::holds_alternative<ShelfCollection>(m_blocks.at(b)))
            continue;
        detail::PainterTable &gone = oldStates[std::size_t(b)].built;
        for (auto it = gone.begin(); it != gone.end(); ++it)
            m_spare.put(it.key(), std::move(it.value()));
    }
    // The collections of blocks that are gone or became widgets are laid aside too: the home's
    // lists come back after a search.
    for (qsizetype b = 0; b < old.size() && b < oldGeometry.blockCount(); ++b) {
        const auto *gone = std::get_if<ShelfCollection>(&old.at(b));
        if (gone && b < qsizetype(oldStates.size())
            && (b >= m_blocks.size() || !std::holds_alternative<ShelfCollection>(m_blocks.at(b))))
            detail::layAside(m_aside, *gone, std::move(oldStates[std::size_t(b)].saves), std::move(oldGeometry.block(b).items));
    }
    // A list laid aside that no one else holds will not come back, nor will the oldest of many:
    // their items go the way the last column's do, away from this thread.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_aside.size(); ++i) {
        detail::LaidAside &aside = m_aside[i];
        if (kept < kLaidAsideKept && !aside.items.isDetached()) {
            if (i != kept)
                m_aside[kept] = std::move(aside);
            ++kept;
        } else {
            m_prepare.letGo(std::move(aside.items));
        }
    }
    m_aside.resize(kept);
    // Widgets of blocks that are gone are the owner's again: hidden and no longer watched.
    for (const Block &block : old) {
        if (const auto *widget = std::get_if<WidgetBlock>(&block); widget && widget->widget) {
            const bool stays = std::any_of(m_blocks.begin(), m_blocks.end(), [&](const Block &b) {
                const auto *w = std::get_if<WidgetBlock>(&b);
                return w && w->widget == widget->widget;
            });
            if (!stays) {
                widget->widget->removeEventFilter(this);
                widget->widget->hide();
            }
        }
    }

    m_geometry.setBlocks(std::move(geometry));
    m_geometry.setWidth(viewport()->width());
    settleKept();

    if (structural) {
        updateScrollRange();
        if (fromTop) {
            verticalScrollBar()->setValue(0);
        } else if (anchor) {
            // Where it stood, when the saves stand as before; else wherever it is now.
            const ShelfItem *still = item(anchor->at.block, anchor->at.index);
            const auto at = still && still->save().id() == anchor->id ? std::optional(anchor->at) : find(anchor->id);
            if (at) {
                const QRectF now = m_geometry.itemRect(at->block, at->index);
                const double y = now.top() - detail::keptTop(anchor->top, anchor->height, now.height());
                verticalScrollBar()->setValue(int(std::lround(y)));
            }
        }
        placeWidgets();
        // The widgets at the top that stand where they stood (the hero and the header over a
        // collection in another layout), and the canvas between them, show as they showed: what
        // changed starts below them. A list shown from the top that was at the top already (the
        // next letter of a search) counts too.
        double unchangedTo = 0;
        if (verticalScrollBar()->value() == scrolledBefore && viewport()->width() == widthBefore) {
            for (qsizetype b = 0; b < qsizetype(widgetsBefore.size()) && b < m_blocks.size(); ++b) {
                const auto *now = std::get_if<WidgetBlock>(&m_blocks.at(b));
                const auto *was = std::get_if<WidgetBlock>(&old.at(b));
                if (!now || !was || now->widget != was->widget || m_geometry.blockRect(b) != widgetsBefore[std::size_t(b)])
                    break;
                unchangedTo = widgetsBefore[std::size_t(b)].bottom();
            }
        }
        const double top = std::max(0.0, unchangedTo - double(verticalScrollBar()->value()));
        QRegion changed(QRectF(viewport()->rect()).adjusted(0, top, 0, 0).toAlignedRect());
        if (verticalScrollBar()->value() == scrolledBefore && viewport()->width() == widthBefore) {
            // A search's next letter often keeps the first cards of its list, and a list shown
            // again with one save more or fewer the cards before it: each card painted from the
            // same item in the same cell shows as it showed (a card paints only inside its cell
            // and the gap above it; the canvas under it stays where it was).
            for (const ShownCard &now : shownCards()) {
                const auto same = std::find_if(cardsBefore.begin(), cardsBefore.end(), [&](const ShownCard &was) {
                    return was.rect == now.rect && was.block == now.block && was.selected == now.selected
                           && was.minute == now.minute && *was.item == *now.item;
                });
                if (same != cardsBefore.end()) {
                    // Its whole pixels: the ones its edges share with the gap are painted again.
                    const QRect inside(QPoint(int(std::ceil(now.rect.left())), int(std::ceil(now.rect.top()))),
                                       QPoint(int(std::floor(now.rect.right())) - 1, int(std::floor(now.rect.bottom())) - 1));
                    changed -= inside;
                }
            }
        }
        invalidate(changed);
        updateBuiltRange(Reach::screen);
        retire(std::move(old));
        return;
    }

    // The same layout: of the painters kept, those whose look changed are made again and only
    // their cells are painted again.
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (!itemsKept[std::size_t(b)])
            continue;
        const ShelfCollection &c = std::get<ShelfCollection>(m_blocks.at(b));
        BlockState &state = m_states[std::size_t(b)];
        for (auto it = state.built.begin(); it != state.built.end(); ++it) {
            Built &built = it.value();
            // One whose place is not known is made again when it is next needed.
            if (!standsAt(b, it.key(), built.index))
                continue;
            const bool remade = detail::refreshPainter(built, c, built.index, m_paging);
            built.generation = state.generation;
            if (remade)
                invalidateItem(b, built.index);
        }
    }
    updateScrollRange();
    if (fromTop)
        verticalScrollBar()->setValue(0);
    placeWidgets();
    if (resized)
        invalidate(QRectF(viewport()->rect()));
    updateBuiltRange(Reach::screen);
    retire(std::move(old));
}

void ShelfSurface::retire(QList<Block> blocks)
{
    for (Block &block : blocks) {
        if (auto *c = std::get_if<ShelfCollection>(&block))
            m_prepare.letGo(std::move(c->items));
    }
}

void ShelfSurface::setPadding(const ShelfGeometry::Padding &padding)
{
    m_geometry.setPadding(padding);
    relayout();
}

void ShelfSurface::setSpacing(double spacing)
{
    m_geometry.setSpacing(spacing);
    relayout();
}

void ShelfSurface::relayout()
{
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (const auto *widget = std::get_if<WidgetBlock>(&m_blocks.at(b)))
            m_geometry.block(b).fixedHeight = widgetHeight(widget->widget);
    }
    m_geometry.setWidth(viewport()->width());
    // Widgets' heights depend on the width they are given.
    bool again = false;
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (const auto *widget = std::get_if<WidgetBlock>(&m_blocks.at(b))) {
            const double h = widgetHeight(widget->widget);
            if (h != m_geometry.block(b).fixedHeight) {
                m_geometry.block(b).fixedHeight = h;
                again = true;
            }
        }
    }
    if (again)
        m_geometry.restack();
    updateScrollRange();
    placeWidgets();
    invalidate(QRectF(viewport()->rect()));
    updateBuiltRange();
}

void ShelfSurface::updateScrollRange()
{
    const int page = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setRange(0, std::max(0, int(std::ceil(m_geometry.height())) - page));
}

void ShelfSurface::placeWidgets()
{
    const int offset = verticalScrollBar()->value();
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (const auto *widget = std::get_if<WidgetBlock>(&m_blocks.at(b)); widget && widget->widget) {
            // Its side margins (room for a shadow) reach out into the padding, so that what it
            // draws lines up with the headers and the cards.
            const QMargins margins = widget->widget->contentsMargins();
            const QRect r = m_geometry.blockRect(b)
                                .translated(0, -offset)
                                .toAlignedRect()
                                .adjusted(-margins.left(), 0, margins.right(), 0);
            if (widget->widget->geometry() != r)
                widget->widget->setGeometry(r);
        }
    }
}

}  // namespace sw
