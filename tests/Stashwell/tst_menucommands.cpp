// The menu commands, triggered as the user would: each reaches the Router, the Curator or the
// window it names.

#include "CuratorRig.h"
#include "Stashwell/Commands/MenuCommands.h"
#include "Stashwell/Router/Router.h"
#include "Stashwell/StashwellStrings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace sw;
using namespace sw::app;
using namespace sw::fixtures;
using namespace sw::test;

using S = StashwellStrings;

namespace {

// A command that records its undo and redo.
struct Step : QUndoCommand {
    // These counters belong to the test. The command only increments them, so the test can read
    // how many times undo and redo ran.
    int *undone;
    int *redone;
    // The text "Step" is what the Edit menu's Undo and Redo items are expected to append, as the
    // text checks in undoAndRedoFollowTheBoundStack show.
    Step(int *u, int *r) : QUndoCommand(QStringLiteral("Step")), undone(u), redone(r) {}
    void undo() override { ++*undone; }
    void redo() override { ++*redone; }
};

// Wires MenuCommands to a rig's Curator, a lazily built Router and three counting hooks, so each
// test can see which of them a command reached.
struct Harness {
    CuratorRig rig;
    // Stays null until the factory below is first called. A test that never needs the Router can
    // check that it was never made.
    std::unique_ptr<Router> router;
    int routersMade = 0;
    int settingsOpened = 0;
    int windowsClosed = 0;
    int quits = 0;
    // Declared after the fields its lambdas reach through this, so those fields are already
    // initialised whenever the commands call back.
    MenuCommands commands;

    // The hooks are passed in the order settings, close window, quit. fileCommandsRunTheirHooks
    // checks that order through the three counters.
    explicit Harness(Library library = {})
        : rig(std::move(library)),
          commands(*rig.curator,
                   [this]() -> Router & {
                       // Builds the Router on first use only and returns the same one afterwards.
                       // routersMade counts how many were built, and the tests expect at most one.
                       if (!router) {
                           router = std::make_unique<Router>();
                           ++routersMade;
                       }
                       return *router;
                   },
                   MenuCommands::Hooks{[this] { ++settingsOpened; }, [this] { ++windowsClosed; }, [this] { ++quits; }})
    {
    }
};

// A post whose link is an xLink under "someone" with the given digits, carrying one image at the
// given address.
Post imagePost(const QString &digits, const QString &address)
{
    return post(xLink(QStringLiteral("someone"), digits), {image(1000, address)});
}

}  // namespace

class MenuCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void menusHoldTheirCommands()
    {
        Harness h;
        QMenuBar bar;
        h.commands.install(bar);
        // Three menus on the bar: File, Edit and Library, each checked below through one of its
        // actions.
        QCOMPARE(bar.actions().size(), 3);
        QVERIFY(h.commands.fileMenu()->actions().contains(h.commands.quit()));
        QVERIFY(h.commands.editMenu()->actions().contains(h.commands.selectAll()));
        // Download Missing, a divider, Empty Trash.
        const QList<QAction *> library = h.commands.libraryMenu()->actions();
        QCOMPARE(library.size(), 3);
        QCOMPARE(library.at(0), h.commands.downloadMissing());
        QVERIFY(library.at(1)->isSeparator());
        QCOMPARE(library.at(2), h.commands.emptyTrash());
    }

    void saveLinkAsksForAnEmptySheetOnce()
    {
        Harness h;
        QCOMPARE(h.routersMade, 0);   // the Router waits for its first use
        // The first trigger calls the factory, which builds the Router.
        h.commands.saveLink()->trigger();
        QCOMPARE(h.routersMade, 1);
        // Asking for the sheet sets savingLink to an empty string. That is distinct from nullopt,
        // which means no sheet is open.
        QCOMPARE(h.router->savingLink(), std::optional<QString>(QString()));
        QSignalSpy spy(h.router.get(), &Router::savingLinkChanged);
        h.commands.saveLink()->trigger();   // already asked for: no change
        QCOMPARE(spy.count(), 0);
        h.router->setSavingLink(std::nullopt);   // the sheet closed
        h.commands.saveLink()->trigger();
        // Two signals: one for closing the sheet and one for asking again, because the value went
        // back from nullopt to an empty string.
        QCOMPARE(spy.count(), 2);
        // Every trigger after the first got the existing Router back from the factory.
        QCOMPARE(h.routersMade, 1);
    }

    void emptyTrashCountsEveryChoice()
    {
        Harness h;
        // This first trigger builds the Router, which must exist before the spy can attach to it,
        // and already counts one request.
        h.commands.emptyTrash()->trigger();
        QSignalSpy spy(h.router.get(), &Router::emptyTrashRequestsChanged);
        h.commands.emptyTrash()->trigger();
        // Each trigger adds a request even while one is pending. The count goes 1 → 2, and the spy
        // sees that single change.
        QCOMPARE(h.router->emptyTrashRequests(), 2);
        QCOMPARE(spy.count(), 1);
        // Nothing is removed by the command itself: the page asks first.
        QCOMPARE(h.rig.archive->writes, 0);
    }

    void downloadMissingDownloadsEveryLinkOnlySave()
    {
        const QString first = QStringLiteral("https://pbs.example.com/1.jpg");
        const QString second = QStringLiteral("https://pbs.example.com/2.jpg");
        // Two saves that hold only links, with no local copies yet. Each address is scripted to
        // deliver its transfer when downloaded.
        Harness h(Library({makeSave(1, imagePost(QStringLiteral("1"), first), 10),
                           makeSave(2, imagePost(QStringLiteral("2"), second), 20)},
                          {}));
        h.rig.downloader->scripts.insert(first, TransferScript::arriving(1000));
        h.rig.downloader->scripts.insert(second, TransferScript::arriving(1000));

        h.commands.downloadMissing()->trigger();
        // settle polls until both copies are on this computer, because the downloads finish
        // asynchronously.
        QVERIFY(settle([&] {
            return h.rig.copy(xLink(QStringLiteral("someone"), QStringLiteral("1"))).asOnThisComputer() != nullptr
                && h.rig.copy(xLink(QStringLiteral("someone"), QStringLiteral("2"))).asOnThisComputer() != nullptr;
        }));
        // Exactly one downloader call per missing save.
        QCOMPARE(h.rig.downloader->calls.size(), 2);
        // The command goes straight to the Curator, so the Router factory was never called.
        QVERIFY(!h.router);   // the Router is not involved
    }

    void fileCommandsRunTheirHooks()
    {
        Harness h;
        h.commands.settings()->trigger();
        h.commands.close()->trigger();
        h.commands.close()->trigger();
        h.commands.quit()->trigger();
        QCOMPARE(h.settingsOpened, 1);
        // Close was triggered twice, and each trigger runs its hook once.
        QCOMPARE(h.windowsClosed, 2);
        QCOMPARE(h.quits, 1);
    }

    void undoAndRedoFollowTheBoundStack()
    {
        Harness h;
        // With no stack bound, both actions start disabled. Triggering undo then must do nothing.
        QVERIFY(!h.commands.undo()->isEnabled());
        QVERIFY(!h.commands.redo()->isEnabled());
        h.commands.undo()->trigger();   // nothing bound: nothing happens

        int undone = 0;
        int redone = 0;
        auto stack = std::make_unique<QUndoStack>();
        h.commands.bindUndoStack(stack.get());
        // Binding an empty stack leaves undo disabled, because there is nothing to undo yet.
        QVERIFY(!h.commands.undo()->isEnabled());
        // QUndoStack::push runs the command's redo() at once, so redone is 1 before any menu use.
        stack->push(new Step(&undone, &redone));
        QCOMPARE(redone, 1);
        QVERIFY(h.commands.undo()->isEnabled());
        QVERIFY(!h.commands.redo()->isEnabled());

        // The items' texts follow the stack: with one command done, Undo names it and Redo is
        // plain.
        QCOMPARE(h.commands.undo()->text(), S::menuUndoStep(QStringLiteral("Step")));
        QCOMPARE(h.commands.redo()->text(), S::menuRedo());

        h.commands.undo()->trigger();
        QCOMPARE(undone, 1);
        // After the one undo, the stack's index is back at 0. Undo has nothing left and Redo now
        // holds Step, so the texts swap.
        QVERIFY(!h.commands.undo()->isEnabled());
        QVERIFY(h.commands.redo()->isEnabled());
        QCOMPARE(h.commands.undo()->text(), S::menuUndo());
        QCOMPARE(h.commands.redo()->text(), S::menuRedoStep(QStringLiteral("Step")));
        h.commands.redo()->trigger();
        QCOMPARE(redone, 2);

        // A stack that goes away leaves the commands disabled.
        stack.reset();
        QVERIFY(!h.commands.undo()->isEnabled());
        QVERIFY(!h.commands.redo()->isEnabled());
        h.commands.undo()->trigger();
        QCOMPARE(undone, 1);
    }

    // The Edit commands act on whichever widget has focus. The window must therefore be shown and
    // active, and focus must actually land, before any trigger.
    void editCommandsActOnTheFocusedField()
    {
        Harness h;
        QMainWindow window;
        h.commands.install(*window.menuBar());
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        auto *field = new QLineEdit(QStringLiteral("a link"));
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        window.setCentralWidget(central);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));

        // Deselecting first makes selectAll's effect visible in selectedText.
        field->deselect();
        h.commands.selectAll()->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("a link"));
        // Cut empties the field. Pasting into the other field then shows that the text went
        // through the clipboard.
        h.commands.cut()->trigger();
        QCOMPARE(field->text(), QString());
        other->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == other; }));
        h.commands.paste()->trigger();
        QCOMPARE(other->text(), QStringLiteral("a link"));
        QVERIFY(field->text().isEmpty());
    }

    // Ctrl+L, pressed on an active window carrying the installed menu bar, reaches saveLink. It
    // builds the Router and asks for an empty sheet just as the menu item does.
    void saveLinkShortcutFromTheKeyboard()
    {
        Harness h;
        QMainWindow window;
        h.commands.install(*window.menuBar());
        window.setCentralWidget(new QWidget);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(h.router);
        QCOMPARE(h.router->savingLink(), std::optional<QString>(QString()));
    }
};

QTEST_MAIN(MenuCommandsTest)
#include "tst_menucommands.moc"
