/*
 * Lays out, paints, hit-tests and activates one saved post as a horizontal row. The row holds a
 * thumbnail, the author's name and handle, one line of the post's text, a meta line, an action
 * pill and, when showsTrash() is true, a round trash button. layout() is the single source of
 * geometry: paint() and hitTest() each call it afresh for the rect they are given, so what is
 * drawn and what is hit agree. paint() keeps its elided strings in members keyed by the width they
 * were cut for, so repeated paints at one width skip the measuring.
 */
#include "StashwellUI/Saves/SaveRow.h"
#include "StashwellUI/Design/ServerText.h"

#include "StashwellUI/Controls/RoundIconButton.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Saves/SaveCard.h"
#include "StashwellUI/Saves/SaveActivation.h"
#include "StashwellUI/Design/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

const QFont &nameFont()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QFont font = Tokens::Typography::bodyStrong.font();
    return font;
}

const QFont &handleFont()
{
    static const QFont font = Tokens::Typography::caption.font();
    return font;
}

const QFont &textFont()
{
    static const QFont font = Tokens::Typography::body.font();
    return font;
}

double lineHeight(const QFont &font)
{
    // Rounded up so stacked lines fall on whole units; a height of 16.3 gives 17.
    return std::ceil(QFontMetricsF(font).height());
}

ControlState partState(const SaveRow::ViewState &state, SaveRow::Part part)
{
    ControlState control;
    control.hovered = state.hoveredPart == part;
    control.pressed = state.pressedPart == part;
    return control;
}

QString elided(const QString &text, const QFont &font, double width)
{
    // A zero or negative width, which layout() gives a column squeezed to nothing, yields an empty
    // string rather than asking Qt to elide into no room.
    if (width <= 0)
        return QString();
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

}  // namespace

// m_now is kept only for operator==, which compares it to the whole minute.
SaveRow::SaveRow(const ShelfItem &item, Date now, bool isSelected)
    : m_item(item),
      m_now(now),
      m_selected(isSelected),
      m_thumbnail(item, thumbnailSide, false, false, false, true),
      m_meta(item, now),
      m_pill(item.action())
{
}

bool operator==(const SaveRow &a, const SaveRow &b)
{
    // Times within the same minute count as equal, so a row rebuilt seconds later still matches an
    // image painted of it; the thumbnail, meta and pill are not compared, being built from the
    // item.
    return a.m_item == b.m_item && a.m_selected == b.m_selected &&
           SaveCard::wholeMinute(a.m_now) == SaveCard::wholeMinute(b.m_now);
}

QString SaveRow::nameText() const
{
    return ServerText::shown(m_item.save().post().author.name);
}

QString SaveRow::handleText() const
{
    return QStringLiteral("@") + ServerText::shown(m_item.save().post().author.handle.name);
}

// Unlike nameText(), this takes the name and the post text as stored, without ServerText::shown,
// in the form "name: text, " followed by the meta line's own accessible text.
QString SaveRow::accessibleText() const
{
    const Post &post = m_item.save().post();
    return post.author.name + QStringLiteral(": ") + post.text + QStringLiteral(", ") + m_meta.accessibleText();
}

SaveRow::Layout SaveRow::layout(const QRectF &rect) const
{
    Layout l;
    l.row = rect;
    const QRectF content = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const double top = content.top();
    // The thumbnail is square, at most thumbnailSide and never taller than the content; a rect
    // smaller than its padding gives a negative content height, which clamps to 0.
    const double side = std::min(thumbnailSide, std::max(0.0, content.height()));
    const double middle = content.center().y();
    double right = content.right();
    // The right side is filled from the right edge inwards, trash first and then the pill frame,
    // and `right` ends at the body's right edge.
    if (showsTrash()) {
        l.trash = QRectF(right - trashSize, middle - trashSize / 2, trashSize, trashSize);
        right -= trashSize + spacing;
    }
    l.pillFrame = QRectF(right - pillWidth, top, pillWidth, content.height());
    const QSizeF pill = m_pill.sizeHint();
    const double pw = std::min(pillWidth, pill.width());
    // The pill keeps its hinted size but is narrowed to pillWidth when wider, and is centred in
    // its full-height frame.
    l.pill = QRectF(l.pillFrame.center().x() - pw / 2, middle - pill.height() / 2, pw, pill.height());
    right -= pillWidth + spacing;

    const double left = content.left();
    l.body = QRectF(left, top, std::max(0.0, right - left), content.height());
    // The width is clipped to the body, so a very narrow body gets a thumbnail narrower than it is
    // tall.
    l.thumbnail = QRectF(left, middle - side / 2, std::min(side, l.body.width()), side);

    // The columns' widths: the text gives way first, then the meta line, then the author.
    const double fixed = thumbnailSide + spacing + authorWidth + spacing + spacing + minimumGap + spacing + metaWidth;
    // A negative spare is the deficit the columns must absorb; for example, with metaWidth 80 and
    // a deficit of 100, the meta column drops to 0 and the author column loses the remaining 20.
    double spare = l.body.width() - fixed;
    double meta = metaWidth;
    double author = authorWidth;
    double deficit = std::max(0.0, -spare);
    const double fromMeta = std::min(meta, deficit);
    meta -= fromMeta;
    deficit -= fromMeta;
    author -= std::min(author, deficit);
    const double authorLeft = l.thumbnail.right() + spacing;
    const double nameHeight = lineHeight(nameFont());
    const double handleHeight = lineHeight(handleFont());
    // Name and handle form one block, centred on the row's middle, with authorLineSpacing between
    // them.
    const double columnTop = middle - (nameHeight + authorLineSpacing + handleHeight) / 2;
    l.name = QRectF(authorLeft, columnTop, author, nameHeight);
    l.handle = QRectF(authorLeft, columnTop + nameHeight + authorLineSpacing, author, handleHeight);

    const double textLeft = authorLeft + author + spacing;
    // The text's width is the spare floored at 0, so the text is empty whenever the meta or author
    // column had to give way.
    const double room = std::max(0.0, spare);
    const double textHeight = lineHeight(textFont());
    l.text = QRectF(textLeft, middle - textHeight / 2, room, textHeight);

    const double metaHeight = std::min(content.height(), m_meta.sizeHint().height());
    // The meta line is right-aligned to the body and no taller than the content.
    l.meta = QRectF(l.body.right() - meta, middle - metaHeight / 2, meta, metaHeight);
    return l;
}

std::optional<PictureKey> SaveRow::pictureKey(const ViewState &state) const
{
    return m_thumbnail.pictureKey(state.thumbnail.page);
}

void SaveRow::paint(QPainter &painter, const QRectF &rect, const ViewState &state, const PicturePointer &picture) const
{
    const Layout l = layout(rect);
    // The outer save and restore leave the caller's painter untouched; the inner one confines the
    // body's plain style so it does not reach the pill and the trash.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_selected)
        painter.fillRect(l.row, ControlPainting::faded(Tokens::Colors::accent(), selectedOpacity));

    painter.save();
    ControlPainting::applyPlainStyle(painter, partState(state, Part::body));
    if (!l.thumbnail.isEmpty())
        m_thumbnail.paint(painter, l.thumbnail, state.thumbnail, picture);
    // Name and handle are elided again only when the author column's width changes; both share
    // that width, so one key serves both.
    if (m_authorCut != l.name.width()) {
        m_shownName = elided(nameText(), nameFont(), l.name.width());
        m_shownHandle = elided(handleText(), handleFont(), l.handle.width());
        m_authorCut = l.name.width();
    }
    painter.setFont(nameFont());
    painter.setPen(Tokens::Colors::text());
    painter.drawText(l.name, Qt::AlignLeft | Qt::AlignVCenter, m_shownName);
    painter.setFont(handleFont());
    painter.setPen(Tokens::Colors::accentInk());
    painter.drawText(l.handle, Qt::AlignLeft | Qt::AlignVCenter, m_shownHandle);
    if (!l.text.isEmpty()) {
        // The post text is cut again only when the text column's width changes.
        if (m_textCut != l.text.width()) {
            m_shownText = TextLines::visible(m_item.save().post().text, textFont(), l.text.width(), 1);
            m_textCut = l.text.width();
        }
        painter.setFont(textFont());
        painter.setPen(Tokens::Colors::textSecondary());
        painter.drawText(l.text, Qt::AlignLeft | Qt::AlignVCenter, m_shownText);
    }
    if (!l.meta.isEmpty())
        m_meta.paint(painter, l.meta);
    painter.restore();

    // The pill and trash are painted outside the body's style, each with its own hover and press
    // state.
    if (l.pill.width() > 0)
        m_pill.paint(painter, l.pill, partState(state, Part::pill));
    if (l.trash)
        RoundIconButton::paint(painter, *l.trash, QStringLiteral("trash"), Tokens::Colors::muted(), partState(state, Part::trash));
    painter.restore();
}

SaveRow::Part SaveRow::hitTest(const QRectF &rect, const QPointF &point) const
{
    const Layout l = layout(rect);
    if (!l.row.contains(point))
        return Part::none;
    // The order is pill, then trash, then body; the trash counts only inside a circle of diameter
    // trashSize, so the corners of its square fall through.
    if (l.pill.width() > 0 && m_pill.hitTest(l.pill, point))
        return Part::pill;
    if (l.trash) {
        const QPointF d = point - l.trash->center();
        // For example, with trashSize 24 the radius is 12; a point 10 right and 10 below the
        // centre gives 200, more than 144, so it is not trash.
        if (d.x() * d.x() + d.y() * d.y() <= (trashSize / 2) * (trashSize / 2))
            return Part::trash;
    }
    // The body excludes the padding, the pill frame and the trash, so points there hit nothing.
    if (l.body.contains(point))
        return Part::body;
    return Part::none;
}

bool SaveRow::activate(Part part, const IntentHandler &raise, Qt::KeyboardModifiers modifiers) const
{
    // An empty result from SaveActivation counts as not handled.
    return SaveActivation::activate(part, m_pill, showsTrash(), raise, modifiers).value_or(false);
}

}  // namespace sw
