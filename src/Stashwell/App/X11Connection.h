#pragma once

// The X server the application talks to, or none on any other platform (offscreen, Wayland), and
// what the application's X11 parts ask of it alike.

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace sw::app {

inline xcb_connection_t *x11Connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the server's first screen; none when it has no screen.
inline xcb_window_t x11Root(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The first key that types `symbol`; 0 when none does.
inline xcb_keycode_t x11KeyTyping(xcb_key_symbols_t *symbols, xcb_keysym_t symbol)
{
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols, symbol), &std::free);
    return codes ? codes.get()[0] : 0;
}

}  // namespace sw::app
