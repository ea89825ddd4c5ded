#pragma once

// The quit's last resort: once the library is on disk and the lock let go, a process that has not
// ended within a bound (a teardown stuck behind a lock) is ended at once, so that a quit always
// quits.
//
// Arming it must itself never wait. A thread started at that moment did: creating one takes the
// dynamic loader's lock, which a GStreamer thread loading a plugin may hold for as long as it
// likes, and the quit then stopped in front of its own last resort. So the timer and the handler of
// its signal are made at start, and arming it is one system call: no thread, no lock, no
// allocation. The handler writes one line and calls _exit, both async-signal-safe; _exit runs no
// destructors and no atexit handlers, which are what may be stuck.

#include <chrono>

namespace sw::app {

class QuitDeadline final {
public:
    QuitDeadline() = delete;

    // Makes the timer and installs the handler of its signal (SIGALRM); once per process, at
    // start, before anything is arming it. Returns false when the system refused (arm() then
    // does nothing).
    static bool prepare();
    // Ends the process with exit status 0 `time` from now unless it has ended. Safe from any
    // thread and from a signal handler.
    static void arm(std::chrono::milliseconds time);
};

}  // namespace sw::app
