// The Curator's deletion of files: media files and covers the document no longer names go once
// a document without them is on disk, files that arrived under their pending names take their
// final names once the document listing them is, and files that could not be deleted are kept
// in leftBehind.

#include "StashKit/Curator.h"

#include "Capture/Text.h"
#include "Offline/MediaFolder.h"

#include <QSet>
#include <QtGlobal>

#include <algorithm>

namespace sw {

// ---- deleting files -----------------------------------------------------------------------------

void Curator::removeFiles(const QList<Url> &urls)
{
    if (urls.isEmpty())
        return;
    if (m_disk->remove(urls))
        return;
    // The service may have removed some before it failed; every URL of the call is listed, so
    // that none of the files the user may still find is forgotten.
    QList<Url> next = m_leftBehind;
    next.append(urls);
    assignLeftBehind(std::move(next));
}

void Curator::deleteOnceWritten(QList<std::pair<PostLink, LocalFile>> media, QList<QString> covers)
{
    if (media.isEmpty() && covers.isEmpty())
        return;
    // While writes are held nothing more is written: the files go now, as they would with no
    // writer at all. Otherwise they wait for the last commit, which the change has just made.
    m_deletions.push_back(Deletion{m_archiveWritesHeld ? 0 : m_lastCommit, std::move(media), std::move(covers)});
    deleteWritten();
}

void Curator::promoteOnceWritten(const PostLink &link, QList<LocalFile> files)
{
    if (files.isEmpty())
        return;
    // The change that lists the files is in the last commit, or, while an operation or a hold
    // keeps its write back, in the next one.
    std::uint64_t commit = m_writePending || m_holdsArchive ? m_lastCommit + 1 : m_lastCommit;
    if (m_archiveWritesHeld)
        commit = 0;
    m_promotions.push_back(Promotion{commit, link, std::move(files)});
    deleteWritten();
}

void Curator::promote(const Promotion &promotion)
{
    const LocalCopy copy = m_localMedia.copy(promotion.link);
    const auto *done = copy.asOnThisComputer();
    const auto lists = [done](const LocalFile &file) {
        return done && std::any_of(done->files.cbegin(), done->files.cend(), [&](const LocalFile &listed) {
                   return text::canonical(listed.name) == text::canonical(file.name);
               });
    };
    // A later download of the same link, whose document is not on disk yet, wrote the same names.
    const auto heldLater = [this, &promotion](const LocalFile &file) {
        const QString name = text::canonical(file.name);
        for (const Promotion &waiting : m_promotions)
            if (waiting.link == promotion.link)
                for (const LocalFile &held : waiting.files)
                    if (text::canonical(held.name) == name)
                        return true;
        return false;
    };
    const MediaFolder &folder = m_localMedia.folder();
    ++m_renamings;
    QList<LocalFile> unlisted;
    for (const LocalFile &file : promotion.files) {
        if (heldLater(file))
            continue;
        if (!lists(file)) {
            unlisted.append(file);
            continue;
        }
        // It replaces an older file of the name: the link's copy downloaded anew.
        if (const auto moved = m_disk->move(folder.pendingUrl(file), folder.url(file)); !moved)
            qWarning("Stashwell: a downloaded file could not take its name (%s); it will be tried again at the next start",
                     qPrintable(moved.error().message));
    }
    deletePendingFiles(unlisted);
}

void Curator::deletePendingFiles(const QList<LocalFile> &files)
{
    if (files.isEmpty())
        return;
    QSet<QString> held;
    for (const Promotion &waiting : m_promotions)
        for (const LocalFile &file : waiting.files)
            held.insert(text::canonical(file.name));
    const MediaFolder &folder = m_localMedia.folder();
    QList<Url> urls;
    QSet<QString> listed;
    for (const LocalFile &file : files) {
        // Two links can share names (a web address by http and by https), and so pending names.
        const QString name = text::canonical(file.name);
        if (held.contains(name) || listed.contains(name) || m_runs.isFinishedByARun(name))
            continue;
        listed.insert(name);
        urls.append(folder.pendingUrl(file));
    }
    removeFiles(urls);
}

void Curator::deleteWritten()
{
    if (!m_promotions.empty()) {
        std::vector<Promotion> due;
        std::vector<Promotion> waiting;
        for (Promotion &promotion : m_promotions)
            (promotion.commit > m_storedCommit ? waiting : due).push_back(std::move(promotion));
        m_promotions = std::move(waiting);
        for (const Promotion &promotion : due)
            promote(promotion);
    }
    const auto waits = [this](const Deletion &deletion) { return deletion.commit > m_storedCommit; };
    if (std::all_of(m_deletions.cbegin(), m_deletions.cend(), waits))
        return;
    std::vector<Deletion> due;
    std::vector<Deletion> waiting;
    for (Deletion &deletion : m_deletions)
        (waits(deletion) ? waiting : due).push_back(std::move(deletion));
    m_deletions = std::move(waiting);
    // A file that a deletion still waiting lets go of as well was listed again in between (the
    // media downloaded anew, then let go again): the document on disk may name it, and it goes
    // with that later deletion.
    QSet<QString> later;
    for (const Deletion &deletion : m_deletions)
        for (const auto &[link, file] : deletion.media)
            later.insert(text::canonical(file.name));
    QList<LocalFile> files;
    QList<QString> covers;
    Deletion carried;
    for (const Deletion &deletion : due) {
        for (const auto &[link, file] : deletion.media) {
            if (later.contains(text::canonical(file.name)))
                continue;
            // A download of the link begun meanwhile puts its own files in their place when it
            // ends whole; should it fail, the old files go then.
            if (m_localMedia.copy(link).asDownloading()) {
                carried.media.append({link, file});
                continue;
            }
            files.append(file);
        }
        covers.append(deletion.covers);
    }
    if (!carried.media.isEmpty())
        m_deletions.insert(m_deletions.begin(), std::move(carried));
    Operation operation(*this);
    deleteMediaFiles(files);
    deleteCovers(covers);
}

void Curator::deleteMediaFiles(const QList<LocalFile> &files)
{
    if (files.isEmpty())
        return;
    // Two links can name the same file (a web address by http and by https): a file that a
    // remaining copy lists is still in use.
    QSet<QString> candidates;
    for (const LocalFile &file : files)
        candidates.insert(text::canonical(file.name));
    QSet<QString> inUse;
    for (const auto &[link, copy] : m_localMedia.copies()) {
        if (const auto *done = copy.asOnThisComputer()) {
            for (const LocalFile &file : done->files) {
                const QString name = text::canonical(file.name);
                if (candidates.contains(name))
                    inUse.insert(name);
            }
        }
    }
    const MediaFolder &folder = m_localMedia.folder();
    QList<Url> urls;
    QSet<QString> listed;
    for (const LocalFile &file : files) {
        const QString name = text::canonical(file.name);
        if (inUse.contains(name) || listed.contains(name))
            continue;
        listed.insert(name);
        urls.append(folder.url(file));
    }
    removeFiles(urls);
}

void Curator::deleteCovers(const QList<QString> &names)
{
    if (names.isEmpty())
        return;
    const QSet<QString> candidates(names.cbegin(), names.cend());
    // A name is the stem of the post's link, "." and an extension: a save whose stem is none of
    // the candidates' needs no name worked out.
    QList<QString> stems;
    stems.reserve(names.size());
    for (const QString &name : names)
        stems.append(name.first(std::max<qsizetype>(name.lastIndexOf(u'.'), 0)));
    const MediaFolder::StemFilter candidateStems(stems);
    // Two posts can share a cover name (a web address by http and by https).
    QSet<QString> inUse;
    for (const Save &save : m_library.saves) {
        if (!candidateStems.mayHave(save.post().link, save.linkKey()) || !save.post().preview)
            continue;
        const auto name = Covers::fileName(save.post());
        if (name && candidates.contains(*name))
            inUse.insert(*name);
    }
    QList<QString> gone;
    QSet<QString> listed;
    for (const QString &name : names) {
        if (!inUse.contains(name) && !listed.contains(name)) {
            listed.insert(name);
            gone.append(name);
        }
    }
    if (gone.isEmpty())
        return;
    changeCovers([&](Covers &covers) {
        for (const QString &name : gone)
            covers.remove(name);
    });
    QList<Url> urls;
    urls.reserve(gone.size());
    for (const QString &name : gone)
        urls.append(m_covers.url(name));
    removeFiles(urls);
}

}  // namespace sw
