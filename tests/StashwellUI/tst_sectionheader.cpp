/*
 * Tests a section header widget that shows a title, an optional detail and, once it has both an
 * action title and an action, a trailing text button. Each test builds a header and sets its
 * parts. It sizes the header from its own size hint and shows it through the shared test helpers,
 * then checks layout, clicks or repaints. The repaint test records paint regions with an event
 * filter and compares grabs taken before and after a detail change.
 */
#include "ControlTesting.h"
#include "StashwellUI/Controls/SectionHeader.h"
#include "StashwellUI/Controls/TextButton.h"

#include <QPaintEvent>

using namespace sw;

class TestSectionHeader : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase before every other test function, so the controls are prepared
    // once for all of them.
    void initTestCase() { test::prepareControls(); }
    void buttonNeedsTitleAndAction_data();
    void buttonNeedsTitleAndAction();
    void buttonRunsTheAction();
    void buttonSitsOnTheTitleBaselineAtTheTrailingEdge();
    void aNewDetailRepaintsTheDetailAlone_data();
    void aNewDetailRepaintsTheDetailAlone();
};

// The four rows cover every combination of the two settings, and only the last should produce a
// button.
void TestSectionHeader::buttonNeedsTitleAndAction_data()
{
    QTest::addColumn<bool>("withTitle");
    QTest::addColumn<bool>("withAction");
    QTest::newRow("title alone") << false << false;
    QTest::newRow("action title without action") << true << false;
    QTest::newRow("action without action title") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSectionHeader::buttonNeedsTitleAndAction()
{
    QFETCH(bool, withTitle);
    QFETCH(bool, withAction);
    SectionHeader header(QStringLiteral("Recently added"));
    const QSize alone = header.sizeHint();
    if (withTitle)
        header.setActionTitle(QStringLiteral("Show all"));
    if (withAction)
        header.setAction([] {});
    // The button exists, and widens the size hint, only when both title and action are set; the
    // "action title without action" row, for example, expects no button and an unchanged width.
    const bool shows = withTitle && withAction;
    QCOMPARE(header.actionButton() != nullptr, shows);
    QCOMPARE(header.sizeHint().width() > alone.width(), shows);
    if (shows)
        QCOMPARE(test::accessibleName(header.actionButton()), QStringLiteral("Show all"));
}

void TestSectionHeader::buttonRunsTheAction()
{
    SectionHeader header(QStringLiteral("Recently added"));
    header.setDetail(QStringLiteral("12"));
    int runs = 0;
    header.setActionTitle(QStringLiteral("Show all"));
    header.setAction([&runs] { ++runs; });
    // The height comes from the header's own hint, so the button is laid out at full size before
    // it is clicked.
    header.resize(400, header.sizeHint().height());
    QVERIFY(test::showWidget(header));
    TextButton *button = header.actionButton();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(runs, 1);
    // A disabled button must swallow the click, so the count stays at one.
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(runs, 1);
}

void TestSectionHeader::buttonSitsOnTheTitleBaselineAtTheTrailingEdge()
{
    SectionHeader header(QStringLiteral("Recently added"));
    header.setActionTitle(QStringLiteral("Show all"));
    header.setAction([] {});
    header.resize(500, header.sizeHint().height());
    QVERIFY(test::showWidget(header));
    TextButton *button = header.actionButton();
    // QRect::right() is left plus width minus one, so this puts the button flush with the header's
    // last pixel column.
    QCOMPARE(button->geometry().right(), header.width() - 1);
    // The expected baseline is the section font's ascent below a fixed offset of 8. The button's
    // top plus its own baseline must land within one pixel of it, which allows for rounding.
    const double titleBaseline = 8 + QFontMetricsF(Tokens::Typography::section.font()).ascent();
    QVERIFY(std::abs(button->y() + button->baseline() - titleBaseline) <= 1);
}

void TestSectionHeader::aNewDetailRepaintsTheDetailAlone_data()
{
    QTest::addColumn<QString>("before");   // empty: no detail
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("withButton");
    QTest::newRow("a shorter count") << QStringLiteral("12,480 saves") << QStringLiteral("7 saves") << false;
    QTest::newRow("a longer count") << QStringLiteral("7 saves") << QStringLiteral("12,480 saves") << false;
    QTest::newRow("a count comes") << QString() << QStringLiteral("31 saves") << false;
    QTest::newRow("the count goes") << QStringLiteral("31 saves") << QString() << false;
    QTest::newRow("beside the button") << QStringLiteral("9 saves") << QStringLiteral("1,024 saves") << true;
}

// A search's count changes with each letter: what changed on screen is painted again, the title
// beside it is not.
void TestSectionHeader::aNewDetailRepaintsTheDetailAlone()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, withButton);
    // An empty column value becomes nullopt, so the "comes" and "goes" rows add or remove the
    // detail entirely.
    const auto detail = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
    SectionHeader header(QStringLiteral("Matching saves"));
    header.setDetail(detail(before));
    if (withButton) {
        header.setActionTitle(QStringLiteral("Show all"));
        header.setAction([] {});
    }
    header.resize(500, header.sizeHint().height());
    QVERIFY(test::showWidget(header));
    // Every pixel is later compared against this grab, taken before the change.
    const QImage was = header.grab().toImage();

    // Collects the union of every paint region the header receives; returning false lets the paint
    // event through, so the header still draws.
    struct Regions : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } regions;
    // The filter is installed only after the first grab, so the initial paint is not counted.
    header.installEventFilter(&regions);
    header.setDetail(detail(after));
    // Repaints asked for with update() arrive later through the event loop, so this waits until at
    // least one paint has been seen.
    QTRY_VERIFY(!regions.painted.isEmpty());
    header.removeEventFilter(&regions);

    const QImage now = header.grab().toImage();
    QCOMPARE(now.size(), was.size());
    int changed = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (now.pixel(x, y) != was.pixel(x, y)) {
                ++changed;
                // Each differing pixel must lie inside a painted region; otherwise the header
                // changed on screen without being repainted there.
                QVERIFY2(regions.painted.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2 changed unpainted").arg(x).arg(y)));
            }
    // Guards against a vacuous pass where the detail change drew nothing new.
    QVERIFY(changed > 0);
    // The title's first letters, and the button, stand as they stood.
    QVERIFY(!regions.painted.intersects(QRect(0, 0, 30, header.height())));
    if (withButton)
        QVERIFY(!regions.painted.intersects(header.actionButton()->geometry()));
}

QTEST_MAIN(TestSectionHeader)
#include "tst_sectionheader.moc"
