/*
 * Takes a start time from one of three sources and counts on from it with the engine's clock.
 * Start launches a coroutine that prefers the override, then the phone's clock when the world-time
 * switch is off, then the HTTP service. Each of these ends in Loaded, which stores the time and
 * raises the flag that readers wait for. A request runs on its own thread, but its answer returns
 * through the main-thread dispatcher, so the client's fields need no lock.
 */
#include "services/NetworkTimeClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <regex>

#include "core/DebugLog.h"
#include "core/GlobalConfig.h"
#include "nlohmann/json.hpp"
#include "platform/DateText.h"
#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/SceneSingleton.h"
#include "platform/WallClock.h"

namespace mh {
namespace {

/// libcurl on a thread per request; the answer is queued for the main thread.
class CurlGet : public IHttpGet {
  public:
    void Get(const std::string& url, std::function<void(bool, std::string)> done) override {
        std::thread([url, done = std::move(done)] {
            std::string body;
            bool ok = false;
            if (CURL* curl = curl_easy_init()) {
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                // Limits the whole transfer to 10 seconds, so a silent service turns into a failed
                // answer and the coroutine can go on to its retry.
                curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
                // Keeps libcurl from using signals for its timeouts, which does not work reliably
                // when requests run on several threads.
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                // Without this an error page, such as the body of a 404, would count as a success.
                curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
                // libcurl delivers the body in pieces, so each one is appended; returning a count
                // other than the one given would abort the transfer. The plus sign turns the
                // lambda into the plain function pointer that this variadic call needs.
                curl_easy_setopt(
                    curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
                        static_cast<std::string*>(out)->append(p, s * n);
                        return s * n;
                    });
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
                ok = curl_easy_perform(curl) == CURLE_OK;
                curl_easy_cleanup(curl);
            }
            plat::MainThreadDispatcher::Enqueue(
                [done, ok, body = std::move(body)] { done(ok, body); });
        }).detach();
    }
};

std::atomic<std::int64_t> g_override{0};
// Kept apart from the value because 0 is itself a valid start time.
std::atomic<bool> g_hasOverride{false};

std::mutex g_httpMutex;
std::shared_ptr<IHttpGet>& InstalledHttp() {
    static std::shared_ptr<IHttpGet> http;
    return http;
}

}  // namespace

NetworkTimeClient* NetworkTimeClient::Instance() {
    return plat::SceneSingleton<NetworkTimeClient>::Get();
}

std::string NetworkTimeClient::API_URL() {
    const char* url = std::getenv("MH_TIME_API_URL");
    return url && *url ? url : "http://127.0.0.1:8080/api/ip";
}

std::atomic<bool>& NetworkTimeClient::EnableWorldTime() {
    static std::atomic<bool> on{GlobalConfig::IE_ENABLE_WORLD_TIME};
    return on;
}

void NetworkTimeClient::SetStartOverride(std::optional<std::int64_t> utcMs) {
    // The value is stored before the flag, so code that sees a newly raised flag finds its value
    // in place.
    g_override = utcMs.value_or(0);
    g_hasOverride = utcMs.has_value();
}

void NetworkTimeClient::SetHttp(std::shared_ptr<IHttpGet> http) {
    std::lock_guard lock(g_httpMutex);
    InstalledHttp() = std::move(http);
}

void NetworkTimeClient::Awake() {
    plat::SceneSingleton<NetworkTimeClient>::Publish(this, this);
    plat::Engine::Get().DontDestroyOnLoad(gameObject());
    // A provisional time for readers that do not wait: until Loaded runs, GetCurrentDateTime
    // returns this value without advancing it.
    _currentDateTime = plat::WallClock::UtcNowMs();
    std::lock_guard lock(g_httpMutex);
    m_http = InstalledHttp() ? InstalledHttp() : std::make_shared<CurlGet>();
}

void NetworkTimeClient::OnDestroy() {
    plat::SceneSingleton<NetworkTimeClient>::Withdraw(this);
}

void NetworkTimeClient::Start() {
    StartCoroutine(GetRealDateTimeFromAPI());
}

void NetworkTimeClient::Loaded(std::int64_t utcMs) {
    _currentDateTime = utcMs;
    m_loadedAt = plat::Time::unscaledTime();
    IsTimeLodaed = true;
}

std::int64_t NetworkTimeClient::GetCurrentDateTime() const {
    // A start time of 1000000 ms taken at 12.5 s and read at 14.0 s gives 1001500 ms.
    double since = IsTimeLodaed ? plat::Time::unscaledTime() - m_loadedAt : 0;
    return _currentDateTime + static_cast<std::int64_t>(since * 1000.0);
}

plat::Routine NetworkTimeClient::GetRealDateTimeFromAPI() {
    if (g_hasOverride) {
        co_await plat::EndOfFrame();
        Loaded(g_override);
        co_return;
    }
    if (!EnableWorldTime()) {
        co_await plat::EndOfFrame();
        Loaded(plat::WallClock::UtcNowMs());
        co_return;
    }
    for (;;) {
        DebugLog::Log("getting real datetime...");
        // Shared by the callback and the coroutine, so an answer that arrives after the coroutine
        // is gone still has a place to be written.
        auto answer = std::make_shared<std::optional<std::pair<bool, std::string>>>();
        m_http->Get(API_URL(), [answer](bool ok, std::string body) {
            *answer = std::make_pair(ok, std::move(body));
        });
        // Named first: a temporary holding a shared_ptr inside a co_await
        // expression can be destroyed twice with g++ 12.
        plat::WaitUntil answered([answer] { return answer->has_value(); });
        co_await answered;
        if ((*answer)->first) {
            nlohmann::json data = nlohmann::json::parse((*answer)->second, nullptr, false);
            // Only a failed request is retried. A successful one without a usable "utc_datetime"
            // leaves this empty, and ParseDateTime then answers with the phone's time.
            std::string utc;
            if (data.is_object() && data.contains("utc_datetime") &&
                data["utc_datetime"].is_string())
                utc = data["utc_datetime"].get<std::string>();
            Loaded(ParseDateTime(utc));
            DebugLog::Log("Success." + plat::DateText::Format(_currentDateTime));
            co_return;
        }
        co_await plat::WaitForSecondsRealtime(kRetrySeconds);
    }
}

std::int64_t NetworkTimeClient::ParseDateTime(std::string_view text) {
    static const std::regex date(R"(^(\d{4})-(\d{2})-(\d{2}))");
    static const std::regex time(R"((\d{2}):(\d{2}):(\d{2}))");
    const std::string s(text);
    std::smatch d, t;
    if (!std::regex_search(s, d, date)) return plat::WallClock::UtcNowMs();
    int y = std::stoi(d[1]), mo = std::stoi(d[2]), day = std::stoi(d[3]);
    int h = 0, mi = 0, sec = 0;
    // The time is searched for after the date only, and stays at midnight when none follows.
    std::string rest = s.substr(d.length(0));
    if (std::regex_search(rest, t, time)) {
        h = std::stoi(t[1]);
        mi = std::stoi(t[2]);
        sec = std::stoi(t[3]);
    }
    if (mo < 1 || mo > 12 || day < 1 || day > 31 || h > 23 || mi > 59 || sec > 59)
        return plat::WallClock::UtcNowMs();
    // Days from the civil date (proleptic Gregorian), as UTC.
    y -= mo <= 2;
    // The year now starts in March, which puts the leap day at its end. Taking off 399 first makes
    // the division round down for negative years too.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 2024-03-01 has era 5, yoe 24, doy 0 and doe 8766, so 730485 + 8766 - 719468 = 19783 days
    // since 1970-01-01.
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return ((days * 24 + h) * 60 + mi) * 60000LL + sec * 1000LL;
}

}  // namespace mh
