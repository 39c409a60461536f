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
#include <string>
#include <vector>

namespace mh::cloud {

struct LoadOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    int clients = 200;
    int requests = 100;
    std::string event = "load";
    /// Pause between a client's requests (0: none).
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

}  // namespace mh::cloud
