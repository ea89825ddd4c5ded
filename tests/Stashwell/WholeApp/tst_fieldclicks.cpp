// Every text field of the real program takes the keyboard on one click. Under a real X server with
// a window manager (openbox) and a panel along the bottom (trayer), the program runs with a home of
// its own holding a small library; each row opens what shows its field as a user would (a key, a
// click), moves the keyboard away from the field where opening put it there, clicks the field once
// with the pointer through the X server at a point inside it (its middle, and near its leading
// edge) and types a word. The word must show in that field. Where the fields are and what they
// show is read from the file the program's test hooks keep (TestStateWriter): its shown widgets,
// each found by what it says (its accessible name) and its role, as assistive technologies find
// it; the hooks never move the focus.

#include "LibraryFixtures.h"
#include "PostFixtures.h"
#include "StashKit/Archive.h"
#include "Stashwell/Preferences/Preferences.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

using namespace sw;
using namespace sw::fixtures;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;   // the longest wait for any one step, in milliseconds
constexpr int kSaves = 30;

std::optional<QByteArray> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(5000) || !process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed();
}

bool xdotool(const QStringList &arguments) { return run(QStringLiteral("xdotool"), arguments).has_value(); }
bool press(const QString &keys) { return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}); }

// Whether some client owns the X selection (a window manager WM_S0, a tray its own).
bool owned(const char *selection)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    bool found = false;
    if (!xcb_connection_has_error(x)) {
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(selection), selection), nullptr);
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

using Matches = std::function<bool(const QJsonObject &)>;

bool is(const QJsonObject &item, const char *key, const QString &value) { return item.value(QLatin1String(key)).toString() == value; }
bool editable(const QJsonObject &item) { return item.value(QStringLiteral("role")).toInt() == int(QAccessible::EditableText); }

// A text field of a window, by its accessible name.
Matches textField(const QString &window, const QString &name)
{
    return [=](const QJsonObject &item) { return editable(item) && is(item, "window", window) && is(item, "name", name); };
}

// How a row brings its field on screen.
enum class Opening { none, saveLinkSheet, inspector, collectionCreator, networkSettings };

}  // namespace

Q_DECLARE_METATYPE(Opening)

class FieldClicksTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QProcess m_windowManager;
    QProcess m_panel;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
    Opening m_open = Opening::none;   // what is open now

    QString path(const QString &relative) const { return m_home.filePath(relative); }

    QJsonObject state() const
    {
        QFile file(path(QStringLiteral("state.json")));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    // The first shown widget that matches.
    QJsonObject widget(const Matches &matches) const
    {
        for (const QJsonValue value : state().value(QStringLiteral("widgets")).toArray())
            if (matches(value.toObject()))
                return value.toObject();
        return {};
    }
    // The row's field while it shows: where it lies on screen, its "text" and whether it has the
    // keyboard ("focus").
    QJsonObject field(const QString &name) const
    {
        const QString library = QStringLiteral("sw::app::LibraryWindow");
        const QString settings = QStringLiteral("sw::app::SettingsWindow");
        if (name == u"search") {
            // The whole well (the glass and the padding take a click too), with its line's text.
            QJsonObject well = widget([](const QJsonObject &item) { return is(item, "class", QStringLiteral("sw::SearchField")); });
            const QJsonObject line = widget([](const QJsonObject &item) {
                return editable(item) && is(item, "parent", QStringLiteral("sw::SearchField"));
            });
            if (well.isEmpty() || line.isEmpty())
                return {};
            well.insert(QStringLiteral("text"), line.value(QStringLiteral("text")));
            return well;
        }
        if (name == u"link")
            return widget([](const QJsonObject &item) { return editable(item) && is(item, "window", QStringLiteral("sw::SaveLinkSheet")); });
        static const QHash<QString, std::pair<bool, QString>> named{
            {QStringLiteral("note"), {true, QStringLiteral("Note")}},
            {QStringLiteral("tag"), {true, QStringLiteral("Add tag")}},
            {QStringLiteral("collectionName"), {true, QStringLiteral("Collection name")}},
            {QStringLiteral("proxyHost"), {false, QStringLiteral("Host")}},
            {QStringLiteral("proxyPort"), {false, QStringLiteral("Port")}},
            {QStringLiteral("proxyPaste"), {false, QStringLiteral("Paste from Terminal")}},
        };
        const auto [inLibrary, accessibleName] = named.value(name);
        return accessibleName.isEmpty() ? QJsonObject() : widget(textField(inLibrary ? library : settings, accessibleName));
    }
    // A shown button of a window, by its accessible name.
    QJsonObject button(const QString &window, const QString &name) const
    {
        return widget([=](const QJsonObject &item) {
            return is(item, "window", window) && is(item, "name", name)
                && item.value(QStringLiteral("role")).toInt() == int(QAccessible::Button);
        });
    }
    QString active() const { return state().value(QStringLiteral("active")).toString(); }

    bool clickAt(int x, int y)
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                        QStringLiteral("click"), QStringLiteral("1")});
    }
    // A click in the middle of a shown widget.
    bool clickOn(const QJsonObject &item)
    {
        return !item.isEmpty()
            && clickAt(item.value(QStringLiteral("x")).toInt() + item.value(QStringLiteral("width")).toInt() / 2,
                       item.value(QStringLiteral("y")).toInt() + item.value(QStringLiteral("height")).toInt() / 2);
    }

    // The keyboard to the library window, as a click on its title would.
    void focusLibrary()
    {
        QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window}));
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::app::LibraryWindow"), kWait);
    }

    // Closes what the last row opened.
    void closeOpened()
    {
        switch (m_open) {
        case Opening::saveLinkSheet:
            QVERIFY(press(QStringLiteral("Escape")));
            QTRY_VERIFY_WITH_TIMEOUT(state().value(QStringLiteral("sheet")).isNull(), kWait);
            break;
        case Opening::collectionCreator:
            QVERIFY(press(QStringLiteral("Escape")));
            QTRY_VERIFY_WITH_TIMEOUT(field(QStringLiteral("collectionName")).isEmpty(), kWait);
            break;
        case Opening::networkSettings:
            QVERIFY(press(QStringLiteral("ctrl+w")));
            QTRY_VERIFY_WITH_TIMEOUT(field(QStringLiteral("proxyPaste")).isEmpty(), kWait);
            break;
        case Opening::inspector:
        case Opening::none:
            break;
        }
        m_open = Opening::none;
    }

    void open(Opening opening, const QString &name)
    {
        if (opening == m_open && opening != Opening::none && !field(name).isEmpty())
            return;
        closeOpened();
        if (QTest::currentTestFailed())
            return;
        // The program's window is the active one, as it is for a user who works in it.
        focusLibrary();
        if (QTest::currentTestFailed())
            return;
        switch (opening) {
        case Opening::none:
            break;
        case Opening::saveLinkSheet:
            QVERIFY(press(QStringLiteral("ctrl+l")));
            QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::SaveLinkSheet"), kWait);
            break;
        case Opening::inspector: {
            const QJsonObject cell = state().value(QStringLiteral("cells")).toArray().at(0).toObject();
            QVERIFY(!cell.isEmpty());
            QVERIFY(clickAt(cell.value(QStringLiteral("x")).toInt(), cell.value(QStringLiteral("y")).toInt()));
            break;
        }
        case Opening::collectionCreator:
            QVERIFY(clickOn(button(QStringLiteral("sw::app::LibraryWindow"), QStringLiteral("New Collection"))));
            break;
        case Opening::networkSettings:
            QVERIFY(press(QStringLiteral("ctrl+comma")));
            QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::app::SettingsWindow"), kWait);
            QTRY_VERIFY_WITH_TIMEOUT(!button(QStringLiteral("sw::app::SettingsWindow"), QStringLiteral("Network")).isEmpty(), kWait);
            QVERIFY(clickOn(button(QStringLiteral("sw::app::SettingsWindow"), QStringLiteral("Network"))));
            break;
        }
        m_open = opening;
        QTRY_VERIFY_WITH_TIMEOUT(!field(name).isEmpty(), kWait);
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server could be started (DISPLAY is not set): this test runs the program under Xvfb.");
        for (const char *tool : {"xdotool", "openbox", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps installs it").arg(QLatin1String(tool))));
        QVERIFY(m_home.isValid());

        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(m_windowManager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(owned("WM_S0"), kWait);
        // A panel along the bottom edge, which takes its strip of the screen from the windows.
        m_panel.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--widthtype"),
                                                 QStringLiteral("percent"), QStringLiteral("--width"), QStringLiteral("100"),
                                                 QStringLiteral("--height"), QStringLiteral("28"), QStringLiteral("--SetDockType"),
                                                 QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")});
        QVERIFY(m_panel.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(owned("_NET_SYSTEM_TRAY_S0"), kWait);

        // A small library, and a proxy route so that the network settings show the proxy's fields
        // (nothing is fetched: every save is already in the library).
        Library library;
        for (int n = 1; n <= kSaves; ++n)
            keepNew(library, post(xLink(QStringLiteral("someone"), QString::number(n)), {}, std::nullopt,
                                  QStringLiteral("Post number %1").arg(n)),
                    1700000000 + n, n);
        const QString data = path(QStringLiteral(".local/share/Stashwell"));
        QVERIFY(QDir().mkpath(data));
        QFile document(QDir(data).filePath(QStringLiteral("library.json")));
        QVERIFY(document.open(QIODevice::WriteOnly));
        const std::string json = Archive(std::move(library), CopyTable{}).json();
        QCOMPARE(document.write(json.data(), qint64(json.size())), qint64(json.size()));
        document.close();
        Preferences(path(QStringLiteral(".config/Stashwell/preferences.json")))
            .setValue(Preferences::networkRoute, QStringLiteral("http://127.0.0.1:9"));

        const QString runtime = path(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("STASHWELL_TEST_HOOKS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("STASHWELL_TEST_STATE"), path(QStringLiteral("state.json")));

        m_app = std::make_unique<QProcess>();
        m_app->setProcessEnvironment(environment);
        m_app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app->start(QStringLiteral(STASHWELL_BINARY), {});
        QVERIFY2(m_app->waitForStarted(), qPrintable(m_app->errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(!state().isEmpty(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("saves")).toArray().size(), kSaves, kWait);
        const auto found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                           QString::number(m_app->processId()), QStringLiteral("--name"),
                                                           QStringLiteral("^Stashwell$")});
        QVERIFY(found && !found->isEmpty());
        m_window = QString::fromLatin1(found->split('\n').value(0));
    }

    void oneClickGivesTheFieldTheKeyboard_data()
    {
        QTest::addColumn<Opening>("opening");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        const struct {
            const char *name;
            Opening opening;
            const char *typed;
        } fields[] = {
            {"search", Opening::none, "number 1"},
            {"link", Opening::saveLinkSheet, "kiwi"},
            {"note", Opening::inspector, "kiwi"},
            {"tag", Opening::inspector, "kiwi"},
            {"collectionName", Opening::collectionCreator, "kiwi"},
            {"proxyHost", Opening::networkSettings, "kiwi"},
            {"proxyPort", Opening::networkSettings, "80"},
            {"proxyPaste", Opening::networkSettings, "kiwi"},
        };
        // Each field twice: clicked in its middle, and just inside its leading edge, halfway
        // down (where a field's own padding or symbol stands).
        for (const auto &f : fields) {
            QTest::addRow("%s, middle", f.name) << f.opening << QString::fromLatin1(f.name) << QString::fromLatin1(f.typed);
            QTest::addRow("%s, leading edge", f.name) << f.opening << QString::fromLatin1(f.name) << QString::fromLatin1(f.typed);
        }
    }

    void oneClickGivesTheFieldTheKeyboard()
    {
        QFETCH(Opening, opening);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        const bool edge = QByteArray(QTest::currentDataTag()).endsWith("edge");

        open(opening, name);
        if (QTest::currentTestFailed())
            return;
        // The keyboard elsewhere first: a field that opening focused, or the last row's click,
        // would otherwise pass without the click doing anything.
        if (field(name).value(QStringLiteral("focus")).toBool()) {
            QVERIFY(press(QStringLiteral("Tab")));
            QTRY_VERIFY_WITH_TIMEOUT(!field(name).value(QStringLiteral("focus")).toBool(), kWait);
        }

        const QJsonObject before = field(name);
        const QString text = before.value(QStringLiteral("text")).toString();
        const int x = before.value(QStringLiteral("x")).toInt();
        const int y = before.value(QStringLiteral("y")).toInt();
        const int width = before.value(QStringLiteral("width")).toInt();
        const int height = before.value(QStringLiteral("height")).toInt();
        QVERIFY(width > 8 && height > 8);
        const int atX = edge ? x + 4 : x + width / 2;
        const int atY = y + height / 2;
        QVERIFY(clickAt(atX, atY));
        QTRY_VERIFY2_WITH_TIMEOUT(field(name).value(QStringLiteral("focus")).toBool(),
                                  qPrintable(QStringLiteral("the keyboard is on %1")
                                                 .arg(state().value(QStringLiteral("focus")).toString())),
                                  kWait);
        // Typed at the end of what the field holds.
        QVERIFY(press(QStringLiteral("End")));
        QVERIFY(xdotool({QStringLiteral("type"), typed}));
        QTRY_COMPARE_WITH_TIMEOUT(field(name).value(QStringLiteral("text")).toString(), text + typed, kWait);

        // Left as it was for the next row (the search empty again: the shelf shows every save).
        for (qsizetype i = 0; i < typed.size(); ++i)
            QVERIFY(press(QStringLiteral("BackSpace")));
        QTRY_COMPARE_WITH_TIMEOUT(field(name).value(QStringLiteral("text")).toString(), text, kWait);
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

QTEST_GUILESS_MAIN(FieldClicksTest)
#include "tst_fieldclicks.moc"
