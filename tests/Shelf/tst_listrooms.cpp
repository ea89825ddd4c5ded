// Room for long lists made ahead: which room a new list is given, when one is made, which go first,
// and that a room holds no item of its own.

#include "Shelf/ListRooms.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <thread>

using namespace sw;

class TestListRooms : public QObject {
    Q_OBJECT
private slots:
    // Rooms for 100 and 150 ints made (the smallest made holds 64): which a list of `asked` gets.
    void aRoomIsGivenOnlyWhereItFitsWithoutWaste_data()
    {
        QTest::addColumn<qsizetype>("asked");
        QTest::addColumn<int>("given");   // 0: new room, else the size of the room made ahead
        QTest::newRow("fits the smaller") << qsizetype(80) << 100;
        QTest::newRow("fills the smaller") << qsizetype(100) << 100;
        QTest::newRow("only the larger holds it") << qsizetype(120) << 150;
        QTest::newRow("fills the larger") << qsizetype(150) << 150;
        QTest::newRow("larger than any") << qsizetype(151) << 0;
        QTest::newRow("both more than twice as large") << qsizetype(49) << 0;
        QTest::newRow("only the larger more than twice") << qsizetype(60) << 100;
    }
    void aRoomIsGivenOnlyWhereItFitsWithoutWaste()
    {
        QFETCH(qsizetype, asked);
        QFETCH(int, given);
        ListRooms<int> rooms(64, 4);
        rooms.stock(100, 1);
        rooms.stock(150, 1);
        QCOMPARE(rooms.kept(), std::size_t(2));

        QList<int> list = rooms.take(asked);
        QVERIFY(list.isEmpty());
        QVERIFY(list.capacity() >= asked);
        QCOMPARE(rooms.kept(), std::size_t(given == 0 ? 2 : 1));
        if (given == 150)
            QVERIFY(list.capacity() >= 150);
        else if (given == 100)
            QVERIFY(list.capacity() >= 100 && list.capacity() < 150);
        // A list made in it holds what is put there, in the memory it was given.
        const int *room = list.constData();
        for (qsizetype i = 0; i < asked; ++i)
            list.append(int(i) * 3);
        QCOMPARE(list.constData(), room);
        QCOMPARE(list.size(), asked);
        QCOMPARE(list.last(), int(asked - 1) * 3);
    }

    // A room kept for 150: a room is made only where that one would not be given for as many.
    void roomIsMadeOnlyWhereNoneFits_data()
    {
        QTest::addColumn<qsizetype>("stocked");
        QTest::addColumn<std::size_t>("kept");
        QTest::newRow("the kept room fits") << qsizetype(150) << std::size_t(1);
        QTest::newRow("the kept room, half full") << qsizetype(75) << std::size_t(1);
        QTest::newRow("larger than the kept room") << qsizetype(151) << std::size_t(2);
        QTest::newRow("the kept room more than twice as large") << qsizetype(74) << std::size_t(2);
        QTest::newRow("too short to make") << qsizetype(63) << std::size_t(1);
    }
    void roomIsMadeOnlyWhereNoneFits()
    {
        QFETCH(qsizetype, stocked);
        QFETCH(std::size_t, kept);
        ListRooms<int> rooms(64, 2);
        rooms.stock(150, 0);
        rooms.stock(stocked, 0);
        QCOMPARE(rooms.kept(), kept);
    }

    void theOldestRoomGoesFirst()
    {
        ListRooms<int> rooms(64, 2);
        rooms.stock(100, 0);
        rooms.stock(250, 0);
        rooms.stock(600, 0);
        QCOMPARE(rooms.kept(), std::size_t(2));
        // The room for 100 is gone: a list it would have held, and the others not, gets new room.
        QVERIFY(rooms.take(100).capacity() < 250);
        QCOMPARE(rooms.kept(), std::size_t(2));
        QVERIFY(rooms.take(250).capacity() >= 250);
        QVERIFY(rooms.take(600).capacity() >= 600);
        QCOMPARE(rooms.kept(), std::size_t(0));
    }

    // The items a room is written through with are gone once it is made: a room holds nothing
    // of its own, and its list hands out only what is put there.
    void aRoomHoldsNoItem()
    {
        ListRooms<std::shared_ptr<int>> rooms(64, 2);
        const auto filler = std::make_shared<int>(7);
        rooms.stock(100, filler);
        QCOMPARE(rooms.kept(), std::size_t(1));
        QCOMPARE(filler.use_count(), 1);
        const QList<std::shared_ptr<int>> list = rooms.take(100);
        QVERIFY(list.isEmpty());
        QVERIFY(list.capacity() >= 100);
    }

    // Rooms made on other threads while lists take them on this one: each list gets room of its
    // own, and no more rooms than the most are kept.
    void roomsMadeAndTakenOnSeveralThreads()
    {
        ListRooms<qsizetype> rooms(64, 3);
        std::jthread made([&rooms] {
            for (int i = 0; i < 300; ++i)
                rooms.stock(100 + (i % 7) * 50, 0);
        });
        QSet<const qsizetype *> held;
        std::vector<QList<qsizetype>> lists;
        for (int i = 0; i < 300; ++i) {
            QList<qsizetype> list = rooms.take(100 + (i % 5) * 60);
            list.resize(100 + (i % 5) * 60, qsizetype(i));
            QVERIFY(!held.contains(list.constData()));
            held.insert(list.constData());
            lists.push_back(std::move(list));
            QVERIFY(rooms.kept() <= 3);
        }
        made.join();
        QVERIFY(rooms.kept() <= 3);
        for (std::size_t i = 0; i < lists.size(); ++i)
            QVERIFY(std::all_of(lists[i].cbegin(), lists[i].cend(), [i](qsizetype v) { return v == qsizetype(i); }));
    }
};

QTEST_GUILESS_MAIN(TestListRooms)
#include "tst_listrooms.moc"
