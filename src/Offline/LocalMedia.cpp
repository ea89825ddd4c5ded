/*
 * Keeps the table of local copies, keyed by post link, and every operation here reads or replaces
 * entries in it. Downloads are admitted against the disk budget, then moved along by progress,
 * finish or failure. Entries are also restored from an archive, and compared with the names listed
 * in the media folder. Progress, finish and failure act only while the link's copy is still
 * downloading, so late events after letGo() or a failure change nothing. Budget tests add sizes as
 * __int128 and bring results back into 64 bits with bytes::clamp.
 */
#include "Offline/LocalMedia.h"

#include "Offline/ByteCount.h"
#include "Capture/Text.h"

#include <QHash>

#include <algorithm>

namespace sw {

LocalMedia LocalMedia::restoring(MediaFolder folder, DiskBudget budget, CopyTable archived,
                                 QList<PostLink> *interrupted)
{
    LocalMedia media(std::move(folder), budget);
    // Shared until a download under way has to be dropped; a table handed over whole (the one
    // just read from the archive) is changed in place instead of copied first.
    media.m_copies = std::move(archived);
    // Links are gathered first and removed after the loop, so the table is not changed while it is
    // being iterated.
    QList<PostLink> underWay;
    for (const auto &[link, copy] : std::as_const(media.m_copies)) {
        if (copy.asDownloading())
            underWay.append(link);
    }
    for (const PostLink &link : underWay)
        media.m_copies.take(link);
    if (interrupted)
        interrupted->append(underWay);
    return media;
}

LocalCopy LocalMedia::copy(const PostLink &link) const
{
    const LocalCopy *found = m_copies.find(link);
    return found ? *found : LocalCopy::linkOnly();
}

std::expected<std::vector<Download>, DownloadRefusal> LocalMedia::begin(const Post &post, Quality quality,
                                                                        std::int64_t held)
{
    if (!post.hasMedia())
        return std::unexpected(DownloadRefusal::nothingToDownload());
    // A failed or linkOnly copy falls through here and is overwritten by the new downloading entry
    // below.
    if (const LocalCopy *current = m_copies.find(post.link)) {
        if (current->asDownloading())
            return std::unexpected(DownloadRefusal::alreadyDownloading());
        if (current->asOnThisComputer())
            return std::unexpected(DownloadRefusal::alreadyOnThisComputer());
    }

    std::vector<Attachment> taken;
    taken.reserve(post.attachments.size());
    // Summing in 128 bits keeps many large attachment sizes from overflowing before the budget
    // test.
    __int128 exactNeeds = 0;
    for (const Attachment &attachment : post.attachments) {
        taken.push_back(attachment.at(quality));
        exactNeeds += taken.back().bytes();
    }
    // The post's own copy is failed, linkOnly or absent here, so it counts nothing. The test is
    // made on exact sums; what is reported and reserved is brought back into the 64-bit range.
    const __int128 used = m_copies.exactReservedBytes() + std::max<std::int64_t>(held, 0);
    const std::int64_t needs = bytes::clamp(exactNeeds);
    if (!m_budget.admitsExactly(exactNeeds, used)) {
        // When the reservations already exceed the limit, room is negative and is reported as 0;
        // for example, a limit of 100 with 120 used reports 0 room.
        const __int128 room = __int128(m_budget.limit) - used;
        return std::unexpected(DownloadRefusal::overBudget(needs, bytes::clamp(room > 0 ? room : 0)));
    }

    // The whole planned size is reserved at once. Each Download's file name comes from its
    // attachment index, so downloads stay in attachment order.
    m_copies.insert(post.link, LocalCopy::downloading(0, needs));
    std::vector<Download> downloads;
    downloads.reserve(taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i)
        downloads.push_back(Download{post.link, std::move(taken[i]), MediaFolder::fileName(post, i)});
    return downloads;
}

std::int64_t LocalMedia::margin(std::int64_t planned, std::int64_t held) const
{
    const __int128 room = __int128(m_budget.limit) - m_copies.exactReservedBytes() - std::max<std::int64_t>(held, 0);
    // For example, planned 100 MiB wants 50 MiB, while planned 10 MiB wants 5 MiB, which is raised
    // to 16 MiB. Either is then cut to the room left, and to 0 when there is none. Negative
    // planned or held values count as 0.
    const std::int64_t wanted = std::max(std::max<std::int64_t>(planned, 0) / 2, kLeastMargin);
    return bytes::clamp(std::clamp<__int128>(room, 0, wanted));
}

void LocalMedia::received(std::int64_t count, const PostLink &link)
{
    const LocalCopy *current = m_copies.find(link);
    const LocalCopy::Downloading *under = current ? current->asDownloading() : nullptr;
    if (!under)
        return;
    const std::int64_t total = under->of;
    // Capped at the total: 90 of 100 received plus 30 more records 100 of 100.
    m_copies.insert(link, LocalCopy::downloading(std::min(bytes::add(under->received, count), total), total));
}

void LocalMedia::finished(const PostLink &link, const QList<LocalFile> &files)
{
    const LocalCopy *current = m_copies.find(link);
    // Only a copy still under way is changed; a finish for a link let go or already failed is
    // ignored.
    if (current && current->asDownloading())
        m_copies.insert(link, LocalCopy::onThisComputer(files));
}

void LocalMedia::failed(const PostLink &link, DownloadFailure failure)
{
    const LocalCopy *current = m_copies.find(link);
    if (current && current->asDownloading())
        m_copies.insert(link, LocalCopy::failed(failure));
}

QList<LocalFile> LocalMedia::letGo(const PostLink &link)
{
    // The entry goes whatever its state; only a finished copy has files to hand back.
    const std::optional<LocalCopy> gone = m_copies.take(link);
    if (gone) {
        if (const auto *done = gone->asOnThisComputer())
            return done->files;
    }
    return {};
}

// Both halves run on the same thread, so no copy can change between them.
void LocalMedia::reconcile(const QSet<QString> &present) { forget(incomplete(present)); }

LocalMedia::Incomplete LocalMedia::incomplete(const QSet<QString> &present) const
{
    // Names compare under canonical equivalence: compare their composed forms.
    QSet<QString> composed;
    composed.reserve(present.size());
    for (const QString &name : present)
        composed.insert(text::canonical(name));

    Incomplete gone;
    for (const auto &[link, copy] : m_copies) {
        const auto *done = copy.asOnThisComputer();
        if (!done)
            continue;
        // A finished copy that lists no files counts as complete, since all_of holds on an empty
        // range.
        const bool allThere = std::all_of(done->files.cbegin(), done->files.cend(), [&](const LocalFile &file) {
            return composed.contains(text::canonical(file.name));
        });
        if (!allThere)
            gone.append({link, done->files});
    }
    return gone;
}

qsizetype LocalMedia::forget(const Incomplete &copies)
{
    qsizetype forgotten = 0;
    for (const auto &[link, files] : copies) {
        const LocalCopy *current = m_copies.find(link);
        const auto *done = current ? current->asOnThisComputer() : nullptr;
        // The listed files must still match, so a copy downloaded anew or changed since
        // incomplete() ran is kept.
        if (done && done->files == files) {
            m_copies.take(link);
            ++forgotten;
        }
    }
    return forgotten;
}

LocalMedia::Settling LocalMedia::settling(const QSet<QString> &present, const std::vector<Post> &interrupted) const
{
    // The pending names present, by the canonical form of the final name each stands for.
    QHash<QString, QString> pending;
    QList<QString> others;
    // Own temporaries with a final name are keyed by that name's canonical form; those without one
    // go straight to the names to remove.
    for (const QString &name : present) {
        if (!MediaFolder::isOwnTemporary(name))
            continue;
        if (const std::optional<QString> final = MediaFolder::finalName(name))
            pending.insert(text::canonical(*final), name);
        else
            others.append(name);
    }
    if (pending.isEmpty() && others.isEmpty())
        return {};
    // A name that a copy lists is that copy's file, whatever it looks like (a library may list a
    // name made before no name made from a server could start like ours): never a leftover.
    QSet<QString> listed;
    for (const auto &[link, copy] : m_copies) {
        if (const auto *done = copy.asOnThisComputer())
            for (const LocalFile &file : done->files)
                listed.insert(text::canonical(file.name));
    }
    // Names a finished copy already lists are left alone, as pending and as others.
    pending.removeIf([&listed](QHash<QString, QString>::iterator entry) {
        return listed.contains(text::canonical(entry.value()));
    });
    others.removeIf([&listed](const QString &name) { return listed.contains(text::canonical(name)); });

    Settling settling;
    for (const auto &[link, copy] : m_copies) {
        const auto *done = copy.asOnThisComputer();
        if (!done)
            continue;
        for (const LocalFile &file : done->files) {
            const auto found = pending.constFind(text::canonical(file.name));
            if (found == pending.cend())
                continue;
            settling.promote.append({*found, file.name});
            // Erasing the pending name means it is promoted for one copy only.
            pending.erase(found);
        }
    }
    for (const Post &post : interrupted) {
        const LocalCopy *current = m_copies.find(post.link);
        // Posts with no media, or with a finished copy or one under way, are not adopted.
        if ((current && (current->asOnThisComputer() || current->asDownloading())) || !post.hasMedia())
            continue;
        QList<QString> names;
        for (std::size_t i = 0; i < post.attachments.size(); ++i)
            names.append(MediaFolder::fileName(post, i));
        const bool whole = std::all_of(names.cbegin(), names.cend(), [&](const QString &name) {
            return pending.contains(text::canonical(name));
        });
        // Adoption needs every planned file present; a partial set stays pending and is removed
        // below.
        if (!whole)
            continue;
        QList<QString> found;
        for (const QString &name : names)
            found.append(pending.take(text::canonical(name)));
        settling.adopt.append({post.link, found});
    }
    settling.remove = std::move(others);
    // Whatever was neither promoted nor adopted is removed. The lists are sorted so the result
    // does not depend on hash order.
    for (const QString &name : std::as_const(pending))
        settling.remove.append(name);
    std::sort(settling.promote.begin(), settling.promote.end());
    std::sort(settling.remove.begin(), settling.remove.end());
    return settling;
}

void LocalMedia::adopt(const PostLink &link, const QList<LocalFile> &files)
{
    const LocalCopy *current = m_copies.find(link);
    // A finished copy or one under way wins over files found on disk.
    if (current && (current->asOnThisComputer() || current->asDownloading()))
        return;
    m_copies.insert(link, LocalCopy::onThisComputer(files));
}

std::vector<Post> LocalMedia::missing(const std::vector<Post> &among) const
{
    std::vector<Post> out;
    for (const Post &post : among) {
        if (!post.hasMedia())
            continue;
        const LocalCopy *current = m_copies.find(post.link);
        if (current && (current->asDownloading() || current->asOnThisComputer()))
            continue;
        out.push_back(post);
    }
    return out;
}

std::size_t qHash(const LocalMedia &media, std::size_t seed) noexcept
{
    // Hashes the same three members that the defaulted operator== compares, so equal values hash
    // alike.
    return qHashMulti(seed, media.folder(), media.budget(), media.copies());
}

}  // namespace sw
