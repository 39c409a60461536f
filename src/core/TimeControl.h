#pragma once
// Saved wall-clock moments of the player: when the world was left, and when
// double earnings end. So far only the quit time, in milliseconds of UTC.

#include <cstdint>
#include <string_view>

namespace mh {

class TimeControl {
  public:
    /// Reads the quit time of the loaded world (now when missing or unreadable).
    static void GameAppear();
    static void ReloadTimeQuit();
    /// Stores now under `key`.
    static void WriteTimestamp(std::string_view key);
    /// The quit time of the loaded world, milliseconds of UTC.
    static std::int64_t m_timeQuit;
    static bool m_isX2Earning;
};

}  // namespace mh
