/*
 * Shows the shelf's viewport to assistive technologies as a list: first the viewport's own
 * widgets, then one list item for each item on screen. Building a ShelfViewport installs
 * viewportFactory, which yields a ListInterface for it. ListInterface makes item interfaces only
 * when asked and registers them, caching their ids by block and save id, so an item keeps one
 * interface while it stays on screen. The registered ids are deleted with the list. An item
 * interface has no QObject and finds its index among visibleItems() again on every query, so it
 * reads as invalid once its save has left the screen.
 */
#include "StashwellUI/Shelf/detail/ShelfAccessibility.h"

#include "StashwellUI/Shelf/ShelfSurface.h"
#include "StashwellUI/Design/Accessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace sw::detail {

// An item on screen as a list item. Kept by its block and save: it finds its place among the
// items on screen each time it is asked, and is invalid once the item left the screen.
class ShelfItemInterface : public Accessibility::ActionablePart {
public:
    ShelfItemInterface(ShelfSurface *surface, qsizetype block, Save::ID id) : m_surface(surface), m_block(block), m_id(id) {}

    // Where the item stands now, among the items on screen.
    std::optional<qsizetype> index() const
    {
        if (!m_surface)
            return std::nullopt;
        for (const ShelfGeometry::Visible &v : m_surface->visibleItems()) {
            if (v.block != m_block)
                continue;
            // items is a half-open range: first is included, last is not.
            for (qsizetype i = v.items.first; i < v.items.last; ++i) {
                const ShelfItem *item = m_surface->item(m_block, i);
                // Matching by save id rather than position keeps an item's identity when the items
                // before it shift.
                if (item && item->save().id() == m_id)
                    return i;
            }
        }
        return std::nullopt;
    }

    bool isValid() const override { return index().has_value(); }
    // No object: together with the ListItem role, this is how ListInterface::indexOfChild tells
    // these interfaces apart from the widgets'.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_surface && m_surface->window() ? m_surface->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_surface ? QAccessible::queryAccessibleInterface(m_surface->viewport()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const auto at = index();
        // Only the name is given; every other text is empty, as is an item that is off screen.
        if (!at || t != QAccessible::Name)
            return {};
        const ShelfItem *item = m_surface->item(m_block, *at);
        // A block may hold something other than a collection, and then the item gets no name.
        const auto *collection = std::get_if<ShelfCollection>(&m_surface->blocks().at(m_block));
        if (!item || !collection)
            return {};
        if (collection->layout == ShelfLayout::grid)
            return SaveCard(*item, collection->now, false).accessibleText();
        return SaveRow(*item, collection->now, false).accessibleText();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const auto at = index();
        if (!at)
            return {};
        const QRect local = m_surface->itemRect(m_block, *at).toAlignedRect();
        // itemRect is in viewport coordinates; its top-left is mapped to the screen and its size
        // is kept.
        return QRect(m_surface->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto at = index();
        if (!at) {
            state.invalid = true;
            return state;
        }
        const auto *collection = std::get_if<ShelfCollection>(&m_surface->blocks().at(m_block));
        state.selectable = true;
        // Selected only when the block is a collection that has this save selected.
        state.selected = collection && collection->isSelected(m_id);
        state.focusable = true;
        return state;
    }

    QStringList actionNames() const override
    {
        // An item that is off screen offers no actions.
        return isValid() ? QStringList{pressAction(), showMenuAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        const auto at = index();
        if (!at)
            return;
        if (!std::holds_alternative<ShelfCollection>(m_surface->blocks().at(m_block)))
            return;
        if (name == pressAction()) {
            m_surface->selectItem(m_block, m_id);
        } else if (name == showMenuAction()) {
            // menuFor may give no menu. When it does, the menu pops up at the item's centre in
            // screen coordinates.
            if (const auto menu = m_surface->menuFor(m_block, *at))
                menu->popUp(m_surface, m_surface->viewport()->mapToGlobal(m_surface->itemRect(m_block, *at).center().toPoint()));
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    qsizetype block() const { return m_block; }
    const Save::ID &id() const { return m_id; }

private:
    // A QPointer, so a destroyed surface reads as null and index() reports no place instead of
    // touching a dead widget.
    QPointer<ShelfSurface> m_surface;
    qsizetype m_block;
    Save::ID m_id;
};

namespace {


class ListInterface : public QAccessibleWidget {
public:
    explicit ListInterface(ShelfViewport *viewport) : QAccessibleWidget(viewport, QAccessible::List) {}
    // Deletes the interfaces registered in child(); each is registered once per block and save.
    ~ListInterface() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The page's widgets first, then the items on screen in order.
    struct Entry {
        qsizetype block;
        qsizetype index;
    };
    // Rebuilt on every call from visibleItems(), in the order they give, so it always matches the
    // current scroll position.
    std::vector<Entry> entries() const
    {
        std::vector<Entry> result;
        for (const ShelfGeometry::Visible &v : surface()->visibleItems()) {
            for (qsizetype i = v.items.first; i < v.items.last; ++i)
                result.push_back(Entry{v.block, i});
        }
        return result;
    }
    int widgetCount() const { return QAccessibleWidget::childCount(); }

    int childCount() const override { return widgetCount() + int(entries().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int widgets = widgetCount();
        // Indices below the widget count belong to the viewport's own widgets.
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<Entry> all = entries();
        const std::size_t at = std::size_t(index - widgets);
        if (index < 0 || at >= all.size())
            return nullptr;
        const ShelfItem *item = surface()->item(all[at].block, all[at].index);
        if (!item)
            return nullptr;
        // Block and save id form the cache key. An item that scrolls away and back gets the same
        // interface as long as the list lives.
        const Key key{all[at].block, item->save().id()};
        if (const auto found = m_items.find(key); found != m_items.end())
            return QAccessible::accessibleInterface(*found);
        auto *interface = new ShelfItemInterface(surface(), key.block, key.id);
        // Registered so that accessibility can refer to it by id and delete it.
        m_items.insert(key, QAccessible::registerAccessibleInterface(interface));
        return interface;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int widgets = widgetCount();
        // The static_cast that follows is valid only because of this role-and-null-object check.
        if (child && child->role() == QAccessible::ListItem && !child->object()) {
            const auto *item = static_cast<const ShelfItemInterface *>(child);
            const std::vector<Entry> all = entries();
            for (std::size_t i = 0; i < all.size(); ++i) {
                const ShelfItem *shown = surface()->item(all[i].block, all[i].index);
                if (all[i].block == item->block() && shown && shown->save().id() == item->id())
                    return widgets + int(i);
            }
            // An item interface that is not on screen has no index.
            return -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // childAt is asked in screen coordinates, while itemAt works in the viewport's.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        if (const auto hit = surface()->itemAt(QPointF(local))) {
            const std::vector<Entry> all = entries();
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (all[i].block == hit->block && all[i].index == hit->index)
                    return child(widgetCount() + int(i));
            }
        }
        // A point over no item is looked up among the widgets.
        return QAccessibleWidget::childAt(x, y);
    }

private:
    struct Key {
        qsizetype block;
        Save::ID id;
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept { return qHashMulti(seed, key.block, key.id); }

    ShelfSurface *surface() const { return static_cast<ShelfViewport *>(widget())->surface(); }
    // Mutable because child() fills the cache from a const method.
    mutable QHash<Key, QAccessible::Id> m_items;
};

QAccessibleInterface *viewportFactory(const QString &, QObject *object)
{
    // Any other object gets nullptr, leaving it to the other factories.
    if (auto *viewport = dynamic_cast<ShelfViewport *>(object))
        return new ListInterface(viewport);
    return nullptr;
}

}  // namespace

ShelfViewport::ShelfViewport(ShelfSurface *surface)
    : QWidget(surface), m_surface(surface)
{
    Accessibility::installFactory(viewportFactory);
}

}  // namespace sw::detail
