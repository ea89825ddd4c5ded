/*
 * Brings the library window forward when another launch hands over activation. On Wayland, Qt is
 * given the launch's activation token and asked to activate the window. On X11, the window gets
 * the startup id and the launch's user time, a _NET_ACTIVE_WINDOW request goes to the root window,
 * and the launch's startup notification is closed with a "remove" message. That message is split
 * into 20-byte client messages. startupIdTime, startupInfoChunks and removeMessage only compute
 * values from their input, so they can be tested without an X server.
 */
#include "Stashwell/App/WindowActivation.h"

#include "Stashwell/App/X11Connection.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace sw::app::WindowActivation {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // only_if_exists is 0, so the atom is created when the server lacks it; each call waits for
    // the server's reply, and XCB_ATOM_NONE comes back when there is none.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type, std::uint8_t format,
                const void *data)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    // Exactly 20 bytes are always copied, so `data` must hold at least that many. Both the five
    // 32-bit values and every chunk from startupInfoChunks do.
    std::memcpy(event.data.data8, data, 20);
    // Startup-notification messages (format 8) go to whoever watches the root for property
    // changes. The 32-bit _NET_ACTIVE_WINDOW request goes with the substructure masks that window
    // managers listen on.
    const std::uint32_t mask = format == 8 ? XCB_EVENT_MASK_PROPERTY_CHANGE
                                           : XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_send_event(connection, 0, x11Root(connection), mask, reinterpret_cast<const char *>(&event));
}

void activateOnX11(QWidget &window, const QByteArray &startupId)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.windowHandle())
        return;
    // winId() creates the native window if Qt has not made one yet; the windowHandle() check above
    // only skips windows without a QWindow.
    const auto id = xcb_window_t(window.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                        atom(connection, "UTF8_STRING"), 8, std::uint32_t(startupId.size()), startupId.constData());
    if (const auto time = startupIdTime(startupId)) {
        // The launch's own time: newer than the window's last event, so the window manager takes
        // the request as the user's.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_USER_TIME"),
                            XCB_ATOM_CARDINAL, 32, 1, &*time);
        const std::uint32_t data[5] = {1 /* an application's request */, *time, 0, 0, 0};
        sendToRoot(connection, id, atom(connection, "_NET_ACTIVE_WINDOW"), 32, data);
    }
    // The launch is closed even when the id carries no time, so a busy cursor or launch feedback
    // does not hang on.
    const QList<QByteArray> chunks = startupInfoChunks(removeMessage(startupId));
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype i = 0; i < chunks.size(); ++i)
        sendToRoot(connection, id, i == 0 ? begin : more, 8, chunks[i].constData());
    xcb_flush(connection);
}

}  // namespace

std::optional<std::uint32_t> startupIdTime(QByteArrayView id)
{
    // The last "_TIME" counts, so the timestamp must be the id's final part. For example,
    // "app-1_TIME5120" gives the digits "5120", which become 5120. Anything after the digits, such
    // as "_TIME12x", returns nothing.
    const qsizetype at = id.toByteArray().lastIndexOf("_TIME");
    if (at < 0)
        return std::nullopt;
    const QByteArrayView digits = id.sliced(at + 5);
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    std::uint64_t time = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        time = time * 10 + std::uint64_t(c - '0');
    }
    // A time of 0 is rejected, since X reads 0 as CurrentTime. More than ten digits, or a value
    // above 4294967295, cannot fit an X timestamp and is rejected too.
    if (time == 0 || time > 0xffffffffu)
        return std::nullopt;
    return std::uint32_t(time);
}

QList<QByteArray> startupInfoChunks(const QByteArray &message)
{
    QByteArray whole = message;
    // The message is sent with its terminating NUL. A 19-byte message plus the NUL fills exactly
    // one chunk. A 20-byte one needs two: the second holds the NUL followed by 19 zero bytes.
    whole.append('\0');
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < whole.size(); at += 20) {
        QByteArray chunk = whole.mid(at, 20);
        chunk.append(QByteArray(20 - chunk.size(), '\0'));
        chunks.append(chunk);
    }
    return chunks;
}

QByteArray removeMessage(const QByteArray &startupId)
{
    QByteArray value;
    bool quoted = false;
    for (char c : startupId) {
        // Any space, quote or backslash quotes the whole value, and each quote or backslash is
        // escaped inside it. For example, the id `a b"c` becomes `remove: ID="a b\"c"`, while
        // `abc` stays `remove: ID=abc`.
        if (c == ' ' || c == '"' || c == '\\')
            quoted = true;
        if (c == '"' || c == '\\')
            value.append('\\');
        value.append(c);
    }
    return QByteArrayLiteral("remove: ID=") + (quoted ? '"' + value + '"' : value);
}

void activate(QWidget &window, const SingleInstance::Activation &activation)
{
    const QString platform = QGuiApplication::platformName();
    // The prefix match also covers Qt's other Wayland platform names, such as "wayland-egl".
    if (platform.startsWith(QStringLiteral("wayland"))) {
        if (activation.activationToken.isEmpty())
            return;
        // Qt passes the token in the environment to the compositor with the next activation, and
        // takes it out of the environment then.
        qputenv("XDG_ACTIVATION_TOKEN", activation.activationToken);
        window.activateWindow();
        return;
    }
    // On any other platform, or when X11 got no startup id, the window is left as it is.
    if (platform == QStringLiteral("xcb") && !activation.startupId.isEmpty())
        activateOnX11(window, activation.startupId);
}

}  // namespace sw::app::WindowActivation
