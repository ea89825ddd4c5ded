// The shelf's view state: what a change of the filter or of the selection does to the rest of
// it, the visible order that the filter and the search give and where the selection stands in it,
// and what makes the order be worked out again.

#include "ShelfWords.h"
#include "Stashwell/Pages/Library/ShelfViewState.h"

#include <QSignalSpy>
#include <QtTest>

using namespace sw;
using namespace sw::app;
using namespace sw::fixtures;

Q_DECLARE_METATYPE(sw::Filter)

namespace {

// The numbers of the saves, in order.
QList<int> numbers(const QList<ShelfItem> &items)
{
    QList<int> out;
    for (const ShelfItem &item : items)
        for (int n = 1; n <= 100; ++n)
            if (item.save().id() == saveID(n))
                out.append(n);
    return out;
}

QSet<Save::ID> idSet(const QList<int> &numbers)
{
    QSet<Save::ID> out;
    for (int n : numbers)
        out.insert(saveID(n));
    return out;
}

// A state over a shelf the test can replace.
struct Rig {
    Shelf shelf;
    ShelfViewState state{[this]() -> const Shelf & { return shelf; }};
    explicit Rig(const QString &saves) : shelf(shelfOf(saves)) {}
};

}  // namespace

class TestShelfViewState : public QObject {
    Q_OBJECT
private slots:
    void filterChange_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("changes");   // the signals, in order
        QTest::addColumn<bool>("emptied");      // the search and the chosen saves
        QTest::newRow("another filter empties the search and the chosen saves, keeps the selection")
            << Filter::favourites() << "filter query chosen" << true;
        QTest::newRow("the same filter changes nothing") << Filter::all() << "" << false;
    }

    void filterChange()
    {
        QFETCH(Filter, filter);
        QFETCH(QString, changes);
        QFETCH(bool, emptied);
        Rig rig(QStringLiteral("r rf r"));
        ShelfViewState &state = rig.state;
        state.setQuery(QStringLiteral("post"));
        state.setChosen(idSet({1, 2}));
        state.setSelection(saveID(2));
        QStringList heard;
        for (auto [signal, name] : {std::pair{&ShelfViewState::filterChanged, "filter"},
                                    std::pair{&ShelfViewState::queryChanged, "query"},
                                    std::pair{&ShelfViewState::chosenChanged, "chosen"},
                                    std::pair{&ShelfViewState::selectionChanged, "selection"},
                                    std::pair{&ShelfViewState::layoutChanged, "layout"}})
            connect(&state, signal, this, [&heard, name = QString::fromLatin1(name)] { heard.append(name); });
        state.setFilter(filter);
        QCOMPARE(heard.join(u' '), changes);
        QCOMPARE(state.filter(), filter);
        QCOMPARE(state.query().isEmpty(), emptied);
        QCOMPARE(state.chosen().isEmpty(), emptied);
        QCOMPARE(state.selection(), std::optional(saveID(2)));
    }

    void selectionAndChosen_data()
    {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<int>("selected");   // 0: none
        QTest::addColumn<QList<int>>("chosenAfter");
        QTest::newRow("a chosen save keeps the chosen") << QList<int>{1, 2, 3} << 3 << QList<int>{1, 2, 3};
        QTest::newRow("another save empties them") << QList<int>{1, 2} << 3 << QList<int>{};
        QTest::newRow("none empties them") << QList<int>{1, 2} << 0 << QList<int>{};
    }

    void selectionAndChosen()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(int, selected);
        QFETCH(QList<int>, chosenAfter);
        Rig rig(QStringLiteral("r r r r"));
        rig.state.setSelection(saveID(1));
        rig.state.setChosen(idSet(chosen));
        QSignalSpy selectionChanges(&rig.state, &ShelfViewState::selectionChanged);
        rig.state.setSelection(selected ? std::optional(saveID(selected)) : std::nullopt);
        QCOMPARE(selectionChanges.size(), 1);
        QCOMPARE(rig.state.chosen(), idSet(chosenAfter));
    }

    // The order, read as one list and item by item, is the shelf's for the filter and the search:
    // on the home the latest, the recently added and the rest.
    void visibleOrder_data()
    {
        QTest::addColumn<QString>("saves");
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("home") << "o r r o r" << Filter::all() << "" << QList<int>{1, 2, 3, 5, 4};
        QTest::newRow("a filter, in library order") << "o rf r of" << Filter::favourites() << "" << QList<int>{2, 4};
        QTest::newRow("a search over all saves") << "o r r" << Filter::all() << "number 3" << QList<int>{3};
        QTest::newRow("a search of spaces is not the home") << "o r r" << Filter::all() << " " << QList<int>{1, 2, 3};
        QTest::newRow("the trash") << "r rx o ox" << Filter::trash() << "" << QList<int>{2, 4};
        QTest::newRow("an empty library") << "" << Filter::all() << "" << QList<int>{};
    }

    void visibleOrder()
    {
        QFETCH(QString, saves);
        QFETCH(Filter, filter);
        QFETCH(QString, query);
        QFETCH(QList<int>, order);
        Rig rig(saves);
        rig.state.setFilter(filter);
        rig.state.setQuery(query);
        QCOMPARE(rig.state.visibleCount(), order.size());
        QList<ShelfItem> oneByOne;
        for (qsizetype i = 0; i < rig.state.visibleCount(); ++i)
            oneByOne.append(rig.state.visibleAt(i));
        QCOMPARE(numbers(oneByOne), order);
        QCOMPARE(numbers(rig.state.visibleItems()), order);
        QCOMPARE(rig.state.visibleItems(), ShelfArrangement::visibleItems(rig.shelf, filter, query));
    }

    // Where the selection stands, also after it moved a step or far, and once the filter or the
    // search leaves it out.
    void selectedIndex_data()
    {
        QTest::addColumn<QString>("steps");   // s<n> select save n, f favourites, q a search, c no search
        QTest::addColumn<QList<int>>("indices");   // after each step; -1: none
        QTest::newRow("none") << "s0" << QList<int>{-1};
        QTest::newRow("the hero, a recent save, the rest") << "s1 s3 s9" << QList<int>{0, 2, 8};
        QTest::newRow("a step at a time, then far") << "s4 s5 s4 s12 s2" << QList<int>{4, 3, 4, 11, 1};
        QTest::newRow("filtered out, and back") << "s3 f c s4 f" << QList<int>{2, -1, -1, 0, 4};
        QTest::newRow("searched out") << "s2 q c" << QList<int>{1, -1, 1};
    }

    void selectedIndex()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, indices);
        // The home: 1, the recent 2 3 5, the rest 4 6 7 ... 12. Save 4 is the only favourite; save
        // 12 the only one a search for "number 12" finds.
        Rig rig(QStringLiteral("r r r of r o o o o o o o"));
        QList<int> found;
        for (const QString &step : steps.split(u' ')) {
            if (step.startsWith(u's'))
                rig.state.setSelection(step == u"s0" ? std::nullopt : std::optional(saveID(step.mid(1).toInt())));
            else if (step == u"f")
                rig.state.setFilter(rig.state.filter() == Filter::favourites() ? Filter::all() : Filter::favourites());
            else if (step == u"q")
                rig.state.setQuery(QStringLiteral("number 12"));
            else
                rig.state.setQuery(QString());
            const std::optional<qsizetype> at = rig.state.selectedIndex();
            found.append(at ? int(*at) : -1);
            if (at)
                QCOMPARE(rig.state.visibleAt(*at).save().id(), *rig.state.selection());
        }
        QCOMPARE(found, indices);
    }

    // The order is worked out when first read after a change of the shelf, the filter or the
    // search, and only then: the source's new shelf shows in it once announced or once the
    // filter or the search changed, not after a change of anything else.
    void orderFollowsItsInputs_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("newShelf");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("the layout") << "layout" << false;
        QTest::newRow("the selection") << "selection" << false;
        QTest::newRow("the chosen saves") << "chosen" << false;
        QTest::newRow("a new shelf announced") << "shelf" << true;
        QTest::newRow("the search") << "query" << true;
        QTest::newRow("the filter") << "filter" << true;
    }

    void orderFollowsItsInputs()
    {
        QFETCH(QString, change);
        QFETCH(bool, newShelf);
        for (const Filter &start : {Filter::all(), Filter::recentlyAdded()}) {
            Rig rig(QStringLiteral("r r o"));
            rig.state.setFilter(start);
            QCOMPARE(rig.state.visibleCount(), start == Filter::all() ? 3 : 2);
            rig.shelf = shelfOf(QStringLiteral("r r r r o"));
            if (change == u"layout")
                rig.state.setLayout(ShelfLayout::list);
            else if (change == u"selection")
                rig.state.setSelection(saveID(2));
            else if (change == u"chosen")
                rig.state.setChosen(idSet({1, 2}));
            else if (change == u"shelf")
                rig.state.shelfReplaced();
            else if (change == u"query")
                rig.state.setQuery(QStringLiteral("post"));
            else if (change == u"filter")
                rig.state.setFilter(start == Filter::all() ? Filter::recentlyAdded() : Filter::all());
            const Filter now = rig.state.filter();
            const Shelf &expected = newShelf ? rig.shelf : shelfOf(QStringLiteral("r r o"));
            QCOMPARE(numbers(rig.state.visibleItems()),
                     numbers(ShelfArrangement::visibleItems(expected, now, rig.state.query())));
        }
    }

    // A download's progress renews the items of its saves in the order, wherever it was read from.
    void progressRenewsTheItems_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<bool>("asOneList");
        QTest::newRow("home, item by item") << Filter::all() << false;
        QTest::newRow("home, as one list") << Filter::all() << true;
        QTest::newRow("a filter") << Filter::recentlyAdded() << true;
    }

    void progressRenewsTheItems()
    {
        QFETCH(Filter, filter);
        QFETCH(bool, asOneList);
        const QString saves = QStringLiteral("r r r r r r o o o");
        Rig rig(saves);
        rig.state.setFilter(filter);
        if (asOneList)
            (void)rig.state.visibleItems();
        else
            (void)rig.state.visibleCount();
        const PostLink link = rig.shelf.library().saves.at(4).post().link;
        CopyTable copies = rig.shelf.localMedia().copies();
        copies.insert(link, LocalCopy::downloading(300, 1000));
        LocalMedia media = rig.shelf.localMedia();
        media.setCopies(copies);
        Shelf next(rig.shelf.library(), media, std::nullopt, rig.shelf.now(), rig.shelf.quality());
        next.follow(rig.shelf);
        rig.shelf = next;
        rig.state.renewItems(next, {link});

        const QList<ShelfItem> expected = ShelfArrangement::visibleItems(next, filter, QString());
        QCOMPARE(rig.state.visibleItems(), expected);
        QCOMPARE(rig.state.visibleAt(4).action(), Action::downloading(0.3));
    }
};

QTEST_MAIN(TestShelfViewState)
#include "tst_shelfviewstate.moc"
