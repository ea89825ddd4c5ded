#include "StashwellUI/Controls/ShownWithParent.h"

#include <QCursor>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace sw;

namespace {

// Counts the enter events a widget receives.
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

// A window whose last mouse event landed inside it, with the pointer resting where `hidden`
// comes up when shown: what makes Qt ask where the pointer is on a show.
struct Scene {
    QWidget window;
    QWidget *parent = nullptr;
    EnterCounter *hidden = nullptr;
    EnterCounter *other = nullptr;

    Scene()
    {
        window.resize(400, 300);
        parent = new QWidget(&window);
        parent->setGeometry(0, 0, 400, 300);
        hidden = new EnterCounter(parent);
        hidden->setGeometry(100, 100, 120, 60);
        hidden->hide();
        other = new EnterCounter(parent);
        other->setGeometry(100, 100, 120, 60);
        other->hide();
        window.show();
    }
    bool settle()
    {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // A move inside the window, away from the children, then the pointer left at rest over them.
        QTest::mouseMove(&window, QPoint(20, 20));
        QCursor::setPos(window.mapToGlobal(QPoint(150, 120)));
        return true;
    }
};

}  // namespace

class ShownWithParentTest : public QObject {
    Q_OBJECT

private slots:
    // The control rows hold what the guard leaves out: shown alone under a resting pointer, a
    // widget is entered at once (Qt asked where the pointer is); shown with its parent, it is not.
    void enterOnShow_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<int>("enters");
        QTest::newRow("alone") << false << 1;
        QTest::newRow("with its parent") << true << 0;
    }
    void enterOnShow()
    {
        QFETCH(bool, guarded);
        QFETCH(int, enters);
        Scene scene;
        QVERIFY(scene.settle());
        {
            std::unique_ptr<ShownWithParent> guard(guarded ? new ShownWithParent(scene.parent) : nullptr);
            scene.hidden->show();
        }
        QVERIFY(scene.hidden->isVisible());
        QCOMPARE(scene.hidden->enters, enters);
    }

    // The parent is itself again once the guard ends, nested guards included: a widget shown after
    // them is entered as usual.
    void parentRestored()
    {
        Scene scene;
        QVERIFY(scene.settle());
        {
            const ShownWithParent outer(scene.parent);
            {
                const ShownWithParent inner(scene.parent);
            }
            // Still within the outer guard.
            scene.hidden->show();
        }
        QCOMPARE(scene.hidden->enters, 0);
        scene.other->show();
        QCOMPARE(scene.other->enters, 1);
    }
};

QTEST_MAIN(ShownWithParentTest)
#include "tst_shownwithparent.moc"
