#pragma once

// What the library window's shelf shows, kept once: the library page owns it, and the bar, the
// sidebar, the selection's part of the page and the shelf presenter read it and are told of its
// changes. Nothing else keeps a copy of it.
//
//   filter      all    the sidebar's choice; a change empties the search and the chosen saves
//   query       ""     the search text exactly as typed
//   layout      grid   cards or rows
//   selection   none   the save in the inspector; a save outside `chosen` empties `chosen`
//   chosen      empty  the saves a bulk action applies to, drawn selected too
//
// Each has a ...Changed signal, emitted only when the value changes (the filter's before the
// search and the chosen saves it empties).
//
// The visible order, worked out from them and the shelf: the saves in the order the shelf shows
// them, top to bottom and left to right. On the home (the filter all, no search text) the latest
// save, the recently added, then the rest; otherwise the shelf's items for the filter and the
// text. It is worked out when first read after a change of the shelf, the filter or the search,
// once, whoever reads it (the shelf's arrangement and keys, the bar's count, a Shift-click's
// range, the bulk panel). The shelf comes from the page: a new one is announced by shelfReplaced()
// and read when the order is next needed. A home made from the last shelf lends its unchanged
// items to the next one, and the home stays at hand while another filter or a search shows, so
// that going back to it does not work the whole library through once more.

#include "Capture/PostLink.h"
#include "Library/Save.h"
#include "Shelf/Filter.h"
#include "Shelf/Shelf.h"
#include "Shelf/ShelfItem.h"
#include "Stashwell/Presenters/ShelfArrangement.h"
#include "StashwellUI/Shelf/ShelfLayout.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace sw::app {

class ShelfViewState final : public QObject {
    Q_OBJECT
public:
    // The page's current shelf; read only when the visible order is needed.
    using ShelfSource = std::function<const Shelf &()>;

    // The visible order as the shelf gave it: the home's parts, or the matching items.
    struct Order {
        std::optional<Home> home;
        QList<ShelfItem> rest;   // the home's rest as items
        QList<ShelfItem> items;  // any other filter, or a search
        // The home's all section for the row lengths last shown (ShelfArrangement::AllSaves): made
        // from this order, so it goes with it.
        mutable ShelfArrangement::AllSaves allSaves;
    };

    explicit ShelfViewState(ShelfSource shelf, QObject *parent = nullptr);

    const Filter &filter() const { return m_filter; }
    void setFilter(const Filter &filter);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    ShelfLayout layout() const { return m_layout; }
    void setLayout(ShelfLayout layout);
    const std::optional<Save::ID> &selection() const { return m_selection; }
    void setSelection(const std::optional<Save::ID> &selection);
    const QSet<Save::ID> &chosen() const { return m_chosen; }
    void setChosen(const QSet<Save::ID> &chosen);

    // Whether the home arrangement shows (ShelfArrangement::isHome).
    bool isHome() const;

    // ---- the visible order ----------------------------------------------------------------------
    const Order &order();
    // Its length, and its item at `index`, read from its parts without listing them in one.
    qsizetype visibleCount();
    const ShelfItem &visibleAt(qsizetype index);
    // Where the selection stands in it; none when nothing is selected or it is not visible.
    std::optional<qsizetype> selectedIndex();
    // The whole order as one list (shared while the order is one list already).
    const QList<ShelfItem> &visibleItems();

    // ---- the shelf ------------------------------------------------------------------------------
    // The source gives a new shelf: the order is worked out again from it when next read.
    void shelfReplaced();
    // The source's shelf differs from the last in the items of the saves whose posts have `links`
    // alone (a download's progress): the order keeps its saves and places, with those items new.
    void renewItems(const Shelf &shelf, const QList<PostLink> &links);

signals:
    void filterChanged();
    void queryChanged();
    void layoutChanged();
    void selectionChanged();
    void chosenChanged();

private:
    void orderStale();

    ShelfSource m_shelf;
    Filter m_filter;
    QString m_query;
    ShelfLayout m_layout = ShelfLayout::grid;
    std::optional<Save::ID> m_selection;
    QSet<Save::ID> m_chosen;

    std::optional<Order> m_order;
    // The home of the last shelf, which the next one's home follows.
    std::optional<Order> m_lastHome;
    // The home of this shelf while another filter or a search shows.
    std::optional<Order> m_keptHome;
    // The order in one list, for the readers that walk all of it.
    std::optional<QList<ShelfItem>> m_visible;
    qsizetype m_selectedHint = -1;   // where the selection stood when last found
};

}  // namespace sw::app
