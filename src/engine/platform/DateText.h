#pragma once
// Date-time text in the en-US default form, written and read without the C or
// C++ locale: "M/d/yyyy h:mm:ss AM" ("3/7/2024 1:05:09 PM"), the form the save
// format stores timestamps in.
//
// Instants are milliseconds since 1970-01-01 00:00 UTC (WallClock's unit).
// The text carries whole seconds and no zone: the game writes universal time,
// so a time-zone or daylight-saving change never moves a saved moment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::DateText {

/// The en-US text of the instant, seconds truncated toward the past.
/// Years outside 1 to 9999 are clamped to those bounds.
std::string Format(std::int64_t utcMs);

/// Reads a date-time text leniently: the date as M/d/yyyy (one or two digits
/// for month and day; a two-digit year means 2000 to 2049 or 1950 to 1999) or
/// as yyyy-MM-dd; then optionally, after spaces (or "T" after the ISO form), a
/// time H:mm, H:mm:ss or H:mm:ss.fff, with an optional AM/PM marker in any
/// case (hour 0 to 12 with the marker, 0 to 23 without) and an optional "Z".
/// Spaces around the text are ignored. A date alone means its midnight.
/// Returns nothing for any other text or an impossible date or time.
std::optional<std::int64_t> Parse(std::string_view text);

struct Civil {
    int year = 1970, month = 1, day = 1;  ///< month 1 to 12, day 1 to 31
    int hour = 0, minute = 0, second = 0;
};
/// The calendar fields of an instant (proleptic Gregorian calendar).
Civil ToCivil(std::int64_t ms);
/// The instant of the calendar fields; fields are not checked.
std::int64_t FromCivil(const Civil& c);
/// Days in that month of that year (0 for a month outside 1 to 12).
int DaysInMonth(int year, int month);

}  // namespace plat::DateText
