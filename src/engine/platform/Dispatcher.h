#pragma once
// Main-thread dispatch queue: callbacks that arrive on other threads (network,
// services) are queued here and run at the start of the next frame, so game
// state is only ever touched on the main thread.

#include <functional>

namespace plat {

class MainThreadDispatcher {
  public:
    /// Thread-safe.
    static void Enqueue(std::function<void()> fn);
    /// Runs everything queued so far, in order (main thread; the engine calls it).
    static void Drain();
    static void Clear();
    static size_t Pending();
};

}  // namespace plat
