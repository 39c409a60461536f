/*
 * Keeps the moment the loaded world was left, read from a key that ends in the world number, and
 * writes the current time under keys the caller picks. World 1 is assumed while there is no game
 * manager.
 */
#include "core/TimeControl.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"

namespace mh {

std::int64_t TimeControl::m_timeQuit = 0;
bool TimeControl::m_isX2Earning = false;

void TimeControl::GameAppear() {
    ReloadTimeQuit();
}

void TimeControl::ReloadTimeQuit() {
    int world = GameManager::Instance() ? GameManager::Instance()->m_idScene : 1;
    std::string text = plat::PlayerPrefs::GetString("TimeQuit" + std::to_string(world), "");
    std::int64_t ms = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // Text that is empty, does not start with a number or overflows 64 bits counts as now.
    m_timeQuit = (ec == std::errc() && !text.empty()) ? ms : plat::WallClock::UtcNowMs();
}

void TimeControl::WriteTimestamp(std::string_view key) {
    plat::PlayerPrefs::SetString(key, std::to_string(plat::WallClock::UtcNowMs()));
}

}  // namespace mh
