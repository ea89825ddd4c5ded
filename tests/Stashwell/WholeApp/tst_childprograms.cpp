// The programs the application starts run as the user's other programs do. The real program under
// an X server (scripts/with-xvfb), with a home of its own and a fake xdg-open first on its PATH:
// "Open Original" chosen from a card's menu with the pointer starts it, as it starts the user's
// browser, and the fake one writes down the environment it was started with and whether the
// system gives it large pages. Both are what the test started the program with: the program
// changes neither for the programs it starts.

#include "Library/Library.h"
#include "LibraryFixtures.h"
#include "StashKit/Archive.h"
#include "StashKit/FileArchive.h"
#include "Stashwell/Preferences/Preferences.h"
#include "XDesktop.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace sw;
using namespace sw::fixtures;
using namespace sw::test;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;   // the longest wait for any one step, in milliseconds

// The "THP_enabled" line of a process's status: whether the system may give it large pages.
QByteArray largePagesLine(const QByteArray &status)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith("THP_enabled:"))
            return line.simplified();
    return {};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ChildProgramsTest : public QObject {
    Q_OBJECT

    AppHome m_home;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_app;

    QString path(const QString &relative) const { return m_home.path(relative); }
    QJsonObject state() const { return m_home.state(); }
    QJsonObject menuItem(const QString &text) const
    {
        for (const QJsonValue item : state().value(QStringLiteral("menu")).toArray())
            if (item.toObject().value(QStringLiteral("text")).toString() == text)
                return item.toObject();
        return {};
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X("xdotool");
        QVERIFY(m_home.isValid());

        // Saves on X, whose originals their menus open (the latest shows apart, on no card).
        Library library;
        for (int i = 1; i <= 3; ++i)
            keepNew(library, postOnX(QStringLiteral("someone"), QString::number(1000 + i), QStringLiteral("Post %1").arg(i)),
                    Date::now().sinceReference - 60.0 * i, i);
        QVERIFY(FileArchive(path(QStringLiteral(".local/share/Stashwell"))).store(Archive(std::move(library), {})).has_value());
        Preferences preferences(path(QStringLiteral(".config/Stashwell/preferences.json")));
        preferences.setValue(Preferences::networkRoute, QStringLiteral("direct"));

        // The fake xdg-open: its own environment as it was started, and its status.
        const QString bin = path(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QFile script(QDir(bin).filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        const QString out = path(QStringLiteral("opened"));
        script.write(QStringLiteral("#!/bin/sh\ncat /proc/$$/environ > '%1.environ'\ncat /proc/$$/status > '%1.status'\n"
                                    "printf '%s' \"$1\" > '%1.url'\nmv '%1.url' '%1'\n")
                         .arg(out)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        m_environment = m_home.environment();
        QVERIFY(!m_environment.isEmpty());
        m_environment.insert(QStringLiteral("PATH"), bin + u':' + m_environment.value(QStringLiteral("PATH")));
        m_environment.remove(QStringLiteral("BROWSER"));
        m_environment.remove(QStringLiteral("DEFAULT_BROWSER"));
    }

    void aProgramOpenedForALinkRunsAsTheProgramWasStarted()
    {
        m_app = std::make_unique<QProcess>();
        QVERIFY(start(*m_app, QStringLiteral(STASHWELL_BINARY), m_environment));
        QJsonArray cells;
        QTRY_VERIFY_WITH_TIMEOUT(!(cells = state().value(QStringLiteral("cells")).toArray()).isEmpty(), kWait);

        // The card's menu, by a right click on it, and its "Open Original".
        QVERIFY(click(cells.at(0).toObject(), 3));
        QJsonObject open;
        QTRY_VERIFY_WITH_TIMEOUT(!(open = menuItem(QStringLiteral("Open Original"))).isEmpty(), kWait);
        QVERIFY(click(open));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(QStringLiteral("opened"))), kWait);
        QVERIFY(readAll(path(QStringLiteral("opened"))).startsWith("https://x.com/someone/status/100"));

        QStringList seen = QString::fromLocal8Bit(readAll(path(QStringLiteral("opened.environ")))).split(u'\0', Qt::SkipEmptyParts);
        QStringList given = m_environment.toStringList();
        seen.sort();
        given.sort();
        QCOMPARE(seen, given);
        QFile own(QStringLiteral("/proc/self/status"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray expected = largePagesLine(own.readAll());
        if (expected.isEmpty())
            QSKIP("this system's processes tell nothing of large pages");
        QCOMPARE(largePagesLine(readAll(path(QStringLiteral("opened.status")))), expected);
    }

    void cleanupTestCase()
    {
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->terminate();
            if (!m_app->waitForFinished(10000)) {
                m_app->kill();
                m_app->waitForFinished(5000);
            }
        }
    }
};

QTEST_GUILESS_MAIN(ChildProgramsTest)
#include "tst_childprograms.moc"
