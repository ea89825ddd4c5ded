#pragma once

// On X11, Qt reads the keyboard's compose table (the locale's thousands of dead-key and compose
// sequences) when the first key is pressed into a text field, to learn whether that key starts
// one: some 3 ms that the first letter typed after a start waits for. This pays them earlier. Once
// a text field holds the focus after an input of the user's (a click into it, the key that moves
// the focus there), it sends the window a press and release of Shift through the X server, as any
// key comes, and the table is read for that press. Shift alone types nothing and starts no
// shortcut. It is sent once, then the filter goes; on other platforms, and with an input method
// of its own (which may read a lone Shift as a request to switch its mode), it is never installed.

#include <QObject>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace sw::app {

class TypingWarmUp final : public QObject {
public:
    explicit TypingWarmUp(QObject *parent = nullptr);

    // Installs one on the application where it runs on X11 with Qt's own compose input context;
    // null elsewhere.
    static TypingWarmUp *installOn(QObject &application);

    // Whether the input method module asked for (QT_IM_MODULE) is Qt's compose input context. An
    // input method of its own (IBus, Fcitx) may take a lone Shift press for switching its mode.
    static bool composesFor(const QString &inputMethodModule);

    // Whether the Shift press has been sent.
    bool sent() const { return m_sent; }

    // Whether `event` is the Shift press sent by this warm-up, not the user's.
    static bool isOwnKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void consider();

    std::optional<std::uint32_t> m_time;   // the X server's time of the user's last input
    bool m_queued = false;
    bool m_sent = false;
};

}  // namespace sw::app
