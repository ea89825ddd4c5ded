/*
 * Shows how much of a folder's storage this computer holds. It stacks a pressable top row with the
 * bytes on disk, a ProgressTrack filled to onDisk / limit, a painted line naming the folder and
 * limit, and a download button that appears only while missing is at least 1. Each setter returns
 * early on an unchanged value and redoes only what that value feeds: the track, the row's text and
 * accessible name, a repaint, or the whole layout through relayout(). place() and sizeHint() walk
 * the same stack from top to bottom, and paintEvent draws the well, the limit line and the border
 * around the child widgets.
 */
#include "StashwellUI/Controls/StorageMeter.h"

#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Formatting.h"
#include "StashwellUI/Controls/ProgressTrack.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Surfaces.h"
#include "StashwellUI/Controls/TextButton.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/Design/Sizing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace sw {

namespace {

// The size hints, paintControl, paintEvent and limitLineHeight all read these two fonts, so
// measuring and painting stay in step.
QFont sizeFont() { return Tokens::Typography::mono.font(); }
QFont limitFont() { return Tokens::Typography::monoSmall.font(); }

// The top row: the on-this-computer label, and the bytes on disk at the trailing edge. The whole
// row takes presses, the space between the two included.
class StorageShowRow : public Pressable {
public:
    // The same gap is kept between label and size text in both size hints and in paintControl.
    static constexpr double gap = 8;

    explicit StorageShowRow(StorageMeter *meter) : Pressable(meter), m_meter(meter)
    {
        // The row expands across, so it fills the inner width place() gives it and takes presses
        // anywhere along it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    static ControlPainting::Label label()
    {
        ControlPainting::Label label;
        label.symbol = QStringLiteral("internaldrive");
        label.title = StashwellUIStrings::storageOnThisComputer();
        label.font = Tokens::Typography::bodyStrong.font();
        label.typeSize = Tokens::Typography::bodyStrong.size;
        label.spacing = 6;
        return label;
    }

    QString sizeText() const { return Formatting::bytes(m_meter->onDisk()); }

    // Assistive tools read the title and the size together, which is why setOnDisk reports a name
    // change on this row.
    QString accessibleText() const override { return label().title + QStringLiteral(", ") + sizeText(); }
    bool isAccessiblySelectable() const override { return true; }
    bool isAccessiblySelected() const override { return m_meter->isSelected(); }

    QSize sizeHint() const override
    {
        const QSizeF l = label().size();
        const QSizeF s = ControlPainting::textSize(sizeFont(), sizeText());
        return QSize(Sizing::ceilInt(l.width() + gap + s.width()), Sizing::ceilInt(std::max(l.height(), s.height())));
    }
    QSize minimumSizeHint() const override
    {
        const QSizeF s = ControlPainting::textSize(sizeFont(), sizeText());
        // The minimum keeps only the symbol box, the gap and the size text: the title may be cut
        // down by label().paint, but the byte count keeps its full width.
        return QSize(Sizing::ceilInt(label().symbolBox() + gap + s.width()), sizeHint().height());
    }

protected:
    void paintControl(QPainter &painter, const QRectF &rect, const ControlState &state) override
    {
        ControlPainting::applyPlainStyle(painter, state);
        const QString size = sizeText();
        const QFont font = sizeFont();
        const QFontMetricsF metrics(font);
        const double sizeWidth = metrics.horizontalAdvance(size);
        painter.setFont(font);
        painter.setPen(Tokens::Colors::muted());
        // The size text sits against the trailing edge and is centred vertically: its baseline is
        // the centre, less half the line height, plus the ascent.
        painter.drawText(QPointF(rect.right() - sizeWidth, rect.center().y() - metrics.height() / 2 + metrics.ascent()), size);
        // The label gets what is left of the size text and the gap, never a negative width, and it
        // turns to the accent ink while the meter is selected.
        label().paint(painter, QRectF(rect.left(), rect.top(), std::max(0.0, rect.width() - sizeWidth - gap), rect.height()),
                      m_meter->isSelected() ? Tokens::Colors::accentInk() : Tokens::Colors::text(), false);
    }

private:
    StorageMeter *m_meter;
};

}  // namespace

StorageMeter::StorageMeter(QWidget *parent) : QWidget(parent)
{
    // The meter is fixed vertically, so its height comes from sizeHint, which grows only while the
    // download button shows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_show = new StorageShowRow(this);
    connect(m_show, &QAbstractButton::clicked, this, &StorageMeter::showRequested);
    m_track = new ProgressTrack(fraction(m_onDisk, m_limit), this);
    m_download = new TextButton(QString(), Tokens::Typography::caption.weighted(Tokens::Weight::semibold), this);
    // The button stays hidden until relayout shows it; the relayout call at the end sets its title
    // and visibility from the initial missing count.
    m_download->hide();
    connect(m_download, &QAbstractButton::clicked, this, &StorageMeter::downloadMissingRequested);
    // Colours are read from the tokens at paint time, so a theme change needs only a repaint.
    connect(&Theme::instance(), &Theme::changed, this, [this] { update(); });
    relayout();
}

double StorageMeter::fraction(std::int64_t onDisk, std::int64_t limit)
{
    // A limit of zero or below gives an empty track rather than a division by zero.
    if (limit <= 0)
        return 0;
    // The ratio is raised to minimumFraction so that even 0 bytes shows a sliver; for example, 5
    // GB of a 10 GB limit gives 0.5.
    return std::max(static_cast<double>(onDisk) / static_cast<double>(limit), minimumFraction);
}

QString StorageMeter::limitText(const QString &folder, std::int64_t limit)
{
    return StashwellUIStrings::storageLimit(folder, Formatting::bytes(limit));
}

QString StorageMeter::downloadMissingTitle(std::int64_t missing)
{
    // Below one the title is empty, the same case in which relayout hides the button; exactly one
    // takes the singular string and any larger count the plural.
    if (missing < 1)
        return {};
    if (missing == 1)
        return StashwellUIStrings::storageDownloadMissingOne(1);
    return StashwellUIStrings::storageDownloadMissingMany(missing);
}

void StorageMeter::setOnDisk(std::int64_t bytes)
{
    if (bytes == m_onDisk)
        return;
    m_onDisk = bytes;
    m_track->setFraction(fraction(m_onDisk, m_limit));
    // The row's accessible text and its size hint both hold the size, so both are refreshed along
    // with the track.
    AccessibleControl::notifyNameChanged(m_show);
    m_show->updateGeometry();
    m_show->update();
}

void StorageMeter::setLimit(std::int64_t bytes)
{
    if (bytes == m_limit)
        return;
    m_limit = bytes;
    m_track->setFraction(fraction(m_onDisk, m_limit));
    update();
}

void StorageMeter::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    update();
}

void StorageMeter::setMissing(std::int64_t missing)
{
    if (missing == m_missing)
        return;
    m_missing = missing;
    // The missing count sets the button's title and visibility, and with them the meter's height,
    // hence the full relayout.
    relayout();
}

void StorageMeter::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Selection is reported on the row, the selectable accessible object, which also repaints its
    // label in the accent colour.
    AccessibleControl::notifySelectionChanged(m_show);
    m_show->update();
}

// isVisibleTo looks at the button's hidden state relative to the meter, so the button is returned
// whenever missing is at least 1, even while the meter itself is off screen.
TextButton *StorageMeter::downloadMissingButton() const { return m_download->isVisibleTo(this) ? m_download : nullptr; }

void StorageMeter::relayout()
{
    m_download->setTitle(downloadMissingTitle(m_missing));
    m_download->setVisible(m_missing >= 1);
    // updateGeometry lets the parent layout learn the new height, and place() positions the button
    // at once for the current size.
    updateGeometry();
    place();
    update();
}

double StorageMeter::limitLineHeight() const { return std::ceil(QFontMetricsF(limitFont()).height()); }

QRectF StorageMeter::limitLineRect() const
{
    // This mirrors place()'s stack (padding, top row, spacing, track, spacing); the limit line has
    // no widget and is painted at this rect.
    const double top = padding + m_show->sizeHint().height() + spacing + m_track->barHeight() + spacing;
    return QRectF(padding, top, std::max(0.0, width() - 2 * padding), limitLineHeight());
}

void StorageMeter::place()
{
    // The inner width never goes negative when the meter is narrower than its padding.
    const int inner = std::max(0, width() - Sizing::ceilInt(2 * padding));
    const int left = Sizing::ceilInt(padding);
    int y = left;
    const int rowHeight = m_show->sizeHint().height();
    m_show->setGeometry(left, y, inner, rowHeight);
    y += rowHeight + Sizing::ceilInt(spacing);
    const int trackHeight = Sizing::ceilInt(m_track->barHeight());
    m_track->setGeometry(left, y, inner, trackHeight);
    // Only the limit line's height is skipped over before the button, since it has no widget to
    // place.
    y += trackHeight + Sizing::ceilInt(spacing) + Sizing::ceilInt(limitLineHeight());
    // The check is visible-to rather than visible, because place runs from relayout while the
    // meter may not be shown yet.
    if (m_download->isVisibleTo(this)) {
        y += Sizing::ceilInt(spacing);
        const QSize size = m_download->sizeHint();
        m_download->setGeometry(left, y, std::min(size.width(), inner), size.height());
    }
}

QSize StorageMeter::sizeHint() const
{
    // This sums the same stack place() lays out; with padding 12, row 20, spacing 8, bar 6 and a
    // 15-pixel line, the height is 24 + 20 + 8 + 6 + 8 + 15 = 81 before the button.
    double height = 2 * padding + m_show->sizeHint().height() + spacing + std::ceil(m_track->barHeight()) + spacing +
                    limitLineHeight();
    double width = std::max<double>(m_show->sizeHint().width(),
                                    ControlPainting::textSize(limitFont(), limitText(m_folder, m_limit)).width());
    if (m_missing >= 1) {
        height += spacing + m_download->sizeHint().height();
        width = std::max<double>(width, m_download->sizeHint().width());
    }
    return QSize(Sizing::ceilInt(width + 2 * padding), Sizing::ceilInt(height));
}

QSize StorageMeter::minimumSizeHint() const
{
    // Only the row's minimum bounds the width, since paintEvent elides the limit line; the height
    // stays the full preferred height.
    return QSize(Sizing::ceilInt(2 * padding + m_show->minimumSizeHint().width()), sizeHint().height());
}

void StorageMeter::resizeEvent(QResizeEvent *) { place(); }

void StorageMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    WellStyle::well(Tokens::Colors::field()).fill(painter, bounds, radius);

    const QRectF line = limitLineRect();
    const QFont font = limitFont();
    const QFontMetricsF metrics(font);
    const QString text = limitText(m_folder, m_limit);
    painter.setFont(font);
    painter.setPen(Tokens::Colors::muted());
    // Half a pixel of slack keeps text that fits but for rounding from being elided; longer text
    // is cut in the middle, so its start and end both stay.
    painter.drawText(QPointF(line.left(), line.top() + metrics.ascent()),
                     metrics.horizontalAdvance(text) <= line.width() + 0.5 ? text
                                                                           : metrics.elidedText(text, Qt::ElideMiddle, line.width()));
    // The border is drawn last, over the edge of the well's fill.
    ContinuousShape::strokeInside(painter, bounds, radius, Tokens::Colors::lineStrong(), 1);
}

}  // namespace sw
