/*
 * Shows the state of a shelf item's local copy of its media: a heading with a status line, then
 * one of three bodies. If only the link is kept, it shows a pane with an action pill. While a
 * download is running, it shows the sizes received and a progress track. When the copy is on this
 * computer, it shows the list of files, the folder line, and buttons to reveal or remove the copy.
 * setContent stores the item, folder and home path, and apply() rebuilds everything from them,
 * choosing the body by which LocalCopy state is set. User actions leave as intentRaised with a
 * SaveIntent. File rows are kept between calls and only grown or shrunk to the number of files.
 */
#include "StashwellUI/Inspector/LocalMediaSection.h"

#include "StashwellUI/Controls/FileRow.h"
#include "StashwellUI/Controls/GlassButton.h"
#include "StashwellUI/Controls/Kicker.h"
#include "StashwellUI/Controls/ProgressTrack.h"
#include "StashwellUI/Inspector/InspectorLines.h"
#include "StashwellUI/Inspector/InspectorPane.h"
#include "StashwellUI/Layout/FlowLayout.h"
#include "StashwellUI/Saves/ActionPillButton.h"
#include "StashwellUI/StashwellUIStrings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sw {

LocalMediaSection::LocalMediaSection(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(spacing));

    auto *header = new QHBoxLayout;
    m_kicker = new Kicker(StashwellUIStrings::inspectorLocalMedia(), this);
    // The status line keeps its own size at the right; the heading beside it takes the rest.
    m_statusLine = new SymbolLine(Tokens::Typography::mono, this);
    // The state of the copy is read whole; the heading gives way to it, shortened where the two do
    // not fit the column side by side ("Media on This Computer" beside "Download failed" is wider
    // than the narrowest inspector). A heading that asked for its whole width widened the column
    // past the window's inspector.
    m_kicker->setSizePolicy(QSizePolicy::Ignored, m_kicker->sizePolicy().verticalPolicy());
    header->addWidget(m_kicker, 1);
    header->addWidget(m_statusLine);
    column->addLayout(header);

    // The panes share one horizontal inset so their rows line up.
    const int pad = int(panePadding);

    // Only the link is kept (never downloaded, or the download failed).
    m_onlyLinked = new InspectorPane(this);
    auto *onlyLinked = new QVBoxLayout(m_onlyLinked);
    onlyLinked->setContentsMargins(pad, 0, pad, 0);
    m_onlyLinkedRow = new FileRow(StashwellUIStrings::inspectorOnlyLinked(), StashwellUIStrings::inspectorOnlyLinkedDetail(),
                                  QStringLiteral("icloud"), m_onlyLinked);
    onlyLinked->addWidget(m_onlyLinkedRow);
    column->addWidget(m_onlyLinked);
    // An empty Action until apply() hands it the item's action.
    m_pill = new ActionPillButton(Action(), this);
    connect(m_pill, &ActionPillButton::performed, this,
            [this](const Action &action) { emit intentRaised(SaveIntent::action(action)); });
    column->addWidget(m_pill);

    // A download under way.
    m_downloading = new InspectorPane(this);
    auto *downloading = new QVBoxLayout(m_downloading);
    downloading->setContentsMargins(pad, pad, pad, pad);
    downloading->setSpacing(int(spacing));
    // The colour is passed as a function and read at paint time, so the sizes follow theme
    // changes.
    m_sizes = new OneLine(Tokens::Typography::mono, &Tokens::Colors::textSecondary, Qt::ElideRight, m_downloading);
    m_track = new ProgressTrack(0, m_downloading);
    downloading->addWidget(m_sizes);
    downloading->addWidget(m_track);
    column->addWidget(m_downloading);

    // The files here.
    m_fileList = new InspectorPane(this);
    m_fileLayout = new QVBoxLayout(m_fileList);
    m_fileLayout->setContentsMargins(pad, int(listPadding), pad, int(listPadding));
    m_fileLayout->setSpacing(0);
    column->addWidget(m_fileList);
    // Middle elision keeps both the start of the path and the folder's own name at its end.
    m_folderLine = new OneLine(Tokens::Typography::monoSmall, &Tokens::Colors::muted, Qt::ElideMiddle, this);
    column->addWidget(m_folderLine);
    m_buttons = new QWidget(this);
    // Side by side where they fit, else one under the other: in some languages the two are wider
    // together than the narrowest inspector.
    auto *buttons = new FlowLayout(spacing, m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_reveal = new GlassButton(StashwellUIStrings::inspectorShowInFileManager(), QStringLiteral("folder"), Tone::neutral, m_buttons);
    m_remove = new GlassButton(StashwellUIStrings::inspectorRemoveLocalCopy(), QString(), Tone::neutral, m_buttons);
    buttons->addWidget(m_reveal);
    buttons->addWidget(m_remove);
    column->addWidget(m_buttons);
    connect(m_reveal, &GlassButton::clicked, this, [this] { emit intentRaised(SaveIntent::reveal()); });
    connect(m_remove, &GlassButton::clicked, this, [this] { emit intentRaised(SaveIntent::removeLocalCopy()); });
}

void LocalMediaSection::setContent(const ShelfItem &item, const MediaFolder &folder, const QString &home)
{
    // Nothing changes when an item is already held and all three inputs equal the stored ones; the
    // rows are not rebuilt.
    if (m_item && *m_item == item && m_folder == folder && m_home == home)
        return;
    m_item = item;
    m_folder = folder;
    m_home = home;
    apply();
}

void LocalMediaSection::apply()
{
    // With no item yet, as on a language change before any content, there is nothing to show.
    if (!m_item)
        return;
    const LocalCopy &copy = m_item->copy();
    m_status = InspectorFacts::mediaStatus(copy);
    const InspectorFacts::Tint tint = m_status.tint;
    // The tint is captured by value, so the status colour is looked up again on every paint and
    // follows the theme.
    m_statusLine->setContent(m_status.text, m_status.symbol, [tint] { return InspectorFacts::color(tint); });

    const LocalCopy::Downloading *running = copy.asDownloading();
    const LocalCopy::OnThisComputer *here = copy.asOnThisComputer();
    // A running download wins over files on this computer; neither means only the link is kept.
    m_body = running ? Body::downloading : here ? Body::files : Body::onlyLinked;

    m_onlyLinked->setVisible(m_body == Body::onlyLinked);
    m_pill->setVisible(m_body == Body::onlyLinked);
    // The pill's action is updated only when the pill is shown.
    if (m_body == Body::onlyLinked)
        m_pill->setAction(m_item->action());

    m_downloading->setVisible(m_body == Body::downloading);
    // The sizes and track are set only while downloading; otherwise they keep their last values
    // behind the hidden pane.
    if (running) {
        m_sizes->setText(InspectorFacts::downloadingText(running->received, running->of));
        m_track->setFraction(InspectorFacts::downloadFraction(running->received, running->of));
    }

    m_fileList->setVisible(m_body == Body::files);
    m_folderLine->setVisible(m_body == Body::files);
    m_buttons->setVisible(m_body == Body::files);
    // A copy not on this computer gives an empty list, so every file row below is deleted.
    const QList<LocalFile> files = here ? here->files : QList<LocalFile>();
    // Rows are reused from the front. Three rows for one file delete the last two and rename the
    // first, and one row for three files appends two new rows under the layout.
    while (m_files.size() > files.size())
        delete m_files.takeLast();
    while (m_files.size() < files.size()) {
        auto *row = new FileRow(QString(), QString(), QString(), m_fileList);
        m_fileLayout->addWidget(row);
        m_files.append(row);
    }
    const Post &post = m_item->save().post();
    for (qsizetype i = 0; i < files.size(); ++i) {
        m_files[i]->setName(files[i].name);
        m_files[i]->setSymbol(InspectorFacts::fileSymbol(files[i].name));
        // The file's index goes along, so the detail can depend on its position among the post's
        // media.
        m_files[i]->setDetail(InspectorFacts::fileDetail(files[i], post, std::size_t(i)));
    }
    // The folder line is filled even while hidden, so folderText() always reflects the current
    // folder and home.
    m_folderLine->setText(InspectorFacts::folderPath(m_folder.root(), m_home));
}

// These read back what apply() last put on the widgets.
QString LocalMediaSection::downloadingText() const { return m_sizes->text(); }

double LocalMediaSection::downloadFraction() const { return m_track->fraction(); }

QString LocalMediaSection::folderText() const { return m_folderLine->text(); }

void LocalMediaSection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_kicker->setText(StashwellUIStrings::inspectorLocalMedia());
        m_onlyLinkedRow->setName(StashwellUIStrings::inspectorOnlyLinked());
        m_onlyLinkedRow->setDetail(StashwellUIStrings::inspectorOnlyLinkedDetail());
        m_reveal->setTitle(StashwellUIStrings::inspectorShowInFileManager());
        m_remove->setTitle(StashwellUIStrings::inspectorRemoveLocalCopy());
        // Rebuilds the status and file texts, which come from InspectorFacts in the new language.
        apply();
    }
    QWidget::changeEvent(event);
}

}  // namespace sw
