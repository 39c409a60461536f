#pragma once
// The game's log wrapper: silent unless the debug switch is on.

#include <atomic>
#include <string_view>

namespace plat {
class Component;
}

namespace mh {

struct DebugLog {
    static void Log(std::string_view msg, const plat::Component* context = nullptr);
    static void LogWarning(std::string_view msg, const plat::Component* context = nullptr);
    static void LogError(std::string_view msg, const plat::Component* context = nullptr);
    /// The debug switch; starts at GlobalConfig::isDebugMode. Atomic: the
    /// cloud services' worker threads write debug lines too.
    static std::atomic<bool>& Enabled();
};

}  // namespace mh
