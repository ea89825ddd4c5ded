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
#include "XDesktop.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <optional>

using namespace sw;
using namespace sw::fixtures;
using namespace sw::test;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;   // the longest wait for any one step, in milliseconds
constexpr int kSaves = 30;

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

    AppHome m_home;
    XDesktop m_desktop;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
    Opening m_open = Opening::none;   // what is open now

    QString path(const QString &relative) const { return m_home.path(relative); }
    QJsonObject state() const { return m_home.state(); }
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
            QVERIFY(click(cell));
            break;
        }
        case Opening::collectionCreator:
            QVERIFY(click(button(QStringLiteral("sw::app::LibraryWindow"), QStringLiteral("New Collection"))));
            break;
        case Opening::networkSettings:
            QVERIFY(press(QStringLiteral("ctrl+comma")));
            QTRY_COMPARE_WITH_TIMEOUT(active(), QStringLiteral("sw::app::SettingsWindow"), kWait);
            QTRY_VERIFY_WITH_TIMEOUT(!button(QStringLiteral("sw::app::SettingsWindow"), QStringLiteral("Network")).isEmpty(), kWait);
            QVERIFY(click(button(QStringLiteral("sw::app::SettingsWindow"), QStringLiteral("Network"))));
            break;
        }
        m_open = opening;
        QTRY_VERIFY_WITH_TIMEOUT(!field(name).isEmpty(), kWait);
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X("xdotool", "openbox", "trayer");
        QVERIFY(m_home.isValid());

        QVERIFY(m_desktop.start(true));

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

        const QProcessEnvironment environment = m_home.environment();
        QVERIFY(!environment.isEmpty());
        m_app = std::make_unique<QProcess>();
        QVERIFY(start(*m_app, QStringLiteral(STASHWELL_BINARY), environment));
        QTRY_VERIFY_WITH_TIMEOUT(!state().isEmpty(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("saves")).toArray().size(), kSaves, kWait);
        m_window = windowOf(m_app->processId(), QStringLiteral("^Stashwell$"));
        QVERIFY(!m_window.isEmpty());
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
        QVERIFY(clickAt(QPoint(atX, atY)));
        QTRY_VERIFY2_WITH_TIMEOUT(field(name).value(QStringLiteral("focus")).toBool(),
                                  qPrintable(QStringLiteral("the keyboard is on %1")
                                                 .arg(state().value(QStringLiteral("focus")).toString())),
                                  kWait);
        // Typed at the end of what the field holds.
        QVERIFY(press(QStringLiteral("End")));
        QVERIFY(type(typed));
        QTRY_COMPARE_WITH_TIMEOUT(field(name).value(QStringLiteral("text")).toString(), text + typed, kWait);

        // Left as it was for the next row (the search empty again: the shelf shows every save).
        for (qsizetype i = 0; i < typed.size(); ++i)
            QVERIFY(press(QStringLiteral("BackSpace")));
        QTRY_COMPARE_WITH_TIMEOUT(field(name).value(QStringLiteral("text")).toString(), text, kWait);
    }

    void cleanupTestCase()
    {
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->kill();
            m_app->waitForFinished(5000);
        }
    }
};

QTEST_GUILESS_MAIN(FieldClicksTest)
#include "tst_fieldclicks.moc"
