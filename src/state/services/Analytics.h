#pragma once
// Analytics events. Every event the game logs goes through one gate, then
// the installed sink. An event has a name and at most one string parameter.
//
// The gate: with the cloud start-up's query installed (the game installs it
// at boot, CloudManager::InstallAnalyticsGate), an event is dropped, not
// queued, until the scene's cloud start-up has finished, except
// "day_started_" + d with d <= 60 and "diamond_used" with "offline_x5".
// "day_started_" + d with d > 60 is never logged. Without the query (tests,
// tools) every other event passes.
//
// Sinks: until one is installed the sink writes nothing. The game installs
// a JsonLinesAnalytics, one JSON line per event in analytics.jsonl in the
// data folder; tests install a RecordingAnalytics to see what was logged.

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

class Analytics {
  public:
    virtual ~Analytics() = default;

    /// One event; `param` and `value` are empty for an event without a parameter.
    virtual void Log(std::string_view /*name*/, std::string_view /*param*/,
                     std::string_view /*value*/) {}

    /// The installed sink, or one that writes nothing.
    static Analytics& Get();
    /// Installs `sink` (not owned); null puts back the one writing nothing.
    static void Install(Analytics* sink);

    static void LogEvent(std::string_view name) { LogEvent(name, {}, {}); }
    static void LogEvent(std::string_view name, std::string_view param, std::string_view value);

    /// The gate's exceptions: logged also before the start-up has finished.
    static bool LoggedBeforeStartup(std::string_view name, std::string_view param,
                                    std::string_view value);
    /// Whether the gate lets the event through now.
    static bool Passes(std::string_view name, std::string_view param, std::string_view value);
    /// The cloud start-up's state the gate follows; null: none (all pass).
    static void SetStartupQuery(bool (*startupDone)());
};

/// Keeps every event in memory: the name, or "name param=value".
class RecordingAnalytics : public Analytics {
  public:
    std::vector<std::string> logged;
    void Log(std::string_view name, std::string_view param, std::string_view value) override {
        std::string line(name);
        if (!param.empty()) line += " " + std::string(param) + "=" + std::string(value);
        logged.push_back(std::move(line));
    }
};

/// Appends one JSON object a line to a file: {"time": UTC date text,
/// "event": name[, "params": {param: value}]}. A file that cannot be opened
/// logs one warning and the events go nowhere.
class JsonLinesAnalytics : public Analytics {
  public:
    static constexpr const char* kDefaultFile = "analytics.jsonl";
    explicit JsonLinesAnalytics(std::string file);
    void Log(std::string_view name, std::string_view param, std::string_view value) override;
    const std::string& file() const { return m_file; }

  private:
    std::mutex m_mutex;
    std::string m_file;
    std::ofstream m_out;
    bool m_warned = false;
};

}  // namespace mh
