/*
 * Paints text in one type style and colour role, wrapped to the widget's width and cut to at most
 * a set number of lines, with a height that follows the width. Setters that change the text's
 * shape go through changed(), which refreshes the accessible name, the layout geometry and the
 * paint. heightForWidth, sizeHint and paintEvent all count lines through shownText, so layout and
 * drawing agree.
 */
#include "StashwellUI/Controls/StyledText.h"

#include "StashwellUI/Design/TextRuns.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace sw {

namespace {

// The small subtraction stops values that floating-point sums leave just above a whole number from
// rounding up a pixel: 48.0000000001 gives 48.
int ceilInt(double value) { return static_cast<int>(std::ceil(value - 1e-9)); }

}  // namespace

StyledText::StyledText(const QString &text, Tokens::TypeStyle style, ColorRole color, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(style), m_color(std::move(color))
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height for width lets a layout ask heightForWidth, so wrapped text gets as many lines as the
    // given width needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void StyledText::changed()
{
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void StyledText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void StyledText::setTypeStyle(Tokens::TypeStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void StyledText::setColorRole(ColorRole color)
{
    // There is no equality check, since a colour role is a callable, so every set repaints.
    m_color = std::move(color);
    update();
}

QColor StyledText::color() const { return m_color ? m_color() : Tokens::Colors::text(); }

void StyledText::setMaximumLines(int lines)
{
    lines = std::max(lines, 0);
    if (lines == m_lines)
        return;
    m_lines = lines;
    changed();
}

QString StyledText::shownText(double width) const
{
    // Wrapping is asked for at least 1 pixel of width, and no line limit stands for unlimited.
    return TextLines::kept(m_text, m_style.font(), std::max(1.0, width), m_lines == unlimited ? INT_MAX : m_lines);
}

int StyledText::lineCount(double width) const
{
    if (m_text.isEmpty())
        return 0;
    // shownText separates its kept lines with newlines; an empty text has no lines at all.
    return int(shownText(width).count(u'\n')) + 1;
}

double StyledText::lineHeight() const { return std::ceil(QFontMetricsF(m_style.font()).lineSpacing()); }

int StyledText::heightForWidth(int width) const { return ceilInt(lineHeight() * lineCount(width)); }

QSize StyledText::sizeHint() const
{
    // The widest paragraph on one line; a layout that gives less makes the text wrap or cut.
    const QFontMetricsF metrics(m_style.font());
    double widest = 0;
    const QStringList paragraphs = m_text.split(u'\n');
    // Only the paragraphs that can be shown count toward the width.
    const qsizetype shown = m_lines == unlimited ? paragraphs.size() : std::min<qsizetype>(paragraphs.size(), m_lines);
    for (qsizetype i = 0; i < shown; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(paragraphs[i]));
    const int width = std::max(1, ceilInt(widest));
    return QSize(width, heightForWidth(width));
}

// The minimum width is zero because the text wraps or is cut to fit.
QSize StyledText::minimumSizeHint() const { return QSize(0, ceilInt(m_text.isEmpty() ? 0 : lineHeight())); }

void StyledText::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(color());
    const QFont font = m_style.font();
    const double line = lineHeight();
    const QStringList lines = shownText(width()).split(u'\n');
    // Each line at the leading edge of its box, in the widget's direction.
    for (qsizetype i = 0; i < lines.size(); ++i)
        TextRuns::drawCentred(painter, QRectF(0, line * double(i), width(), line), lines[i], font);
}

}  // namespace sw
