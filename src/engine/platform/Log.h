#pragma once
// The engine's log: information, warnings and errors go to one sink.
// The default sink writes to standard error; tests and tools may replace it.

#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    /// Replaces the sink; an empty function restores the default. Returns the old one.
    static Sink SetSink(Sink sink);
};

}  // namespace plat
