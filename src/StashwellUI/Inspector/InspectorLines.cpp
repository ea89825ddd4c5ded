/*
 * Two painted text lines for the inspector. OneLine draws one line of text in a type style, elided
 * to its current width. SymbolLine draws a symbol beside its text through a ControlPainting label,
 * measured and painted from the same label. Both read their colour from a callback each time they
 * paint and repaint when the theme changes, so new colours show without setting the content again.
 * Setting content stores the text, uses it as the accessible name, and asks the layout to measure
 * again.
 */
#include "StashwellUI/Inspector/InspectorLines.h"

#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Sizing.h"

#include <QFontMetricsF>
#include <QPainter>

namespace sw {

OneLine::OneLine(Tokens::TypeStyle style, std::function<QColor()> color, Qt::TextElideMode elide, QWidget *parent)
    : QWidget(parent), m_style(style), m_color(std::move(color)), m_elide(elide)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The colour is read from m_color at paint time, so a repaint is enough to follow the theme.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void OneLine::setText(const QString &text)
{
    // The same text again skips the geometry and repaint requests.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The width hint follows the text, so the layout has to ask again.
    updateGeometry();
    update();
}

QString OneLine::shownText() const
{
    // Elided to the widget's present width at the side that m_elide names, so a line squeezed by
    // the layout loses characters rather than spilling over.
    return QFontMetricsF(m_style.font()).elidedText(m_text, m_elide, width());
}

QSize OneLine::sizeHint() const
{
    const QSizeF size = ControlPainting::textSize(m_style.font(), m_text);
    // The height is the font's line height rather than the text's, so an empty line keeps the same
    // height as a full one.
    return QSize(Sizing::ceilInt(size.width()), Sizing::ceilInt(QFontMetricsF(m_style.font()).height()));
}

// A zero minimum width lets the layout squeeze the line below its text's width; shownText then
// elides what no longer fits.
QSize OneLine::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void OneLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_style.font());
    painter.setPen(m_color());
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

SymbolLine::SymbolLine(Tokens::TypeStyle style, QWidget *parent) : QWidget(parent), m_style(style)
{
    // Fixed both ways: the line always takes exactly the size of its label.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

// Unlike OneLine::setText, there is no equality check, so every call asks for geometry and a
// repaint again.
void SymbolLine::setContent(const QString &text, const QString &symbol, std::function<QColor()> color)
{
    m_text = text;
    m_symbol = symbol;
    m_color = std::move(color);
    setAccessibleName(text);
    updateGeometry();
    update();
}

// One builder for both measuring and painting keeps sizeHint and paintEvent in agreement about the
// label's extent.
static ControlPainting::Label labelOf(Tokens::TypeStyle style, const QString &text, const QString &symbol)
{
    ControlPainting::Label label;
    label.symbol = symbol;
    label.title = text;
    label.font = style.font();
    label.typeSize = style.size;
    label.spacing = SymbolLine::spacing;
    return label;
}

QSize SymbolLine::sizeHint() const
{
    const QSizeF size = labelOf(m_style, m_text, m_symbol).size();
    return QSize(Sizing::ceilInt(size.width()), Sizing::ceilInt(size.height()));
}

void SymbolLine::paintEvent(QPaintEvent *)
{
    // Until setContent has supplied a colour callback, nothing is drawn.
    if (!m_color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    labelOf(m_style, m_text, m_symbol).paint(painter, QRectF(rect()), m_color(), false);
}

}  // namespace sw
