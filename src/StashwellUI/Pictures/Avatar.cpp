/*
 * Draws a person's picture in a square with continuous rounded corners, or, when there is no
 * picture, a coloured tile with the first letter of their name. A CachedImage child loads the
 * picture from the URL at a pixel bound derived from the avatar size, and it is reloaded whenever
 * the URL or the size changes. The static paint() holds all the drawing, so other code can draw an
 * avatar without owning the widget, and paintEvent() only centres the square and passes in the
 * current picture.
 */
#include "StashwellUI/Pictures/Avatar.h"

#include "StashwellUI/Pictures/CachedImage.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Decorative.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>

namespace sw {

Avatar::Avatar(QWidget *parent) : Avatar(QString(), std::nullopt, kDefaultSize, parent) {}

Avatar::Avatar(const QString &name, const std::optional<Url> &url, double size, QWidget *parent)
    : QWidget(parent), m_name(name), m_url(url), m_size(size), m_image(new CachedImage(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // The avatar is marked decorative through Decorative, and it takes no focus.
    Decorative::hide(this);
    // A theme change only repaints, because the palette and text colours are read at paint time.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    sourceChanged();
}

void Avatar::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void Avatar::setUrl(const std::optional<Url> &url)
{
    if (url == m_url)
        return;
    m_url = url;
    sourceChanged();
}

void Avatar::setAvatarSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    // The size hint depends on the size, so the layout must ask for it again. The source is also
    // re-requested, because the pixel bound follows the size.
    updateGeometry();
    sourceChanged();
}

void Avatar::sourceChanged()
{
    // A new URL or size hands CachedImage a new source, and the repaint shows whatever it
    // currently holds.
    m_image->setSource(m_url, maxPixels(m_size));
    update();
}

PicturePointer Avatar::picture() const
{
    return m_image->current();
}

QSize Avatar::sizeHint() const
{
    // Negative sizes give an empty hint, and fractional ones round up, so 31.2 gives 32×32.
    const int side = int(std::ceil(std::max(0.0, m_size)));
    return QSize(side, side);
}

std::int64_t Avatar::maxPixels(double size)
{
    // A size of 32.5 gives 97.5, which is truncated to 97. Zero, negative and NaN sizes fail the
    // `> 0` test and give 0, and very large values are clamped to INT64_MAX instead of overflowing
    // the conversion.
    const double pixels = size * 3;
    if (!(pixels > 0))
        return 0;
    if (pixels >= 9.0e18)
        return INT64_MAX;
    return std::int64_t(std::trunc(pixels));
}

QString Avatar::initial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    // The first grapheme is taken, not the first code unit, so an accented letter built from
    // several code points or a surrogate pair stays whole. If no boundary is found, the first code
    // unit is used.
    const QString first = end > 0 ? name.left(end) : name.left(1);
    return first.toUpper();
}

int Avatar::paletteIndex(const QString &name)
{
    const std::size_t count = Tokens::Colors::avatarPalette().size();
    std::uint64_t sum = 0;
    // The colour is a sum of code points modulo the palette size, so the same name always gets the
    // same colour. For example, "Ab" gives 65 + 98 = 163, and 163 modulo the palette size.
    for (char32_t scalar : name.toUcs4())
        sum += scalar;   // the remainder is what matters; no name comes near wrapping
    return int(sum % count);
}

void Avatar::paint(QPainter &painter, const QRectF &square, const QString &name, const PicturePointer &picture)
{
    if (square.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Every drawing is clipped to the rounded square, and save() and restore() keep the clip and
    // render hints from leaking to the caller's painter.
    painter.setClipPath(ContinuousShape::rect(square, cornerRadius(square.width())), Qt::IntersectClip);
    if (picture && !picture->image.isNull()) {
        // Scaled to fill: the shorter side meets the square, the longer one is cut.
        const QSizeF source = picture->image.size();
        // For a 200×100 image in a 40×40 square, the scale is max(0.2, 0.4) = 0.4, which draws
        // 80×40 centred, with 20 pixels cut off each side.
        const double scale = std::max(square.width() / source.width(), square.height() / source.height());
        const QSizeF drawn = source * scale;
        const QRectF target(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        painter.drawImage(target, picture->image);
    } else {
        const auto &palette = Tokens::Colors::avatarPalette();
        painter.fillRect(square, palette[std::size_t(paletteIndex(name))]);
        // The font size scales with the square, so the letter keeps its proportion at every avatar
        // size.
        painter.setFont(Tokens::Typography::font(square.width() * 0.42, Tokens::Weight::bold));
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, initial(name));
    }
    painter.restore();
}

void Avatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The square keeps the avatar size and is centred, so a widget stretched larger than its fixed
    // hint still draws the avatar undistorted.
    const QRectF square((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    paint(painter, square, m_name, picture());
}

}  // namespace sw
