/*
 * Tests the picture cache against local files and against HTTP replies from a local test server.
 * Each slot asks for a key made of a URL and a pixel bound, then checks the decoded size, the half
 * and quarter copies, the cost charged and what stays in memory. init and cleanup give every slot
 * its own temporary folder, listening server and directly routed network, so no file, route or
 * request count carries over between slots. The helpers in the anonymous namespace build images
 * and their encoded bytes in memory. awaitPicture turns the cache's asynchronous picture() into a
 * plain result with a time limit.
 */
#include "AwaitTask.h"
#include "HttpProxy.h"
#include "HttpServer.h"
#include "StashKit/Network.h"
#include "PaintTesting.h"
#include "StashwellUI/Pictures/PictureCache.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

// Lets HttpReply be a QTest data column, which the addColumn<HttpReply> calls below need.
Q_DECLARE_METATYPE(sw::test::HttpReply)

using namespace sw;
using namespace sw::test;
using namespace std::chrono_literals;

namespace {

// The bottom band takes height - height / 2 rows, so an odd height is still covered: 65 gives 32
// red rows over 33 blue. Distinct halves let a test see where the top ended up after turning.
QImage testImage(int width, int height, QColor top = Qt::red, QColor bottom = Qt::blue)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, height / 2, top);
    painter.fillRect(0, height / 2, width, height - height / 2, bottom);
    return image;
}

// Encodes into a byte array in memory, so tests can write the bytes to a file or serve them
// without touching disk.
QByteArray encoded(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture of noise, which does not compress: its file is about as large as its pixels.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same pixels, and so the same file size, on every run.
    QRandomGenerator random(7);
    // OR-ing in the top byte keeps every pixel opaque, as Format_RGB32 expects.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

// A JPEG whose EXIF block records an orientation (6: the stored pixels are to be turned a quarter
// clockwise).
QByteArray jpegWithOrientation(const QImage &image, quint16 orientation)
{
    // The EXIF block is spliced into the bytes Qt's JPEG writer produced, so the pixels themselves
    // stay unturned.
    QByteArray jpeg = encoded(image, "JPEG");
    QByteArray tiff;
    // TIFF header in big-endian byte order, which is why multi-byte values below are written high
    // byte first.
    tiff.append("MM\x00\x2a", 4);
    tiff.append("\x00\x00\x00\x08", 4);                     // the first directory follows at once
    tiff.append("\x00\x01", 2);                             // one entry
    tiff.append("\x01\x12\x00\x03\x00\x00\x00\x01", 8);     // Orientation, SHORT, count 1
    // A SHORT value sits in the first two bytes of the entry's four-byte value field; two zero
    // bytes fill the rest.
    tiff.append(char(orientation >> 8)).append(char(orientation & 0xff)).append("\x00\x00", 2);
    tiff.append("\x00\x00\x00\x00", 4);                     // no next directory
    QByteArray segment("\xff\xe1", 2);
    // The APP1 length counts its own two length bytes, the six-byte Exif header and the TIFF
    // block, but not the marker before it.
    const int length = 2 + 6 + int(tiff.size());
    segment.append(char(length >> 8)).append(char(length & 0xff));
    segment.append("Exif\x00\x00", 6).append(tiff);
    // Placed ahead of every segment the encoder wrote, where a reader looking for EXIF data will
    // meet it first.
    jpeg.insert(2, segment);   // right after the start-of-image marker
    return jpeg;
}

// Converts the server's QUrl into the Url type that PictureKey holds.
Url urlOf(const QUrl &url)
{
    return Url::fromQUrl(url);
}

// Returns nullptr both when the wait runs out and when the cache answers with no picture; only the
// first case warns, so a test expecting a refusal still fails loudly on a hang.
PicturePointer awaitPicture(PictureCache &cache, const PictureKey &key, std::chrono::milliseconds limit = 10s)
{
    const auto result = awaitTask(cache.picture(key), limit);
    if (!result)
        qWarning("the picture did not arrive within the limit");
    return result.value_or(nullptr);
}

}  // namespace

// The three members are made in init and dropped in cleanup, so every slot sees a fresh folder,
// server and network.
class TestPictureCache : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keyString();
    void decodesWithinTheBound_data();
    void decodesWithinTheBound();
    void atLeastTakesTheSmallestCopyThatCovers_data();
    void atLeastTakesTheSmallestCopyThatCovers();
    void appliesTheOrientation();
    void oversizedDeclarationIsRefused();
    void concurrentRequestsShareOneLoad();
    void twoSizesAreTwoPictures();
    void silentServerDoesNotHoldTheKey_data();
    void silentServerDoesNotHoldTheKey();
    void repliesThatAreNotPictures_data();
    void repliesThatAreNotPictures();
    void failedLoadIsTriedAgain();
    void onlyHttpIsFetched();
    void remotePicturesNeedTheNetwork();
    void remotePicturesTakeTheRoute();
    void costBoundEvicts();
    void pictureLargerThanTheBudgetIsNotKept();
    void loadOutlivesItsRequester();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<Network> m_network;
};

void TestPictureCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_server = std::make_unique<HttpServer>();
    QVERIFY(m_server->listen());
    m_network = std::make_unique<Network>(NetworkRoute::direct());
}

// Released in the reverse order of init, the network first.
void TestPictureCache::cleanup()
{
    m_network.reset();
    m_server.reset();
    m_dir.reset();
}

// Returns an empty path when the file cannot be opened or not every byte was written; callers
// check that before using it.
QString TestPictureCache::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The key string is the pixel bound, a bar, then the URL, so the same file at two bounds gives two
// distinct keys.
void TestPictureCache::keyString()
{
    const PictureKey key{Url::fromLocalFile(QStringLiteral("/tmp/a.png")), 102};
    QCOMPARE(key.keyString(), QStringLiteral("102|file:///tmp/a.png"));
    const PictureKey other{key.url, 60};
    QVERIFY(!(key == other));
    QVERIFY(key.keyString() != other.keyString());
}

// maxPixels bounds the longer side: 400 × 200 under 100 becomes 100 × 50, 90 × 300 under 60
// becomes 18 × 60. Halving rounds up and keeps at least one pixel, as in 129 × 65 giving 65 × 33
// and then 33 × 17, or 200 × 1 giving 100 × 1. A bound of zero or less yields no picture at all.
void TestPictureCache::decodesWithinTheBound_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<QSize>("half");      // empty: none made
    QTest::addColumn<QSize>("quarter");
    QTest::newRow("wide picture scaled to its longer side") << QSize(400, 200) << qint64(100) << QSize(100, 50)
                                                             << QSize(50, 25) << QSize();
    QTest::newRow("tall picture scaled to its longer side") << QSize(90, 300) << qint64(60) << QSize(18, 60) << QSize()
                                                             << QSize();
    QTest::newRow("smaller picture is never enlarged") << QSize(50, 20) << qint64(100) << QSize(50, 20) << QSize() << QSize();
    QTest::newRow("exactly the bound") << QSize(102, 40) << qint64(102) << QSize(102, 40) << QSize(51, 20) << QSize();
    QTest::newRow("halved twice") << QSize(600, 200) << qint64(300) << QSize(300, 100) << QSize(150, 50) << QSize(75, 25);
    QTest::newRow("odd sizes halve upwards") << QSize(129, 65) << qint64(200) << QSize(129, 65) << QSize(65, 33)
                                             << QSize(33, 17);
    QTest::newRow("a thin sliver keeps a pixel") << QSize(1000, 2) << qint64(200) << QSize(200, 1) << QSize(100, 1)
                                                 << QSize(50, 1);
    QTest::newRow("no pixels asked") << QSize(40, 40) << qint64(0) << QSize() << QSize() << QSize();
    QTest::newRow("negative size asked") << QSize(40, 40) << qint64(-5) << QSize() << QSize() << QSize();
}

void TestPictureCache::decodesWithinTheBound()
{
    QFETCH(QSize, stored);
    QFETCH(qint64, maxPixels);
    QFETCH(QSize, decoded);
    QFETCH(QSize, half);
    QFETCH(QSize, quarter);

    const QString path = writeFile(QStringLiteral("p.png"), encoded(testImage(stored.width(), stored.height())));
    QVERIFY(!path.isEmpty());
    PictureCache cache;
    const PicturePointer picture = awaitPicture(cache, PictureKey{Url::fromLocalFile(path), maxPixels});
    // An invalid expected size marks the rows where no picture may come back, and nothing may be
    // cached for them.
    if (!decoded.isValid()) {
        QVERIFY(!picture);
        QCOMPARE(cache.count(), 0);
        return;
    }
    QVERIFY(picture);
    QCOMPARE(picture->image.size(), decoded);
    // An empty expected copy is a null QImage, whose size is 0 × 0 rather than the invalid QSize()
    // in the data.
    QCOMPARE(picture->half.size(), half.isEmpty() ? QSize(0, 0) : half);
    QCOMPARE(picture->quarter.size(), quarter.isEmpty() ? QSize(0, 0) : quarter);
    QCOMPARE(picture->key.maxPixels, maxPixels);
    // With one picture in the cache, the cache's total must equal that picture's cost.
    QCOMPARE(cache.totalCost(), picture->cost());
    qint64 bytes = 0;
    // Cost is bytesPerLine times height, summed over the image and both copies; a null copy adds
    // nothing.
    for (const QImage *copy : {&picture->image, &picture->half, &picture->quarter})
        bytes += qint64(copy->bytesPerLine()) * copy->height();
    QCOMPARE(picture->cost(), bytes);
}

// pixels is the size to be covered; the smallest copy at least that large both ways is taken.
// 100.5 wide passes the quarter's 100, and 51 tall passes its 50, so both fall back to the half.
void TestPictureCache::atLeastTakesTheSmallestCopyThatCovers_data()
{
    // The picture is 400 x 200; its half 200 x 100 and its quarter 100 x 50 where they are made.
    QTest::addColumn<bool>("halves");
    QTest::addColumn<QSizeF>("pixels");
    QTest::addColumn<QString>("taken");
    QTest::newRow("no copies") << false << QSizeF(10, 10) << QStringLiteral("image");
    QTest::newRow("the quarter covers") << true << QSizeF(80, 40) << QStringLiteral("quarter");
    QTest::newRow("the quarter exactly") << true << QSizeF(100, 50) << QStringLiteral("quarter");
    QTest::newRow("a fraction of a pixel past the quarter") << true << QSizeF(100.5, 40) << QStringLiteral("half");
    QTest::newRow("too tall for the quarter") << true << QSizeF(60, 51) << QStringLiteral("half");
    QTest::newRow("past the half") << true << QSizeF(250, 90) << QStringLiteral("image");
    QTest::newRow("past the whole picture") << true << QSizeF(500, 300) << QStringLiteral("image");
}

void TestPictureCache::atLeastTakesTheSmallestCopyThatCovers()
{
    QFETCH(bool, halves);
    QFETCH(QSizeF, pixels);
    QFETCH(QString, taken);
    // The image is given directly, so the 900 bound in the key plays no part in which copy is
    // chosen.
    Picture picture{PictureKey{Url::fromLocalFile(QStringLiteral("/tmp/a.png")), 900}, testImage(400, 200), {}, {}};
    if (halves) {
        // reduce makes the copies the rows describe: 200 × 100 and 100 × 50.
        const PictureCache::Reduced reduced = PictureCache::reduce(picture.image);
        picture.half = reduced.half;
        picture.quarter = reduced.quarter;
    }
    // Addresses are compared, so the test proves atLeast returns a reference to the stored copy
    // rather than a fresh scaled image.
    const QImage *expected = taken == u"quarter" ? &picture.quarter : taken == u"half" ? &picture.half : &picture.image;
    QCOMPARE(&picture.atLeast(pixels), expected);
}

void TestPictureCache::appliesTheOrientation()
{
    // Stored 40 × 20, red over blue; turned a quarter clockwise the red half is on the right.
    const QString path = writeFile(QStringLiteral("turned.jpg"), jpegWithOrientation(testImage(40, 20), 6));
    QVERIFY(!path.isEmpty());
    PictureCache cache;
    // With a bound of 100, above the longer side of 40, the full 20 × 40 turned picture is kept;
    // the wide tolerance in the colour checks allows for JPEG loss.
    const PicturePointer full = awaitPicture(cache, PictureKey{Url::fromLocalFile(path), 100});
    QVERIFY(full);
    QCOMPARE(full->image.size(), QSize(20, 40));
    QVERIFY(test::sameColour(full->image.pixelColor(17, 20), Qt::red, 39));
    QVERIFY(test::sameColour(full->image.pixelColor(2, 20), Qt::blue, 39));

    // The bound applies after turning: the turned 40-pixel height goes to 20, so the width goes to
    // 10.
    const PicturePointer small = awaitPicture(cache, PictureKey{Url::fromLocalFile(path), 20});
    QVERIFY(small);
    QCOMPARE(small->image.size(), QSize(10, 20));
}

void TestPictureCache::oversizedDeclarationIsRefused()
{
    // A small file that declares a picture far larger than the decoder may allocate.
    const QByteArray bytes = encoded(testImage(3000, 3000));
    // The same bytes decode under a third argument of 256 but not under 16, so the refusal comes
    // from the declared size checked against that argument, not from bad data.
    QVERIFY(PictureCache::decode(bytes, 100, 256).isNull() == false);
    QVERIFY(PictureCache::decode(bytes, 100, 16).isNull());
}

// The 200 ms delay keeps the first load in flight while all three requests are made, so the later
// two must join it instead of starting their own.
void TestPictureCache::concurrentRequestsShareOneLoad()
{
    HttpReply reply = HttpReply::ok(encoded(testImage(64, 64)), "image/png");
    reply.delay = 200ms;
    m_server->route("/a.png", reply);
    PictureCache cache;
    cache.setSessions(m_network->sessions());
    const PictureKey key{urlOf(m_server->url(QStringLiteral("/a.png"))), 32};

    QList<PicturePointer> results;
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
        // A null context object here; the answered counter is what QTRY waits on while the event
        // loop runs.
        cache.request(key, nullptr, [&](PicturePointer picture) {
            results.append(picture);
            ++answered;
        });
    }
    QVERIFY(cache.isLoading(key));
    QCOMPARE(cache.loadingCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(answered, 3, 10000);
    // One request at the server and one shared Picture for all three callers show the load was
    // shared.
    QCOMPARE(m_server->requestCount("/a.png"), 1);
    QVERIFY(results[0]);
    QCOMPARE(results[0]->image.size(), QSize(32, 32));
    QCOMPARE(results[1].get(), results[0].get());
    QCOMPARE(results[2].get(), results[0].get());
    QVERIFY(!cache.isLoading(key));

    // Later requests come from memory.
    QCOMPARE(cache.cached(key).get(), results[0].get());
    QCOMPARE(awaitPicture(cache, key).get(), results[0].get());
    QCOMPARE(m_server->requestCount("/a.png"), 1);
}

void TestPictureCache::twoSizesAreTwoPictures()
{
    m_server->route("/a.png", HttpReply::ok(encoded(testImage(200, 100)), "image/png"));
    PictureCache cache;
    cache.setSessions(m_network->sessions());
    const Url url = urlOf(m_server->url(QStringLiteral("/a.png")));
    // Each bound is its own key: 200 × 100 becomes 60 and 102 wide, and each is fetched
    // separately, which is why the server counts two requests.
    const PicturePointer avatar = awaitPicture(cache, PictureKey{url, 60});
    const PicturePointer large = awaitPicture(cache, PictureKey{url, 102});
    QVERIFY(avatar && large);
    QCOMPARE(avatar->image.width(), 60);
    QCOMPARE(large->image.width(), 102);
    QCOMPARE(cache.count(), 2);
    QCOMPARE(m_server->requestCount("/a.png"), 2);
}

// In the second row, 64-byte pieces 60 ms apart take seconds in all against the 400 ms time-out
// set below.
void TestPictureCache::silentServerDoesNotHoldTheKey_data()
{
    QTest::addColumn<HttpReply>("reply");
    QTest::newRow("never answers") << HttpReply::never();
    // Bytes keep coming, each before a stall would be noticed, but the whole takes too long.
    QTest::newRow("trickles past the time-out")
        << (HttpReply::ok(encoded(noise(40, 40)), "image/png").inPieces(64, 60ms));
}

void TestPictureCache::silentServerDoesNotHoldTheKey()
{
    QFETCH(HttpReply, reply);
    m_server->route("/slow.png", reply);
    PictureCache::Limits limits;
    limits.timeout = 400ms;
    PictureCache cache(limits);
    cache.setSessions(m_network->sessions());
    const PictureKey key{urlOf(m_server->url(QStringLiteral("/slow.png"))), 40};

    // The eight-second wait is far past the time-out, so the load must give up by itself and hand
    // back no picture.
    const auto first = awaitTask(cache.picture(key), 8s);
    QVERIFY2(first.has_value(), "the load must end by itself");
    QVERIFY(!*first);
    QVERIFY(!cache.isLoading(key));
    QCOMPARE(cache.count(), 0);

    // The key is free again: the next request asks the server anew.
    const auto second = awaitTask(cache.picture(key), 8s);
    QVERIFY(second.has_value());
    QVERIFY(!*second);
    QCOMPARE(m_server->requestCount("/slow.png"), 2);
}

// The cache below allows 64 KiB of body. Each framing of the large body, declared length, chunked
// or until close, must be refused.
void TestPictureCache::repliesThatAreNotPictures_data()
{
    const QByteArray png = encoded(testImage(40, 40));
    const QByteArray large = encoded(noise(300, 300));   // about 270 KB, over the 64 KiB limit below

    QTest::addColumn<HttpReply>("reply");
    QTest::addColumn<bool>("arrives");
    QTest::newRow("picture within the limit") << HttpReply::ok(png, "image/png") << true;
    QTest::newRow("announced length over the limit") << HttpReply::ok(large, "image/png") << false;
    QTest::newRow("chunked body over the limit")
        << HttpReply::ok(large, "image/png").framed(HttpReply::Framing::chunked) << false;
    QTest::newRow("body until close over the limit")
        << HttpReply::ok(large, "image/png").framed(HttpReply::Framing::untilClose) << false;
    // The first piece alone passes the limit; the rest would take far longer than the test waits.
    QTest::newRow("refused without waiting for the rest")
        << HttpReply::ok(large, "image/png").framed(HttpReply::Framing::chunked).inPieces(100 * 1024, 4000ms) << false;
    QTest::newRow("error page") << HttpReply::withStatus(404, "<html><body>Not found</body></html>") << false;
    QTest::newRow("corrupt picture") << HttpReply::ok(QByteArray("\x89PNG\r\n\x1a\nnot really a picture", 28), "image/png")
                                     << false;
    QTest::newRow("truncated picture") << HttpReply::ok(png.left(png.size() / 3), "image/png") << false;
    QTest::newRow("empty body") << HttpReply::ok(QByteArray(), "image/png") << false;
    QTest::newRow("connection dropped mid-body") << HttpReply::ok(png, "image/png").droppedAfter(png.size() / 2) << false;
    // The status is not what decides: a picture that comes with an error status is still shown.
    QTest::newRow("picture with an error status") << HttpReply::withStatus(404, png) << true;
}

void TestPictureCache::repliesThatAreNotPictures()
{
    QFETCH(HttpReply, reply);
    QFETCH(bool, arrives);
    m_server->route("/p", reply);
    PictureCache::Limits limits;
    limits.body = 64 * 1024;
    PictureCache cache(limits);
    cache.setSessions(m_network->sessions());
    const PictureKey key{urlOf(m_server->url(QStringLiteral("/p"))), 40};

    // Within three seconds, every refusal must end the load, leave nothing cached and nothing
    // still loading.
    const auto result = awaitTask(cache.picture(key), 3s);
    QVERIFY2(result.has_value(), "a reply that is not a picture is refused as soon as it shows");
    QCOMPARE(bool(*result), arrives);
    QCOMPARE(cache.count(), arrives ? 1 : 0);
    QCOMPARE(cache.loadingCount(), 0);
}

void TestPictureCache::failedLoadIsTriedAgain()
{
    // A 503 with a text body gives no picture, and nothing is cached for the key.
    m_server->route("/flaky.png", HttpReply::withStatus(503, "busy"));
    PictureCache cache;
    cache.setSessions(m_network->sessions());
    const PictureKey key{urlOf(m_server->url(QStringLiteral("/flaky.png"))), 40};
    QVERIFY(!awaitPicture(cache, key));
    QVERIFY(!cache.cached(key));

    // Once the route serves a real picture, the same key loads it, so a failed load is tried again
    // rather than remembered.
    m_server->route("/flaky.png", HttpReply::ok(encoded(testImage(40, 40)), "image/png"));
    const PicturePointer picture = awaitPicture(cache, key);
    QVERIFY(picture);
    QCOMPARE(cache.cached(key).get(), picture.get());
    QCOMPARE(m_server->requestCount("/flaky.png"), 2);

    // A missing file that appears later is read then.
    const QString path = m_dir->filePath(QStringLiteral("later.png"));
    const PictureKey fileKey{Url::fromLocalFile(path), 40};
    QVERIFY(!awaitPicture(cache, fileKey));
    QVERIFY(!writeFile(QStringLiteral("later.png"), encoded(testImage(8, 8))).isEmpty());
    QVERIFY(awaitPicture(cache, fileKey));
}

// An ftp URL aimed at the test server's own port, a data URL, about:blank and an empty Url all
// give no picture. The server sees no request, and no load is even started.
void TestPictureCache::onlyHttpIsFetched()
{
    PictureCache cache;
    cache.setSessions(m_network->sessions());
    const QString ftp = QStringLiteral("ftp://127.0.0.1:%1/a.png").arg(m_server->port());
    for (const QString &text : {ftp, QStringLiteral("data:image/png;base64,AAAA"), QStringLiteral("about:blank")}) {
        const std::optional<Url> url = Url::parse(text);
        QVERIFY(url);
        QVERIFY(!awaitPicture(cache, PictureKey{*url, 40}));
    }
    QVERIFY(!awaitPicture(cache, PictureKey{Url(), 40}));
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(cache.loadingCount(), 0);
}

// Without sessions a remote key gives no picture and makes no request.
void TestPictureCache::remotePicturesNeedTheNetwork()
{
    m_server->route("/a.png", HttpReply::ok(encoded(testImage(20, 20)), "image/png"));
    PictureCache cache;
    const PictureKey key{urlOf(m_server->url(QStringLiteral("/a.png"))), 40};
    QVERIFY(!awaitPicture(cache, key));
    QCOMPARE(m_server->requestCount(), 0);

    cache.setSessions(m_network->sessions());
    QVERIFY(awaitPicture(cache, key));
    // A network that goes away takes remote pictures with it; what memory holds stays.
    m_network.reset();
    QVERIFY(cache.cached(key));
    QVERIFY(!awaitPicture(cache, PictureKey{key.url, 20}));
}

// The proxy maps kProxyOnlyHost to the server's port, and the network routes through the proxy, so
// one visit at the proxy and one request at the server prove the route was used.
void TestPictureCache::remotePicturesTakeTheRoute()
{
    m_server->route("/a.png", HttpReply::ok(encoded(testImage(30, 30)), "image/png"));
    HttpProxy proxy;
    QVERIFY(proxy.listen());
    proxy.hosts().add(kProxyOnlyHost, m_server->port());
    Network network(NetworkRoute(NetworkRoute::Http{QStringLiteral("127.0.0.1"), proxy.port()}));
    PictureCache cache;
    cache.setSessions(network.sessions());

    // Only the proxy knows this host: the picture can arrive only through it.
    const QUrl address(QStringLiteral("http://%1:%2/a.png").arg(QLatin1String(kProxyOnlyHost)).arg(m_server->port()));
    const PicturePointer picture = awaitPicture(cache, PictureKey{urlOf(address), 30});
    QVERIFY(picture);
    QCOMPARE(picture->image.size(), QSize(30, 30));
    QCOMPARE(proxy.visitCount(), 1);
    QCOMPARE(m_server->requestCount("/a.png"), 1);
}

// Decoding 64 × 64 at a bound of 32 gives 32 × 32 × 4 = 4096 bytes with no copies, as the cost
// check shows; the 8192-byte budget holds two. The third load pushes out the first.
void TestPictureCache::costBoundEvicts()
{
    // Each picture decodes to 32 × 32 × 4 = 4 KiB; the budget holds two.
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        // A different red per file keeps each file's bytes distinct.
        paths.append(writeFile(QStringLiteral("%1.png").arg(i), encoded(testImage(64, 64, QColor(i * 60, 0, 0)))));
        QVERIFY(!paths.last().isEmpty());
    }
    PictureCache::Limits limits;
    limits.totalCost = 2 * 32 * 32 * 4;
    PictureCache cache(limits);
    QList<PictureKey> keys;
    for (const QString &path : paths) {
        keys.append(PictureKey{Url::fromLocalFile(path), 32});
        const PicturePointer picture = awaitPicture(cache, keys.last());
        QVERIFY(picture);
        QCOMPARE(picture->cost(), 32 * 32 * 4);
        QVERIFY(cache.totalCost() <= limits.totalCost);
    }
    QCOMPARE(cache.count(), 2);
    QVERIFY(!cache.cached(keys[0]));   // the least recently used went
    QVERIFY(cache.cached(keys[1]));
    QVERIFY(cache.cached(keys[2]));
}

// At a bound of 100 the image alone costs 100 × 100 × 4 = 40000 bytes, far over the 1000 budget.
// The picture is still handed over but never kept, so the total stays 0.
void TestPictureCache::pictureLargerThanTheBudgetIsNotKept()
{
    const QString path = writeFile(QStringLiteral("big.png"), encoded(testImage(100, 100)));
    PictureCache::Limits limits;
    limits.totalCost = 1000;
    PictureCache cache(limits);
    const PictureKey key{Url::fromLocalFile(path), 100};
    const PicturePointer picture = awaitPicture(cache, key);
    QVERIFY(picture);   // handed to the one who asked
    QVERIFY(!cache.cached(key));
    QCOMPARE(cache.totalCost(), 0);
}

// The requester is deleted before the 100 ms delayed reply arrives. The load still finishes and
// fills the cache, but the callback tied to the deleted object is never called.
void TestPictureCache::loadOutlivesItsRequester()
{
    HttpReply reply = HttpReply::ok(encoded(testImage(20, 20)), "image/png");
    reply.delay = 100ms;
    m_server->route("/a.png", reply);
    PictureCache cache;
    cache.setSessions(m_network->sessions());
    const PictureKey key{urlOf(m_server->url(QStringLiteral("/a.png"))), 20};

    bool called = false;
    auto requester = std::make_unique<QObject>();
    cache.request(key, requester.get(), [&](PicturePointer) { called = true; });
    requester.reset();   // the view went away
    QTRY_VERIFY_WITH_TIMEOUT(bool(cache.cached(key)), 10000);
    QVERIFY(!called);
    QCOMPARE(cache.loadingCount(), 0);
}

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestPictureCache)
#include "tst_picturecache.moc"
