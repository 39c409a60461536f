// moneyhall-cloud-load: a bounded load on a running moneyhall-cloud, or on
// one it starts itself against a Redis of its own (--self). Prints requests
// per second and the p50/p99 latency, then reads every acknowledged write
// back; exits 1 when one is missing or a request failed.
//   moneyhall-cloud-load [--self [--service BINARY] | --port N] [--clients N] [--requests N]
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "LoadRun.h"
#include "TestServers.h"

int main(int argc, char** argv) {
    mh::cloud::LoadOptions options;
    bool self = false;
    std::string binary = MH_CLOUD_BINARY;
    for (int i = 1; i < argc; ++i) {
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (!std::strcmp(argv[i], "--self")) {
            self = true;
        } else if (!std::strcmp(argv[i], "--service") && i + 1 < argc) {
            binary = argv[++i];
        } else if (!std::strcmp(argv[i], "--port")) {
            options.port = next();
        } else if (!std::strcmp(argv[i], "--clients")) {
            options.clients = next();
        } else if (!std::strcmp(argv[i], "--requests")) {
            options.requests = next();
        } else {
            std::cerr << "usage: moneyhall-cloud-load [--self [--service BINARY] | --port N] "
                         "[--clients N] [--requests N]\n";
            return 2;
        }
    }
    if (options.clients < 1 || options.clients > 2000 || options.requests < 1 ||
        options.requests > 100000) {
        std::cerr << "moneyhall-cloud-load: 1 to 2000 clients, 1 to 100000 requests each\n";
        return 2;
    }
    std::unique_ptr<mh::cloud::TestRedis> redis;
    std::unique_ptr<mh::cloud::TestService> service;
    if (self) {
        redis = std::make_unique<mh::cloud::TestRedis>(mh::cloud::TestRedis::Mode::Single, true);
        if (!redis->Ok()) {
            std::cerr << "moneyhall-cloud-load: " << redis->Error() << "\n";
            return 1;
        }
        service = std::make_unique<mh::cloud::TestService>(
            binary, redis->Address(), redis->Password(), "load.",
            "MONEYHALL_CLOUD_THREADS=" + std::to_string(options.clients + 8));
        if (!service->Ok()) {
            std::cerr << "moneyhall-cloud-load: " << service->Error() << "\n";
            return 1;
        }
        options.port = service->Port();
    }
    if (options.port <= 0) {
        std::cerr << "moneyhall-cloud-load: give --port of a running service, or --self\n";
        return 2;
    }
    auto result = mh::cloud::RunLoad(options);
    if (!result.error.empty()) {
        std::cerr << "moneyhall-cloud-load: " << result.error << "\n";
        return 1;
    }
    std::cout << options.clients << " clients x " << options.requests
              << " requests: " << result.requests << " requests in " << result.seconds << " s, "
              << static_cast<long>(result.requests / result.seconds) << " requests/s, p50 "
              << result.p50ms << " ms, p99 " << result.p99ms << " ms, " << result.failed
              << " failed\n";
    auto check = mh::cloud::CheckLoad(options.host, options.port, options.event, result.ledgers,
                                      std::chrono::steady_clock::now());
    std::cout << "read back " << check.checked << " acknowledged writes: " << check.lost
              << " lost, " << check.unreadable << " unreadable\n";
    if (!check.firstProblem.empty()) std::cout << "first problem: " << check.firstProblem << "\n";
    return (result.failed == 0 && check.lost == 0 && check.unreadable == 0) ? 0 : 1;
}
