#pragma once
// The device's wall clock, behind one interface so tests can set it.
// Used for offline earnings, daily resets and the event calendar; never for
// game-logic timing (that counts frames).

#include <cstdint>
#include <functional>

namespace plat {

struct WallClock {
    /// Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t UtcNowMs();
    /// Offset of local time from UTC in minutes, at the given instant.
    static int LocalOffsetMinutes(std::int64_t utcMs);
    static std::int64_t LocalNowMs() {
        std::int64_t u = UtcNowMs();
        return u + static_cast<std::int64_t>(LocalOffsetMinutes(u)) * 60000;
    }

    /// Tests: freeze the clock at `utcMs` with a fixed local offset.
    static void SetFixed(std::int64_t utcMs, int localOffsetMinutes = 0);
    static void Advance(std::int64_t ms);
    /// A run that steps frames as fast as it can (headless, a recording):
    /// the clock starts at `utcMs` and moves on by each frame's time
    /// (`FrameStepped`), so what the wall clock decides (research, daily
    /// resets, timed offers) falls where a player playing without a pause
    /// would see it, whatever the machine's speed or load.
    static void FollowFrames(std::int64_t utcMs);
    /// Called by the engine after each step; moves only a clock that follows
    /// frames.
    static void FrameStepped(double seconds);
    /// Back to the real clock.
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace plat
