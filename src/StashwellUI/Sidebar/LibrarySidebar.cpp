/*
 * Builds the library sidebar: a scrolling column of header, capture button, library rows,
 * collections, filter chips and top authors, over a fixed foot with the storage meter, trash row
 * and settings button. Every row and chip carries a Filter, and clicking one goes through pick,
 * which stores the selection and emits selectionChanged. setContent compares the new content with
 * the old, rebuilds only the collection or author rows that changed, then refreshes counts,
 * storage and selection. placeCollectionEntries re-lays the collection list on each change. It
 * puts the creator widget in place of the collection being edited or after the rows for a new one,
 * and the dashed button only when the list is empty and nothing is being created.
 */
#include "StashwellUI/Sidebar/LibrarySidebar.h"
#include "StashwellUI/Design/ServerText.h"

#include "StashwellUI/Controls/CaptureButton.h"
#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Controls/FilterChip.h"
#include "StashwellUI/Controls/Kicker.h"
#include "StashwellUI/Controls/PlainScrollArea.h"
#include "StashwellUI/Controls/Pressable.h"
#include "StashwellUI/Controls/RoundIconButton.h"
#include "StashwellUI/Controls/SidebarRow.h"
#include "StashwellUI/Controls/StorageMeter.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/LogoMark.h"
#include "StashwellUI/Design/SoftScrollEdges.h"
#include "StashwellUI/Design/SwatchDot.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/XGlyph.h"
#include "StashwellUI/Layout/FlowLayout.h"
#include "StashwellUI/Pictures/Avatar.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Sizing.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace sw {

namespace {

// The product's name beside its mark. Not a text of this module's table: it is the same in
// every language.
const QString productName = QStringLiteral("Stashwell");

// Turns off background auto-fill and clears both the Window and Base roles, so the sidebar's own
// ground shows through; a scroll area's viewport otherwise fills itself with Base.
void makeTransparent(QWidget *widget)
{
    widget->setAutoFillBackground(false);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Base, Qt::transparent);
    widget->setPalette(p);
}

}  // namespace

// A titled group: the title line (kicker, then an optional accessory at the trailing end) over
// the content, 2 apart.
class LibrarySidebar::Section : public QWidget {
public:
    // The title line has 10 px on each side and 6 px below it; the stretch pushes the accessory to
    // the trailing end. The accessory is reparented to this section once the line is added to its
    // layout.
    Section(const QString &title, QWidget *accessory, QWidget *parent) : QWidget(parent)
    {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(10, 0, 10, 6);
        line->addWidget(new Kicker(title, this), 0, Qt::AlignVCenter);
        line->addStretch(1);
        if (accessory)
            line->addWidget(accessory, 0, Qt::AlignVCenter);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(2);
        m_layout->addLayout(line);
    }
    // The first item of this layout is the title line, so callers' rows and layouts always land
    // below it.
    QVBoxLayout *content() const { return m_layout; }

private:
    QVBoxLayout *m_layout;
};

// The mark and the product's name.
class LibrarySidebar::Header : public QWidget {
public:
    // Geometry of the header in pixels, shared by the size hints and paintEvent so both agree.
    static constexpr double markSize = 30;
    static constexpr double spacing = 10;
    static constexpr double sidePadding = 8;
    static constexpr double topPadding = 4;

    explicit Header(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(productName);
        connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
    }
    // Example: for a name 80 px wide, width = 2*8 + 30 + 10 + 80 = 136, and height = 4 + max(30,
    // text height).
    QSize sizeHint() const override
    {
        const QSizeF text = ControlPainting::textSize(Tokens::Typography::title.font(), productName);
        return QSize(Sizing::ceilInt(2 * sidePadding + markSize + spacing + text.width()),
                     Sizing::ceilInt(topPadding + std::max(markSize, text.height())));
    }
    // The least width holds only the padded mark (2*8 + 30 = 46), so a narrow sidebar elides the
    // name instead of being widened by it.
    QSize minimumSizeHint() const override
    {
        return QSize(Sizing::ceilInt(2 * sidePadding + markSize), sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing line leaves out the top padding, and the mark is centred vertically within
        // what remains.
        const QRectF line(sidePadding, topPadding, width() - 2 * sidePadding, height() - topPadding);
        LogoMark::paint(painter, QRectF(line.left(), line.center().y() - markSize / 2, markSize, markSize), true);
        const QFont font = Tokens::Typography::title.font();
        const QFontMetricsF metrics(font);
        const QRectF text(line.left() + markSize + spacing, line.top(), line.width() - markSize - spacing, line.height());
        painter.setFont(font);
        painter.setPen(Tokens::Colors::text());
        // The name gets the width left after the mark and its spacing, and is cut with an ellipsis
        // if it does not fit.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(productName, Qt::ElideRight, text.width()));
    }
};

// A bare symbol that acts as a button (the plus of the collections title).
class LibrarySidebar::PlainSymbolButton : public Pressable {
public:
    // Fixed size, with the label serving both as tooltip and as the accessible text, since the
    // control shows only a symbol.
    PlainSymbolButton(const QString &symbol, const QString &label, QWidget *parent)
        : Pressable(parent), m_symbol(symbol), m_label(label)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setToolTip(label);
    }
    QSize sizeHint() const override
    {
        // The square is the body-size symbol side rounded up, plus 4, leaving 2 px around the
        // symbol on each side.
        const int side = Sizing::ceilInt(ControlPainting::symbolSide(Tokens::Typography::body.size)) + 4;
        return QSize(side, side);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    QString accessibleText() const override { return m_label; }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        // The plain style is applied from the press state before the symbol is painted in the
        // muted colour.
        ControlPainting::applyPlainStyle(painter, state);
        const double side = ControlPainting::symbolSide(Tokens::Typography::body.size);
        Symbols::paint(painter, Sizing::centredSquare(rect, side), m_symbol, Tokens::Colors::muted());
    }

private:
    QString m_symbol;
    QString m_label;
};

// "New collection" with a plus, in a dashed rounded outline as wide as the sidebar.
class LibrarySidebar::DashedButton : public Pressable {
public:
    // Pixel geometry of the dashed button: a height floor, the label's side padding and the
    // outline's corner radius.
    static constexpr double minimumHeight = 32;
    static constexpr double sidePadding = 10;
    static constexpr double radius = 10;

    explicit DashedButton(QWidget *parent) : Pressable(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QString title() const { return StashwellUIStrings::sidebarNewCollection(); }
    QSize sizeHint() const override
    {
        // Width is the label plus 10 px on each side; height is the label's height but never under
        // 32.
        return QSize(Sizing::ceilInt(label().size().width() + 2 * sidePadding),
                     Sizing::ceilInt(std::max(minimumHeight, label().size().height())));
    }
    // The least width is just the padding, so the button never holds the sidebar wider than it is.
    QSize minimumSizeHint() const override { return QSize(Sizing::ceilInt(2 * sidePadding), sizeHint().height()); }
    QString accessibleText() const override { return title(); }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        // save and restore keep whatever the plain style sets on the painter to the label; the
        // outline is drawn afterwards with the painter's earlier state.
        painter.save();
        ControlPainting::applyPlainStyle(painter, state);
        label().paint(painter, rect.adjusted(sidePadding, 0, -sidePadding, 0), Tokens::Colors::muted(), false);
        painter.restore();
        QPen pen(Tokens::Colors::lineStronger(), 1);
        pen.setDashPattern({4, 3});
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Insetting by half a pixel puts the 1 px dashed pen on whole pixels; the radius shrinks
        // by the same 0.5 so the curve stays inside the outer corner.
        painter.drawPath(ContinuousShape::rect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    }

private:
    // The label is rebuilt on each call from the current string, so the size hints and the
    // painting always measure the same text.
    ControlPainting::Label label() const
    {
        ControlPainting::Label label;
        label.symbol = QStringLiteral("plus");
        label.title = title();
        label.font = Tokens::Typography::body.font();
        label.typeSize = Tokens::Typography::body.size;
        return label;
    }
};

// The scrolling column and the fixed foot are built first, then stacked; the refresh calls at the
// end bring every part into line with the initial empty content. Drop-target changes re-run
// refreshSelection, so a row lights while a drag hovers it.
LibrarySidebar::LibrarySidebar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_dropTarget = new DropTarget(this);
    connect(m_dropTarget, &DropTarget::changed, this, &LibrarySidebar::refreshSelection);

    m_scroll = new PlainScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the column follow the viewport's width; with the horizontal bar
    // off, anything too wide must shrink or elide.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(m_scroll);
    makeTransparent(m_scroll->viewport());

    m_column = new QWidget;
    makeTransparent(m_column);
    auto *column = new QVBoxLayout(m_column);
    // The top margin set here is replaced in followWindowFrame once the window's frame is known.
    column->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    column->setSpacing(int(spacing));

    column->addWidget(new Header(m_column));

    m_capture = new CaptureButton(m_column);
    connect(m_capture, &QAbstractButton::clicked, this, &LibrarySidebar::captureRequested);
    column->addWidget(m_capture);

    auto *library = new Section(StashwellUIStrings::sidebarLibrary(), nullptr, m_column);
    // Only Favourites takes drops among the library rows; All Saves and Recently Added only
    // select.
    const struct {
        QString title;
        const char *symbol;
        Filter filter;
        bool takesDrops;
    } libraryRows[] = {
        {StashwellUIStrings::sidebarAllSaves(), "square.on.square", Filter::all(), false},
        {StashwellUIStrings::sidebarRecentlyAdded(), "clock", Filter::recentlyAdded(), false},
        {StashwellUIStrings::sidebarFavourites(), "star", Filter::favourites(), true},
    };
    for (const auto &spec : libraryRows) {
        SidebarRow *row = makeRow(spec.title, spec.filter, spec.takesDrops, library);
        row->setSymbol(QString::fromLatin1(spec.symbol));
        library->content()->addWidget(row);
        // Each row is kept paired with its filter so counts and selection can be applied by filter
        // later.
        m_libraryRows.append({spec.filter, row});
    }
    column->addWidget(library);

    // Created without a parent: the Section's layout takes it over as the accessory. Both this
    // plus and the dashed button emit newCollectionRequested.
    auto *plus = new PlainSymbolButton(QStringLiteral("plus"), StashwellUIStrings::sidebarNewCollection(), nullptr);
    m_plus = plus;
    connect(m_plus, &QAbstractButton::clicked, this, &LibrarySidebar::newCollectionRequested);
    m_collectionsSection = new Section(StashwellUIStrings::sidebarCollections(), plus, m_column);
    m_collectionsList = new QVBoxLayout;
    m_collectionsList->setContentsMargins(0, 0, 0, 0);
    m_collectionsList->setSpacing(2);
    m_collectionsSection->content()->addLayout(m_collectionsList);
    // Not added to any layout here: placeCollectionEntries adds and shows it only when there are
    // no collections and none is being created.
    m_dashed = new DashedButton(m_collectionsSection);
    connect(m_dashed, &QAbstractButton::clicked, this, &LibrarySidebar::newCollectionRequested);
    column->addWidget(m_collectionsSection);

    auto *filterBy = new Section(StashwellUIStrings::sidebarFilterBy(), nullptr, m_column);
    auto *chipArea = new QWidget(filterBy);
    // Chips are placed with chipSpacing between them and 6 px at each side.
    auto *flow = new FlowLayout(chipSpacing, chipArea);
    flow->setContentsMargins(6, 0, 6, 0);
    const struct {
        QString title;
        const char *symbol;
        Filter filter;
    } chips[] = {
        {StashwellUIStrings::sidebarVideo(), "play.rectangle", Filter::kind(Kind::video)},
        {StashwellUIStrings::sidebarImage(), "photo", Filter::kind(Kind::images)},
        {StashwellUIStrings::sidebarText(), "text.alignleft", Filter::kind(Kind::text)},
        {StashwellUIStrings::sidebarLink(), "link", Filter::kind(Kind::page)},
        // The letter of the service reads the same in every language.
        {QStringLiteral("X"), nullptr, Filter::source(Source::x)},
        {StashwellUIStrings::sidebarWeb(), "globe", Filter::source(Source::web)},
        {StashwellUIStrings::sidebarLinkOnly(), "icloud", Filter::linkOnly()},
    };
    for (const auto &spec : chips) {
        // A chip with no symbol name gets an empty symbol and, below, a painted icon: the X glyph
        // in a 10 px square centred in its box.
        auto *chip = new FilterChip(spec.title, spec.symbol ? QString::fromLatin1(spec.symbol) : QString(), chipArea);
        if (!spec.symbol) {
            chip->setIcon([](QPainter &painter, const QRectF &box, const QColor &foreground) {
                XGlyph::paint(painter, Sizing::centredSquare(box, 10), foreground);
            });
        }
        // Each lambda captures its own copy of the filter, so every chip picks its own filter.
        const Filter filter = spec.filter;
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { pick(filter); });
        flow->addWidget(chip);
        m_chips.append({spec.filter, chip});
    }
    filterBy->content()->addWidget(chipArea);
    column->addWidget(filterBy);

    // Hidden until rebuildAuthors finds at least one author.
    m_authorsSection = new Section(StashwellUIStrings::sidebarTopAuthors(), nullptr, m_column);
    m_authorsSection->hide();
    column->addWidget(m_authorsSection);
    column->addStretch(1);
    m_scroll->setWidget(m_column);

    // The soft edges follow this scroll area; their top safe-area inset is kept in step with the
    // frameless band.
    m_edges = new SoftScrollEdges(m_scroll, true, true);

    // The foot stays in place below the scrolling column.
    auto *foot = new QWidget(this);
    auto *footColumn = new QVBoxLayout(foot);
    footColumn->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    footColumn->setSpacing(int(spacing));
    m_meter = new StorageMeter(foot);
    // The meter's show request selects the on-this-computer filter; refreshSelection then marks
    // the meter itself as selected.
    connect(m_meter, &StorageMeter::showRequested, this, [this] { pick(Filter::onThisComputer()); });
    connect(m_meter, &StorageMeter::downloadMissingRequested, this, &LibrarySidebar::downloadMissingRequested);
    footColumn->addWidget(m_meter);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // Trash takes drops and sits in the foot, outside the row lists, so every pass over rows
    // handles it on its own.
    m_trash = {Filter::trash(), makeRow(StashwellUIStrings::sidebarTrash(), Filter::trash(), true, foot)};
    m_trash.row->setSymbol(QStringLiteral("trash"));
    line->addWidget(m_trash.row, 1);
    m_settings = new RoundIconButton(QStringLiteral("gearshape"), StashwellUIStrings::sidebarSettings(), foot);
    m_settings->setDiameter(32);
    connect(m_settings, &QAbstractButton::clicked, this, &LibrarySidebar::settingsRequested);
    line->addWidget(m_settings, 0, Qt::AlignVCenter);
    footColumn->addLayout(line);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(foot);

    // With no content yet, this places the dashed button alone, clears the counts, fills the meter
    // and lights the default selection.
    placeCollectionEntries();
    refreshCounts();
    refreshStorage();
    refreshSelection();
    followWindowFrame();
}

LibrarySidebar::~LibrarySidebar() = default;

// Re-checks the window frame when the sidebar moves to another window or shows, then lets QWidget
// handle the event as usual.
bool LibrarySidebar::event(QEvent *event)
{
    // The window it stands in, or that window's flags, may have changed.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        followWindowFrame();
    return QWidget::event(event);
}

void LibrarySidebar::followWindowFrame()
{
    // A frameless window gets a band of topSafeArea above the column's padding, and the soft edges
    // start below it; a framed window gets 0. The early return keeps each Show from resetting the
    // margins.
    const bool frameless = window()->windowFlags().testFlag(Qt::FramelessWindowHint);
    const int band = frameless ? int(topSafeArea) : 0;
    if (band == m_topBand)
        return;
    m_topBand = band;
    m_column->layout()->setContentsMargins(int(padding), band + int(padding), int(padding), int(padding));
    m_edges->setSafeAreaInsets(QMargins(0, band, 0, 0));
}

// Each row selects its filter when clicked. Its drop handling goes through the lambda, so a
// handler set later by setDropHandler is used; with none set, a drop is refused (false).
SidebarRow *LibrarySidebar::makeRow(const QString &title, const Filter &filter, bool takesDrops, QWidget *parent)
{
    auto *row = new SidebarRow(parent);
    row->setTitle(title);
    connect(row, &QAbstractButton::clicked, this, [this, filter] { pick(filter); });
    new DropOnRow(row, filter, takesDrops, m_dropTarget, [this](const Filter &f, const QList<QUrl> &links) {
        return m_dropHandler ? m_dropHandler(f, links) : false;
    });
    return row;
}

// Identical content does nothing. m_content is replaced before the rebuilds because they read from
// it. Counts and storage are always refreshed, but selection only when rows were rebuilt, since
// new rows start unselected.
void LibrarySidebar::setContent(const SidebarContent &content)
{
    if (content == m_content)
        return;
    const bool collectionsChanged = content.collections != m_content.collections;
    const bool authorsChanged = content.authors != m_content.authors;
    m_content = content;
    if (collectionsChanged)
        rebuildCollections();
    if (authorsChanged)
        rebuildAuthors();
    refreshCounts();
    refreshStorage();
    if (collectionsChanged || authorsChanged)
        refreshSelection();
}

// Sets the selection without emitting, so a selection pushed in from outside is not echoed back;
// pick adds the signal for user clicks.
void LibrarySidebar::setSelection(const Filter &filter)
{
    if (filter == m_selection)
        return;
    m_selection = filter;
    refreshSelection();
}

void LibrarySidebar::pick(const Filter &filter)
{
    setSelection(filter);
    emit selectionChanged(filter);
}

void LibrarySidebar::setDropHandler(DropLinksHandler handler) { m_dropHandler = std::move(handler); }

// An unchanged place does nothing; otherwise the list is re-laid for the new place.
void LibrarySidebar::setCreating(const std::optional<CreatorPlace> &place)
{
    if (place == m_creating)
        return;
    m_creating = place;
    // A creator moving to another place is shown anew there, and takes the focus again.
    if (m_creator)
        m_creator->hide();
    placeCollectionEntries();
}

// The old creator is taken out of the list and hidden but not deleted. The new one is reparented
// to the collections section and stays hidden until placeCollectionEntries places it.
void LibrarySidebar::setCreator(QWidget *creator)
{
    if (creator == m_creator)
        return;
    if (m_creator) {
        m_collectionsList->removeWidget(m_creator);
        m_creator->hide();
    }
    m_creator = creator;
    if (m_creator) {
        m_creator->hide();
        m_creator->setParent(m_collectionsSection);
    }
    placeCollectionEntries();
}

// True only while a creator is set and the last placement actually put it in the list.
bool LibrarySidebar::showsCreator() const { return m_creator && m_creatorPlaced; }

// Takes the rows out of their list and lets them go once this turn ends: the event that asked for
// the rebuild may still be on its way through one of them.
void LibrarySidebar::discardRows(QList<RowEntry> &rows, QVBoxLayout *list)
{
    // Each row is hidden at once, so it vanishes from view before deleteLater frees it.
    for (const RowEntry &entry : std::as_const(rows)) {
        list->removeWidget(entry.row);
        entry.row->hide();
        entry.row->deleteLater();
    }
    rows.clear();
}

// Every collection row takes drops, shows its swatch colour as its icon, and opens an edit/delete
// menu on right click.
void LibrarySidebar::rebuildCollections()
{
    discardRows(m_collectionRows, m_collectionsList);
    for (const Collection &collection : std::as_const(m_content.collections)) {
        const Filter filter = Filter::collection(collection.id);
        SidebarRow *row = makeRow(collection.name, filter, true, m_collectionsSection);
        const QColor color = Tokens::Colors::swatch(collection.swatch);
        // The icon ignores the foreground colour it is given and paints the collection's swatch
        // colour.
        row->setIcon([color](QPainter &painter, const QRectF &box, const QColor &) {
            SwatchDot::paint(painter, box, color);
        });
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        const Collection::ID id = collection.id;
        // The connection's sender is the row, so it is removed when discardRows deletes that row.
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, id](const QPoint &at) {
            QMenu *menu = collectionMenu(id);
            // A fresh menu is built for each request and freed when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(row->mapToGlobal(at));
        });
        m_collectionRows.append({filter, row});
    }
    placeCollectionEntries();
}

// takeAt removes only the layout items; the widgets survive and are re-added in order. Example:
// with collections A and B, editing B gives A then the creator, with B hidden; creating a new one
// gives A, B, then the creator.
void LibrarySidebar::placeCollectionEntries()
{
    while (QLayoutItem *item = m_collectionsList->takeAt(0))
        delete item;
    bool placed = false;
    for (const RowEntry &entry : std::as_const(m_collectionRows)) {
        // Only collection filters can match the collection being edited; for any other filter, in
        // is null.
        const auto *in = std::get_if<Filter::InCollection>(&entry.filter.value());
        const bool edited = m_creator && m_creating && in && m_creating->editedCollection() == in->id;
        if (edited) {
            m_collectionsList->addWidget(m_creator);
            entry.row->hide();
            placed = true;
        } else {
            m_collectionsList->addWidget(entry.row);
            entry.row->show();
        }
    }
    if (m_creator && m_creating && m_creating->isNew()) {
        m_collectionsList->addWidget(m_creator);
        placed = true;
    }
    // With no collections and a new one being created, the creator stands alone and the dashed
    // button is hidden.
    const bool dashed = m_content.collections.isEmpty() && !m_creating;
    if (dashed)
        m_collectionsList->addWidget(m_dashed);
    m_dashed->setVisible(dashed);
    m_creatorPlaced = placed;
    // A creator that found no place, such as one editing a collection whose row is gone, stays
    // hidden.
    if (m_creator)
        m_creator->setVisible(placed);
}

// Author rows are rebuilt from m_content.authors, and the section shows only when there is at
// least one author.
void LibrarySidebar::rebuildAuthors()
{
    discardRows(m_authorRows, m_authorsSection->content());
    for (const Author &author : std::as_const(m_content.authors)) {
        // The row title passes the name through ServerText::shown, while the avatar gets the name
        // as given.
        const Filter filter = Filter::author(author.handle);
        // Authors take no drops: only the selection lights them.
        SidebarRow *row = makeRow(ServerText::shown(author.name), filter, false, m_authorsSection);
        const double side = 18;
        // The avatar is a child laid over the row at its horizontal padding, centred vertically:
        // (controlHeight - 18) / 2 from the top. It is transparent to the mouse, so clicks reach
        // the row.
        auto *avatar = new Avatar(author.name, author.avatar, side, row);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setGeometry(int(SidebarRow::horizontalPadding), int((SidebarRow::controlHeight - side) / 2), int(side),
                            int(side));
        m_authorsSection->content()->addWidget(row);
        m_authorRows.append({filter, row});
    }
    m_authorsSection->setVisible(!m_content.authors.isEmpty());
}

// A filter with no count in the content clears the row's count (nullopt); otherwise the qsizetype
// is widened to int64.
void LibrarySidebar::refreshCounts()
{
    const auto apply = [this](const RowEntry &entry) {
        const std::optional<qsizetype> count = m_content.count(entry.filter);
        entry.row->setCount(count ? std::optional<std::int64_t>(*count) : std::nullopt);
    };
    for (const RowEntry &entry : std::as_const(m_libraryRows))
        apply(entry);
    for (const RowEntry &entry : std::as_const(m_collectionRows))
        apply(entry);
    for (const RowEntry &entry : std::as_const(m_authorRows))
        apply(entry);
    apply(m_trash);
}

// Pushes the four storage fields of the current content into the meter on every call.
void LibrarySidebar::refreshStorage()
{
    m_meter->setOnDisk(m_content.onDisk);
    m_meter->setLimit(m_content.limit);
    m_meter->setFolder(m_content.folder);
    m_meter->setMissing(m_content.missing);
}

void LibrarySidebar::refreshSelection()
{
    const auto apply = [this](const RowEntry &entry) {
        // A row lights either when it is the selection or while the drop target names its filter
        // during a drag.
        entry.row->setSelected(m_selection == entry.filter || m_dropTarget->names(entry.filter));
    };
    for (const RowEntry &entry : std::as_const(m_libraryRows))
        apply(entry);
    for (const RowEntry &entry : std::as_const(m_collectionRows))
        apply(entry);
    for (const RowEntry &entry : std::as_const(m_authorRows))
        apply(entry);
    apply(m_trash);
    // Chips and the meter light only for the selection; drops never touch them.
    for (const auto &[filter, chip] : std::as_const(m_chips))
        chip->setSelected(m_selection == filter);
    m_meter->setSelected(m_selection == Filter::onThisComputer());
}

// Lists library, collection and author filters for rows not explicitly hidden, so a collection row
// replaced by the creator is skipped; trash is always last.
QList<Filter> LibrarySidebar::rowFilters() const
{
    QList<Filter> filters;
    for (const QList<RowEntry> *list : {&m_libraryRows, &m_collectionRows, &m_authorRows}) {
        for (const RowEntry &entry : *list) {
            if (!entry.row->isHidden())
                filters.append(entry.filter);
        }
    }
    filters.append(m_trash.filter);
    return filters;
}

QList<Filter> LibrarySidebar::chipFilters() const
{
    QList<Filter> filters;
    for (const auto &[filter, chip] : m_chips)
        filters.append(filter);
    return filters;
}

// Returns the first row with this filter that is not explicitly hidden, then checks trash, else
// null.
SidebarRow *LibrarySidebar::row(const Filter &filter) const
{
    for (const QList<RowEntry> *list : {&m_libraryRows, &m_collectionRows, &m_authorRows}) {
        for (const RowEntry &entry : *list) {
            if (entry.filter == filter && !entry.row->isHidden())
                return entry.row;
        }
    }
    return m_trash.filter == filter ? m_trash.row : nullptr;
}

FilterChip *LibrarySidebar::chip(const Filter &filter) const
{
    for (const auto &[f, chip] : m_chips) {
        if (f == filter)
            return chip;
    }
    return nullptr;
}

// Lists the widgets in the collections list in order, creator and dashed button included; items
// with no widget are skipped.
QList<QWidget *> LibrarySidebar::collectionEntries() const
{
    QList<QWidget *> entries;
    for (int i = 0; i < m_collectionsList->count(); ++i) {
        if (QWidget *widget = m_collectionsList->itemAt(i)->widget())
            entries.append(widget);
    }
    return entries;
}

// Returns the dashed button only while it is shown, else null.
Pressable *LibrarySidebar::newCollectionButton() const { return m_dashed->isHidden() ? nullptr : m_dashed; }

bool LibrarySidebar::showsTopAuthors() const { return !m_authorsSection->isHidden(); }

Pressable *LibrarySidebar::settingsButton() const { return m_settings; }

// The menu is parented to the sidebar and holds Edit, a separator, then Delete; both emit with the
// captured collection id.
QMenu *LibrarySidebar::collectionMenu(const Collection::ID &collection)
{
    auto *menu = new QMenu(this);
    connect(menu->addAction(StashwellUIStrings::sidebarEdit()), &QAction::triggered, this,
            [this, collection] { emit editCollectionRequested(collection); });
    menu->addSeparator();
    // Destructive: the danger colour marks it.
    QAction *remove = menu->addAction(Symbols::icon(u"trash", Tokens::Colors::danger()), StashwellUIStrings::sidebarDelete());
    connect(remove, &QAction::triggered, this, [this, collection] { emit deleteCollectionRequested(collection); });
    return menu;
}

}  // namespace sw
