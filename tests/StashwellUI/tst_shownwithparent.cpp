#include "StashwellUI/Controls/ShownWithParent.h"

#include <QCursor>
#include <QTest>

#include <optional>

using namespace sw;

namespace {

class EnterCounter : public QWidget {
public:
    using QWidget::QWidget;
    int enters = 0;

protected:
    void enterEvent(QEnterEvent *event) override
    {
        ++enters;
        QWidget::enterEvent(event);
    }
};

}  // namespace

class ShownWithParentTest : public QObject {
    Q_OBJECT

private slots:
    // Shown alone under a resting pointer, in a window the pointer last moved in, a widget is
    // entered at once (Qt asked where the pointer is); shown with its parent it is not. The parent
    // is itself again once the guard ends, an inner guard's end leaving the outer one in force.
    void enterOnShow_data()
    {
        QTest::addColumn<int>("guards");        // standing while the widget shows
        QTest::addColumn<bool>("innerEnded");   // one more guard made and ended before the show
        QTest::addColumn<int>("enters");
        QTest::newRow("alone") << 0 << false << 1;
        QTest::newRow("with its parent") << 1 << false << 0;
        QTest::newRow("after a guard ended") << 0 << true << 1;
        QTest::newRow("an inner guard ended") << 1 << true << 0;
    }
    void enterOnShow()
    {
        QFETCH(int, guards);
        QFETCH(bool, innerEnded);
        QFETCH(int, enters);
        QWidget window;
        window.resize(400, 300);
        auto *parent = new QWidget(&window);
        parent->setGeometry(0, 0, 400, 300);
        auto *shown = new EnterCounter(parent);
        shown->setGeometry(100, 100, 120, 60);
        shown->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseMove(&window, QPoint(20, 20));
        QCursor::setPos(window.mapToGlobal(QPoint(150, 120)));

        std::optional<ShownWithParent> outer;
        if (guards)
            outer.emplace(parent);
        if (innerEnded)
            ShownWithParent inner(parent);
        shown->show();
        outer.reset();
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->enters, enters);
    }
};

QTEST_MAIN(ShownWithParentTest)
#include "tst_shownwithparent.moc"
