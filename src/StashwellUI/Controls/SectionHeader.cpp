/*
 * Draws a section's title line: the title from the left edge, an optional monospaced detail after
 * it on the same baseline, and a TextButton at the trailing edge. Only syncButton() decides
 * whether the button shows, from both the action title and the action. textRight() reads the
 * button's position, so the size hint, the detail's place and the elision of both texts follow
 * where the button stands.
 */
#include "StashwellUI/Controls/SectionHeader.h"

#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Controls/ShownWithParent.h"
#include "StashwellUI/Controls/TextButton.h"
#include "StashwellUI/Design/TextRuns.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace sw {

namespace {

QFont titleFont() { return Tokens::Typography::section.font(); }
QFont detailFont() { return Tokens::Typography::mono.font(); }

}  // namespace

SectionHeader::SectionHeader(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(title);
    m_button = new TextButton(QString(), Tokens::Typography::bodyStrong, this);
    m_button->hide();
    // The click checks the action again; an empty one does nothing.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
}

void SectionHeader::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void SectionHeader::setDetail(const std::optional<QString> &detail)
{
    if (detail == m_detail)
        return;
    // Measured before the detail changes, since detailArea() reads it. The old and the new extent
    // are both repainted, so no tail of a longer old detail stays on screen.
    const QRect before = detailArea();
    m_detail = detail;
    updateGeometry();
    // A search's count changes with each letter typed; the title beside it stays as painted.
    update(before | detailArea());
}

// With the button at x 300 the texts end at 300 - 8 = 292; without it they may run the full width.
double SectionHeader::textRight() const { return actionButton() ? m_button->x() - spacing : width(); }

// The title's advance is cut at textRight(), so the detail never starts past the trailing edge
// plus spacing; a title 180 wide puts it at 188.
double SectionHeader::detailLeft() const { return std::min(TextRuns::advance(m_title, titleFont()), textRight()) + spacing; }

QRect SectionHeader::detailArea() const
{
    if (!m_detail)
        return {};
    const double right = textRight();
    const double x = detailLeft();
    // At most what is left to the trailing edge, plus the same 0.5 that paintEvent() elides to;
    // with right 292 and x 188 that is 104.5.
    const double shown = std::min(TextRuns::advance(*m_detail, detailFont()), std::max(0.0, right - x) + 0.5);
    // Glyphs may reach a little past their advance on either side.
    return QRectF(x, 0, std::max(0.0, shown), height()).toAlignedRect().adjusted(-2, 0, 2, 0) & rect();
}

void SectionHeader::setActionTitle(const std::optional<QString> &title)
{
    if (title == m_actionTitle)
        return;
    m_actionTitle = title;
    syncButton();
}

void SectionHeader::setAction(std::function<void()> action)
{
    // Only a change between set and empty can show or hide the button; swapping one action for
    // another needs no sync.
    const bool had = static_cast<bool>(m_action);
    m_action = std::move(action);
    if (had != static_cast<bool>(m_action))
        syncButton();
}

TextButton *SectionHeader::actionButton() const { return m_button->isVisibleTo(this) ? m_button : nullptr; }

void SectionHeader::syncButton()
{
    const bool shows = m_actionTitle.has_value() && static_cast<bool>(m_action);
    m_button->setTitle(m_actionTitle.value_or(QString()));
    {
        // The button comes back with the home's list when a search is cleared: that keystroke's
        // frame waits for no round trip to ask where the pointer is.
        const ShownWithParent withHeader(this);
        m_button->setVisible(shows);
    }
    // Visibility comes first: sizeHint() and textRight() read it through actionButton(), and
    // placeButton() then sets the position that textRight() reads.
    updateGeometry();
    placeButton();
    update();
}

double SectionHeader::baseline() const { return topPadding + QFontMetricsF(titleFont()).ascent(); }

void SectionHeader::placeButton()
{
    const QSize size = m_button->sizeHint();
    const QFontMetricsF metrics(m_button->typeStyle().font());
    // On the title's baseline, at the trailing edge.
    const double top = baseline() - metrics.ascent();
    m_button->setGeometry(width() - size.width(), static_cast<int>(std::round(top)), size.width(), size.height());
}

QSize SectionHeader::sizeHint() const
{
    double width = ControlPainting::textSize(titleFont(), m_title).width();
    if (m_detail)
        width += spacing + ControlPainting::textSize(detailFont(), *m_detail).width();
    if (actionButton())
        width += spacing + m_button->sizeHint().width();
    const QFontMetricsF title(titleFont());
    // One title line below the top padding. With the button, its bottom (its top at the baseline
    // less its font's ascent, plus its height) may reach lower and sets the height.
    double height = topPadding + std::ceil(title.height());
    if (actionButton()) {
        const QFontMetricsF button(m_button->typeStyle().font());
        height = std::max(height, baseline() - button.ascent() + m_button->sizeHint().height());
    }
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

// Both texts elide, so the line may shrink to no width.
QSize SectionHeader::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void SectionHeader::resizeEvent(QResizeEvent *) { placeButton(); }

void SectionHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double right = textRight();
    const double y = baseline();
    const QFont title = titleFont();
    painter.setPen(Tokens::Colors::text());
    // Elided to the text line's end, with the same 0.5 of slack that detailArea() allows the
    // detail.
    TextRuns::draw(painter, QPointF(0, y), TextRuns::elided(m_title, title, std::max(0.0, right) + 0.5), title);
    if (m_detail) {
        const QFont detail = detailFont();
        const double x = detailLeft();
        painter.setPen(Tokens::Colors::muted());
        TextRuns::draw(painter, QPointF(x, y), TextRuns::elided(*m_detail, detail, std::max(0.0, right - x) + 0.5), detail);
    }
}

}  // namespace sw
