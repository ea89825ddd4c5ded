/*
 * Holds one POSIX timer, created by prepare() together with a SIGALRM handler that writes a line
 * and calls _exit(0). arm() only sets that timer, so it does nothing until prepare() has
 * succeeded.
 */
#include "Stashwell/App/QuitDeadline.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <unistd.h>

namespace sw::app {

namespace {

timer_t g_timer;
volatile sig_atomic_t g_prepared = 0;

extern "C" void onDeadline(int)
{
    static const char message[] = "Stashwell: the way out did not end in time; ending now\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(0);
}

}  // namespace

bool QuitDeadline::prepare()
{
    // A second call returns at once. If sigaction succeeds but timer_create fails, the handler
    // stays installed while arm() still does nothing.
    if (g_prepared)
        return true;
    struct sigaction action = {};
    action.sa_handler = onDeadline;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGALRM, &action, nullptr) != 0)
        return false;
    struct sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (::timer_create(CLOCK_MONOTONIC, &event, &g_timer) != 0)
        return false;
    g_prepared = 1;
    return true;
}

void QuitDeadline::arm(std::chrono::milliseconds time)
{
    if (!g_prepared)
        return;
    // A zero it_value disarms a timer, so the time is clamped to at least 1 ms. For example, 2500
    // ms becomes 2 s plus 500,000,000 ns. The interval stays zero, making one shot, and a later
    // arm() replaces the earlier deadline.
    const auto count = std::max<std::chrono::milliseconds::rep>(time.count(), 1);
    struct itimerspec when = {};
    when.it_value.tv_sec = time_t(count / 1000);
    when.it_value.tv_nsec = long(count % 1000) * 1000000L;
    ::timer_settime(g_timer, 0, &when, nullptr);
}

}  // namespace sw::app
