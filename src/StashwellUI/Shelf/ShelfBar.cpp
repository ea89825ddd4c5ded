/*
 * Builds the shelf's toolbar: a title and subtitle on the left, and on the right, from right to
 * left, a save-link button, a search field, a layout switch and an optional trailing widget.
 * place() positions the controls and shrinks the search field when room runs short; titleRect()
 * then takes whatever lies left of the leftmost control. The bar paints only the search field's
 * glass and the title block. A title change repaints just that block through titleArea(), and the
 * two text lines go through PaintMemo so an unchanged title is copied rather than drawn again.
 * ShelfLayoutSwitch holds one ShelfLayoutOption per entry of allShelfLayouts and reports a click
 * through chosen().
 */
#include "StashwellUI/Shelf/ShelfBar.h"

#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Controls/GlassButton.h"
#include "StashwellUI/Controls/GlassMaterial.h"
#include "StashwellUI/Controls/SearchField.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/TextRuns.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/PaintMemo.h"
#include "StashwellUI/StashwellUIStrings.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

QFont titleFont() { return Tokens::Typography::toolbarTitle.font(); }
QFont subtitleFont() { return Tokens::Typography::toolbarSubtitle.font(); }

// Rounded up so the title's two lines stack on whole units.
double lineHeight(const QFont &font) { return std::ceil(QFontMetricsF(font).height()); }

// The room the title keeps before the search field gives up width of its own.
constexpr double kTitleShare = 120;

}  // namespace

// --- ShelfLayoutOption ---

ShelfLayoutOption::ShelfLayoutOption(ShelfLayout layout, QWidget *parent) : Pressable(parent), m_layout(layout)
{
    // Set once, since the option's layout is fixed at construction.
    setToolTip(accessibleText());
}

void ShelfLayoutOption::setCurrent(bool current)
{
    // An unchanged value returns early, so accessibility is not notified and changed() is not
    // called.
    if (current == m_current)
        return;
    m_current = current;
    AccessibleControl::notifySelectionChanged(this);
    changed();
}

QSize ShelfLayoutOption::sizeHint() const
{
    return QSize(int(optionWidth), int(optionHeight));
}

QPainterPath ShelfLayoutOption::hitShape() const
{
    return ContinuousShape::capsule(QRectF(rect()));
}

QString ShelfLayoutOption::accessibleText() const
{
    return m_layout == ShelfLayout::grid ? StashwellUIStrings::shelfGrid() : StashwellUIStrings::shelfList();
}

QString ShelfLayoutOption::keptLook() const
{
    // The key for the option's kept painted look: the layout's number plus whether it is current,
    // e.g. "1|other"; anything painted that can differ must show in this string.
    return QString::number(int(m_layout)) + (m_current ? QStringLiteral("|current") : QStringLiteral("|other"));
}

void ShelfLayoutOption::paintControl(QPainter &painter, const QRectF &rect, const ControlState &state)
{
    ControlPainting::applyPlainStyle(painter, state);
    // Only the current option gets an accent capsule, with a radius of half its height, and its
    // symbol switches to onAccent to stand out on it.
    if (m_current)
        ContinuousShape::fill(painter, rect, rect.height() / 2, Tokens::Colors::accent());
    const double side = ControlPainting::symbolSide(symbolSize);
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    Symbols::paint(painter, box, shelfLayoutSymbol(m_layout),
                   m_current ? Tokens::Colors::onAccent() : Tokens::Colors::textSecondary());
}

// --- ShelfLayoutSwitch ---

ShelfLayoutSwitch::ShelfLayoutSwitch(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Options are made in the order of allShelfLayouts, which is also their left-to-right order in
    // resizeEvent().
    for (const ShelfLayout layout : allShelfLayouts) {
        auto *option = new ShelfLayoutOption(layout, this);
        option->setCurrent(layout == m_current);
        // A click only emits chosen(); the current option changes only through setCurrent().
        connect(option, &QAbstractButton::clicked, this, [this, layout] { emit chosen(layout); });
        m_options.append(option);
    }
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ShelfLayoutSwitch::setCurrent(ShelfLayout layout)
{
    // Stored even when no option has this layout, in which case none is marked current.
    m_current = layout;
    for (ShelfLayoutOption *option : std::as_const(m_options))
        option->setCurrent(option->layout() == layout);
}

QSize ShelfLayoutSwitch::sizeHint() const
{
    // For two options this is 2·inset + 2·optionWidth + 1·gap; with no options the gap term clamps
    // to 0 instead of going negative.
    const double width = 2 * inset + double(m_options.size()) * ShelfLayoutOption::optionWidth
                         + double(std::max<qsizetype>(0, m_options.size() - 1)) * gap;
    return QSize(int(std::ceil(width)), int(std::ceil(2 * inset + ShelfLayoutOption::optionHeight)));
}

void ShelfLayoutSwitch::resizeEvent(QResizeEvent *)
{
    // Options are centred vertically and laid out from the left inset at fixed widths, whatever
    // the widget's width.
    const double top = (height() - ShelfLayoutOption::optionHeight) / 2;
    double x = inset;
    for (ShelfLayoutOption *option : std::as_const(m_options)) {
        option->setGeometry(QRectF(x, top, ShelfLayoutOption::optionWidth, ShelfLayoutOption::optionHeight).toRect());
        x += ShelfLayoutOption::optionWidth + gap;
    }
}

void ShelfLayoutSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the glass capsule is painted here; the options paint themselves as child widgets.
    GlassMaterial::paint(painter, ContinuousShape::capsule(QRectF(rect())), false, ControlState{});
}

// --- ShelfBar ---

ShelfBar::ShelfBar(QWidget *parent)
    : QWidget(parent),
      m_switch(new ShelfLayoutSwitch(this)),
      m_search(new SearchField(this)),
      m_saveLink(new GlassButton(StashwellUIStrings::shelfSaveLink(), QStringLiteral("plus"), Tone::accent, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_search->setPrompt(StashwellUIStrings::searchPrompt());
    m_saveLink->setToolTip(StashwellUIStrings::shelfSaveLinkHelp());
    connect(m_switch, &ShelfLayoutSwitch::chosen, this, &ShelfBar::layoutChosen);
    connect(m_search, &SearchField::textChanged, this, &ShelfBar::queryChanged);
    connect(m_search, &SearchField::focusChanged, this, &ShelfBar::searchFocusChanged);
    connect(m_saveLink, &QAbstractButton::clicked, this, &ShelfBar::saveLinkRequested);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    // Keyboard order: first option, last option, search, save link; setTrailing() puts a trailing
    // widget before the first option.
    setTabOrder(m_switch->options().constFirst(), m_switch->options().constLast());
    setTabOrder(m_switch->options().constLast(), m_search);
    setTabOrder(m_search, m_saveLink);
}

void ShelfBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    // The old rect is taken before the text changes, so updateTitle() can repaint both where the
    // block was and where it now is.
    const QRectF before = titleRect();
    m_title = title;
    // sizeHint() depends on the title's width, so the parent layout is told to ask again.
    updateGeometry();
    updateTitle(before);
}

void ShelfBar::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle)
        return;
    const QRectF before = titleRect();
    m_subtitle = subtitle;
    updateGeometry();
    updateTitle(before);
}

void ShelfBar::updateTitle(const QRectF &before)
{
    // Only the title's block, where it stood and stands: the count under the title changes with
    // every letter of a search, and a repaint of the whole bar would paint its controls and
    // everything under them again.
    update(titleArea(before.united(titleRect())));
}

QRect ShelfBar::titleArea(const QRectF &block)
{
    // Glyphs may reach a little past their line.
    return block.toAlignedRect().adjusted(-2, -2, 2, 2);
}

ShelfLayout ShelfBar::shelfLayout() const
{
    return m_switch->current();
}

void ShelfBar::setShelfLayout(ShelfLayout layout)
{
    m_switch->setCurrent(layout);
}

QString ShelfBar::query() const
{
    return m_search->text();
}

void ShelfBar::setQuery(const QString &query)
{
    m_search->setText(query);
}

bool ShelfBar::isSearchFocused() const
{
    return m_search->isFocused();
}

void ShelfBar::setSearchFocused(bool focused)
{
    m_search->setFocused(focused);
}

void ShelfBar::setTrailing(QWidget *trailing)
{
    if (trailing == m_trailing)
        return;
    // The old widget is hidden only while it is still this bar's child; it is neither deleted nor
    // reparented, so its owner keeps it.
    if (m_trailing && m_trailing->parentWidget() == this)
        m_trailing->hide();
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        trailing->show();
        // Before the layout switch in the keyboard's order.
        setTabOrder(trailing, m_switch->options().constFirst());
    }
    // The trailing widget's width changes the room left for the search field and the title, so
    // everything is placed again.
    place();
}

double ShelfBar::controlsWidth(double searchWidth) const
{
    double width = m_switch->sizeHint().width() + spacing + searchWidth + spacing + m_saveLink->sizeHint().width();
    // A hidden trailing widget takes no width and no spacing.
    if (m_trailing && !m_trailing->isHidden())
        width += m_trailing->sizeHint().width() + spacing;
    return width;
}

void ShelfBar::place()
{
    // What the bar paints itself (the search field's glass, the title) follows the controls:
    // when none moved, the bar stands as it was.
    const QRectF titleBefore = titleRect();
    const auto placed = [this] {
        // A snapshot of all four controls' geometry; the fourth slot stays an empty rect when
        // there is no visible trailing widget.
        std::array<QRect, 4> at{m_saveLink->geometry(), m_search->geometry(), m_switch->geometry(), QRect()};
        if (m_trailing && !m_trailing->isHidden())
            at[3] = m_trailing->geometry();
        return at;
    };
    const std::array<QRect, 4> before = placed();
    const double h = height();
    const double right = width() - sidePadding;
    // The search field takes its ideal width while there is room, shrinking to its least before
    // the title block gives way entirely.
    const double available = width() - 2 * sidePadding - titleGap;
    double search = SearchField::idealWidth;
    // Counts at most kTitleShare of the title. For example, with 600 available, controls needing
    // 550 at the ideal search width and a 200-wide title, 670 is needed, so the search field loses
    // 70, clamped between its least and ideal widths.
    const double needed = controlsWidth(search) + std::min(titleSize().width(), kTitleShare);
    if (needed > available)
        search = std::clamp(search - (needed - available), SearchField::minimumWidth, SearchField::idealWidth);

    double x = right;
    // Each widget is placed at the current x, centred vertically, and x then moves left past it
    // and one spacing.
    const auto placeAtRight = [&x, h](QWidget *widget, double w, double ht) {
        x -= w;
        widget->setGeometry(QRectF(x, (h - ht) / 2, w, ht).toRect());
        x -= spacing;
    };
    const QSize link = m_saveLink->sizeHint();
    placeAtRight(m_saveLink, link.width(), link.height());
    placeAtRight(m_search, search, SearchField::controlHeight);
    const QSize layoutSwitch = m_switch->sizeHint();
    placeAtRight(m_switch, layoutSwitch.width(), layoutSwitch.height());
    if (m_trailing && !m_trailing->isHidden()) {
        const QSize trailing = m_trailing->sizeHint();
        // The trailing widget's height is capped at the bar's height.
        placeAtRight(m_trailing, trailing.width(), std::min<double>(trailing.height(), h));
    }
    // The whole bar is repainted only when a control moved or the title block changed.
    if (placed() != before || titleRect() != titleBefore)
        update();
}

QSizeF ShelfBar::titleSize() const
{
    // Measured on every paint and layout of the bar: the controls' kept sizes of texts.
    const double width = std::max(ControlPainting::textSize(titleFont(), m_title).width(),
                                  ControlPainting::textSize(subtitleFont(), m_subtitle).width());
    return QSizeF(width, lineHeight(titleFont()) + titleSpacing + lineHeight(subtitleFont()));
}

QRectF ShelfBar::titleRect() const
{
    double controlsLeft = m_switch->geometry().left();
    if (m_trailing && !m_trailing->isHidden())
        controlsLeft = m_trailing->geometry().left();
    const QSizeF size = titleSize();
    // The title is as wide as its longer line, but no wider than the room left of the leftmost
    // control (the trailing widget when shown, else the switch), and never negative.
    const double width = std::max(0.0, std::min(size.width(), controlsLeft - titleGap - sidePadding));
    return QRectF(sidePadding, (height() - size.height()) / 2, width, size.height());
}

QString ShelfBar::shownTitle() const
{
    // Elided to the title block's width, so the text shortens as the controls crowd in.
    return TextRuns::elided(m_title, titleFont(), titleRect().width());
}

QString ShelfBar::shownSubtitle() const
{
    return TextRuns::elided(m_subtitle, subtitleFont(), titleRect().width());
}

QSize ShelfBar::sizeHint() const
{
    // The preferred width holds the whole title and the ideal search width, while
    // minimumSizeHint() leaves out the title and uses the least search width, so the title can
    // shrink to nothing.
    const double width = 2 * sidePadding + titleSize().width() + titleGap + controlsWidth(SearchField::idealWidth);
    return QSize(int(std::ceil(width)), int(barHeight));
}

QSize ShelfBar::minimumSizeHint() const
{
    const double width = 2 * sidePadding + titleGap + controlsWidth(SearchField::minimumWidth);
    return QSize(int(std::ceil(width)), int(barHeight));
}

void ShelfBar::resizeEvent(QResizeEvent *)
{
    place();
}

bool ShelfBar::event(QEvent *event)
{
    // The page's view asks for another size.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void ShelfBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Each part is painted only where it is asked for: a letter typed repaints the search field
    // alone, a new count the title block alone.
    const QRegion asked = event->region();
    // The search field sits on glass of its own, drawn within its shape.
    const QRectF search = QRectF(m_search->geometry());
    // The glass is painted only when the asked region reaches the search field.
    if (asked.intersects(search.toAlignedRect()))
        GlassMaterial::paint(painter, ContinuousShape::rect(search, searchRadius), false, ControlState{});

    const QRectF block = titleRect();
    // Nothing more is painted when the title has no room or lies outside the asked region.
    if (block.width() <= 0 || !asked.intersects(titleArea(block)))
        return;
    // The bar repaints under every frame that changes the shelf beneath it: the two lines are
    // drawn once for their texts and colours, and copied.
    const QString title = shownTitle();
    const QString subtitle = shownSubtitle();
    const QColor titleColour = Tokens::Colors::text();
    const QColor subtitleColour = Tokens::Colors::muted();
    // The key is built from the shown (elided) texts and both colours, so a new elision or a theme
    // change gives a new key and a fresh drawing.
    const QString key = PaintMemo::keyAfter(title + u'\n' + subtitle, QLatin1StringView("|bar.title"), titleColour.rgba(),
                                            subtitleColour.rgba());
    // With the room that glyphs may take past their lines.
    const QRectF area(titleArea(block));
    // The block's offset inside its padded area, 2 units or a little more on each side after
    // alignment.
    const QPointF inset = block.topLeft() - area.topLeft();
    PaintMemo::draw(painter, area, key, [&](QPainter &p, const QRectF &at) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Lines are drawn relative to `at`, the rectangle PaintMemo hands over, shifted by that
        // offset so they land where the block stands.
        const QPointF corner = at.topLeft() + inset;
        const double titleHeight = lineHeight(titleFont());
        p.setPen(titleColour);
        TextRuns::drawCentred(p, QRectF(corner.x(), corner.y(), block.width(), titleHeight), title, titleFont());
        p.setPen(subtitleColour);
        const QRectF second(corner.x(), corner.y() + titleHeight + titleSpacing, block.width(), lineHeight(subtitleFont()));
        TextRuns::drawCentred(p, second, subtitle, subtitleFont());
    });
}

}  // namespace sw
