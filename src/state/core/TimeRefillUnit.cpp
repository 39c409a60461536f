/*
 * Keeps a count and the start of the running step in memory and mirrors both to storage. Load
 * fills the two fields, then CatchUp turns elapsed time into steps; Update repeats that and clears
 * the wait at the cap. Consume and Reset move the step start by their own rules. GetTimeToNextAdd
 * only formats what the last CatchUp left.
 */
#include "core/TimeRefillUnit.h"

#include "core/TimeControl.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"

namespace mh {
namespace {
std::string Two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

TimeRefillUnit::TimeRefillUnit(int refillTime, int maxValue, int defaultValue, std::string key)
    : m_TimeForRefill(refillTime),
      m_MaxVlue(maxValue),
      m_CurrentValue(defaultValue),
      m_DefaultValue(defaultValue),
      m_KeyValue(std::move(key)) {
    // Built from the member, because the parameter `key` has already been moved from.
    m_KeyTime = "LastTimeAdd" + m_KeyValue;
    m_LastTimeChange = plat::WallClock::UtcNowMs();
}

void TimeRefillUnit::Load() {
    m_CurrentValue = plat::PlayerPrefs::GetInt(m_KeyValue, m_DefaultValue);
    m_LastTimeChange = TimeControl::ReadTimestamp(m_KeyTime, plat::WallClock::UtcNowMs());
    CatchUp();
}

void TimeRefillUnit::CatchUp() {
    if (m_CurrentValue >= m_MaxVlue || m_TimeForRefill <= 0) return;
    // Widened before multiplying: as int, the product would overflow above 2,147,483 seconds.
    const std::int64_t stepMs = static_cast<std::int64_t>(m_TimeForRefill) * 1000;
    std::int64_t e = plat::WallClock::UtcNowMs() - m_LastTimeChange;
    // With 10800 s steps, cap 3, count 0 and 25,000,000 ms elapsed, two steps are credited,
    // 3,400,000 ms remain and the wait becomes 10800 - 3400 = 7400 s. Each step is saved with its
    // moved start, so the stored pair always matches.
    while (e >= stepMs && m_CurrentValue < m_MaxVlue) {
        ++m_CurrentValue;
        m_LastTimeChange += stepMs;
        Save();
        e -= stepMs;
    }
    if (m_CurrentValue < m_MaxVlue) m_TimeToNextAdd = m_TimeForRefill - static_cast<int>(e / 1000);
}

void TimeRefillUnit::Update() {
    CatchUp();
    if (m_CurrentValue >= m_MaxVlue) m_TimeToNextAdd = 0;
}

void TimeRefillUnit::Consume() {
    // Tested before the decrement. Below the cap a step is already running, and its start stays
    // put so the progress made is kept.
    if (m_CurrentValue >= m_MaxVlue) {
        // Whole seconds, as the saved text keeps it.
        const std::int64_t now = plat::WallClock::UtcNowMs();
        // The double remainder also rounds down for negative times: -1 gives 999, hence -1000.
        m_LastTimeChange = now - (now % 1000 + 1000) % 1000;
    }
    m_CurrentValue = m_CurrentValue - 1 < 0 ? 0 : m_CurrentValue - 1;
    Save();
}

void TimeRefillUnit::Reset() {
    plat::PlayerPrefs::SetInt(m_KeyValue, m_DefaultValue);
    m_CurrentValue = plat::PlayerPrefs::GetInt(m_KeyValue, m_DefaultValue);
    TimeControl::WriteTimestamp(m_KeyTime, plat::WallClock::UtcNowMs());
    // Read back so that memory holds the value a later Load would get, at the precision of the
    // saved text.
    m_LastTimeChange = TimeControl::ReadTimestamp(m_KeyTime, plat::WallClock::UtcNowMs());
}

void TimeRefillUnit::Save() {
    plat::PlayerPrefs::SetInt(m_KeyValue, m_CurrentValue);
    TimeControl::WriteTimestamp(m_KeyTime, m_LastTimeChange);
}

std::string TimeRefillUnit::GetTimeToNextAdd(int type, std::string_view defValue) const {
    if (m_CurrentValue >= m_MaxVlue) return std::string(defValue);
    const int s = m_TimeToNextAdd;
    // 7325 s gives "02:02:05" here and "122:05" for type 2, whose minutes don't wrap at 60.
    if (type == 3) return Two(s / 3600) + ":" + Two(s / 60 % 60) + ":" + Two(s % 60);
    if (type == 2) return Two(s / 60) + ":" + Two(s % 60);
    return "";
}

}  // namespace mh
