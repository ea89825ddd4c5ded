// The library page's shelf bar, the sidebar's capture button and drops, its actions on one save,
// and the status bar's values.

#include "Stashwell/Pages/Library/LibraryPage.h"

#include "StashKit/Curator.h"
#include "Stashwell/Pages/Library/CollectionDrafting.h"
#include "Stashwell/Pages/Library/LibraryDownloads.h"
#include "Stashwell/Pages/Library/LibraryPlayer.h"
#include "Stashwell/Pages/Library/LibrarySelection.h"
#include "Stashwell/Pages/Library/LibraryUndo.h"
#include "Stashwell/Router/Router.h"
#include "Stashwell/StashwellStrings.h"


namespace sw::app {

using S = StashwellStrings;

// ---- bar, content and bindings --------------------------------------------------------------------

QString LibraryPage::title(const Filter &filter, const Library &library)
{
    // Each branch returns the title for one Filter alternative; the static_assert on the last
    // branch stops compilation when Filter gains an alternative that no branch handles.
    return std::visit(
        [&](const auto &c) -> QString {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Filter::InCollection>) {
                const std::optional<Collection> collection = library.collection(c.id);
                // When the library holds no collection with that id, the generic collection title
                // stands in for its name.
                return collection ? collection->name : S::titleCollection();
            } else if constexpr (std::is_same_v<C, Filter::OfKind>) {
                // A kind outside these four cases leaves the switch and gets the all-saves title
                // below.
                switch (Kind::Value(c.kind)) {
                case Kind::video: return S::titleVideos();
                case Kind::images: return S::titleImages();
                case Kind::text: return S::titleTextPosts();
                case Kind::page: return S::titleLinks();
                }
                return S::titleAllSaves();
            } else if constexpr (std::is_same_v<C, Filter::FromSource>) {
                // The service's own name, the same in every language.
                return c.source == Source::x ? QStringLiteral("X") : S::titleWeb();
            } else if constexpr (std::is_same_v<C, Filter::ByAuthor>) {
                const QList<Save> saves = library.live(c.handle);
                // The title is the author name on the first live save of that handle; when that
                // handle has no live save, the name stored in the handle is used.
                return saves.isEmpty() ? c.handle.name : saves.first().post().author.name;
            } else if constexpr (std::is_same_v<C, Filter::All>) {
                return S::titleAllSaves();
            } else if constexpr (std::is_same_v<C, Filter::RecentlyAdded>) {
                return S::titleRecentlyAdded();
            } else if constexpr (std::is_same_v<C, Filter::Favourites>) {
                return S::titleFavourites();
            } else if constexpr (std::is_same_v<C, Filter::Trash>) {
                return S::titleTrash();
            } else if constexpr (std::is_same_v<C, Filter::OnThisComputer>) {
                return S::titleOnThisComputer();
            } else {
                static_assert(std::is_same_v<C, Filter::LinkOnly>);
                return S::titleLinkOnly();
            }
        },
        filter.value());
}

// Uses the page's current filter, but names collections and authors from the given shelf's
// library.
QString LibraryPage::title(const Shelf &shelf) const { return title(filter(), shelf.library()); }

// A trash count the sidebar lacks reads as zero, so the button stays hidden until the trash is
// counted as holding at least one save.
bool LibraryPage::showsEmptyTrashButton()
{
    // The trash's count from the sidebar's, taken in the same walk: no walk of its own.
    return filter() == Filter::trash() && sidebarContent().count(Filter::trash()).value_or(0) >= 1;
}

// ---- the sidebar ----------------------------------------------------------------------------------

bool LibraryPage::dropLinks(const Filter &on, const QList<QUrl> &urls)
{
    // Only the trash, favourites and collection rows take dropped links; every other row refuses
    // the drop by returning false.
    const bool trashRow = on == Filter::trash();
    const bool favouritesRow = on == Filter::favourites();
    const auto *collectionRow = std::get_if<Filter::InCollection>(&on.value());
    if (!trashRow && !favouritesRow && !collectionRow)
        return false;

    QList<Url> links;
    for (const QUrl &url : urls)
        links.append(Url::fromQUrl(url));
    // If the dropped links give no saves, the drop is refused and nothing is recorded.
    const QList<Save::ID> ids = m_curator.saves(links);
    if (ids.isEmpty())
        return false;

    // Dragging one of the acted-on saves acts on all of them.
    const QList<Save::ID> acted = m_selection->actedOn();
    bool dragsActed = false;
    // Example: with A, B and C acted on, dropping A targets all three (n = 3, the counted toast);
    // dropping D alone targets only D (n = 1).
    for (const Save::ID &id : ids)
        dragsActed = dragsActed || acted.contains(id);
    const QList<Save::ID> targets = dragsActed ? acted : ids;
    const qsizetype n = targets.size();

    if (trashRow) {
        m_undo->record(m_curator.trash(targets), S::undoMoveToTrash(),
                       n == 1 ? S::toastMovedToTrash() : S::toastMovedCountToTrash(qint64(n)));
        // The selection is cleared only after trashing; starring and filing leave it as it was.
        m_selection->clear();
    } else if (favouritesRow) {
        m_undo->record(m_curator.favourite(targets, true), S::undoFavourite(),
                       n == 1 ? S::toastStarredIt() : S::toastStarredCount(qint64(n)));
    } else {
        // The name is looked up before filing so the toast can show it; a missing collection gets
        // a generic wording.
        const std::optional<Collection> collection = m_curator.library().collection(collectionRow->id);
        const QString name = collection ? collection->name : S::toastTheCollection();
        // file() returns an optional whose value is itself the optional step; value_or flattens an
        // empty outer result into "no step" for record().
        m_undo->record(m_curator.file(targets, collectionRow->id).value_or(std::nullopt), S::undoFile(),
                       n == 1 ? S::toastFiledIn(name) : S::toastFiledCountIn(qint64(n), name));
    }
    // The drop counts as taken even when the Curator recorded no step.
    return true;
}

// ---- actions on one save --------------------------------------------------------------------------

void LibraryPage::perform(const Action &action, const ShelfItem &item)
{
    std::visit(
        [&](const auto &c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Action::Download> || std::is_same_v<C, Action::Retry>) {
                // Download and Retry take the same path.
                m_downloads->download(item);
            } else if constexpr (std::is_same_v<C, Action::Downloading>) {
                // Under way: nothing to do.
            } else if constexpr (std::is_same_v<C, Action::Play>) {
                // A save with a video file plays in the player sheet; one without it opens its
                // address instead.
                if (item.videoFile())
                    m_player->play(item.save().id());
                else
                    openAddress(item);
            } else if constexpr (std::is_same_v<C, Action::Open>) {
                // Opens the first local file through the media folder's URL; with no local copy,
                // or one with no files, the address opens instead.
                const LocalCopy::OnThisComputer *here = item.copy().asOnThisComputer();
                if (here && !here->files.isEmpty())
                    m_desktop.open(m_curator.localMedia().folder().url(here->files.first()).qurl());
                else
                    openAddress(item);
            } else if constexpr (std::is_same_v<C, Action::OpenOnX>) {
                openAddress(item);
            } else {
                static_assert(std::is_same_v<C, Action::Restore>);
                // A restore is recorded like any other edit, so it can be undone.
                m_undo->record(m_curator.restore(item.save().id()), S::undoRestore(), S::toastRestored());
            }
        },
        action.value());
}

void LibraryPage::trash(const Save::ID &id)
{
    // A copy, so the comparison below still uses the id as passed even if the value the reference
    // points to changes during trash().
    const Save::ID trashed = id;
    m_undo->record(m_curator.trash(trashed), S::undoMoveToTrash(), S::toastMovedToTrash());
    // The inspector closes only when the trashed save is the one it shows.
    if (m_selection->current() == trashed)
        m_selection->setCurrent(std::nullopt);
}

void LibraryPage::handle(const SaveIntent &intent, const ShelfItem &item)
{
    // The item's id is read once and shared by every branch below.
    const Save::ID id = item.save().id();
    std::visit(
        [&](const auto &c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, SaveIntent::Action>) {
                perform(c.action, item);
            } else if constexpr (std::is_same_v<C, SaveIntent::File>) {
                std::optional<Collection> collection;
                if (c.collection)
                    collection = m_curator.library().collection(*c.collection);
                // An empty collection id means the save is taken out of its collection, and the
                // toast says so; an id the library cannot find also gets the taken-out wording.
                const QString text = collection ? S::toastFiledIn(collection->name) : S::toastTakenOut();
                m_undo->record(m_curator.file(id, c.collection).value_or(std::nullopt), S::undoFile(), text);
            } else if constexpr (std::is_same_v<C, SaveIntent::AddTag>) {
                // Text that does not form a tag is dropped silently; tagging, untagging and
                // starring pass no toast text, but their steps still go on the undo stack.
                if (const std::optional<Tag> tag = Tag::fromText(c.text))
                    m_undo->record(m_curator.tag(id, *tag), S::undoTag(), std::nullopt);
            } else if constexpr (std::is_same_v<C, SaveIntent::RemoveTag>) {
                m_undo->record(m_curator.untag(id, c.tag), S::undoRemoveTag(), std::nullopt);
            } else if constexpr (std::is_same_v<C, SaveIntent::Note>) {
                // The note is written without a recorded step, so it never reaches the undo stack.
                m_curator.writeNote(c.text, id);
            } else if constexpr (std::is_same_v<C, SaveIntent::Favourite>) {
                m_undo->record(m_curator.favourite(id), S::undoFavourite(), std::nullopt);
            } else if constexpr (std::is_same_v<C, SaveIntent::Trash>) {
                trash(id);
            } else if constexpr (std::is_same_v<C, SaveIntent::Close>) {
                m_selection->setCurrent(std::nullopt);
            } else if constexpr (std::is_same_v<C, SaveIntent::CopyLink>) {
                m_desktop.copyText(item.save().post().link.url().text());
                // Copying only shows a toast; it changes nothing in the library and so has nothing
                // to undo.
                m_toast.show(S::toastLinkCopied());
            } else if constexpr (std::is_same_v<C, SaveIntent::OpenOriginal>) {
                openAddress(item);
            } else if constexpr (std::is_same_v<C, SaveIntent::Reveal>) {
                // Reveal does nothing for a save with no copy on this computer.
                if (const LocalCopy::OnThisComputer *here = item.copy().asOnThisComputer()) {
                    QList<QUrl> files;
                    for (const LocalFile &file : here->files)
                        files.append(m_curator.localMedia().folder().url(file).qurl());
                    m_desktop.reveal(files);
                }
            } else if constexpr (std::is_same_v<C, SaveIntent::RemoveLocalCopy>) {
                // Removing the local copy is announced but not recorded for undo.
                m_curator.removeLocalCopy(id);
                m_toast.show(S::toastLocalCopyRemoved());
            } else if constexpr (std::is_same_v<C, SaveIntent::NewCollection>) {
                m_drafting->newCollection(id);
            } else if constexpr (std::is_same_v<C, SaveIntent::Select>) {
                // The click's modifiers go to pick(), which decides how the chosen saves change.
                m_selection->pick(id, c.modifiers);
            } else {
                static_assert(std::is_same_v<C, SaveIntent::Preview>);
                preview(item);
            }
        },
        intent.value());
}

void LibraryPage::preview(const ShelfItem &item)
{
    // The same choice as Play, except that a save with no video file is selected rather than
    // opened.
    if (item.videoFile())
        m_player->play(item.save().id());
    else
        m_selection->setCurrent(item.save().id());
}

// ---- the media folder's text ----------------------------------------------------------------------

QString LibraryPage::folderText(const QString &path, const QString &home)
{
    QString text = path;
    QString root = home;
    // Trailing slashes come off home, but never its last character, so a home of "/" stays "/" and
    // is excluded below.
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    // Home only as a whole leading part of the path: "/home/al" is not the start of "/home/alice".
    if (!root.isEmpty() && root != QStringLiteral("/")
        && (text == root || text.startsWith(root + u'/')))
        text = u'~' + text.mid(root.size());
    // Trailing slashes come off the result, but a lone "/" is kept, so "~/Media/" becomes
    // "~/Media".
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString LibraryPage::folderText() const
{
    // The live home path comes from the desktop, which the constructor fills in when none is
    // given.
    return folderText(m_curator.localMedia().folder().root().toLocalFile(), m_desktop.homePath());
}

LibraryPage::Status LibraryPage::status()
{
    // The item count is the shelf's all-saves count, whatever filter or search is current; the
    // bytes on disk come straight from the local media, not from the shelf.
    return Status{shelf().count(Filter::all()), m_curator.localMedia().onDisk(), folderText()};
}

}  // namespace sw::app
