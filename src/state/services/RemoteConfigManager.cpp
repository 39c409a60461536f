/*
 * Fetches numbers by key from a replaceable source on a worker thread and answers lookups from
 * them, falling back on the defaults. FetchData starts the thread, which runs the source and hands
 * its result to FetchComplete; there the values join the active map and the callback runs. Lookups
 * may come from other threads meanwhile, so both value maps are used under m_mutex. The installed
 * source is shared by the whole process under its own lock, and each manager copies it when made.
 */
#include "services/RemoteConfigManager.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>

#include "nlohmann/json.hpp"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/WallClock.h"

namespace mh {
namespace {

/// A moment for the log: "2026-12-27 03:48:46 UTC", which reads the same
/// everywhere (the stored dates keep their own format).
std::string IsoTime(std::int64_t ms) {
    // Whole seconds only: 1500 ms gives "1970-01-01 00:00:01 UTC".
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

std::mutex g_sourceMutex;
// Callers hold g_sourceMutex while they use the returned reference.
RemoteConfigManager::Source& InstalledSource() {
    static RemoteConfigManager::Source source;
    return source;
}

}  // namespace

RemoteConfigManager::RemoteConfigManager() {
    std::lock_guard lock(g_sourceMutex);
    m_source = InstalledSource() ? InstalledSource() : Source(&FetchLocalFile);
}

RemoteConfigManager::~RemoteConfigManager() {
    // The thread works on this object, and destroying a joinable std::thread terminates the
    // program, so the join must come first.
    WaitForFetch();
}

void RemoteConfigManager::SetSource(Source source) {
    std::lock_guard lock(g_sourceMutex);
    InstalledSource() = std::move(source);
}

RemoteFetch RemoteConfigManager::FetchLocalFile(double) {
    RemoteFetch r;
    std::ifstream in(plat::Application::persistentDataPath() + "/remote-config.json");
    if (!in) return r;  // no file: nothing fetched, the defaults stay
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed or empty text gives a discarded value, which is no object and
    // so ends as Faulted below, like an array would.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        r.completion = CloudCompletion::Faulted;
        r.status = LastFetchStatus::Failure;
        return r;
    }
    // Other types are dropped without failing the fetch: {"a": 60, "b": "x"} yields only a = 60.
    for (auto& [key, value] : j.items())
        if (value.is_number()) r.values[key] = value.get<double>();
    return r;
}

void RemoteConfigManager::SetupDefaultConfigs(const std::map<std::string, double>& defaults) {
    std::lock_guard lock(m_mutex);
    m_defaults = defaults;
}

void RemoteConfigManager::FetchData(std::function<void()> callback) {
    if (m_fetch.joinable()) return;
    m_FetchSuccessCallback = std::move(callback);
    plat::Log::Info("Fetching data...");
    // The clock is read here: tests set it on the main thread.
    const std::int64_t now = plat::WallClock::UtcNowMs();
    m_fetch = std::thread([this, now] {
        RemoteFetch task = m_source(0);
        if (task.fetchTimeMs == 0) task.fetchTimeMs = now;
        FetchComplete(task);
    });
}

void RemoteConfigManager::WaitForFetch() {
    if (m_fetch.joinable()) m_fetch.join();
}

void RemoteConfigManager::FetchComplete(const RemoteFetch& task) {
    if (task.completion == CloudCompletion::Cancelled)
        plat::Log::Info("Fetch canceled.");
    else if (task.completion == CloudCompletion::Faulted)
        plat::Log::Info("Fetch encountered an error.");
    else
        plat::Log::Info("Fetch completed successfully!");
    switch (task.status) {
        case LastFetchStatus::Success: {
            {
                // Fetch and activate: the fetched values take over.
                std::lock_guard lock(m_mutex);
                // Merged key by key: an active value that this fetch lacks stays in force.
                for (auto& [key, value] : task.values) m_active[key] = value;
            }
            plat::Log::Info("Remote data loaded and ready (last fetch time " +
                            IsoTime(task.fetchTimeMs) + ").");
            // Runs after the lock is released: m_mutex is not recursive, so a callback that reads
            // a value would otherwise deadlock.
            if (m_FetchSuccessCallback) m_FetchSuccessCallback();
            break;
        }
        case LastFetchStatus::Failure:
            if (task.reason == FetchFailureReason::Throttled)
                plat::Log::Info("Fetch throttled until " + IsoTime(task.throttleEndMs));
            else
                plat::Log::Info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Pending:
            plat::Log::Info("Latest Fetch call still pending.");
            break;
    }
}

RemoteConfigValue RemoteConfigManager::GetValues(const std::string& key) const {
    return {Find(key).value_or(0)};
}

std::optional<double> RemoteConfigManager::Find(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_active.find(key); it != m_active.end()) return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return std::nullopt;
}

}  // namespace mh
