// The cloud client with a backend that never answers: every request still
// completes, as cancelled, and a late answer changes nothing.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/CloudBackendContract.h"
#include "services/EmbeddedCloudBackend.h"

namespace mh::test {
namespace {

/// Keeps every request and answers none until told.
class SilentBackend : public CloudBackend {
  public:
    void Get(const CloudPath&, CloudDone done) override { Keep(std::move(done)); }
    void SetRaw(const CloudPath&, std::string, std::optional<int>, CloudDone done) override {
        Keep(std::move(done));
    }
    void Remove(const CloudPath&, CloudDone done) override { Keep(std::move(done)); }
    void GoOffline() override { ++offline; }

    /// Answers every kept request now, as found, on this thread.
    void AnswerLate() {
        std::vector<CloudDone> kept;
        {
            std::lock_guard lock(mutex);
            kept.swap(requests);
        }
        for (auto& done : kept) done(CloudResult::Found("{\"late\":1}"));
    }
    size_t Kept() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    std::atomic<int> offline{0};

  private:
    void Keep(CloudDone done) {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(done));
    }
    std::mutex mutex;
    std::vector<CloudDone> requests;
};

class CloudDatabaseTimeout : public testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::MainThreadDispatcher::Clear();
        receivers =
            plat::Engine::Get().CreateObject("Receivers")->AddComponent<CloudReceiverRecorder>();
        CloudDatabase::SetRequestTimeout(0.05);
        CloudDatabase::InstallBackend(silent);
        db.InitializeDatabase();
    }
    void TearDown() override {
        CloudDatabase::SetRequestTimeout(CloudDatabase::kRequestTimeoutSeconds);
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
        plat::Engine::Reset();
    }

    std::shared_ptr<SilentBackend> silent = std::make_shared<SilentBackend>();
    CloudDatabase db;
    CloudReceiverRecorder* receivers = nullptr;
};

}  // namespace

TEST_F(CloudDatabaseTimeout, AnUnansweredRequestReportsCancelledAndALateAnswerIsIgnored) {
    db.GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    db.GetLeaderboardData(CloudCallBack(RequestID::RQ_LEADERBOARD), "Halloween", 1);
    db.RegisterNewUser("dev-1", "{}", CloudCallBack(RequestID::RQ_CREATEUSER));
    ASSERT_TRUE(PumpMainThreadUntil([&] { return receivers->calls.size() >= 2; }));
    // A cancelled registration reports nothing (no CreateUser).
    EXPECT_EQ(receivers->calls, (std::vector<std::string>{"GetUserFailed", "LeagueFailed"}));
    // The reads that end offline still went offline.
    EXPECT_TRUE(PumpMainThreadUntil([&] { return silent->offline >= 2; }));

    silent->AnswerLate();
    PumpMainThreadUntil([] { return false; }, 0.05);
    EXPECT_EQ(receivers->calls.size(), 2u);
    EXPECT_TRUE(receivers->allOnMainThread);
}

TEST_F(CloudDatabaseTimeout, AStalledDocumentWriteFreesTheNextPushAfterTheTimeout) {
    db.SaveUserDataToCloud("dev-1", "{\"push\":1}");
    db.SaveUserDataToCloud("dev-1", "{\"push\":2}");
    EXPECT_EQ(silent->Kept(), 1u);
    // The first write times out, then the waiting push is issued.
    ASSERT_TRUE(PumpMainThreadUntil([&] { return silent->Kept() == 2; }));
    EXPECT_TRUE(db.savingData());
    ASSERT_TRUE(PumpMainThreadUntil([&] { return !db.savingData(); }));
}

TEST_F(CloudDatabaseTimeout, AClientGoneWithItsSceneLeavesItsLateReportsHarmless) {
    {
        CloudDatabase gone;
        gone.InitializeDatabase();
        gone.SaveUserDataToCloud("dev-1", "{}");
        gone.GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    }
    silent->AnswerLate();
    // The read's report still reaches the player state; the write's work
    // finds no client and does nothing.
    ASSERT_TRUE(PumpMainThreadUntil([&] { return !receivers->calls.empty(); }));
    EXPECT_EQ(receivers->calls.back(), "GetUser:{\"late\":1}");
}

/// A client on an embedded store of its own, in a temporary folder.
class CloudDatabaseWrites : public testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::MainThreadDispatcher::Clear();
        CloudDatabase::InstallBackend(std::make_shared<EmbeddedCloudBackend>(file));
        db.InitializeDatabase();
    }
    void TearDown() override {
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
    }

    TempDir dir;
    const std::string file = dir.path() + "/db.json";
    CloudDatabase db;
};

TEST_F(CloudDatabaseWrites, AFailingCopyWriteIsLoggedOnceUntilAWriteSucceedsAgain) {
    std::vector<std::pair<plat::LogLevel, std::string>> log;
    auto old = plat::Log::SetSink([&](plat::LogLevel l, std::string_view m) {
        if (m.find("copy") != std::string_view::npos) log.emplace_back(l, m);
    });
    auto push = [&](int n) {
        db.SaveUserDataToCloud("dev-1", "{\"push\":" + std::to_string(n) + "}");
        return PumpMainThreadUntil([&] { return !db.savingData(); });
    };
    ASSERT_TRUE(push(0));
    // Something that is not a file stands where the store is renamed to.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file + "/in-the-way");
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(push(n));
    std::filesystem::remove_all(file);
    ASSERT_TRUE(push(4));
    plat::Log::SetSink(old);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, plat::LogLevel::Warning);
    EXPECT_NE(log[0].second.find("cannot be written"), std::string::npos) << log[0].second;
    EXPECT_EQ(log[1].first, plat::LogLevel::Info);
    EXPECT_NE(log[1].second.find("written again"), std::string::npos) << log[1].second;
}

TEST_F(CloudDatabaseWrites, FinishingSavesWritesTheNewestCopyWaitingBehindAWriteInFlight) {
    // A run that ends at once: the first write is in flight, the newer
    // pushes wait for its answer on the main thread's queue.
    for (int n = 1; n <= 3; ++n)
        db.SaveUserDataToCloud("dev-1", "{\"push\":" + std::to_string(n) + "}");
    EXPECT_TRUE(db.FinishSaves(10));
    EXPECT_FALSE(db.savingData());
    CloudDatabase::InstallBackend(nullptr);  // the store's last request finished
    std::ifstream in(file);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(stored.find("push\\\":3"), std::string::npos) << stored;
}

}  // namespace mh::test
