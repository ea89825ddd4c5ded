/*
 * Tests SaveCard, the value that lays out, hit-tests, activates and paints one saved post as a
 * card. It also tests SaveCardCache and SaveRowCache, which keep painted images under a byte
 * budget, and SaveCardView, the widget that shows one card. Cards are built from fixtures at a
 * fixed now. Tests get a Layout from a rect and a ViewState, find the Part under a point with
 * hitTest, and pass it to activate, which reports a SaveIntent or turns the state's thumbnail
 * page. Cache tests paint a frame and then prepare its image, as the shelf does, and count renders
 * and kept images to see which changes force a new image. A CardSheet grid gathers many card
 * states for one gallery capture.
 */
#include "Gallery.h"
#include "PaintTesting.h"
#include "StashwellUI/Saves/Paging.h"
#include "StashwellUI/Saves/SaveCard.h"
#include "StashwellUI/Saves/SaveCardCache.h"
#include "StashwellUI/Saves/SaveCardView.h"
#include "StashwellUI/Saves/SaveRowCache.h"
#include "SaveFixtures.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Tokens.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace sw;
using namespace sw::viewfixtures;

// Lets ShelfItem travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(sw::ShelfItem)

namespace {

// 10:00:00 UTC on a day in 2024, in seconds since the reference date.
const double tenOClock = Date::fromDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc())).sinceReference;

// A 280-wide rect as tall as a card with media; the tests take their points and edges inside it.
QRectF cardBounds() { return QRectF(0, 0, 280, SaveCard::height(true)); }

// A video post saved an hour before tenOClock. The id also names its status, so saves of different
// ids make different cards. The three-line text is what textShowsTwoLines cuts.
Save videoSave(int id = 1, bool favourite = false)
{
    return save(id, post(xLink(QStringLiteral("ann"), QString::number(id)), {video(75)},
                         QStringLiteral("First line of the post\nsecond line\nthird line")),
                tenOClock - 3600, favourite);
}

// Three images with three picture URLs, so its thumbnail has three pages and shows arrows.
ShelfItem photosItem()
{
    ShelfItem shown = item(save(5, post(xLink(QStringLiteral("bo"), QStringLiteral("5")), {image(), image(), image()})));
    shown.setPictures({url(QStringLiteral("file:///p/1.jpg")), url(QStringLiteral("file:///p/2.jpg")),
                       url(QStringLiteral("file:///p/3.jpg"))});
    return shown;
}

// Shows a card as the shelf does: a frame paints it (in place on a solid surface), and the shelf,
// idle after it, makes its image.
void show(SaveCardCache &cache, QPainter &painter, const QRectF &rect, const SaveCard &card,
          const SaveCard::ViewState &state = {}, const PicturePointer &picture = nullptr)
{
    // Paints first and then prepares at the painter's device pixel ratio, so a surface with a
    // ratio of 2 gets an image twice as wide in pixels.
    cache.paint(painter, rect, card, state, picture, nullptr);
    cache.prepare(rect.size(), painter.device()->devicePixelRatioF(), card, state, picture, nullptr);
}

// Records which intent a click reported.
struct Recorder {
    QStringList calls;
    std::optional<Action> action;
    IntentHandler intents()
    {
        // The handler holds this, so the Recorder must outlive every call to it; each test keeps
        // one on the stack beside its card.
        return [this](const SaveIntent &intent) {
            calls << QString::fromLatin1(intent.caseName());
            // Only Action intents carry an action; any other intent leaves action as it was.
            if (const auto *a = intent.as<SaveIntent::Action>())
                action = a->action;
        };
    }
};

}  // namespace

class TestSaveCard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void equality_data();
    void equality();
    void intents_data();
    void intents();
    void arrowsTurnThePageNotSelect();
    void sharedPageMemory();

    void partsByItem_data();
    void partsByItem();
    void heightIsFixedPerKind();
    void textShowsTwoLines();
    void textLinesKeepTheirPlaceWhateverTheScript_data();
    void textLinesKeepTheirPlaceWhateverTheScript();
    void hoverLiftsByOnePoint();
    void selectionStrokeWinsOverHover();

    void cacheRepaintsOnlyChangedLooks_data();
    void cacheRepaintsOnlyChangedLooks();
    void cacheKeepsTheImagesOfEachWidth();
    void aFrameOnASolidSurfaceMakesNoImage_data();
    void aFrameOnASolidSurfaceMakesNoImage();
    void cacheDrawsWhatPaintingDraws_data();
    void cacheDrawsWhatPaintingDraws();
    void cacheKeepsWithinItsBudget();
    void cacheShrinksToANewBudget_data();
    void cacheShrinksToANewBudget();
    void screensBudget_data();
    void screensBudget();

    void viewRepaintsOnlyWhenUnequal();
    void viewReportsClicks();

    void gallery();
};

// Motion off and the English table loaded for every test; cacheRepaintsOnlyChangedLooks switches
// language and puts English back.
void TestSaveCard::initTestCase()
{
    Tokens::Motion::setEnabled(false);
    StashwellUIStrings::table().loadLanguage(QStringLiteral("en"));
}

void TestSaveCard::equality_data()
{
    QTest::addColumn<ShelfItem>("oneItem");
    QTest::addColumn<ShelfItem>("otherItem");
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("otherNow");
    QTest::addColumn<bool>("otherSelected");
    QTest::addColumn<bool>("equal");

    const ShelfItem base = item(videoSave());
    const double t = tenOClock;
    QTest::newRow("same") << base << base << t << t << false << true;
    // Minutes are whole: ten o'clock plus 5 seconds and plus 59 seconds fall in the same minute,
    // so the cards are equal, while plus 59 and plus 60 cross into the next minute.
    QTest::newRow("10:00:05 and 10:00:59") << base << base << t + 5 << t + 59 << false << true;
    QTest::newRow("10:00:59 and 10:01:00") << base << base << t + 59 << t + 60 << false << false;
    QTest::newRow("a minute apart") << base << base << t << t + 60 << false << false;
    QTest::newRow("fractions within the minute") << base << base << t + 0.001 << t + 59.999 << false << true;
    // Selection, local copy, download progress, quality, favourite, cover and pictures each make
    // the cards unequal on their own.
    QTest::newRow("selection") << base << base << t << t << true << false;
    QTest::newRow("copy") << base << item(videoSave(), LocalCopy::downloading(1, 2)) << t << t << false << false;
    QTest::newRow("download progress") << item(videoSave(), LocalCopy::downloading(2, 4))
                                       << item(videoSave(), LocalCopy::downloading(3, 4)) << t << t << false << false;
    QTest::newRow("quality") << base << item(videoSave(), LocalCopy::linkOnly(), Quality::hd) << t << t << false << false;
    QTest::newRow("favourite") << base << item(videoSave(1, true)) << t << t << false << false;
    ShelfItem covered = base;
    covered.setCover(url(QStringLiteral("file:///covers/1.jpg")));
    QTest::newRow("cover") << base << covered << t << t << false << false;
    ShelfItem pictured = base;
    pictured.setPictures({url(QStringLiteral("file:///media/Stashwell/ann_1.jpg"))});
    QTest::newRow("pictures") << base << pictured << t << t << false << false;
    // Minutes are counted toward zero from the reference date: the half minutes either side of it
    // fall into the same minute.
    QTest::newRow("either side of the reference date") << base << base << -30.0 << 30.0 << false << true;
}

void TestSaveCard::equality()
{
    QFETCH(ShelfItem, oneItem);
    QFETCH(ShelfItem, otherItem);
    QFETCH(double, now);
    QFETCH(double, otherNow);
    QFETCH(bool, otherSelected);
    QFETCH(bool, equal);
    // Each pair is compared both ways, and a card always equals itself.
    const SaveCard a(oneItem, Date{now}, false);
    const SaveCard b(otherItem, Date{otherNow}, otherSelected);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QVERIFY(a == a);
}

void TestSaveCard::intents_data()
{
    QTest::addColumn<ShelfItem>("shown");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");   // the intent reported, or "" for none

    const ShelfItem plain = item(videoSave());
    const ShelfItem downloading = item(videoSave(), LocalCopy::downloading(30, 100));
    const ShelfItem trashed = item(save(2, post(xLink(QStringLiteral("a"), QStringLiteral("2")), {image()}), 0, false, 50.0));
    QTest::newRow("thumbnail") << plain << "thumbnail" << "select";
    QTest::newRow("author") << plain << "author" << "select";
    QTest::newRow("space right of the author") << plain << "header gap" << "select";
    QTest::newRow("text") << plain << "text" << "select";
    QTest::newRow("meta line") << plain << "meta" << "select";
    QTest::newRow("pill") << plain << "pill" << "action";
    // A running download's pill is hit but reports nothing.
    QTest::newRow("pill of a running download") << downloading << "pill" << "";
    QTest::newRow("trash") << plain << "trash" << "trash";
    // Three in from the left lies in the margin before the thumbnail, which starts at 8, so
    // nothing is hit.
    QTest::newRow("gap beside the thumbnail") << plain << "thumbnail margin" << "";
    QTest::newRow("outside") << plain << "outside" << "";
    // On a trashed card there is no trash button, so the point where one would sit falls inside
    // the widened pill.
    QTest::newRow("trashed: pill restores") << trashed << "pill" << "action";
    QTest::newRow("trashed: the pill takes the trash button's place") << trashed << "trash" << "action";
}

void TestSaveCard::intents()
{
    QFETCH(ShelfItem, shown);
    QFETCH(QString, where);
    QFETCH(QString, expected);
    const SaveCard card(shown, Date{tenOClock}, false);
    SaveCard::ViewState state;
    // Every test calls track on a fresh state before laying out or hit-testing with it.
    card.track(state);
    const QRectF cardRect = cardBounds();
    const SaveCard::Layout l = card.layout(cardRect, state);
    // The trash button's place on a card that has one.
    const QRectF trashPlace(cardRect.right() - SaveCard::actionPadding - SaveCard::trashSize, l.pill.top(),
                            SaveCard::trashSize, SaveCard::trashSize);
    // Points chosen inside each part: the header gap is 4 left of the source mark on its middle
    // line, and outside is 5 past the card's right edge.
    const QHash<QString, QPointF> points{
        {QStringLiteral("thumbnail"), l.thumbnail.center()},
        {QStringLiteral("author"), l.author.topLeft() + QPointF(5, 5)},
        {QStringLiteral("header gap"), QPointF(l.sourceMark.left() - 4, l.sourceMark.center().y())},
        {QStringLiteral("text"), l.text.center()},
        {QStringLiteral("meta"), l.meta.center()},
        {QStringLiteral("pill"), l.pill.center()},
        {QStringLiteral("trash"), trashPlace.center()},
        {QStringLiteral("thumbnail margin"), QPointF(cardRect.left() + 3, l.thumbnail.center().y())},
        {QStringLiteral("outside"), QPointF(cardRect.right() + 5, cardRect.center().y())},
    };
    QVERIFY(points.contains(where));
    const SaveCard::Part part = card.hitTest(cardRect, points[where], state, nullptr);
    Recorder recorder;
    // hitTest finds the part and activate turns it into at most one intent, returning whether one
    // was reported.
    const bool acted = card.activate(part, recorder.intents(), state);
    QCOMPARE(acted, !expected.isEmpty());
    QCOMPARE(recorder.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
    // An action intent carries the item's own action.
    if (expected == u"action")
        QCOMPARE(*recorder.action, shown.action());
}

void TestSaveCard::arrowsTurnThePageNotSelect()
{
    const SaveCard card(photosItem(), Date{tenOClock}, false);
    SaveCard::ViewState state;
    card.track(state);
    const QRectF cardRect = cardBounds();
    const SaveCard::Layout l = card.layout(cardRect, state);
    // Arrow centres lie markInset plus half an arrow in from each side of the thumbnail, at its
    // middle height.
    const QPointF previous(l.thumbnail.left() + MediaThumbnail::markInset + MediaThumbnail::arrowSide / 2,
                           l.thumbnail.center().y());
    const QPointF next(l.thumbnail.right() - MediaThumbnail::markInset - MediaThumbnail::arrowSide / 2,
                       l.thumbnail.center().y());
    QCOMPARE(card.hitTest(cardRect, next, state, nullptr), SaveCard::Part::nextPage);
    Recorder recorder;
    QVERIFY(card.activate(SaveCard::Part::nextPage, recorder.intents(), state));
    // Pages count from 0, so next takes page 0 to 1.
    QCOMPARE(state.thumbnail.page, 1);
    QCOMPARE(card.hitTest(cardRect, previous, state, nullptr), SaveCard::Part::previousPage);
    card.activate(SaveCard::Part::previousPage, recorder.intents(), state);
    // Going back twice from page 1 reaches 0 and then wraps to 2, the last of three pages, whose
    // picture is the third URL.
    card.activate(SaveCard::Part::previousPage, recorder.intents(), state);
    QCOMPARE(state.thumbnail.page, 2);
    // The arrows report no intent at all.
    QVERIFY(recorder.calls.isEmpty());
    QCOMPARE(card.pictureKey(state)->url, url(QStringLiteral("file:///p/3.jpg")));

    // One picture: no arrows, the whole thumbnail selects.
    const SaveCard single(item(videoSave()), Date{tenOClock}, false);
    // The same state is reused. With a single picture the arrow point is plain thumbnail, and
    // nextPage does nothing and returns false.
    QCOMPARE(single.hitTest(cardRect, next, state, nullptr), SaveCard::Part::thumbnail);
    QVERIFY(!single.activate(SaveCard::Part::nextPage, recorder.intents(), state));
}

void TestSaveCard::sharedPageMemory()
{
    QWidget window;
    Paging paging;
    // A Paging installed on the window is found by the views inside it, as the first view's
    // paging() shows.
    Paging::install(&window, &paging);
    auto *row = new QHBoxLayout(&window);
    auto *first = new SaveCardView(SaveCard(photosItem(), Date{tenOClock}, false));
    auto *second = new SaveCardView(SaveCard(photosItem(), Date{tenOClock}, true));
    row->addWidget(first);
    row->addWidget(second);
    window.resize(640, 420);
    window.show();
    QCOMPARE(first->paging(), &paging);

    // Laid out with a top of hoverLift, where the view places its card, so the arrow point matches
    // what the view hit-tests.
    const SaveCard::Layout l = first->card().layout(QRectF(0, SaveCard::hoverLift, first->width(), first->card().height()),
                                                    first->viewState());
    const QPoint next(int(l.thumbnail.right() - MediaThumbnail::markInset - MediaThumbnail::arrowSide / 2),
                      int(l.thumbnail.center().y()));
    QSignalSpy selected(first, &SaveCardView::intentRaised);
    // The arrows show only under the pointer.
    QTest::mouseMove(first, next);
    QCoreApplication::sendEvent(first, new QHoverEvent(QEvent::HoverEnter, QPointF(next), QPointF(next), QPointF()));
    QTest::mouseClick(first, Qt::LeftButton, {}, next);
    QCOMPARE(selected.count(), 0);
    // Both views show the same save id, so the page stored for it (out of 3 pictures) is read by
    // the second view too, though only the first was clicked.
    const Save::ID id = photosItem().save().id();
    QCOMPARE(paging.page(id, 3), 1);
    QCOMPARE(first->card().thumbnail().currentPage(first->viewState().thumbnail.page), 1);
    QCOMPARE(second->card().thumbnail().currentPage(second->viewState().thumbnail.page), 1);
}

void TestSaveCard::partsByItem_data()
{
    QTest::addColumn<ShelfItem>("shown");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("trash");

    // Rows give the source symbol, whether the text has room, and whether a trash button shows.
    QTest::newRow("X video") << item(videoSave()) << Symbols::xGlyph << true << true;
    QTest::newRow("web page") << item(save(3, post(webLink(QStringLiteral("https://news.example.com/a")), {page()})))
                              << "globe" << true << true;
    QTest::newRow("text post") << item(save(4, post(xLink(QStringLiteral("c"), QStringLiteral("4")))))
                               << Symbols::xGlyph << false << true;
    QTest::newRow("empty text still takes its lines")
        << item(save(6, post(xLink(QStringLiteral("d"), QStringLiteral("6")), {image()}, QString())))
        << Symbols::xGlyph << true << true;
    QTest::newRow("trashed") << item(save(7, post(xLink(QStringLiteral("e"), QStringLiteral("7")), {image()}), 0, false, 9.0))
                             << Symbols::xGlyph << true << false;
}

void TestSaveCard::partsByItem()
{
    QFETCH(ShelfItem, shown);
    QFETCH(QString, source);
    QFETCH(bool, text);
    QFETCH(bool, trash);
    const SaveCard card(shown, Date{tenOClock}, false);
    QCOMPARE(card.sourceSymbol(), source);
    QCOMPARE(card.showsText(), text);
    QCOMPARE(card.showsTrash(), trash);
    // Laid out 280 wide at the card's own height with a default state.
    const SaveCard::Layout l = card.layout(QRectF(0, 0, 280, card.height()), {});
    QCOMPARE(l.trash.has_value(), trash);
    QCOMPARE(l.text.isEmpty(), !text);
    if (text)
        QVERIFY(l.text.height() >= 2 * QFontMetricsF(Tokens::Typography::body.font()).lineSpacing());
    // Without the trash button the pill takes the row.
    QCOMPARE(l.pill.width(), trash ? 280 - 24 - 32 - 8 : 280 - 24.0);
    // With a trash button the pill is 280 − 24 − 32 − 8 = 216 wide, and without one it is 256. The
    // thumbnail sits 8 in from the card's edges: 264 by 150.
    QCOMPARE(l.thumbnail, QRectF(8, 8, 264, 150));
    // The accessible text is the author's name, a colon and a space, then the post text.
    QCOMPARE(card.accessibleText(), shown.save().post().author.name + QStringLiteral(": ") + shown.save().post().text);
    // Everything lies inside the card, in order from top to bottom.
    QVERIFY(l.body.top() >= l.thumbnail.bottom());
    // Half a unit is allowed for rounding at each end.
    QVERIFY(l.pill.top() >= l.body.bottom() + SaveCard::actionPadding - 0.5);
    QVERIFY(l.pill.bottom() <= card.height() - SaveCard::actionPadding + 0.5);
}

void TestSaveCard::heightIsFixedPerKind()
{
    const SaveCard video(item(videoSave()), Date{tenOClock}, false);
    const SaveCard text(item(save(4, post(xLink(QStringLiteral("c"), QStringLiteral("4"))))), Date{tenOClock}, false);
    QCOMPARE(video.height(), SaveCard::height(true));
    // A card's height depends only on whether it has media, not on its width or its text.
    QCOMPARE(text.height(), SaveCard::height(false));
    QVERIFY(text.height() < video.height());
    // A narrower card is not taller: the text always has two lines of room.
    const SaveCard::Layout wide = video.layout(QRectF(0, 0, 400, video.height()), {});
    const SaveCard::Layout narrow = video.layout(QRectF(0, 0, 200, video.height()), {});
    QCOMPARE(wide.pill.bottom(), narrow.pill.bottom());
}

void TestSaveCard::textShowsTwoLines()
{
    const SaveCard card(item(videoSave()), Date{tenOClock}, false);
    // At 264, the thumbnail's width, the three-line text is cut to two lines: the first whole, the
    // second ending in an ellipsis.
    const QString shown = card.shownText(264);
    QCOMPARE(shown.count(u'\n'), 1);
    QVERIFY(shown.startsWith(QStringLiteral("First line of the post\n")));
    QVERIFY(shown.endsWith(QChar(0x2026)));
}

// Each line of the text stands where a line of the body font stands: a line in another script
// (drawn in a fallback font, taller) does not push the line after it down, where it was cut off.
void TestSaveCard::textLinesKeepTheirPlaceWhateverTheScript_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Japanese first") << QStringLiteral("ラーメン カメラ 東京") << QStringLiteral("Second line words");
    QTest::newRow("Chinese first") << QStringLiteral("中文 书签 收藏") << QStringLiteral("Second line words");
    QTest::newRow("Japanese in both") << QStringLiteral("Car owl カメラ autumn") << QStringLiteral("ラーメン phone cache");
}

void TestSaveCard::textLinesKeepTheirPlaceWhateverTheScript()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QRectF rect = cardBounds();
    // The lower part of the second line's room in a card showing `text` (null unless it shows whole).
    const auto secondLine = [&](const QString &text) {
        const SaveCard card(item(save(7, post(xLink(QStringLiteral("ann"), QStringLiteral("7")), {video(75)}, text))),
                            Date{tenOClock}, false);
        const QRectF room = card.layout(rect, {}).text;
        if (card.shownText(room.width()) != text)
            return QImage();
        QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        card.paintBody(painter, rect, {}, nullptr, nullptr);
        painter.end();
        // Only the part of the room below 65% of its height is compared, where a line pushed down
        // would change the pixels.
        return image.copy(room.adjusted(0, room.height() * 0.65, 0, 0).toAlignedRect());
    };
    const QImage underLatin = secondLine(QStringLiteral("First line words\n") + second);
    QVERIFY(!underLatin.isNull());
    // The second line must paint the same pixels whether the first line is Latin or another
    // script.
    QCOMPARE(secondLine(first + u'\n' + second), underLatin);
}

void TestSaveCard::hoverLiftsByOnePoint()
{
    const SaveCard card(item(videoSave()), Date{tenOClock}, true);
    SaveCard::ViewState state;
    const QRectF cardRect = cardBounds();
    // At rest the card fills the rect; fully hovered it moves up by 1.
    QCOMPARE(card.layout(cardRect, state).card, cardRect);
    state.hovered = true;
    state.hover = 1;
    QCOMPARE(card.layout(cardRect, state).card, cardRect.translated(0, -1));
    // Halfway through the animation, halfway up.
    state.hover = 0.5;
    QCOMPARE(card.layout(cardRect, state).card.top(), -0.5);
    // Presses follow the lifted card.
    state.hover = 1;
    const SaveCard::Layout lifted = card.layout(cardRect, state);
    QCOMPARE(card.hitTest(cardRect, lifted.pill.center(), state, nullptr), SaveCard::Part::pill);
}

void TestSaveCard::selectionStrokeWinsOverHover()
{
    // The colour of the card's left edge, halfway down, as painted.
    const auto edge = [](bool selected, bool hovered) {
        const SaveCard card(item(videoSave()), Date{tenOClock}, selected);
        SaveCard::ViewState state;
        state.hovered = hovered;
        state.hover = hovered ? 1 : 0;
        QImage image(320, int(card.height()) + 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        card.paint(painter, QRectF(10, 10, 280, card.height()), state, nullptr, nullptr);
        painter.end();
        // Samples the left edge at x 10, halfway down, moved up by the 1 of the lift when hovered.
        return image.pixelColor(10, int(10 + card.height() / 2 - (hovered ? 1 : 0)));
    };
    const QColor accent = Tokens::Colors::accent();
    const QColor selectedHovered = edge(true, true);
    const QColor selectedOnly = edge(true, false);
    const QColor hoveredOnly = edge(false, true);
    // The selected edge looks the same hovered or not, and lies within 12 of the accent in red and
    // green; hover alone differs from both selection and rest.
    QCOMPARE(selectedHovered, selectedOnly);
    QVERIFY2(qAbs(selectedHovered.red() - accent.red()) < 12 && qAbs(selectedHovered.green() - accent.green()) < 12,
             qPrintable(selectedHovered.name()));
    QVERIFY(hoveredOnly != selectedOnly);
    QVERIFY(hoveredOnly != edge(false, false));
}

void TestSaveCard::cacheRepaintsOnlyChangedLooks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("renders");
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("later in the same minute") << "same minute" << false;
    QTest::newRow("the next minute") << "next minute" << true;
    // The selection shows in the border alone, drawn over the kept image.
    QTest::newRow("selection") << "selection" << false;
    // A hover lifts the kept image and draws the tinted border over it: its frames paint nothing anew.
    QTest::newRow("hover") << "hover" << false;
    QTest::newRow("hover halfway") << "hover halfway" << false;
    QTest::newRow("pointer over the body") << "body hovered" << false;
    QTest::newRow("pointer over a single picture") << "thumbnail hovered" << false;
    QTest::newRow("pointer over the pill") << "pill hovered" << true;
    QTest::newRow("pointer over the trash") << "trash hovered" << true;
    QTest::newRow("pressed pill") << "pressed" << true;
    QTest::newRow("picture arrived") << "picture" << true;
    QTest::newRow("another width") << "width" << true;
    QTest::newRow("another place, same size") << "moved" << false;
    QTest::newRow("dark appearance") << "dark" << true;
    QTest::newRow("glass surface") << "glass" << true;
    QTest::newRow("twice the pixel density") << "density" << true;
    QTest::newRow("download progress") << "progress" << true;
    QTest::newRow("another language") << "language" << true;
}

void TestSaveCard::cacheRepaintsOnlyChangedLooks()
{
    QFETCH(QString, change);
    QFETCH(bool, renders);
    SaveCardCache cache;
    QImage target(700, 800, QImage::Format_ARGB32_Premultiplied);
    const SaveCard card(item(videoSave()), Date{tenOClock + 5}, false);
    SaveCard::ViewState state;
    card.track(state);
    QRectF rect(10, 10, 280, card.height());
    {
        QPainter painter(&target);
        cache.paint(painter, rect, card, state, nullptr, nullptr);
    }
    // With nothing kept yet, painting leaves the cache empty here, and prepare then makes the
    // first image.
    QCOMPARE(cache.size(), 0);
    cache.prepare(rect.size(), 1, card, state, nullptr, nullptr);
    QCOMPARE(cache.renders(), 1);

    // next starts as the same card; each row changes one thing (next, state, picture, rect or
    // surface) and shows the card again.
    SaveCard next = card;
    PicturePointer picture;
    QImage *surface = &target;
    QImage dense(1400, 1600, QImage::Format_ARGB32_Premultiplied);
    dense.setDevicePixelRatio(2);
    const Appearance appearance = Theme::currentAppearance();
    const Surface windowSurface = Theme::currentSurface();
    if (change == u"same minute")
        next = SaveCard(item(videoSave()), Date{tenOClock + 59}, false);
    else if (change == u"next minute")
        next = SaveCard(item(videoSave()), Date{tenOClock + 60}, false);
    else if (change == u"selection")
        next = SaveCard(item(videoSave()), Date{tenOClock + 5}, true);
    else if (change == u"progress")
        next = SaveCard(item(videoSave(), LocalCopy::downloading(5, 10)), Date{tenOClock + 5}, false);
    else if (change == u"hover") {
        state.hovered = true;
        state.hover = 1;
    } else if (change == u"hover halfway") {
        state.hover = 0.5;
    } else if (change == u"body hovered") {
        state.hovered = true;
        state.hoveredPart = SaveCard::Part::body;
    } else if (change == u"thumbnail hovered") {
        state.hovered = true;
        state.hoveredPart = SaveCard::Part::thumbnail;
        state.thumbnail.hovering = true;
    } else if (change == u"pill hovered") {
        state.hoveredPart = SaveCard::Part::pill;
    } else if (change == u"trash hovered") {
        state.hoveredPart = SaveCard::Part::trash;
    } else if (change == u"pressed") {
        state.pressedPart = SaveCard::Part::pill;
    } else if (change == u"picture") {
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(Qt::red);
        picture = std::make_shared<Picture>(Picture{PictureKey{url(QStringLiteral("file:///p/1.jpg")), 900}, image, {}, {}});
    } else if (change == u"width") {
        rect.setWidth(300);
    } else if (change == u"moved") {
        rect.moveTo(300, 40);
    } else if (change == u"dark") {
        Theme::instance().setAppearance(Appearance::dark);
    } else if (change == u"glass") {
        Theme::instance().setSurface(Surface::glass);
    } else if (change == u"density") {
        surface = &dense;
    } else if (change == u"language") {
        // The same card built again in another language: its pill, meta line and trash read anew.
        QVERIFY(StashwellUIStrings::table().loadLanguage(QStringLiteral("ja")));
        next = SaveCard(item(videoSave()), Date{tenOClock + 5}, false);
    }
    {
        QPainter painter(surface);
        show(cache, painter, rect, next, state, picture);
    }
    // Language and theme are restored before the checks, because a failing QCOMPARE returns at
    // once and would leave them changed for later tests.
    StashwellUIStrings::table().loadLanguage(QStringLiteral("en"));
    Theme::instance().setAppearance(appearance);
    Theme::instance().setSurface(windowSurface);
    // renders counts images made, so 1 means the first image served the change.
    QCOMPARE(cache.renders(), renders ? 2 : 1);
    // An image of another width (in pixels) is kept beside the first; any other look replaces it.
    QCOMPARE(cache.size(), change == u"width" || change == u"density" ? 2 : 1);
}

void TestSaveCard::aFrameOnASolidSurfaceMakesNoImage_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<Surface>("surface");
    QTest::newRow("card, solid") << false << Surface::solid;
    QTest::newRow("card, glass") << false << Surface::glass;
    QTest::newRow("row, solid") << true << Surface::solid;
    QTest::newRow("row, glass") << true << Surface::glass;
}

// On a solid surface a frame paints a card or row with no image in place and keeps nothing: its
// image is made ahead of time, and the frames after draw from it. On glass the frame makes it.
void TestSaveCard::aFrameOnASolidSurfaceMakesNoImage()
{
    QFETCH(bool, row);
    QFETCH(Surface, surface);
    const Surface before = Theme::currentSurface();
    Theme::instance().setSurface(surface);
    // The guard restores the surface on every exit, failed checks included.
    const auto restore = qScopeGuard([before] { Theme::instance().setSurface(before); });
    QImage target(400, 500, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    const QImage blank = target;
    const ShelfItem shown = item(videoSave());
    const SaveCard card(shown, Date{tenOClock}, false);
    const SaveRow saveRow(shown, Date{tenOClock}, false);
    const QRectF rect = row ? QRectF(10, 10, 360, SaveRow::height) : QRectF(10, 10, 280, card.height());
    SaveCardCache cards;
    SaveRowCache rows;
    const auto frame = [&] {
        QPainter painter(&target);
        if (row)
            rows.paint(painter, rect, saveRow, {}, nullptr);
        else
            cards.paint(painter, rect, card, {}, nullptr, nullptr);
    };
    const auto renders = [&] { return row ? rows.renders() : cards.renders(); };
    frame();
    QVERIFY(target != blank);
    // On solid the frame paints in place without making an image; on glass it renders one.
    QCOMPARE(renders(), surface == Surface::glass ? 1 : 0);
    // prepare returns true only when it made a new image: on solid it makes the missing one, while
    // on glass the frame already did.
    if (row)
        QCOMPARE(rows.prepare(rect.size(), 1, saveRow, {}, nullptr), surface == Surface::solid);
    else
        QCOMPARE(cards.prepare(rect.size(), 1, card, {}, nullptr, nullptr), surface == Surface::solid);
    // Either way the second frame draws from the one image kept.
    frame();
    QCOMPARE(renders(), 1);
}

// A shelf that narrows and widens again (the inspector opening and closing beside it) draws the
// cards of the first width from the images it kept.
void TestSaveCard::cacheKeepsTheImagesOfEachWidth()
{
    SaveCardCache cache;
    QImage target(700, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    const SaveCard card(item(videoSave()), Date{tenOClock}, false);
    // The widths go back and forth, so 280 and 240 are each made once and then reused.
    for (const double width : {280.0, 240.0, 280.0, 240.0, 280.5})
        show(cache, painter, QRectF(10, 10, width, card.height()), card);
    // 280.5 points take 281 pixels: a width of their own.
    QCOMPARE(cache.renders(), 3);
    QVERIFY(cache.holds(QSizeF(280, card.height()), 1, card, {}, nullptr, nullptr));
    QVERIFY(cache.holds(QSizeF(240, card.height()), 1, card, {}, nullptr, nullptr));
    QVERIFY(!cache.holds(QSizeF(200, card.height()), 1, card, {}, nullptr, nullptr));
}

void TestSaveCard::cacheDrawsWhatPaintingDraws_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<double>("hover");
    QTest::newRow("at rest") << false << false << 0.0;
    QTest::newRow("hovered") << false << true << 1.0;
    QTest::newRow("selected") << true << false << 0.0;
    QTest::newRow("selected and hovered") << true << true << 1.0;
}

void TestSaveCard::cacheDrawsWhatPaintingDraws()
{
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(double, hover);
    // A download at 40 of 100, so the pill's progress is part of the comparison.
    const SaveCard card(item(videoSave(), LocalCopy::downloading(40, 100)), Date{tenOClock}, selected);
    SaveCard::ViewState state;
    state.hovered = hovered;
    state.hover = hover;
    const QRectF rect(12, 20, 280, card.height());
    QImage direct(320, int(card.height()) + 40, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Tokens::Colors::window());
    QImage cached = direct;
    {
        QPainter painter(&direct);
        card.paint(painter, rect, state, nullptr, nullptr);
    }
    // Drawn twice from the cache: the second time from the image kept at rest.
    SaveCardCache cache;
    {
        QPainter painter(&cached);
        SaveCard::ViewState resting;
        show(cache, painter, rect, card, resting);
        // Clears what the resting show drew, then draws the hovered or selected look from the
        // image kept at rest.
        painter.fillRect(cached.rect(), Tokens::Colors::window());
        cache.paint(painter, rect, card, state, nullptr, nullptr);
    }
    // No second render: the state's look is drawn over the kept image.
    QCOMPARE(cache.renders(), 1);
    const int worst = test::worstDifference(direct, cached);
    // Cached and direct drawing may differ by at most 8 as test::worstDifference measures it; a
    // negative result fails too.
    QVERIFY2(worst >= 0 && worst <= 8, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
}

void TestSaveCard::cacheKeepsWithinItsBudget()
{
    // Room for about three cards' images.
    const SaveCard probe(item(videoSave()), Date{tenOClock}, false);
    // One image is a row of 280 four-byte pixels times the card height plus one, rounded up. The
    // budget holds three of them and 1024 bytes more.
    const std::int64_t oneImage = std::int64_t(280 * 4) * std::int64_t(std::ceil(probe.height() + 1));
    SaveCardCache cache(oneImage * 3 + 1024);
    QImage target(300, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    for (int id = 1; id <= 10; ++id) {
        const SaveCard card(item(videoSave(id)), Date{tenOClock}, false);
        show(cache, painter, QRectF(0, 0, 280, card.height()), card);
    }
    // Ten different saves each render once, and older images are dropped so that no more than
    // three are kept.
    QCOMPARE(cache.renders(), 10);
    QVERIFY(cache.size() <= 3);
    QVERIFY(cache.size() >= 1);
    // A card larger than the whole budget is painted all the same, and not kept.
    SaveCardCache tiny(1024);
    show(tiny, painter, QRectF(0, 0, 280, probe.height()), probe);
    QCOMPARE(tiny.size(), 0);
}

void TestSaveCard::cacheShrinksToANewBudget_data()
{
    QTest::addColumn<int>("room");   // images the new budget holds
    QTest::newRow("to one image") << 1;
    QTest::newRow("to two images") << 2;
    QTest::newRow("to less than one") << 0;
    QTest::newRow("larger") << 6;
}

void TestSaveCard::cacheShrinksToANewBudget()
{
    QFETCH(int, room);
    const SaveCard probe(item(videoSave()), Date{tenOClock}, false);
    const std::int64_t oneImage = std::int64_t(280 * 4) * std::int64_t(std::ceil(probe.height() + 1));
    SaveCardCache cache(oneImage * 4 + 1024);
    QImage target(300, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    const auto paint = [&](int id) {
        const SaveCard card(item(videoSave(id)), Date{tenOClock}, false);
        show(cache, painter, QRectF(0, 0, 280, card.height()), card);
    };
    for (int id = 1; id <= 4; ++id)
        paint(id);
    QCOMPARE(cache.size(), 4);
    cache.setBudgetBytes(oneImage * room + 1024);
    // Shrinking drops images at once, down to min(room, 4): none for a room of 0, and all 4 still
    // kept for a room of 6.
    QCOMPARE(cache.size(), std::min(room, 4));
    // The most recently drawn stay: drawn again, they are not painted anew; the others are.
    int renders = cache.renders();
    // Ids are repainted from 4 down, as many as were kept. With a room of 2, ids 4 and 3 draw
    // again without a render, while the dropped id 1 renders anew.
    for (int id = 4; id > 4 - std::min(room, 4); --id)
        paint(id);
    QCOMPARE(cache.renders(), renders);
    if (room < 4) {
        paint(1);
        QCOMPARE(cache.renders(), renders + 1);
    }
    // Whatever is kept fits the budget, and new images keep within it.
    for (int id = 5; id <= 9; ++id)
        paint(id);
    // The kept images, at one image's size each, never exceed the budget even after five more
    // saves arrive.
    QVERIFY(std::int64_t(cache.size()) * oneImage <= cache.budgetBytes());
}

void TestSaveCard::screensBudget_data()
{
    QTest::addColumn<QSizeF>("viewport");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("screens");
    QTest::addColumn<qint64>("expected");
    // Rows expect width times height, in pixels at the ratio, times 4 bytes, times the screens,
    // held between a floor of 1 << 20 and a ceiling of 64 << 20. For example, 100 × 100 × 4 × 4 is
    // 160,000, under the floor, while 8000 × 6000 pixels × 4 × 4 is 768,000,000, over the ceiling.
    QTest::newRow("a small viewport takes the floor") << QSizeF(100, 100) << 1.0 << 4.0 << qint64(1 << 20);
    QTest::newRow("screens of pixels") << QSizeF(1000, 800) << 1.0 << 4.0 << qint64(1000 * 800 * 4 * 4);
    QTest::newRow("twice the density, four times the pixels") << QSizeF(1000, 800) << 2.0 << 2.0 << qint64(2000 * 1600 * 4 * 2);
    QTest::newRow("a large one stops at the ceiling") << QSizeF(4000, 3000) << 2.0 << 4.0 << qint64(64 << 20);
    QTest::newRow("an empty one takes the floor") << QSizeF(0, 0) << 1.0 << 4.0 << qint64(1 << 20);
    QTest::newRow("an invalid one takes the floor") << QSizeF(-1, -1) << 1.0 << 4.0 << qint64(1 << 20);
    QTest::newRow("an unbounded one stops at the ceiling") << QSizeF(qInf(), 10) << 1.0 << 4.0 << qint64(64 << 20);
}

void TestSaveCard::screensBudget()
{
    QFETCH(QSizeF, viewport);
    QFETCH(double, ratio);
    QFETCH(double, screens);
    QFETCH(qint64, expected);
    // The floor of 1 << 20 and the ceiling of 64 << 20 are the last two arguments.
    QCOMPARE(qint64(PaintedImageCache<int>::screensBudget(viewport, ratio, screens, 1 << 20, 64 << 20)), expected);
}

void TestSaveCard::viewRepaintsOnlyWhenUnequal()
{
    SaveCardView view(SaveCard(item(videoSave()), Date{tenOClock + 5}, false));
    view.resize(view.sizeHint());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    const int painted = view.paintCount();
    QVERIFY(painted > 0);

    // setCard returns false for a card equal to the one shown (same minute here), and it neither
    // repaints nor replaces it.
    QVERIFY(!view.setCard(SaveCard(item(videoSave()), Date{tenOClock + 59}, false)));
    QCoreApplication::processEvents();
    QCOMPARE(view.paintCount(), painted);
    // The card kept is the first one: its age may lag the clock by under a minute.
    QCOMPARE(view.card().now(), Date{tenOClock + 5});

    // A minute later the card is unequal, so setCard returns true and a repaint follows. QTRY
    // waits because the repaint comes through the event loop.
    QVERIFY(view.setCard(SaveCard(item(videoSave()), Date{tenOClock + 60}, false)));
    QTRY_VERIFY(view.paintCount() > painted);
    // A change of selection alone also counts as a change.
    QVERIFY(view.setCard(SaveCard(item(videoSave()), Date{tenOClock + 60}, true)));
}

void TestSaveCard::viewReportsClicks()
{
    const ShelfItem shown = item(videoSave());
    SaveCardView view(SaveCard(shown, Date{tenOClock}, false));
    view.resize(280, view.sizeHint().height());
    view.show();
    QList<SaveIntent> raised;
    connect(&view, &SaveCardView::intentRaised, this, [&raised](const SaveIntent &intent) { raised.append(intent); });
    const SaveCard::Layout l = view.card().layout(QRectF(0, SaveCard::hoverLift, 280, view.card().height()), {});
    QTest::mouseClick(&view, Qt::LeftButton, {}, l.thumbnail.center().toPoint());
    // Holding Ctrl on the meta line gives a select carrying that modifier.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, l.meta.center().toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, l.pill.center().toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, l.trash->center().toPoint());
    // The select carries the modifiers of its click.
    QCOMPARE(raised, (QList<SaveIntent>{SaveIntent::select(), SaveIntent::select(Qt::ControlModifier),
                                           SaveIntent::action(shown.action()), SaveIntent::trash()}));
    // A press that is let go elsewhere does nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, l.pill.center().toPoint());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, l.thumbnail.center().toPoint());
    QCOMPARE(raised.size(), 4);
}

namespace {

// Every state of the card on one sheet.
class CardSheet : public QWidget {
public:
    struct Entry {
        SaveCard card;
        SaveCard::ViewState state;
    };
    QList<Entry> entries;
    // Four columns of 260-wide cards, with 16 between and around them.
    static constexpr int columns = 4;
    static constexpr double width = 260;
    static constexpr double gap = 16;

    QSize sizeHint() const override
    {
        // Rows round up, so 11 entries give 3.
        const int rows = int((entries.size() + columns - 1) / columns);
        // Each row is as tall as a card with media, the taller kind, so shorter text-only cards
        // fit any cell. The width is 4 × (260 + 16) + 16 = 1120.
        return QSize(int(columns * (width + gap) + gap), int(rows * (SaveCard::height(true) + gap) + gap));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // On glass the background is left clear; otherwise it is filled with the window colour.
        painter.fillRect(rect(), Theme::isGlass() ? QColor(Qt::transparent) : Tokens::Colors::window());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Entry i sits in column i mod 4 and row i / 4.
            const double x = gap + double(i % columns) * (width + gap);
            const double y = gap + double(i / columns) * (SaveCard::height(true) + gap);
            entries[i].card.paint(painter, QRectF(x, y, width, entries[i].card.height()), entries[i].state, nullptr, nullptr);
        }
    }
};

}  // namespace

void TestSaveCard::gallery()
{
    CardSheet sheet;
    const Date now{tenOClock};
    SaveCard::ViewState rest;
    SaveCard::ViewState hovered;
    hovered.hovered = true;
    hovered.hover = 1;
    SaveCard::ViewState arrows = hovered;
    arrows.thumbnail.hovering = true;
    // Each entry gets its own copy of the state, tracked against its own card.
    const auto add = [&](const ShelfItem &shown, bool selected, const SaveCard::ViewState &state) {
        SaveCard card(shown, now, selected);
        SaveCard::ViewState s = state;
        card.track(s);
        sheet.entries.append({card, s});
    };
    add(item(videoSave()), false, rest);
    add(item(videoSave()), false, hovered);
    add(item(videoSave()), true, rest);
    add(item(videoSave()), true, hovered);
    add(item(videoSave(8), LocalCopy::downloading(420, 1000)), false, rest);
    // A favourite whose single file is on this computer.
    add(item(videoSave(9, true), LocalCopy::onThisComputer({LocalFile{QStringLiteral("ann_9.mp4"), 4 << 20}})), false, rest);
    // A failed download.
    add(item(videoSave(10), LocalCopy::failed(DownloadFailure{})), false, rest);
    add(item(save(11, post(xLink(QStringLiteral("t"), QStringLiteral("11")), {image()}), 0, false, 100.0)), false, rest);
    add(item(save(12, post(xLink(QStringLiteral("t"), QStringLiteral("12")), {}, QStringLiteral("Just words, a text post.")))),
             false, rest);
    add(item(save(13, post(webLink(QStringLiteral("https://news.example.com/a")), {page()},
                           QStringLiteral("How the harbour got its lighthouse back"), QStringLiteral("Harbour News")))),
        false, rest);
    // The photo card hovered with the pointer over its thumbnail, so its arrows show.
    add(photosItem(), false, arrows);
    sheet.resize(sheet.sizeHint());
    QString why;
    QVERIFY2(gallery::captureAndCheck(sheet, QStringLiteral("save-card"), &why), qPrintable(why));
}

QTEST_MAIN(TestSaveCard)
#include "tst_savecard.moc"
