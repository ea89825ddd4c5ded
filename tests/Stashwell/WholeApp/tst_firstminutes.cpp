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
#include "XDesktop.h"
#include "Stashwell/Preferences/Preferences.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>

using namespace sw;
using namespace sw::test;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;   // the longest wait for any one step, in milliseconds

const QString kKiteLink = QStringLiteral("https://x.com/someone/status/111");
const QString kRainLink = QStringLiteral("https://x.com/other/status/222");
const QString kKite = QStringLiteral("A kite over the hill");
const QString kRain = QStringLiteral("Rain on the harbour");

QByteArray post(const QByteArray &text, const QByteArray &handle)
{
    return R"({"code":200,"tweet":{"text":")" + text + R"(","created_timestamp":1700000000,)"
        + R"("author":{"name":"Some One","screen_name":")" + handle + R"("}}})";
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

    AppHome m_home;
    HttpServer m_server;
    QProcessEnvironment m_environment;
    XDesktop m_desktop;
    std::unique_ptr<QProcess> m_app;
    QRect m_available;       // the screen above the panel
    bool m_broken = false;   // a step failed: the ones after it, which build on it, are skipped

    QString path(const QString &relative) const { return m_home.path(relative); }
    QString documentPath() const { return path(QStringLiteral(".local/share/Stashwell/library.json")); }
    QString preferencesPath() const { return path(QStringLiteral(".config/Stashwell/preferences.json")); }

    QJsonObject state() const { return m_home.state(); }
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
        // Clicked where it comes to stand, as a person would: a field that the last click showed
        // (the proxy's) moves while its window lays itself out again.
        for (QJsonObject before; before != found;) {
            before = found;
            QTest::qWait(300);
            found = widget(matches);
        }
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
    QJsonValue preference(const QString &key) const { return readObject(preferencesPath()).value(key); }

    void startApp()
    {
        QFile::remove(path(QStringLiteral("state.json")));
        m_app = std::make_unique<QProcess>();
        QVERIFY(start(*m_app, QStringLiteral(STASHWELL_BINARY), m_environment));
        QTRY_VERIFY_WITH_TIMEOUT(!windowOf(m_app->processId(), QStringLiteral("^Stashwell$")).isEmpty(), kWait);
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
        // Return once the sheet has the keyboard, as a person sees it: on a busy machine the
        // window manager hands it over a while after the sheet shows.
        QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::SaveLinkSheet"), kWait);
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(sheet(), QString(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!savedPost(text).isEmpty(), kWait);
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X("xdotool", "xclip", "openbox", "trayer");
        QVERIFY(m_home.isValid());
        QVERIFY(m_server.listen());
        m_server.route("/someone/status/111", HttpReply::json(post(kKite.toUtf8(), "someone")));
        m_server.route("/other/status/222", HttpReply::json(post(kRain.toUtf8(), "other")));

        QVERIFY(m_desktop.start(true));
        // Windows start once the window manager keeps the panel's strip clear.
        m_available = workArea();
        QCOMPARE(m_available.height(), 640 - XDesktop::panelHeight);

        Preferences(preferencesPath()).setValue(Preferences::networkRoute, QStringLiteral("direct"));

        m_environment = m_home.environment();
        QVERIFY(!m_environment.isEmpty());
        m_environment.insert(QStringLiteral("STASHWELL_TEST_API_BASE"), m_server.url(QString()).toString());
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
        QVERIFY(moveTo(from));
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
        // Every control of the popup on the screen above the panel. The popup grows as the copied
        // link is looked up and is placed again: where it comes to stand is what counts.
        const auto popup = [this] {
            return widgets([](const QJsonObject &item) {
                return item.value(QStringLiteral("window")).toString() == QStringLiteral("sw::app::QuickSavePopup");
            });
        };
        const auto outside = [&] {
            QStringList names;
            for (const QJsonObject &item : popup()) {
                if (!m_available.contains(rectOf(item)))
                    names << item.value(QStringLiteral("name")).toString();
            }
            return names;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!popup().isEmpty(), kWait);
        QTRY_VERIFY2_WITH_TIMEOUT(outside().isEmpty(), qPrintable(outside().join(QStringLiteral(", "))), kWait);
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
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->kill();
            m_app->waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(FirstMinutesTest)
#include "tst_firstminutes.moc"
