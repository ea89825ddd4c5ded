/*
 * A capsule pop-up picker on glass. It shows the title of the first option whose value equals the
 * selection, with an up-down chevron at the trailing end. A click rebuilds a QMenu from the
 * current options, and choosing an entry sets the selection and emits chosen(). setSelection emits
 * selectionChanged on every new value, but resizes, repaints and notifies accessibility only when
 * the shown title changes.
 */
#include "StashwellUI/Controls/GlassPicker.h"

#include "StashwellUI/Controls/GlassMaterial.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Symbols.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/Sizing.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace sw {

namespace {

// Inner padding at each end of the capsule.
constexpr double pickerPadding = 14;
// Gap between the title and the chevron.
constexpr double pickerSpacing = 12;

double chevronSide() { return ControlPainting::symbolSide(Tokens::Typography::caption.size); }

}  // namespace

GlassPicker::GlassPicker(QWidget *parent) : Pressable(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &GlassPicker::openMenu);
}

// Sets the fields directly, without the setters' change and accessibility notifications.
GlassPicker::GlassPicker(const QString &label, const QList<Option> &options, QWidget *parent) : GlassPicker(parent)
{
    m_label = label;
    m_options = options;
}

void GlassPicker::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    // The label is not drawn; it only names the control and its menu for accessibility.
    notifyNameChanged(this);
}

void GlassPicker::setOptions(const QList<Option> &options)
{
    if (options == m_options)
        return;
    // Only a change in the shown title changes the size, so the titles are compared before and
    // after.
    const QString before = currentTitle();
    m_options = options;
    changed(currentTitle() != before);
}

void GlassPicker::setSelection(const QVariant &value)
{
    // The type is checked as well as equality, so a value that compares equal under another
    // QVariant type still counts as a new selection.
    if (value == m_selection && value.typeId() == m_selection.typeId())
        return;
    const QString before = currentTitle();
    m_selection = value;
    if (currentTitle() != before) {
        changed(true);
        notifyValueChanged(this);
    }
    // Emitted even when the title stays the same, for example when neither the old nor the new
    // value is among the options.
    emit selectionChanged(m_selection);
}

QString GlassPicker::titleFor(const QList<Option> &options, const QVariant &selection)
{
    for (const Option &option : options) {
        if (option.value == selection)
            return option.title;
    }
    // With no matching option the title is empty, and the picker shows only its chevron.
    return {};
}

QString GlassPicker::currentTitle() const { return titleFor(m_options, m_selection); }

QSize GlassPicker::sizeHint() const
{
    const double text = ControlPainting::textSize(Tokens::Typography::body.font(), currentTitle()).width();
    // For example, a 60 px title with a 12 px chevron gives 28 + 60 + 12 + 12 = 112.
    return QSize(Sizing::ceilInt(2 * pickerPadding + text + pickerSpacing + chevronSide()), static_cast<int>(controlHeight));
}

QPainterPath GlassPicker::hitShape() const { return ContinuousShape::capsule(QRectF(rect())); }

void GlassPicker::paintControl(QPainter &painter, const QRectF &rect, const ControlState &state)
{
    if (!state.enabled)
        painter.setOpacity(ControlPainting::disabledOpacity);
    GlassMaterial::paint(painter, ContinuousShape::capsule(rect), true, state);
    const QRectF content = rect.adjusted(pickerPadding, 0, -pickerPadding, 0);
    const double side = chevronSide();
    const QRectF chevron(content.right() - side, content.center().y() - side / 2, side, side);
    ControlPainting::Label title;
    title.title = currentTitle();
    title.font = Tokens::Typography::body.font();
    title.typeSize = Tokens::Typography::body.size;
    // The title's width is clamped to 0, so a narrow picker gives up its title before the chevron.
    title.paint(painter, QRectF(content.left(), content.top(), std::max(0.0, chevron.left() - pickerSpacing - content.left()), content.height()),
                Tokens::Colors::text(), false);
    Symbols::paint(painter, chevron, u"chevron.up.chevron.down", Tokens::Colors::muted());
}

void GlassPicker::openMenu()
{
    // The menu is created once, as a child of the picker, so it is deleted with it. clear() drops
    // the previous actions and their connections before the refill.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setAccessibleName(m_label);
    }
    m_menu->clear();
    for (const Option &option : m_options) {
        QAction *action = m_menu->addAction(option.title);
        // Keep a title's "&" as text, not as a mnemonic.
        action->setText(QString(option.title).replace(u'&', QStringLiteral("&&")));
        // The value is copied for the lambda, so each action keeps its own option's value.
        const QVariant value = option.value;
        connect(action, &QAction::triggered, this, [this, value] {
            setSelection(value);
            emit chosen(value);
        });
    }
    // Opens below the picker, aligned to its left edge.
    m_menu->popup(mapToGlobal(QPoint(0, rect().height())));
}

}  // namespace sw
