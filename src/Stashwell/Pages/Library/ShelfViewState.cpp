/*
 * Keeps the library page's filter, search text, layout, selection and chosen saves, emitting each
 * change signal only when the value really changes. It also works out the visible order lazily
 * from the page's shelf and caches it in m_order, flattening it into m_visible only when a reader
 * asks for the whole list. A filter or search change drops both caches through orderStale, but
 * parks a home order in m_keptHome, so going back to the home reuses it. A replaced shelf moves
 * the last home into m_lastHome, from which the next home's rest is built. m_selectedHint
 * remembers where the selection was last found, so lookups search near that index first.
 */
#include "Stashwell/Pages/Library/ShelfViewState.h"

#include "Stashwell/Presenters/ProgressedItems.h"

#include <algorithm>
#include <utility>

namespace sw::app {

ShelfViewState::ShelfViewState(ShelfSource shelf, QObject *parent) : QObject(parent), m_shelf(std::move(shelf)) {}

void ShelfViewState::setFilter(const Filter &filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    // The order is dropped before the signal, so a listener that reads the order on filterChanged
    // gets the new filter's order.
    orderStale();
    emit filterChanged();
    // Emitted after filterChanged, so listeners see the filter's signal first; this does nothing
    // when the search was already empty.
    setQuery(QString());
    setChosen({});
}

void ShelfViewState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    orderStale();
    emit queryChanged();
}

void ShelfViewState::setLayout(ShelfLayout layout)
{
    if (m_layout == layout)
        return;
    m_layout = layout;
    emit layoutChanged();
}

void ShelfViewState::setSelection(const std::optional<Save::ID> &selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    emit selectionChanged();
    // A selection moved onto one of the chosen saves keeps the set; a selection moved elsewhere,
    // or cleared, empties it after selectionChanged has gone out.
    if (!m_selection || !m_chosen.contains(*m_selection))
        setChosen({});
}

void ShelfViewState::setChosen(const QSet<Save::ID> &chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    emit chosenChanged();
}

bool ShelfViewState::isHome() const { return ShelfArrangement::isHome(m_filter, m_query); }

void ShelfViewState::orderStale()
{
    // Only a home order is parked; the moved-from optional stays engaged, which is why the reset
    // below is needed.
    if (m_order && m_order->home)
        m_keptHome = std::move(m_order);
    m_order.reset();
    m_visible.reset();
    // With no hint, selectedIndex skips its near search and looks through the whole order.
    m_selectedHint = -1;
}

// ---- the visible order ------------------------------------------------------------------------

const ShelfViewState::Order &ShelfViewState::order()
{
    // Read first: the page brings its shelf up to date on reading it, which may renew or drop the
    // order.
    const Shelf &shelf = m_shelf();
    if (!m_order) {
        Order made;
        // Back on the home with a parked home order: that order is reused as it stands, and the
        // shelf is not asked again.
        if (isHome() && m_keptHome) {
            made = std::move(*m_keptHome);
            m_keptHome.reset();
        } else if (isHome()) {
            made.home = shelf.home();
            // With a previous shelf's home at hand, the rest is built from that home and its rest
            // instead of from nothing.
            made.rest = m_lastHome ? made.home->rest(*m_lastHome->home, m_lastHome->rest) : made.home->rest();
        } else {
            made.items = shelf.items(m_filter, m_query);
        }
        // The previous home serves only the first order made after shelfReplaced or renewItems.
        m_lastHome.reset();
        m_order = std::move(made);
    }
    return *m_order;
}

qsizetype ShelfViewState::visibleCount()
{
    (void)m_shelf();
    // The shelf is read above before m_visible is trusted, because reading it may renew or drop
    // the cache.
    if (m_visible)
        return m_visible->size();
    const Order &shown = order();
    if (!shown.home)
        return shown.items.size();
    // For example, a latest save, 3 recently added and 10 rest give 1 + 3 + 10 = 14.
    return (shown.home->latest() ? 1 : 0) + shown.home->recentlyAdded().size() + shown.rest.size();
}

const ShelfItem &ShelfViewState::visibleAt(qsizetype index)
{
    (void)m_shelf();
    if (m_visible)
        return m_visible->at(index);
    const Order &shown = order();
    if (!shown.home)
        return shown.items.at(index);
    // With a latest save, 3 recently added and a rest, index 0 is the latest, index 2 becomes 1
    // and gives recent[1], and index 5 becomes 4 and gives rest[1].
    if (shown.home->latest()) {
        if (index == 0)
            return *shown.home->latest();
        --index;
    }
    const QList<ShelfItem> &recent = shown.home->recentlyAdded();
    if (index < recent.size())
        return recent.at(index);
    return shown.rest.at(index - recent.size());
}

std::optional<qsizetype> ShelfViewState::selectedIndex()
{
    if (!m_selection)
        return std::nullopt;
    const qsizetype count = visibleCount();
    // Every save stands once in the visible order: where it was found last, or a row or so from
    // there after an arrow key, it is looked for first.
    constexpr qsizetype near = 8;
    // For a hint of 20, indices 12 to 28 are checked, clipped to the count; a hit there updates
    // the hint.
    if (m_selectedHint >= 0) {
        const qsizetype from = std::max<qsizetype>(0, m_selectedHint - near);
        const qsizetype to = std::min(count, m_selectedHint + near + 1);
        for (qsizetype i = from; i < to; ++i)
            if (visibleAt(i).save().id() == *m_selection)
                return m_selectedHint = i;
    }
    if (m_visible) {
        const qsizetype at = ShelfItem::indexOf(*m_visible, *m_selection);
        return at >= 0 ? std::optional(m_selectedHint = at) : std::nullopt;
    }
    const Order &shown = order();
    if (!shown.home) {
        const qsizetype at = ShelfItem::indexOf(shown.items, *m_selection);
        return at >= 0 ? std::optional(m_selectedHint = at) : std::nullopt;
    }
    // On the home, each part is searched in turn, and `before` adds up the lengths of the parts
    // passed, so that the index found is a place in the whole order.
    qsizetype before = 0;
    if (const std::optional<ShelfItem> &latest = shown.home->latest()) {
        if (latest->save().id() == *m_selection)
            return m_selectedHint = 0;
        ++before;
    }
    for (const QList<ShelfItem> *part : {&shown.home->recentlyAdded(), &shown.rest}) {
        if (const qsizetype i = ShelfItem::indexOf(*part, *m_selection); i >= 0)
            return m_selectedHint = before + i;
        before += part->size();
    }
    return std::nullopt;
}

const QList<ShelfItem> &ShelfViewState::visibleItems()
{
    (void)m_shelf();
    if (m_visible)
        return *m_visible;
    const Order &shown = order();
    // A list order is returned as it stands, with nothing copied and nothing cached in m_visible.
    if (!shown.home)
        return shown.items;
    const Home &home = *shown.home;
    QList<ShelfItem> items;
    items.reserve((home.latest() ? 1 : 0) + home.recentlyAdded().size() + shown.rest.size());
    if (home.latest())
        items.append(*home.latest());
    items.append(home.recentlyAdded());
    items.append(shown.rest);
    // From now on, visibleCount, visibleAt and selectedIndex read this list until the order goes
    // stale.
    m_visible = std::move(items);
    return *m_visible;
}

// ---- the shelf --------------------------------------------------------------------------------

void ShelfViewState::shelfReplaced()
{
    // The showing home, or else the parked one, becomes the base for the next shelf's home.
    if (m_order && m_order->home)
        m_lastHome = std::move(m_order);
    else if (m_keptHome)
        m_lastHome = std::move(m_keptHome);
    m_order.reset();
    m_keptHome.reset();
    m_visible.reset();
    m_selectedHint = -1;
}

void ShelfViewState::renewItems(const Shelf &shelf, const QList<PostLink> &links)
{
    // A home is made of its shelf's parts: the next one follows it, lent the items of the saves
    // that did not move on. A list of items, and the order in one list, are renewed in place; the
    // saves stand where they stood, so the selection's place holds.
    m_keptHome.reset();
    // A home order is not patched: it becomes the base of the home that is built on the next read.
    if (m_order && m_order->home) {
        m_lastHome = std::move(m_order);
        m_order.reset();
    } else if (m_order) {
        ProgressedItems::renew(m_order->items, shelf, links);
    }
    if (m_visible)
        ProgressedItems::renew(*m_visible, shelf, links);
}

}  // namespace sw::app
