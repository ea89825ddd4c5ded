#include "Stashwell/App/TypingWarmUp.h"

#include "Stashwell/App/X11Connection.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace sw::app {

namespace {

// The press sent, to tell it from the user's: its key code and time.
struct Sent {
    xcb_keycode_t code = 0;
    std::uint32_t time = 0;
};
std::optional<Sent> g_sent;

// Sends `window` a press and release of the left Shift key, stamped `time`; the key code sent, or
// nothing where the keyboard has no Shift.
std::optional<xcb_keycode_t> sendShift(xcb_connection_t *connection, xcb_window_t window, std::uint32_t time)
{
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(connection),
                                                                                &xcb_key_symbols_free);
    const xcb_keycode_t code = symbols ? x11KeyTyping(symbols.get(), XKB_KEY_Shift_L) : 0;
    if (code == 0)
        return std::nullopt;
    const xcb_window_t root = x11Root(connection);
    // The modifiers held now (Control, still down after Ctrl+F, say) go with both events: the
    // application's idea of the modifiers held stays right.
    std::uint16_t held = 0;
    if (root != XCB_WINDOW_NONE) {
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
        if (pointer)
            held = pointer->mask & 0xff;
    }
    for (const std::uint8_t type : {std::uint8_t(XCB_KEY_PRESS), std::uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event = {};
        event.response_type = type;
        event.detail = code;
        // The user's own last time: the window's last user time stays as it was.
        event.time = time;
        event.root = root;
        // Shift left out of the release's state too: the application takes the modifiers an event
        // carries for those held after it.
        event.state = held;
        event.event = window;
        event.child = XCB_WINDOW_NONE;
        event.same_screen = 1;
        // No event mask: the event goes to the client that made the window, this one.
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    }
    xcb_flush(connection);
    return code;
}

}  // namespace

TypingWarmUp::TypingWarmUp(QObject *parent) : QObject(parent) {}

bool TypingWarmUp::composesFor(const QString &inputMethodModule)
{
    return inputMethodModule.isEmpty() || inputMethodModule == QLatin1String("compose");
}

TypingWarmUp *TypingWarmUp::installOn(QObject &application)
{
    if (!x11Connection() || !composesFor(qEnvironmentVariable("QT_IM_MODULE")))
        return nullptr;
    auto *warmUp = new TypingWarmUp(&application);
    application.installEventFilter(warmUp);
    return warmUp;
}

bool TypingWarmUp::isOwnKey(const QKeyEvent &event)
{
    return g_sent && event.key() == Qt::Key_Shift && event.nativeScanCode() == g_sent->code
        && event.timestamp() == g_sent->time;
}

bool TypingWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Each input comes to its window first: seen there once.
        if (!m_sent && event->spontaneous() && watched->isWindowType()) {
            m_time = std::uint32_t(static_cast<const QInputEvent *>(event)->timestamp());
            // Once the input has been handled, and has perhaps moved the focus.
            if (!m_queued) {
                m_queued = true;
                QMetaObject::invokeMethod(this, &TypingWarmUp::consider, Qt::QueuedConnection);
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TypingWarmUp::consider()
{
    m_queued = false;
    QWindow *window = QGuiApplication::focusWindow();
    if (m_sent || !m_time || !window
        || !QInputMethod::queryFocusObject(Qt::ImEnabled, QVariant()).toBool())
        return;
    xcb_connection_t *connection = x11Connection();
    const std::optional<xcb_keycode_t> code = connection ? sendShift(connection, xcb_window_t(window->winId()), *m_time)
                                                         : std::nullopt;
    m_sent = true;
    if (code)
        g_sent = Sent{*code, *m_time};
    if (parent())
        parent()->removeEventFilter(this);
}

}  // namespace sw::app
