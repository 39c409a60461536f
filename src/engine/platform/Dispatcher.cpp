#include "platform/Dispatcher.h"

#include <deque>
#include <mutex>

namespace plat {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> fn) {
    std::lock_guard lock(g_mutex);
    Queue().push_back(std::move(fn));
}

void MainThreadDispatcher::Drain() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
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
