// The on-screen benchmark's own judgements: when a polled area counts as changed, when an input's
// figures keep within the reference's, and where an input's time went by the program's frame log.

#include "ScreenLatency.h"

#include <QtTest>

using namespace sw::bench::screen;

Q_DECLARE_METATYPE(std::vector<QRect>)

class ScreenLatencyTest : public QObject {
    Q_OBJECT
private slots:
    void differs_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("stride");
        QTest::addColumn<QPoint>("changed");   // in the area; (-1, -1): nothing
        QTest::addColumn<quint32>("pixel");    // what the changed pixel becomes
        QTest::addColumn<std::vector<QRect>>("excluded");
        QTest::addColumn<bool>("expected");
        const QRect area(100, 50, 8, 6);
        QTest::newRow("nothing changed") << area << 8 << QPoint(-1, -1) << 0u << std::vector<QRect>{} << false;
        QTest::newRow("one pixel") << area << 8 << QPoint(3, 2) << 0x00ff0000u << std::vector<QRect>{} << true;
        QTest::newRow("the last pixel") << area << 8 << QPoint(7, 5) << 0x00000001u << std::vector<QRect>{} << true;
        QTest::newRow("only the unused byte") << area << 8 << QPoint(3, 2) << 0xff000000u << std::vector<QRect>{} << false;
        QTest::newRow("inside a hole") << area << 8 << QPoint(3, 2) << 0x00ff0000u << std::vector<QRect>{QRect(102, 51, 3, 2)} << false;
        QTest::newRow("beside a hole") << area << 8 << QPoint(5, 2) << 0x00ff0000u << std::vector<QRect>{QRect(102, 51, 3, 2)} << true;
        QTest::newRow("a hole off the area") << area << 8 << QPoint(0, 0) << 0x00ff0000u << std::vector<QRect>{QRect(0, 0, 100, 50)} << true;
        QTest::newRow("a hole reaching in") << area << 8 << QPoint(0, 0) << 0x00ff0000u << std::vector<QRect>{QRect(0, 0, 101, 51)} << false;
        // Rows padded beyond the area: what lies past its width is not looked at.
        QTest::newRow("in the padding") << area << 10 << QPoint(9, 2) << 0x00ff0000u << std::vector<QRect>{} << false;
        QTest::newRow("padded rows, a change") << area << 10 << QPoint(7, 4) << 0x00ff0000u << std::vector<QRect>{} << true;
    }

    void differs()
    {
        QFETCH(QRect, area);
        QFETCH(int, stride);
        QFETCH(QPoint, changed);
        QFETCH(quint32, pixel);
        QFETCH(std::vector<QRect>, excluded);
        QFETCH(bool, expected);
        std::vector<std::uint32_t> before(std::size_t(stride) * std::size_t(area.height()), 0x00808080u);
        std::vector<std::uint32_t> now = before;
        if (changed.x() >= 0)
            now[std::size_t(changed.y() * stride + changed.x())] ^= pixel;
        QCOMPARE(sw::bench::screen::differs(before, now, stride, area, excluded), expected);
    }

    void shortGrabsNeverCountAsChanged()
    {
        const std::vector<std::uint32_t> before(10, 0);
        const std::vector<std::uint32_t> now(10, 0xffffffu);
        QVERIFY(!sw::bench::screen::differs(before, now, 4, QRect(0, 0, 4, 4), {}));
        QVERIFY(sw::bench::screen::differs(before, now, 4, QRect(0, 0, 4, 2), {}));
    }

    void figures_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("slowest");
        QTest::newRow("none") << QList<double>{} << -1.0 << -1.0;
        QTest::newRow("odd") << QList<double>{30, 10, 20} << 20.0 << 30.0;
        QTest::newRow("even") << QList<double>{40, 10, 20, 30} << 25.0 << 40.0;
    }

    void figures()
    {
        QFETCH(QList<double>, times);
        QFETCH(double, median);
        QFETCH(double, slowest);
        const Figures figures = figuresOf(std::vector<double>(times.begin(), times.end()));
        QCOMPARE(figures.median, median);
        QCOMPARE(figures.slowest, slowest);
        QCOMPARE(figures.count, int(times.size()));
    }

    void comparison_data()
    {
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("slowest");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("referenceMedian");
        QTest::addColumn<double>("referenceSlowest");
        QTest::addColumn<bool>("medianHolds");
        QTest::addColumn<bool>("slowestHolds");
        QTest::newRow("as fast as the reference") << 15.0 << 20.0 << 20 << 15.0 << 20.0 << true << true;
        QTest::newRow("a quarter more, just") << 25.0 << 30.0 << 20 << 20.0 << 20.0 << true << true;
        QTest::newRow("a median too slow") << 25.1 << 30.0 << 20 << 20.0 << 20.0 << false << true;
        QTest::newRow("the slowest twice the reference's") << 20.0 << 40.0 << 20 << 20.0 << 20.0 << true << false;
        QTest::newRow("three times a frame") << 60.0 << 90.0 << 20 << 15.0 << 20.0 << false << false;
        QTest::newRow("nothing measured") << -1.0 << -1.0 << 0 << 15.0 << 20.0 << false << false;
        QTest::newRow("no reference") << 10.0 << 10.0 << 20 << -1.0 << -1.0 << false << false;
    }

    void comparison()
    {
        QFETCH(double, median);
        QFETCH(double, slowest);
        QFETCH(int, count);
        QFETCH(double, referenceMedian);
        QFETCH(double, referenceSlowest);
        QFETCH(bool, medianHolds);
        QFETCH(bool, slowestHolds);
        const Comparison comparison =
            compare(Figures{median, slowest, count}, Figures{referenceMedian, referenceSlowest, referenceMedian > 0 ? 20 : 0});
        QCOMPARE(comparison.medianHolds, medianHolds);
        QCOMPARE(comparison.slowestHolds, slowestHolds);
        if (count > 0 && referenceMedian > 0)
            QCOMPARE(comparison.medianRatio, median / referenceMedian);
    }

    // The spread of the median ratio over samples drawn again: none without samples on both sides;
    // none at all for samples that never vary; around the ratio, and narrower with more samples,
    // for samples that do; the same from the same seed.
    void medianRatioSpread_data()
    {
        QTest::addColumn<QList<double>>("program");
        QTest::addColumn<QList<double>>("reference");
        QTest::addColumn<double>("low");    // -1: no spread; else at most this
        QTest::addColumn<double>("high");   // and at least this
        QTest::addColumn<double>("widest");   // and within this of the ratio on either side
        QTest::newRow("no samples") << QList<double>{} << QList<double>{4, 5} << -1.0 << -1.0 << 0.0;
        QTest::newRow("no reference") << QList<double>{4, 5} << QList<double>{} << -1.0 << -1.0 << 0.0;
        QTest::newRow("a reference of 0") << QList<double>{4, 5} << QList<double>{0, 0, 0} << -1.0 << -1.0 << 0.0;
        QTest::newRow("never varying") << QList<double>(40, 6.0) << QList<double>(40, 4.0) << 1.5 << 1.5 << 0.0;
        QList<double> spreadOut;
        QList<double> reference;
        for (int i = 0; i < 41; ++i) {
            spreadOut.append(2.0 + 0.1 * i);   // median 4
            reference.append(4.0);
        }
        // The median of 41 samples spread evenly over 2-6 ms varies by about 0.3 ms: its 5 % and
        // 95 % points lie about 0.5 ms (0.13 of the ratio) either side, its extremes twice that.
        QTest::newRow("varying around the ratio") << spreadOut << reference << 0.95 << 1.05 << 0.2;
    }

    void medianRatioSpread()
    {
        QFETCH(QList<double>, program);
        QFETCH(QList<double>, reference);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, widest);
        const std::vector<double> onScreen(program.begin(), program.end());
        const std::vector<double> bare(reference.begin(), reference.end());
        const Spread spread = sw::bench::screen::medianRatioSpread(onScreen, bare);
        if (low < 0) {
            QCOMPARE(spread.low, -1.0);
            QCOMPARE(spread.high, -1.0);
            return;
        }
        if (low == high) {
            QCOMPARE(spread.low, low);
            QCOMPARE(spread.high, high);
        }
        QVERIFY2(spread.low <= low && spread.high >= high && spread.low > 0, qPrintable(QStringLiteral("%1-%2").arg(spread.low).arg(spread.high)));
        const double ratio = figuresOf(onScreen).median / figuresOf(bare).median;
        QVERIFY(spread.low <= ratio && spread.high >= ratio);
        QVERIFY(spread.low >= ratio - widest && spread.high <= ratio + widest);
        const Spread again = sw::bench::screen::medianRatioSpread(onScreen, bare);
        QCOMPARE(again.low, spread.low);
        QCOMPARE(again.high, spread.high);
        if (spread.high > spread.low) {
            // Four times the samples, drawn the same way: about half as wide.
            const auto fourTimes = [](const std::vector<double> &samples) {
                std::vector<double> out;
                for (int i = 0; i < 4; ++i)
                    out.insert(out.end(), samples.begin(), samples.end());
                return out;
            };
            const Spread narrower = sw::bench::screen::medianRatioSpread(fourTimes(onScreen), fourTimes(bare));
            QVERIFY(narrower.high - narrower.low < 0.75 * (spread.high - spread.low));
        }
    }

    // A program's frame log as the benchmark reads it: which frame an input sent at 100 ms and seen
    // 6 ms later led to, how long it took to come in, how long the program then took, and the
    // display the rest. -1: no frame followed it.
    void frameShare_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<double>("arrival");
        QTest::addColumn<double>("inProgram");
        QTest::newRow("the frame of the input") << QByteArray("100.5 101 103.5\n") << 0.5 << 3.0;
        QTest::newRow("a frame of no input first")
            << QByteArray("-1 100.2 100.9\n101.5 102 104\n") << 1.5 << 2.5;
        QTest::newRow("the frame of an earlier input first")
            << QByteArray("99 99.5 101\n102 102.5 103\n") << 2.0 << 1.0;
        QTest::newRow("the first of two frames after it") << QByteArray("101 101.5 102\n-1 110 111\n") << 1.0 << 1.0;
        QTest::newRow("no frame yet") << QByteArray("-1 100.2 100.9\n") << -1.0 << -1.0;
        QTest::newRow("an empty log") << QByteArray() << -1.0 << -1.0;
        QTest::newRow("a line half written") << QByteArray("101 101.5") << -1.0 << -1.0;
        QTest::newRow("a line that is not a frame") << QByteArray("101 103 102\nabc 1 2\n104 105 106\n") << 4.0 << 2.0;
    }

    void frameShare()
    {
        QFETCH(QByteArray, log);
        QFETCH(double, arrival);
        QFETCH(double, inProgram);
        const FrameShare share = shareOf(100.0, 6.0, parseFrames(log));
        QCOMPARE(share.arrival, arrival);
        QCOMPARE(share.inProgram, inProgram);
        QCOMPARE(share.onDisplay, arrival < 0 ? -1.0 : 6.0 - arrival - inProgram);
    }
};

QTEST_GUILESS_MAIN(ScreenLatencyTest)
#include "tst_screenlatency.moc"
