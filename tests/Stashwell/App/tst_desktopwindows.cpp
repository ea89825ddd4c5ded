// The application's windows under a real window manager (openbox) with a panel (trayer, keeping
// its room at the bottom of the screen), on a small screen (1024 x 640 by default; the ctest entry
// sets it): each window fits the screen's free area in every language, a page too tall for it
// scrolls; the fixed-size windows ask the window manager for a close button only; and minimising a
// window-modal dialog never takes the library window off the screen with it.

#include "RunningApp.h"
#include "XDesktop.h"

#include "Stashwell/Pages/QuickSave/QuickSaveHost.h"
#include "Stashwell/Pages/QuickSave/QuickSavePopup.h"
#include "Stashwell/Pages/SaveLink/SaveLinkPresenter.h"
#include "Stashwell/Pages/Settings/SettingsPage.h"
#include "Stashwell/Router/Router.h"
#include "Stashwell/Window/AlertSizing.h"
#include "Stashwell/Window/LibraryWindow.h"
#include "Stashwell/Window/SettingsWindow.h"
#include "StashwellUI/SaveLink/SaveLinkSheet.h"

#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace sw;
using namespace sw::app;
using namespace sw::test;

Q_DECLARE_METATYPE(sw::app::AppLanguage)

namespace {

constexpr int kWait = 20000;

const QList<AppLanguage> languages{AppLanguage::english, AppLanguage::japanese, AppLanguage::korean,
                                   AppLanguage::simplifiedChinese};

// A property of a window as xprop prints it after the "=", or empty.
QByteArray xProperty(const QWidget &window, const char *name)
{
    const auto out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(name)});
    if (!out)
        return {};
    const qsizetype equals = out->indexOf('=');
    return equals < 0 ? QByteArray() : out->mid(equals + 1).trimmed();
}

// Whether the X server shows the window (mapped, and its ancestors too).
bool viewable(const QWidget &window)
{
    const auto out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())});
    return out && out->contains("Map State: IsViewable");
}

// Counts the times a window was minimised.
class Minimisings : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget *>(watched)->isMinimized())
            ++count;
        return false;
    }
};

// The application on a temporary home in one language.
struct Running : RunningApp {
    using RunningApp::RunningApp;
    LibraryWindow &library() const { return app->libraryWindow(); }

    // The Save Link sheet, shown over the library window.
    SaveLinkSheet *openSheet()
    {
        app->router().setSavingLink(QString());
        if (!QTest::qWaitFor([&] { return app->saveLinkSheets()->sheet() && app->saveLinkSheets()->sheet()->isVisible(); }, kWait))
            return nullptr;
        return app->saveLinkSheets()->sheet();
    }
};

// An alert over the library window, made as the application makes each of its alerts.
std::unique_ptr<QMessageBox> openAlert(QWidget &over)
{
    auto box = std::make_unique<QMessageBox>(&over);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(StashwellStrings::libraryEmptyTrashTitle());
    box->setText(StashwellStrings::libraryEmptyTrashTitle());
    box->addButton(StashwellStrings::libraryEmptyTrash(), QMessageBox::DestructiveRole);
    box->addButton(StashwellStrings::libraryCancel(), QMessageBox::RejectRole);
    AlertSizing::prepare(*box);
    box->open();
    return box;
}

QString rect(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The window's place with the frame the window manager gave it, as the server has it
// (_NET_FRAME_EXTENTS: left, right, top, bottom), or none while it has no frame. Read from the
// server each time: Qt's own copy of the frame may still be the frameless one it learnt first.
QRect framed(const QWidget &window)
{
    const QList<QByteArray> extents = xProperty(window, "_NET_FRAME_EXTENTS").split(',');
    if (extents.size() != 4)
        return {};
    QList<int> edge;
    for (const QByteArray &extent : extents)
        edge << extent.trimmed().toInt();
    if (edge == QList<int>{0, 0, 0, 0})
        return {};
    return window.geometry().adjusted(-edge[0], -edge[2], edge[1], edge[3]);
}

// A window's place with its frame and without, and whether it is shown, for a failure's message.
QString shown(const QWidget &window)
{
    return rect(framed(window)) + QStringLiteral(" (inside ") + rect(window.geometry())
        + (window.isVisible() ? QStringLiteral(")") : QStringLiteral(", hidden)"));
}

// Whether the window, with the frame the window manager gave it, lies inside the free area.
bool fits(const QWidget &window, const QRect &available)
{
    const QRect frame = framed(window);
    return window.isVisible() && !frame.isNull() && available.contains(frame);
}

}  // namespace

class DesktopWindowsTest : public QObject {
    Q_OBJECT

    XDesktop m_desktop;
    QRect m_available;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("This test runs on an X server (scripts/with-xvfb starts one).");
        SKIP_WITHOUT_X("openbox", "trayer", "xprop", "xwininfo", "xdotool");
        // A panel along the bottom that keeps its room: the screen's free area is the screen less it.
        QVERIFY(m_desktop.start(true));
        QScreen *screen = QGuiApplication::primaryScreen();
        QTRY_VERIFY_WITH_TIMEOUT(screen->availableGeometry().height() < screen->geometry().height(), kWait);
        m_available = screen->availableGeometry();
    }

    // Every window lies inside the free area with its frame; what is taller scrolls.
    void everyWindowFits_data()
    {
        QTest::addColumn<AppLanguage>("language");
        for (const AppLanguage language : languages)
            QTest::addRow("%s", qPrintable(language.rawValue())) << language;
    }

    void everyWindowFits()
    {
        QFETCH(AppLanguage, language);
        Running run(language);
        LibraryWindow &library = run.library();
        QVERIFY(QTest::qWaitForWindowExposed(&library));
        QTRY_VERIFY_WITH_TIMEOUT(!framed(library).isNull(), kWait);
        // The library window at its least size, with its frame.
        const QSize least = library.minimumSizeHint().expandedTo(library.minimumSize())
            + (framed(library).size() - library.size());
        QVERIFY2(least.boundedTo(m_available.size()) == least,
                 qPrintable(QStringLiteral("%1 x %2 in %3").arg(least.width()).arg(least.height()).arg(rect(m_available))));

        // The settings, on each tab.
        SettingsWindow &settings = run.app->settingsWindow();
        for (const SettingsPage::Tab tab : {SettingsPage::Tab::general, SettingsPage::Tab::network}) {
            run.app->openSettings();
            run.app->settingsPage().setTab(tab);
            QVERIFY(QTest::qWaitForWindowExposed(&settings));
            QTRY_VERIFY2_WITH_TIMEOUT(fits(settings, m_available),
                                      qPrintable(shown(settings) + QStringLiteral(" in ") + rect(m_available)), kWait);
            // Whatever is cut off can be scrolled to.
            const auto *scroller = settings.findChild<QScrollArea *>();
            QVERIFY(scroller);
            QWidget *page = settings.page();
            QVERIFY(page);
            QTRY_VERIFY_WITH_TIMEOUT(scroller->viewport()->height() + scroller->verticalScrollBar()->maximum() >= page->sizeHint().height(), kWait);
        }
        settings.close();

        // The Save Link sheet, an alert and the quick save.
        SaveLinkSheet *sheet = run.openSheet();
        QVERIFY(sheet);
        QTRY_VERIFY2_WITH_TIMEOUT(fits(*sheet, m_available), qPrintable(shown(*sheet)), kWait);
        run.app->router().setSavingLink(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isVisible(), kWait);

        const std::unique_ptr<QMessageBox> alert = openAlert(library);
        QVERIFY(QTest::qWaitForWindowExposed(alert.get()));
        QTRY_VERIFY2_WITH_TIMEOUT(fits(*alert, m_available), qPrintable(shown(*alert)), kWait);
        alert->close();

        run.app->quickSaveHost().show(m_available.bottomRight());
        QuickSavePopup *popup = run.app->quickSaveHost().popup();
        QVERIFY(popup);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // Frameless: the window is its own frame.
        QTRY_VERIFY2_WITH_TIMEOUT(m_available.contains(popup->frameGeometry()), qPrintable(rect(popup->frameGeometry())), kWait);
    }

    // The Motif hints ask for neither a minimise nor a maximise button or function (the quick save
    // asks for no frame at all, and gets none), and the window manager offers no maximising
    // (openbox offers every dialog's minimise whatever the hints ask: see
    // minimisingADialogKeepsTheLibrary).
    void fixedWindowsOfferOnlyClose_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("frameless");
        for (const char *window : {"settings", "Save Link sheet", "alert", "quick save"})
            QTest::newRow(window) << QString::fromLatin1(window) << (QByteArray(window) == "quick save");
    }

    void fixedWindowsOfferOnlyClose()
    {
        QFETCH(QString, window);
        QFETCH(bool, frameless);
        Running run(AppLanguage::english);
        LibraryWindow &library = run.library();
        QVERIFY(QTest::qWaitForWindowExposed(&library));
        QWidget *shown = nullptr;
        std::unique_ptr<QMessageBox> alert;
        if (window == QLatin1String("settings")) {
            run.app->openSettings();
            shown = &run.app->settingsWindow();
        } else if (window == QLatin1String("Save Link sheet")) {
            shown = run.openSheet();
        } else if (window == QLatin1String("alert")) {
            alert = openAlert(library);
            shown = alert.get();
        } else {
            run.app->quickSaveHost().show(m_available.center());
            shown = run.app->quickSaveHost().popup();
        }
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTRY_VERIFY_WITH_TIMEOUT(!xProperty(*shown, "_NET_WM_ALLOWED_ACTIONS").isEmpty(), kWait);

        const QList<QByteArray> hints = xProperty(*shown, "_MOTIF_WM_HINTS").split(',');
        QCOMPARE(hints.size(), 5);
        bool read = false;
        const qulonglong flags = hints[0].trimmed().toULongLong(&read, 16);
        QVERIFY(read);
        const qulonglong functions = hints[1].trimmed().toULongLong(&read, 16);
        QVERIFY(read);
        const qulonglong decorations = hints[2].trimmed().toULongLong(&read, 16);
        QVERIFY(read);
        // No minimise (32) or maximise (64) button, nor "all" (1).
        QCOMPARE(decorations & (1 | 32 | 64), 0ull);
        if (frameless) {
            // Nothing at all: the window manager adds no title bar over the placed window.
            QVERIFY2((flags & 2) && decorations == 0, hints.join(','));
            QTRY_COMPARE_WITH_TIMEOUT(xProperty(*shown, "_NET_FRAME_EXTENTS"), QByteArray("0, 0, 0, 0"), kWait);
        } else {
            // The functions are told (else every one is allowed), none of them "all" (1),
            // minimise (8) or maximise (16).
            QVERIFY2(flags & 1, hints.join(','));
            QCOMPARE(functions & (1 | 8 | 16), 0ull);
        }

        const QByteArray actions = xProperty(*shown, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), actions.constData());
        QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE"), actions.constData());
        QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), actions.constData());
    }

    // The window manager minimises a window-modal dialog anyway (xdotool asks as a taskbar or a
    // key binding would): the library window, which it takes with it, comes back with the dialog.
    void minimisingADialogKeepsTheLibrary_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("Save Link sheet") << true;
        QTest::newRow("alert") << false;
    }

    void minimisingADialogKeepsTheLibrary()
    {
        QFETCH(bool, sheet);
        Running run(AppLanguage::english);
        LibraryWindow &library = run.library();
        QVERIFY(QTest::qWaitForWindowExposed(&library));
        std::unique_ptr<QMessageBox> alert;
        QWidget *dialog = sheet ? static_cast<QWidget *>(run.openSheet()) : (alert = openAlert(library)).get();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_VERIFY_WITH_TIMEOUT(!xProperty(*dialog, "_NET_WM_ALLOWED_ACTIONS").isEmpty(), kWait);
        Minimisings minimised;
        dialog->installEventFilter(&minimised);

        QVERIFY(xdotool({QStringLiteral("windowminimize"), QString::number(dialog->winId())}));
        QTRY_VERIFY_WITH_TIMEOUT(minimised.count > 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!library.isMinimized() && viewable(library), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isMinimized() && viewable(*dialog), kWait);
        QVERIFY(library.isVisible());
    }
};

QTEST_MAIN(DesktopWindowsTest)
#include "tst_desktopwindows.moc"
