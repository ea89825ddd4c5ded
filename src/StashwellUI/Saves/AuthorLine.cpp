/*
 * Lays out and paints an author line: a square avatar of the given size on the left, and beside it
 * a column with the name above a caption. The caption is the handle, followed by an optional "·
 * detail". sizeHint measures the full texts, while layout fits each text into the width it is
 * given and cuts it with an ellipsis when needed. paint and hitTest both work from that layout:
 * paint draws it through PaintMemo, and hitTest uses its bounds. avatarKey gives the picture key
 * to request for the avatar at this size.
 */
#include "StashwellUI/Saves/AuthorLine.h"
#include "StashwellUI/Design/ServerText.h"

#include "StashwellUI/Pictures/Avatar.h"
#include "StashwellUI/Pictures/CachedImage.h"
#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Design/PaintMemo.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

double advance(const QFont &font, const QString &text)
{
    // Empty text counts as 0 wide and is not measured. Any other width is rounded up to whole
    // points.
    return text.isEmpty() ? 0 : std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// One line of text, cut to `width` with an ellipsis when it does not fit, and the width it takes
// (whole points). Each measure shapes the text anew: a line that fits is measured once.
struct Fitted {
    QString text;
    double advance = 0;
};

Fitted fitted(const QFont &font, const QString &text, double width)
{
    const QFontMetricsF metrics(font);
    const double whole = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    // The half-point tolerance lets text that overshoots only by measuring noise stay whole. For a
    // width of 100, text 100.4 wide is kept and reported as 101, while text 120 wide is elided to
    // 100 and measured again.
    if (whole <= width + 0.5)
        return {text, std::ceil(whole)};
    const QString cut = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, width));
    return {cut, advance(font, cut)};
}

double lineHeight(const QFont &font) { return std::ceil(QFontMetricsF(font).height()); }

// Centres the font's line box vertically in rect: the baseline sits at centre − height/2 + ascent.
// Nothing is drawn for empty text or for a rect with no width, such as the null detail rect of a
// line that has no detail.
void drawLine(QPainter &painter, const QFont &font, const QRectF &rect, const QString &text, const QColor &color)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    const double baseline = rect.center().y() - metrics.height() / 2 + metrics.ascent();
    painter.drawText(QPointF(rect.left(), baseline), text);
}

}  // namespace

// A size that is not finite, or is negative, becomes 0. Layout and the avatar key then treat the
// line as having no avatar room.
AuthorLine::AuthorLine(const Author &author, std::optional<QString> detail, double size)
    : m_author(author), m_detail(std::move(detail)), m_size(std::isfinite(size) ? std::max(0.0, size) : 0),
      m_nameFont(Tokens::Typography::headline.font()), m_captionFont(Tokens::Typography::caption.font())
{
}

QString AuthorLine::handleText(const Handle &handle)
{
    // A handle that contains a dot is shown as it is; any other handle gets "@" in front. For
    // example, "a.b" stays "a.b", while "abc" becomes "@abc".
    if (handle.name.contains(u'.'))
        return ServerText::shown(handle.name);
    return u'@' + ServerText::shown(handle.name);
}

std::optional<QString> AuthorLine::detailText() const
{
    if (!m_detail)
        return std::nullopt;
    return QStringLiteral("\u00B7 ") + *m_detail;
}

std::optional<PictureKey> AuthorLine::avatarKey() const
{
    // No key is returned when the avatar is missing or empty, or when Avatar::maxPixels allows
    // less than one pixel for this size.
    if (!m_author.avatar || m_author.avatar->isEmpty())
        return std::nullopt;
    const std::int64_t pixels = Avatar::maxPixels(m_size);
    if (pixels < 1)
        return std::nullopt;
    return PictureKey{*m_author.avatar, pixels};
}

QSizeF AuthorLine::sizeHint() const
{
    const QString handle = handleText();
    const std::optional<QString> detail = detailText();
    // Full, uncut widths: the caption is the handle, plus the spacing and the detail when there is
    // one. The text width is the wider of the name and the caption.
    const double captionWidth = advance(m_captionFont, handle) + (detail ? detailSpacing + advance(m_captionFont, *detail) : 0);
    const double textWidth = std::max(advance(m_nameFont, ServerText::shown(m_author.name)), captionWidth);
    const double textHeight = lineHeight(m_nameFont) + lineSpacing + lineHeight(m_captionFont);
    // The height is the taller of the avatar and the two-line column, so a large avatar sets the
    // height.
    return QSizeF(std::ceil(m_size + avatarSpacing + textWidth), std::ceil(std::max(m_size, textHeight)));
}

AuthorLine::Layout AuthorLine::layout(const QRectF &rect) const
{
    Layout l;
    const double midY = rect.center().y();
    // The avatar and the text column are both centred on the vertical middle of rect.
    l.avatar = QRectF(rect.left(), midY - m_size / 2, m_size, m_size);

    const double nameHeight = lineHeight(m_nameFont);
    const double captionHeight = lineHeight(m_captionFont);
    const double columnHeight = nameHeight + lineSpacing + captionHeight;
    const double x = rect.left() + m_size + avatarSpacing;
    const double available = std::max(0.0, rect.right() - x);
    const double top = midY - columnHeight / 2;

    Fitted name = fitted(m_nameFont, ServerText::shown(m_author.name), available);
    l.shownName = std::move(name.text);
    l.name = QRectF(x, top, std::min(available, name.advance), nameHeight);

    // The handle keeps its room first; the detail takes what is left.
    const double captionTop = top + nameHeight + lineSpacing;
    Fitted handle = fitted(m_captionFont, handleText(), available);
    l.shownHandle = std::move(handle.text);
    const double handleWidth = std::min(available, handle.advance);
    l.handle = QRectF(x, captionTop, handleWidth, captionHeight);
    if (const std::optional<QString> detail = detailText()) {
        // The detail starts after the handle's fitted width. A handle that fills the whole row
        // therefore leaves the detail a room of 0, and the detail is cut to just the ellipsis or
        // to nothing.
        const double detailX = x + handleWidth + detailSpacing;
        const double room = std::max(0.0, rect.right() - detailX);
        Fitted shown = fitted(m_captionFont, *detail, room);
        l.shownDetail = std::move(shown.text);
        l.detail = QRectF(detailX, captionTop, std::min(room, shown.advance), captionHeight);
    }
    // Without a detail, l.detail stays null, and x stands in for its right edge.
    const double right = std::max({l.name.right(), l.handle.right(), l.detail.isNull() ? x : l.detail.right()});
    // The bounds enclose the avatar and all three texts; hitTest uses them as the clickable area.
    l.bounds = QRectF(QPointF(rect.left(), std::min(l.avatar.top(), top)),
                      QPointF(std::max(l.avatar.right(), right), std::max(l.avatar.bottom(), top + columnHeight)));
    return l;
}

void AuthorLine::paint(QPainter &painter, const QRectF &rect, const PicturePointer &avatar) const
{
    if (rect.isEmpty())
        return;
    // The same line is painted on every scroll frame: drawn once for its texts, colours, avatar
    // and size.
    const QColor name = Tokens::Colors::text();
    const QColor handle = Tokens::Colors::accentInk();
    const QColor detail = Tokens::Colors::muted();
    // An avatar that has not loaded yet is keyed as "-". Once the image arrives, the key changes
    // and the line is drawn again with the picture.
    const QString picture = avatar && !avatar->image.isNull() ? avatar->key.keyString() : QStringLiteral("-");
    // The key holds everything the drawing depends on: the three colours, the size, whether there
    // is a detail, the picture, the name, the handle and the detail.
    const QString key = QStringLiteral("author|%1|%2|%3|%4|%5|")
                            .arg(QString::number(name.rgba(), 16), QString::number(handle.rgba(), 16),
                                 QString::number(detail.rgba(), 16))
                            .arg(m_size)
                            .arg(m_detail ? 1 : 0) +
                        picture + u'|' + m_author.name + u'|' + m_author.handle.name + u'|' + m_detail.value_or(QString());
    PaintMemo::draw(painter, rect, key, [this, avatar, name, handle, detail](QPainter &p, const QRectF &area) {
        const Layout l = layout(area);
        p.setRenderHint(QPainter::TextAntialiasing);
        Avatar::paint(p, l.avatar, m_author.name, avatar);
        drawLine(p, m_nameFont, l.name, l.shownName, name);
        drawLine(p, m_captionFont, l.handle, l.shownHandle, handle);
        drawLine(p, m_captionFont, l.detail, l.shownDetail, detail);
    });
}

bool AuthorLine::hitTest(const QRectF &rect, const QPointF &point) const
{
    // Lays the line out again in rect, so the hit area always matches what paint draws in the same
    // rect.
    return layout(rect).bounds.contains(point);
}

}  // namespace sw
