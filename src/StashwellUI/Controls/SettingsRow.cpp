/*
 * Lays out a settings row: a word-wrapped label with an optional monospaced detail beneath it, and
 * a control at the trailing edge. textWidth() reserves room for the control and the gaps, and
 * textColumnSize() measures the text at that width. heightForWidth(), sizeHint() and paintEvent()
 * all go through these two, so measuring and painting agree. The row shares SettingsLine's minimum
 * content height and vertical padding, so rows and lines stand the same height.
 */
#include "StashwellUI/Controls/SettingsRow.h"

#include "StashwellUI/Controls/SettingsLine.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/Sizing.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

QFont labelFont() { return Tokens::Typography::body.font(); }
QFont detailFont() { return Tokens::Typography::mono.font(); }

constexpr int labelFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

}  // namespace

SettingsRow::SettingsRow(const QString &label, const std::optional<QString> &detail, QWidget *control, QWidget *parent)
    : QWidget(parent), m_label(label), m_detail(detail)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(label);
    setAccessibleDescription(detail.value_or(QString()));
    setControl(control);
    connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
}

void SettingsRow::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    place();
    update();
}

void SettingsRow::setDetail(const std::optional<QString> &detail)
{
    if (detail == m_detail)
        return;
    m_detail = detail;
    setAccessibleDescription(detail.value_or(QString()));
    updateGeometry();
    place();
    update();
}

void SettingsRow::setControl(QWidget *control)
{
    if (control == m_control)
        return;
    // The row owns its control: the old one is deleted, not handed back.
    if (m_control)
        delete m_control.data();
    m_control = control;
    if (control) {
        control->setParent(this);
        control->show();
    }
    updateGeometry();
    place();
}

QSize SettingsRow::controlSize() const
{
    if (!m_control)
        return QSize(0, 0);
    return Sizing::wantedSize(m_control);
}

double SettingsRow::textWidth(double width) const
{
    // With a control: spacing, minimumSpacer, spacing and the control's width; without: spacing
    // and minimumSpacer. A row 400 wide with a control 120 wide leaves 280 less both spacings and
    // the spacer.
    const double reserved = m_control ? spacing + minimumSpacer + spacing + controlSize().width() : spacing + minimumSpacer;
    return std::max(0.0, width - reserved);
}

QString SettingsRow::shownDetail(const QString &detail, double width)
{
    const QFontMetricsF metrics(detailFont());
    // The 0.5 of slack keeps a detail that fits within rounding whole; otherwise it is cut in the
    // middle, so both its ends stay visible.
    if (metrics.horizontalAdvance(detail) <= width + 0.5)
        return detail;
    return metrics.elidedText(detail, Qt::ElideMiddle, width);
}

QSizeF SettingsRow::textColumnSize(double width) const
{
    const QFontMetricsF label(labelFont());
    // A box a million high measures the wrapped height; the width is at least 1, so a zero width
    // still measures.
    const QRectF labelBounds = label.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), labelFlags, m_label);
    // At least one line tall, even for an empty label.
    double height = std::max(std::ceil(labelBounds.height()), std::ceil(label.height()));
    double natural = std::ceil(label.horizontalAdvance(m_label));
    if (m_detail) {
        const QFontMetricsF detail(detailFont());
        height += textSpacing + std::ceil(detail.height());
        natural = std::max(natural, std::ceil(detail.horizontalAdvance(*m_detail)));
    }
    // The detail does not wrap but elides, so it adds one line; the width is the wider text's
    // unwrapped advance, capped at the given width.
    return QSizeF(std::min(natural, width), height);
}

int SettingsRow::heightForWidth(int width) const
{
    const double text = textColumnSize(textWidth(width)).height();
    const double control = controlSize().height();
    // The tallest of the minimum content height, the text column and the control, plus the padding
    // above and below.
    return Sizing::ceilInt(std::max({SettingsLine::minimumContentHeight, text, control}) + 2 * SettingsLine::verticalPadding);
}

QSize SettingsRow::sizeHint() const
{
    // A width of a million leaves the label unwrapped: its natural width.
    const double text = textColumnSize(1e6).width();
    const int width = Sizing::ceilInt(text + spacing + minimumSpacer + (m_control ? spacing + controlSize().width() : 0));
    return QSize(width, heightForWidth(width));
}

QSize SettingsRow::minimumSizeHint() const
{
    // Only the reserve: the label can wrap and the detail elide down to nothing.
    const int width = Sizing::ceilInt(spacing + minimumSpacer + (m_control ? spacing + controlSize().width() : 0));
    return QSize(width, Sizing::ceilInt(SettingsLine::minimumContentHeight + 2 * SettingsLine::verticalPadding));
}

void SettingsRow::place()
{
    if (!m_control)
        return;
    const QSize size = controlSize();
    const int inner = height() - Sizing::ceilInt(2 * SettingsLine::verticalPadding);
    // Right-aligned and centred between the paddings; a control larger than the space is cut down
    // to it, never to below zero.
    const int h = std::min(size.height(), std::max(0, inner));
    const int w = std::min(size.width(), width());
    m_control->setGeometry(width() - w, Sizing::ceilInt(SettingsLine::verticalPadding) + (inner - h) / 2, w, h);
}

void SettingsRow::resizeEvent(QResizeEvent *) { place(); }

bool SettingsRow::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void SettingsRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = textWidth(this->width());
    const QSizeF column = textColumnSize(width);
    const double top = height() / 2.0 - column.height() / 2;
    const QFontMetricsF label(labelFont());
    // The label's box ends above the detail's line, so a wrapped label pushes the detail down.
    const QRectF labelRect(0, top, width, column.height() - (m_detail ? textSpacing + std::ceil(QFontMetricsF(detailFont()).height()) : 0));
    painter.setFont(labelFont());
    painter.setPen(Tokens::Colors::text());
    painter.drawText(labelRect, labelFlags, m_label);
    if (m_detail) {
        const QFontMetricsF detail(detailFont());
        painter.setFont(detailFont());
        painter.setPen(Tokens::Colors::muted());
        // Baseline one ascent below the gap under the label.
        painter.drawText(QPointF(0, labelRect.bottom() + textSpacing + detail.ascent()), shownDetail(*m_detail, width));
    }
}

}  // namespace sw
