#pragma once

// The window of the quick save: a small frameless dialog of a fixed size that holds the popover, shown
// beside the tray icon it was asked from (above an icon in a panel at the bottom, below one at the
// top, to the side of one in a side panel) or, where the icon's place is unknown, near the pointer
// (below it in the upper half of its screen, else above it), always inside the screen's free area;
// centred on the screen where the platform does not let an application place its windows
// (Wayland). Its height follows the popover, which grows once the copied link is looked up: it is
// placed again whenever its size changes. It draws a hairline edge of its own. It closes when it
// loses the focus to anything but a menu of its own, and on Escape.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace sw {
class QuickSavePopover;
}

namespace sw::app {

class QuickSavePopup final : public QWidget {
    Q_OBJECT
public:
    // The gap between the pointer and the window.
    static constexpr int kPointerGap = 8;
    // The width of the window's edge.
    static constexpr int kEdge = 1;

    explicit QuickSavePopup(QWidget *parent = nullptr);
    ~QuickSavePopup() override;

    QuickSavePopover *popover() const { return m_popover; }

    // Shown, raised and activated, beside the tray icon at `icon` (screen coordinates; an empty
    // rectangle when unknown), else near the pointer, or centred (see above).
    void showNear(QPoint pointer, QRect icon = QRect());

    // Where a window of that size goes for a tray icon at `icon` (empty when unknown: the
    // pointer then stands for it) on a screen with that free area.
    static QPoint placement(QSize size, QRect icon, QPoint pointer, QRect available);
    static QPoint centred(QSize size, QRect available);
    // Whether the platform lets the application move its windows.
    static bool platformPlacesWindows();

signals:
    void shown();
    void hidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QuickSavePopover *m_popover;
    QPoint m_pointer;
    QRect m_icon;
};

}  // namespace sw::app
