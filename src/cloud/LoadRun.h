#pragma once
// A bounded load on the cloud service: `clients` players register, then each
// sends `requests` mixed requests (write its document, read it back, write its
// league entry, read the league), one at a time. Every write carries a rising
// sequence number, and the ledger keeps what was sent and what the service
// acknowledged, so a check afterwards proves that no acknowledged write was
// lost, also when the service or Redis was killed during the run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mh::cloud {

struct LoadOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    int clients = 200;
    int requests = 100;
    std::string event = "load";
    /// Pause between a client's requests (0: none); each client then starts
    /// at a moment of its own within the first pause.
    std::chrono::milliseconds pause{0};
    /// When set and true, clients stop before their next request (a run
    /// whose end the caller decides, as the kill tests need).
    const std::atomic<bool>* stop = nullptr;
};

/// One client's writes.
struct LoadLedger {
    std::string player;
    std::string token;
    struct Write {
        long seq;
        std::chrono::steady_clock::time_point acknowledged;
    };
    std::vector<Write> documentAcks;  ///< rising seq
    std::vector<Write> entryAcks;
    long documentSent = 0;  ///< highest seq sent (acknowledged or not)
    long entrySent = 0;
};

struct LoadResult {
    std::uint64_t requests = 0;  ///< sent after registration
    std::uint64_t failed = 0;    ///< no answer, or an answer other than success
    double seconds = 0;
    double p50ms = 0;
    double p99ms = 0;
    double worstMs = 0;
    std::vector<LoadLedger> ledgers;  ///< registered clients only
    std::string error;                ///< set when registration failed
};

/// Runs the load; returns when every client has sent its requests.
LoadResult RunLoad(const LoadOptions& options);

struct LoadCheck {
    std::uint64_t checked = 0;  ///< writes whose survival was required
    std::uint64_t lost = 0;     ///< of those, not found
    std::uint64_t unreadable = 0;
    std::string firstProblem;
};

/// Reads every client's document and entry back through the service on
/// `port` and checks that each holds at least the newest write acknowledged at
/// or before `until` (and nothing newer than was sent).
LoadCheck CheckLoad(const std::string& host, int port, const std::string& event,
                    const std::vector<LoadLedger>& ledgers,
                    std::chrono::steady_clock::time_point until);

/// Connections held open against a server on loopback: idle ones, each of
/// which sent one health request and then waits (kept alive), and slow ones
/// ("slowloris"), which send a request's headers one short line a second and
/// never finish; a slow connection the server closes is opened again. All
/// close when this goes.
class HeldConnections {
  public:
    HeldConnections(const std::string& host, int port);
    ~HeldConnections();
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    /// Opens `count` idle connections; returns how many opened.
    int OpenIdle(int count);
    /// Opens `count` slow connections and feeds them from a thread.
    int OpenSlow(int count);
    /// Idle connections the server has not closed.
    int IdleStillOpen();
    /// Slow connections opened again after the server closed them.
    int SlowReopened() const { return reopened_.load(); }

  private:
    int Connect();
    void Feed();
    std::string host_;
    int port_;
    std::vector<int> idle_;
    std::vector<int> slow_;
    std::mutex slowMutex_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reopened_{0};
    std::thread feeder_;
};

/// Health requests one after another for `duration`, `interval` apart, on
/// one kept-alive connection: their latencies in ms, a failed one as -1.
std::vector<double> ProbeHealth(const std::string& host, int port,
                                std::chrono::milliseconds duration,
                                std::chrono::milliseconds interval);

/// The median and the worst of latencies (failures, -1, ignored), and the
/// number of failures.
struct LatencySummary {
    double median = 0, worst = 0;
    int failed = 0;
};
LatencySummary Summarize(std::vector<double> ms);

/// Players of one event as the game plays it, in leagues of `leagueSize`
/// from league 1 on: each player writes its league entry every `interval`
/// and reads its league's top every `interval`, each
/// at a moment of its own within the interval, for `duration`. `connections`
/// workers (one kept-alive connection each) serve the players' schedule.
struct LeagueLoadOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    int players = 10000;
    int connections = 64;
    std::string event = "load";
    int leagueSize = 2000;
    std::chrono::milliseconds interval{30000};
    std::chrono::milliseconds duration{60000};
};

struct LeagueLoadResult {
    std::uint64_t submits = 0, reads = 0;
    std::uint64_t failed = 0;  ///< no answer, or an answer other than success
    double seconds = 0;
    double p50ms = 0, p99ms = 0, worstMs = 0;
    /// The latest a request went out after its time (the workers fell behind).
    double worstLagMs = 0;
    std::uint64_t leagueSize = 0;  ///< entries of league 1 at the end
    std::string error;             ///< set when registration failed
};

LeagueLoadResult RunLeagueLoad(const LeagueLoadOptions& options);

/// Raises this process's open-file limit to its hard limit.
void RaiseOpenFileLimit();

}  // namespace mh::cloud
