/*
 * Sends each message to one replaceable sink, with a single mutex covering both the writes and the
 * swap of sinks.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace plat {
namespace {

std::mutex g_mutex;

void DefaultSink(LogLevel level, std::string_view msg) {
    const char* tag = level == LogLevel::Error     ? "error"
                      : level == LogLevel::Warning ? "warning"
                                                   : "info";
    // A string_view need not end in a zero, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(msg.size()), msg.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

// The sink runs with the lock held and std::mutex is not recursive, so a sink must not log or call
// SetSink itself.
void Log::Write(LogLevel level, std::string_view msg) {
    std::lock_guard lock(g_mutex);
    CurrentSink()(level, msg);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    Sink old = CurrentSink();
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return old;
}

}  // namespace plat
