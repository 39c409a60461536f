// moneyhall-cloud-load: a bounded load on a running moneyhall-cloud (or the
// proxy in front of it), or on one it starts itself (--self): Redis (a
// three-master cluster with --cluster), the service, and nginx in front of
// it, which the load goes through. Prints requests per second, the p50, p99
// and worst latency, then reads every acknowledged write back; exits 1 when
// one is missing or a request failed.
//   moneyhall-cloud-load [--self [--cluster] [--kill-master] [--service BINARY] | --port N]
//                        [--clients N] [--requests N] [--pause MS] [--idle N] [--slow N]
//                        [--pool N]
//                        [--league [--players N] [--seconds S] [--interval MS]]
// --idle N holds N idle connections open during the load; --slow N measures
// a health probe before and while N slowloris connections are held;
// --kill-master kills a cluster master a second into the load and starts it
// again 300 ms later; --league runs the event's players instead: N players
// (10000) each write their league entry and read the league's top every
// interval (30000 ms) for S seconds (65), then prints requests per second,
// p50/p99 latency and errors; --pool N sets the proxy's pool of connections to the
// service (32), whose threads are twice that.
//
// All of the load comes from 127.0.0.1, so the run raises the per-address
// limits of the proxy and the service it starts far above a real client's.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "LoadRun.h"
#include "TestServers.h"

namespace {

void PrintSummary(const char* what, const mh::cloud::LatencySummary& s) {
    std::cout << what << ": median " << s.median << " ms, worst " << s.worst << " ms, " << s.failed
              << " failed\n";
}

}  // namespace

int main(int argc, char** argv) {
    mh::cloud::LoadOptions options;
    bool self = false, cluster = false, killMaster = false;
    int idle = 0, slow = 0, pool = 32;
    bool leagueLoad = false;
    mh::cloud::LeagueLoadOptions league;
    league.duration = std::chrono::milliseconds(65000);
    std::string binary = MH_CLOUD_BINARY;
    for (int i = 1; i < argc; ++i) {
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : -1; };
        if (!std::strcmp(argv[i], "--self")) {
            self = true;
        } else if (!std::strcmp(argv[i], "--cluster")) {
            cluster = true;
        } else if (!std::strcmp(argv[i], "--kill-master")) {
            killMaster = true;
        } else if (!std::strcmp(argv[i], "--service") && i + 1 < argc) {
            binary = argv[++i];
        } else if (!std::strcmp(argv[i], "--port")) {
            options.port = next();
        } else if (!std::strcmp(argv[i], "--clients")) {
            options.clients = next();
        } else if (!std::strcmp(argv[i], "--requests")) {
            options.requests = next();
        } else if (!std::strcmp(argv[i], "--pause")) {
            options.pause = std::chrono::milliseconds(next());
        } else if (!std::strcmp(argv[i], "--pool")) {
            pool = next();
        } else if (!std::strcmp(argv[i], "--league")) {
            leagueLoad = true;
        } else if (!std::strcmp(argv[i], "--players")) {
            league.players = next();
        } else if (!std::strcmp(argv[i], "--seconds")) {
            league.duration = std::chrono::milliseconds(1000LL * next());
        } else if (!std::strcmp(argv[i], "--interval")) {
            league.interval = std::chrono::milliseconds(next());
        } else if (!std::strcmp(argv[i], "--idle")) {
            idle = next();
        } else if (!std::strcmp(argv[i], "--slow")) {
            slow = next();
        } else {
            std::cerr << "usage: moneyhall-cloud-load [--self [--cluster] [--kill-master] "
                         "[--service BINARY] | --port N] [--clients N] [--requests N] "
                         "[--pause MS] [--idle N] [--slow N] [--pool N] [--league [--players N] "
                         "[--seconds S] [--interval MS]]\n";
            return 2;
        }
    }
    if (options.clients < 0 || options.clients > 2000 || options.requests < 1 ||
        options.requests > 100000 || options.pause.count() < 0 || options.pause.count() > 10000 ||
        idle < 0 || idle > 15000 || slow < 0 || slow > 5000 || pool < 1 || pool > 256 ||
        (killMaster && !cluster) || league.players < 1 || league.players > 20000 ||
        league.duration.count() < 1000 || league.duration.count() > 600000 ||
        league.interval.count() < 100 || league.interval.count() > 60000) {
        std::cerr << "moneyhall-cloud-load: 0 to 2000 clients, 1 to 100000 requests each, a pause "
                     "of 0 to 10000 ms, 0 to 15000 idle and 0 to 5000 slow connections, a pool "
                     "of 1 to 256; "
                     "--kill-master with --cluster; 1 to 20000 players, 1 to 600 seconds and an "
                     "interval of 100 to 60000 ms\n";
        return 2;
    }
    mh::cloud::RaiseOpenFileLimit();
    std::unique_ptr<mh::cloud::TestRedis> redis;
    std::unique_ptr<mh::cloud::TestService> service;
    std::unique_ptr<mh::cloud::TestProxy> proxy;
    if (self) {
        using Mode = mh::cloud::TestRedis::Mode;
        redis =
            std::make_unique<mh::cloud::TestRedis>(cluster ? Mode::Cluster : Mode::Single, true);
        if (!redis->Ok()) {
            std::cerr << "moneyhall-cloud-load: " << redis->Error() << "\n";
            return 1;
        }
        service = std::make_unique<mh::cloud::TestService>(
            binary, redis->Address(), redis->Password(), "load.",
            "MONEYHALL_CLOUD_THREADS=" + std::to_string(2 * pool) +
                " MONEYHALL_CLOUD_ADDRESS_HEADER=X-Real-IP"
                " MONEYHALL_CLOUD_ADDRESS_REQUESTS=100000000"
                " MONEYHALL_CLOUD_PLAYER_REQUESTS=100000000"
                " MONEYHALL_CLOUD_REGISTRATIONS=100000000");
        if (!service->Ok()) {
            std::cerr << "moneyhall-cloud-load: " << service->Error() << "\n";
            return 1;
        }
        proxy = std::make_unique<mh::cloud::TestProxy>(
            "127.0.0.1:" + std::to_string(service->Port()),
            "MONEYHALL_PROXY_POOL=" + std::to_string(pool) +
                " MONEYHALL_PROXY_RATE=1000000 MONEYHALL_PROXY_BURST=1000000"
                " MONEYHALL_PROXY_IN_FLIGHT=20000");
        if (!proxy->Ok()) {
            std::cerr << "moneyhall-cloud-load: " << proxy->Error() << "\n";
            return 1;
        }
        options.port = proxy->Port();
    }
    if (options.port <= 0) {
        std::cerr << "moneyhall-cloud-load: give --port of a running service, or --self\n";
        return 2;
    }
    mh::cloud::HeldConnections held(options.host, options.port);
    bool ok = true;
    if (slow > 0) {
        using std::chrono::milliseconds;
        auto before = mh::cloud::Summarize(mh::cloud::ProbeHealth(
            options.host, options.port, milliseconds(3000), milliseconds(20)));
        const int opened = held.OpenSlow(slow);
        std::this_thread::sleep_for(milliseconds(500));
        // Longer than the proxy's header timeout, so the slow connections it
        // closes are opened again while the probe runs.
        auto during = mh::cloud::Summarize(mh::cloud::ProbeHealth(
            options.host, options.port, milliseconds(13000), milliseconds(20)));
        std::cout << opened << " slow connections held (" << held.SlowReopened()
                  << " opened again after the server closed them)\n";
        PrintSummary("health before", before);
        PrintSummary("health during", during);
        std::cout << "the slow connections raised the health probe's median by "
                  << during.median - before.median << " ms and its worst by "
                  << during.worst - before.worst << " ms\n";
        ok = ok && during.failed == 0;
    }
    if (idle > 0) {
        const int opened = held.OpenIdle(idle);
        std::cout << opened << " idle connections opened\n";
        ok = ok && opened == idle;
    }
    if (leagueLoad) {
        league.host = options.host;
        league.port = options.port;
        league.connections = pool;
        auto r = mh::cloud::RunLeagueLoad(league);
        if (!r.error.empty()) {
            std::cerr << "moneyhall-cloud-load: " << r.error << "\n";
            return 1;
        }
        const auto requests = r.submits + r.reads;
        std::cout << league.players << " players of one event, an entry and a top read each every "
                  << league.interval.count() << " ms over " << pool << " connections: " << requests
                  << " requests (" << r.submits << " entries, " << r.reads << " top reads) in "
                  << r.seconds << " s, "
                  << static_cast<long>(static_cast<double>(requests) / r.seconds)
                  << " requests/s, p50 " << r.p50ms << " ms, p99 " << r.p99ms << " ms, worst "
                  << r.worstMs << " ms, " << r.failed << " failed; the league holds "
                  << r.leagueSize << " entries; the workers fell behind by " << r.worstLagMs
                  << " ms at most\n";
        return (ok && r.failed == 0) ? 0 : 1;
    }
    if (options.clients == 0) return ok ? 0 : 1;

    std::thread killer;
    if (killMaster) {
        killer = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            redis->Kill(1);
            std::cout << "killed cluster master 1\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::cout << (redis->Restart(1) ? "started it again\n" : "could not start it again\n");
        });
    }
    auto result = mh::cloud::RunLoad(options);
    if (killer.joinable()) killer.join();
    if (!result.error.empty()) {
        std::cerr << "moneyhall-cloud-load: " << result.error << "\n";
        return 1;
    }
    std::cout << options.clients << " clients x " << options.requests
              << " requests: " << result.requests << " requests in " << result.seconds << " s, "
              << static_cast<long>(result.requests / result.seconds) << " requests/s, p50 "
              << result.p50ms << " ms, p99 " << result.p99ms << " ms, worst " << result.worstMs
              << " ms, " << result.failed << " failed\n";
    if (idle > 0) std::cout << held.IdleStillOpen() << " idle connections still open\n";
    auto check = mh::cloud::CheckLoad(options.host, options.port, options.event, result.ledgers,
                                      std::chrono::steady_clock::now());
    std::cout << "read back " << check.checked << " acknowledged writes: " << check.lost
              << " lost, " << check.unreadable << " unreadable\n";
    if (!check.firstProblem.empty()) std::cout << "first problem: " << check.firstProblem << "\n";
    // A killed master fails the requests sent to it; only lost writes count then.
    const bool requestsOk = killMaster || result.failed == 0;
    return (ok && requestsOk && check.lost == 0 && check.unreadable == 0) ? 0 : 1;
}
