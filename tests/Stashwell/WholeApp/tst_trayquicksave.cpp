// The quick save opened from the tray of a panel at the bottom of the screen, through the real
// program under a window manager (openbox) and a tray (trayer, keeping its room): with a link
// copied, a click on the tray icon opens the popup, which lies whole inside the screen's free area
// once the link's look-up has arrived and the popup has grown for it. Run at 1280 x 720 (the
// ctest entry sets the screen).

#include "HttpServer.h"
#include "Stashwell/Preferences/Preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace sw::test;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;
// The window manager and the panel starting, on a machine with every core busy.
constexpr int kStart = 60000;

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

// The numbers of a line of xprop or xwininfo after `label`.
QList<int> numbersAfter(const QByteArray &text, const QByteArray &label)
{
    QList<int> out;
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return out;
    const qsizetype end = text.indexOf('\n', at);
    for (QByteArray part : text.mid(at + label.size(), end < 0 ? -1 : end - at - label.size()).split(',')) {
        bool read = false;
        const int value = part.trimmed().toInt(&read);
        if (read)
            out.append(value);
    }
    return out;
}

// The screen's free area as the window manager tells it (the first desktop's work area).
QRect workArea()
{
    const auto out = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const QList<int> numbers = out ? numbersAfter(*out, "=") : QList<int>();
    return numbers.size() >= 4 ? QRect(numbers[0], numbers[1], numbers[2], numbers[3]) : QRect();
}

// Where a window lies on the screen.
QRect geometryOf(const QByteArray &window)
{
    const auto out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(window)});
    if (!out)
        return {};
    const QList<int> x = numbersAfter(*out, "Absolute upper-left X:");
    const QList<int> y = numbersAfter(*out, "Absolute upper-left Y:");
    const QList<int> width = numbersAfter(*out, "Width:");
    const QList<int> height = numbersAfter(*out, "Height:");
    if (x.isEmpty() || y.isEmpty() || width.isEmpty() || height.isEmpty())
        return {};
    return QRect(x[0], y[0], width[0], height[0]);
}

QString text(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

}  // namespace

class TrayQuickSaveTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    HttpServer m_server;
    QProcess m_windowManager;
    QProcess m_tray;
    QProcess m_app;

    QString path(const QString &relative) const { return m_home.filePath(relative); }
    QJsonObject state() const
    {
        QFile file(path(QStringLiteral("state.json")));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("No X server could be started (DISPLAY is not set): this test runs the program under Xvfb.");
        for (const char *tool : {"xdotool", "xclip", "xprop", "xwininfo", "openbox", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps installs it").arg(QLatin1String(tool))));
        QVERIFY(m_home.isValid());
        QVERIFY(m_server.listen());
        m_server.route("/someone/status/111",
                       HttpReply::json(R"({"code":200,"tweet":{"text":"A kite over the hill, seen from the dunes at dusk",)"
                                       R"("created_timestamp":1700000000,"author":{"name":"Some One","screen_name":"someone"},)"
                                       R"("media":{"all":[]}}})"));

        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(m_windowManager.waitForStarted());
        // A panel along the bottom with the tray at its right end, keeping its room.
        m_tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                                                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                                QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                                                QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")});
        QVERIFY(m_tray.waitForStarted());

        const QString runtime = path(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Preferences(path(QStringLiteral(".config/Stashwell/preferences.json")))
            .setValue(Preferences::networkRoute, QStringLiteral("direct"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment.insert(QStringLiteral("STASHWELL_TEST_HOOKS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("STASHWELL_TEST_API_BASE"), m_server.url(QString()).toString());
        environment.insert(QStringLiteral("STASHWELL_TEST_STATE"), path(QStringLiteral("state.json")));
        // The panel keeps its room before the program reads the screen's free area.
        QTRY_VERIFY_WITH_TIMEOUT(workArea().isValid() && workArea().height() < 720, kStart);
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(STASHWELL_BINARY), {});
        QVERIFY(m_app.waitForStarted());
    }

    void popupLiesInsideTheFreeArea()
    {
        QTRY_VERIFY_WITH_TIMEOUT(state().value(QStringLiteral("points")).toObject().contains(QStringLiteral("trayIcon")), kWait);
        QVERIFY(run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")},
                    QByteArrayLiteral("https://x.com/someone/status/111")));
        const QJsonObject icon = state().value(QStringLiteral("points")).toObject().value(QStringLiteral("trayIcon")).toObject();
        QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(icon.value(QStringLiteral("x")).toInt()),
                                                QString::number(icon.value(QStringLiteral("y")).toInt()), QStringLiteral("click"),
                                                QStringLiteral("1")}));
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("active")).toString(), QStringLiteral("sw::app::QuickSavePopup"), kWait);
        // The copied link looked up: the popup shows the post and has grown for it.
        QTRY_COMPARE_WITH_TIMEOUT(state().value(QStringLiteral("quickSave")).toString(), QStringLiteral("found"), kWait);
        const auto window = run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        QVERIFY(window);
        const QRect area = workArea();
        QVERIFY(area.isValid());
        QTRY_VERIFY2_WITH_TIMEOUT(area.contains(geometryOf(*window)),
                                  qPrintable(text(geometryOf(*window)) + QStringLiteral(" in ") + text(area)), kWait);
        // Still the popup, still open.
        QCOMPARE(state().value(QStringLiteral("active")).toString(), QStringLiteral("sw::app::QuickSavePopup"));
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_app, &m_tray, &m_windowManager}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
            }
        }
    }
};

QTEST_GUILESS_MAIN(TrayQuickSaveTest)
#include "tst_trayquicksave.moc"
