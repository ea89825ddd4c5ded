#pragma once

// The window flags of a dialog whose size its content decides: the desktop gives it a dialog's
// window type (_NET_WM_WINDOW_TYPE_DIALOG on X11) and a title bar that offers only to close it,
// nothing to minimise or maximise. Its fixed size (the same least and greatest size) keeps the
// window manager from resizing it.

#include <Qt>

class QWidget;

namespace sw {

inline constexpr Qt::WindowFlags dialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The same for a top-level window of a fixed size that is no dialog (it may go behind the others):
// a normal window whose title bar offers only to close it.
inline constexpr Qt::WindowFlags fixedWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Keeps a window-modal `dialog` from being minimised. Some window managers offer to minimise
// every dialog whatever its hints ask (openbox does), and minimising a transient window there
// minimises the window it stands over with it, so that a sheet would take the library window off
// the screen while it still blocks it. A dialog minimised all the same is shown again at once,
// which brings back the window it stands over. The dialog owns what watches it.
void keepFromMinimising(QWidget &dialog);

}  // namespace sw
