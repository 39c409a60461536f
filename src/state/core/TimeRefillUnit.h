#pragma once
// A counter that gives back one free item per interval of wall-clock time, up
// to a cap: the free chest ("refill_free_chest") and the free event token
// ("refill_free_token"), both 10800 s a step, cap 1, default 1.
//
// Saved as two keys: the count under m_KeyValue (int) and the start of the
// step in progress under m_KeyTime, "LastTimeAdd" + m_KeyValue, as date text
// of universal time. Time away is credited in whole steps; the remainder
// carries over by moving the step start forward, so nothing is lost or
// credited twice however often the counter is updated.
//
// Owners call Load when they start, Update every frame, Consume when the free
// item is taken and Reset when the wait is skipped.

#include <cstdint>
#include <string>
#include <string_view>

namespace mh {

class TimeRefillUnit {
  public:
    int m_TimeForRefill = 0;            ///< seconds per step
    int m_MaxVlue = 0;                  ///< cap of the counter
    int m_CurrentValue = 0;             ///< current count; owners read it directly
    int m_DefaultValue = 0;             ///< value of a new or reset counter
    std::int64_t m_LastTimeChange = 0;  ///< start of the step in progress, ms of UTC
    int m_TimeToNextAdd = 0;            ///< seconds until the next step, for display
    std::string m_KeyValue;
    std::string m_KeyTime;

    TimeRefillUnit() = default;
    /// The count starts at the default value (not the stored one) until Load.
    TimeRefillUnit(int refillTime, int maxValue, int defaultValue, std::string key);

    /// Reads the count (default m_DefaultValue) and the step start (default
    /// now, also for unreadable text), then catches up.
    void Load();
    /// Catches up with the time passed; the wait is 0 once the cap is reached.
    void Update();
    /// Takes one item (never below 0). Taking from a full counter starts the
    /// next step now.
    void Consume();
    /// Back to the default count, with a step starting now.
    void Reset();
    /// Writes the count and the step start.
    void Save();
    /// The wait text: `defValue` when full; else type 3 gives "hh:mm:ss" and
    /// type 2 "mm:ss", each part at least two digits (100 hours stay "100");
    /// other types give "".
    std::string GetTimeToNextAdd(int type, std::string_view defValue) const;

  private:
    void CatchUp();
};

}  // namespace mh
