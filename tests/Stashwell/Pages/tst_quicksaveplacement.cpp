// Where the quick save's window goes: beside the tray icon it belongs to, on whichever edge the
// tray's panel stands, or near the pointer where the icon's place is unknown; always inside the
// screen's free area, whatever its height.

#include "Stashwell/Pages/QuickSave/QuickSavePopup.h"

#include <QTest>

using sw::app::QuickSavePopup;

namespace {

// Where the window lies against the anchor (the icon, or the pointer).
enum class Side { above, below, left, right, any };

}  // namespace

Q_DECLARE_METATYPE(Side)

class QuickSavePlacementTest : public QObject {
    Q_OBJECT
private slots:
    void insideTheFreeAreaBesideTheIcon_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Side>("side");
        const QSize popup(382, 542);
        // Screens of 1280 x 720 and 1920 x 1080 with a 24 pixel panel on one edge.
        QTest::newRow("tray at the bottom, right") << QRect(0, 0, 1280, 696) << QRect(1250, 698, 22, 22) << QPoint(1260, 710) << popup << Side::above;
        QTest::newRow("tray at the bottom, 1920") << QRect(0, 0, 1920, 1056) << QRect(1890, 1058, 22, 22) << QPoint(1900, 1070) << popup << Side::above;
        QTest::newRow("tray at the bottom, left") << QRect(0, 0, 1280, 696) << QRect(4, 698, 22, 22) << QPoint(10, 710) << popup << Side::above;
        QTest::newRow("tray at the top") << QRect(0, 24, 1280, 696) << QRect(1250, 1, 22, 22) << QPoint(1260, 10) << popup << Side::below;
        QTest::newRow("tray on the left") << QRect(24, 0, 1256, 720) << QRect(1, 690, 22, 22) << QPoint(10, 700) << popup << Side::right;
        QTest::newRow("tray on the right") << QRect(0, 0, 1256, 720) << QRect(1257, 300, 22, 22) << QPoint(1265, 310) << popup << Side::left;
        // A panel that keeps no room of its own: the icon lies in the free area, by its edge.
        QTest::newRow("tray at the bottom, no room kept") << QRect(0, 0, 1280, 720) << QRect(1250, 698, 22, 22) << QPoint(1260, 710) << popup << Side::above;
        QTest::newRow("tray on the right, no room kept") << QRect(0, 0, 1280, 720) << QRect(1257, 300, 22, 22) << QPoint(1265, 310) << popup << Side::left;
        // Where the tray does not tell: the pointer stands for the icon.
        QTest::newRow("icon unknown, pointer low") << QRect(0, 0, 1280, 696) << QRect() << QPoint(1260, 690) << popup << Side::above;
        QTest::newRow("icon unknown, pointer high") << QRect(0, 24, 1280, 696) << QRect() << QPoint(600, 30) << popup << Side::below;
        // Taller than the free area: its top stays in it, so that its first row is reachable.
        QTest::newRow("taller than the area") << QRect(0, 0, 1024, 616) << QRect(1000, 618, 22, 22) << QPoint(1010, 630) << QSize(382, 700) << Side::any;
        QTest::newRow("a second screen") << QRect(1280, 0, 1920, 1056) << QRect(3170, 1058, 22, 22) << QPoint(3180, 1070) << popup << Side::above;
    }

    void insideTheFreeAreaBesideTheIcon()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, icon);
        QFETCH(QPoint, pointer);
        QFETCH(QSize, size);
        QFETCH(Side, side);
        const QRect placed(QuickSavePopup::placement(size, icon, pointer, available), size);
        const QString where = QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height());
        if (size.height() <= available.height()) {
            QVERIFY2(available.contains(placed), qPrintable(where));
        } else {
            QCOMPARE(placed.top(), available.top());
            QVERIFY2(placed.left() >= available.left() && placed.right() <= available.right(), qPrintable(where));
        }
        const QRect anchor = icon.isEmpty() ? QRect(pointer, QSize(1, 1)) : icon;
        // Never over the icon (or the pointer) it belongs to.
        if (side != Side::any)
            QVERIFY2(!placed.intersects(anchor), qPrintable(where));
        switch (side) {
        case Side::above:
            QVERIFY2(placed.bottom() < anchor.top(), qPrintable(where));
            QVERIFY2(placed.left() <= anchor.right() && placed.right() >= anchor.left(), qPrintable(where));
            break;
        case Side::below:
            QVERIFY2(placed.top() > anchor.bottom(), qPrintable(where));
            QVERIFY2(placed.left() <= anchor.right() && placed.right() >= anchor.left(), qPrintable(where));
            break;
        case Side::left:
            QVERIFY2(placed.right() < anchor.left(), qPrintable(where));
            QVERIFY2(placed.top() <= anchor.bottom() && placed.bottom() >= anchor.top(), qPrintable(where));
            break;
        case Side::right:
            QVERIFY2(placed.left() > anchor.right(), qPrintable(where));
            QVERIFY2(placed.top() <= anchor.bottom() && placed.bottom() >= anchor.top(), qPrintable(where));
            break;
        case Side::any:
            break;
        }
    }
};

QTEST_GUILESS_MAIN(QuickSavePlacementTest)
#include "tst_quicksaveplacement.moc"
