/*
 * A segmented control: a glass capsule track holding one GlassSegment child per option, each
 * filled with the accent while its value is the selection. rebuild() replaces the children
 * whenever the options change, and placeSegments() lays them out from segmentRects() on each
 * resize. Segments take their natural label width, or share the width equally when the control
 * fills. A click goes through choose() to setSelection() and chosen(). Segments read their option
 * and chosen state back from the owner by index, and Left or Right moves focus to a neighbour.
 */
#include "StashwellUI/Controls/GlassSegments.h"

#include "StashwellUI/Controls/GlassMaterial.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/Sizing.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sw {

// One segment: a capsule, accent-filled while chosen.
class GlassSegment : public Pressable {
public:
    // The owner is also the parent. Clicks call choose with this segment's fixed index.
    GlassSegment(GlassSegments *owner, int index) : Pressable(owner), m_owner(owner), m_index(index)
    {
        connect(this, &QAbstractButton::clicked, owner, [owner, index] { owner->choose(index); });
    }

    bool isChosen() const { return m_owner->selectedIndex() == m_index; }
    // A segment on its way out after the options changed may outlive its option.
    GlassSegments::Option option() const { return m_owner->m_options.value(m_index); }

    QPainterPath hitShape() const override { return ContinuousShape::capsule(QRectF(rect())); }
    QString accessibleText() const override { return option().title; }
    // Each segment is reported as a selectable item, and as selected while it is chosen.
    bool isAccessiblySelectable() const override { return true; }
    bool isAccessiblySelected() const override { return isChosen(); }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        ControlPainting::applyPlainStyle(painter, state);
        const bool chosen = isChosen();
        if (chosen)
            ContinuousShape::fill(painter, rect, rect.height() / 2, Tokens::Colors::accent());
        // Must match the padding in naturalSegmentWidth, or the labels will not fit the widths
        // computed there.
        const double padding = m_owner->fills() ? 4 : 14;
        const Option o = option();
        GlassMaterial::label(o.symbol, o.title)
            .paint(painter, rect.adjusted(padding, 0, -padding, 0),
                   chosen ? Tokens::Colors::onAccent() : Tokens::Colors::textSecondary());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            // Right means +1 and Left means -1, swapped in right-to-left layouts. For example,
            // Left in RTL gives false != true, which is +1.
            const int step = (event->key() == Qt::Key_Right) != rtl ? 1 : -1;
            m_owner->moveFocus(m_index, step);
            event->accept();
            return;
        }
        Pressable::keyPressEvent(event);
    }

private:
    using Option = GlassSegments::Option;
    GlassSegments *m_owner;
    int m_index;
};

GlassSegments::GlassSegments(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
}

GlassSegments::GlassSegments(const QList<Option> &options, bool fills, QWidget *parent) : GlassSegments(parent)
{
    m_options = options;
    m_fills = fills;
    // A filling control grows horizontally; otherwise it keeps its natural width.
    setSizePolicy(fills ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
}

void GlassSegments::setOptions(const QList<Option> &options)
{
    if (options == m_options)
        return;
    m_options = options;
    rebuild();
}

void GlassSegments::setFills(bool fills)
{
    if (fills == m_fills)
        return;
    m_fills = fills;
    setSizePolicy(fills ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    placeSegments();
    update();
}

void GlassSegments::setSelection(const QVariant &value)
{
    // The type is checked as well as equality, so a value equal under another QVariant type still
    // counts as new.
    if (value == m_selection && value.typeId() == m_selection.typeId())
        return;
    const int before = selectedIndex();
    m_selection = value;
    const int after = selectedIndex();
    // Both the old and new segments repaint; an index of -1, where no option matches, is skipped.
    // Accessibility hears of it only if the index actually moved.
    for (int index : {before, after}) {
        if (index >= 0) {
            m_segments[index]->update();
            if (before != after)
                AccessibleControl::notifySelectionChanged(m_segments[index]);
        }
    }
    // Emitted on every new value, even one that matches no option.
    emit selectionChanged(m_selection);
}

// Returns the first match, or -1 when no option holds the selection.
int GlassSegments::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_selection)
            return i;
    }
    return -1;
}

QList<Pressable *> GlassSegments::segments() const { return m_segments; }

void GlassSegments::rebuild()
{
    // Focus is remembered before the old segments go, so it can be handed to the first new one
    // instead of being lost.
    const bool hadFocus = std::any_of(m_segments.begin(), m_segments.end(), [](Pressable *s) { return s->hasFocus(); });
    // The owner may change the options while a segment is still reporting its press.
    for (Pressable *segment : std::as_const(m_segments)) {
        segment->hide();
        // Cut off from the owner at once, so a dying segment's click cannot reach choose() with an
        // old index.
        segment->disconnect(this);
        segment->deleteLater();
    }
    m_segments.clear();
    QWidget *previous = nullptr;
    for (int i = 0; i < m_options.size(); ++i) {
        auto *segment = new GlassSegment(this, i);
        segment->show();
        // Tab order follows option order.
        if (previous)
            setTabOrder(previous, segment);
        previous = segment;
        m_segments.append(segment);
    }
    if (hadFocus && !m_segments.isEmpty())
        m_segments.first()->setFocus();
    updateGeometry();
    placeSegments();
    update();
}

double GlassSegments::naturalSegmentWidth(const Option &option, bool fills)
{
    // The label width plus padding on both sides: 4 when filling, 14 otherwise.
    return GlassMaterial::label(option.symbol, option.title).size().width() + 2 * (fills ? 4 : 14);
}

QList<QRectF> GlassSegments::segmentRects(const QList<Option> &options, bool fills, double width)
{
    QList<QRectF> rects;
    const qsizetype n = options.size();
    if (n == 0)
        return rects;
    double x = inset;
    // For example, a width of 300 with an inset of 2 and a gap of 4 over three options gives (300
    // - 4 - 8) / 3 = 96 each. The share is kept at 0 or more.
    const double share = std::max(0.0, (width - 2 * inset - gap * double(n - 1)) / double(n));
    for (const Option &option : options) {
        // Without fill, each segment keeps its natural width with the wider padding, whatever the
        // control's width.
        const double w = fills ? share : naturalSegmentWidth(option, false);
        rects.append(QRectF(x, inset, w, segmentHeight));
        x += w + gap;
    }
    return rects;
}

void GlassSegments::placeSegments()
{
    const QList<QRectF> rects = segmentRects(m_options, m_fills, width());
    for (int i = 0; i < m_segments.size(); ++i) {
        const QRectF r = rects.at(i);
        // Whole pixels that keep the gaps: round both edges, not the width.
        const int left = static_cast<int>(std::round(r.left()));
        const int right = static_cast<int>(std::round(r.right()));
        // The width is kept at 0 or more, so a squeezed control never gets negative geometry.
        m_segments[i]->setGeometry(left, static_cast<int>(inset), std::max(0, right - left), static_cast<int>(segmentHeight));
    }
}

QSize GlassSegments::sizeHint() const
{
    // The sum of the natural widths plus the gaps and insets.
    double width = 2 * inset + gap * double(std::max<qsizetype>(0, m_options.size() - 1));
    for (const Option &option : m_options)
        width += naturalSegmentWidth(option, m_fills);
    return QSize(Sizing::ceilInt(width), static_cast<int>(segmentHeight + 2 * inset));
}

QSize GlassSegments::minimumSizeHint() const
{
    // A fixed control cannot shrink below its natural width. A filling one needs only its insets
    // and gaps, and its segments may shrink to nothing.
    if (!m_fills)
        return sizeHint();
    return QSize(Sizing::ceilInt(2 * inset + gap * double(std::max<qsizetype>(0, m_options.size() - 1))),
                 static_cast<int>(segmentHeight + 2 * inset));
}

void GlassSegments::choose(int index)
{
    // An index outside the options, such as one from a stale segment, is ignored.
    if (index < 0 || index >= m_options.size())
        return;
    const QVariant value = m_options[index].value;
    setSelection(value);
    emit chosen(value);
}

void GlassSegments::moveFocus(int from, int step)
{
    const int to = from + step;
    // There is no wraparound: at either end the focus stays put.
    if (to >= 0 && to < m_segments.size())
        m_segments[to]->setFocus(Qt::TabFocusReason);
}

void GlassSegments::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(ControlPainting::disabledOpacity);
    // The track is passive glass in a default state; the segments paint their own responses on
    // top.
    GlassMaterial::paint(painter, ContinuousShape::capsule(QRectF(rect())), false, ControlState{});
}

void GlassSegments::resizeEvent(QResizeEvent *) { placeSegments(); }

}  // namespace sw
