/*
 * Draws a capsule with a tag's shown text and, while a remove action is set, a square remove
 * button at its trailing end. setOnRemove shows or hides the button only when removability flips,
 * then reruns the size hints and place(). place() keeps the button at the right inner edge, and
 * paintEvent ends the text a spacing before it, eliding what does not fit.
 */
#include "StashwellUI/Controls/TagChip.h"
#include "StashwellUI/Design/ServerText.h"

#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace sw {

namespace {

QFont chipFont() { return Tokens::Typography::caption.font(); }

// This is the side of the square remove button, taken from the symbol size.
double removeSide() { return ControlPainting::symbolSide(TagChip::removeSymbolSize); }

// The small "xmark" that removes a tag.
class RemoveTagButton : public Pressable {
public:
    RemoveTagButton(TagChip *chip) : Pressable(chip), m_chip(chip)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Tags are removed with the pointer or by Tab then Space; a click does not move the focus.
        setFocusPolicy(Qt::TabFocus);
    }

    // The button's text names the tag, which is why setName reports a name change on it.
    QString accessibleText() const override { return StashwellUIStrings::tagRemove(m_chip->name()); }
    QSize sizeHint() const override
    {
        const int side = static_cast<int>(std::ceil(removeSide()));
        return QSize(side, side);
    }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        ControlPainting::applyPlainStyle(painter, state);
        // The symbol in the bold weight: the xmark drawn a little heavier than the text.
        Symbols::paint(painter, rect, u"xmark", Tokens::Colors::textSecondary());
    }

private:
    TagChip *m_chip;
};

}  // namespace

TagChip::TagChip(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(shownText(name));
    m_remove = new RemoveTagButton(this);
    // The button stays hidden until setOnRemove gives an action.
    m_remove->hide();
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        // The action is checked again at the click, since it may have been cleared by then.
        if (m_onRemove)
            m_onRemove();
    });
    connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
}

QString TagChip::shownText(const QString &name) { return u'#' + ServerText::shown(name); }

void TagChip::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    setAccessibleName(shownText(name));
    AccessibleControl::notifyNameChanged(m_remove);
    updateGeometry();
    place();
    update();
}

void TagChip::setOnRemove(std::function<void()> onRemove)
{
    const bool had = isRemovable();
    m_onRemove = std::move(onRemove);
    // Replacing one action with another leaves the button and layout as they were; only a change
    // between none and some reshapes the chip.
    if (had == isRemovable())
        return;
    m_remove->setVisible(isRemovable());
    updateGeometry();
    place();
    update();
}

// Null while there is no action, even though the button always exists.
Pressable *TagChip::removeButton() const { return isRemovable() ? m_remove : nullptr; }

QSize TagChip::sizeHint() const
{
    const QSizeF text = ControlPainting::textSize(chipFont(), shownText(m_name));
    double width = text.width() + 2 * horizontalPadding;
    double height = text.height();
    if (isRemovable()) {
        // For example, text 40 by 14 with a 10-pixel button gives 40 + 20 + 4 + 10 = 74 wide and
        // 14 + 8 = 22 high.
        width += spacing + m_remove->sizeHint().width();
        height = std::max<double>(height, m_remove->sizeHint().height());
    }
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height + 2 * verticalPadding)));
}

QSize TagChip::minimumSizeHint() const
{
    // The hash mark and the ellipsis, and the remove button.
    const QSize whole = sizeHint();
    double width = ControlPainting::textSize(chipFont(), QStringLiteral("#\u2026")).width() + 2 * horizontalPadding;
    if (isRemovable())
        width += spacing + m_remove->sizeHint().width();
    // The minimum is capped at the preferred width, so a tag shorter than "#…" never asks for more
    // than its whole text.
    return QSize(std::min(whole.width(), static_cast<int>(std::ceil(width))), whole.height());
}

void TagChip::place()
{
    const QSize size = m_remove->sizeHint();
    // The button is right-aligned inside the horizontal padding and centred vertically by integer
    // division; this also runs while it is hidden, so it is already in place when shown.
    m_remove->setGeometry(width() - static_cast<int>(horizontalPadding) - size.width(), (height() - size.height()) / 2,
                          size.width(), size.height());
}

void TagChip::resizeEvent(QResizeEvent *) { place(); }

void TagChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    ContinuousShape::fill(painter, bounds, bounds.height() / 2, Tokens::Colors::hover());
    const QFont font = chipFont();
    const QFontMetricsF metrics(font);
    double right = bounds.right() - horizontalPadding;
    if (isRemovable())
        right = m_remove->x() - spacing;
    const QString text = shownText(m_name);
    const double available = std::max(0.0, right - horizontalPadding);
    painter.setFont(font);
    painter.setPen(Tokens::Colors::textSecondary());
    // Half a pixel of slack keeps text that fits but for rounding intact; longer names end in an
    // ellipsis within the available width.
    painter.drawText(QPointF(horizontalPadding, bounds.center().y() - metrics.height() / 2 + metrics.ascent()),
                     metrics.horizontalAdvance(text) <= available + 0.5 ? text
                                                                         : metrics.elidedText(text, Qt::ElideRight, available));
}

}  // namespace sw
