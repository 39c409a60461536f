#pragma once
// The fixed minutes of the game day at which the day's schedule fires.
// A minute m reads as the clock time m / 60 : m % 60; a day has 1440 minutes.

namespace mh {

struct TimeCountEvent {
    static constexpr int m_Reset_Time = 1440;         ///< 24:00, wrap to minute 0
    static constexpr int m_Start_Event_Night = 60;    ///< 01:00, night-intruder window opens
    static constexpr int m_End_Event_Night = 270;     ///< 04:30, night-intruder window closes
    static constexpr int m_Start_day_Time = 330;      ///< 05:30, day start
    static constexpr int m_Start_Move_Working = 365;  ///< 06:05, staff walk to work
    static constexpr int m_Start_Working = 420;       ///< 07:00, work starts
    static constexpr int m_Return_Items = 480;        ///< 08:00, items returned
    static constexpr int m_Start_Event_Day = 720;     ///< 12:00, the day's incident
    static constexpr int m_Start_Night_Time = 1080;   ///< 18:00, night
    static constexpr int m_End_Print_Money = 1350;    ///< 22:30, printing ends
};

}  // namespace mh
