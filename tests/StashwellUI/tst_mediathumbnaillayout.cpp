/*
 * Tests where a media thumbnail places its rectangles and what it paints. Each slot builds a
 * thumbnail from the fixture helpers and asks it for a layout, fitted size, hit test or painting
 * over a given rectangle. Rectangles are checked against the frame inset by 8, and painted images
 * are checked pixel by pixel. The reduced-copy test paints the same thumbnail twice, once from a
 * whole picture and once from a copy carrying reduced images, and compares the two. The gallery
 * slot paints each row through a painter host and hands it to the gallery check, which gives a
 * reason when the check fails.
 */
#include "ControlTesting.h"
#include "Gallery.h"
#include "StashwellUI/Controls/ProgressTrack.h"
#include "StashwellUI/Pictures/PictureCache.h"
#include "StashwellUI/Saves/MediaThumbnail.h"
#include "ThumbnailFixtures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <memory>

// Where the media thumbnail draws: its marks inside the frame, a picture kept at its own shape,
// what a point falls on; and its look in the gallery.

using namespace sw;
using namespace sw::fixtures;

// These declarations let the types serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(sw::LocalCopy)
Q_DECLARE_METATYPE(std::vector<sw::Attachment>)
Q_DECLARE_METATYPE(sw::MediaThumbnail)
Q_DECLARE_METATYPE(sw::MediaThumbnail::Hit)

namespace {

using Hit = MediaThumbnail::Hit;

// A decoded picture of that size: a diagonal gradient with a frame, so that cutting and fitting show.
PicturePointer pictureOf(QSize size)
{
    // The format is opaque and the gradient fill covers the whole rect, so no transparent fill is
    // needed first.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x2b, 0x6c, 0x8f));
    gradient.setColorAt(1, QColor(0xf2, 0xa5, 0x41));
    painter.fillRect(image.rect(), gradient);
    // The pen width grows with the picture but never drops below 2: 900 wide gives 15, and 60 wide
    // gives 1, raised to 2.
    painter.setPen(QPen(Qt::white, std::max(2, size.width() / 60)));
    painter.drawRect(image.rect().adjusted(4, 4, -5, -5));
    painter.end();
    // Each size gets its own address, so two pictures of the same size share a key and pictures of
    // different sizes do not.
    const QString name = QStringLiteral("file:///tmp/picture-%1x%2.png").arg(size.width()).arg(size.height());
    // The two trailing members are left empty, so this picture carries only its full image.
    return std::make_shared<const Picture>(Picture{PictureKey{url(name), 900}, image, {}, {}});
}

// The same picture with the reduced copies the cache makes beside it, under an address of its own
// (drawings are kept by the picture's address).
PicturePointer withReducedCopies(const PicturePointer &picture)
{
    // The copy is taken by value, so the whole picture stays unchanged and both can be drawn in
    // one test.
    Picture copy = *picture;
    copy.key.url = url(copy.key.url.text() + QStringLiteral("?reduced"));
    // The reduced images are computed from the full image and moved into the copy, which keeps the
    // full image as well.
    PictureCache::Reduced reduced = PictureCache::reduce(copy.image);
    copy.half = std::move(reduced.half);
    copy.quarter = std::move(reduced.quarter);
    return std::make_shared<const Picture>(std::move(copy));
}

}  // namespace

class TestMediaThumbnailLayout : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test slot.
    void initTestCase() { test::prepareControls(); }

    void layoutKeepsMarksInsideTheFrame_data();
    void layoutKeepsMarksInsideTheFrame();
    void keepShapeHugsThePicture_data();
    void keepShapeHugsThePicture();
    void hitTest_data();
    void hitTest();
    void reducedCopiesDrawAsTheWholePicture_data();
    void reducedCopiesDrawAsTheWholePicture();
    void gallery_data();
    void gallery();
};

void TestMediaThumbnailLayout::layoutKeepsMarksInsideTheFrame_data()
{
    QTest::addColumn<LocalCopy>("copy");
    QTest::addColumn<double>("width");
    QTest::newRow("downloading") << LocalCopy::downloading(7, 3) << 280.0;
    QTest::newRow("downloading, narrow") << LocalCopy::downloading(1, 4) << 60.0;
    // A total of zero must not divide by zero; the check below treats it as a full track.
    QTest::newRow("downloading a total of 0") << LocalCopy::downloading(0, 0) << 280.0;
    QTest::newRow("on this computer") << LocalCopy::onThisComputer({LocalFile{QStringLiteral("f.mp4"), 1}}) << 280.0;
}

void TestMediaThumbnailLayout::layoutKeepsMarksInsideTheFrame()
{
    QFETCH(LocalCopy, copy);
    QFETCH(double, width);
    // The thumbnail has two media and a local copy, so it has both a page counter and a copy badge
    // to place.
    const MediaThumbnail thumbnail = pagedThumbnail(2, {video(40), image()}, 150, 1, copy);
    MediaThumbnail::ViewState state;
    state.hovering = true;
    const QRectF rect(20, 10, width, 150);
    const MediaThumbnail::Layout layout = thumbnail.layout(rect, state, nullptr);
    QCOMPARE(layout.frame, rect);
    // Marks sit 8 in from the frame. For the 280 wide row the inner rect runs from (28, 18) to
    // (292, 152).
    const QRectF inner = rect.adjusted(8, 8, -8, -8);
    QVERIFY(layout.copyBadge);
    // At 60 wide the inner rect is only 44 wide, so the badge may shrink to no width.
    // QRectF::contains is false for an empty rect, which is why a zero width is accepted
    // separately.
    QVERIFY(inner.contains(*layout.copyBadge) || layout.copyBadge->width() == 0);
    QCOMPARE(layout.copyBadge->bottom(), inner.bottom());
    QCOMPARE(layout.copyBadge->left(), inner.left());
    QVERIFY(layout.pageCounter && layout.pageCounter->top() == inner.top() && layout.pageCounter->right() == inner.right());

    // Painted: nothing leaves the frame, however far the fraction runs past 1.
    QImage image(int(rect.right()) + 20, int(rect.bottom()) + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        thumbnail.paint(painter, rect, state, nullptr);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixel centres are tested, and one pixel of slack is allowed for antialiased edges.
            if (!rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
    }
    // The track's fill is the track's width at most.
    if (const auto *running = copy.asDownloading()) {
        // A row whose received count exceeds its total gives a fraction above 1, so fillRect must
        // keep the fill within the track.
        const double fraction = running->of == 0 ? 1.0 : double(running->received) / double(running->of);
        const QRectF track(0, 0, 100, 4);
        QVERIFY(ProgressTrack::fillRect(track, 4, fraction).width() <= 100);
    }
}

void TestMediaThumbnailLayout::keepShapeHugsThePicture_data()
{
    QTest::addColumn<QSize>("picture");   // empty: none yet
    QTest::addColumn<QSizeF>("available");
    QTest::addColumn<QSizeF>("frame");
    // With no picture the frame takes a 16:9 shape: 130 high gives about 231 wide. In a 160 wide
    // room the width is capped, giving a height of 160 × 9 / 16 = 90.
    QTest::newRow("placeholder 16:9 in a wide room") << QSize() << QSizeF(600, 130) << QSizeF(130 * 16.0 / 9, 130);
    QTest::newRow("placeholder in a narrow room") << QSize() << QSizeF(160, 130) << QSizeF(160, 90);
    // A 1:2 picture at 130 high is 65 wide. A 4:1 picture in a 200 wide room is 200 by 50.
    QTest::newRow("portrait picture") << QSize(300, 600) << QSizeF(600, 130) << QSizeF(65, 130);
    QTest::newRow("wide picture narrow room") << QSize(800, 200) << QSizeF(200, 130) << QSizeF(200, 50);
    // The height stops at the thumbnail's 130, not the room's 400, so a square stays 130 by 130.
    QTest::newRow("never taller than the height") << QSize(100, 100) << QSizeF(600, 400) << QSizeF(130, 130);
}

void TestMediaThumbnailLayout::keepShapeHugsThePicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, available);
    QFETCH(QSizeF, frame);
    ShelfItem shelfItem = item(save(post(xLink(), images(1)), 1), LocalCopy::onThisComputer({}));
    shelfItem.setPictures(pictures(1));
    // The 130 here is the height that every row's expected frame is built on.
    const MediaThumbnail thumbnail(shelfItem, 130, true);
    const PicturePointer shown = picture.isEmpty() ? nullptr : pictureOf(picture);
    const QSizeF size = thumbnail.fittedSize(available, shown);
    QCOMPARE(size, frame);
    // The layout at the room's origin must use the same size that fittedSize reports.
    const MediaThumbnail::Layout layout = thumbnail.layout(QRectF(QPointF(0, 0), available), {}, shown);
    QCOMPARE(layout.frame.size(), frame);
    // The check mark hugs the picture, not the room.
    QVERIFY(layout.copyBadge);
    QCOMPARE(layout.copyBadge->left(), layout.frame.left() + 8);
}

void TestMediaThumbnailLayout::hitTest_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("arrowsAllowed");
    QTest::addColumn<Hit>("hit");
    // In the 300 by 150 rect the arrows sit mid-height at the two edges. (21, 20) has the arrow's
    // x but not its y, and (150, 160) lies below the rect.
    QTest::newRow("middle") << QPointF(150, 75) << true << Hit::body;
    QTest::newRow("previous arrow") << QPointF(21, 75) << true << Hit::previous;
    QTest::newRow("next arrow") << QPointF(279, 75) << true << Hit::next;
    QTest::newRow("beside an arrow") << QPointF(21, 20) << true << Hit::body;
    QTest::newRow("where an arrow would be, arrows off") << QPointF(21, 75) << false << Hit::body;
    QTest::newRow("outside") << QPointF(150, 160) << true << Hit::none;
}

void TestMediaThumbnailLayout::hitTest()
{
    QFETCH(QPointF, point);
    QFETCH(bool, arrowsAllowed);
    QFETCH(Hit, hit);
    ShelfItem shelfItem = item(save(post(xLink(), images(3)), 1));
    shelfItem.setPictures(pictures(3));
    // The last argument turns the arrows on or off, which is how the "arrows off" row expects body
    // where an arrow would be.
    const MediaThumbnail thumbnail(shelfItem, 150, false, false, true, arrowsAllowed);
    QCOMPARE(thumbnail.hitTest(QRectF(0, 0, 300, 150), point, {}, nullptr), hit);
}

void TestMediaThumbnailLayout::reducedCopiesDrawAsTheWholePicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<qreal>("ratio");
    // Pictures as a thumbnail 150 high has them decoded: at most 900 on their longer side.
    QTest::newRow("wide, filling, from the half") << QSize(900, 506) << false << 1.0;
    QTest::newRow("square, filling, from the half") << QSize(900, 900) << false << 1.0;
    QTest::newRow("tall, fitted whole, from the quarter") << QSize(506, 900) << true << 1.0;
    QTest::newRow("square, fitted whole, at twice the pixels, from the half") << QSize(900, 900) << true << 2.0;
}

void TestMediaThumbnailLayout::reducedCopiesDrawAsTheWholePicture()
{
    QFETCH(QSize, picture);
    QFETCH(bool, fitted);
    QFETCH(qreal, ratio);
    ShelfItem shown = item(save(post(xLink(), images(1)), 1), LocalCopy::onThisComputer({}));
    shown.setPictures(pictures(1));
    const MediaThumbnail thumbnail(shown, 150, false, fitted, true, true);
    const PicturePointer whole = pictureOf(picture);
    const PicturePointer reduced = withReducedCopies(whole);
    // A copy is what the frame is drawn from, not the whole picture.
    const QRectF drawn = thumbnail.layout(QRectF(0, 0, 300, 150), {}, reduced).image;
    // atLeast hands back a reference to one of the picture's images. A different address from the
    // full image shows that a reduced copy was chosen for the drawn size in device pixels.
    QVERIFY(&reduced->atLeast(drawn.size() * ratio) != &reduced->image);
    // Both paintings use identical transparent targets at the same ratio, so only the picture
    // source differs.
    const auto draw = [&](const PicturePointer &p) {
        QImage image(QSize(300, 150) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        thumbnail.paint(painter, QRectF(0, 0, 300, 150), {}, p);
        return image;
    };
    const QImage fromWhole = draw(whole);
    const QImage fromReduced = draw(reduced);
    // The two agree to a level on the whole (the picture's thin frame blurs a little differently
    // each way): the same part of the picture in the same place.
    qint64 difference = 0;
    qint64 counted = 0;
    for (int y = 0; y < fromWhole.height(); ++y) {
        for (int x = 0; x < fromWhole.width(); ++x) {
            const QColor a = fromWhole.pixelColor(x, y);
            const QColor b = fromReduced.pixelColor(x, y);
            difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            ++counted;
        }
    }
    // The sum covers three channels per pixel, so the bound allows a mean below one level per
    // channel; the message reports that mean.
    QVERIFY2(difference < 3 * counted, qPrintable(QStringLiteral("mean difference %1").arg(double(difference) / counted / 3)));
}

void TestMediaThumbnailLayout::gallery_data()
{
    QTest::addColumn<MediaThumbnail>("thumbnail");
    QTest::addColumn<bool>("hovering");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("picture");   // empty: none
    // 5 << 20 is 5242880, passed as the local file's second field.
    const LocalCopy here = LocalCopy::onThisComputer({LocalFile{QStringLiteral("v.mp4"), 5 << 20}});
    QTest::newRow("video-placeholder") << pagedThumbnail(1, {video(75)}) << false << QSize(300, 150) << QSize();
    QTest::newRow("video-on-this-computer") << pagedThumbnail(1, {video(75)}, 150, 1, here) << false << QSize(300, 150) << QSize();
    QTest::newRow("downloading") << pagedThumbnail(3, images(3), 150, 1, LocalCopy::downloading(3 << 20, 7 << 20))
                                 << false << QSize(300, 150) << QSize();
    QTest::newRow("pages-with-arrows") << pagedThumbnail(3, images(3)) << true << QSize(300, 150) << QSize();
    QTest::newRow("text-quoted") << MediaThumbnail(post(xLink(), {},
                                                        QStringLiteral("A post of words only, long enough to wrap over "
                                                                       "several lines and to be cut by the box at the "
                                                                       "bottom edge when it runs on and on and on.")),
                                                   LocalCopy::linkOnly())
                                 << false << QSize(300, 150) << QSize();
    QTest::newRow("text-small") << MediaThumbnail(post(xLink(), {}), LocalCopy::linkOnly(), 56) << false << QSize(90, 56) << QSize();
    QTest::newRow("page-keep-shape") << MediaThumbnail(post(webLink(), {page()}), LocalCopy::linkOnly(), 130, true) << false
                                     << QSize(300, 130) << QSize();
    // Two pictures and a local copy; the rows then pair them with picture sizes wider than, taller
    // than or near the frame's shape.
    ShelfItem wide = item(save(post(xLink(), images(2)), 1), here);
    wide.setPictures(pictures(2));
    QTest::newRow("picture-filling") << MediaThumbnail(wide, 150, false, false, true, true) << false << QSize(300, 150)
                                     << QSize(1200, 500);
    QTest::newRow("picture-fitted-whole") << MediaThumbnail(wide, 150, false, true, true, true) << false
                                          << QSize(300, 150) << QSize(500, 900);
    QTest::newRow("picture-keep-shape") << MediaThumbnail(wide, 130, true) << false << QSize(300, 130) << QSize(500, 700);
}

void TestMediaThumbnailLayout::gallery()
{
    QFETCH(MediaThumbnail, thumbnail);
    QFETCH(bool, hovering);
    QFETCH(QSize, size);
    QFETCH(QSize, picture);
    // An empty size means no picture is passed, and the thumbnail draws its placeholder.
    const PicturePointer shown = picture.isEmpty() ? nullptr : pictureOf(picture);
    // The data tag names each capture, so every row is checked against its own.
    const QString name = QStringLiteral("MediaThumbnail-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    // Everything is captured by value, so the host paints from its own copies. The shared picture
    // pointer keeps the picture alive for as long as the lambda holds it.
    fixtures::PainterHost host(size, [thumbnail, hovering, shown](QPainter &painter, const QRectF &rect) {
        MediaThumbnail::ViewState state;
        state.hovering = hovering;
        thumbnail.paint(painter, rect, state, shown);
    });
    QString why;
    // On failure, why holds the gallery check's reason, which QVERIFY2 prints.
    QVERIFY2(gallery::captureAndCheck(host, name, &why), qPrintable(why));
}

QTEST_MAIN(TestMediaThumbnailLayout)
#include "tst_mediathumbnaillayout.moc"
