#pragma once
// Resumable routines on C++20 coroutines.
//
// A routine is a member function returning plat::Routine that co_awaits waits:
//
//   plat::Routine Teller::CoServe() {
//       co_await plat::WaitForSeconds(2.5f);     // scaled game seconds
//       co_await plat::NextFrame();              // resumes after next frame's updates
//       co_await plat::WaitUntil([this] { return m_ready; });
//       co_await CoWalkOut();                    // runs a sub-routine to its end
//   }
//
// Component::StartCoroutine runs it synchronously to its first wait and hands
// it to the scheduler, which resumes it in its frame phase:
//   physics step -> PhysicsStep waits; after updates -> NextFrame, seconds,
//   real seconds and WaitUntil; at the end of the frame -> EndOfFrame.
// A routine belongs to its component: it stops (its frame is destroyed, never
// resumed) when the component is destroyed or its object deactivated, or on
// StopCoroutine / StopAllCoroutines. Routines never outlive their owner.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace plat {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, PhysicsStep, Until };

/// The wait state shared by a routine and the sub-routines it awaits.
struct RoutineState {
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;           ///< for Seconds (scaled time) and RealSeconds (unscaled)
    std::function<bool()> until;   ///< for Until
    std::coroutine_handle<> leaf;  ///< the innermost running frame, resumed next
    bool finished = false;
    std::int64_t frame = 0;  ///< frame in which the wait began
};

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                if (p.state) p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle handle() const { return m_handle; }

    /// Awaiting a routine runs it as a sub-routine: the caller continues when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
            auto& cp = caller.promise();
            child.promise().state = cp.state;
            child.promise().parent = caller;
            cp.state->leaf = child;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() & { return Awaiter{m_handle}; }
    Awaiter operator co_await() && { return Awaiter{m_handle}; }

  private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace detail {
/// Base of the wait awaiters: records the wait in the routine's shared state.
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    template <typename P>
    void Record(std::coroutine_handle<P> h) {
        state = h.promise().state;
        state->frame = FrameNow();
    }
    RoutineState* state = nullptr;
    static std::int64_t FrameNow();
};
double ScaledTimeNow();
double UnscaledTimeNow();
}  // namespace detail

/// Waits `seconds` of scaled game time (stretched by the time scale).
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        Record(h);
        state->kind = WaitKind::Seconds;
        state->resumeAt = detail::ScaledTimeNow() + seconds;
    }
};

/// Waits `seconds` of real (unscaled) time.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        Record(h);
        state->kind = WaitKind::RealSeconds;
        state->resumeAt = detail::UnscaledTimeNow() + seconds;
    }
};

/// Resumes after the next frame's updates.
struct NextFrame : detail::WaitAwaiter {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        Record(h);
        state->kind = WaitKind::NextFrame;
    }
};

/// Resumes at the end of the current frame (or of the next, when already past it).
struct EndOfFrame : detail::WaitAwaiter {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        Record(h);
        state->kind = WaitKind::EndOfFrame;
    }
};

/// Resumes after the next physics step.
struct PhysicsStep : detail::WaitAwaiter {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        Record(h);
        state->kind = WaitKind::PhysicsStep;
    }
};

/// Resumes, checked once per frame after updates, as soon as `pred` is true.
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred && pred(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        Record(h);
        state->kind = WaitKind::Until;
        state->until = std::move(pred);
    }
};

/// Resumes once `pred` is false.
inline WaitUntil WaitWhile(std::function<bool()> pred) {
    return WaitUntil([p = std::move(pred)] { return !p(); });
}

/// Identifies a started routine, for StopCoroutine.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace plat
