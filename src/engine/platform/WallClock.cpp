/*
 * Answers time queries from the system clock or, while g_fixed is set, from a stored time and
 * offset. Following frames is a fixed clock whose stored time FrameStepped keeps rewriting.
 */
#include "platform/WallClock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace plat {
namespace {
std::atomic<bool> g_fixed{false};
std::atomic<std::int64_t> g_fixedMs{0};
std::atomic<int> g_fixedOffset{0};
std::atomic<bool> g_followFrames{false};
// Touched only by the thread that steps the engine.
std::int64_t g_followStart = 0;
double g_followSeconds = 0;
}  // namespace

std::int64_t WallClock::UtcNowMs() {
    if (g_fixed) return g_fixedMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int WallClock::LocalOffsetMinutes(std::int64_t utcMs) {
    if (g_fixed) return g_fixedOffset;
    std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

void WallClock::SetFixed(std::int64_t utcMs, int localOffsetMinutes) {
    // Following stops first, and g_fixed is set last, so a thread that sees the switch from the
    // system clock also sees the new time and offset.
    g_followFrames = false;
    g_fixedMs = utcMs;
    g_fixedOffset = localOffsetMinutes;
    g_fixed = true;
}

void WallClock::Advance(std::int64_t ms) {
    if (g_fixed) g_fixedMs += ms;
}

void WallClock::FollowFrames(std::int64_t utcMs) {
    // Read before SetFixed, since a fixed clock only returns its stored offset. The offset then
    // stays the same for the whole run.
    const int offset = LocalOffsetMinutes(utcMs);
    SetFixed(utcMs, offset);
    g_followStart = utcMs;
    g_followSeconds = 0;
    g_followFrames = true;
}

void WallClock::FrameStepped(double seconds) {
    if (!g_followFrames) return;
    // The running total is rounded, not each frame: at 60 frames a second, rounding 16.67 ms to 17
    // each time would gain 20 ms every second.
    g_followSeconds += seconds;
    g_fixedMs = g_followStart + std::llround(g_followSeconds * 1000.0);
}

void WallClock::UseSystem() {
    g_followFrames = false;
    g_fixed = false;
}
bool WallClock::IsFixed() {
    return g_fixed;
}

}  // namespace plat
