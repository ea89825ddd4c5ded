#include "StashwellUI/Controls/SectionHeader.h"
#include "StashwellUI/Controls/ShownWithParent.h"
#include "StashwellUI/Controls/TextButton.h"
#include "StashwellUI/Shelf/ShelfSurface.h"
#include "StashwellUI/Shelf/ShelfTemplate.h"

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

// Counts the enter events another object's widget is sent.
class EntersOf : public QObject {
public:
    explicit EntersOf(QWidget *widget) { widget->installEventFilter(this); }
    int enters = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            ++enters;
        return false;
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

    // The widgets a keystroke in the search brings up take no enter at once from a resting
    // pointer (which would have Qt ask the window system where it is): the section header's
    // button as a search is cleared, the empty state when a letter finds nothing, and the shelf
    // when the next Backspace finds something again.
    void keystrokesBringUpWidgetsUnentered_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("the header's button") << QStringLiteral("button");
        QTest::newRow("the empty state") << QStringLiteral("empty");
        QTest::newRow("the shelf again") << QStringLiteral("shelf");
    }
    void keystrokesBringUpWidgetsUnentered()
    {
        QFETCH(QString, shown);
        QWidget window;
        window.resize(600, 400);
        auto *header = new SectionHeader(QStringLiteral("Recent"), &window);
        header->setGeometry(0, 0, 600, 40);
        header->setActionTitle(QStringLiteral("See all"));
        auto *shelf = new ShelfTemplate(&window);
        shelf->setGeometry(0, 40, 600, 360);
        if (shown == u"shelf")
            shelf->setEmpty(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *target = shown == u"empty" ? static_cast<QWidget *>(&shelf->emptyState())
                          : shown == u"shelf" ? static_cast<QWidget *>(&shelf->surface())
                                              : nullptr;
        if (!target) {
            // Placed for its title, hidden while it has no action.
            target = header->findChild<TextButton *>();
            QVERIFY(target && !header->actionButton());
        }
        QVERIFY(!target->isVisible());
        QTest::mouseMove(&window, QPoint(20, 300));
        // The pointer rests where the widget comes up.
        QCursor::setPos(target->mapToGlobal(target->rect().center()));
        EntersOf entered(target);
        if (shown == u"button")
            header->setAction([] {});
        else
            shelf->setEmpty(shown == u"empty");
        QVERIFY(target->isVisible());
        QCOMPARE(entered.enters, 0);
    }
};

QTEST_MAIN(ShownWithParentTest)
#include "tst_shownwithparent.moc"
