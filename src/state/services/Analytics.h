#pragma once
// Analytics events. Every event the game logs goes through the installed sink;
// until one is installed the sink writes nothing, so headless runs, tests and
// the window log nothing anywhere. An event has a name and at most one string
// parameter. Tests install a RecordingAnalytics to see what was logged.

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

    static void LogEvent(std::string_view name) { Get().Log(name, {}, {}); }
    static void LogEvent(std::string_view name, std::string_view param, std::string_view value) {
        Get().Log(name, param, value);
    }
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

}  // namespace mh
