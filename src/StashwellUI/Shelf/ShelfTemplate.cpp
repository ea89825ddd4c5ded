/*
 * Stacks a shelf surface and an empty state in one layout and shows one of them at a time. The
 * empty state paints a centred logo mark above a muted title and message, and it works out where
 * they go again on each paint from its current size. ShelfTemplate owns both children and gives
 * the surface its padding and spacing. setEmpty picks which child is current, and setEmptyTexts
 * hands the texts to the empty state.
 */
#include "StashwellUI/Shelf/ShelfTemplate.h"

#include "StashwellUI/Controls/ShownWithParent.h"
#include "StashwellUI/Design/LogoMark.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Shelf/ShelfSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

QFont titleFont() { return Tokens::Typography::title.font(); }
QFont messageFont() { return Tokens::Typography::body.font(); }

// The same flags measure the texts in layout() and draw them in paintEvent(), so the painted text
// fills exactly the heights that were measured.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

// --- ShelfEmptyState ---

ShelfEmptyState::ShelfEmptyState(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Colours are read at paint time, so a theme change needs only a repaint.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ShelfEmptyState::setTexts(const QString &title, const QString &message)
{
    // Unchanged texts cost no relayout, no repaint and no accessibility update.
    if (title == m_title && message == m_message)
        return;
    m_title = title;
    m_message = message;
    setAccessibleName(title);
    setAccessibleDescription(message);
    updateGeometry();
    update();
}

ShelfEmptyState::Layout ShelfEmptyState::layout() const
{
    // The text column is messageWidth at most, with 16 left free on each side and never below
    // zero: a widget 200 wide gives min(messageWidth, 168).
    const double width = std::max(0.0, std::min(messageWidth, double(this->width()) - 32));
    // The tall box limits the text only by width, so the bounding rect's height is that of the
    // wrapped text.
    const QRectF titleBounds = QFontMetricsF(titleFont()).boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, m_title);
    const QRectF messageBounds =
        QFontMetricsF(messageFont()).boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, m_message);
    // An empty text takes no height, but both spacings stay in the total.
    const double titleHeight = m_title.isEmpty() ? 0 : std::ceil(titleBounds.height());
    const double messageHeight = m_message.isEmpty() ? 0 : std::ceil(messageBounds.height());
    const double total = markSize + spacing + titleHeight + spacing + messageHeight;
    const double left = (this->width() - width) / 2;
    // The block is centred vertically and pinned to the top once it is taller than the widget.
    double y = std::max(0.0, (height() - total) / 2);
    Layout l;
    l.mark = QRectF((this->width() - markSize) / 2, y, markSize, markSize);
    y += markSize + spacing;
    l.title = QRectF(left, y, width, titleHeight);
    y += titleHeight + spacing;
    l.message = QRectF(left, y, width, messageHeight);
    return l;
}

QSize ShelfEmptyState::sizeHint() const
{
    // The hint is fixed and does not depend on the texts.
    return QSize(int(messageWidth + 32), int(markSize + 4 * spacing + 80));
}

void ShelfEmptyState::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Layout l = layout();
    // The whole state in the muted colour; the mark keeps its own colours.
    LogoMark::paint(painter, l.mark, false);
    painter.setPen(Tokens::Colors::muted());
    painter.setFont(titleFont());
    painter.drawText(l.title, kTextFlags, m_title);
    painter.setFont(messageFont());
    painter.drawText(l.message, kTextFlags, m_message);
}

// --- ShelfTemplate ---

ShelfTemplate::ShelfTemplate(QWidget *parent)
    : QWidget(parent),
      m_stack(new QStackedLayout(this)),
      m_emptyState(new ShelfEmptyState(this)),
      m_surface(new ShelfSurface(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_surface);
    m_stack->addWidget(m_emptyState);
    m_surface->setPadding({sidePadding, topPadding, sidePadding, bottomPadding});
    m_surface->setSpacing(sectionSpacing);
    m_stack->setCurrentWidget(m_surface);
}

void ShelfTemplate::setEmpty(bool empty)
{
    m_empty = empty;
    // A letter that finds nothing brings the empty state, the next Backspace the shelf again:
    // neither keystroke's frame waits for a round trip to ask where the pointer is.
    const ShownWithParent withTemplate(this);
    // The casts give both branches of the conditional one type.
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_emptyState) : static_cast<QWidget *>(m_surface));
}

void ShelfTemplate::setEmptyTexts(const QString &title, const QString &message)
{
    m_emptyState->setTexts(title, message);
}

}  // namespace sw
