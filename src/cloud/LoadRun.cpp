/*
 * Puts load on the cloud service over HTTP and measures how it holds up. RunLoad drives numbered
 * writes and reads from one thread per client and returns ledgers of what was sent and
 * acknowledged; CheckLoad later reads the data back and compares it with those ledgers.
 * RunLeagueLoad instead plays many players over fewer connections on a fixed timetable.
 * HeldConnections keeps idle and unfinished requests open on raw sockets, while ProbeHealth and
 * Summarize time the health endpoint. Worker threads write to their own slots of vectors sized
 * beforehand, and the results are read only after the threads are joined.
 */
#include "LoadRun.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <random>
#include <thread>

namespace mh::cloud {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A request counts as failed when it gets no answer or an answer other than
// success, never for being slow: the proxy answers 503 itself when the
// service takes longer than its read timeout (10 s), so the client waits
// longer than that, and its own timeouts only end a hang. How slow the
// answers were shows in the latency figures.
std::unique_ptr<httplib::Client> Connect(const std::string& host, int port) {
    auto client = std::make_unique<httplib::Client>(host, port);
    client->set_connection_timeout(std::chrono::seconds(10));
    client->set_read_timeout(std::chrono::seconds(30));
    client->set_write_timeout(std::chrono::seconds(30));
    // One connection serves many requests, so the latencies are mostly free of connection set-up;
    // without Nagle's delay small requests go out at once.
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    return client;
}

httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

std::string DocumentPath(const std::string& player) {
    return "/v1/players/" + player + "/document";
}
std::string LeaguePath(const std::string& event) {
    return "/v1/leaderboard/" + event + "/leagues/1";
}

// `seq` is the number CheckLoad reads back to tell which write survived.
std::string Document(long seq) {
    return json{{"seq", seq}, {"m_UserName", "load"}, {"m_TotalMoney", seq * 1.5}}.dump();
}
// The number goes into the money with units 0, so a later write of the same player also ranks
// higher.
std::string Entry(const std::string& player, long seq) {
    return json{{"money", {{"number", seq}, {"units", 0}}},
                {"userName", "load"},
                {"uniqueId", player},
                {"avatar", 2}}
        .dump();
}

// The newest seq acknowledged at or before `until`, or 0.
long Required(const std::vector<LoadLedger::Write>& acks, Clock::time_point until) {
    long seq = 0;
    for (const auto& w : acks) {
        if (w.acknowledged <= until) seq = std::max(seq, w.seq);
    }
    return seq;
}

}  // namespace

// Each client registers, waits until all have tried, then sends its requests in a fixed rotation.
// `ready` and `go` are guarded by `mutex`; the counters are atomic because all threads raise them.
LoadResult RunLoad(const LoadOptions& options) {
    LoadResult result;
    std::vector<LoadLedger> ledgers(static_cast<size_t>(options.clients));
    std::vector<std::vector<double>> latencies(ledgers.size());
    std::atomic<std::uint64_t> failed{0}, sent{0}, unregistered{0};
    std::mutex mutex;
    std::condition_variable started;
    int ready = 0;
    bool go = false;

    std::vector<std::thread> threads;
    for (size_t c = 0; c < ledgers.size(); ++c) {
        threads.emplace_back([&, c] {
            LoadLedger& ledger = ledgers[c];
            auto client = Connect(options.host, options.port);
            auto reg = client->Post("/v1/players", "{}", "application/json");
            if (reg && reg->status == 201) {
                auto body = json::parse(reg->body, nullptr, false);
                ledger.player = body.value("playerId", "");
                ledger.token = body.value("token", "");
            }
            // A client that failed to register still goes on to the wait below: the main thread
            // waits for `ready` to reach the full client count and would otherwise never start the
            // run.
            if (ledger.token.empty()) ++unregistered;
            {
                std::unique_lock lock(mutex);
                ++ready;
                started.notify_all();
                // The same condition variable also signals `ready`, so a wake-up alone does not
                // mean go; the predicate decides.
                started.wait(lock, [&] { return go; });
            }
            if (ledger.token.empty()) return;
            // Clients that pause start at their own moment within the first
            // pause, as players do, rather than all at once each round.
            if (options.pause.count() > 0) {
                // Seeded by the client's index, so the offsets repeat from run to run. A pause of
                // 200 ms gives a start between 0 and 199999 microseconds.
                std::mt19937 random(static_cast<unsigned>(c));
                std::this_thread::sleep_for(std::chrono::microseconds(
                    random() % static_cast<unsigned>(options.pause.count() * 1000)));
            }
            const auto headers = Bearer(ledger.token);
            auto& times = latencies[c];
            times.reserve(static_cast<size_t>(options.requests));
            for (int i = 0; i < options.requests; ++i) {
                // Looked at between requests only, so a request under way still finishes and is
                // counted.
                if (options.stop && options.stop->load()) break;
                const auto start = Clock::now();
                bool ok = false;
                // Document write, document read, entry write, league read. Ten requests make three
                // each of the first two kinds and two each of the others.
                switch (i % 4) {
                    case 0: {
                        // Counted before sending: a write whose answer is lost may still have been
                        // stored, and CheckLoad must accept its number.
                        const long seq = ++ledger.documentSent;
                        auto r = client->Put(DocumentPath(ledger.player).c_str(), headers,
                                             Document(seq), "application/json");
                        ok = r && r->status == 204;
                        if (ok) ledger.documentAcks.push_back({seq, Clock::now()});
                        break;
                    }
                    case 1: {
                        auto r = client->Get(DocumentPath(ledger.player).c_str(), headers);
                        // A 404 is a proper answer here, as the write before it may have failed
                        // and left nothing to read.
                        ok = r && (r->status == 200 || r->status == 404);
                        break;
                    }
                    case 2: {
                        const long seq = ++ledger.entrySent;
                        auto r = client->Put(
                            (LeaguePath(options.event) + "/entries/" + ledger.player).c_str(),
                            headers, Entry(ledger.player, seq), "application/json");
                        ok = r && r->status == 204;
                        if (ok) ledger.entryAcks.push_back({seq, Clock::now()});
                        break;
                    }
                    default: {
                        auto r = client->Get(LeaguePath(options.event).c_str(), headers);
                        ok = r && (r->status == 200 || r->status == 404);
                        break;
                    }
                }
                // Failed requests are timed as well, and the pause is left out.
                times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                ++sent;
                if (!ok) ++failed;
                if (options.pause.count() > 0) std::this_thread::sleep_for(options.pause);
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        started.wait(lock, [&] { return ready == options.clients; });
        // Set under the mutex, so no client can test `go` and then fall asleep past the
        // notification.
        go = true;
    }
    started.notify_all();
    // Registration is not in the measured time, but the staggered starts and the pauses are.
    const auto start = Clock::now();
    for (auto& t : threads) t.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.requests = sent;
    result.failed = failed;
    // The run is still carried out with the clients that did register; the error only reports the
    // rest.
    if (unregistered > 0) {
        result.error = std::to_string(unregistered.load()) + " clients could not register";
    }
    std::vector<double> all;
    for (auto& t : latencies) all.insert(all.end(), t.begin(), t.end());
    std::sort(all.begin(), all.end());
    // With 200 samples the median is the one at index 100 and p99 the one at index 198. Without
    // samples the figures keep their initial values.
    if (!all.empty()) {
        result.p50ms = all[all.size() / 2];
        result.p99ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        result.worstMs = all.back();
    }
    // Only registered clients are handed on, because CheckLoad reads with each ledger's token.
    for (auto& l : ledgers) {
        if (!l.token.empty()) result.ledgers.push_back(std::move(l));
    }
    return result;
}

namespace {

// Expects ascending order. 99 percent of 200 samples is index 198; 100 percent would be index 200,
// which the clamp brings back to 199.
double Percentile(const std::vector<double>& sorted, int percent) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100)];
}

}  // namespace

// Registers all players first, then lets each one write its entry and read its league's top once
// per interval until the duration is over. Unlike RunLoad it gives up when even one player could
// not register.
LeagueLoadResult RunLeagueLoad(const LeagueLoadOptions& options) {
    LeagueLoadResult result;
    // At least one worker, so the per-worker vectors are never empty, and no more workers than
    // players unless there are none.
    const int workers = std::max(1, std::min(options.connections, options.players));
    struct Player {
        std::string id, token;
    };
    std::vector<Player> players(static_cast<size_t>(options.players));
    std::atomic<int> unregistered{0};
    {
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) {
            threads.emplace_back([&, w] {
                auto client = Connect(options.host, options.port);
                // Workers step through the players in strides, so no two touch the same slot and
                // no lock is needed: of 10 players and 4 workers, worker 1 takes 1, 5 and 9.
                for (size_t i = static_cast<size_t>(w); i < players.size();
                     i += static_cast<size_t>(workers)) {
                    auto reg = client->Post("/v1/players", "{}", "application/json");
                    if (reg && reg->status == 201) {
                        auto body = json::parse(reg->body, nullptr, false);
                        players[i] = {body.value("playerId", ""), body.value("token", "")};
                    }
                    if (players[i].token.empty()) ++unregistered;
                }
            });
        }
        for (auto& t : threads) t.join();
    }
    if (unregistered > 0) {
        result.error = std::to_string(unregistered.load()) + " players could not register";
        return result;
    }
    // Fills the leagues in index order: at a size of 50, players 0 to 49 go to league 1 and player
    // 50 to league 2. A size below 1 counts as 1.
    auto leagueOf = [&](size_t player) {
        return "/v1/leaderboard/" + options.event + "/leagues/" +
               std::to_string(1 + player / static_cast<size_t>(std::max(1, options.leagueSize)));
    };
    std::vector<std::vector<double>> latencies(static_cast<size_t>(workers));
    std::vector<double> lags(static_cast<size_t>(workers), 0);
    std::atomic<std::uint64_t> submits{0}, reads{0}, failed{0};
    // Taken once before the threads start, so all workers follow the same timetable.
    const auto start = Clock::now();
    const auto end = start + options.duration;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            auto client = Connect(options.host, options.port);
            // (due, player index * 2 + kind): kind 0 writes the entry, 1 reads the top.
            using Due = std::pair<Clock::time_point, size_t>;
            // std::greater turns the queue around, so the earliest due task is on top.
            std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due;
            std::mt19937 random(static_cast<unsigned>(w) + 1);
            // First tasks are spread at random over one interval, in microseconds, to avoid a
            // burst at the start. The interval must not be zero, since this value is a divisor
            // below.
            const auto spread = static_cast<unsigned>(options.interval.count() * 1000);
            for (size_t i = static_cast<size_t>(w); i < players.size();
                 i += static_cast<size_t>(workers)) {
                // Player 5 gets tasks 10 (write) and 11 (read); dividing by 2 gives the player
                // back and the remainder gives the kind.
                for (size_t kind = 0; kind < 2; ++kind) {
                    due.push({start + std::chrono::microseconds(random() % spread), i * 2 + kind});
                }
            }
            auto& times = latencies[static_cast<size_t>(w)];
            // Write counters of this worker's own players, indexed by player / workers: with 4
            // workers, player 9 uses slot 2. The extra slots cover the division's rounding down.
            std::vector<long> seq(players.size() / static_cast<size_t>(workers) + 2, 0);
            while (!due.empty()) {
                auto [when, task] = due.top();
                // The top is the earliest task, so once it falls at or after the end, so do all
                // the others.
                if (when >= end) break;
                due.pop();
                std::this_thread::sleep_until(when);
                const auto sentAt = Clock::now();
                // How late the request left against its plan. A worker sends one request at a
                // time, so a slow answer holds up its next tasks; that delay shows here and not in
                // the latencies.
                lags[static_cast<size_t>(w)] =
                    std::max(lags[static_cast<size_t>(w)],
                             std::chrono::duration<double, std::milli>(sentAt - when).count());
                const Player& p = players[task / 2];
                const std::string league = leagueOf(task / 2);
                const auto headers = Bearer(p.token);
                bool ok = false;
                if (task % 2 == 0) {
                    const long n = ++seq[task / 2 / static_cast<size_t>(workers)];
                    // The money grows by 7 with each write, which gives the ranking something to
                    // update: player 5 (task 10) sends 17, then 24. These numbers are not the
                    // plain sequence CheckLoad expects.
                    auto r = client->Put((league + "/entries/" + p.id).c_str(), headers,
                                         Entry(p.id, n * 7 + static_cast<long>(task % 1000)),
                                         "application/json");
                    ok = r && r->status == 204;
                    ++submits;
                } else {
                    auto r = client->Get((league + "/top").c_str(), headers);
                    ok = r && (r->status == 200 || r->status == 404);
                    ++reads;
                }
                times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt).count());
                if (!ok) ++failed;
                // The next time counts from the planned moment, not from the answer, so slow
                // answers do not lower the intended rate; overdue tasks follow one another without
                // sleeping.
                due.push({when + options.interval, task});
            }
        });
    }
    for (auto& t : threads) t.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.submits = submits;
    result.reads = reads;
    result.failed = failed;
    std::vector<double> all;
    for (auto& t : latencies) all.insert(all.end(), t.begin(), t.end());
    std::sort(all.begin(), all.end());
    result.p50ms = Percentile(all, 50);
    result.p99ms = Percentile(all, 99);
    result.worstMs = all.empty() ? 0 : all.back();
    result.worstLagMs = *std::max_element(lags.begin(), lags.end());
    // One more read after the load, outside the figures, takes the first league's entry count from
    // the service. Any other answer leaves leagueSize as it was.
    if (!players.empty()) {
        auto client = Connect(options.host, options.port);
        auto r = client->Get((leagueOf(0) + "/top").c_str(), Bearer(players.front().token));
        if (r && r->status == 200) {
            auto body = json::parse(r->body, nullptr, false);
            if (body.is_object()) result.leagueSize = body.value("count", 0ULL);
        }
    }
    return result;
}

// A stored number is accepted from the newest write acknowledged by `until` up to the newest write
// sent. With 7 acknowledged and 9 sent, 7, 8 and 9 pass, while 6 or 10 counts as lost.
LoadCheck CheckLoad(const std::string& host, int port, const std::string& event,
                    const std::vector<LoadLedger>& ledgers, Clock::time_point until) {
    LoadCheck check;
    auto client = Connect(host, port);
    auto problem = [&](const std::string& what) {
        // Keeps the first problem only; later ones show in the counters.
        if (check.firstProblem.empty()) check.firstProblem = what;
    };
    json league = json::object();
    // Up to 50 tries with 100 ms between them give the service about five seconds to answer. A 404
    // is an answer too and leaves the league empty.
    for (int attempt = 0; attempt < 50 && !ledgers.empty(); ++attempt) {
        auto r = client->Get(LeaguePath(event).c_str(), Bearer(ledgers.front().token));
        if (r && (r->status == 200 || r->status == 404)) {
            if (r->status == 200) league = json::parse(r->body, nullptr, false);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (const auto& ledger : ledgers) {
        const long needDocument = Required(ledger.documentAcks, until);
        // Without an acknowledgement by `until` nothing is owed, so the document is not checked.
        if (needDocument > 0) {
            ++check.checked;
            auto r = client->Get(DocumentPath(ledger.player).c_str(), Bearer(ledger.token));
            // A 404 leaves this at 0, which is below any acknowledged number, so a missing
            // document counts as lost and not as unreadable.
            long stored = 0;
            if (r && r->status == 200) {
                stored = json::parse(r->body, nullptr, false).value("seq", 0L);
            } else if (!r || r->status != 404) {
                ++check.unreadable;
                problem("the document of " + ledger.player + " could not be read");
                continue;
            }
            if (stored < needDocument || stored > ledger.documentSent) {
                ++check.lost;
                problem("the document of " + ledger.player + " holds write " +
                        std::to_string(stored) + ", acknowledged " + std::to_string(needDocument));
            }
        }
        const long needEntry = Required(ledger.entryAcks, until);
        if (needEntry > 0) {
            ++check.checked;
            long stored = 0;
            // Entries are looked up in the one league answer fetched above, not read one by one; a
            // player absent from it stays at 0.
            if (league.is_object() && league.contains(ledger.player)) {
                stored = league[ledger.player]["money"].value("number", 0L);
            }
            if (stored < needEntry || stored > ledger.entrySent) {
                ++check.lost;
                problem("the entry of " + ledger.player + " holds write " + std::to_string(stored) +
                        ", acknowledged " + std::to_string(needEntry));
            }
        }
    }
    return check;
}

HeldConnections::HeldConnections(const std::string& host, int port) : host_(host), port_(port) {}

// The feeder has to end before the sockets are closed, since it sends on them and replaces them;
// after the join `slow_` needs no lock.
HeldConnections::~HeldConnections() {
    stop_ = true;
    if (feeder_.joinable()) feeder_.join();
    for (int fd : idle_) ::close(fd);
    for (int fd : slow_) ::close(fd);
}

// Opens a blocking IPv4 connection. `host_` must be a numeric address, as inet_pton resolves no
// names. The caller owns the descriptor returned; -1 means failure.
int HeldConnections::Connect() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    if (::inet_pton(AF_INET, host_.c_str(), &addr.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends one complete request on each connection and then stays silent, leaving it to the server
// how long to keep it. Failed attempts are not repeated, so the result may be below `count`.
int HeldConnections::OpenIdle(int count) {
    const std::string request = "GET /v1/health HTTP/1.1\r\nHost: load\r\n\r\n";
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        int fd = Connect();
        if (fd < 0) continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would otherwise
        // end the process by default.
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size())) {
            ::close(fd);
            continue;
        }
        idle_.push_back(fd);
        ++opened;
    }
    return opened;
}

// Does not wait for data: nothing to read means the connection is still open. Closed ones stay in
// `idle_` until the destructor, so the check can be repeated.
int HeldConnections::IdleStillOpen() {
    int open = 0;
    char buffer[4096];
    for (int fd : idle_) {
        // Read what the server sent (the health answer); end of stream or an
        // error means it closed the connection.
        bool closed = false;
        for (;;) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) continue;
            closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        if (!closed) ++open;
    }
    return open;
}

// Sends a request head without its closing blank line, so the server keeps waiting for the rest
// while Feed adds to it.
int HeldConnections::OpenSlow(int count) {
    int opened = 0;
    {
        // A feeder from an earlier call may be walking the list at this moment.
        std::lock_guard lock(slowMutex_);
        for (int i = 0; i < count; ++i) {
            int fd = Connect();
            if (fd < 0) continue;
            const std::string start = "GET /v1/health HTTP/1.1\r\nHost: load\r\n";
            ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            slow_.push_back(fd);
            ++opened;
        }
    }
    // One feeder serves the connections of all calls.
    if (!feeder_.joinable()) feeder_ = std::thread([this] { Feed(); });
    return opened;
}

// Adds one header line to every slow connection about once a second, never ending the request, and
// replaces those the server has closed.
void HeldConnections::Feed() {
    const std::string line = "X-Slow: 1\r\n";
    const std::string start = "GET /v1/health HTTP/1.1\r\nHost: load\r\n";
    while (!stop_) {
        {
            std::lock_guard lock(slowMutex_);
            // By reference, so a new descriptor takes the old one's place, or -1 when the
            // reconnect failed.
            for (int& fd : slow_) {
                char buffer[512];
                ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                bool closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
                if (!closed) {
                    closed =
                        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                        errno != EAGAIN;
                }
                if (closed) {
                    ::close(fd);
                    fd = Connect();
                    if (fd >= 0) {
                        ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
                        ++reopened_;
                    }
                }
            }
            // Failed reconnects are dropped after the loop, because erasing inside it would
            // invalidate the iteration. They are not tried again, so the set can shrink.
            slow_.erase(std::remove(slow_.begin(), slow_.end(), -1), slow_.end());
        }
        // Waits the second in short steps, so the destructor's join is not held up for all of it.
        for (int i = 0; i < 10 && !stop_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

// Sends one request at a time and sleeps `interval` after each answer, so slow answers stretch the
// spacing. A failed probe is recorded as -1, which Summarize counts apart.
std::vector<double> ProbeHealth(const std::string& host, int port,
                                std::chrono::milliseconds duration,
                                std::chrono::milliseconds interval) {
    std::vector<double> ms;
    auto client = Connect(host, port);
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        const auto start = Clock::now();
        auto r = client->Get("/v1/health");
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ms.push_back(r && r->status == 200 ? took : -1);
        std::this_thread::sleep_for(interval);
    }
    return ms;
}

// Failures stay out of the latency figures: 5, -1, 9, 7 gives one failure, a median of 7 and a
// worst of 9. For an even count the median is the upper of the middle two.
LatencySummary Summarize(std::vector<double> ms) {
    LatencySummary summary;
    std::vector<double> ok;
    for (double m : ms) {
        if (m < 0) {
            ++summary.failed;
        } else {
            ok.push_back(m);
        }
    }
    std::sort(ok.begin(), ok.end());
    if (!ok.empty()) {
        summary.median = ok[ok.size() / 2];
        summary.worst = ok.back();
    }
    return summary;
}

// Each held connection takes a descriptor. A process may raise its soft limit up to the hard one
// without extra rights; if that fails, the old limit stays in force.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace mh::cloud
