#pragma once
// Analytics events. Recorded in memory until a sink is configured.

#include <string>
#include <string_view>
#include <vector>

namespace mh {

struct Analytics {
    static void LogEvent(std::string_view name) { Logged().emplace_back(name); }
    static std::vector<std::string>& Logged() {
        static std::vector<std::string> events;
        return events;
    }
};

}  // namespace mh
