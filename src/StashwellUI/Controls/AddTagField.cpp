/*
 * A borderless single-line entry for a new tag, drawn as a dashed capsule over a transparent
 * background. Its width is fixed to what the placeholder needs plus padding, and it is measured
 * again whenever the font changes. Its colours come from the theme tokens and are set again on
 * every theme change. Return or Enter emits submitted() instead of reaching QLineEdit, so the
 * owner decides what to do with the text.
 */
#include "StashwellUI/Controls/AddTagField.h"

#include "StashwellUI/Controls/ControlPainting.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

AddTagField::AddTagField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setFont(Tokens::Typography::caption.font());
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setPlaceholderText(StashwellUIStrings::tagAdd());
    // Named as it prompts: a screen reader says what the field is for once a tag is typed, too.
    setAccessibleName(StashwellUIStrings::tagAdd());
    // QLineEdit keeps 2 of its own on each side and 1 above and below.
    setTextMargins(static_cast<int>(horizontalPadding) - 2, static_cast<int>(verticalPadding) - 1,
                   static_cast<int>(horizontalPadding) - 2, static_cast<int>(verticalPadding) - 1);
    // Comes after the font and placeholder are set, because widthFor measures both; a later font
    // change is handled in changeEvent.
    setFixedWidth(widthFor(font(), placeholderText()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyTheme();
    // With `this` as context the connection ends when the field is destroyed; update() is needed
    // for the dashed outline, whose colour is read only at paint time.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        applyTheme();
        update();
    });
}

void AddTagField::applyTheme()
{
    QPalette p = palette();
    // A transparent base and window let the parent show through, so only the dashed outline marks
    // the field.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Text, Tokens::Colors::textSecondary());
    p.setColor(QPalette::PlaceholderText, ControlPainting::faded(Tokens::Colors::textSecondary(), 0.6));
    p.setColor(QPalette::Highlight, ControlPainting::faded(Tokens::Colors::accent(), 0.45));
    p.setColor(QPalette::HighlightedText, Tokens::Colors::text());
    setPalette(p);
}

int AddTagField::widthFor(const QFont &font, const QString &placeholder)
{
    // QLineEdit elides a placeholder wider than the room between its margins: a fixed width cut
    // "タグを追加" short.
    const double needed = std::ceil(QFontMetricsF(font).horizontalAdvance(placeholder)) + 2 * horizontalPadding;
    // The result is never narrower than fieldWidth. For example, a placeholder 70.3 px wide rounds
    // up to 71; with a padding of 10 that needs 91, which wins only if fieldWidth is smaller.
    return static_cast<int>(std::max(fieldWidth, needed));
}

QSize AddTagField::sizeHint() const
{
    // One font line, rounded up, plus padding above and below. The width matches the fixed width
    // set in the constructor.
    const double line = std::ceil(QFontMetricsF(font()).height());
    return QSize(widthFor(font(), placeholderText()), static_cast<int>(line + 2 * verticalPadding));
}

void AddTagField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setFixedWidth(widthFor(font(), placeholderText()));
}

void AddTagField::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeats fall through, so holding Enter submits only once. QLineEdit never sees an
    // accepted press, so its own returnPressed handling does not run for it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        emit submitted();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AddTagField::paintEvent(QPaintEvent *event)
{
    // The line edit draws its text, cursor and selection first, and the outline goes on top.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px pen on whole pixels and keeps it inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPen pen(Tokens::Colors::lineStronger(), 1, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({3, 2});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ContinuousShape::capsule(bounds));
}

}  // namespace sw
