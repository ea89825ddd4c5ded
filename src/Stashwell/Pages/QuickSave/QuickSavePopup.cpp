#include "Stashwell/Pages/QuickSave/QuickSavePopup.h"

#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/QuickSave/QuickSavePopover.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace sw::app {

QuickSavePopup::QuickSavePopup(QWidget *parent)
    // A dialog without a frame: no title bar, so no hint of one either (with a title hint, Qt asks
    // the window manager for a title bar after all, which then stands over the placed window).
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_popover(new QuickSavePopover)
{
    // A dialog of its own: closing it never ends the application, whatever other window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("quickSave"));
    setWindowTitle(QStringLiteral("Stashwell"));
    auto *layout = new QVBoxLayout(this);
    // A frameless window gets no edge from the desktop: it draws a hairline of its own, so that it
    // stands apart from a window of the same colour under it.
    layout->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    layout->addWidget(m_popover);
    connect(&sw::Theme::instance(), &sw::Theme::changed, this, qOverload<>(&QWidget::update));
    // As tall as the popover wants, at its width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QuickSavePopup::~QuickSavePopup() = default;

void QuickSavePopup::showNear(QPoint pointer, QRect icon)
{
    m_pointer = pointer;
    m_icon = icon;
    adjustSize();
    place();
    show();
    raise();
    activateWindow();
}

void QuickSavePopup::place()
{
    const QPoint anchor = m_icon.isEmpty() ? m_pointer : m_icon.center();
    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    move(platformPlacesWindows() ? placement(size(), m_icon, m_pointer, available) : centred(size(), available));
}

QPoint QuickSavePopup::placement(QSize size, QRect icon, QPoint pointer, QRect available)
{
    const int width = size.width();
    const int height = size.height();
    // Past the free area's edges (QRect's right() and bottom() are the last pixels inside).
    const int right = available.left() + available.width();
    const int bottom = available.top() + available.height();
    int x = 0;
    int y = 0;
    auto besideSide = [&](bool toTheLeft) {
        x = toTheLeft ? icon.left() - kPointerGap - width : icon.left() + icon.width() + kPointerGap;
        y = icon.center().y() - height / 2;
    };
    auto aboveOrBelow = [&](QRect at, bool above) {
        x = at.center().x() - width / 2;
        y = above ? at.top() - kPointerGap - height : at.top() + at.height() + kPointerGap;
    };
    if (icon.isEmpty()) {
        aboveOrBelow(QRect(pointer, QSize(1, 1)), pointer.y() >= available.center().y());
    } else if (icon.top() >= bottom) {
        aboveOrBelow(icon, true);
    } else if (icon.top() + icon.height() <= available.top()) {
        aboveOrBelow(icon, false);
    } else if (icon.left() >= right) {
        besideSide(true);
    } else if (icon.left() + icon.width() <= available.left()) {
        besideSide(false);
    } else {
        // A panel that leaves the free area as it is: the icon lies inside it, by its nearest edge.
        const QPoint c = icon.center();
        const int toTop = c.y() - available.top();
        const int toBottom = bottom - c.y();
        const int toLeft = c.x() - available.left();
        const int toRight = right - c.x();
        if (std::min(toLeft, toRight) < std::min(toTop, toBottom))
            besideSide(toRight < toLeft);
        else
            aboveOrBelow(icon, toBottom < toTop);
    }
    // Inside the free area; a window larger than the area keeps its top left corner in it.
    x = std::max(available.left(), std::min(x, right - width));
    y = std::max(available.top(), std::min(y, bottom - height));
    return QPoint(x, y);
}

QPoint QuickSavePopup::centred(QSize size, QRect available)
{
    return QPoint(available.left() + std::max(0, (available.width() - size.width()) / 2),
                  available.top() + std::max(0, (available.height() - size.height()) / 2));
}

bool QuickSavePopup::platformPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void QuickSavePopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Tokens::Colors::window());
    painter.setPen(QPen(Tokens::Colors::lineStrong(), kEdge));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(kEdge / 2.0, kEdge / 2.0, -kEdge / 2.0, -kEdge / 2.0));
}

void QuickSavePopup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit shown();
}

void QuickSavePopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit hidden();
}

void QuickSavePopup::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Focus lost to another window closes the popup; a menu open over it (the collection choice)
    // does not count.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()
        && !QApplication::activePopupWidget())
        hide();
}

void QuickSavePopup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Grown (the copied link looked up) or shrunk while shown: placed again from the same icon or
    // pointer, so that no part of it leaves the screen.
    if (isVisible())
        place();
}

void QuickSavePopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace sw::app
