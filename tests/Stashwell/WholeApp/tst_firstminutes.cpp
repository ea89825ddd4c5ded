// A new user's first minutes with the real program, by pointer clicks and typed keys only, on a
// small screen (1024 x 640) under a window manager (openbox) with a panel and a tray at the bottom
// (trayer, which keeps its strip clear of windows). Nothing is asked of the program but what it
// shows: where a control stands and what it says come from the test hooks' state file, every
// edit reaches it through the X server (xdotool), and each step checks what the screen and the
// library document (or the preferences) show afterwards. The steps run in order on one library:
//
//   the window fits the screen above the panel; a copied link and Ctrl+V keep a post; a link typed
//   into the Save Link sheet's field (after a click into it) keeps another; a click into the search
//   field and a word leave only the match, and emptying the field brings both back; a click on a
//   card shows it in the inspector, where a click into the tag field and a word with Return tag
//   it and a click into the note and a sentence note it; the dashed New Collection button and a
//   name typed into the form make a collection, and back on All Saves a card dragged onto its row
//   files the save in it; a click on the tray icon opens the quick save inside the screen; Ctrl+, opens the
//   settings, where the HTTP proxy's host and port are typed into their fields; Japanese chosen
//   there holds after Ctrl+Q and a new start.

#include "HttpServer.h"
#include "Stashwell/Preferences/Preferences.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace sw;
using namespace sw::test;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;   // the longest wait for any one step, in milliseconds
constexpr int kStart = 60000;  // the window manager and the panel starting on a busy machine
constexpr int kPanel = 28;     // the panel's height at the bottom of the screen

const QString kKiteLink = QStringLiteral("https://x.com/someone/status/111");
const QString kRainLink = QStringLiteral("https://x.com/other/status/222");
const QString kKite = QStringLiteral("A kite over the hill");
const QString kRain = QStringLiteral("Rain on the harbour");

QByteArray post(const QByteArray &text, const QByteArray &handle)
{
    return R"({"code":200,"tweet":{"text":")" + text + R"(","created_timestamp":1700000000,)"
        + R"("author":{"name":"Some One","screen_name":")" + handle + R"("}}})";
}

std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return std::nullopt;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed();
}

bool xdotool(const QStringList &arguments) { return run(QStringLiteral("xdotool"), arguments).has_value(); }
bool press(const QString &keys) { return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}); }
bool type(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}
bool copy(const QString &text)
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")}, text.toUtf8()).has_value();
}

QRect rectOf(const QJsonObject &item)
{
    return QRect(item.value(QStringLiteral("x")).toInt(), item.value(QStringLiteral("y")).toInt(),
                 item.value(QStringLiteral("width")).toInt(), item.value(QStringLiteral("height")).toInt());
}
QPoint centreOf(const QJsonObject &item)
{
    if (item.contains(QStringLiteral("width")))
        return rectOf(item).center();
    return QPoint(item.value(QStringLiteral("x")).toInt(), item.value(QStringLiteral("y")).toInt());
}
bool clickAt(QPoint at, int button = 1)
{
    // (No --sync: it waits for a move, and never returns when the pointer is there already.)
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QString::number(button)});
}
bool click(const QJsonObject &item) { return !item.isEmpty() && clickAt(centreOf(item)); }

// Whether a selection (a window manager's, a tray's) has an owner on the display.
bool owned(const char *selection)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    bool found = false;
    if (!xcb_connection_has_error(x)) {
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(selection), selection), nullptr);
        if (atom) {
            if (auto *owner = xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr)) {
                found = owner->owner != XCB_WINDOW_NONE;
                std::free(owner);
            }
            std::free(atom);
        }
    }
    xcb_disconnect(x);
    return found;
}

// The part of the screen that the window manager leaves to windows (_NET_WORKAREA), or none.
QRect workArea()
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    QRect area;
    if (!xcb_connection_has_error(x)) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        const char *name = "_NET_WORKAREA";
        if (auto *atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, std::strlen(name), name), nullptr)) {
            const auto cookie = xcb_get_property(x, 0, screen->root, atom->atom, XCB_ATOM_CARDINAL, 0, 4);
            if (auto *reply = xcb_get_property_reply(x, cookie, nullptr)) {
                if (xcb_get_property_value_length(reply) >= 16) {
                    const auto *value = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
                    area = QRect(int(value[0]), int(value[1]), int(value[2]), int(value[3]));
                }
                std::free(reply);
            }
            std::free(atom);
        }
    }
    xcb_disconnect(x);
    return area;
}

}  // namespace

// typeInto() and the end of the step when it failed.
#define TYPE_INTO(...)                   \
    do {                                 \
        typeInto(__VA_ARGS__);           \
        if (QTest::currentTestFailed())  \
            return;                      \
    } while (false)

class FirstMinutesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    HttpServer m_server;
    QProcessEnvironment m_environment;
    QProcess m_windowManager;
    QProcess m_panel;
    std::unique_ptr<QProcess> m_app;
    QRect m_available;       // the screen above the panel
    bool m_broken = false;   // a step failed: the ones after it, which build on it, are skipped

    QString path(const QString &relative) const { return m_home.filePath(relative); }
    QString documentPath() const { return path(QStringLiteral(".local/share/Stashwell/library.json")); }
    QString preferencesPath() const { return path(QStringLiteral(".config/Stashwell/preferences.json")); }

    QJsonObject state() const
    {
        QFile file(path(QStringLiteral("state.json")));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    QString active() const { return state().value(QStringLiteral("active")).toString(); }
    QStringList texts(const QString &key = QStringLiteral("saves")) const
    {
        QStringList out;
        for (const QJsonValue value : state().value(key).toArray())
            out.append(value.isObject() ? value.toObject().value(QStringLiteral("text")).toString() : value.toString());
        return out;
    }
    QJsonObject cell(const QString &text) const
    {
        for (const QJsonValue value : state().value(QStringLiteral("cells")).toArray())
            if (value.toObject().value(QStringLiteral("text")).toString() == text)
                return value.toObject();
        return {};
    }
    // A row of the sidebar by its title (a screen reader reads its count after it).
    QJsonObject sidebarRow(const QString &title) const
    {
        return widget([&](const QJsonObject &item) {
            const QString name = item.value(QStringLiteral("name")).toString();
            return item.value(QStringLiteral("class")).toString() == QStringLiteral("sw::SidebarRow")
                && (name == title || name.startsWith(title + QStringLiteral(", ")));
        });
    }
    // Where the library window lies on screen.
    QRect libraryWindow() const
    {
        return rectOf(widget([](const QJsonObject &item) {
            return item.value(QStringLiteral("class")).toString() == QStringLiteral("sw::app::LibraryWindow");
        }));
    }
    QString sheet() const
    {
        const QJsonObject sheet = state().value(QStringLiteral("sheet")).toObject();
        return sheet.isEmpty() ? QString()
                               : sheet.value(QStringLiteral("url")).toString() + QLatin1Char(' ')
                + sheet.value(QStringLiteral("phase")).toString();
    }

    // The shown widgets of a window that match; in the order the program lists them.
    QList<QJsonObject> widgets(const std::function<bool(const QJsonObject &)> &matches) const
    {
        QList<QJsonObject> out;
        for (const QJsonValue value : state().value(QStringLiteral("widgets")).toArray())
            if (matches(value.toObject()))
                out.append(value.toObject());
        return out;
    }
    QJsonObject widget(const std::function<bool(const QJsonObject &)> &matches) const
    {
        const QList<QJsonObject> found = widgets(matches);
        return found.isEmpty() ? QJsonObject() : found.first();
    }
    static std::function<bool(const QJsonObject &)> named(const QString &window, const QString &name)
    {
        return [=](const QJsonObject &item) {
            return item.value(QStringLiteral("window")).toString() == window && item.value(QStringLiteral("name")).toString() == name;
        };
    }
    // A text field of a window; of a class, or with a name, when given.
    static std::function<bool(const QJsonObject &)> field(const QString &window, const QString &className = {},
                                                          const QString &name = {})
    {
        return [=](const QJsonObject &item) {
            return item.value(QStringLiteral("window")).toString() == window
                && item.value(QStringLiteral("role")).toInt() == int(QAccessible::EditableText)
                && (className.isEmpty() || item.value(QStringLiteral("class")).toString() == className)
                && (name.isEmpty() || item.value(QStringLiteral("name")).toString() == name);
        };
    }
    // A text field's text, and whether it has the keyboard.
    QString textOf(const std::function<bool(const QJsonObject &)> &matches) const
    {
        return widget(matches).value(QStringLiteral("text")).toString();
    }
    bool focused(const std::function<bool(const QJsonObject &)> &matches) const
    {
        return widget(matches).value(QStringLiteral("focus")).toBool();
    }

    // A click into a text field gives it the keyboard, and what is typed lands in it (in place of
    // what it held, when `replacing`: all of it chosen with Ctrl+A first).
    void typeInto(const std::function<bool(const QJsonObject &)> &matches, const QString &text, bool replacing = false)
    {
        QJsonObject found;
        QTRY_VERIFY_WITH_TIMEOUT(!(found = widget(matches)).isEmpty(), kWait);
        QVERIFY2(m_available.contains(rectOf(found).center()), "the field lies off the screen");
        QVERIFY(click(found));
        QTRY_VERIFY2_WITH_TIMEOUT(focused(matches), "the click did not give the field the keyboard", kWait);
        if (replacing)
            QVERIFY(press(QStringLiteral("ctrl+a")));
        QVERIFY(type(text));
        if (replacing)
            QTRY_COMPARE_WITH_TIMEOUT(textOf(matches), text, kWait);
        else
            QTRY_VERIFY_WITH_TIMEOUT(textOf(matches).endsWith(text), kWait);
    }

    // The document on disk as it stands: its library's saves and collections.
    QJsonObject library() const
    {
        QFile file(documentPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("library")).toObject();
    }
    QJsonObject savedPost(const QString &text) const
    {
        for (const QJsonValue save : library().value(QStringLiteral("saves")).toArray())
            if (save.toObject().value(QStringLiteral("post")).toObject().value(QStringLiteral("text")).toString() == text)
                return save.toObject();
        return {};
    }
    QStringList tagsOf(const QString &text) const
    {
        QStringList out;
        for (const QJsonValue tag : savedPost(text).value(QStringLiteral("tags")).toArray())
            out.append(tag.toObject().value(QStringLiteral("name")).toString());
        return out;
    }
    QString collectionNamed(const QString &name) const
    {
        for (const QJsonValue collection : library().value(QStringLiteral("collections")).toArray())
            if (collection.toObject().value(QStringLiteral("name")).toString() == name)
                return collection.toObject().value(QStringLiteral("id")).toObject().value(QStringLiteral("raw")).toString();
        return {};
    }
    QString collectionOf(const QString &text) const
    {
        return savedPost(text).value(QStringLiteral("collection")).toObject().value(QStringLiteral("raw")).toString();
    }
    QJsonValue preference(const QString &key) const
    {
        QFile file(preferencesPath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object().value(key) : QJsonValue();
    }

    QString windowOf(const QString &titlePattern) const
    {
        const auto found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                           QStringLiteral("--pid"), QString::number(m_app->processId()),
                                                           QStringLiteral("--name"), titlePattern});
        return found ? QString::fromLatin1(found->split('\n').value(0)) : QString();
    }

    void startApp()
    {
        QFile::remove(path(QStringLiteral("state.json")));
        m_app = std::make_unique<QProcess>();
        m_app->setProcessEnvironment(m_environment);
        m_app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app->start(QStringLiteral(STASHWELL_BINARY), {});
        QVERIFY2(m_app->waitForStarted(), qPrintable(m_app->errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(!windowOf(QStringLiteral("^Stashwell$")).isEmpty(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!state().isEmpty(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::app::LibraryWindow"), kWait);
    }

    // A click on the shelf's empty part at its bottom: the keyboard to the library window, as a
    // person gives it, without choosing a save.
    void clickLibrary()
    {
        const QRect window = libraryWindow();
        QVERIFY(!window.isEmpty());
        QVERIFY(clickAt(QPoint(window.center().x(), window.bottom() - 12)));
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::app::LibraryWindow"), kWait);
    }

    void keepFromSheet(const QString &link, const QString &text)
    {
        QTRY_COMPARE_WITH_TIMEOUT(sheet(), link + QStringLiteral(" found"), kWait);
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(sheet(), QString(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!savedPost(text).isEmpty(), kWait);
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server could be started (DISPLAY is not set): this test runs the program under Xvfb.");
        for (const char *tool : {"xdotool", "xclip", "openbox", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps installs it").arg(QLatin1String(tool))));
        QVERIFY(m_home.isValid());
        QVERIFY(m_server.listen());
        m_server.route("/someone/status/111", HttpReply::json(post(kKite.toUtf8(), "someone")));
        m_server.route("/other/status/222", HttpReply::json(post(kRain.toUtf8(), "other")));

        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(m_windowManager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(owned("WM_S0"), kStart);
        // A panel across the bottom that holds the tray, its strip kept clear of windows.
        m_panel.start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"), QStringLiteral("right"),
                       QStringLiteral("--widthtype"), QStringLiteral("percent"), QStringLiteral("--width"), QStringLiteral("100"),
                       QStringLiteral("--height"), QString::number(kPanel), QStringLiteral("--SetDockType"), QStringLiteral("true"),
                       QStringLiteral("--SetPartialStrut"), QStringLiteral("true")});
        QVERIFY(m_panel.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(owned("_NET_SYSTEM_TRAY_S0"), kStart);
        // Windows start once the window manager keeps the panel's strip clear.
        QTRY_VERIFY2_WITH_TIMEOUT((m_available = workArea()).height() == 640 - kPanel,
                                  qPrintable(QStringLiteral("work area %1 x %2").arg(m_available.width()).arg(m_available.height())), kStart);

        const QString runtime = path(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Preferences(preferencesPath()).setValue(Preferences::networkRoute, QStringLiteral("direct"));

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral(".local/share")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral(".config")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral(".cache")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        m_environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        m_environment.insert(QStringLiteral("STASHWELL_TEST_HOOKS"), QStringLiteral("1"));
        m_environment.insert(QStringLiteral("STASHWELL_TEST_API_BASE"), m_server.url(QString()).toString());
        m_environment.insert(QStringLiteral("STASHWELL_TEST_STATE"), path(QStringLiteral("state.json")));
    }

    void init()
    {
        if (m_broken)
            QSKIP("an earlier step failed");
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && !m_broken)
            qWarning().noquote() << "What the program showed:" << QJsonDocument(state()).toJson(QJsonDocument::Indented);
        m_broken = m_broken || QTest::currentTestFailed();
    }

    void theWindowFitsAboveThePanel()
    {
        startApp();
        const auto window = [this] {
            return libraryWindow();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!window().isEmpty(), kWait);
        QTRY_VERIFY2_WITH_TIMEOUT(m_available.contains(window()), "the library window reaches past the screen above the panel", kWait);
    }

    void aCopiedLinkAndCtrlV()
    {
        clickLibrary();
        QVERIFY(copy(kKiteLink));
        QVERIFY(press(QStringLiteral("ctrl+v")));
        QTRY_VERIFY_WITH_TIMEOUT(sheet().startsWith(kKiteLink + QLatin1Char(' ')), kWait);
        keepFromSheet(kKiteLink, kKite);
        QTRY_COMPARE_WITH_TIMEOUT(texts(), QStringList{kKite}, kWait);
    }

    void aLinkTypedIntoTheSheet()
    {
        clickLibrary();
        QVERIFY(press(QStringLiteral("ctrl+l")));
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::SaveLinkSheet"), kWait);
        TYPE_INTO(field(QStringLiteral("sw::SaveLinkSheet")), kRainLink);
        QVERIFY(press(QStringLiteral("Return")));
        keepFromSheet(kRainLink, kRain);
        QTRY_COMPARE_WITH_TIMEOUT(texts().size(), 2, kWait);
    }

    void aClickIntoTheSearchFieldAndAWord()
    {
        const auto search = field(QStringLiteral("sw::app::LibraryWindow"), {}, QStringLiteral("Search"));
        TYPE_INTO(search, QStringLiteral("harbour"));
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("query")).toString(), QStringLiteral("harbour"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(texts(), QStringList{kRain}, kWait);
        // Emptied as a person empties a field: all of it chosen, then deleted.
        QVERIFY(press(QStringLiteral("ctrl+a")));
        QVERIFY(press(QStringLiteral("BackSpace")));
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("query")).toString(), QString(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(texts().size(), 2, kWait);
    }

    void aCardTaggedAndNotedInTheInspector()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!cell(kKite).isEmpty(), kWait);
        QVERIFY(click(cell(kKite)));
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("focus")).toString(), QStringLiteral("sw::ShelfSurface"), kWait);
        const QString window = QStringLiteral("sw::app::LibraryWindow");
        TYPE_INTO(field(window, QStringLiteral("sw::AddTagField")), QStringLiteral("travel"));
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(tagsOf(kKite), QStringList{QStringLiteral("travel")}, kWait);

        TYPE_INTO(field(window, {}, QStringLiteral("Note")), QStringLiteral("Windy day"));
        QTRY_COMPARE_WITH_TIMEOUT(savedPost(kKite).value(QStringLiteral("note")).toString(), QStringLiteral("Windy day"), kWait);
    }

    void aCollectionMadeAndASaveDraggedIntoIt()
    {
        const QString window = QStringLiteral("sw::app::LibraryWindow");
        QJsonObject button;
        QTRY_VERIFY_WITH_TIMEOUT(!(button = widget(named(window, QStringLiteral("New Collection")))).isEmpty(), kWait);
        QVERIFY(click(button));
        TYPE_INTO(field(window, {}, QStringLiteral("Collection name")), QStringLiteral("Trips"));
        QVERIFY(press(QStringLiteral("Return")));
        QString trips;
        QTRY_VERIFY_WITH_TIMEOUT(!(trips = collectionNamed(QStringLiteral("Trips"))).isEmpty(), kWait);

        // The new collection shows, empty: back to every save, whose card is pressed, carried in
        // steps to the collection's row, and let go there.
        QJsonObject all;
        QTRY_VERIFY_WITH_TIMEOUT(!(all = sidebarRow(QStringLiteral("All Saves"))).isEmpty(), kWait);
        QVERIFY(click(all));
        QTRY_VERIFY_WITH_TIMEOUT(!cell(kKite).isEmpty(), kWait);
        QJsonObject row;
        QTRY_VERIFY_WITH_TIMEOUT(!(row = sidebarRow(QStringLiteral("Trips"))).isEmpty(), kWait);
        const QPoint from = centreOf(cell(kKite));
        const QPoint to = centreOf(row);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())}));
        QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        for (int step = 1; step <= 12; ++step) {
            const QPoint at = from + (to - from) * step / 12;
            QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("sleep"),
                             QStringLiteral("0.05")}));
        }
        QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        QTRY_COMPARE_WITH_TIMEOUT(collectionOf(kKite), trips, kWait);
        QCOMPARE(collectionOf(kRain), QString());
    }

    void theQuickSaveFromTheTray()
    {
        QVERIFY(copy(QStringLiteral("https://x.com/someone/status/333")));
        QJsonObject icon;
        QTRY_VERIFY_WITH_TIMEOUT(!(icon = state().value(QStringLiteral("points")).toObject().value(QStringLiteral("trayIcon")).toObject()).isEmpty(),
                                 kWait);
        QVERIFY(click(icon));
        // Every control of the popup on the screen above the panel.
        QTRY_VERIFY_WITH_TIMEOUT(!widgets([](const QJsonObject &item) {
                                      return item.value(QStringLiteral("window")).toString() == QStringLiteral("sw::app::QuickSavePopup");
                                  }).isEmpty(),
                                 kWait);
        for (const QJsonObject &item : widgets([](const QJsonObject &item) {
                 return item.value(QStringLiteral("window")).toString() == QStringLiteral("sw::app::QuickSavePopup");
             }))
            QVERIFY2(m_available.contains(rectOf(item)), qPrintable(item.value(QStringLiteral("name")).toString()));
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(widgets([](const QJsonObject &item) {
                                     return item.value(QStringLiteral("window")).toString() == QStringLiteral("sw::app::QuickSavePopup");
                                 }).isEmpty(),
                                 kWait);
    }

    void aProxyTypedIntoTheSettings()
    {
        clickLibrary();
        QVERIFY(press(QStringLiteral("ctrl+comma")));
        const QString window = QStringLiteral("sw::app::SettingsWindow");
        QTRY_COMPARE_WITH_TIMEOUT(active(), window, kWait);
        QJsonObject tab;
        QTRY_VERIFY_WITH_TIMEOUT(!(tab = widget(named(window, QStringLiteral("Network")))).isEmpty(), kWait);
        QVERIFY(click(tab));
        QJsonObject proxy;
        QTRY_VERIFY_WITH_TIMEOUT(!(proxy = widget(named(window, QStringLiteral("HTTP")))).isEmpty(), kWait);
        QVERIFY(click(proxy));
        const auto host = field(window, QStringLiteral("sw::InsetField"), QStringLiteral("Host"));
        const auto port = field(window, QStringLiteral("sw::InsetField"), QStringLiteral("Port"));
        TYPE_INTO(host, QStringLiteral("proxy.example"), true);
        TYPE_INTO(port, QStringLiteral("3128"), true);
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(preference(Preferences::networkRoute).toString(), QStringLiteral("http://proxy.example:3128"), kWait);
    }

    void japaneseHoldsAfterQuitAndAgain()
    {
        const QString window = QStringLiteral("sw::app::SettingsWindow");
        QJsonObject tab;
        QTRY_VERIFY_WITH_TIMEOUT(!(tab = widget(named(window, QStringLiteral("General")))).isEmpty(), kWait);
        QVERIFY(click(tab));
        QJsonObject picker;
        QTRY_VERIFY_WITH_TIMEOUT(!(picker = widget([&](const QJsonObject &item) {
                                      return named(window, QStringLiteral("Language"))(item)
                                          && item.value(QStringLiteral("role")).toInt() == int(QAccessible::ComboBox);
                                  })).isEmpty(),
                                 kWait);
        QVERIFY(click(picker));
        QJsonObject japanese;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (const QJsonValue item : state().value(QStringLiteral("menu")).toArray())
                                         if (item.toObject().value(QStringLiteral("text")).toString() == QStringLiteral("日本語"))
                                             japanese = item.toObject();
                                     return !japanese.isEmpty();
                                 }()),
                                 kWait);
        QVERIFY(click(japanese));
        QTRY_COMPARE_WITH_TIMEOUT(preference(Preferences::languages).toArray(), QJsonArray{QStringLiteral("ja")}, kWait);

        QVERIFY(press(QStringLiteral("ctrl+q")));
        QVERIFY(m_app->waitForFinished(kWait));
        QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_app->exitCode(), 0);
        startApp();
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("language")).toString(), QStringLiteral("ja"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(texts().size(), 2, kWait);
        QCOMPARE(tagsOf(kKite), QStringList{QStringLiteral("travel")});
        QVERIFY(!collectionOf(kKite).isEmpty());
        QVERIFY(press(QStringLiteral("ctrl+q")));
        QVERIFY(m_app->waitForFinished(kWait));
        QCOMPARE(m_app->exitCode(), 0);
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {m_app.get(), &m_panel, &m_windowManager}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
};

QTEST_GUILESS_MAIN(FirstMinutesTest)
#include "tst_firstminutes.moc"
