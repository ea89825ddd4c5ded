// The quick save opened from the tray of a panel at the bottom of the screen, through the real
// program under a window manager (openbox) and a tray (trayer, keeping its room): with a link
// copied, a click on the tray icon opens the popup, which lies whole inside the screen's free area
// once the link's look-up has arrived and the popup has grown for it. Run at 1280 x 720 (the
// ctest entry sets the screen).

#include "HttpServer.h"
#include "Stashwell/Preferences/Preferences.h"
#include "XDesktop.h"

#include <QJsonObject>
#include <QRect>
#include <QtTest>

using namespace sw::test;
using sw::app::Preferences;

namespace {

constexpr int kWait = 20000;

// The numbers of a line of xwininfo after `label`.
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

    AppHome m_home;
    HttpServer m_server;
    XDesktop m_desktop;
    QProcess m_app;

    QJsonObject state() const { return m_home.state(); }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X("xdotool", "xclip", "xwininfo", "openbox", "trayer");
        QVERIFY(m_home.isValid());
        QVERIFY(m_server.listen());
        m_server.route("/someone/status/111",
                       HttpReply::json(R"({"code":200,"tweet":{"text":"A kite over the hill, seen from the dunes at dusk",)"
                                       R"("created_timestamp":1700000000,"author":{"name":"Some One","screen_name":"someone"},)"
                                       R"("media":{"all":[]}}})"));

        Preferences(m_home.path(QStringLiteral(".config/Stashwell/preferences.json")))
            .setValue(Preferences::networkRoute, QStringLiteral("direct"));
        QProcessEnvironment environment = m_home.environment();
        QVERIFY(!environment.isEmpty());
        environment.insert(QStringLiteral("STASHWELL_TEST_API_BASE"), m_server.url(QString()).toString());
        // The panel keeps its room before the program reads the screen's free area.
        QVERIFY(m_desktop.start(true));
        QVERIFY(workArea().isValid() && workArea().height() < 720);
        QVERIFY(start(m_app, QStringLiteral(STASHWELL_BINARY), environment));
    }

    void popupLiesInsideTheFreeArea()
    {
        QTRY_VERIFY_WITH_TIMEOUT(state().value(QStringLiteral("points")).toObject().contains(QStringLiteral("trayIcon")), kWait);
        QVERIFY(copy(QStringLiteral("https://x.com/someone/status/111")));
        QVERIFY(click(state().value(QStringLiteral("points")).toObject().value(QStringLiteral("trayIcon")).toObject()));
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
        if (m_app.state() != QProcess::NotRunning) {
            m_app.terminate();
            if (!m_app.waitForFinished(3000))
                m_app.kill();
        }
    }
};

QTEST_GUILESS_MAIN(TrayQuickSaveTest)
#include "tst_trayquicksave.moc"
