#include "Capture/Parallel.h"

#include <QThread>
#include <QThreadPool>

#include <deque>
#include <pthread.h>
#include <sched.h>

namespace sw::detail {

namespace {

// More than a caller shares its work among (at most eight), so that two callers at once (a
// search and the archive's reading) each find helpers.
constexpr std::size_t kMostHelpers = 16;

struct Helpers {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::size_t started = 0;
};

// Never destroyed: helpers wait on it until the process ends.
Helpers &helpers()
{
    static Helpers *const kept = new Helpers;
    return *kept;
}

void serve(Helpers &h)
{
    std::unique_lock lock(h.mutex);
    for (;;) {
        h.wake.wait(lock, [&] { return !h.tasks.empty(); });
        std::function<void()> task = std::move(h.tasks.front());
        h.tasks.pop_front();
        lock.unlock();
        task();
        task = nullptr;   // what it holds is let go of outside the lock
        lock.lock();
    }
}

}  // namespace

bool runOnHelper(std::function<void()> task)
{
    Helpers &h = helpers();
    const std::lock_guard lock(h.mutex);
    // Every helper is made with the first task and kept. Making a thread waits for the dynamic
    // loader, which a plugin being loaded (a video's, on a thread of its own) may hold for long;
    // a helper made later would make its caller wait with it: the main thread painting, or the
    // archive's writer, for which a quit waits.
    while (h.started < kMostHelpers) {
        try {
            std::thread(serve, std::ref(h)).detach();
            ++h.started;
        } catch (...) {
            break;
        }
    }
    if (h.started == 0)
        return false;
    h.tasks.push_back(std::move(task));
    h.wake.notify_one();
    return true;
}

}  // namespace sw::detail

namespace sw {

BackgroundThread::BackgroundThread() : m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
    m_pool->setExpiryTimeout(-1);
}

BackgroundThread::~BackgroundThread() = default;

void BackgroundThread::start(std::function<void()> task)
{
    m_pool->start([task = std::move(task)] {
        // Once for the thread: the pool keeps it for good.
        thread_local const bool batch = [] {
            const sched_param none = {};
            return ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &none) == 0;
        }();
        (void)batch;
        task();
    });
}

void BackgroundThread::waitForDone() { m_pool->waitForDone(); }

}  // namespace sw
