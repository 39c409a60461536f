/*
 * Turns the command line into an Options value, or into an error text for the caller. ParseOptions
 * walks the words once from left to right, checks each flag's value as it meets it and gives up at
 * the first bad one. Rules that involve several flags are checked after the walk, so the order of
 * the flags does not matter to them. The usage text and the language error take their language
 * codes from the same list that the game's LocalizeManager supplies.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "core/LocalizeManager.h"
#include "platform/DateText.h"

namespace app {
namespace {

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
    // from_chars accepts no leading space or plus sign, and a minus only for signed types. It
    // reports a number too large for T through ec. The end test refuses trailing text: "12x" stops
    // at the x. By then out already holds 12, so a caller must not use out after a false.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string LanguageList() {
    std::string out;
    for (std::string_view code : mh::LocalizeManager::LanguageCodes()) {
        if (!out.empty()) out += ' ';
        out += code;
    }
    return out;
}

}  // namespace

std::optional<std::int64_t> ParseDateFlag(std::string_view text) {
    // Reads exactly n digits from index at into out; false at the first character that is not a
    // digit.
    auto digits = [&](size_t at, size_t n, int& out) {
        if (at + n > text.size()) return false;
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    // Only the lengths of "2024-02-29" and "2024-02-29T08:30" pass, so the fixed indexes below lie
    // inside the text: separators at 4, 7, 10 and 13, hour at 11, minute at 14.
    if (text.size() != 10 && text.size() != 16) return std::nullopt;
    plat::DateText::Civil c;
    if (!digits(0, 4, c.year) || text[4] != '-' || !digits(5, 2, c.month) || text[7] != '-' ||
        !digits(8, 2, c.day))
        return std::nullopt;
    if (text.size() == 16 &&
        (text[10] != 'T' || !digits(11, 2, c.hour) || text[13] != ':' || !digits(14, 2, c.minute)))
        return std::nullopt;
    // The month's range is tested before DaysInMonth is called with it, so that call gets only 1
    // to 12. The digits cannot be negative, which is why hour and minute need only an upper bound.
    if (c.year < 1970 || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > plat::DateText::DaysInMonth(c.year, c.month) || c.hour > 23 || c.minute > 59)
        return std::nullopt;
    return plat::DateText::FromCivil(c);
}

std::string Usage() {
    // The defaults and limits named here are plain text. A change to a flag in ParseOptions, or to
    // a default, has to be repeated by hand.
    return "usage: moneyhall [--headless] [--autoplay] [--days N] [--world N|event] [--seed N]\n"
           "                 [--away MINUTES] [--date YYYY-MM-DD[THH:MM]]\n"
           "                 [--data-dir PATH] [--data-root PATH] [--report FILE] [--bench]\n"
           "                 [--quiet] [--verbose] [--no-tutorial]\n"
           "                 [--screenshot FILE] [--frames N] [--size WxH] [--input FILE]\n"
           "                 [--language CODE] [--kill-at-frame N] [--stuck-check]\n"
           "  --headless       run without a window, as fast as the CPU allows\n"
           "                   (also the fallback when no window can open)\n"
           "  --autoplay       a player stand-in buys, hires, unlocks and answers popups\n"
           "                   (one action a game minute at most; headless or in the window)\n"
           "  --days N         game days to run headless, then exit (default 3)\n"
           "  --world N        developer shortcut: play bank N (1 to 4) instead of the saved\n"
           "                   one, skipping the world map's locks (a player travels by the map);\n"
           "                   --world event joins the seasonal event of the start's date\n"
           "                   (--date) without its requirements and plays inside it\n"
           "  --seed N         seed of the random source (default 1)\n"
           "  --away MINUTES   start as if away that long (headless: every night too)\n"
           "  --date YYYY-MM-DD[THH:MM]  developer flag: start as if network time (UTC)\n"
           "                   said so; the event calendar follows it\n"
           "  --data-dir PATH  the player's data folder (default $XDG_DATA_HOME/moneyhall)\n"
           "  --data-root PATH the game's data files (default: the data/ folder of the build)\n"
           "  --report FILE    write one JSON line per game day (see app/DayReport.h)\n"
           "  --bench          print simulated game days per second of wall time\n"
           "  --quiet          print nothing for each day\n"
           "  --verbose        print the start-up steps and each day's schedule too\n"
           "  --no-tutorial    bank 1 starts with its tutorial set aside (no day scripts)\n"
           "  --kill-at-frame N  headless developer flag: end the process N frames into\n"
           "                   play as if it were killed (for restart tests)\n"
           "  --screenshot FILE  window: write a PNG of the window after --frames frames\n"
           "                   (default 300) and exit\n"
           "  --frames N       window: play N frames (one game step each), then exit\n"
           "  --size WxH       window: its size in pixels (default: from the display)\n"
           "  --input FILE     window: play the timed taps, drags, wheel turns and keys of FILE\n"
           "  --language CODE  developer: play in this language instead of the system one\n"
           "                   (" +
           LanguageList() +
           ")\n"
           "  --stuck-check    headless: at the end list the walking characters that stood\n"
           "                   more than 10 s short of their target; exit 4 if any did\n";
}

// An empty result has two meanings, told apart by error: a message for a bad command line, an
// empty string for a request for help.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // A flag's value is the next word: never empty, and never the next
        // flag (`--report --quiet` would write the report to "--quiet").
        auto value = [&](std::string_view& out) {
            // On success i moves onto the value, and the loop's own step then passes it. On
            // failure error is already set, so the callers below just return nullopt.
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            const std::string_view next = argv[i + 1];
            // Only a double dash marks a flag. A single dash gets through, so "--seed -5" works
            // and "--days -5" is refused by its own range check with a fitting message.
            if (next.starts_with("--")) {
                error = std::string(a) + " needs a value, not the flag '" + std::string(next) + "'";
                return false;
            }
            if (next.empty()) {
                // An empty folder would quietly mean the default one.
                error = a == "--data-dir"
                            ? "--data-dir needs a folder; leave the flag out for the default"
                            : std::string(a) + " needs a value, not an empty one";
                return false;
            }
            out = next;
            ++i;
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--has-window") {
            o.hasWindowProbe = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-tutorial") {
            o.noTutorial = true;
        } else if (a == "--stuck-check") {
            o.stuckCheck = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--days") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.days) || o.days < 1) {
                error = "--days takes a whole number of at least 1, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--world") {
            int w = 0;
            if (!value(v)) return std::nullopt;
            // The last --world wins. Each form clears the other, so a bank number and the event
            // are never both set: "--world 2 --world event" ends with the event and no number.
            if (v == "event") {
                o.eventWorld = true;
                o.world.reset();
            } else if (!ParseNumber(v, w) || w < 1 || w > 4) {
                error = "--world takes a bank number from 1 to 4 or 'event', not '" +
                        std::string(v) + "'";
                return std::nullopt;
            } else {
                o.world = w;
                o.eventWorld = false;
            }
        } else if (a == "--date") {
            if (!value(v)) return std::nullopt;
            o.date = ParseDateFlag(v);
            if (!o.date) {
                error = "--date takes a date as YYYY-MM-DD or YYYY-MM-DDTHH:MM (UTC), not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--away") {
            int m = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, m) || m < 0 || m > kMaxAwayMinutes) {
                error = "--away takes minutes from 0 to " + std::to_string(kMaxAwayMinutes) +
                        ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
            // Zero is accepted and stored, but the headless run acts on it at night only when it
            // is above 0.
            o.awayMinutes = m;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // A negative seed is a seed too: its bits seed the source.
            std::int64_t negative = 0;
            // The unsigned reading comes first because a signed one would refuse seeds from 2^63
            // up. "-1" fails here on its minus, is read as signed below and becomes 2^64 - 1. The
            // empty branch is the success case, as the seed is already stored.
            if (ParseNumber(v, o.seed)) {
            } else if (ParseNumber(v, negative)) {
                o.seed = static_cast<std::uint64_t>(negative);
            } else {
                error = "--seed takes a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--data-root") {
            if (!value(v)) return std::nullopt;
            o.dataRoot = v;
        } else if (a == "--report") {
            if (!value(v)) return std::nullopt;
            o.reportPath = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshotPath = v;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.frames) || o.frames < 1) {
                error = "--frames takes a whole number of at least 1, not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--kill-at-frame") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.killAtFrame) || o.killAtFrame < 1) {
                error = "--kill-at-frame takes a whole number of at least 1, not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1280x720" gives 1280 and 720. In "1280x720x2" the second
            // part is "720x2", which ParseNumber refuses. Both bounds are inclusive, and the sizes
            // are compared only after both parts have parsed.
            auto x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
                !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 ||
                o.windowHeight < 64 || o.windowWidth > 8192 || o.windowHeight > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels, 64 to 8192 each, not '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--input") {
            if (!value(v)) return std::nullopt;
            o.inputPath = v;
        } else if (a == "--language") {
            if (!value(v)) return std::nullopt;
            std::string code(v);
            // Only the letters a to z are raised, without the locale, so "en" and "EN" are the
            // same code. The error quotes v, the word as it was typed.
            for (char& c : code)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!mh::LocalizeManager::IsLanguageCode(code)) {
                error =
                    "--language takes one of " + LanguageList() + ", not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.language = code;
        } else if (a == "--help" || a == "-h") {
            // Help ends the walk at once: flags after it are not looked at, while a bad flag
            // before it has already returned its own error.
            error = "";
            return std::nullopt;
        } else {
            error = "unknown flag '" + std::string(a) + "'";
            return std::nullopt;
        }
    }
    // Zero frames stands for no --frames here, since the flag itself refuses anything below 1. An
    // explicit count is therefore kept, wherever it stood on the command line.
    if (!o.screenshotPath.empty() && o.frames == 0) o.frames = kDefaultScreenshotFrames;
    if (!o.headless && o.killAtFrame > 0) {
        error = "--kill-at-frame is for headless runs; add --headless";
        return std::nullopt;
    }
    // A width above 0 shows that --size was given, as the flag accepts nothing under 64.
    if (o.headless && (!o.screenshotPath.empty() || o.windowWidth > 0 || !o.inputPath.empty())) {
        error = "--screenshot, --size and --input need the window; leave out --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
