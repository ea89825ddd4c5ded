#pragma once

// The X server the application talks to, or none on any other platform (offscreen, Wayland).

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace sw::app {

inline xcb_connection_t *x11Connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace sw::app
