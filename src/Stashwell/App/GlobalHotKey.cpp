/*
 * Grabs Ctrl+Alt and the key in D's position on every screen's root window of the application's X
 * connection, and runs the action, queued, on each press of it. The constructor grabs and, only
 * when the grab took, installs itself as a native event filter. The destructor takes both back, in
 * that order. The keycode, the modifier masks and the grabbed roots are found once in grab() and
 * reused by release() and the filter.
 */
#include "Stashwell/App/GlobalHotKey.h"

#include "Stashwell/App/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace sw::app {

namespace {

// XCB replies are allocated with malloc, so they are owned here and released with std::free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The keyboard's key in the position of D, by its name in the keymap; 0 when the keymap names
// no such key.
xcb_keycode_t keyNamedAC03(xcb_connection_t *connection)
{
    // The keymap can be read only once the XKB extension is set up on the connection. Any failure
    // yields 0, and grab() then looks up the key by its symbol instead.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return 0;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return 0;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                      &xkb_context_unref);
    if (!context)
        return 0;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    if (!keymap)
        return 0;
    const xkb_keycode_t code = xkb_keymap_key_by_name(keymap.get(), "AC03");
    // Core X keycodes are 8 bits, so a keymap code above 255 cannot be grabbed and counts as none.
    return code == XKB_KEYCODE_INVALID || code > 255 ? 0 : xcb_keycode_t(code);
}

// The modifier mask that holds a key typing one of the symbols, or `fallback`.
std::uint16_t modifierHolding(xcb_connection_t *connection, xcb_key_symbols_t *symbols,
                              std::initializer_list<xcb_keysym_t> wanted, std::uint16_t fallback)
{
    // The mapping holds keycodes_per_modifier keycodes for each of the eight modifiers, Shift,
    // Lock, Control and Mod1 to Mod5. A wanted key found in row m gives the mask 1 << m; Alt_L in
    // row 3, for example, gives 0x08 (Mod1).
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!mapping)
        return fallback;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (xcb_keysym_t symbol : wanted) {
        // The list ends at XCB_NO_SYMBOL and is the caller's to free. Symbols are tried in the
        // given order, and the first one held by any modifier wins.
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keys(xcb_key_symbols_get_keycode(symbols, symbol), &std::free);
        if (!keys)
            continue;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                // Zero marks an unused slot in a modifier's row.
                if (code == 0)
                    continue;
                for (const xcb_keycode_t *key = keys.get(); *key != XCB_NO_SYMBOL; ++key) {
                    if (*key == code)
                        return std::uint16_t(1u << modifier);
                }
            }
        }
    }
    return fallback;
}

}  // namespace

GlobalHotKey::GlobalHotKey(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action))
{
    m_connection = x11Connection();
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    grab();
    if (isRegistered())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey()
{
    if (!isRegistered())
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    // The connection is the application's: it is still open only while the application is.
    if (x11Connection() == m_connection)
        release();
}

void GlobalHotKey::grab()
{
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(m_connection),
                                                                                &xcb_key_symbols_free);
    if (!symbols)
        return;
    m_keycode = keyNamedAC03(m_connection);
    // When the keymap names no AC03, the key that types "d" is used.
    if (m_keycode == 0)
        m_keycode = x11KeyTyping(symbols.get(), XKB_KEY_d);
    if (m_keycode == 0)
        return;
    // Alt and Num Lock sit on different modifiers from one keymap to another, so they are looked
    // up. Mod1 and Mod2 are the fallbacks when no key is found.
    const std::uint16_t alt = modifierHolding(m_connection, symbols.get(), {XKB_KEY_Alt_L, XKB_KEY_Alt_R}, XCB_MOD_MASK_1);
    const std::uint16_t numLock = modifierHolding(m_connection, symbols.get(), {XKB_KEY_Num_Lock}, XCB_MOD_MASK_2);
    m_modifiers = std::uint16_t(XCB_MOD_MASK_CONTROL | alt);
    m_locks = std::uint16_t(XCB_MOD_MASK_LOCK | numLock);
    // X matches a grab's modifiers exactly, so Caps Lock or Num Lock being on would defeat a
    // single grab. Each combination of the two locks is grabbed, four grabs for each root.
    const std::array<std::uint16_t, 4> variants{0, XCB_MOD_MASK_LOCK, numLock, std::uint16_t(XCB_MOD_MASK_LOCK | numLock)};

    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        std::array<xcb_void_cookie_t, variants.size()> cookies;
        // Not owner events: the key comes to the root window even while one of the application's
        // own windows has the focus.
        for (std::size_t i = 0; i < variants.size(); ++i)
            cookies[i] = xcb_grab_key_checked(m_connection, 0, root, std::uint16_t(m_modifiers | variants[i]), m_keycode,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // A root is kept when at least one of its four grabs succeeded. A grab fails when another
        // client already holds that combination.
        bool any = false;
        for (xcb_void_cookie_t cookie : cookies) {
            Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie), &std::free);
            any = any || !error;
        }
        if (any)
            m_roots.push_back(root);
    }
}

void GlobalHotKey::release()
{
    // m_locks without the Lock bit is the Num Lock mask, so these are the same four variants that
    // grab() used.
    const std::array<std::uint16_t, 4> variants{0, XCB_MOD_MASK_LOCK, std::uint16_t(m_locks & ~XCB_MOD_MASK_LOCK), m_locks};
    for (std::uint32_t root : m_roots) {
        for (std::uint16_t variant : variants)
            xcb_ungrab_key(m_connection, m_keycode, root, std::uint16_t(m_modifiers | variant));
    }
    // Ungrab requests are only buffered until flushed. Nothing else may flush them before the
    // connection closes.
    xcb_flush(m_connection);
    m_roots.clear();
}

bool GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Qt's XCB platform hands over native events under this type name.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event sent by another client; it is masked off to get the type.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // Without owner events the key is reported on the grabbing root, so `event` names one of
    // m_roots.
    if (key->detail != m_keycode || std::find(m_roots.begin(), m_roots.end(), key->event) == m_roots.end())
        return false;
    // A release may come after Ctrl or Alt went up; it is the grab's all the same.
    if (type == XCB_KEY_PRESS && (key->state & 0xff & ~m_locks) == m_modifiers) {
        // Queued, the action runs after native event dispatch has returned rather than inside it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_action)
                    m_action();
            },
            Qt::QueuedConnection);
    }
    // Both press and release of the grabbed key are consumed, so no other handler sees them.
    return true;
}

}  // namespace sw::app
