// The Curator's construction (the live one included), its settings, its observation and the
// writing of the archive. The rest of the class is in the CuratorX.cpp files beside this one.

#include "StashKit/Curator.h"

#include "StashKit/FileArchive.h"
#include "StashKit/LiveMediaDisk.h"
#include "StashKit/LiveMediaDownloader.h"
#include "StashKit/LivePostFetcher.h"
#include "Offline/MediaFolder.h"
#include "StashKit/Network.h"

#include <QDir>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>

#include <sys/eventfd.h>
#include <unistd.h>

namespace sw {

// ---- construction -------------------------------------------------------------------------------

Curator::Folders Curator::Folders::standard()
{
    QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (videos.isEmpty())
        videos = QDir(QDir::homePath()).filePath(QStringLiteral("Videos"));
    return Folders{FileArchive::defaultDirectory(), QDir(videos).filePath(QStringLiteral("Stashwell"))};
}

Curator::Curator(Library library, LocalMedia localMedia, Covers covers, std::shared_ptr<PostFetching> fetching,
                 std::shared_ptr<MediaDownloading> downloading, std::shared_ptr<MediaDisk> disk,
                 std::shared_ptr<Archiving> archiving, Clock now, QObject *parent)
    : QObject(parent),
      m_library(std::move(library)),
      m_localMedia(std::move(localMedia)),
      m_covers(std::move(covers)),
      m_fetching(std::move(fetching)),
      m_downloading(std::move(downloading)),
      m_disk(std::move(disk)),
      m_archiving(std::move(archiving)),
      m_now(std::move(now))
{
    if (!m_now)
        m_now = [] { return Date::now(); };
    prepare();
}

Curator::~Curator()
{
    // The last change reaches the disk before the Curator goes, and the files waiting for it are
    // deleted then (unless the write failed). Nobody is told any more.
    if (m_writer) {
        const QSignalBlocker blocker(this);
        m_writer->flush();
        writesEnded();
        deleteWritten();
    }
    m_writer.reset();
    m_writesEnded.reset();
    if (m_writesEndedFd >= 0)
        ::close(m_writesEndedFd);
}

std::unique_ptr<Curator> Curator::live(Network &network, bool downloadsOnSave)
{
    return live(network, downloadsOnSave, Folders::standard());
}

std::unique_ptr<Curator> Curator::live(Network &network, bool downloadsOnSave, const Folders &folders)
{
    return live(network, downloadsOnSave, folders, LivePostFetcher::defaultApiBase());
}

std::unique_ptr<Curator> Curator::live(Network &network, bool downloadsOnSave, const Folders &folders,
                                       const Url &apiBase)
{
    return live(network, downloadsOnSave, folders, apiBase, Start::whole);
}

std::unique_ptr<Curator> Curator::live(Network &network, bool downloadsOnSave, const Folders &folders,
                                       const Url &apiBase, Start start)
{
    return live(network, downloadsOnSave, folders, apiBase, start, readAhead(folders));
}

struct Curator::Reading::Read {
    std::shared_ptr<FileArchive> archive;
    QFuture<std::expected<std::optional<Archive>, ArchiveFailure>> loaded;
};

Curator::Reading::Reading() = default;
Curator::Reading::Reading(Reading &&) noexcept = default;

Curator::Reading::~Reading()
{
    // The archive is not let go while the thread reads it. (A result taken leaves the future
    // invalid, and waiting on it would never end.)
    if (m_read && m_read->loaded.isValid())
        m_read->loaded.waitForFinished();
}

Curator::Reading Curator::readAhead(const Folders &folders)
{
    Reading reading;
    reading.m_read = std::make_unique<Reading::Read>();
    auto archive = std::make_shared<FileArchive>(folders.archive);
    reading.m_read->archive = archive;
    reading.m_read->loaded = QtConcurrent::run([archive] { return archive->load(); });
    return reading;
}

std::unique_ptr<Curator> Curator::live(Network &network, bool downloadsOnSave, const Folders &folders,
                                       const Url &apiBase, Start start, Reading reading)
{
    LocalMedia media(MediaFolder(Url::fromLocalFile(folders.media)), DiskBudget{kDefaultBudget});
    Covers covers(Url::fromLocalFile(QDir(folders.archive).filePath(QStringLiteral("Covers"))));
    auto curator = std::make_unique<Curator>(Library(), std::move(media), std::move(covers),
                                             std::make_shared<LivePostFetcher>(network, apiBase),
                                             std::make_shared<LiveMediaDownloader>(network),
                                             std::make_shared<LiveMediaDisk>(), reading.m_read->archive,
                                             [] { return Date::now(); });
    if (start == Start::behindFirstWindow)
        curator->holdPreparation();
    // A document that cannot be read starts an empty library; restoreFrom() has dealt with it.
    if (const auto restored = curator->restoreFrom(reading.m_read->loaded.takeResult()); !restored)
        qWarning("Stashwell: the library could not be read (%s); starting with an empty library",
                 qPrintable(restored.error().message));
    if (start == Start::whole)
        curator->reconcile();
    else
        curator->reconcileAside();
    curator->setDownloadsOnSave(downloadsOnSave);
    return curator;
}

// ---- plain settings and derived values ----------------------------------------------------------

void Curator::setDownloadsOnSave(bool on)
{
    if (m_downloadsOnSave == on)
        return;
    m_downloadsOnSave = on;
    changed(fieldDownloadsOnSave);
}

void Curator::setQuality(Quality quality)
{
    if (m_quality == quality)
        return;
    m_quality = quality;
    changed(fieldQuality);
}

Shelf Curator::shelf() const
{
    return Shelf(m_library, m_localMedia, m_covers, m_now(), m_quality);
}

// ---- observation and the archive ----------------------------------------------------------------

void Curator::changed(Field field)
{
    if (m_operationDepth > 0)
        m_pendingSignals |= field;
    else
        emitChanged(field);
}

void Curator::endOperation()
{
    if (--m_operationDepth > 0)
        return;
    if (m_writePending) {
        m_writePending = false;
        ++m_operationDepth;   // the write's own flag change joins this operation's signals
        storeArchive();
        --m_operationDepth;
    }
    const unsigned fields = std::exchange(m_pendingSignals, 0u);
    if (fields)
        emitChanged(fields);
}

void Curator::emitChanged(unsigned fields)
{
    // In field order. A slot may start another operation; it finds this one finished.
    if (fields & fieldLibrary)
        emit libraryChanged();
    if (fields & fieldLocalMedia)
        emit localMediaChanged();
    if (fields & fieldCovers)
        emit coversChanged();
    if (fields & fieldDownloadsOnSave)
        emit downloadsOnSaveChanged();
    if (fields & fieldQuality)
        emit qualityChanged();
    if (fields & fieldPast)
        emit pastChanged();
    if (fields & fieldFuture)
        emit futureChanged();
    if (fields & fieldSteps)
        emit stepsChanged();
    if (fields & fieldLeftBehind)
        emit leftBehindChanged();
    if (fields & fieldArchiveWriteFailed)
        emit archiveWriteFailedChanged();
    if (fields & fieldArchiveWritesHeld)
        emit archiveWritesHeldChanged();
    if (fields & fieldArchiveSetAside)
        emit archiveSetAsideChanged();
}

void Curator::archiveChanged()
{
    if (m_holdsArchive || m_archiveWritesHeld)
        return;
    if (m_operationDepth > 0)
        m_writePending = true;
    else
        storeArchive();
}

void Curator::storeArchive()
{
    if (m_archiveWritesHeld)
        return;
    writesEnded();
    // Sharing, not copying: the saves and the copy table are implicitly shared values.
    m_lastCommit = writer().commit(Archive(m_library, m_localMedia.copies()));
    if (m_archiveWrites == ArchiveWrites::waited) {
        m_writer->flush();
        writesEnded();
    }
}

ArchiveWriter &Curator::writer()
{
    if (!m_writer) {
        // The writer thread tells of each ended write through an event counter that this
        // thread's event loop watches; the outcome itself is taken under the writer's lock.
        // Nothing but the counter passes between the threads outside that lock.
        std::function<void()> ended;
        const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (fd >= 0) {
            m_writesEndedFd = fd;
            m_writesEnded = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            connect(m_writesEnded.get(), &QSocketNotifier::activated, this, [this] {
                std::uint64_t count = 0;
                (void)!::read(m_writesEndedFd, &count, sizeof count);
                writesEnded();
                deleteWritten();
            });
            ended = [fd] {
                const std::uint64_t one = 1;
                (void)!::write(fd, &one, sizeof one);
            };
        }
        // Without the counter, the outcome is taken at the next change or flush.
        m_writer = std::make_unique<ArchiveWriter>(m_archiving, std::move(ended));
    }
    return *m_writer;
}

void Curator::writesEnded()
{
    if (!m_writer)
        return;
    const ArchiveWriter::Outcome outcome = m_writer->collect();
    m_storedCommit = std::max(m_storedCommit, outcome.stored);
    // A flush has taken it already, or a later write's outcome is still to come.
    if (outcome.commit <= m_writeOutcomeSeen)
        return;
    m_writeOutcomeSeen = outcome.commit;
    if (outcome.failure)
        qWarning("Stashwell: the library could not be written (%s); it will be written again with the next change",
                 qPrintable(outcome.failure->message));
    setArchiveWriteFailed(outcome.failure.has_value());
    if (!outcome.failure)
        roomMayHaveReturned();
}

void Curator::flush()
{
    if (!m_writer)
        return;
    m_writer->flush();
    writesEnded();
    deleteWritten();
}

void Curator::releasePreparation()
{
    m_preparationHeld = false;
    if (std::exchange(m_preparationWaiting, false))
        prepare();
}

void Curator::finishPreparing()
{
    releasePreparation();
    if (m_writer)
        m_writer->finishIdleWork();
}

void Curator::setArchiveWriteFailed(bool failed)
{
    if (m_archiveWriteFailed == failed)
        return;
    m_archiveWriteFailed = failed;
    changed(fieldArchiveWriteFailed);
}

void Curator::assignLibrary(Library next)
{
    Operation operation(*this);
    if (!(next == m_library)) {
        m_library = std::move(next);
        changed(fieldLibrary);
    }
    archiveChanged();
}

void Curator::assignLocalMedia(LocalMedia next)
{
    Operation operation(*this);
    if (!(next == m_localMedia)) {
        m_localMedia = std::move(next);
        ++m_localMediaChanges;
        changed(fieldLocalMedia);
    }
    archiveChanged();
}

void Curator::assignCovers(Covers next)
{
    if (next == m_covers)
        return;
    m_covers = std::move(next);
    changed(fieldCovers);
}

void Curator::assignLeftBehind(QList<Url> next)
{
    if (next == m_leftBehind)
        return;
    m_leftBehind = std::move(next);
    changed(fieldLeftBehind);
}

}  // namespace sw
