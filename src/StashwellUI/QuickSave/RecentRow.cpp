/*
 * A row of the quick-save list of recent saves and the list that stacks those rows. Each row shows
 * a thumbnail at its left and, to its right, a one-line title and a muted byline made of the
 * handle and how long ago the save was made. The byline wraps over as many lines as the text
 * column needs, so a row's height depends on its width. heightForWidth() and paintControl() both
 * measure through shownByline(), so the painted block matches the height the layout gave.
 * RecentList keeps its rows above a trailing stretch and turns a row's click into selected() with
 * that row's save id.
 */
#include "StashwellUI/QuickSave/RecentRow.h"
#include "StashwellUI/Design/ServerText.h"

#include "Offline/LocalCopy.h"
#include "StashwellUI/Controls/Kicker.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Formatting.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Saves/MediaThumbnailView.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace sw {

namespace {

QFont titleFont() { return Tokens::Typography::body.font(); }
QFont bylineFont() { return Tokens::Typography::caption.font(); }
// Rounded up, so each line is a whole number of pixels and the sums in heightForWidth() and
// paintControl() agree.
double lineHeight(const QFont &font) { return std::ceil(QFontMetricsF(font).lineSpacing()); }
int ceilInt(double value) { return static_cast<int>(std::ceil(value - 1e-9)); }

// True for the characters that end a line of text, so title() stops at a CR or a Unicode line
// separator as well as at a line feed.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:   // line feed
    case 0x000B:   // vertical tab
    case 0x000C:   // form feed
    case 0x000D:   // carriage return
    case 0x0085:   // next line
    case 0x2028:   // line separator
    case 0x2029:   // paragraph separator
        return true;
    default:
        return false;
    }
}

}  // namespace

RecentRow::RecentRow(const ShelfItem &item, Date now, QWidget *parent) : Pressable(parent), m_item(item), m_now(now)
{
    // Fixed vertically, with height-for-width, so the list's layout asks heightForWidth() for each
    // row's height at its actual width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_thumbnail = new MediaThumbnailView(MediaThumbnail(item, thumbnailSide, false, false, false, true), this);
    m_thumbnail->setFixedSize(int(thumbnailSide), int(thumbnailSide));
    // The whole row takes the click, the thumbnail included.
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_thumbnail->setFocusPolicy(Qt::NoFocus);
}

void RecentRow::setNow(Date now)
{
    // The same time changes nothing. A new time only counts when it changes the shown byline, and
    // only then are the name change and the repaint announced.
    if (now == m_now)
        return;
    const QString before = bylineText();
    m_now = now;
    if (bylineText() != before) {
        notifyNameChanged(this);
        changed(true);
    }
}

// Keeps only the text before the first line break. "Hello\nworld" gives "Hello", and text that
// starts with a break gives an empty title.
QString RecentRow::title(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i)))
            return ServerText::shown(text.left(i));
    }
    return ServerText::shown(text);
}

QString RecentRow::byline(const Handle &handle, Date savedAt, Date now)
{
    return u'@' + ServerText::shown(handle.name) + QStringLiteral(" \u00B7 ") + Formatting::ago(savedAt, now);
}

QString RecentRow::accessibleText() const { return titleText() + QStringLiteral(", ") + bylineText(); }

double RecentRow::textWidth(double width) const
{
    // Clamped to at least 1, so elision and wrapping never get a zero or negative width on a very
    // narrow row.
    return std::max(1.0, width - 2 * horizontalPadding - thumbnailSide - spacing);
}

QString RecentRow::shownByline(double width) const
{
    return TextLines::visible(bylineText(), bylineFont(), textWidth(width), INT_MAX);
}

int RecentRow::heightForWidth(int width) const
{
    // The wrapped byline's line count is its line feeds plus one, never less than 1: a byline
    // wrapped to two lines adds one more byline line height.
    const double bylineLines = std::max<qsizetype>(1, shownByline(width).count(u'\n') + 1);
    const double text = lineHeight(titleFont()) + lineSpacing + bylineLines * lineHeight(bylineFont());
    // The thumbnail sets the height when the text block is shorter, and the vertical padding is
    // added on both sides.
    return ceilInt(std::max(thumbnailSide, text) + 2 * verticalPadding);
}

QSize RecentRow::sizeHint() const
{
    // Wide enough for the title and the byline each on one line, so at the hinted width the byline
    // does not wrap.
    const double text = std::max(QFontMetricsF(titleFont()).horizontalAdvance(titleText()),
                                 QFontMetricsF(bylineFont()).horizontalAdvance(bylineText()));
    const int width = ceilInt(2 * horizontalPadding + thumbnailSide + spacing + text);
    return QSize(width, heightForWidth(width));
}

QSize RecentRow::minimumSizeHint() const
{
    // The height of a one-line byline: a narrower row is told its real height by heightForWidth().
    const double text = lineHeight(titleFont()) + lineSpacing + lineHeight(bylineFont());
    return QSize(ceilInt(2 * horizontalPadding + thumbnailSide + spacing), ceilInt(std::max(thumbnailSide, text) + 2 * verticalPadding));
}

void RecentRow::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    // Re-centred vertically on each resize, because the row's height changes with its width.
    m_thumbnail->move(int(horizontalPadding), int(std::round((height() - thumbnailSide) / 2)));
}

void RecentRow::paintControl(QPainter &painter, const QRectF &rect, const ControlState &state)
{
    if (state.hovered)
        ContinuousShape::fill(painter, rect, radius, Tokens::Colors::onGlassHover());
    ControlPainting::applyPlainStyle(painter, state);

    const double left = rect.left() + horizontalPadding + thumbnailSide + spacing;
    const double width = textWidth(rect.width());
    const QString bylineShown = shownByline(rect.width());
    const QStringList bylineLines = bylineShown.split(u'\n');
    const double titleHeight = lineHeight(titleFont());
    const double bylineHeight = lineHeight(bylineFont());
    // The block is sized from the same wrapped byline that heightForWidth() used, then centred
    // vertically in the row.
    const double block = titleHeight + lineSpacing + bylineHeight * double(bylineLines.size());
    double y = rect.center().y() - block / 2;

    painter.setFont(titleFont());
    painter.setPen(Tokens::Colors::text());
    // The title is always one line, cut with an ellipsis at the text column's width.
    const QString title = QFontMetricsF(titleFont()).elidedText(titleText(), Qt::ElideRight, width);
    painter.drawText(QRectF(left, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    y += titleHeight + lineSpacing;

    painter.setFont(bylineFont());
    painter.setPen(Tokens::Colors::muted());
    for (const QString &line : bylineLines) {
        painter.drawText(QRectF(left, y, width, bylineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += bylineHeight;
    }
}

// ---------------------------------------------------------------------------------------------
// RecentList

RecentList::RecentList(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(spacing));
    auto *heading = new Kicker(StashwellUIStrings::quickSaveRecentlySaved(), this);
    heading->setContentsMargins(0, 0, 0, 0);
    auto *headingBox = new QVBoxLayout;
    headingBox->setContentsMargins(6, 0, 6, 4);
    headingBox->addWidget(heading, 0, Qt::AlignLeft);
    column->addLayout(headingBox);
    // Room beyond the rows stays below them.
    column->addStretch(1);
}

// The time is stored even when nothing else changes. The same items with a row for each only pass
// the new time on, so the rows are not rebuilt.
void RecentList::setItems(const QList<ShelfItem> &items, Date now)
{
    m_now = now;
    if (items == m_items && m_rows.size() == items.size()) {
        for (RecentRow *row : std::as_const(m_rows))
            row->setNow(now);
        return;
    }
    m_items = items;
    // Otherwise every row is deleted and rebuilt from the new items.
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *column = static_cast<QVBoxLayout *>(layout());
    for (const ShelfItem &item : items) {
        auto *row = new RecentRow(item, now, this);
        const Save::ID id = item.save().id();
        // The id is captured by value, so each row's click reports its own save even after m_items
        // is replaced.
        connect(row, &QAbstractButton::clicked, this, [this, id] { emit selected(id); });
        // Inserted before the last layout item, the stretch added in the constructor, so the rows
        // stay above it in order.
        column->insertWidget(column->count() - 1, row);
        m_rows.append(row);
    }
}

}  // namespace sw
