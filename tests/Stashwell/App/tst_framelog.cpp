// The frame log the on-screen benchmark reads: a line for each frame that painted, with the first
// input that came since the frame before, and none for a repaint request that painted nothing.

#include "Stashwell/TestHooks/FrameLog.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace sw::app;

namespace {
struct Painted : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        ++paints;
    }
};
}  // namespace

class TestFrameLog : public QObject {
    Q_OBJECT
private slots:
    void aLineAFramePainted_data()
    {
        QTest::addColumn<int>("keys");       // pressed before the repaint
        QTest::addColumn<bool>("repaint");   // whether anything is to be painted again
        QTest::addColumn<int>("lines");
        QTest::newRow("a key, then its frame") << 1 << true << 1;
        QTest::newRow("two keys, one frame") << 2 << true << 1;
        QTest::newRow("a frame of no input") << 0 << true << 1;
        QTest::newRow("a request that paints nothing") << 1 << false << 0;
    }
    void aLineAFramePainted()
    {
        QFETCH(int, keys);
        QFETCH(bool, repaint);
        QFETCH(int, lines);
        QTemporaryDir folder;
        Painted window;
        window.resize(120, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);   // the first frame goes by unlogged
        QTest::qWait(20);
        const int paintsBefore = window.paints;

        FrameLog log(folder.filePath(QStringLiteral("frames.log")));
        qApp->installEventFilter(&log);
        const double before = FrameLog::nowMs();
        for (int i = 0; i < keys; ++i) {
            QTest::keyClick(window.windowHandle(), Qt::Key_A);
            QTest::qWait(2);
        }
        if (repaint)
            window.update();
        else
            QCoreApplication::postEvent(&window, new QEvent(QEvent::UpdateRequest));
        // The frame waited for (a busy machine paints late), then a while for one too many.
        QTRY_COMPARE_WITH_TIMEOUT(window.paints - paintsBefore, lines, 10000);
        QTest::qWait(50);
        qApp->removeEventFilter(&log);
        QCOMPARE(log.frames(), lines);
        QCOMPARE(window.paints - paintsBefore, lines);

        QFile file(folder.filePath(QStringLiteral("frames.log")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> written = file.readAll().split('\n');
        QCOMPARE(written.size(), lines + 1);   // and nothing after the last line's end
        if (lines == 0)
            return;
        const QList<QByteArray> fields = written.first().split(' ');
        QCOMPARE(fields.size(), 3);
        const double input = fields[0].toDouble(), start = fields[1].toDouble(), end = fields[2].toDouble();
        if (keys == 0)
            QCOMPARE(input, -1.0);
        else   // the first key's time, not the last's: the frame answers the first
            QVERIFY(input >= before && start - input >= 2.0 * keys);
        QVERIFY(start >= before && end >= start);
    }
};

QTEST_MAIN(TestFrameLog)
#include "tst_framelog.moc"
