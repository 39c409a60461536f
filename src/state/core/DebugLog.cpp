/*
 * Passes messages to the platform log at three levels while an atomic switch is on, appending the
 * context component's object path when it has one.
 */
#include "core/DebugLog.h"

#include <string>

#include "core/GlobalConfig.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace mh {
namespace {
void Write(plat::LogLevel level, std::string_view msg, const plat::Component* context) {
    if (!DebugLog::Enabled()) return;
    if (context && context->gameObject())
        plat::Log::Write(level, std::string(msg) + " (" + context->gameObject()->Path() + ")");
    else
        plat::Log::Write(level, msg);
}
}  // namespace

// The switch is a function-local static: it is initialised on first use, even from another static
// initialiser, and exactly once when two threads arrive together.
std::atomic<bool>& DebugLog::Enabled() {
    static std::atomic<bool> on = GlobalConfig::isDebugMode;
    return on;
}

void DebugLog::Log(std::string_view msg, const plat::Component* c) {
    Write(plat::LogLevel::Info, msg, c);
}
void DebugLog::LogWarning(std::string_view msg, const plat::Component* c) {
    Write(plat::LogLevel::Warning, msg, c);
}
void DebugLog::LogError(std::string_view msg, const plat::Component* c) {
    Write(plat::LogLevel::Error, msg, c);
}

}  // namespace mh
