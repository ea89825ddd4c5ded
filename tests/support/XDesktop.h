#pragma once

// The real program driven from outside under an X server, as a user drives it: tools run to their
// end (xdotool for keys, pointer and windows, xclip for the clipboard), what the X server tells of
// selections and of the screen's free area, a desktop of a window manager and a panel (XDesktop),
// and the program's home in a temporary folder with the state file its test hooks keep (AppHome).

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <optional>

namespace sw::test {

// Runs a tool to its end, `input` on its standard input; its output, or none when it failed.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input = {});

bool xdotool(const QStringList &arguments);
// Keys pressed and let go, as xdotool names them ("ctrl+q"), whatever modifiers are held.
bool press(const QString &keys);
bool type(const QString &text);
// The text copied to the clipboard (xclip forks a child that holds it until another program
// takes the selection).
bool copy(const QString &text);
bool moveTo(QPoint at);
bool clickAt(QPoint at, int button = 1);

// Where a thing of the test hooks' state file lies: a widget's rectangle, or a point.
QRect rectOf(const QJsonObject &item);
QPoint centreOf(const QJsonObject &item);
// A click in the middle of a shown thing; false for none.
bool click(const QJsonObject &item, int button = 1);

// A shown window of a process by its title (a regular expression), or none.
QString windowOf(qint64 pid, const QString &titlePattern);
// Whether a selection (a window manager's WM_S0, a tray's) has an owner on the display.
bool owned(const char *selection);
// The part of the screen that the window manager leaves to windows (_NET_WORKAREA), or none.
QRect workArea();

// A JSON file's object; empty when it cannot be read.
QJsonObject readObject(const QString &path);

// Why a test of the program under X cannot run here (no display, a tool missing), or nothing.
QString whyNotRunnable(std::initializer_list<const char *> tools);

// Starts the program with that environment; whether it started.
bool start(QProcess &process, const QString &program, const QProcessEnvironment &environment,
           QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);

// The program's home in a temporary folder.
class AppHome {
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &relative = {}) const { return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative); }
    QString statePath() const { return path(QStringLiteral("state.json")); }
    // What the test hooks last wrote of what the program shows.
    QJsonObject state() const { return readObject(statePath()); }
    // The environment the program runs with here: its folders in this home, English, the test
    // hooks on, nothing of the session the tests run in (a display platform, a session bus, a
    // startup id). Empty when the runtime folder cannot be made.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

// A window manager (openbox) and, when asked, a panel along the bottom of the screen holding the
// tray and keeping its strip clear of windows (trayer), on the test's display. Both end with it.
class XDesktop {
public:
    static constexpr int panelHeight = 28;

    XDesktop() = default;
    XDesktop(const XDesktop &) = delete;
    XDesktop &operator=(const XDesktop &) = delete;
    ~XDesktop();

    // Starts them and waits until windows are managed under them, and the work area leaves out
    // the panel's strip; false (and a warning that says what was missing) when that does not come
    // within `timeout` milliseconds (a minute by default: on a machine with every core busy).
    bool start(bool panel, int timeout = 60000);

private:
    QProcess m_windowManager;
    QProcess m_panel;
};

}  // namespace sw::test

// Skips the test where the program cannot run under X here: no display, or a tool missing.
#define SKIP_WITHOUT_X(...)                                                         \
    do {                                                                            \
        const QString whyNot = sw::test::whyNotRunnable({__VA_ARGS__});             \
        if (!whyNot.isEmpty())                                                      \
            QSKIP(qPrintable(whyNot));                                              \
    } while (false)
