// The shelf presenter on its view: each key sent to the focused shelf (as rows), the Edit menu's Select
// All and Copy reaching it through the focused widget, the selection taking the focus and staying
// in view, the columns following the selection, the headers' buttons, the empty state, and the
// home of a shelf that follows the last one after an edit.

#include "ShelfWords.h"
#include "Stashwell/Commands/MenuCommands.h"
#include "Stashwell/Presenters/ProgressedItems.h"
#include "Stashwell/Presenters/ShelfPresenter.h"
#include "Stashwell/StashwellStrings.h"
#include "StashwellUI/Controls/SectionHeader.h"
#include "StashwellUI/Controls/TextButton.h"
#include "StashwellUI/Shelf/ShelfSurface.h"
#include "StashwellUI/Shelf/ShelfTemplate.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace sw;
using namespace sw::app;
using namespace sw::fixtures;
using S = StashwellStrings;

// Drives ShelfPresenter against a real ShelfTemplate and ShelfViewState, and checks what each key,
// Edit command, header button, filter, search and shelf edit does to the selection, the focus, the
// scroll position and the surface's blocks. Shown pairs a view state with a presenter and wires
// the presenter's requests back into that state. Window puts a QLineEdit and the shelf in a shown
// window and counts the key presses that reach it. Most tests start with Window::show, which fixes
// shelf, filter, query, layout, title and selection, then refreshes and focuses the surface; the
// metatype declarations let QTest data columns carry Filter, CopyTable and modifiers.
Q_DECLARE_METATYPE(sw::Filter)
Q_DECLARE_METATYPE(sw::CopyTable)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Two downloads under way, one of them half done.
CopyTable progressTable()
{
    // Every progressedLinks row is built from this table and compared with a second call, so each
    // call must build an equal table: save 1 at 100 of 1000 and save 2 at 500 of 1000.
    CopyTable table;
    table.insert(xLink(QStringLiteral("someone"), QStringLiteral("1")), LocalCopy::downloading(100, 1000));
    table.insert(xLink(QStringLiteral("someone"), QStringLiteral("2")), LocalCopy::downloading(500, 1000));
    return table;
}

// The save's number, 0 for none.
int numberOf(const std::optional<Save::ID> &id)
{
    // Tries saveID(1) up to saveID(400) and returns the first that matches. If id is empty the
    // loop never runs, and an id beyond 400, such as the kept save in
    // followingShelfShowsWhatAFreshOneShows, gives 0 just as none does.
    for (int n = 1; id && n <= 400; ++n) {
        if (*id == saveID(n))
            return n;
    }
    return 0;
}

// The presenter on a view state of its own, whose requests it applies as the library page does.
struct Shown {
    // Optional because the state's getter is made before any shelf exists; the getter dereferences
    // it, so setShelf must run before the state asks for the shelf.
    std::optional<Shelf> shelf;
    // Members are built in declaration order, so the state exists before the presenter takes a
    // reference to it; reordering these fields would hand the presenter an unbuilt state.
    ShelfViewState state{[this]() -> const Shelf & { return *shelf; }};
    ShelfPresenter page{state};

    Shown()
    {
        // The presenter only requests a new selection and the state applies it, so without this
        // connection arrow keys would raise requests and leave the selection as it was.
        QObject::connect(&page, &ShelfPresenter::selectionRequested, &state, &ShelfViewState::setSelection);
        // A header's "view all" request becomes the Recently Added filter here, which
        // headerButtons checks through state.filter().
        QObject::connect(&page, &ShelfPresenter::viewAllRequested, &state,
                         [this] { state.setFilter(Filter::recentlyAdded()); });
    }
    void setShelf(const Shelf &next)
    {
        // The shelf is stored first, so the state's getter already returns the new shelf when
        // shelfReplaced runs, and only then is the presenter given it.
        shelf = next;
        state.shelfReplaced();
        page.setShelf(next);
    }
};

// A window with a search field above the shelf, as the library window has; it counts the key
// presses that go on from the shelf to it.
struct Window : QObject, Shown {
    QWidget window;
    // Created without parents; the layout in the constructor reparents both into window, which
    // then owns and deletes them.
    QLineEdit *field = new QLineEdit;
    ShelfTemplate *view = new ShelfTemplate;
    // Counts the key presses seen by the window's filter, that is, keys the shelf did not keep for
    // itself.
    int keysPassedOn = 0;

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        // The field above the shelf stands for the library window's search field and gives the
        // focus somewhere else to go.
        layout->addWidget(field);
        // Stretch 1 gives the shelf all the height the field does not use, so scrolling tests have
        // a fixed 800-pixel-tall window to work in.
        layout->addWidget(view, 1);
        window.resize(1100, 800);
        // Key events the focused surface ignores propagate up to the window, and this filter sees
        // them there.
        window.installEventFilter(this);
        page.setView(view);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The bool adds 1 for each KeyPress; returning false lets every event go on unchanged.
        keysPassedOn += event->type() == QEvent::KeyPress;
        return false;
    }

    void show(const QString &saves, const Filter &filter = Filter::all(), const QString &query = QString(),
              ShelfLayout layout = ShelfLayout::grid, int selected = 0)
    {
        setShelf(shelfOf(saves));
        state.setFilter(filter);
        state.setQuery(query);
        state.setLayout(layout);
        page.setTitle(QStringLiteral("Title"));
        // A selected number of 0 means no selection; any other n selects saveID(n).
        state.setSelection(selected ? std::optional(saveID(selected)) : std::nullopt);
        window.show();
        // The window is made active so that the surface can actually take the keyboard focus; the
        // tests wait for hasFocus before they send keys.
        QApplication::setActiveWindow(&window);
        // Brings the surface up to the state set above before focusing it, so tests can read its
        // blocks straight away.
        page.refreshNow();
        surface().setFocus(Qt::OtherFocusReason);
    }
    ShelfSurface &surface() { return view->surface(); }

    // The surface's blocks as text: "hero", "header <title>", "<n> in <c>" for a collection.
    QStringList blocks()
    {
        // Refreshes first, so the text reflects every state change made since the last call; for
        // example a collection of 4 saves in 4 columns reads "4 in 4".
        page.refreshNow();
        QStringList out;
        for (const ShelfSurface::Block &block : surface().blocks()) {
            if (const auto *collection = std::get_if<ShelfCollection>(&block))
                out.append(QStringLiteral("%1 in %2").arg(collection->items.size()).arg(collection->columns));
            else if (SectionHeader *shown = header(block))
                out.append(QStringLiteral("header ") + shown->title());
            else
                out.append(QStringLiteral("hero"));
        }
        return out;
    }
    // Gives null for collection blocks and for widget blocks that are not SectionHeaders, which is
    // how blocks() tells the hero apart.
    static SectionHeader *header(const ShelfSurface::Block &block)
    {
        const auto *widget = std::get_if<ShelfSurface::WidgetBlock>(&block);
        return widget ? qobject_cast<SectionHeader *>(widget->widget) : nullptr;
    }
    // The first header whose title matches, or null; the tests dereference the result directly, so
    // the title has to be on the shelf.
    SectionHeader *header(const QString &title)
    {
        for (const ShelfSurface::Block &block : surface().blocks()) {
            if (SectionHeader *shown = header(block); shown && shown->title() == title)
                return shown;
        }
        return nullptr;
    }
};

}  // namespace

// Test cases for ShelfPresenter and the ProgressedItems helper; progressedLinks is defined inline,
// and the rest after the class.
class TestShelfPresenter : public QObject {
    Q_OBJECT
private slots:
    // What counts as progress alone between two copy tables: downloads that are still under way
    // and only moved on; anything else asks for a full refresh (none).
    void progressedLinks_data()
    {
        QTest::addColumn<CopyTable>("after");
        // A count of links, or -1 where progressedLinks returns no list at all; 0 is an empty
        // list, which means nothing moved.
        QTest::addColumn<int>("progressed");   // -1: none, a full refresh
        const CopyTable before = progressTable();
        const PostLink one = xLink(QStringLiteral("someone"), QStringLiteral("1"));
        const PostLink two = xLink(QStringLiteral("someone"), QStringLiteral("2"));
        const PostLink three = xLink(QStringLiteral("someone"), QStringLiteral("3"));
        // Save 1 goes from 100 to 500 of 1000 while save 2 stays put, so exactly one link moved.
        CopyTable moved = before;
        moved.insert(one, LocalCopy::downloading(500, 1000));
        // Builds on moved: save 2 also goes from 500 to 900, giving two moved links.
        CopyTable both = moved;
        both.insert(two, LocalCopy::downloading(900, 1000));
        CopyTable ended = before;
        ended.insert(one, LocalCopy::onThisComputer({}));
        CopyTable failed = before;
        failed.insert(one, LocalCopy::failed(DownloadFailure::unreachable));
        CopyTable began = before;
        began.insert(three, LocalCopy::downloading(0, 1000));
        CopyTable gone = before;
        // Removes save 2 from the table, which the row "one went" expects to force a full refresh.
        gone.take(two);
        QTest::newRow("the same table") << before << 0;
        // A table built separately but equal must count as no progress, just as the same table
        // does.
        QTest::newRow("an equal table") << progressTable() << 0;
        QTest::newRow("one moved on") << moved << 1;
        QTest::newRow("two moved on") << both << 2;
        QTest::newRow("one ended") << ended << -1;
        QTest::newRow("one failed") << failed << -1;
        QTest::newRow("one began") << began << -1;
        QTest::newRow("one went") << gone << -1;
    }

    void progressedLinks()
    {
        QFETCH(CopyTable, after);
        QFETCH(int, progressed);
        const std::optional<QList<PostLink>> links = ProgressedItems::progressedLinks(progressTable(), after);
        // Maps no list to -1 so that one column covers both outcomes.
        QCOMPARE(links ? int(links->size()) : -1, progressed);
        // In both rows that progress, save 1 must come first in the list, including when save 2
        // moved as well.
        if (links && progressed > 0)
            QCOMPARE(links->first(), xLink(QStringLiteral("someone"), QStringLiteral("1")));
    }

    void keys_data();
    void keys();
    void editCommands_data();
    void editCommands();
    void selectionTakesTheFocusAndStaysInView_data();
    void selectionTakesTheFocusAndStaysInView();
    void columnsFollowTheSelection();
    void anotherListShowsFromTheTop_data();
    void anotherListShowsFromTheTop();
    void headerButtons();
    void heroLinesUpWithHeadersAndCards_data();
    void heroLinesUpWithHeadersAndCards();
    void emptyState();
    void followingShelfShowsWhatAFreshOneShows_data();
    void followingShelfShowsWhatAFreshOneShows();
    void keptHomeShowsWhatAFreshOneShows_data();
    void keptHomeShowsWhatAFreshOneShows();
};

void TestShelfPresenter::keys_data()
{
    QTest::addColumn<QString>("saves");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selectedAfter");
    // Text of what the presenter raised, joined with ", ": "preview n", "download n", "restore n",
    // "other n" or "delete"; empty when nothing was raised.
    QTest::addColumn<QString>("request");   // what the page asked of the library page
    // Whether the key press reached the window's filter, meaning the presenter left it alone.
    QTest::addColumn<bool>("passedOn");

    // Eleven saves numbered 1 to 11, used for the arrow moves on the home shelf.
    const QString home = QStringLiteral("r r r r r r r r r o o");
    const Filter all = Filter::all();
    // Takes modifiers last so that it can default, then streams values in addColumn order, where
    // modifiers sits right after key.
    auto row = [&](const char *name, const QString &saves, const Filter &filter, bool list, int selected, Qt::Key key,
                   int after, const char *request, bool passedOn, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::newRow(name) << saves << filter << list << selected << int(key) << modifiers << after
                            << QString::fromLatin1(request) << passedOn;
    };
    row("right with nothing selected: the hero", home, all, false, 0, Qt::Key_Right, 1, "", false);
    row("down with nothing selected: the first save", "o rf o rf", Filter::favourites(), false, 0, Qt::Key_Down, 2, "", false);
    row("a selection filtered away counts as none", "rf r rf", Filter::favourites(), false, 2, Qt::Key_Right, 1, "", false);
    row("right", home, all, false, 4, Qt::Key_Right, 5, "", false);
    row("right on the last save", home, all, false, 11, Qt::Key_Right, 11, "", false);
    row("left on the first save", home, all, false, 1, Qt::Key_Left, 1, "", false);
    // With a selection the home shows three columns, as columnsFollowTheSelection checks, so Down
    // from save 1 reaches save 4 and Up from 8 reaches 5.
    row("down across three columns, hero first", home, all, false, 1, Qt::Key_Down, 4, "", false);
    row("up across three columns", home, all, false, 8, Qt::Key_Up, 5, "", false);
    row("down in the list layout", home, all, true, 1, Qt::Key_Down, 2, "", false);
    row("up in the list layout", home, all, true, 5, Qt::Key_Up, 4, "", false);
    // With Shift the presenter neither moves the selection nor keeps the key, so the press reaches
    // the window.
    row("shift and an arrow: not the page's", home, all, false, 4, Qt::Key_Right, 4, "", true, Qt::ShiftModifier);
    row("return: the save's action", "o r", all, false, 2, Qt::Key_Return, 2, "download 2", false);
    row("enter on the keypad", "o r", all, false, 2, Qt::Key_Enter, 2, "download 2", false, Qt::KeypadModifier);
    row("return on a trashed save: restore", "r rx", Filter::trash(), false, 2, Qt::Key_Return, 2, "restore 2", false);
    row("return with nothing selected goes on", "o r", all, false, 0, Qt::Key_Return, 0, "", true);
    row("return on a save not shown goes on", "rf r", Filter::favourites(), false, 2, Qt::Key_Return, 2, "", true);
    row("space: preview", "o r", all, false, 1, Qt::Key_Space, 1, "preview 1", false);
    row("space with nothing selected goes on", "o r", all, false, 0, Qt::Key_Space, 0, "", true);
    row("delete", "o r", all, false, 1, Qt::Key_Delete, 1, "delete", false);
    row("backspace", "o r", all, false, 1, Qt::Key_Backspace, 1, "delete", false);
    // Delete is raised even with nothing selected, unlike Return and Space, which pass the key on.
    row("delete with nothing selected is still asked", "o r", all, false, 0, Qt::Key_Delete, 0, "delete", false);
    row("escape: no selection", "o r", all, false, 2, Qt::Key_Escape, 0, "", false);
    row("another key goes on", "o r", all, false, 2, Qt::Key_A, 2, "", true);
}

void TestShelfPresenter::keys()
{
    QFETCH(QString, saves);
    QFETCH(Filter, filter);
    QFETCH(bool, list);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selectedAfter);
    QFETCH(QString, request);
    QFETCH(bool, passedOn);

    Window w;
    w.show(saves, filter, QString(), list ? ShelfLayout::list : ShelfLayout::grid, selected);
    QStringList requests;
    // Records each intent as text: a preview, otherwise an action labelled restore, download or
    // other, followed by the save's number.
    connect(&w.page, &ShelfPresenter::intentRaised, this, [&](const ShelfItem &item, const SaveIntent &intent) {
        if (intent.is<SaveIntent::Preview>()) {
            requests.append(QStringLiteral("preview %1").arg(numberOf(item.save().id())));
            return;
        }
        const auto *asked = intent.as<SaveIntent::Action>();
        const bool restore = asked && std::holds_alternative<Action::Restore>(asked->action.value());
        const bool download = asked && std::holds_alternative<Action::Download>(asked->action.value());
        requests.append(QStringLiteral("%1 %2").arg(restore ? "restore" : download ? "download" : "other")
                            .arg(numberOf(item.save().id())));
    });
    connect(&w.page, &ShelfPresenter::deleteSelectionRequested, this, [&] { requests.append(QStringLiteral("delete")); });
    // Counts emissions, so a row whose selection does not change must see none, and a changed one
    // exactly one.
    QSignalSpy selectionChanges(&w.state, &ShelfViewState::selectionChanged);

    // The focus arrives through the event loop after show(), so this waits for it before any key
    // is sent.
    QTRY_VERIFY(w.surface().hasFocus());
    // Sends the key to whatever widget has the focus, as a real key press would go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(numberOf(w.state.selection()), selectedAfter);
    QCOMPARE(selectionChanges.size(), selectedAfter == selected ? 0 : 1);
    QCOMPARE(requests.join(QLatin1String(", ")), request);
    QCOMPARE(w.keysPassedOn > 0, passedOn);
}

void TestShelfPresenter::editCommands_data()
{
    QTest::addColumn<QString>("saves");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("selected");
    // Numbers in the order selectAllRequested reports them, which on the home follows the shelf's
    // sections rather than number order.
    QTest::addColumn<QList<int>>("all");        // what Select All reports
    // "before" means Copy left the clipboard as the test set it.
    QTest::addColumn<QString>("clipboard");     // after Copy

    // Save n is Author<n>'s status n: the canonical address lowercases the handle.
    QTest::newRow("home: hero, recent, rest; the selected save's address")
        << "o r r o r" << Filter::all() << "" << 5 << QList<int>{1, 2, 3, 5, 4} << "https://x.com/author5/status/5";
    // With nothing selected Copy changes nothing, so the clipboard still holds "before".
    QTest::newRow("filtered, library order; nothing selected, nothing copied")
        << "o r r o r" << Filter::recentlyAdded() << "" << 0 << QList<int>{2, 3, 5} << "before";
    QTest::newRow("a search") << "o r r" << Filter::all() << "number 3" << 3 << QList<int>{3}
                              << "https://x.com/author3/status/3";
}

void TestShelfPresenter::editCommands()
{
    QFETCH(QString, saves);
    QFETCH(Filter, filter);
    QFETCH(QString, query);
    QFETCH(int, selected);
    QFETCH(QList<int>, all);
    QFETCH(QString, clipboard);

    Window w;
    w.show(saves, filter, query, ShelfLayout::grid, selected);
    QList<int> reported;
    connect(&w.page, &ShelfPresenter::selectAllRequested, this, [&](const QList<Save::ID> &ids) {
        for (const Save::ID &id : ids)
            reported.append(numberOf(id));
    });
    // Puts a known text on the clipboard so that a Copy which writes nothing can be told apart
    // from one that writes.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTRY_VERIFY(w.surface().hasFocus());
    // As the Edit menu does: the focused widget's slots.
    QVERIFY(MenuCommands::sendToFocus("selectAll"));
    QVERIFY(MenuCommands::sendToFocus("copy"));
    QCOMPARE(reported, all);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestShelfPresenter::selectionTakesTheFocusAndStaysInView_data()
{
    QTest::addColumn<int>("covered");   // the height of a bar laid over the shelf's top
    QTest::newRow("nothing over the shelf") << 0;
    QTest::newRow("a bar over the shelf") << 60;
}

void TestShelfPresenter::selectionTakesTheFocusAndStaysInView()
{
    QFETCH(int, covered);
    Window w;
    // As the library window pads the column below its bar.
    w.surface().setPadding({ShelfTemplate::sidePadding, ShelfTemplate::topPadding + covered, ShelfTemplate::sidePadding,
                            ShelfTemplate::bottomPadding});
    // Tells the surface how much of its top is hidden, which it must leave out when it scrolls a
    // selection into view.
    w.surface().setCoveredTop(covered);
    // Three hundred saves in the list layout, far taller than the 800-pixel window, so moving
    // through them has to scroll.
    w.show(QString(QStringLiteral("o ")).repeated(300), Filter::linkOnly(), QString(), ShelfLayout::list);
    w.field->setFocus();
    QTRY_VERIFY(w.field->hasFocus());
    // The focus is in the field here, so this checks that a selection set through the state pulls
    // the focus onto the surface.
    w.state.setSelection(saveID(1));
    QTRY_VERIFY(w.surface().hasFocus());
    // 120 presses of Down from save 1 land on save 121, one save per press in the list layout.
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(&w.surface(), Qt::Key_Down);
    w.page.refreshNow();
    QCOMPARE(numberOf(w.state.selection()), 121);
    // Back up the list and then far away: each save lands where nothing lies over it.
    const QRectF clear = QRectF(w.surface().viewport()->rect()).adjusted(0, covered, 0, 0);
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(&w.surface(), Qt::Key_Up);
        w.page.refreshNow();
        const auto at = w.surface().find(*w.state.selection());
        QVERIFY(at && clear.contains(w.surface().itemRect(at->block, at->index)));
    }
    // Jumps straight to a far save, then back to the first, without any arrow keys in between.
    for (int n : {121, 1}) {
        w.state.setSelection(saveID(n));
        w.page.refreshNow();
        const auto at = w.surface().find(saveID(n));
        QVERIFY(at && clear.contains(w.surface().itemRect(at->block, at->index)));
    }
    // The home's hero, selected from far down: the column goes back to its top.
    w.state.setSelection(std::nullopt);
    w.state.setFilter(Filter::all());
    w.page.refreshNow();
    QScrollBar *bar = w.surface().verticalScrollBar();
    bar->setValue(bar->maximum());
    w.state.setSelection(saveID(1));
    w.page.refreshNow();
    // Selecting save 1 from the bottom must take the scroll bar all the way back to its minimum,
    // not just far enough to show it.
    QCOMPARE(bar->value(), bar->minimum());
    // Losing the selection leaves the focus where it is.
    w.field->setFocus();
    QTRY_VERIFY(w.field->hasFocus());
    w.state.setSelection(std::nullopt);
    // Lets any queued focus change run before checking that clearing the selection left the focus
    // in the field.
    QCoreApplication::processEvents();
    QVERIFY(w.field->hasFocus());
}

void TestShelfPresenter::anotherListShowsFromTheTop_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("fromTop");
    // A new filter or search is a new list and must scroll to 0; a layout change or an added save
    // must keep the same save at the top.
    QTest::newRow("another filter") << "filter" << true;
    QTest::newRow("a search") << "query" << true;
    QTest::newRow("another layout keeps the top save") << "layout" << false;
    QTest::newRow("a save added keeps the top save") << "shelf" << false;
}

void TestShelfPresenter::anotherListShowsFromTheTop()
{
    QFETCH(QString, change);
    QFETCH(bool, fromTop);
    QStringList words;
    // Three hundred saves alternating between the two words, so every other save carries the "f"
    // that the favourites filter keeps.
    for (int n = 0; n < 300; ++n)
        words.append(n % 2 ? QStringLiteral("rf") : QStringLiteral("r"));
    Window w;
    w.show(words.join(u' '), Filter::recentlyAdded());
    QScrollBar *bar = w.surface().verticalScrollBar();
    // Scrolls halfway, then records the save at the top of the view for the rows that must keep
    // it.
    bar->setValue(bar->maximum() / 2);
    const ShelfGeometry::Visible top = w.surface().visibleItems().front();
    const Save::ID first = w.surface().item(top.block, top.items.first)->save().id();
    if (change == u"filter")
        w.state.setFilter(Filter::favourites());
    else if (change == u"query")
        w.state.setQuery(QStringLiteral("post"));
    else if (change == u"layout")
        w.state.setLayout(ShelfLayout::list);
    else
        w.setShelf(shelfOf(words.join(u' ') + QStringLiteral(" r")));
    w.page.refreshNow();
    if (fromTop) {
        QCOMPARE(bar->value(), 0);
        return;
    }
    // A kept position must be below the top; the save recorded before the change has to be in the
    // first visible block.
    QVERIFY(bar->value() > 0);
    const auto at = w.surface().find(first);
    QVERIFY(at);
    const ShelfGeometry::Visible shown = w.surface().visibleItems().front();
    QCOMPARE(shown.block, at->block);
    // The recorded save's index must lie from items.first up to, but not including, items.last; on
    // failure the message shows the index, the range and the scroll value.
    QVERIFY2(at->index >= shown.items.first && at->index < shown.items.last, qPrintable(QStringLiteral("%1 not in %2..%3 at %4").arg(at->index).arg(shown.items.first).arg(shown.items.last).arg(bar->value())));
}

void TestShelfPresenter::columnsFollowTheSelection()
{
    Window w;
    // Seven saves: the hero, four under Recently Added and two under All Saves, four columns while
    // nothing is selected.
    w.show(QStringLiteral("r r r r r r o"));
    const QString recent = "header " + S::shelfRecentlyAdded(), all = "header " + S::shelfAllSaves();
    QCOMPARE(w.blocks(), (QStringList{"hero", recent, "4 in 4", all, "2 in 4"}));
    // Right with nothing selected selects the hero; both collections then use three columns, 1 + 3
    // + 3 still making 7.
    QTest::keyClick(&w.surface(), Qt::Key_Right);
    QCOMPARE(w.blocks(), (QStringList{"hero", recent, "3 in 3", all, "3 in 3"}));
    // Escape clears the selection, and the collection goes back to four columns.
    QTest::keyClick(&w.surface(), Qt::Key_Escape);
    QCOMPARE(w.blocks().at(2), QStringLiteral("4 in 4"));

    // A filtered shelf: its title and count over one collection, with the columns in a list too.
    w.state.setFilter(Filter::recentlyAdded());
    w.state.setLayout(ShelfLayout::list);
    // Once filtered, the shelf shows one header titled with the page's title over six saves, and a
    // selection still gives three columns in the list layout.
    w.state.setSelection(saveID(3));
    QCOMPARE(w.blocks(), (QStringList{"header Title", "6 in 3"}));
    QCOMPARE(w.header(QStringLiteral("Title"))->detail(), std::optional(S::shelfItemMany(6)));
}

void TestShelfPresenter::heroLinesUpWithHeadersAndCards_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<ShelfLayout>("layout");
    QTest::newRow("wide grid") << 1100 << ShelfLayout::grid;
    QTest::newRow("narrow list") << 640 << ShelfLayout::list;
}

void TestShelfPresenter::heroLinesUpWithHeadersAndCards()
{
    QFETCH(int, width);
    QFETCH(ShelfLayout, layout);
    Window w;
    w.window.resize(width, 800);
    // Five saves, so the home has a hero, a Recently Added header and a collection in both
    // layouts.
    w.show(QStringLiteral("r r r r o"), Filter::all(), QString(), layout);
    QCOMPARE(w.blocks().first(), QStringLiteral("hero"));
    QWidget *hero = std::get<ShelfSurface::WidgetBlock>(w.surface().blocks().first()).widget;
    SectionHeader *header = w.header(S::shelfRecentlyAdded());
    QVERIFY(hero && header);
    // The hero's card (inside the room for its shadow), the header and the first card share their edges.
    const QRect card = hero->contentsRect().translated(hero->pos());
    QCOMPARE(card.left(), header->geometry().left());
    // Block 2 is the first collection, after the hero at 0 and its header at 1; itemRect gives
    // reals, so it is rounded before comparing.
    QCOMPARE(card.left(), qRound(w.surface().itemRect(2, 0).left()));
    QCOMPARE(card.right(), header->geometry().right());
}

void TestShelfPresenter::headerButtons()
{
    Window w;
    w.show(QStringLiteral("r r r r r r o"));
    QSignalSpy filterChanges(&w.state, &ShelfViewState::filterChanged);
    QSignalSpy downloads(&w.page, &ShelfPresenter::downloadMissingRequested);
    // The All Saves header's button asks for missing downloads and leaves the filter alone.
    w.header(S::shelfAllSaves())->actionButton()->click();
    QCOMPARE(downloads.size(), 1);
    QCOMPARE(filterChanges.size(), 0);
    // The Recently Added header's button raises viewAllRequested, which Shown turns into the
    // Recently Added filter.
    w.header(S::shelfRecentlyAdded())->actionButton()->click();
    QCOMPARE(filterChanges.size(), 1);
    QCOMPARE(w.state.filter(), Filter::recentlyAdded());
    // With the filter on and nothing selected, the six recent saves show under the page's title in
    // four columns.
    QCOMPARE(w.blocks(), (QStringList{"header Title", "6 in 4"}));
}

// The empty state stands in the surface's place, so keys and the Edit menu cannot reach the page
// there; its commands still hold when called.
void TestShelfPresenter::emptyState()
{
    Window w;
    // An empty text gives an empty shelf, so the view shows its empty state with the empty-shelf
    // title.
    w.show(QString());
    QVERIFY(w.view->isEmpty());
    QCOMPARE(w.view->emptyState().title(), S::shelfEmptyTitle());
    w.setShelf(shelfOf(QStringLiteral("r r")));
    w.state.setQuery(QStringLiteral("nothing like it"));
    w.state.setSelection(saveID(2));
    // A query that matches nothing leaves the surface with no blocks, even with save 2 selected,
    // and the empty state names the query.
    QCOMPARE(w.blocks(), QStringList());
    QCOMPARE(w.view->emptyState().title(), S::shelfNoMatch(QStringLiteral("nothing like it")));
    QSignalSpy selectAll(&w.page, &ShelfPresenter::selectAllRequested);
    // Called directly, since the empty state has taken the surface's place; the selection, save 2,
    // stays as it was.
    w.page.move(GridMove::down);
    QCOMPARE(numberOf(w.state.selection()), 2);
    QVERIFY(!w.page.activateSelection());
    w.page.selectAll();
    QCOMPARE(selectAll.size(), 1);
    // The first argument of the first emission: an empty id list, since nothing matches the query.
    QCOMPARE(selectAll.first().first().value<QList<Save::ID>>(), QList<Save::ID>{});
    w.state.setQuery(QString());
    // Clearing the query brings the home back, hero first, and takes the empty state away.
    QCOMPARE(w.blocks().first(), QStringLiteral("hero"));
    QVERIFY(!w.view->isEmpty());
}

void TestShelfPresenter::followingShelfShowsWhatAFreshOneShows_data()
{
    QTest::addColumn<QString>("saves");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("save");
    // Each row makes one edit to save n, or keeps a new save when n is 0, and expects the
    // following shelf to arrange like a fresh one.
    QTest::newRow("a save of the list becomes a favourite") << "r r o o o ox o" << "favourite" << 5;
    QTest::newRow("the latest becomes a favourite") << "r r o o o" << "favourite" << 1;
    QTest::newRow("a recent save becomes a favourite") << "r r r o o" << "favourite" << 2;
    QTest::newRow("a save of the list goes to the trash") << "r r o o o o" << "trash" << 4;
    QTest::newRow("the latest goes to the trash") << "r r o o" << "trash" << 1;
    QTest::newRow("a trashed save comes back") << "r o ox o" << "restore" << 3;
    QTest::newRow("a note on a save of the list") << "r o o o" << "note" << 3;
    QTest::newRow("a picture arrives") << "r o o o" << "picture" << 3;
    QTest::newRow("a save is kept") << "r o o" << "keep" << 0;
}

void TestShelfPresenter::followingShelfShowsWhatAFreshOneShows()
{
    QFETCH(QString, saves);
    QFETCH(QString, edit);
    QFETCH(int, save);
    const Shelf before = shelfOf(saves);
    Shown shown;
    ShelfPresenter &page = shown.page;
    page.setTitle(QStringLiteral("Title"));
    shown.setShelf(before);
    (void)page.arrangement();

    Library library = before.library();
    LocalMedia media = before.localMedia();
    // Ten seconds before the shelf's now, so trashed and kept saves are dated in the past.
    const Date at = before.now().addingSeconds(-10);
    if (edit == QLatin1String("favourite")) {
        library.favourite(saveID(save));
    } else if (edit == QLatin1String("trash")) {
        library.trash(saveID(save), at);
    } else if (edit == QLatin1String("restore")) {
        library.restore(saveID(save));
    } else if (edit == QLatin1String("note")) {
        library.writeNote(QStringLiteral("a note"), saveID(save));
    } else if (edit == QLatin1String("picture")) {
        CopyTable copies = media.copies();
        // Indexes from zero while saves number from one, so save 3 is at index 2; its post link is
        // given a file on this computer.
        copies.insert(library.saves.at(save - 1).post().link, LocalCopy::onThisComputer({LocalFile{QStringLiteral("new.jpg"), 100}}));
        media.setCopies(copies);
    } else {
        // Keeps a new post under saveID(99), beyond every save of these shelves.
        library.keep(post(xLink(QStringLiteral("Someone"), QStringLiteral("999")), {}), at, std::nullopt, saveID(99));
    }
    Shelf after(library, media, std::nullopt, before.now(), before.quality());
    // Only this shelf follows the one before; fresh below is built from the same library and media
    // without follow, as the reference.
    after.follow(before);
    shown.setShelf(after);

    const Shelf fresh(library, media, std::nullopt, before.now(), before.quality());
    const ShelfArrangement expected =
        ShelfArrangement::of(fresh, Filter::all(), QString(), QStringLiteral("Title"), page.columns());
    QCOMPARE(page.arrangement(), expected);
    // The state must agree with the arrangement on both the count and the items.
    QCOMPARE(shown.state.visibleCount(), expected.items().size());
    QCOMPARE(shown.state.visibleItems(), expected.items());
}

// The home kept while another filter or a search shows, and its list made for the shorter row while
// a save is selected, give what a page arranging afresh gives, after each step of a row: f
// favourites, t trash, a all, q a search, c the search cleared, s a save selected, n none, e a
// new shelf with a save of the list trashed.
void TestShelfPresenter::keptHomeShowsWhatAFreshOneShows_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("away and back") << "f a t a";
    QTest::newRow("a search and back") << "q c q c";
    QTest::newRow("selected, let go, selected") << "s n s n s";
    QTest::newRow("selected, away, back") << "s f a n";
    QTest::newRow("a new shelf while away") << "f e a";
    QTest::newRow("a new shelf while selected") << "s e n s";
}

void TestShelfPresenter::keptHomeShowsWhatAFreshOneShows()
{
    QFETCH(QString, steps);
    // Ten saves: six recent and four more, with save 3 as the one selected and save 8 as the one
    // trashed.
    const QString saves = QStringLiteral("r r r r r r o o o o");
    Shelf shelf = shelfOf(saves);
    Shown shown;
    ShelfPresenter &page = shown.page;
    ShelfViewState &state = shown.state;
    page.setTitle(QStringLiteral("Title"));
    shown.setShelf(shelf);
    (void)page.arrangement();
    for (const QString &step : steps.split(u' ')) {
        // Each step is one letter; the loop dispatches on its first character.
        const QChar c = step.at(0);
        if (c == u'f' || c == u't' || c == u'a')
            state.setFilter(c == u'f' ? Filter::favourites() : c == u't' ? Filter::trash() : Filter::all());
        else if (c == u'q' || c == u'c')
            state.setQuery(c == u'q' ? QStringLiteral("number") : QString());
        else if (c == u's' || c == u'n')
            state.setSelection(c == u's' ? std::optional(saveID(3)) : std::nullopt);
        else if (c == u'e') {
            Library library = shelf.library();
            // Trashes save 8, ten seconds before the shelf's now, then builds a new shelf that
            // follows the old one, as the row for e describes.
            library.trash(saveID(8), shelf.now().addingSeconds(-10));
            Shelf next(library, shelf.localMedia(), std::nullopt, shelf.now(), shelf.quality());
            next.follow(shelf);
            shelf = next;
            shown.setShelf(shelf);
        }
        const ShelfArrangement expected =
            ShelfArrangement::of(shelf, state.filter(), state.query(), QStringLiteral("Title"), page.columns());
        // Names the step in the failure message, so a mismatch shows which step of the row broke.
        QVERIFY2(page.arrangement() == expected, qPrintable(step));
        QCOMPARE(state.visibleItems(), expected.items());
    }
}

// Creates the QApplication the widgets need and runs every private slot in turn; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestShelfPresenter)
#include "tst_shelfpresenter.moc"
