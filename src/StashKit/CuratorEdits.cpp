// The Curator's edits of the library: the commit of a changed library with its undo step, undo
// and redo, and every edit the user makes, within the history and outside it.

#include "StashKit/Curator.h"

#include <QSet>

#include <utility>

namespace sw {

// ---- the commit and the history -----------------------------------------------------------------

Curator::Recorded Curator::record(Library next, Step step)
{
    if (next == m_library)
        return std::nullopt;
    // The Operation spans the assignment, the history record and the notices, so they count as one
    // change to the library.
    Operation operation(*this);
    assignLibrary(std::move(next));
    // The history reports which of its sides changed and the recorded step, and historyChanged
    // raises fieldPast or fieldFuture only for the sides flagged.
    const UndoHistory::Changes changes = m_history.record(std::move(step));
    historyChanged(changes);
    // fieldSteps is announced on every commit that gets this far, whether or not past or future
    // were flagged.
    changed(fieldSteps);
    return changes.recorded;
}

void Curator::historyChanged(UndoHistory::Changes changes)
{
    if (changes.past)
        changed(fieldPast);
    if (changes.future)
        changed(fieldFuture);
}

Curator::Recorded Curator::perform(std::function<void(Library &)> change, std::function<void(Library &)> undo)
{
    // The change runs on a copy, so a change that alters nothing makes record find next equal to
    // m_library and record no step.
    Library next = m_library;
    change(next);
    // Step takes the undo first and the redo second; the change itself is replayed as the redo.
    return record(std::move(next), Step{std::move(undo), std::move(change)});
}

void Curator::undo()
{
    Operation operation(*this);
    // fieldPast is marked before the history is asked, so it is announced even when there is
    // nothing to undo.
    changed(fieldPast);
    auto next = m_history.undo(m_library);
    // An empty result means no step to undo: the library stays as it is and fieldFuture is not
    // marked.
    if (!next)
        return;
    // Stored (and written) even when the step no longer changes anything.
    assignLibrary(std::move(*next));
    changed(fieldFuture);
}

void Curator::redo()
{
    Operation operation(*this);
    // Mirrors undo with the sides swapped: fieldFuture is marked first, and fieldPast only once a
    // step is redone.
    changed(fieldFuture);
    auto next = m_history.redo(m_library);
    if (!next)
        return;
    assignLibrary(std::move(*next));
    changed(fieldPast);
}

// ---- the edits ----------------------------------------------------------------------------------

Curator::Recorded Curator::favourite(const Save::ID &id)
{
    // One lambda serves as change and undo because favourite flips the state, so running it again
    // puts it back.
    const auto flip = [id](Library &library) { library.favourite(id); };
    return perform(flip, flip);
}

Curator::Recorded Curator::favourite(const QList<Save::ID> &ids, bool on)
{
    QList<Save::ID> targets;
    QSet<Save::ID> seen;
    for (const Save::ID &id : ids) {
        const auto save = m_library.save(id);
        // An id listed twice is flipped once: a second flip would undo the first.
        if (save && save->isFavourite() != on && !seen.contains(id)) {
            seen.insert(id);
            targets.append(id);
        }
    }
    const auto flip = [targets](Library &library) {
        for (const Save::ID &id : targets)
            library.favourite(id);
    };
    return perform(flip, flip);
}

Curator::Recorded Curator::trash(const Save::ID &id)
{
    // The time is taken once, outside the lambda, so a redo trashes the save with the original
    // time rather than the time of the redo.
    const Date at = m_now();
    return perform([id, at](Library &library) { library.trash(id, at); },
            [id](Library &library) { library.restore(id); });
}

Curator::Recorded Curator::trash(const QList<Save::ID> &ids)
{
    const Date at = m_now();
    QList<Save::ID> targets;
    for (const Save::ID &id : ids) {
        const auto save = m_library.save(id);
        // Saves already in the trash are left out, so the undo restores only what this step
        // trashed.
        if (save && !save->isTrashed())
            targets.append(id);
    }
    return perform(
        [targets, at](Library &library) {
            for (const Save::ID &id : targets)
                library.trash(id, at);
        },
        [targets](Library &library) {
            for (const Save::ID &id : targets)
                library.restore(id);
        });
}

Curator::Recorded Curator::restore(const Save::ID &id)
{
    const auto save = m_library.save(id);
    // A save that is missing or not trashed gives no step. The trash time is kept so the undo puts
    // the save back with its old time.
    if (!save || !save->trashedAt())
        return std::nullopt;
    const Date at = *save->trashedAt();
    return perform([id](Library &library) { library.restore(id); },
            [id, at](Library &library) { library.trash(id, at); });
}

Curator::Recorded Curator::restore(const QList<Save::ID> &ids)
{
    // Each id keeps its own trash time, so the undo returns every save to the trash with the date
    // it had.
    QList<std::pair<Save::ID, Date>> pairs;
    for (const Save::ID &id : ids) {
        const auto save = m_library.save(id);
        if (save && save->trashedAt())
            pairs.append({id, *save->trashedAt()});
    }
    return perform(
        [pairs](Library &library) {
            for (const auto &[id, at] : pairs)
                library.restore(id);
        },
        [pairs](Library &library) {
            for (const auto &[id, at] : pairs)
                library.trash(id, at);
        });
}

std::expected<Curator::Recorded, CollectionRefusal> Curator::file(const Save::ID &id,
                                                                  const std::optional<Collection::ID> &in)
{
    // The trial is the change itself, made on the copy that the commit stores.
    Library next = m_library;
    // A refused filing returns the library's refusal and records nothing; the filed copy is the
    // one committed.
    if (const auto filed = next.file(id, in); !filed)
        return std::unexpected(filed.error());
    const auto save = m_library.save(id);
    // The undo files the save back where it was. For a save that is not found, former is empty.
    const std::optional<Collection::ID> former = save ? save->collection() : std::nullopt;
    return record(std::move(next), Step{[id, former](Library &library) { (void)library.file(id, former); },
                                        [id, in](Library &library) { (void)library.file(id, in); }});
}

std::expected<Curator::Recorded, CollectionRefusal> Curator::file(const QList<Save::ID> &ids,
                                                                  const std::optional<Collection::ID> &in)
{
    // The target collection is checked once for the whole list; an empty `in` skips the check.
    // Unknown ids are dropped, not refused.
    if (in && !m_library.collection(*in))
        return std::unexpected(CollectionRefusal::noSuchCollection);
    QList<std::pair<Save::ID, std::optional<Collection::ID>>> pairs;
    for (const Save::ID &id : ids) {
        if (const auto save = m_library.save(id))
            pairs.append({id, save->collection()});
    }
    return perform(
        [pairs, in](Library &library) {
            for (const auto &[id, former] : pairs)
                (void)library.file(id, in);
        },
        [pairs](Library &library) {
            for (const auto &[id, former] : pairs)
                (void)library.file(id, former);
        });
}

Curator::Recorded Curator::tag(const Save::ID &id, const Tag &tag)
{
    // Tag and untag undo each other. When tagging leaves the library equal, record returns no
    // step.
    return perform([id, tag](Library &library) { library.tag(id, tag); },
            [id, tag](Library &library) { library.untag(id, tag); });
}

Curator::Recorded Curator::untag(const Save::ID &id, const Tag &tag)
{
    return perform([id, tag](Library &library) { library.untag(id, tag); },
            [id, tag](Library &library) { library.tag(id, tag); });
}

std::expected<Curator::MadeCollection, CollectionRefusal> Curator::makeCollection(const QString &named,
                                                                                 std::optional<Swatch> swatch)
{
    Library next = m_library;
    const auto made = next.makeCollection(named, swatch);
    if (!made)
        return std::unexpected(made.error());
    // The collection is copied after it is made, so a redo reinstates it with the same id and an
    // empty list of saves.
    const Collection collection = *next.collection(*made);
    const Collection::ID id = *made;
    // Redoing puts back the very collection, with its id.
    const Recorded step = record(std::move(next), Step{[id](Library &library) { library.removeCollection(id); },
                                                       [collection](Library &library) { library.reinstate(collection, {}); }});
    return MadeCollection{id, step};
}

std::expected<Curator::Recorded, CollectionRefusal> Curator::editCollection(const Collection::ID &id,
                                                                           const QString &name, Swatch swatch)
{
    // The collection as it was is captured before the copy is changed, so the undo can restore its
    // name and swatch.
    const auto before = m_library.collection(id);
    if (!before)
        return std::unexpected(CollectionRefusal::noSuchCollection);
    Library next = m_library;
    // A refused rename returns before the recolour and records nothing.
    if (const auto renamed = next.rename(id, name); !renamed)
        return std::unexpected(renamed.error());
    next.recolour(id, swatch);
    const Collection after = *next.collection(id);
    // set builds a step that applies a name and a swatch, so the undo applies `before` and the
    // redo applies `after`.
    const auto set = [id](const Collection &to) {
        return [id, to](Library &library) {
            (void)library.rename(id, to.name);
            library.recolour(id, to.swatch);
        };
    };
    return record(std::move(next), Step{set(*before), set(after)});
}

Curator::Recorded Curator::removeCollection(const Collection::ID &id)
{
    const auto collection = m_library.collection(id);
    if (!collection)
        return std::nullopt;
    Library next = m_library;
    // removeCollection returns the ids that were filed in the collection, and the undo reinstates
    // the collection with those saves filed again.
    const QList<Save::ID> filed = next.removeCollection(id);
    return record(std::move(next), Step{[c = *collection, filed](Library &library) { library.reinstate(c, filed); },
                                 [id](Library &library) { library.removeCollection(id); }});
}

void Curator::writeNote(const QString &note, const Save::ID &on)
{
    // The note goes through changeLibrary rather than record, so writing a note adds no undo step.
    changeLibrary([&](Library &library) { library.writeNote(note, on); });
}

void Curator::emptyTrash()
{
    QList<std::pair<PostLink, LocalFile>> files;
    QList<QString> coverNames;
    {
        // The library, the history and the copies change together and the document is written
        // once; the files go once it is on disk: it never names a file that is gone.
        Operation operation(*this);
        const QList<Save> removed = changeLibrary([](Library &library) { return library.emptyTrash(); });
        // Emptying the trash clears the whole history, and historyChanged reports whichever sides
        // had steps.
        historyChanged(m_history.clear());
        if (!removed.isEmpty()) {
            changeLocalMedia([&](LocalMedia &media) {
                // Each removed save's link lets go of its local files, which are collected with
                // their link for the later deletion.
                for (const Save &save : removed)
                    for (const LocalFile &file : media.letGo(save.post().link))
                        files.append({save.post().link, file});
            });
        }
        // A kept cover is one whose name is among the names present (Covers::isKept), worked out once.
        for (const Save &save : removed) {
            // Only cover names that are present are collected; saves with no cover name are
            // skipped.
            if (const auto name = Covers::fileName(save.post()); name && m_covers.present().contains(*name))
                coverNames.append(*name);
        }
    }
    // Called after the Operation's scope has closed. deleteOnceWritten queues the files against
    // the last commit, and deleteWritten removes them only once that commit is stored, or at once
    // while writes are held.
    deleteOnceWritten(std::move(files), std::move(coverNames));
}

}  // namespace sw
