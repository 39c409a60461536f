/*
 * Holds callbacks in one mutex-guarded queue, which Drain takes over whole and runs in order.
 */
#include "platform/Dispatcher.h"

#include <mutex>
#include <vector>

namespace plat {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    Queue().push_back(std::move(fn));
}

void MainThreadDispatcher::Drain() {
    // Most frames have nothing queued: they take nothing from the heap.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        if (Queue().empty()) return;
        // Callbacks run after the lock is released, since the mutex is not recursive and a
        // callback may call Enqueue; what it adds waits for the next Drain.
        work.swap(Queue());
    }
    for (auto& fn : work)
        if (fn) fn();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(g_mutex);
    Queue().clear();
}

size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(g_mutex);
    return Queue().size();
}

}  // namespace plat
