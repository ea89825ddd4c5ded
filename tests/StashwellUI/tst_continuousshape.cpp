/*
 * Checks the rounded shapes that ContinuousShape builds and the card shadow that CardShadow draws
 * from them. ContinuousShape::rect is tested for its bounds, for smooth turning along the outline,
 * for cut and mirror-symmetric corners, for a corner that eases in earlier than a circular one,
 * and for degenerate input. capsule, strokeInside and inside (a region of whole pixels the fill
 * covers) are checked by sampling paths or painted images. CardShadow::image is compared pixel for
 * pixel with a three-pass box blur worked out the plain way. CardShadow::paint is compared with
 * painting done without a left-out rectangle, and with drawing its coverage image at the same
 * opacity.
 */
#include "StashwellUI/Design/CardShadow.h"
#include "StashwellUI/Design/ContinuousShape.h"

#include "PaintTesting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace sw;

// Each slot ending in _data fills the table that QtTest reads, row by row, for the slot of the
// same name.
class TestContinuousShape : public QObject {
    Q_OBJECT
private slots:
    void boundsAreTheRectangle_data();
    void boundsAreTheRectangle();
    void outlineHasNoKinks_data();
    void outlineHasNoKinks();
    void cornersAreCutAndSymmetric_data();
    void cornersAreCutAndSymmetric();
    void cornerEasesInEarlierThanACircle();
    void degenerateInput_data();
    void degenerateInput();
    void capsuleHasRoundEnds();
    void strokeStaysInside();
    void insideIsWhollyCovered_data();
    void insideIsWhollyCovered();
    void shadowLeftOutWhereCovered_data();
    void shadowLeftOutWhereCovered();
    void shadowIsTheMeanOfEachWindow_data();
    void shadowIsTheMeanOfEachWindow();
    void shadowDrawsItsCoverageAtItsOpacity_data();
    void shadowDrawsItsCoverageAtItsOpacity();
};

namespace {

// Shared rows for three tests. They cover an origin off zero, a radius of 40 on a height of 30, a
// short side that limits the easing, a 34-pixel square with radius 10.2, and a tall shape with a
// negative origin.
void addShapes()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("radius");
    QTest::newRow("card") << QRectF(0, 0, 220, 300) << 18.0;
    QTest::newRow("offset well") << QRectF(12.5, 30, 140, 32) << 10.0;
    QTest::newRow("radius above half the height") << QRectF(0, 0, 120, 30) << 40.0;
    QTest::newRow("easing squeezed by a short side") << QRectF(0, 0, 100, 34) << 14.0;
    QTest::newRow("square avatar") << QRectF(0, 0, 34, 34) << 10.2;
    QTest::newRow("tall") << QRectF(-20, -40, 30, 200) << 8.0;
}

}  // namespace

void TestContinuousShape::boundsAreTheRectangle_data() { addShapes(); }

void TestContinuousShape::boundsAreTheRectangle()
{
    QFETCH(QRectF, rect);
    QFETCH(double, radius);
    const QPainterPath path = ContinuousShape::rect(rect, radius);
    const QRectF bounds = path.boundingRect();
    // Each edge of the bounding box must lie within 1e-6 of the rectangle's edge. So the corners
    // may be cut, but the straight sides still reach the rectangle exactly.
    QVERIFY2(std::abs(bounds.left() - rect.left()) < 1e-6 && std::abs(bounds.right() - rect.right()) < 1e-6 &&
                 std::abs(bounds.top() - rect.top()) < 1e-6 && std::abs(bounds.bottom() - rect.bottom()) < 1e-6,
             qPrintable(QStringLiteral("bounds %1,%2 %3x%4")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
    // The centre being inside shows that the path encloses a filled area rather than an empty or
    // inverted one.
    QVERIFY(path.contains(rect.center()));
}

void TestContinuousShape::outlineHasNoKinks_data() { addShapes(); }

// Walking the outline, the direction turns smoothly everywhere: a misplaced control point
// would show as a sudden turn.
void TestContinuousShape::outlineHasNoKinks()
{
    QFETCH(QRectF, rect);
    QFETCH(double, radius);
    const QPainterPath path = ContinuousShape::rect(rect, radius);
    // 4000 samples keep each step short enough that a smooth curve turns well under the 6-degree
    // limit per step.
    const int samples = 4000;
    double previous = path.angleAtPercent(0);
    double turned = 0;
    for (int i = 1; i <= samples; ++i) {
        const double angle = path.angleAtPercent(static_cast<double>(i) / samples);
        double step = angle - previous;
        // angleAtPercent gives degrees in [0, 360), so the step is wrapped into (-180, 180]. Going
        // from 359 to 1 then counts as a turn of +2, not -358.
        while (step > 180)
            step -= 360;
        while (step < -180)
            step += 360;
        QVERIFY2(std::abs(step) < 6, qPrintable(QStringLiteral("turn of %1 degrees at %2").arg(step).arg(i)));
        turned += step;
        previous = angle;
    }
    // One full turn around the shape.
    QVERIFY2(std::abs(std::abs(turned) - 360) < 8, qPrintable(QString::number(turned)));
}

void TestContinuousShape::cornersAreCutAndSymmetric_data() { addShapes(); }

void TestContinuousShape::cornersAreCutAndSymmetric()
{
    QFETCH(QRectF, rect);
    QFETCH(double, radius);
    const QPainterPath path = ContinuousShape::rect(rect, radius);
    // A point 0.3 in from each corner must fall outside, so all four corners are cut.
    const QPointF inset(0.3, 0.3);
    QVERIFY(!path.contains(rect.topLeft() + inset));
    QVERIFY(!path.contains(rect.topRight() + QPointF(-0.3, 0.3)));
    QVERIFY(!path.contains(rect.bottomLeft() + QPointF(0.3, -0.3)));
    QVERIFY(!path.contains(rect.bottomRight() - inset));
    // Mirror symmetry across both axes.
    const QPointF c = rect.center();
    for (int i = 0; i <= 40; ++i) {
        for (int j = 0; j <= 40; ++j) {
            // A 41 by 41 grid is squeezed by 0.999 and shifted by 0.0005 of each side, which keeps
            // it off the exact edges. For a width of 220, column 0 sits 0.11 from the left and
            // column 40 sits 219.89 from it.
            const QPointF p(rect.left() + rect.width() * i / 40.0 * 0.999 + 0.0005 * rect.width(),
                            rect.top() + rect.height() * j / 40.0 * 0.999 + 0.0005 * rect.height());
            const QPointF mirrored(2 * c.x() - p.x(), p.y());
            const QPointF flipped(p.x(), 2 * c.y() - p.y());
            // Points very close to the outline may fall either way by rounding; skip those.
            QPainterPathStroker stroker;
            // A band 0.02 wide around the outline marks the points that are too close to call.
            stroker.setWidth(0.02);
            if (stroker.createStroke(path).contains(p))
                continue;
            QCOMPARE(path.contains(mirrored), path.contains(p));
            QCOMPARE(path.contains(flipped), path.contains(p));
        }
    }
}

// Where a circular corner of the same radius has just met the straight edge, the continuous
// corner has already begun to curve away from it; at the corner's diagonal the two agree.
void TestContinuousShape::cornerEasesInEarlierThanACircle()
{
    const QRectF rect(0, 0, 200, 200);
    const double r = 20;
    const QPainterPath continuous = ContinuousShape::rect(rect, r);
    QPainterPath circular;
    circular.addRoundedRect(rect, r, r);
    // At x = 19.5, a circular arc of radius 20 lies only 20 - sqrt(400 - 0.25) ≈ 0.006 below the
    // top edge. So y = 0.12 is inside the circle, while the continuous corner must already have
    // left the edge there.
    const QPointF nearEdge(r - 0.5, 0.12);   // just past where the circular arc meets the top edge
    QVERIFY(circular.contains(nearEdge));
    QVERIFY(!continuous.contains(nearEdge));
    // On the diagonal both follow the same circle.
    const double onArc = r - r / std::numbers::sqrt2;
    QVERIFY(continuous.contains(QPointF(onArc + 0.2, onArc + 0.2)));
    QVERIFY(!continuous.contains(QPointF(onArc - 0.2, onArc - 0.2)));
    // Far enough along the edge the outline is straight.
    QVERIFY(continuous.contains(QPointF(1.6 * r + 0.5, 0.05)));
}

void TestContinuousShape::degenerateInput_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("plainRectangle");
    // A zero, negative, NaN or infinite radius must give square corners. The point 0.1 in from the
    // corner then lies inside.
    QTest::newRow("zero radius") << QRectF(0, 0, 50, 20) << 0.0 << false << true;
    QTest::newRow("negative radius") << QRectF(0, 0, 50, 20) << -4.0 << false << true;
    QTest::newRow("NaN radius") << QRectF(0, 0, 50, 20) << std::nan("") << false << true;
    QTest::newRow("infinite radius") << QRectF(0, 0, 50, 20) << std::numeric_limits<double>::infinity() << false << true;
    // A zero width must give an empty path, whatever the radius.
    QTest::newRow("empty rectangle") << QRectF(5, 5, 0, 20) << 4.0 << true << false;
    // The rectangle (50, 20, -50, -20) normalises to (0, 0, 50, 20). Its radius of 4 cuts the
    // corner, so the point 0.1 in from the corner is outside.
    QTest::newRow("negative size is normalised") << QRectF(50, 20, -50, -20) << 4.0 << false << false;
}

void TestContinuousShape::degenerateInput()
{
    QFETCH(QRectF, rect);
    QFETCH(double, radius);
    QFETCH(bool, empty);
    QFETCH(bool, plainRectangle);
    const QPainterPath path = ContinuousShape::rect(rect, radius);
    QCOMPARE(path.isEmpty(), empty);
    if (empty)
        return;
    // The bounding box must equal the normalised rectangle exactly; no tolerance is allowed here.
    QCOMPARE(path.boundingRect(), rect.normalized());
    QCOMPARE(path.contains(rect.normalized().topLeft() + QPointF(0.1, 0.1)), plainRectangle);
}

void TestContinuousShape::capsuleHasRoundEnds()
{
    const QRectF rect(0, 0, 100, 20);
    const QPainterPath capsule = ContinuousShape::capsule(rect);
    QCOMPARE(capsule.boundingRect(), rect);
    // The ends are half circles of radius 10 around (10, 10) and (90, 10).
    QVERIFY(capsule.contains(QPointF(2, 10)));
    QVERIFY(!capsule.contains(QPointF(2.5, 3)));    // 10.6 from the centre
    QVERIFY(capsule.contains(QPointF(4, 4.5)));     // 8.1 from the centre
    QVERIFY(capsule.contains(QPointF(97.5, 10)));
    QVERIFY(!capsule.contains(QPointF(97.5, 17)));
    // A tall capsule rounds the top and bottom.
    const QPainterPath tall = ContinuousShape::capsule(QRectF(0, 0, 20, 100));
    QVERIFY(!tall.contains(QPointF(3, 2.5)));
    QVERIFY(tall.contains(QPointF(10, 2)));
}

void TestContinuousShape::strokeStaysInside()
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // A line of width 2 inside the 40 by 20 rectangle, with corner radius 6.
        ContinuousShape::strokeInside(painter, QRectF(10, 10, 40, 20), 6, Qt::red, 2);
    }
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool painted = qAlpha(image.pixel(x, y)) > 0;
            const bool within = x >= 10 && x < 50 && y >= 10 && y < 30;
            // Any pixel painted outside the rectangle fails. A line centred on the edge would
            // spill into row 9 or column 9.
            if (painted)
                QVERIFY2(within, qPrintable(QStringLiteral("painted outside at %1,%2").arg(x).arg(y)));
            if (painted && within)
                ++inside;
        }
    }
    // The edges themselves carry the line: the top edge's middle pixel is fully painted.
    QCOMPARE(qAlpha(image.pixel(30, 10)), 255);
    // The middle stays clear, which shows the line is stroked, not filled.
    QCOMPARE(qAlpha(image.pixel(30, 20)), 0);
    // The count of painted pixels shows that the line runs all the way around.
    QVERIFY(inside > 100);
}

void TestContinuousShape::insideIsWhollyCovered_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("radius");
    // The region's area must be at least this share of the rectangle's area. The 34-pixel square
    // allows 0, and the check at 929 also lets the region be empty.
    QTest::addColumn<double>("share");   // of the rectangle's area the region takes at least
    QTest::newRow("card") << QRectF(24, 16, 220, 300) << 18.0 << 0.85;
    QTest::newRow("list pane") << QRectF(24, -40, 300, 700) << 18.0 << 0.9;
    QTest::newRow("capsule") << QRectF(0, 0, 120, 30) << 40.0 << 0.6;
    QTest::newRow("tall") << QRectF(-20, -40, 30, 200) << 8.0 << 0.7;
    QTest::newRow("all corners") << QRectF(0, 0, 34, 34) << 10.2 << 0.0;
    QTest::newRow("square corners") << QRectF(3, 5, 50, 20) << 0.0 << 0.7;
}

// Every pixel of the region is fully painted by the shape's fill, wherever the shape falls
// within a device pixel, at whole and fractional scales.
void TestContinuousShape::insideIsWhollyCovered()
{
    QFETCH(QRectF, rect);
    QFETCH(double, radius);
    QFETCH(double, share);
    // The shift is applied in x and doubled in y (0, 0.6, 1.0, 1.54). Together with the three
    // scales, this places the shape at many fractions of a device pixel.
    for (const double shift : {0.0, 0.3, 0.5, 0.77}) {
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const QRectF shape = rect.translated(shift, shift * 2);
            const QRegion region = ContinuousShape::inside(shape, radius);
            // The region must stay inside the whole-pixel bounds of the shape.
            QVERIFY(QRegion(shape.toAlignedRect()).contains(region.boundingRect()) || region.isEmpty());
            qint64 area = 0;
            for (const QRect &r : region)
                area += qint64(r.width()) * r.height();
            QVERIFY2(double(area) >= share * shape.width() * shape.height(), "more than the corners and the edges left out");
            const QRect bounds = shape.toAlignedRect();
            // Two spare device pixels leave room for the rounding up at 945, so no index falls
            // past the image.
            QImage image((QSizeF(bounds.size()) * ratio).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                // With this translation the bounds' top-left lands at the device origin, and the
                // device pixel ratio scales everything after it.
                painter.translate(-bounds.topLeft());
                painter.fillPath(ContinuousShape::rect(shape, radius), Qt::black);
            }
            for (const QRect &r : region) {
                // Each logical pixel of the region is mapped to every device pixel it touches,
                // taking the floor of its start and the ceiling of its end. At ratio 1.5 with
                // bounds at 0, logical pixels 10 to 19 become device pixels floor(15) = 15 to
                // ceil(30) - 1 = 29.
                const QRect device(QPoint(int(std::floor((r.left() - bounds.left()) * ratio)), int(std::floor((r.top() - bounds.top()) * ratio))),
                                   QPoint(int(std::ceil((r.right() + 1 - bounds.left()) * ratio)) - 1,
                                          int(std::ceil((r.bottom() + 1 - bounds.top()) * ratio)) - 1));
                for (int y = device.top(); y <= device.bottom(); ++y) {
                    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                    for (int x = device.left(); x <= device.right(); ++x)
                        if (qAlpha(line[x]) != 255)
                            QFAIL(qPrintable(QStringLiteral("not covered at %1,%2 (shift %3, scale %4)").arg(x).arg(y).arg(shift).arg(ratio)));
                }
            }
        }
    }
}

namespace {

// The blur worked out the plain way: every pixel the mean of its window, read from the image as
// it was before the pass, pixels past the edge counting as clear.
void slowPass(QImage &image, int radius, bool horizontal)
{
    // Each sum is read from a copy, so values written earlier in the pass do not feed later
    // windows.
    const QImage before = image.copy();
    const int length = horizontal ? image.width() : image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int at = horizontal ? x : y;
            int sum = 0;
            for (int i = at - radius; i <= at + radius; ++i)
                if (i >= 0 && i < length)
                    sum += horizontal ? before.constScanLine(y)[i] : before.constScanLine(i)[x];
            // The sum is always divided by the full window, so clear pixels past the edge darken
            // the border. Integer division truncates: a sum of 1000 over 5 pixels gives 200.
            image.scanLine(y)[x] = uchar(sum / (2 * radius + 1));
        }
    }
}

}  // namespace

void TestContinuousShape::shadowIsTheMeanOfEachWindow_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("blur");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("a card") << QSizeF(120, 48) << 18.0 << qreal(1);
    QTest::newRow("odd sizes, scale 1.5") << QSizeF(37.5, 21) << 10.0 << qreal(1.5);
    QTest::newRow("smaller than its blur, scale 2") << QSizeF(3, 5) << 12.0 << qreal(2);
}

// A card's shadow is its shape blurred: the same to the pixel as the blur worked out the plain way.
void TestContinuousShape::shadowIsTheMeanOfEachWindow()
{
    QFETCH(QSizeF, size);
    QFETCH(double, blur);
    QFETCH(qreal, ratio);
    const double radius = 8;
    // The margin is the room the blur needs around the shape. It is added on each side before
    // scaling to device pixels, with rounding up.
    const double margin = CardShadow::reach(blur);
    QImage expected(int(std::ceil((size.width() + 2 * margin) * ratio)), int(std::ceil((size.height() + 2 * margin) * ratio)),
                    QImage::Format_Alpha8);
    expected.fill(0);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shape is drawn in logical coordinates; the scale turns them into device pixels.
        painter.scale(ratio, ratio);
        ContinuousShape::fill(painter, QRectF(QPointF(margin, margin), size), radius, Qt::black);
    }
    // The box radius is blur * ratio / 3, rounded, and at least 1. Blur 18 at scale 1 gives 6 (a
    // 13-pixel window); blur 10 at 1.5 gives 5; blur 12 at 2 gives 8.
    const int box = std::max(1, int(std::lround(blur * ratio / 3)));
    // Three horizontal and vertical passes are run, in that order, to match CardShadow.
    for (int pass = 0; pass < 3; ++pass) {
        slowPass(expected, box, true);
        slowPass(expected, box, false);
    }
    expected.setDevicePixelRatio(ratio);
    QCOMPARE(CardShadow::image(size, radius, blur, ratio), expected);
}

// A shadow painted around what covers it, and then the cover painted opaque, is the shadow painted
// whole and then covered; and inside the cover nothing of the shadow was painted.
void TestContinuousShape::shadowLeftOutWhereCovered_data()
{
    QTest::addColumn<QRectF>("card");
    QTest::addColumn<QRectF>("covered");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("the inside of a card") << QRectF(30, 20, 160, 90) << QRectF(46, 36, 128, 58) << qreal(1);
    QTest::newRow("on half pixels, scale 1.5") << QRectF(30.5, 20, 160, 90) << QRectF(46.25, 36.5, 127.5, 57) << qreal(1.5);
    QTest::newRow("scale 2") << QRectF(30, 20, 160, 90) << QRectF(46, 36, 128, 58) << qreal(2);
    QTest::newRow("reaching past the shadow") << QRectF(30, 20, 160, 90) << QRectF(0, 40, 400, 20) << qreal(1);
    QTest::newRow("beside the shadow") << QRectF(30, 20, 160, 90) << QRectF(300, 10, 40, 40) << qreal(1);
}

void TestContinuousShape::shadowLeftOutWhereCovered()
{
    QFETCH(QRectF, card);
    QFETCH(QRectF, covered);
    QFETCH(qreal, ratio);
    // The painted lambda builds one image on a fixed background with radius 12, blur 14, offset
    // (0, 4) and opacity 0.6. leftOut passes the covered rectangle to paint, otherwise an empty
    // one.
    const auto painted = [&](bool leftOut, bool cover) {
        QImage image(QSize(360, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(240, 236, 230));
        QPainter painter(&image);
        CardShadow::paint(painter, card, 12, 14, QPointF(0, 4), 0.6, leftOut ? covered : QRectF());
        if (cover)
            painter.fillRect(covered, QColor(20, 90, 160));
        return image;
    };
    // Once the cover is painted on top, leaving the shadow out beneath it must change no pixel.
    QCOMPARE(painted(true, true), painted(false, true));
    const QImage around = painted(true, false);
    const QImage whole = painted(false, false);
    // The centre is checked only where it falls within the image and the whole shadow tinted it.
    // In the "beside the shadow" row it may not be tinted, and then there is nothing to compare.
    const QPoint middle = (covered.center() * ratio).toPoint();
    if (QRect(QPoint(), whole.size()).contains(middle) && whole.pixel(middle) != qRgb(240, 236, 230))
        QCOMPARE(QColor(around.pixel(middle)), QColor(240, 236, 230));
}

void TestContinuousShape::shadowDrawsItsCoverageAtItsOpacity_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("painterOpacity");
    QTest::newRow("faint") << qreal(1) << 0.12 << 1.0;
    QTest::newRow("strong, scale 1.5") << qreal(1.5) << 0.6 << 1.0;
    QTest::newRow("in a fading painter, scale 2") << qreal(2) << 0.3 << 0.5;
    QTest::newRow("more than opaque") << qreal(1) << 1.7 << 1.0;
}

// The shadow is its coverage drawn in black at its opacity (and the painter's), to within two levels:
// the painter takes an opacity in 256ths.
void TestContinuousShape::shadowDrawsItsCoverageAtItsOpacity()
{
    QFETCH(qreal, ratio);
    QFETCH(double, opacity);
    QFETCH(double, painterOpacity);
    const QRectF card(30, 20, 160, 90);
    const auto painted = [&](bool asCoverage) {
        QImage image(QSize(240, 160) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(240, 236, 230));
        QPainter painter(&image);
        painter.setOpacity(painterOpacity);
        if (!asCoverage) {
            CardShadow::paint(painter, card, 12, 14, QPointF(0, 4), opacity);
            return image;
        }
        // The opacity is clamped at 1, so the row with 1.7 is expected to look fully opaque times
        // the painter's own opacity.
        painter.setOpacity(painterOpacity * std::min(opacity, 1.0));
        painter.setPen(Qt::black);
        // The coverage image carries the reach margin on every side, so it is placed reach(14) up
        // and left of the card. The shadow offset then moves it 4 down.
        painter.drawImage(card.topLeft() + QPointF(-CardShadow::reach(14), 4 - CardShadow::reach(14)),
                          CardShadow::image(card.size(), 12, 14, ratio));
        return image;
    };
    const QImage shadow = painted(false);
    const QImage expected = painted(true);
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x)
            if (!test::sameColour(shadow.pixelColor(x, y), expected.pixelColor(x, y), 2))
                QFAIL(qPrintable(QStringLiteral("more than two levels apart at %1,%2").arg(x).arg(y)));
    // And it was drawn at all.
    QVERIFY(shadow.pixel((card.center() * ratio).toPoint()) != qRgb(240, 236, 230));
}

QTEST_MAIN(TestContinuousShape)
#include "tst_continuousshape.moc"
