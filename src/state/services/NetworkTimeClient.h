#pragma once
// "Now" for the event calendar: a start time taken once, plus the real
// seconds since it was taken (the engine's unscaled time, a double).
//
// With the world-time switch off (the default, GlobalConfig's
// IE_ENABLE_WORLD_TIME) the start time is the phone's universal time, taken
// one frame after the client starts. With it on, an HTTP GET of API_URL
// (the environment's MH_TIME_API_URL, else http://127.0.0.1:8080/api/ip)
// answers JSON whose "utc_datetime" gives the start time; a failed request
// is tried again 15 s later, without end, and readers wait for IsTimeLodaed.
//
// Only the seconds since the start time was taken are added, never the time
// the application ran before, so "now" does not run ahead by the start-up
// and the retries.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

/// One HTTP GET; `done(success, body)` runs on the main thread.
class IHttpGet {
  public:
    virtual ~IHttpGet() = default;
    virtual void Get(const std::string& url, std::function<void(bool, std::string)> done) = 0;
};

class NetworkTimeClient : public plat::Component {
  public:
    /// The published client (kept across scene loads), or null.
    static NetworkTimeClient* Instance();
    /// The configured address of the time service.
    static std::string API_URL();
    /// The switch; starts at GlobalConfig::IE_ENABLE_WORLD_TIME.
    static std::atomic<bool>& EnableWorldTime();
    /// A start time that replaces the phone's and the service's (the
    /// developer flag --date); nothing: the usual source.
    static void SetStartOverride(std::optional<std::int64_t> utcMs);
    /// The HTTP client of every client started from now on; null: libcurl.
    static void SetHttp(std::shared_ptr<IHttpGet> http);

    /// The start time is known.
    bool IsTimeLodaed = false;
    /// The start time plus the real seconds since it was taken (UTC ms).
    std::int64_t GetCurrentDateTime() const;
    /// The universal time in `text`: the date at its start (yyyy-mm-dd) and
    /// the first hh:mm:ss in it, fraction and offset dropped; a date alone
    /// is its midnight; anything else is the phone's universal time now.
    static std::int64_t ParseDateTime(std::string_view text);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr float kRetrySeconds = 15;

  private:
    plat::Routine GetRealDateTimeFromAPI();
    void Loaded(std::int64_t utcMs);

    std::int64_t _currentDateTime = 0;  ///< UTC ms, the start time
    double m_loadedAt = 0;              ///< unscaled seconds when it was taken
    std::shared_ptr<IHttpGet> m_http;
};

}  // namespace mh
