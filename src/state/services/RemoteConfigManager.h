#pragma once
// The remote configuration: values by key, with compiled defaults in force
// until a fetch is activated. The default source is a local file,
// remote-config.json in the player's data folder (a JSON object of numbers,
// for example {"ads_min_time_config": 60}); without the file the defaults
// stay. A fetch runs on a worker thread of its own and logs its lines to the
// engine log directly, whatever the debug switch says; a failed fetch keeps
// the values in force.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "services/CloudBackend.h"

namespace mh {

/// A value read by key: a number, readable as a double or a long. Unknown
/// keys read as 0.
struct RemoteConfigValue {
    double value = 0;
    double DoubleValue() const { return value; }
    long LongValue() const { return static_cast<long>(value); }
};

/// The status of the last fetch, as the service keeps it.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Throttled };

/// What one fetch brought back.
struct RemoteFetch {
    CloudCompletion completion = CloudCompletion::Completed;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::Unknown;
    std::int64_t fetchTimeMs = 0;          ///< UTC, the fetch's time (0: when it was asked for)
    std::int64_t throttleEndMs = 0;        ///< UTC, with Throttled
    std::map<std::string, double> values;  ///< the fetched values (Success)
};

class RemoteConfigManager {
  public:
    /// Runs on the fetch thread; `cacheExpirationSeconds` is always 0 here.
    using Source = std::function<RemoteFetch(double cacheExpirationSeconds)>;

    RemoteConfigManager();
    /// Waits for a running fetch.
    ~RemoteConfigManager();
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

    void SetupDefaultConfigs(const std::map<std::string, double>& defaults);
    /// Fetches with cache expiration 0 on the fetch thread; FetchComplete
    /// runs there and calls `callback` (on that thread) after a success.
    /// A fetch asked for while one runs is not started.
    void FetchData(std::function<void()> callback);
    /// The value in force (a fetched and activated one, else the default).
    RemoteConfigValue GetValues(const std::string& key) const;
    /// The same; none for a key with neither value.
    std::optional<double> Find(const std::string& key) const;
    /// Waits until no fetch runs (tests).
    void WaitForFetch();

    /// The source of every manager made from now on; null: the local file.
    static void SetSource(Source source);
    /// The local file's source (remote-config.json in the data folder).
    static RemoteFetch FetchLocalFile(double cacheExpirationSeconds);

  private:
    void FetchComplete(const RemoteFetch& task);

    Source m_source;
    std::function<void()> m_FetchSuccessCallback;
    mutable std::mutex m_mutex;
    std::map<std::string, double> m_defaults, m_active;
    std::thread m_fetch;
};

}  // namespace mh
