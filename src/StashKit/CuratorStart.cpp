// The Curator's start-up and its local media: the archive restored, the restored saves' search
// words prepared on the writer thread, the local copies reconciled with the media folder (the
// program's own files left there settled first), and the plain operations on the local copies.

#include "StashKit/Curator.h"

#include "Capture/Parallel.h"
#include "Library/SearchVocabulary.h"
#include "Offline/MediaFolder.h"

#include <QSet>
#include <QtGlobal>

#include <algorithm>

#include <malloc.h>

namespace sw {

// ---- start-up and the local media ---------------------------------------------------------------

std::expected<void, ArchiveFailure> Curator::restore()
{
    // The archive is read with no write under way: loading clears what unfinished writes left.
    flush();
    return restoreFrom(m_archiving->load());
}

std::expected<void, ArchiveFailure> Curator::restoreFrom(std::expected<std::optional<Archive>, ArchiveFailure> loaded)
{
    if (!loaded) {
        const ArchiveFailure &failure = loaded.error();
        const bool stillInPlace = (failure.kind == ArchiveFailure::Kind::unreadable
                                   || failure.kind == ArchiveFailure::Kind::couldNotRead)
                                  && !failure.wasSetAside();
        if (stillInPlace && !m_archiveWritesHeld) {
            // Writing now would replace the only copy of the user's library.
            qWarning("Stashwell: the library document could not be read nor moved aside; "
                     "nothing will be written to it in this session");
            m_archiveWritesHeld = true;
            changed(fieldArchiveWritesHeld);
        }
        if (failure.setAsideAs && failure.setAsideAs != m_archiveSetAside) {
            m_archiveSetAside = failure.setAsideAs;
            changed(fieldArchiveSetAside);
        }
        return std::unexpected(failure);
    }
    if (!*loaded)
        return {};

    {
        Operation operation(*this);
        ArchiveHold hold(*this);
        Archive &archive = **loaded;
        assignLibrary(std::move(archive.library));
        m_interrupted.clear();
        assignLocalMedia(LocalMedia::restoring(m_localMedia.folder(), m_localMedia.budget(), std::move(archive.copies),
                                               &m_interrupted));
    }
    prepare();
    return {};
}

void Curator::prepare()
{
    if (m_preparationHeld) {
        m_preparationWaiting = true;
        return;
    }
    if (m_library.saves.isEmpty())
        return;
    // The saves as they are now, their search words, a block at a time so that a write never
    // waits long. A save changed meanwhile is another save by then, whose words the next search
    // works out; these are let go on this thread (see ArchiveWriter).
    struct Walk {
        SaveList saves;
        qsizetype next = 0;
        std::optional<SearchVocabulary::Filling> filling;
    };
    auto walk = std::make_shared<Walk>();
    walk->saves = m_library.saves;
    walk->filling.emplace();
    // The writer, and with it this work, ends before the Curator does (see ~Curator).
    Curator *const self = this;
    writer().idle([walk, self] {
        constexpr qsizetype kBlock = 16384;
        const SaveList &saves = walk->saves;
        const qsizetype begin = walk->next;
        const qsizetype end = std::min(begin + kBlock, saves.size());
        const auto count = std::size_t(end - begin);
        {
            // Folding is most of the work and shares nothing: on several threads. The index
            // takes the texts one at a time.
            const std::vector<QString> folded = decodeAll(count, [&](std::size_t k) {
                const Save &save = saves.at(begin + qsizetype(k));
                return save.isSearchIndexed() ? QString() : save.foldedSearchText();
            });
            for (std::size_t k = 0; k < count; ++k)
                if (!folded[k].isNull())
                    saves.at(begin + qsizetype(k)).indexSearchText(folded[k]);
        }
        walk->next = end;
        if (end < saves.size())
            return true;
        walk->filling.reset();
        SearchVocabulary::shared().compact();
        // The folded texts and the room the index grew into are free again: given back to the
        // system rather than kept for work that does not come again.
        ::malloc_trim(0);
        SearchVocabulary::shared().prepareLetters();
        // Told on the main thread, where the Curator lives.
        QMetaObject::invokeMethod(self, [self] { emit self->searchPrepared(); }, Qt::QueuedConnection);
        return false;
    });
}

void Curator::reconcile()
{
    auto present = m_disk->names(m_localMedia.folder().root());
    if (!present)
        return;
    Operation operation(*this);
    // A file of ours may be in the folder for a download under way; at start nothing is.
    if (m_runs.isEmpty() && m_promotions.empty())
        settleOwnFiles(*present);
    // Files that wait for their document still take their final names.
    for (const Promotion &promotion : m_promotions)
        for (const LocalFile &file : promotion.files)
            present->insert(file.name);
    LocalMedia next = m_localMedia;
    next.reconcile(*present);
    if (!(next == m_localMedia))
        assignLocalMedia(std::move(next));
}

void Curator::settleOwnFiles(QSet<QString> &present)
{
    std::vector<Post> interrupted;
    // A start may find thousands of downloads cut short: looked up in one walk over the saves.
    for (const std::optional<Save> &save : m_library.firstSaves(std::exchange(m_interrupted, {}))) {
        if (save)
            interrupted.push_back(save->post());
    }
    const LocalMedia::Settling settling = m_localMedia.settling(present, interrupted);
    const MediaFolder &folder = m_localMedia.folder();
    const auto at = [&folder](const QString &name) { return folder.url(LocalFile{name, 0}); };

    // The document on disk lists these already: the process ended before they were renamed.
    ++m_renamings;
    for (const auto &[pending, name] : settling.promote) {
        if (const auto moved = m_disk->move(at(pending), at(name)); !moved) {
            // Left as it is: the copy goes below, and the file at the next start.
            qWarning("Stashwell: %s could not take its name (%s)", qPrintable(pending), qPrintable(moved.error().message));
            continue;
        }
        present.remove(pending);
        present.insert(name);
    }

    QList<QString> removed = settling.remove;
    for (const auto &[link, pending] : settling.adopt) {
        QList<LocalFile> files;
        for (const QString &name : pending) {
            const auto size = m_disk->size(at(name));
            if (!size)
                break;
            files.append(LocalFile{*MediaFolder::finalName(name), *size});
        }
        if (files.size() != pending.size()) {
            removed.append(pending);
            continue;
        }
        changeLocalMedia([&](LocalMedia &media) { media.adopt(link, files); });
        for (const LocalFile &file : files) {
            present.remove(MediaFolder::pendingName(file.name));
            present.insert(file.name);
        }
        promoteOnceWritten(link, std::move(files));
    }
    QList<Url> urls;
    for (const QString &name : removed) {
        present.remove(name);
        urls.append(at(name));
    }
    removeFiles(urls);
}

void Curator::removeLocalCopy(const Save::ID &id)
{
    const std::optional<Save> save = m_library.save(id);
    if (!save)
        return;
    // Deleted once written: the document never names a file that is gone.
    const PostLink link = save->post().link;
    const QList<LocalFile> files = changeLocalMedia([&](LocalMedia &media) { return media.letGo(link); });
    QList<std::pair<PostLink, LocalFile>> media;
    for (const LocalFile &file : files)
        media.append({link, file});
    deleteOnceWritten(std::move(media), {});
}

void Curator::limitLocalMedia(std::int64_t bytes)
{
    changeLocalMedia([bytes](LocalMedia &media) { media.limit(bytes); });
}

void Curator::forgetLeftBehind()
{
    assignLeftBehind({});
}

QList<Save::ID> Curator::saves(const QList<Url> &linkedBy) const
{
    QList<PostLink> links;
    for (const Url &url : linkedBy) {
        if (auto link = PostLink::reading(url.text()))
            links.append(std::move(*link));
    }
    QList<Save::ID> found;
    for (const std::optional<Save> &save : m_library.firstSaves(links)) {
        if (save)
            found.append(save->id());
    }
    return found;
}

}  // namespace sw
