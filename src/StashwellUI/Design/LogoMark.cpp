/*
 * Fixed-size widget that shows the application's mark in a square of m_size, centred in its rect,
 * and repaints whenever the theme changes. The static paint() draws either the logo symbol (tiled)
 * or a muted bookmark symbol with two rounded bars over it. bars() places those bars relative to
 * the square's corner. setMarkSize() changes both geometry and painting, while setTiled() only
 * repaints.
 */
#include "StashwellUI/Design/LogoMark.h"

#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/Decorative.h"
#include "StashwellUI/Design/Sizing.h"

#include <QPainter>

namespace sw {

LogoMark::LogoMark(double size, bool tiled, QWidget *parent) : QWidget(parent), m_size(size), m_tiled(tiled)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The application's name, the same in every language.
    // Marked before it is named: naming it makes its accessible interface.
    Decorative::markAsGraphic(this);
    setAccessibleName(QStringLiteral("Stashwell"));
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void LogoMark::setMarkSize(double size)
{
    // Exact comparison: an unchanged size skips the geometry update and the repaint.
    if (size == m_size)
        return;
    m_size = size;
    updateGeometry();
    update();
}

void LogoMark::setTiled(bool tiled)
{
    if (tiled == m_tiled)
        return;
    m_tiled = tiled;
    update();
}

QSize LogoMark::sizeHint() const
{
    return QSize(Sizing::wholeSide(m_size), Sizing::wholeSide(m_size));
}

std::array<QRectF, 2> LogoMark::bars(double size)
{
    const double g = size;
    // For size 40: thickness 3.6, spacing 4.8, widths 12 and 8, stack 12, shift (-0.8, -4), top
    // 10, giving bars (13.2, 10, 12×3.6) and (15.2, 18.4, 8×3.6). Below a size of about 16.7, the
    // thickness stays at 1.5.
    const double thickness = std::max(g * 0.09, 1.5);
    const double spacing = g * 0.12;
    const double widths[2] = {g * 0.3, g * 0.2};
    const double stackHeight = thickness * 2 + spacing;
    const QPointF shift(g * -0.02, g * -0.1);
    const double top = (g - stackHeight) / 2 + shift.y();
    std::array<QRectF, 2> result;
    for (int i = 0; i < 2; ++i)
        result[std::size_t(i)] =
            QRectF((g - widths[i]) / 2 + shift.x(), top + i * (thickness + spacing), widths[i], thickness);
    return result;
}

void LogoMark::paint(QPainter &painter, const QRectF &square, bool tiled)
{
    if (square.isEmpty())
        return;
    if (tiled) {
        Symbols::paint(painter, square, Symbols::logo, QColor());
        return;
    }
    const QColor muted = Tokens::Colors::muted();
    Symbols::paint(painter, square, u"bookmark", muted);
    painter.save();
    // The bars are in square-local coordinates, and save/restore hands the caller back its
    // transform.
    painter.translate(square.topLeft());
    for (const QRectF &bar : bars(square.width()))
        ContinuousShape::fill(painter, bar, bar.height() / 2, muted);
    painter.restore();
}

void LogoMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, Sizing::centredSquare(QRectF(rect()), m_size), m_tiled);
}

}  // namespace sw
