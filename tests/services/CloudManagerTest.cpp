// The cloud start-up of a scene: the analytics gate, the dependency answer,
// the remote values and the app-open event.

#include "services/CloudManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "nlohmann/json.hpp"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "services/Analytics.h"
#include "services/EmbeddedCloudBackend.h"
#include "support/TempDir.h"

namespace mh::test {
namespace {

/// Answers the dependency check with a fixed status, on the next frame.
class FixedBootstrap : public ICloudBootstrap {
  public:
    explicit FixedBootstrap(DependencyStatus s) : status(s) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> answer) override {
        // The answer is queued, not called here, so the manager sees it one frame after it asks.
        // The status is copied into the closure, so the queued answer does not read this object
        // again.
        plat::MainThreadDispatcher::Enqueue([answer, s = status] { answer(s); });
    }
    DependencyStatus status;
};

// Each test gets a fresh engine, a recording analytics sink and an embedded store in its own
// temporary folder. No bootstrap or remote source is set here, so a test that wants its own must
// install it before the manager's first frame.
class CloudManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::MainThreadDispatcher::Clear();
        // The sink is handed over as a pointer to a fixture member, so TearDown has to take it out
        // again before the fixture is destroyed.
        Analytics::Install(&recorded);
        CloudManager::InstallAnalyticsGate();
        CloudDatabase::InstallBackend(
            std::make_shared<EmbeddedCloudBackend>(scratch.file("cloud.json")));
    }
    void TearDown() override {
        // The engine is reset before the static hooks are cleared, so the scene is ended while
        // they are still in place. The dispatcher comes last, to drop whatever the steps before it
        // left queued.
        plat::Engine::Reset();
        Analytics::SetStartupQuery(nullptr);
        Analytics::Install(nullptr);
        CloudManager::SetBootstrap(nullptr);
        RemoteConfigManager::SetSource(nullptr);
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
    }
    /// A scene's manager, started and answered: two frames.
    CloudManager* StartedManager() {
        CloudManager* m = CloudManager::Instance();
        plat::Engine::Get().Step();  // Start: defaults, the dependency check
        plat::Engine::Get().Step();  // the answer
        // Waits until the fetch is over, so that the values a test reads next no longer depend on
        // timing.
        m->remoteConfig().WaitForFetch();
        return m;
    }

    TempDir scratch;
    RecordingAnalytics recorded;
};

// One event with at most one parameter. The two flags say whether it should reach the sink before
// the start-up has completed and after it.
struct GateCase {
    const char* name;
    const char* param;
    const char* value;
    bool beforeStartup, afterStartup;
};

}  // namespace

TEST_F(CloudManagerTest, TheGateDropsEventsBeforeTheStartupExceptItsTwoExceptions) {
    // The numbered days pass at both times up to 60 and at neither from 61 on, so 61 and 600 stay
    // out even after the start-up. For diamond_used the parameter value decides: offline_x5 passes
    // early, while income_x2 has to wait.
    const GateCase cases[] = {
        {"day_started_1", "", "", true, true},
        {"day_started_7", "", "", true, true},
        {"day_started_60", "", "", true, true},
        {"day_started_61", "", "", false, false},
        {"day_started_600", "", "", false, false},
        {"diamond_used", "placement", "offline_x5", true, true},
        {"diamond_used", "placement", "income_x2", false, true},
        {"tut_started_1", "", "", false, true},
        {"world_unlocked_3", "", "", false, true},
        {"reward_video", "reward_type", "add_money", false, true},
        {"show_interstitial", "status", "fill", false, true},
    };
    auto logged = [&](const GateCase& c) {
        // Cleared before each event, so a non-empty record can only come from the event just sent.
        recorded.logged.clear();
        Analytics::LogEvent(c.name, c.param, c.value);
        return !recorded.logged.empty();
    };
    // No manager yet, then one whose answer has not come: the same gate.
    for (const GateCase& c : cases) EXPECT_EQ(logged(c), c.beforeStartup) << c.name << c.value;
    CloudManager* m = CloudManager::Instance();
    // This frame only asks the dependency check. The answer comes in the next one, which leaves a
    // manager that exists but is not yet initialized.
    plat::Engine::Get().Step();
    ASSERT_FALSE(m->IsInitializeCloud);
    for (const GateCase& c : cases) EXPECT_EQ(logged(c), c.beforeStartup) << c.name << c.value;
    plat::Engine::Get().Step();
    ASSERT_TRUE(m->IsInitializeCloud);
    for (const GateCase& c : cases) EXPECT_EQ(logged(c), c.afterStartup) << c.name << c.value;
    // The test stepped the frames itself instead of using StartedManager, so it must also wait for
    // the fetch before TearDown removes the source.
    m->remoteConfig().WaitForFetch();
}

TEST_F(CloudManagerTest, TheAppOpenAskedForBeforeTheStartupIsLoggedWhenItCompletes) {
    CloudManager* m = CloudManager::Instance();
    m->LogAppOpen();
    plat::Engine::Get().Step();
    // The first frame has asked the dependency check but holds no answer, so the request for
    // app_open is still being kept.
    EXPECT_TRUE(recorded.logged.empty());
    plat::Engine::Get().Step();
    EXPECT_EQ(recorded.logged, std::vector<std::string>{"app_open"});
    EXPECT_TRUE(m->CloudDatabaseManager().IsInitializeCloud);
    // Further frames show that the kept request is used up once it is logged: the count stays at
    // 1.
    for (int i = 0; i < 3; ++i) plat::Engine::Get().Step();
    EXPECT_EQ(recorded.logged.size(), 1u);
    m->remoteConfig().WaitForFetch();
}

TEST_F(CloudManagerTest, AnUnavailableServiceLeavesEverythingOffWithTheDefaultsInForce) {
    // Set before StartedManager, because the manager asks for the check in its first frame.
    CloudManager::SetBootstrap(
        std::make_shared<FixedBootstrap>(DependencyStatus::UnavailableMissing));
    CloudManager* m = StartedManager();
    m->LogAppOpen();
    // Gives a request that was wrongly kept several frames in which to show up in the record.
    for (int i = 0; i < 5; ++i) plat::Engine::Get().Step();
    EXPECT_FALSE(m->IsInitializeCloud);
    EXPECT_FALSE(m->CloudDatabaseManager().IsInitializeCloud);
    EXPECT_EQ(m->dependencyStatus, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(m->GetConfigValue(CloudManager::key_ads_min_time_config).DoubleValue(), 90);
    EXPECT_EQ(m->GetConfigValue(CloudManager::key_ads_min_level_config).LongValue(), 3);
    // Not one of the gate's exceptions, so it is dropped for as long as the start-up has not
    // completed, here for good.
    Analytics::LogEvent("tut_started_1");
    EXPECT_TRUE(recorded.logged.empty());
}

TEST_F(CloudManagerTest, AFailedOrThrottledFetchKeepsTheDefaults) {
    RemoteFetch faulted;
    faulted.completion = CloudCompletion::Faulted;
    faulted.status = LastFetchStatus::Failure;
    faulted.values = {{"ads_min_time_config", 5}};  // not taken: the fetch failed
    // Copies the failed status and the value 5 too. Only the completion and the reason differ, so
    // this is a fetch that completed and still must not replace the default of 90.
    RemoteFetch throttled = faulted;
    throttled.completion = CloudCompletion::Completed;
    throttled.reason = FetchFailureReason::Throttled;
    RemoteFetch pending;
    pending.status = LastFetchStatus::Pending;
    for (const RemoteFetch& outcome : {faulted, throttled, pending}) {
        // A new engine for each outcome, so that each one meets a manager that starts and fetches
        // afresh.
        plat::Engine::Reset();
        RemoteConfigManager::SetSource([outcome](double) { return outcome; });
        CloudManager* m = StartedManager();
        // The start-up completes whatever the fetch brought; only the values depend on it.
        ASSERT_TRUE(m->IsInitializeCloud);
        EXPECT_EQ(m->GetConfigValue("ads_min_time_config").DoubleValue(), 90);
        EXPECT_EQ(m->GetConfigValue("ads_min_level_config").LongValue(), 3);
    }
}

TEST_F(CloudManagerTest, TheLocalFileOverridesTheDefaultsItNamesAndADamagedOneNone) {
    const std::string file = plat::Application::persistentDataPath() + "/remote-config.json";
    std::filesystem::create_directories(plat::Application::persistentDataPath());
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the manager starts. The file names one known key with a number and one other key with
    // text, which must not spoil the first.
    std::ofstream(file) << R"({"ads_min_time_config": 45, "other": "text"})";
    CloudManager* m = StartedManager();
    EXPECT_EQ(m->GetConfigValue("ads_min_time_config").DoubleValue(), 45);
    EXPECT_EQ(m->GetConfigValue("ads_min_level_config").LongValue(), 3);
    // A key with neither a default nor an entry in the file reads as 0.
    EXPECT_EQ(m->GetConfigValue("unknown").LongValue(), 0);

    std::ofstream(file) << "{ not json";
    // The file has been replaced, and a manager started on a new engine is what reads it again.
    // Since it no longer parses, the value goes from 45 back to 90.
    plat::Engine::Reset();
    m = StartedManager();
    EXPECT_EQ(m->GetConfigValue("ads_min_time_config").DoubleValue(), 90);
    // This path is not in the fixture's temporary folder, so a file left here could reach later
    // tests.
    std::filesystem::remove(file);
}

TEST(JsonLinesAnalyticsTest, EachEventIsOneJsonLineAppendedToTheFile) {
    TempDir dir;
    {
        JsonLinesAnalytics sink(dir.file("analytics.jsonl"));
        sink.Log("tut_started_1", "", "");
        sink.Log("diamond_used", "placement", "offline_x5");
    }
    // A second sink on the same file must append after the two lines already there. It is a
    // temporary, gone before the file is read below.
    JsonLinesAnalytics(dir.file("analytics.jsonl")).Log("user_rate", "", "");
    std::ifstream in(dir.file("analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    // Each line is parsed by itself, so an event spread over two lines would throw here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "tut_started_1");
    // An event with an empty parameter name has no params object at all, not an empty one.
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_EQ(lines[1]["params"]["placement"], "offline_x5");
    EXPECT_EQ(lines[2]["event"], "user_rate");
    EXPECT_TRUE(lines[2]["time"].is_string());
}

}  // namespace mh::test
