// The cloud client with a backend that never answers: every request still
// completes, as cancelled, and a late answer changes nothing.

#include <mutex>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "services/CloudBackendContract.h"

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

}  // namespace mh::test
