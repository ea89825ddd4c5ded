/*
 * A list row showing a rounded tile with an optional symbol, and beside it a file name on one line
 * with a wrapped detail text below. The name and detail block is centred vertically against the
 * tile. The row's height depends on its width because the detail wraps, so it opts into
 * height-for-width and asks for layout again when either text changes. Each setter does nothing
 * when the value is unchanged, and a symbol change only repaints.
 */
#include "StashwellUI/Controls/FileRow.h"
#include "StashwellUI/Design/ServerText.h"

#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Design/Surfaces.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace sw {

namespace {

QFont nameFont() { return Tokens::Typography::body.font(); }
QFont detailFont() { return Tokens::Typography::monoSmall.font(); }

// The text's left edge, shared by measuring and painting so that the two agree.
double textLeft() { return FileRow::tile + FileRow::spacing; }

QRectF detailBounds(const QString &detail, double width)
{
    const QFontMetricsF metrics(detailFont());
    // A height of 1e6 leaves the wrapped text effectively unbounded. The width is kept at 1 or
    // more, so a zero or negative width still yields a layout.
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, detail);
}

}  // namespace

FileRow::FileRow(const QString &name, const QString &detail, const QString &symbol, QWidget *parent)
    : QWidget(parent), m_name(name), m_detail(detail), m_symbol(symbol)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(name);
    setAccessibleDescription(detail);
    connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
}

// Shared by setName and setDetail. Both change the accessible text, and a new detail can change
// the height for a width, so geometry is invalidated before the repaint.
void FileRow::textChanged()
{
    setAccessibleName(m_name);
    setAccessibleDescription(m_detail);
    updateGeometry();
    update();
}

void FileRow::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    textChanged();
}

void FileRow::setDetail(const QString &detail)
{
    if (detail == m_detail)
        return;
    m_detail = detail;
    textChanged();
}

void FileRow::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // The symbol sits inside the fixed tile and leaves the size unchanged, so a repaint is enough.
    update();
}

QString FileRow::shownName(const QString &name, double width)
{
    const QFontMetricsF metrics(nameFont());
    // The 0.5 px tolerance keeps a name that fits up to rounding from being elided. Middle elision
    // keeps both the start and the end of the name.
    if (metrics.horizontalAdvance(name) <= width + 0.5)
        return name;
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

int FileRow::heightForWidth(int width) const
{
    const double textWidth = std::max(1.0, width - textLeft());
    const double names = std::ceil(QFontMetricsF(nameFont()).height());
    // An empty detail still reserves one detail line, so rows with and without details are the
    // same height.
    const double details = m_detail.isEmpty() ? std::ceil(QFontMetricsF(detailFont()).height())
                                              : std::ceil(detailBounds(m_detail, textWidth).height());
    // The taller of the tile and the text block, plus padding. For example, a 17 px name, 2 px
    // spacing and two 14 px detail lines give 47, which beats a 36 px tile.
    return static_cast<int>(std::ceil(std::max(tile, names + lineSpacing + details) + 2 * verticalPadding));
}

QSize FileRow::sizeHint() const
{
    // The preferred width lays the wider of the two unwrapped texts beside the tile, and the
    // height then follows from that width.
    const double nameWidth = ControlPainting::textSize(nameFont(), ServerText::shown(m_name)).width();
    const double detailWidth = ControlPainting::textSize(detailFont(), m_detail).width();
    const int width = static_cast<int>(std::ceil(textLeft() + std::max(nameWidth, detailWidth)));
    return QSize(width, heightForWidth(width));
}

QSize FileRow::minimumSizeHint() const
{
    // The text can shrink by eliding and wrapping, so only the tile and its padding are required.
    return QSize(static_cast<int>(tile), static_cast<int>(tile + 2 * verticalPadding));
}

void FileRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double midY = height() / 2.0;
    // The tile is a square centred vertically at the left edge.
    const QRectF tileRect(0, midY - tile / 2, tile, tile);
    WellStyle::well(Tokens::Colors::field()).fill(painter, tileRect, tileRadius);
    if (!m_symbol.isEmpty()) {
        const double side = ControlPainting::symbolSide(Tokens::Typography::body.size);
        Symbols::paint(painter, QRectF(tileRect.center().x() - side / 2, tileRect.center().y() - side / 2, side, side), m_symbol,
                       Tokens::Colors::muted());
    }

    const double left = textLeft();
    const double textWidth = std::max(0.0, width() - left);
    const QFontMetricsF nameMetrics(nameFont());
    const double nameHeight = std::ceil(nameMetrics.height());
    // Mirrors heightForWidth, so the centred block matches the height that layout reserved.
    const QRectF details = m_detail.isEmpty() ? QRectF(0, 0, 0, std::ceil(QFontMetricsF(detailFont()).height()))
                                              : detailBounds(m_detail, textWidth);
    const double block = nameHeight + lineSpacing + std::ceil(details.height());
    const double top = midY - block / 2;
    painter.setFont(nameFont());
    painter.setPen(Tokens::Colors::text());
    // The baseline sits one ascent below the block's top, and the name is elided to the text
    // width.
    painter.drawText(QPointF(left, top + nameMetrics.ascent()), shownName(ServerText::shown(m_name), textWidth));
    painter.setFont(detailFont());
    painter.setPen(Tokens::Colors::muted());
    // One pixel of slack beyond the measured height keeps the last wrapped line from being clipped
    // by rounding.
    painter.drawText(QRectF(left, top + nameHeight + lineSpacing, textWidth, std::ceil(details.height()) + 1),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_detail);
}

}  // namespace sw
