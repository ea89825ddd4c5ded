// The running application on small screens, in each language: the library window's least size fits
// a 1280 x 720 screen's work area and keeps the status bar, the sidebar's foot and the inspector's
// buttons whole, also at 1024 x 640 (pictures of both sizes go into the gallery); the Save Link sheet
// and the quick save are fixed-size dialogs.

#include "RunningApp.h"

#include "Stashwell/Pages/Library/CollectionDrafting.h"
#include "Stashwell/Pages/Library/DialogState.h"
#include "Stashwell/Pages/Library/LibraryDownloads.h"
#include "Stashwell/Pages/Library/LibraryPage.h"
#include "Stashwell/Pages/Library/LibrarySelection.h"
#include "Stashwell/Pages/Library/LibraryUndo.h"
#include "Stashwell/Pages/Library/LibraryPageView.h"
#include "Stashwell/Pages/QuickSave/QuickSavePopup.h"
#include "Stashwell/Window/LibraryWindow.h"
#include "StashwellUI/Controls/RoundIconButton.h"
#include "StashwellUI/Controls/SidebarRow.h"
#include "StashwellUI/Controls/StorageMeter.h"
#include "StashwellUI/Inspector/SaveInspector.h"
#include "StashwellUI/Playback/InlinePlayer.h"
#include "StashwellUI/SaveLink/SaveLinkSheet.h"
#include "StashwellUI/Sidebar/LibrarySidebar.h"
#include "StashwellUI/Window/LibraryWindowTemplate.h"
#include "StashwellUI/Window/StatusBar.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

using namespace sw;
using namespace sw::app;
using namespace sw::test;

// Lets AppLanguage values travel through QTest data columns and QFETCH in the rows below.
Q_DECLARE_METATYPE(sw::app::AppLanguage)

namespace {

// The least size must fit inside this 1280 x 680 area, and it is also the second size each row
// resizes to.
const QSize workArea(1280, 680);
// Each language gives two rows of leastSizeKeepsEveryControl, one without the inspector and one
// with it.
const QList<AppLanguage> languages{AppLanguage::english, AppLanguage::japanese, AppLanguage::korean,
                                   AppLanguage::simplifiedChinese};

// The application on a temporary home in one language, with saves and a collection of long texts;
// the newest save is selected when the inspector is wanted.
struct Running : RunningApp {
    // Set by AND-ing each wait's result, so one post that misses its 10 second wait leaves it
    // false. The wait is evaluated before `&& saved`, so later posts are still waited on after a
    // failure.
    bool saved = true;   // every post was kept in time

    Running(AppLanguage language, bool inspector) : RunningApp(language)
    {
        // Long texts and a long author name put the most pressure on the layout; post i is served
        // at /someone/status/i+1.
        const QByteArray texts[] = {"A very long first line about a trip along the coast, with the tides and the birds",
                                    "Rain on the lake at dawn", "Bread, slowly, over two days"};
        for (int i = 0; i < 3; ++i) {
            const QString link = QStringLiteral("https://x.com/someone/status/%1").arg(i + 1);
            // The route is registered before save() asks for the link, so the loopback server can
            // answer the first request.
            server.route(QStringLiteral("/someone/status/%1").arg(i + 1).toUtf8(),
                         HttpReply::json(R"({"code":200,"tweet":{"text":")" + texts[i]
                                         + R"(","created_timestamp":1700000000,"author":{"name":"Someone with a rather long name","screen_name":"Someone"},"media":{"all":[]}}})"));
            app->curator().save(link);
            saved = QTest::qWaitFor([&] { return !app->curator().saves({Url::parse(link).value()}).isEmpty(); }, 10000) && saved;
        }
        // A long collection name widens the sidebar row. Whether it was made is not checked.
        app->curator().makeCollection(QStringLiteral("Recipes to try on a long winter weekend"), Swatch::blue);
        // Selecting the last save in the library's list is what makes the inspector appear.
        if (inspector)
            app->libraryPage().selection().pick(app->curator().library().saves.last().id(), Qt::NoModifier);
    }
    LibraryPageView &view() { return *qobject_cast<LibraryPageView *>(app->libraryWindow().page()); }
    // The page is refreshed and pending events are handled, so the geometry checks see the
    // laid-out window rather than the previous size.
    void resize(QSize size)
    {
        app->libraryWindow().resize(size);
        view().refreshNow();
        QCoreApplication::processEvents();
    }
};

// Whether `widget` is whole inside its window: shown, and inside everything it stands in.
bool whole(const QWidget *widget)
{
    // A hidden control, or one squeezed to zero width or height, counts as cut off.
    if (!widget->isVisible() || widget->size().isEmpty())
        return false;
    // Walks up the parents, checking the window itself last, then stops. For example, a 30 x 30
    // button at x 10 inside a parent 32 wide spans x 10 to 39, outside the parent's 0 to 31, so it
    // fails.
    for (const QWidget *in = widget->parentWidget(); in; in = in->isWindow() ? nullptr : in->parentWidget()) {
        if (!in->rect().contains(QRect(widget->mapTo(in, QPoint(0, 0)), widget->size())))
            return false;
    }
    return true;
}

}  // namespace

class WindowSizesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void leastSizeKeepsEveryControl_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("inspector");
        for (const AppLanguage language : languages) {
            QTest::addRow("%s", qPrintable(language.rawValue())) << language << false;
            QTest::addRow("%s, inspector", qPrintable(language.rawValue())) << language << true;
        }
    }

    void leastSizeKeepsEveryControl()
    {
        QFETCH(AppLanguage, language);
        QFETCH(bool, inspector);
        Running run(language, inspector);
        QVERIFY(run.saved);
        LibraryWindow &window = run.app->libraryWindow();
        // Takes the larger of the hint and the set minimum in each dimension, which is what the
        // window can actually shrink to.
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        // Holds only if both dimensions are within 1280 x 680; the failure message gives the least
        // size.
        QVERIFY2(least.boundedTo(workArea) == least, qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        const QString folder = qEnvironmentVariable("STASHWELL_GALLERY_DIR");
        for (const QSize size : {least, workArea, QSize(1024, 640)}) {
            run.resize(size);
            // Confirms the window's minimum did not push it above the size under test.
            QCOMPARE(window.size(), size);
            LibraryPageView &view = run.view();
            QList<const QWidget *> controls{&view.statusBar(), view.sidebar().row(Filter::trash()),
                                            view.sidebar().settingsButton(), view.sidebar().storageMeter()};
            if (inspector) {
                SaveInspector *shown = view.inspector();
                QVERIFY(shown);
                controls << &shown->closeButton() << &shown->favouriteButton() << &shown->trashButton();
            }
            for (const QWidget *control : std::as_const(controls))
                QVERIFY2(whole(control), control->metaObject()->className());
            // On a 1280 wide screen the inspector stands beside the shelf.
            QCOMPARE(view.frame().inspectorCovers(), inspector && size.width() < 1142);
            // The least size gets no picture. mkpath sits in the condition so that a folder which
            // cannot be made skips the picture instead of failing the save.
            if (!folder.isEmpty() && size != least && QDir().mkpath(folder))
                QVERIFY(window.grab().save(QStringLiteral("%1/smallscreen-%2-%3x%4%5.png")
                                               .arg(folder, language.rawValue()).arg(size.width()).arg(size.height())
                                               .arg(inspector ? QStringLiteral("-inspector") : QString())));
        }
    }

    void dialogsOfAFixedSize_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("Save Link sheet") << true;
        QTest::newRow("quick save") << false;
    }

    void dialogsOfAFixedSize()
    {
        QFETCH(bool, sheet);
        QWidget owner;
        owner.show();
        // The sheet has owner as its parent but is deleted by the unique_ptr. Because dialog is
        // declared after owner, it is destroyed first and leaves owner's children before owner
        // goes.
        std::unique_ptr<QWidget> dialog(sheet ? static_cast<QWidget *>(new SaveLinkSheet(&owner)) : new QuickSavePopup);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->windowType(), Qt::Dialog);
        // Neither minimize nor maximize may be offered on either dialog.
        QCOMPARE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint), Qt::WindowFlags());
        QVERIFY(!dialog->size().isEmpty());
        // Equal minimum and maximum sizes are what make the dialog fixed-size.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        // Closing the quick save never ends the application.
        QVERIFY(sheet || !dialog->testAttribute(Qt::WA_QuitOnClose));
    }
};

// QTEST_MAIN creates the full widget application these tests need to show windows.
QTEST_MAIN(WindowSizesTest)
#include "tst_windowsizes.moc"
