/*
 * Converts between millisecond instants and date-time text with plain integer arithmetic on days
 * and milliseconds. Format clamps the instant, splits it with ToCivil and joins the fields into
 * text. Parse moves one Reader cursor through ReadDate and ReadTime, which fill a shared Civil,
 * and turns that into an instant with FromCivil. FromCivil computes on whatever it is given, so
 * Parse checks the ranges first.
 */
#include "platform/DateText.h"

#include <algorithm>
#include <cctype>

namespace plat::DateText {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months of the year before, so a leap day falls at the end of
    // the shifted year and the day formula needs no leap case.
    y -= m <= 2;
    // Division truncates toward zero; the 399 makes it round down, so year -1 gives era -1 and yoe
    // 399, not a negative yoe.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For doe 1460, the leap day ending the fourth
    // year, 1459 / 365 gives 3; a bare 1460 / 365 would give 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// A small cursor over the text.
struct Reader {
    std::string_view t;
    size_t i = 0;
    bool done() const { return i >= t.size(); }
    char peek() const { return done() ? '\0' : t[i]; }
    bool eat(char c) {
        if (peek() != c) return false;
        ++i;
        return true;
    }
    void spaces() {
        while (!done() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    }
    // Reads minDigits..maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& out) {
        // Digits past maxDigits stay unread: in "1:234" the minute is 23, and Parse then refuses
        // the text for the leftover 4.
        int n = 0, v = 0;
        while (n < maxDigits && !done() && t[i] >= '0' && t[i] <= '9') {
            v = v * 10 + (t[i] - '0');
            ++i;
            ++n;
        }
        out = v;
        return n >= minDigits;
    }
    // w must be in capitals, as only the text is raised. The cursor moves on a full match alone,
    // so ReadTime can try PM after AM.
    bool word(std::string_view w) {
        if (t.size() - i < w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(t[i + k])) != w[k]) return false;
        i += w.size();
        return true;
    }
};

bool ReadDate(Reader& r, Civil& c, bool& iso) {
    size_t start = r.i;
    int a = 0;
    if (!r.number(1, 4, a)) return false;
    if (r.i - start == 4 && r.eat('-')) {
        iso = true;
        c.year = a;
        return r.number(1, 2, c.month) && r.eat('-') && r.number(1, 2, c.day);
    }
    if (r.i - start > 2 || !r.eat('/')) return false;
    c.month = a;
    if (!r.number(1, 2, c.day) || !r.eat('/')) return false;
    size_t y0 = r.i;
    if (!r.number(2, 4, c.year)) return false;
    // The digit count, not the value, picks the century: "49" becomes 2049, "0049" stays year 49.
    size_t yd = r.i - y0;
    if (yd == 3) return false;
    if (yd == 2) c.year += c.year <= 49 ? 2000 : 1900;
    return true;
}

bool ReadTime(Reader& r, Civil& c) {
    if (!r.number(1, 2, c.hour) || !r.eat(':') || !r.number(2, 2, c.minute)) return false;
    if (r.eat(':')) {
        if (!r.number(2, 2, c.second)) return false;
        if (r.eat('.')) {
            int frac = 0;
            if (!r.number(1, 7, frac)) return false;
        }
    }
    r.spaces();
    bool pm = false, marker = false;
    if (r.word("AM")) {
        marker = true;
    } else if (r.word("PM")) {
        marker = pm = true;
    }
    if (marker) {
        if (c.hour > 12) return false;
        // 12 turns into 0 before PM adds 12, so 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        if (c.hour == 12) c.hour = 0;
        if (pm) c.hour += 12;
    }
    return c.hour <= 23 && c.minute <= 59 && c.second <= 59;
}

}  // namespace

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

Civil ToCivil(std::int64_t ms) {
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // Before 1970 the remainder can be negative: -1 ms gives day 0 and rest -1, corrected to day
    // -1 and 23:59:59.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    Civil c;
    CivilFromDays(days, c.year, c.month, c.day);
    const int secs = static_cast<int>(rest / 1000);
    c.hour = secs / 3600;
    c.minute = secs / 60 % 60;
    c.second = secs % 60;
    return c;
}

std::int64_t FromCivil(const Civil& c) {
    return DaysFromCivil(c.year, c.month, c.day) * kMsPerDay +
           (static_cast<std::int64_t>(c.hour) * 3600 + c.minute * 60 + c.second) * 1000;
}

std::string Format(std::int64_t utcMs) {
    const std::int64_t lo = FromCivil({1, 1, 1, 0, 0, 0});
    const std::int64_t hi = FromCivil({9999, 12, 31, 23, 59, 59});
    Civil c = ToCivil(std::clamp(utcMs, lo, hi));
    int h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    std::string year = std::to_string(c.year);
    year.insert(0, 4 - std::min<size_t>(4, year.size()), '0');
    return std::to_string(c.month) + "/" + std::to_string(c.day) + "/" + year + " " +
           std::to_string(h12) + ":" + two(c.minute) + ":" + two(c.second) +
           (c.hour < 12 ? " AM" : " PM");
}

std::optional<std::int64_t> Parse(std::string_view text) {
    Reader r{text};
    r.spaces();
    Civil c;
    bool iso = false;
    if (!ReadDate(r, c, iso)) return std::nullopt;
    if (c.year < 1 || c.day < 1 || c.day > DaysInMonth(c.year, c.month)) return std::nullopt;
    bool sep = iso && r.eat('T');
    size_t beforeSpaces = r.i;
    r.spaces();
    // A time needs a T or a space before it, so "2024-03-071:05" falls through to the final check
    // and is refused.
    if (!r.done() && (sep || r.i > beforeSpaces)) {
        if (!ReadTime(r, c)) return std::nullopt;
        r.eat('Z');
    } else if (sep) {
        return std::nullopt;
    }
    r.spaces();
    if (!r.done()) return std::nullopt;
    return FromCivil(c);
}

}  // namespace plat::DateText
