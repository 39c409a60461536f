/*
 * Puts every logged event through one gate and hands what passes to the single installed sink.
 * LogEvent asks Passes, which tries the day limit, then the exceptions, then the start-up query,
 * and calls Log on whatever Get returns. The sink and the query are shared by the whole process;
 * the query is atomic and the sink a plain pointer, so Install belongs before other threads log.
 * JsonLinesAnalytics opens its file at the first event and writes under its own mutex.
 */
#include "services/Analytics.h"

#include <atomic>
#include <charconv>

#include "nlohmann/json.hpp"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/WallClock.h"

namespace mh {
namespace {

Analytics*& Installed() {
    static Analytics* sink = nullptr;
    return sink;
}

std::atomic<bool (*)()> g_startupDone{nullptr};

constexpr std::string_view kDayStarted = "day_started_";

/// The day of a "day_started_" event, or -1 for another name.
int DayOfDayStarted(std::string_view name) {
    if (name.substr(0, kDayStarted.size()) != kDayStarted) return -1;
    std::string_view digits = name.substr(kDayStarted.size());
    int day = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), day);
    // The whole rest has to be a number: "day_started_7" gives 7, while "day_started_7x" or an
    // empty rest gives -1.
    return ec == std::errc() && end == digits.data() + digits.size() ? day : -1;
}

}  // namespace

Analytics& Analytics::Get() {
    static Analytics nothing;
    Analytics* s = Installed();
    return s ? *s : nothing;
}

void Analytics::Install(Analytics* sink) {
    Installed() = sink;
}

void Analytics::SetStartupQuery(bool (*startupDone)()) {
    g_startupDone = startupDone;
}

bool Analytics::LoggedBeforeStartup(std::string_view name, std::string_view param,
                                    std::string_view value) {
    int day = DayOfDayStarted(name);
    if (day >= 0) return day <= 60;
    return name == "diamond_used" && param == "placement" && value == "offline_x5";
}

bool Analytics::Passes(std::string_view name, std::string_view param, std::string_view value) {
    // Tested first, because a finished start-up would otherwise let day 61 through. Other names
    // give -1 and go on.
    if (DayOfDayStarted(name) > 60) return false;
    if (LoggedBeforeStartup(name, param, value)) return true;
    bool (*done)() = g_startupDone;
    return !done || done();
}

void Analytics::LogEvent(std::string_view name, std::string_view param, std::string_view value) {
    if (Passes(name, param, value)) Get().Log(name, param, value);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string file) : m_file(std::move(file)) {}

void JsonLinesAnalytics::Log(std::string_view name, std::string_view param,
                             std::string_view value) {
    nlohmann::ordered_json line;
    line["time"] = plat::DateText::Format(plat::WallClock::UtcNowMs());
    line["event"] = name;
    if (!param.empty()) line["params"][std::string(param)] = value;
    std::lock_guard lock(m_mutex);
    if (!m_out.is_open()) m_out.open(m_file, std::ios::app);
    if (!m_out) {
        if (!m_warned)
            plat::Log::Warning("analytics: cannot write " + m_file + "; events are not kept");
        m_warned = true;
        return;
    }
    // Invalid UTF-8 in a name or value is replaced; the default handler would throw.
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
}

}  // namespace mh
