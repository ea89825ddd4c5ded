// The allocator's large pages: the system's setting read, the tunables to start again with, and
// the program started again in place with them, its arguments kept.

#include "Capture/LargePages.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <sys/mman.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <unistd.h>

using namespace sw;
using Offer = LargePages::Offer;

// Registers Offer as a metatype so that QTest data columns can carry it.
Q_DECLARE_METATYPE(LargePages::Offer)

class TestLargePages : public QObject {
    Q_OBJECT
private slots:
    // The bracketed word is the chosen mode. Empty input, an unclosed bracket, or an unknown word
    // inside brackets each give unknown.
    void theSettingsChosenModeIsRead_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<Offer>("offer");
        QTest::newRow("on request") << QByteArray("always [madvise] never\n") << Offer::onRequest;
        QTest::newRow("always") << QByteArray("[always] madvise never\n") << Offer::always;
        QTest::newRow("never") << QByteArray("always madvise [never]\n") << Offer::never;
        QTest::newRow("unreadable") << QByteArray() << Offer::unknown;
        QTest::newRow("no bracket closed") << QByteArray("always [madvise never") << Offer::unknown;
        QTest::newRow("a mode not known") << QByteArray("[sometimes] never") << Offer::unknown;
    }
    void theSettingsChosenModeIsRead()
    {
        QFETCH(QByteArray, setting);
        QFETCH(Offer, offer);
        QCOMPARE(LargePages::offerOf(std::string_view(setting.constData(), std::size_t(setting.size()))), offer);
    }

    // Rows: an unset or empty variable gets the request on its own. Other tunables are kept, with
    // the request appended after a colon. A hugetlb value already present, whether 0 or 1, needs
    // no new start. A longer name that begins with hugetlb is a different tunable. When the system
    // offers large pages always, never, or in an unknown mode, asking changes nothing.
    void theTunablesAskForLargePagesOnlyWhereThatChangesSomething_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("current");
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<QString>("expected");   // empty: no new start
        const QString asked = QStringLiteral("glibc.malloc.hugetlb=1");
        QTest::newRow("unset") << false << QString() << Offer::onRequest << asked;
        QTest::newRow("empty") << true << QString() << Offer::onRequest << asked;
        QTest::newRow("others kept") << true << QStringLiteral("glibc.malloc.arena_max=2") << Offer::onRequest
                                     << QStringLiteral("glibc.malloc.arena_max=2:") + asked;
        QTest::newRow("the user's no stands") << true << QStringLiteral("glibc.malloc.hugetlb=0") << Offer::onRequest << QString();
        QTest::newRow("asked already, among others")
            << true << QStringLiteral("glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1") << Offer::onRequest << QString();
        QTest::newRow("a longer name is another tunable")
            << true << QStringLiteral("glibc.malloc.hugetlbx=0") << Offer::onRequest << QStringLiteral("glibc.malloc.hugetlbx=0:") + asked;
        QTest::newRow("everyone has them") << false << QString() << Offer::always << QString();
        QTest::newRow("no one has them") << false << QString() << Offer::never << QString();
        QTest::newRow("setting unknown") << false << QString() << Offer::unknown << QString();
    }
    void theTunablesAskForLargePagesOnlyWhereThatChangesSomething()
    {
        QFETCH(bool, set);
        QFETCH(QString, current);
        QFETCH(Offer, offer);
        QFETCH(QString, expected);
        const std::string now = current.toStdString();
        // When set is false, nullopt is passed, which is not the same as an engaged empty view;
        // the "unset" and "empty" rows check both.
        const auto tunables = LargePages::tunablesFor(set ? std::optional<std::string_view>(now) : std::nullopt, offer);
        QCOMPARE(tunables.has_value(), !expected.isEmpty());
        if (tunables)
            QCOMPARE(QString::fromStdString(*tunables), expected);
    }

    // The probe, started with `tunables` (unset when null): its lines.
    static QStringList probe(const char *tunables)
    {
        // Runs the probe with two arguments, one of which contains a space, so a restart must pass
        // them on unsplit.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (tunables)
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(tunables));
        else
            environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LARGE_PAGES_PROBE), {QStringLiteral("--first"), QStringLiteral("a b")});
        // On a timeout or a failed exit the list comes back empty, and the caller's count
        // comparisons then fail.
        if (!process.waitForStarted(10000))
            return {};
        const qint64 started = process.processId();
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            return {};
        QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        lines.removeAll(QString());
        // The pid seen from outside goes first, so the caller can match it against the pid the
        // probe prints itself.
        lines.prepend(QString::number(started));
        return lines;
    }

    void theProgramStartsAgainInPlaceWithItsArguments_data()
    {
        // A null QByteArray stands for an unset variable, which is different from an empty value.
        QTest::addColumn<QByteArray>("tunables");   // null: unset
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("others set") << QByteArray("glibc.malloc.arena_max=4");
        QTest::newRow("the user said no") << QByteArray("glibc.malloc.hugetlb=0");
    }
    void theProgramStartsAgainInPlaceWithItsArguments()
    {
        QFETCH(QByteArray, tunables);
        // When the setting cannot be read, the empty text gives Offer::unknown, so no restart is
        // expected.
        QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        const QByteArray setting = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The expectation is built from the same functions under test, applied to this machine's
        // setting, so the test holds whatever mode the system is in.
        const auto expected = LargePages::tunablesFor(
            tunables.isNull() ? std::nullopt : std::optional<std::string_view>(tunables.constData()),
            LargePages::offerOf(std::string_view(setting.constData(), std::size_t(setting.size()))));

        QStringList lines = probe(tunables.isNull() ? nullptr : tunables.constData());
        // Started again exactly when the tunables are to change: the C library reads them only then.
        QCOMPARE(lines.count(QStringLiteral("started")), expected ? 2 : 1);
        // Five lines remain: the outside pid, the probe's pid, its tunables, then "--first" and "a
        // b".
        lines.removeAll(QStringLiteral("started"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(1), lines.at(0));   // the same process, not a child
        const QString before = tunables.isNull() ? QStringLiteral("(unset)") : QString::fromLatin1(tunables);
        // After a restart the probe reports the new tunables; otherwise it reports what it was
        // given, or "(unset)".
        QCOMPARE(lines.at(2), expected ? QString::fromStdString(*expected) : before);
        QCOMPARE(lines.mid(3), (QStringList{QStringLiteral("--first"), QStringLiteral("a b")}));
    }

    void pastTheStartNewMemoryComesInSmallPages()
    {
        // The system's word on this process, as it tells it: 1 while it may have large pages.
        const auto enabled = [] {
            QFile status(QStringLiteral("/proc/self/status"));
            const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
            const qsizetype at = text.indexOf("THP_enabled:");
            // 12 is the length of "THP_enabled:"; the value is the rest of that line, trimmed.
            return at < 0 ? QByteArray() : text.mid(at + 12, text.indexOf('\n', at) - at - 12).trimmed();
        };
        // Kernels without this field cannot be checked, so the test skips rather than fails.
        if (enabled().isEmpty())
            QSKIP("this system does not tell whether a process may have large pages");
        QCOMPARE(enabled(), QByteArray("1"));
        // The flag reads 1 before the call and 0 after it, showing that the call changed this
        // process's setting.
        QVERIFY(LargePages::smallPagesFromNowOn());
        QCOMPARE(enabled(), QByteArray("0"));
        // This process may have large pages again, for the tests after this one.
        prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    }

    void prefaultBringsInTheWholePagesInsideAndKeepsWhatTheyHold_data()
    {
        // Rows: 64 page-aligned pages; the same length starting half a page in; one byte below
        // prefaultFloor; and zero bytes. The last two rows expect prefault() to decline.
        QTest::addColumn<qsizetype>("from");    // bytes into a stretch of fresh memory
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("asked");
        const qsizetype page = sysconf(_SC_PAGESIZE);
        QTest::newRow("whole pages") << qsizetype(0) << 64 * page << true;
        QTest::newRow("from mid-page to mid-page") << page / 2 << 64 * page << true;
        QTest::newRow("shorter than the floor") << qsizetype(0) << qsizetype(LargePages::prefaultFloor) - 1 << false;
        QTest::newRow("nothing") << qsizetype(0) << qsizetype(0) << false;
    }
    void prefaultBringsInTheWholePagesInsideAndKeepsWhatTheyHold()
    {
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, bytes);
        QFETCH(bool, asked);
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        const std::size_t pages = 80;
        // A fresh anonymous mapping has no page resident until it is touched, so residency
        // afterwards shows what prefault() brought in.
        void *fresh = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(fresh != MAP_FAILED);
        // Unmaps on every exit, including QSKIP and a failed check.
        const auto unmap = qScopeGuard([&] { munmap(fresh, pages * page); });
        auto *memory = static_cast<unsigned char *>(fresh);
        // What the first page already holds stays.
        std::memset(memory, 0x5a, page);
        const bool done = LargePages::prefault(memory + from, std::size_t(bytes));
        if (asked && !done)
            QSKIP("this system cannot bring pages in ahead");
        QCOMPARE(done, asked);
        std::vector<unsigned char> resident(pages);
        QCOMPARE(mincore(fresh, pages * page, resident.data()), 0);
        // first rounds up to the first whole page at or after `from`, and end rounds down. With
        // from = page/2 and bytes = 64 pages, first is 1 and end is 64, so pages 1 to 63 must be
        // resident and pages 64 to 79 not.
        const std::size_t first = (std::size_t(from) + page - 1) / page;
        const std::size_t end = (std::size_t(from) + std::size_t(bytes)) / page;
        // Starts at page 1 because the memset has already made page 0 resident.
        for (std::size_t p = 1; p < pages; ++p) {
            // Inside the stretch every whole page is in; past its last whole page none is.
            const bool inside = asked && p >= first && p < end;
            // Bit 0 of each mincore byte tells whether that page is resident.
            QVERIFY2(bool(resident[p] & 1) == inside, qPrintable(QString::number(p)));
        }
        // Bringing pages in must not overwrite data already there, including the half page before
        // a mid-page start.
        QVERIFY(std::all_of(memory, memory + page, [](unsigned char c) { return c == 0x5a; }));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestLargePages)
#include "tst_largepages.moc"
