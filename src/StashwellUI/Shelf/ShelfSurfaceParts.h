#pragma once

// What the ShelfSurface's source files share and nothing else includes.

#include <QGuiApplication>
#include <QLatin1String>

namespace sw {

// The frames go to an X server (Qt's X11 backing store), which how a frame is painted and how a
// scroll moves its pixels depend on.
inline bool onAnXServer()
{
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return x11;
}

}  // namespace sw
