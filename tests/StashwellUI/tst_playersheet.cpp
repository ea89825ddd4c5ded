/*
 * Checks PlayerSheet, the widget that plays one clip beside its post's author line, day and text.
 * A Rig builds the sheet around a fake playback factory and spies on its three request signals.
 * Tests press keys and buttons and read back which request fired, then check the sheet's fixed
 * width, how it shrinks into smaller rooms while keeping the video's shape, and that playback
 * starts on show and pauses on hide. The static helpers visibleText, postedText and datePattern
 * are checked directly with set fonts, locales and time zones. The shown sheet is finally handed
 * to gallery::captureAndCheck.
 */
#include "StashwellUI/Saves/AuthorLineView.h"
#include "FakePlayback.h"
#include "Gallery.h"
#include "StashwellUI/Playback/InlinePlayer.h"
#include "StashwellUI/Playback/PlayerSheet.h"
#include "StashwellUI/Controls/RoundIconButton.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Formatting.h"
#include "StashwellUI/Design/Tokens.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace sw;
using sw::test::FakeFactory;
using sw::test::FakePlayback;

namespace {

// The clip every Rig's sheet is built with; playsAtOnceAndPausesWhenDismissed checks that the fake
// playback receives exactly this URL.
const QUrl clip = QUrl::fromLocalFile(QStringLiteral("/media/Stashwell/ann_1.mp4"));

// Fixes the link, author and posted moment and varies only the text. This is why
// headerShowsAuthorAndDay can rebuild the same moment with post(QString()).
Post post(const QString &text)
{
    Post p;
    p.link = PostLink::x(Handle{QStringLiteral("Ann")}, StatusID{QStringLiteral("1")});
    p.author = Author{QStringLiteral("Ann Lee"), Handle{QStringLiteral("Ann")}, std::nullopt};
    p.text = text;
    // 2024-03-05 12:00 UTC
    p.postedAt = Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
    return p;
}

// Members are built in declaration order: the fakes first, then the sheet, then the spies, which
// need the sheet to exist. Destruction runs the other way, so the sheet goes before the factory
// its playback came from.
struct Rig {
    FakeFactory fakes;
    PlayerSheet sheet;
    QSignalSpy reveal{&sheet, &PlayerSheet::revealRequested};
    QSignalSpy open{&sheet, &PlayerSheet::openOriginalRequested};
    QSignalSpy close{&sheet, &PlayerSheet::closeRequested};

    // The factory is set only after the sheet is built. This works because no playback is made
    // until the sheet is shown, as playsAtOnceAndPausesWhenDismissed checks.
    explicit Rig(const QString &text = QStringLiteral("A video of the sea"))
        : sheet(clip, post(text))
    {
        sheet.player().setPlaybackFactory(fakes.factory());
    }
    // Escape is sent to whichever widget has focus, so the window must be active before a test
    // moves focus inside it.
    void showFocused()
    {
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
    }
};

}  // namespace

class TestPlayerSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void escapeCloses_data();
    void escapeCloses();
    void buttonsAskTheirOwnThing_data();
    void buttonsAskTheirOwnThing();
    void playsAtOnceAndPausesWhenDismissed();
    void fixedWidthAndPlayerSize();
    void fitsWithinTheRoomGiven_data();
    void fitsWithinTheRoomGiven();
    void headerShowsAuthorAndDay();
    void textIsSelectable();

    void visibleText_data();
    void visibleText();
    void postedText_data();
    void postedText();

    void gallery();
};

void TestPlayerSheet::initTestCase()
{
    // Set once for every test in the class: motion off, and the English string table, which the
    // button labels and date texts below are compared against.
    Tokens::Motion::setEnabled(false);
    StashwellUIStrings::table().loadLanguage(QStringLiteral("en"));
}

void TestPlayerSheet::escapeCloses_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("sheet") << "sheet";
    QTest::newRow("player") << "player";
    QTest::newRow("text") << "text";
    QTest::newRow("close button") << "close";
}

void TestPlayerSheet::escapeCloses()
{
    QFETCH(QString, focus);
    Rig rig;
    rig.showFocused();
    // Maps the row's name to the widget that takes focus; any name not listed falls back to the
    // sheet itself.
    QWidget *target = focus == u"player" ? static_cast<QWidget *>(&rig.sheet.player())
                      : focus == u"text" ? static_cast<QWidget *>(&rig.sheet.textLabel())
                      : focus == u"close" ? static_cast<QWidget *>(&rig.sheet.closeButton())
                                          : static_cast<QWidget *>(&rig.sheet);
    target->setFocus();
    // The key goes to whatever ended up focused, or to the sheet if nothing did, so each row tests
    // Escape from that child.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &rig.sheet, Qt::Key_Escape);
    // Escape asks for closing exactly once and fires neither of the other two requests.
    QCOMPARE(rig.close.count(), 1);
    QCOMPARE(rig.reveal.count(), 0);
    QCOMPARE(rig.open.count(), 0);
    // The sheet does not dismiss itself.
    QVERIFY(rig.sheet.isVisible());
}

void TestPlayerSheet::buttonsAskTheirOwnThing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("label");
    QTest::newRow("reveal") << 0 << "folder" << StashwellUIStrings::playerShowInFileManager();
    QTest::newRow("open original") << 1 << "safari" << StashwellUIStrings::playerOpenOriginal();
    QTest::newRow("close") << 2 << "xmark" << StashwellUIStrings::playerClose();
}

void TestPlayerSheet::buttonsAskTheirOwnThing()
{
    QFETCH(int, button);
    QFETCH(QString, symbol);
    QFETCH(QString, label);
    Rig rig;
    rig.sheet.show();
    // The row's index picks a button in this order: 0 reveal, 1 open original, 2 close, matching
    // the data rows.
    RoundIconButton *buttons[] = {&rig.sheet.revealButton(), &rig.sheet.openOriginalButton(), &rig.sheet.closeButton()};
    RoundIconButton &pressed = *buttons[button];
    QCOMPARE(pressed.symbol(), symbol);
    QCOMPARE(pressed.label(), label);
    QCOMPARE(pressed.toolTip(), label);
    // All three buttons share a diameter of 32.
    QCOMPARE(pressed.diameter(), 32.0);
    QTest::mouseClick(&pressed, Qt::LeftButton, {}, pressed.rect().center());
    // Only the clicked button's signal fires, and the sheet stays up, leaving any hiding to
    // whoever handles the request.
    QCOMPARE(rig.reveal.count(), button == 0 ? 1 : 0);
    QCOMPARE(rig.open.count(), button == 1 ? 1 : 0);
    QCOMPARE(rig.close.count(), button == 2 ? 1 : 0);
    QVERIFY(rig.sheet.isVisible());
}

void TestPlayerSheet::playsAtOnceAndPausesWhenDismissed()
{
    Rig rig;
    // No playback exists until show; then exactly one exists, made with the sheet's clip and
    // already playing.
    QCOMPARE(rig.fakes.count(), 0);
    rig.sheet.show();
    QCOMPARE(rig.fakes.count(), 1);
    FakePlayback *playback = rig.fakes.last();
    QCOMPARE(playback->source(), clip);
    QVERIFY(playback->isPlaying());
    rig.sheet.hide();
    // Hiding pauses that same playback rather than replacing or dropping it.
    QVERIFY(!playback->isPlaying());
}

void TestPlayerSheet::fixedWidthAndPlayerSize()
{
    Rig rig;
    rig.sheet.resize(1400, 900);
    rig.sheet.show();
    QCoreApplication::processEvents();
    // The 1400 by 900 asked for is ignored and the sheet stays 940 wide. The player is 940 less 24
    // on each side, which its x of 24 shows, so 892 wide, and 506 high, a shape of about 0.567.
    QCOMPARE(rig.sheet.width(), 940);
    QCOMPARE(rig.sheet.player().width(), 892);
    QCOMPARE(rig.sheet.player().height(), 506);
    QCOMPARE(rig.sheet.player().x(), 24);
}

void TestPlayerSheet::fitsWithinTheRoomGiven_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<bool>("shrinks");
    // The first room holds the full 940-wide sheet. In the others either the width (792) or the
    // height (568, 556) is too small, so the sheet must shrink.
    QTest::newRow("a large screen") << QSize(1912, 1000) << false;
    QTest::newRow("1024 x 640 with a panel") << QSize(1016, 568) << true;
    QTest::newRow("narrower than the sheet") << QSize(792, 900) << true;
    QTest::newRow("800 x 600") << QSize(792, 556) << true;
}

// Never larger than the room, the video's shape kept; the text's lines still read in the width.
void TestPlayerSheet::fitsWithinTheRoomGiven()
{
    QFETCH(QSize, room);
    QFETCH(bool, shrinks);
    // A text long enough to wrap, so a narrower sheet's taller text counts toward the height
    // checked.
    Rig rig(QStringLiteral("A video of the sea, long enough to take more than one line of the sheet when it is narrow"));
    rig.sheet.fitWithin(room);
    rig.sheet.show();
    QCoreApplication::processEvents();
    // Height is read from sizeHint, the height the sheet asks for, and width from the widget
    // itself.
    const QSize size(rig.sheet.width(), rig.sheet.sizeHint().height());
    QVERIFY2(size.width() <= room.width() && size.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(rig.sheet.width() < 940, shrinks);
    // Player height over the width inside the padding must stay within 0.01 of 506 / 892, about
    // 0.567, in every room.
    const double shape = rig.sheet.player().playerHeight() / (rig.sheet.width() - 2 * PlayerSheet::padding);
    QVERIFY2(std::abs(shape - 506.0 / 892.0) < 0.01, qPrintable(QString::number(shape)));
    QVERIFY(rig.sheet.textLabel().width() <= rig.sheet.width());
}

void TestPlayerSheet::headerShowsAuthorAndDay()
{
    Rig rig;
    const AuthorLine &line = rig.sheet.authorLine().line();
    QCOMPARE(line.author().name, QStringLiteral("Ann Lee"));
    QCOMPARE(line.size(), 34.0);
    QVERIFY(line.detail().has_value());
    // The detail is whatever postedText gives for the post's moment in the interface locale and
    // the system time zone, so this holds on a machine in any zone.
    QCOMPARE(*line.detail(), PlayerSheet::postedText(post(QString()).postedAt, Formatting::interfaceLocale(),
                                                     QTimeZone::systemTimeZone()));
    // No colon means only the day is shown, with no time of day.
    QVERIFY(!line.detail()->contains(u':'));
}

void TestPlayerSheet::textIsSelectable()
{
    // Five lines are given; the label holds only the first three, joined by two line breaks.
    Rig rig(QStringLiteral("One\nTwo\nThree\nFour\nFive"));
    QLabel &text = rig.sheet.textLabel();
    // Mouse selection is enabled, and selecting the first three characters yields just the first
    // line.
    QVERIFY(text.textInteractionFlags() & Qt::TextSelectableByMouse);
    QCOMPARE(text.text().count(u'\n'), 2);
    QVERIFY(text.text().startsWith(QStringLiteral("One\nTwo\nThree")));
    text.setSelection(0, 3);
    QCOMPARE(text.selectedText(), QStringLiteral("One"));
}

void TestPlayerSheet::visibleText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");

    // Rows count the lines shown and say whether the text was cut, which shows as a trailing
    // ellipsis (U+2026).
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    QTest::newRow("empty") << QString() << 0 << false;
    QTest::newRow("one short line") << QStringLiteral("Hello") << 1 << false;
    QTest::newRow("three lines exactly") << QStringLiteral("a\nb\nc") << 3 << false;
    // More than three lines: the first three are kept and the last of them ends in the ellipsis.
    QTest::newRow("five lines") << QStringLiteral("a\nb\nc\nd\ne") << 3 << true;
    QTest::newRow("long paragraph") << sentence.repeated(40) << 3 << true;
    QTest::newRow("two lines then long") << QStringLiteral("a\nb\n") + sentence.repeated(10) << 3 << true;
    // An empty middle line still counts as one of the three.
    QTest::newRow("blank lines kept") << QStringLiteral("a\n\nc") << 3 << false;
}

void TestPlayerSheet::visibleText()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    const QFont font = Tokens::Typography::reading.font();
    // Measured at 892, the player's width in fixedWidthAndPlayerSize, with the reading font and at
    // most three lines.
    const double width = 892;
    const QString shown = PlayerSheet::visibleText(text, font, width, 3);
    // An empty result counts as zero lines; otherwise the line count is the number of line breaks
    // plus one.
    QCOMPARE(shown.isEmpty() ? 0 : int(shown.count(u'\n')) + 1, lines);
    QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
    // Text that is not cut comes back unchanged.
    if (!cut)
        QCOMPARE(shown, text);
    const QFontMetricsF metrics(font);
    // Every shown line, ellipsis included, fits the width, with half a unit allowed for rounding.
    for (const QString &line : shown.split(u'\n'))
        QVERIFY2(metrics.horizontalAdvance(line) <= width + 0.5, qPrintable(line));
}

void TestPlayerSheet::postedText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");

    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc());
    // 22:30 UTC is 07:30 the next morning in Tokyo, nine hours ahead, but still the same evening
    // in New York, which is behind UTC.
    const QDateTime lateUtc(QDate(2024, 3, 5), QTime(22, 30), QTimeZone::utc());
    QTest::newRow("en_US") << "en_US" << QByteArray("UTC") << noon << "Mar 5, 2024";
    QTest::newRow("en_GB") << "en_GB" << QByteArray("UTC") << noon << "5 Mar 2024";
    QTest::newRow("ja") << "ja_JP" << QByteArray("UTC") << noon << "2024年3月5日";
    QTest::newRow("ko") << "ko_KR" << QByteArray("UTC") << noon << "2024년 3월 5일";
    QTest::newRow("zh_CN") << "zh_CN" << QByteArray("UTC") << noon << "2024年3月5日";
    QTest::newRow("next day in Tokyo") << "en_US" << QByteArray("Asia/Tokyo") << lateUtc << "Mar 6, 2024";
    QTest::newRow("same day in New York") << "en_US" << QByteArray("America/New_York") << lateUtc << "Mar 5, 2024";
}

void TestPlayerSheet::postedText()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    // An unknown zone id would give an invalid zone and so a wrong day, so validity is checked
    // first.
    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    QCOMPARE(PlayerSheet::postedText(Date::fromDateTime(moment), QLocale(locale), timeZone), expected);
    // The locale's pattern must use neither weekday names (ddd) nor full month names (MMMM), which
    // keeps the short forms seen in the expected texts.
    const QString pattern = PlayerSheet::datePattern(QLocale(locale));
    QVERIFY(!pattern.contains(QStringLiteral("ddd")));
    QVERIFY(!pattern.contains(QStringLiteral("MMMM")));
}

void TestPlayerSheet::gallery()
{
    Rig rig(QStringLiteral("Sunrise over the harbour, filmed from the ferry on the way in.\nSecond line of the post."));
    rig.sheet.show();
    // Puts the fake playback into a loaded state at a set position before the capture, so the
    // player shows the same timing on every run.
    rig.fakes.last()->finishLoading(42'000);
    rig.fakes.last()->reachPosition(12'000);
    QString why;
    QVERIFY2(gallery::captureAndCheck(rig.sheet, QStringLiteral("player-sheet"), &why), qPrintable(why));
}

QTEST_MAIN(TestPlayerSheet)
#include "tst_playersheet.moc"
