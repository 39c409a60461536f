// The service and Redis killed under load: no acknowledged write is lost when
// the service dies, and none older than the append-only file's one second of
// fsync when Redis gets SIGKILL. These start Redis and the service as
// processes of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Keys.h"
#include "LoadRun.h"
#include "TestServers.h"

namespace mh::cloud {
namespace {

using Clock = std::chrono::steady_clock;

TEST(CloudLoad, EveryAcknowledgedWriteOfAMixedLoadReadsBack) {
    TestRedis redis(TestRedis::Mode::Single, false);
    ASSERT_TRUE(redis.Ok()) << redis.Error();
    TestService service(MH_CLOUD_BINARY, redis.Address(), redis.Password(), "l" + RandomHex(4),
                        "MONEYHALL_CLOUD_THREADS=48");
    ASSERT_TRUE(service.Ok()) << service.Error();
    LoadOptions options;
    options.port = service.Port();
    options.clients = 40;
    options.requests = 40;
    auto result = RunLoad(options);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.requests, 1600u);
    EXPECT_EQ(result.failed, 0u);
    auto check =
        CheckLoad("127.0.0.1", service.Port(), options.event, result.ledgers, Clock::now());
    EXPECT_EQ(check.checked, 80u);
    EXPECT_EQ(check.lost, 0u) << check.firstProblem;
    EXPECT_EQ(check.unreadable, 0u) << check.firstProblem;
}

TEST(CloudKill, KillingTheServiceMidRunLosesNoAcknowledgedWrite) {
    TestRedis redis(TestRedis::Mode::Single, false);
    ASSERT_TRUE(redis.Ok()) << redis.Error();
    const std::string prefix = "k" + RandomHex(4);
    auto service =
        std::make_unique<TestService>(MH_CLOUD_BINARY, redis.Address(), redis.Password(), prefix);
    ASSERT_TRUE(service->Ok()) << service->Error();
    LoadOptions options;
    options.port = service->Port();
    options.clients = 20;
    options.requests = 1000000;  // until stopped
    options.pause = std::chrono::milliseconds(1);
    std::atomic<bool> stop{false};
    options.stop = &stop;
    LoadResult result;
    std::thread load([&] { result = RunLoad(options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    service->Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    load.join();
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_GT(result.failed, 0u) << "no request met the dead server";

    TestService again(MH_CLOUD_BINARY, redis.Address(), redis.Password(), prefix);
    ASSERT_TRUE(again.Ok()) << again.Error();
    auto check = CheckLoad("127.0.0.1", again.Port(), options.event, result.ledgers, Clock::now());
    EXPECT_GT(check.checked, 0u);
    EXPECT_EQ(check.lost, 0u) << check.firstProblem;
    EXPECT_EQ(check.unreadable, 0u) << check.firstProblem;
}

TEST(CloudKill, KillingRedisLosesAtMostTheLastSecondOfAcknowledgedWrites) {
    TestRedis redis(TestRedis::Mode::Single, true);
    ASSERT_TRUE(redis.Ok()) << redis.Error();
    TestService service(MH_CLOUD_BINARY, redis.Address(), redis.Password(), "r.");
    ASSERT_TRUE(service.Ok()) << service.Error();
    LoadOptions options;
    options.port = service.Port();
    options.clients = 20;
    options.requests = 1000000;  // until stopped
    options.pause = std::chrono::milliseconds(1);
    std::atomic<bool> stop{false};
    options.stop = &stop;
    LoadResult result;
    std::thread load([&] { result = RunLoad(options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto killed = Clock::now();
    redis.Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool restarted = redis.Restart();
    // Writes go on after the restart, then the run ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    load.join();
    ASSERT_TRUE(restarted) << redis.Error();
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_GT(result.failed, 0u) << "no request met the dead server";

    // appendfsync everysec: what was acknowledged a second before the kill is
    // on disk. (A process kill usually loses nothing: the file's last second
    // sits in the system's cache; a machine's crash loses it.)
    auto promised = CheckLoad("127.0.0.1", service.Port(), options.event, result.ledgers,
                              killed - std::chrono::seconds(1));
    EXPECT_GT(promised.checked, 0u);
    EXPECT_EQ(promised.lost, 0u) << promised.firstProblem;
    EXPECT_EQ(promised.unreadable, 0u) << promised.firstProblem;
    auto all = CheckLoad("127.0.0.1", service.Port(), options.event, result.ledgers, Clock::now());
    std::cout << "after the Redis kill: " << all.lost << " of " << all.checked
              << " newest acknowledged writes lost (the promise allows the last second)\n";
}

}  // namespace
}  // namespace mh::cloud
