// The contract tests every backend runs (CloudBackendContract.h).

#include "services/CloudBackendContract.h"

#include <atomic>
#include <chrono>

#include "nlohmann/json.hpp"
#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/SceneSingleton.h"

namespace mh::test {

CloudAnswer AwaitCloud(const std::function<void(CloudDone)>& issue, double seconds) {
    auto answer = std::make_shared<std::promise<CloudAnswer>>();
    auto future = answer->get_future();
    auto calls = std::make_shared<std::atomic<int>>(0);
    issue([answer, calls](CloudResult r) {
        // A second completion of one request breaks the contract; the promise
        // would throw, so count it instead and let the test see the first.
        if (calls->fetch_add(1) == 0) answer->set_value({std::move(r), std::this_thread::get_id()});
    });
    if (future.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "the request did not complete within " << seconds << " s";
        return {CloudResult::Fault("no completion"), {}};
    }
    return future.get();
}

bool PumpMainThreadUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        plat::MainThreadDispatcher::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CloudReceiverRecorder::Awake() {
    plat::SceneSingleton<ICloudUserHandler>::Publish(this, this);
    plat::SceneSingleton<ICloudLeaderboardHandler>::Publish(this, this);
}

void CloudReceiverRecorder::OnDestroy() {
    plat::SceneSingleton<ICloudUserHandler>::Withdraw(this);
    plat::SceneSingleton<ICloudLeaderboardHandler>::Withdraw(this);
}

std::unique_ptr<CloudDatabase> CloudBackendContract::Client(std::unique_ptr<CloudBackend> other) {
    plat::Engine::Reset();
    plat::MainThreadDispatcher::Clear();
    receivers =
        plat::Engine::Get().CreateObject("Receivers")->AddComponent<CloudReceiverRecorder>();
    CloudDatabase::InstallBackend(other ? std::move(other) : std::move(backend));
    auto db = std::make_unique<CloudDatabase>();
    db->InitializeDatabase();
    return db;
}

void CloudBackendContract::TearDown() {
    CloudDatabase::InstallBackend(nullptr);
    plat::MainThreadDispatcher::Clear();
    receivers = nullptr;
    plat::Engine::Reset();
}

namespace {

CloudPath Doc(const char* id) {
    return *CloudPath::PlayerDocument(id);
}
CloudPath Entry(const char* id, int league = 1) {
    return *CloudPath::LeagueEntry("Halloween", league, id);
}
CloudPath League(int league = 1) {
    return *CloudPath::League("Halloween", league);
}

}  // namespace

TEST_P(CloudBackendContract, MissingDocumentLeagueCountLeagueAndEntryAreCompletedWithoutData) {
    for (const CloudPath& p :
         {Doc("nobody"), CloudPath::LeagueCount(), League(), Entry("nobody")}) {
        CloudAnswer a = Get(p);
        EXPECT_EQ(a.result.completion, CloudCompletion::Completed) << p.Text();
        EXPECT_FALSE(a.result.exists) << p.Text();
    }
}

TEST_P(CloudBackendContract, SetThenGetReturnsExactlyTheTextWrittenAndAWriteReplacesTheWhole) {
    const std::string doc = "{\"m_Day\": 12,\n \"m_UserName\": \"Ann\"}";
    ASSERT_EQ(Set(Doc("dev-1"), doc).result.completion, CloudCompletion::Completed);
    CloudAnswer a = Get(Doc("dev-1"));
    EXPECT_TRUE(a.result.exists);
    EXPECT_EQ(a.result.rawJson, doc);

    // No merge: members of the old text are gone.
    ASSERT_EQ(Set(Doc("dev-1"), "{\"m_Day\":13}").result.completion, CloudCompletion::Completed);
    EXPECT_EQ(Get(Doc("dev-1")).result.rawJson, "{\"m_Day\":13}");
    // Another id is another document.
    EXPECT_FALSE(Get(Doc("dev-2")).result.exists);

    if (GetParam().guardedLeagueCount) {
        // From none the count may only become 1, and it never jumps.
        EXPECT_EQ(Set(CloudPath::LeagueCount(), "3").result.completion, CloudCompletion::Faulted);
        ASSERT_EQ(Set(CloudPath::LeagueCount(), "1").result.completion, CloudCompletion::Completed);
        EXPECT_EQ(Set(CloudPath::LeagueCount(), "3").result.completion, CloudCompletion::Faulted);
        EXPECT_EQ(Get(CloudPath::LeagueCount()).result.rawJson, "1");
        return;
    }
    ASSERT_EQ(Set(CloudPath::LeagueCount(), "3").result.completion, CloudCompletion::Completed);
    EXPECT_EQ(Get(CloudPath::LeagueCount()).result.rawJson, "3");
}

TEST_P(CloudBackendContract, AnEmptyTextReadsAsNoData) {
    ASSERT_EQ(Set(Doc("dev-1"), "").result.completion, CloudCompletion::Completed);
    CloudAnswer a = Get(Doc("dev-1"));
    EXPECT_EQ(a.result.completion, CloudCompletion::Completed);
    EXPECT_FALSE(a.result.exists);
}

TEST_P(CloudBackendContract, ALeagueReadsAsOneObjectKeyedByPlayerIdUntilItsLastEntryGoes) {
    const std::string ann =
        R"({"money":{"number":1.5,"units":2},"userName":"Ann","uniqueId":"a-1","avatar":2})";
    const std::string bob =
        R"({"money":{"number":7,"units":1},"userName":"Bob","uniqueId":"b.2","avatar":3})";
    ASSERT_EQ(Set(Entry("a-1"), ann).result.completion, CloudCompletion::Completed);
    ASSERT_EQ(Set(Entry("b.2"), bob).result.completion, CloudCompletion::Completed);
    const std::string cid =
        R"({"money":{"number":2,"units":1},"userName":"Cid","uniqueId":"c_3","avatar":1})";
    ASSERT_EQ(Set(Entry("c_3", 2), cid).result.completion, CloudCompletion::Completed);

    CloudAnswer a = Get(League());
    ASSERT_TRUE(a.result.exists);
    nlohmann::json league = nlohmann::json::parse(a.result.rawJson);
    ASSERT_TRUE(league.is_object());
    EXPECT_EQ(league.size(), 2u);  // league 2's entry is not in league 1
    EXPECT_EQ(league["a-1"], nlohmann::json::parse(ann));
    EXPECT_EQ(league["b.2"], nlohmann::json::parse(bob));
    EXPECT_EQ(Get(Entry("b.2")).result.rawJson, bob);

    ASSERT_EQ(Remove(Entry("a-1")).result.completion, CloudCompletion::Completed);
    league = nlohmann::json::parse(Get(League()).result.rawJson);
    EXPECT_EQ(league.size(), 1u);
    EXPECT_TRUE(league.contains("b.2"));

    ASSERT_EQ(Remove(Entry("b.2")).result.completion, CloudCompletion::Completed);
    EXPECT_FALSE(Get(League()).result.exists);
    EXPECT_TRUE(Get(League(2)).result.exists);
}

TEST_P(CloudBackendContract, ATopReadRanksByMoneyWithTiesByIdAndGivesTheReadersPlace) {
    auto top = [&](const char* reader) {
        return AwaitCloud([&](CloudDone d) { backend->GetTop(League(), reader, std::move(d)); });
    };
    EXPECT_FALSE(top("b.2").result.exists) << "an empty league has no data";
    auto entry = [](const char* id, double number, int units) {
        return nlohmann::json{{"money", {{"number", number}, {"units", units}}},
                              {"userName", id},
                              {"uniqueId", id},
                              {"avatar", 1}}
            .dump();
    };
    // c_3 and a-1 hold the same money, one of them not normalised.
    ASSERT_EQ(Set(Entry("c_3"), entry("c_3", 2, 1)).result.completion, CloudCompletion::Completed);
    ASSERT_EQ(Set(Entry("b.2"), entry("b.2", 999, 0)).result.completion,
              CloudCompletion::Completed);
    ASSERT_EQ(Set(Entry("a-1"), entry("a-1", 2000, 0)).result.completion,
              CloudCompletion::Completed);
    ASSERT_EQ(Set(Entry("d-4"), entry("d-4", 1, 2)).result.completion, CloudCompletion::Completed);
    CloudAnswer a = top("b.2");
    ASSERT_TRUE(a.result.exists);
    auto read = nlohmann::json::parse(a.result.rawJson);
    EXPECT_EQ(read["count"], 4);
    EXPECT_EQ(read["rank"], 4);
    std::vector<std::string> order;
    for (const auto& e : read["top"]) order.push_back(e["uniqueId"]);
    EXPECT_EQ(order, (std::vector<std::string>{"d-4", "a-1", "c_3", "b.2"}));
}

TEST_P(CloudBackendContract, RemovingADocumentOrTheCountLeavesNoDataAndRemovingNothingCompletes) {
    const bool guarded = GetParam().guardedLeagueCount;
    ASSERT_EQ(Set(Doc("dev-1"), "{}").result.completion, CloudCompletion::Completed);
    ASSERT_EQ(Set(CloudPath::LeagueCount(), guarded ? "1" : "4").result.completion,
              CloudCompletion::Completed);
    EXPECT_EQ(Remove(Doc("dev-1")).result.completion, CloudCompletion::Completed);
    EXPECT_EQ(Remove(CloudPath::LeagueCount()).result.completion,
              guarded ? CloudCompletion::Faulted : CloudCompletion::Completed);
    EXPECT_FALSE(Get(Doc("dev-1")).result.exists);
    EXPECT_EQ(Get(CloudPath::LeagueCount()).result.exists, guarded);
    EXPECT_EQ(Remove(Doc("never")).result.completion, CloudCompletion::Completed);
    EXPECT_EQ(Remove(Entry("never", 9)).result.completion, CloudCompletion::Completed);
}

TEST_P(CloudBackendContract, AWholeLeagueIsNeitherWrittenNorRemovedAtOnce) {
    ASSERT_EQ(Set(Entry("a-1"), "{}").result.completion, CloudCompletion::Completed);
    EXPECT_EQ(Set(League(), "{\"x\":{}}").result.completion, CloudCompletion::Faulted);
    EXPECT_EQ(Remove(League()).result.completion, CloudCompletion::Faulted);
    EXPECT_EQ(Get(League()).result.rawJson, "{\"a-1\":{}}");
}

TEST_P(CloudBackendContract, CompletionsRunOnAWorkerThreadInIssueOrder) {
    // Two quick writes and a read issued without waiting: the read sees the
    // second write, and nothing completes on the issuing thread.
    std::promise<void> firstTwo;
    std::atomic<int> writes{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    auto wrote = [&](CloudResult r) {
        EXPECT_EQ(r.completion, CloudCompletion::Completed);
        if (std::this_thread::get_id() == caller) onCaller = true;
        if (++writes == 2) firstTwo.set_value();
    };
    backend->SetRaw(Doc("dev-1"), "{\"push\":1}", 1, wrote);
    backend->SetRaw(Doc("dev-1"), "{\"push\":2}", std::nullopt, wrote);
    CloudAnswer read = Get(Doc("dev-1"));
    EXPECT_EQ(read.result.rawJson, "{\"push\":2}");
    EXPECT_NE(read.thread, caller);
    EXPECT_EQ(firstTwo.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(onCaller);
}

TEST_P(CloudBackendContract, ARequestIssuedFromACompletionCompletesToo) {
    CloudAnswer a = AwaitCloud([&](CloudDone done) {
        backend->SetRaw(
            Doc("dev-1"), "{\"a\":1}", std::nullopt,
            [this, done = std::move(done)](CloudResult) { backend->Get(Doc("dev-1"), done); });
    });
    EXPECT_EQ(a.result.rawJson, "{\"a\":1}");
}

TEST_P(CloudBackendContract, OnlineAndOfflineAreHintsThatHoldNoRequestBack) {
    backend->SetPersistence(false);
    backend->GoOffline();
    EXPECT_EQ(Set(Doc("dev-1"), "{}").result.completion, CloudCompletion::Completed);
    backend->GoOnline();
    backend->GoOffline();
    EXPECT_TRUE(Get(Doc("dev-1")).result.exists);
}

TEST_P(CloudBackendContract, AnUnreachableServerFaultsEveryRequestOnAWorkerThread) {
    auto down = Unreachable();
    const auto caller = std::this_thread::get_id();
    for (CloudAnswer a : {CloudGet(*down, Doc("dev-1")), CloudSet(*down, Doc("dev-1"), "{}"),
                          CloudRemove(*down, Doc("dev-1")), CloudGet(*down, League())}) {
        EXPECT_EQ(a.result.completion, CloudCompletion::Faulted);
        EXPECT_FALSE(a.result.exists);
        EXPECT_NE(a.thread, caller);
    }
}

// ---- the client over the backend ---------------------------------------------------------

TEST_P(CloudBackendContract, TheClientReportsNoDataThenTheTextWrittenThroughItsReceivers) {
    auto db = Client();
    db->GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    ASSERT_TRUE(AwaitReports(1));
    EXPECT_EQ(receivers->calls.back(), "RegisterNewUser");

    const std::string doc = "{\"m_Day\": 4, \"m_idScene\": 1}";
    db->RegisterNewUser("dev-1", doc, CloudCallBack(RequestID::RQ_CREATEUSER));
    ASSERT_TRUE(AwaitReports(2));
    EXPECT_EQ(receivers->calls.back(), "CreateUser");
    db->GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    ASSERT_TRUE(AwaitReports(3));
    EXPECT_EQ(receivers->calls.back(), "GetUser:" + doc);

    // An empty league count reports nothing; a stored one its decimal text.
    db->GetLeagueCountData(CloudCallBack(RequestID::RQ_LEAGUE_COUNT));
    db->GetLeaderboardData(CloudCallBack(RequestID::RQ_LEADERBOARD), "Halloween", 3);
    ASSERT_TRUE(AwaitReports(4));
    EXPECT_EQ(receivers->calls.back(), "LeagueNoData");
    // 1: a guarded backend moves the count only forward by one.
    db->SetLeagueCountData(1);
    db->GetLeagueCountData(CloudCallBack(RequestID::RQ_LEAGUE_COUNT));
    ASSERT_TRUE(AwaitReports(5));
    EXPECT_EQ(receivers->calls.back(), "LeagueCount:1");

    db->SubmitScoreToLeaderboard("Halloween", 3, "dev-1", R"({"userName":"Ann"})");
    db->SubmitScoreToLeaderboard("Halloween", 3, "dev-2", R"({"userName":"Bob"})");
    db->DeleteScoreFromLeaderboard("Halloween", 3, "dev-2");
    db->GetLeaderboardData(CloudCallBack(RequestID::RQ_LEADERBOARD), "Halloween", 3);
    ASSERT_TRUE(AwaitReports(6));
    ASSERT_EQ(receivers->calls.back().rfind("League:", 0), 0u);
    EXPECT_EQ(nlohmann::json::parse(receivers->calls.back().substr(7)),
              nlohmann::json::parse(R"({"dev-1":{"userName":"Ann"}})"));
    EXPECT_TRUE(receivers->allOnMainThread);
}

TEST_P(CloudBackendContract, QuickPushesLeaveTheNewestDocument) {
    auto db = Client();
    for (int push = 1; push <= 4; ++push)
        db->SaveUserDataToCloud("dev-1", "{\"push\":" + std::to_string(push) + "}");
    EXPECT_TRUE(db->savingData());
    ASSERT_TRUE(PumpMainThreadUntil([&] { return !db->savingData(); }));
    db->GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    ASSERT_TRUE(AwaitReports(1));
    EXPECT_EQ(receivers->calls.back(), "GetUser:{\"push\":4}");

    // A push after the writes completed is written too.
    db->SaveUserDataToCloud("dev-1", "{\"push\":5}");
    ASSERT_TRUE(PumpMainThreadUntil([&] { return !db->savingData(); }));
    db->GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    ASSERT_TRUE(AwaitReports(2));
    EXPECT_EQ(receivers->calls.back(), "GetUser:{\"push\":5}");
}

TEST_P(CloudBackendContract, AnUnreachableServerReportsFromAWorkerAndTheReceiverRunsLaterOnMain) {
    auto db = Client(Unreachable());
    db->GetUserData("dev-1", CloudCallBack(RequestID::RQ_GETUSER));
    // The failure is reported off the main thread, which has not run the
    // dispatch queue: the receiver has not run yet.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (plat::MainThreadDispatcher::Pending() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(plat::MainThreadDispatcher::Pending(), 0u);
    EXPECT_TRUE(receivers->calls.empty());
    ASSERT_TRUE(AwaitReports(1));
    EXPECT_EQ(receivers->calls.back(), "GetUserFailed");

    db->GetLeaderboardData(CloudCallBack(RequestID::RQ_LEADERBOARD), "Halloween", 1);
    ASSERT_TRUE(AwaitReports(2));
    EXPECT_EQ(receivers->calls.back(), "LeagueFailed");
    // A failed write completes too, so the next push is not held back.
    db->SaveUserDataToCloud("dev-1", "{}");
    ASSERT_TRUE(PumpMainThreadUntil([&] { return !db->savingData(); }));
    EXPECT_TRUE(receivers->allOnMainThread);
}

TEST_P(CloudBackendContract, ABadIdOrEventKeyIsRefusedBeforeItBecomesAPath) {
    auto db = Client();
    for (const char* bad : {"a/b", "UserProfile/x", "x:y", "", "../etc", "a b"}) {
        size_t before = receivers->calls.size();
        db->GetUserData(bad, CloudCallBack(RequestID::RQ_GETUSER));
        ASSERT_TRUE(AwaitReports(before + 1)) << bad;
        EXPECT_EQ(receivers->calls.back(), "GetUserFailed") << bad;
        db->SaveUserDataToCloud(bad, "{}");
        EXPECT_FALSE(db->savingData()) << bad;
        db->SubmitScoreToLeaderboard("Halloween", 1, bad, "{}");
        db->SubmitScoreToLeaderboard(bad, 1, "dev-1", "{}");
    }
    db->GetLeaderboardData(CloudCallBack(RequestID::RQ_LEADERBOARD), "Halloween", 1);
    size_t before = receivers->calls.size();
    ASSERT_TRUE(AwaitReports(before + 1));
    EXPECT_EQ(receivers->calls.back(), "LeagueNoData");
}

}  // namespace mh::test
