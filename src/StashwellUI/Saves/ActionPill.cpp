/*
 * Shows one Action as a pill button. The title, symbol and tone come from the action's style,
 * along with a progress fraction while the action is downloading; they are worked out once at
 * construction, and painting, sizing and hit testing all reuse them. Painting goes through
 * PaintMemo, so each distinct look is drawn only once. While downloading, the pill is shown
 * disabled and a press does nothing.
 */
#include "StashwellUI/Saves/ActionPill.h"

#include "StashwellUI/Design/PaintMemo.h"

#include <QPainter>

#include <cmath>

namespace sw {

namespace {

PillButton::Content contentOf(const Action &action, const ActionStyle &style)
{
    PillButton::Content content;
    content.title = style.title();
    content.symbol = style.symbol();
    content.tone = style.tone();
    // Only a Downloading action carries progress, so any other action's content has none, and its
    // memo key uses "-" in that place.
    if (const auto *running = std::get_if<Action::Downloading>(&action.value()))
        content.progress = running->fraction;
    return content;
}

}  // namespace

ActionPill::ActionPill(const Action &action)
    : m_action(action), m_style(action), m_content(contentOf(action, m_style))
{
}

// A downloading pill ignores the pointer: it reads as disabled and unpressed, whatever state the
// caller passes in.
ControlState ActionPill::effectiveState(ControlState state) const
{
    if (isDownloading()) {
        state.enabled = false;
        state.hovered = false;
        state.pressed = false;
    }
    return state;
}

QSizeF ActionPill::sizeHint() const
{
    const QSizeF label = PillButton::labelSize(m_content);
    // Adds 32 points of horizontal room around the label. For example, a label 71.3 wide gives a
    // pill 104 wide (72 + 32).
    return QSizeF(std::ceil(label.width()) + 32, std::ceil(std::max(PillButton::minimumHeight, label.height())));
}

void ActionPill::paint(QPainter &painter, const QRectF &rect, const ControlState &state) const
{
    // A shelf paints the same pills on every scroll frame: each look is drawn once and copied.
    const ControlState shown = effectiveState(state);
    // The fraction is rounded to four decimals in the key, so progress steps smaller than that
    // reuse the same drawn image.
    const QString progress = m_content.progress
        ? QString::number(ControlPainting::drawableFraction(*m_content.progress), 'f', 4)
        : QStringLiteral("-");
    const QString key = QStringLiteral("pill|%1|%2|%3|%4|%5|")
                            .arg(QString::number(toneColor(m_content.tone).rgba(), 16), progress)
                            .arg(int(shown.enabled))
                            .arg(int(shown.pressed))
                            .arg(m_content.symbol) +
                        m_content.title;
    // The lambda captures a copy of the content, so the drawing does not read the pill's members.
    const PillButton::Content content = m_content;
    PaintMemo::draw(painter, rect, key, [content, shown](QPainter &p, const QRectF &area) {
        PillButton::paint(p, area, content, shown);
    });
}

bool ActionPill::hitTest(const QRectF &rect, const QPointF &point) const
{
    return PillButton::shape(rect).contains(point);
}

bool ActionPill::press(const std::function<void(const Action &)> &perform) const
{
    // Returns false, without calling perform, while downloading or when no callback is given.
    // Otherwise it hands over the wrapped action and returns true.
    if (isDownloading() || !perform)
        return false;
    perform(m_action);
    return true;
}

}  // namespace sw
