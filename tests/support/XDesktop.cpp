/*
 * Implements the helpers that drive the program under X from outside. Tools run as child processes
 * to their end through run, which xdotool, press, type, copy and windowOf build on. rootRect,
 * screenHeight and owned each open their own short xcb connection to read root window properties,
 * the screen size and selection owners. AppHome::environment points every XDG folder into the
 * temporary home. XDesktop::start launches openbox and, if asked, trayer, and polls those X
 * queries until the desktop is ready; the destructor ends both.
 */
#include "XDesktop.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>
#include <QtDebug>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace sw::test {

namespace {

// One reply of the X server, freed with it.
template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;
// Frees the reply with std::free when it leaves scope; a null pointer from a failed request gives
// a null XReply that tests false.
template <typename Reply>
XReply<Reply> reply(Reply *raw)
{
    return XReply<Reply>(raw, &std::free);
}

// The first four numbers of a root window's CARDINAL property, or none.
std::optional<QRect> rootRect(const char *name)
{
    // Each query opens a fresh connection to the display in DISPLAY, so queries share no state; it
    // is disconnected on every path.
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    std::optional<QRect> out;
    if (!xcb_connection_has_error(x)) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        // With only_if_exists set, a name the server has never interned gives XCB_ATOM_NONE, so an
        // unpublished property reads as none instead of creating the atom.
        if (auto atom = reply(xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, std::strlen(name), name), nullptr));
            atom && atom->atom != XCB_ATOM_NONE) {
            // Asks for four 32-bit CARDINAL units from offset 0; for _NET_WORKAREA that is the
            // first desktop's x, y, width and height.
            auto value = reply(xcb_get_property_reply(
                x, xcb_get_property(x, 0, screen->root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
            // Four 32-bit numbers take 16 bytes; a shorter or missing property leaves the result
            // empty.
            if (value && xcb_get_property_value_length(value.get()) >= 16) {
                const auto *numbers = static_cast<const std::uint32_t *>(xcb_get_property_value(value.get()));
                out = QRect(int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3]));
            }
        }
    }
    xcb_disconnect(x);
    return out;
}

int screenHeight()
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    // The first screen's height, or 0 when the display cannot be reached.
    const int height = xcb_connection_has_error(x) ? 0 : xcb_setup_roots_iterator(xcb_get_setup(x)).data->height_in_pixels;
    xcb_disconnect(x);
    return height;
}

// Terminates, waits 3 seconds, then kills and waits up to 5 more; a process never started or
// already ended is left alone.
void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

// Gives none when the tool does not start within 5 seconds, does not finish within 10, crashes or
// exits non-zero; its errors go to the test's own output.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return std::nullopt;
    if (!input.isEmpty())
        process.write(input);
    // Closed even without input, so a tool that reads standard input sees its end instead of
    // waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    // Trimmed, so a trailing newline of the tool's output is dropped.
    return process.readAllStandardOutput().trimmed();
}

bool xdotool(const QStringList &arguments) { return run(QStringLiteral("xdotool"), arguments).has_value(); }

bool press(const QString &keys) { return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}); }

bool type(const QString &text)
{
    // Types with a 30 millisecond delay between keys.
    return xdotool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool copy(const QString &text)
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")}, text.toUtf8()).has_value();
}

bool moveTo(QPoint at) { return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}); }

bool clickAt(QPoint at, int button)
{
    // (No --sync: it waits for a move, and never returns when the pointer is there already.)
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QString::number(button)});
}

// Missing keys read as 0, so an empty item gives a rectangle at 0,0 of size 0.
QRect rectOf(const QJsonObject &item)
{
    return QRect(item.value(QStringLiteral("x")).toInt(), item.value(QStringLiteral("y")).toInt(),
                 item.value(QStringLiteral("width")).toInt(), item.value(QStringLiteral("height")).toInt());
}

QPoint centreOf(const QJsonObject &item)
{
    // An item with a width is a rectangle: x 10 and width 100 give a right edge of 109 and a
    // centre x of 59. Without one, x and y are the point itself.
    if (item.contains(QStringLiteral("width")))
        return rectOf(item).center();
    return QPoint(item.value(QStringLiteral("x")).toInt(), item.value(QStringLiteral("y")).toInt());
}

// An empty item means the thing is not shown: false, and the pointer is not moved.
bool click(const QJsonObject &item, int button) { return !item.isEmpty() && clickAt(centreOf(item), button); }

QString windowOf(qint64 pid, const QString &titlePattern)
{
    const auto found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                       QString::number(pid), QStringLiteral("--name"), titlePattern});
    // The search prints one window id per line; the first is taken, or an empty string when the
    // search failed.
    return found ? QString::fromLatin1(found->split('\n').value(0)) : QString();
}

bool owned(const char *selection)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    bool found = false;
    if (!xcb_connection_has_error(x)) {
        // Here the atom is created if unknown, so a selection nobody has named reads as unowned.
        if (auto atom = reply(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(selection), selection), nullptr))) {
            if (auto owner = reply(xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr)))
                found = owner->owner != XCB_WINDOW_NONE;
        }
    }
    xcb_disconnect(x);
    return found;
}

// A missing property gives a null rectangle of height 0, which never matches the wait in start.
QRect workArea() { return rootRect("_NET_WORKAREA").value_or(QRect()); }

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    // An unreadable file, invalid JSON or a top level that is not an object all give an empty
    // object.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The display is checked first, then the tools in order; the first missing one is named. An empty
// string lets SKIP_WITHOUT_X go on.
QString whyNotRunnable(std::initializer_list<const char *> tools)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("No X server could be started (DISPLAY is not set): this test runs the program under Xvfb.");
    for (const char *tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is missing: scripts/install-deps installs it").arg(QLatin1String(tool));
    return {};
}

bool start(QProcess &process, const QString &program, const QProcessEnvironment &environment, QProcess::ProcessChannelMode channels)
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    process.start(program, {});
    if (!process.waitForStarted())
        qWarning().noquote() << program << "did not start:" << process.errorString();
    // Judged by the state, so a program that started and already ended counts as not started.
    return process.state() == QProcess::Running;
}

QProcessEnvironment AppHome::environment() const
{
    const QString runtime = path(QStringLiteral("runtime"));
    // XDG_RUNTIME_DIR must belong to the user alone; when the folder cannot be made or restricted,
    // the empty environment tells the caller.
    if (!QDir().mkpath(runtime) || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The program chooses its own display platform rather than one set for the test process.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The test hooks write what the program shows to statePath, where AppHome::state reads it.
    environment.insert(QStringLiteral("STASHWELL_TEST_HOOKS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("STASHWELL_TEST_STATE"), statePath());
    return environment;
}

XDesktop::~XDesktop()
{
    // The panel ends before the window manager that manages it.
    end(m_panel);
    end(m_windowManager);
}

bool XDesktop::start(bool panel, int timeout)
{
    // Polls through QTest::qWaitFor, which handles events between checks, for up to timeout
    // milliseconds.
    const auto waitFor = [timeout](const std::function<bool()> &ready, const char *what) {
        if (QTest::qWaitFor(ready, timeout))
            return true;
        qWarning("The desktop did not start: %s", what);
        return false;
    };
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    // --sm-disable keeps openbox from connecting to a session manager.
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // Openbox owns WM_S0 early in its start; what a client asks before the start has come as far
    // as publishing the work area is lost: a panel mapped then is never managed, and its strip
    // never leaves the work area.
    if (!m_windowManager.waitForStarted() || !waitFor([] { return owned("WM_S0") && rootRect("_NET_WORKAREA"); }, "openbox"))
        return false;
    // Without a panel the desktop is ready once the window manager is.
    if (!panel)
        return true;
    // A panel across the bottom that holds the tray at its right end, its strip kept clear.
    m_panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_panel.setStandardOutputFile(QProcess::nullDevice());
    m_panel.start(QStringLiteral("trayer"),
                  {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"), QStringLiteral("right"),
                   QStringLiteral("--widthtype"), QStringLiteral("percent"), QStringLiteral("--width"), QStringLiteral("100"),
                   QStringLiteral("--height"), QString::number(panelHeight), QStringLiteral("--SetDockType"), QStringLiteral("true"),
                   QStringLiteral("--SetPartialStrut"), QStringLiteral("true")});
    // Read once before waiting: on a 768-pixel screen with a 28-pixel panel, the strip is in place
    // when the work area is 740 high.
    const int height = screenHeight();
    // Short-circuits: when trayer does not start, nothing is waited for, and the strut is checked
    // only once the tray is owned.
    return m_panel.waitForStarted() && waitFor([] { return owned("_NET_SYSTEM_TRAY_S0"); }, "the tray")
        && waitFor([height] { return workArea().height() == height - panelHeight; }, "the panel's strip in the work area");
}

}  // namespace sw::test
