/*
 * Checks how the ad controller turns a watch request into a video, a reward payment and an
 * analytics line. The tests install a simulated ad service before creating the controller, because
 * the controller starts whichever service is installed. A typical pass waits for a loaded video,
 * shows it, then steps a few frames so the reward reaches its owner. The ad count and the
 * remove-ads flag live in PlayerPrefs, while the waits between interstitials are tested by
 * advancing the wall clock instead of running frames.
 */
#include <gtest/gtest.h>

#include "services/AdsFixture.h"
#include "services/EmbeddedCloudBackend.h"
#include "support/TempDir.h"

namespace mh::test {
namespace {

using plat::PlayerPrefs;
using RV = RewardVideoType;

// Adds nothing to the fixture. The trailing underscore keeps the suite's name apart from the
// controller class that the tests use.
class AdsController_ : public AdsFixture {};

/// A scene's cloud start-up under the test's hand: the analytics gate
/// installed, the dependency answer held until the test gives it, the
/// database in a scratch file.
struct CloudScene {
    struct HeldBootstrap : ICloudBootstrap {
        // Empty until the cloud manager asks for its dependencies. Calling it before then would
        // throw, so tests check it first.
        std::function<void(DependencyStatus)> answer;
        void CheckAndFixDependencies(std::function<void(DependencyStatus)> a) override {
            answer = std::move(a);
        }
    };
    // Create the scene before the first CloudManager::Instance(), so that the manager finds this
    // bootstrap when it starts. There is no matching destructor: the fixture's TearDown removes
    // the bootstrap, the config source and the database backend.
    CloudScene() {
        CloudManager::InstallAnalyticsGate();
        CloudManager::SetBootstrap(bootstrap);
        CloudDatabase::InstallBackend(
            std::make_shared<EmbeddedCloudBackend>(scratch.file("cloud.json")));
    }
    /// Every fetch from now on succeeds with `values`.
    void Fetches(std::map<std::string, double> values) {
        // The lambda keeps its own copy of the values, so it stays valid after the caller's map is
        // gone.
        RemoteConfigManager::SetSource([values](double) {
            RemoteFetch f;
            f.values = values;
            return f;
        });
    }
    TempDir scratch;
    // Shared with the manager, so the test can reach the callback that the manager handed over.
    std::shared_ptr<HeldBootstrap> bootstrap = std::make_shared<HeldBootstrap>();
};

TEST_F(AdsController_, TheAdCountPromptsToRemoveAdsAtTenUntilThePlayerWatches) {
    PlayerPrefs::SetInt("Ad_Count", 9);
    Simulated();
    StartAds();
    struct Row {
        const char* what;
        bool continueAd;  ///< the player chose to watch from the prompt
        int count;        ///< "Ad_Count" after it
        int prompts;      ///< remove-ads prompts so far
        int videos;       ///< videos shown so far
    };
    // The rows run in order on one controller, each starting from the count the previous one left.
    // At 10 the count stands still while the prompt is put off; watching from the prompt moves it
    // to 11, and past 10 videos play without a prompt.
    const Row rows[] = {
        {"9: the video plays, 10 stored", false, 10, 0, 1},
        {"10: the prompt instead of a video", false, 10, 1, 1},
        {"later, then again: the prompt again", false, 10, 2, 1},
        {"watch from the prompt: 11 and the video", true, 11, 2, 2},
        {"never again", false, 12, 2, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(StepUntilLoaded());
        if (r.continueAd)
            ads->OnContinueAd();
        else
            ads->ShowRewardVideo(RV::SKIP_TECH, nullptr);
        Step(4);
        EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), r.count);
        EXPECT_EQ(screen.Count("show PopupRemoveAds"), r.prompts);
        EXPECT_EQ(ads->counts().videosShown, r.videos);
        EXPECT_EQ(static_cast<int>(owners->paid.size()), r.videos);
    }
    // One line for each of the two prompts; watching from the prompt adds none.
    EXPECT_EQ(std::count(Logged().begin(), Logged().end(), "ask_remove_ads"), 2);
}

TEST_F(AdsController_, WithoutARemoveAdsOfferInTheSceneTheTenthRequestPlaysItsVideo) {
    PlayerPrefs::SetInt("Ad_Count", 10);
    // The screen still records the show call, but the popup does not count as open, so the
    // controller can tell that no prompt appeared and play the video.
    screen.lacks.insert(PopupName::PopupRemoveAds);
    Simulated();
    StartAds();
    ASSERT_TRUE(StepUntilLoaded());
    ads->ShowRewardVideo(RV::SKIP_TECH, nullptr);
    Step(4);
    EXPECT_EQ(std::count(Logged().begin(), Logged().end(), "ask_remove_ads"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), 11);
    EXPECT_EQ(ads->counts().videosShown, 1);
    EXPECT_EQ(static_cast<int>(owners->paid.size()), 1);
}

TEST_F(AdsController_, WithAdsRemovedNothingLoadsAndEveryWatchButtonPaysAtOnce) {
    // Set before the controller starts, so that even its first load is held back.
    PlayerPrefs::SetInt(KeyString::KEY_REMOVE_ADS, 1);
    SimulatedAdService& service = Simulated();
    StartAds();
    // As many frames as StepUntilLoaded allows for a load, so a load that was merely late would
    // show up.
    Step(30);
    EXPECT_EQ(service.loadsStarted(), 0);
    // Reports loaded although no ad object exists, which keeps the watch buttons usable.
    EXPECT_TRUE(ads->IsRewardVideoLoaded());
    EXPECT_FALSE(ads->rewardBasedVideo);

    auto* row = plat::Engine::Get().CreateObject("Row")->AddComponent<LoanRow>();
    for (RV kind : {RV::MONEY, RV::DOUBLE_PROFIT, RV::ACCEPT_LOAN, RV::SKIP_TECH,
                    RV::DOUBLE_OFFLINE, RV::FREE_CHEST, RV::FREE_IE_TOKEN, RV::SKIP_LOAN}) {
        SCOPED_TRACE(EnumUtil::ToString(kind));
        const size_t before = owners->paid.size();
        ads->ShowRewardVideo(kind, row->gameObject());
        // SKIP_LOAN is paid to the row passed in, not to the shared owners, so it is checked
        // through row->completed after the loop.
        if (kind != RV::SKIP_LOAN) {
            ASSERT_EQ(owners->paid.size(), before + 1);  // at once, before any frame
            EXPECT_EQ(owners->paid.back().type, kind);
        }
    }
    EXPECT_EQ(row->completed, 1);
    EXPECT_EQ(ads->counts().videosShown, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), 0);
    // The text after << is evaluated only on failure, when the list has a first entry.
    EXPECT_TRUE(Logged().empty()) << Logged().front();
}

TEST_F(AdsController_, TheRewardTypeNamesTheKindAndTheDiamondsPaid) {
    Simulated();
    StartAds();
    auto* row = plat::Engine::Get().CreateObject("Row")->AddComponent<LoanRow>();
    struct Row {
        RV kind;
        int diamonds;
        const char* logged;
    };
    // Nine videos take the ad count from 0 to 9, just short of the 10 at which the remove-ads
    // prompt would replace a video.
    const Row rows[] = {
        {RV::MONEY, 0, "reward_video reward_type=add_money"},
        {RV::MONEY, 5, "reward_video reward_type=add_diamond_5"},
        {RV::DOUBLE_PROFIT, 0, "reward_video reward_type=double_profit"},
        {RV::ACCEPT_LOAN, 0, "reward_video reward_type=accept_loan"},
        {RV::SKIP_TECH, 0, "reward_video reward_type=skip_tech"},
        {RV::DOUBLE_OFFLINE, 0, "reward_video reward_type=double_offline"},
        {RV::SKIP_LOAN, 0, "reward_video reward_type=skip_loan"},
        {RV::FREE_CHEST, 0, "reward_video reward_type=free_chest"},
        {RV::FREE_IE_TOKEN, 0, "reward_video reward_type=free_ie_token"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.logged);
        ASSERT_TRUE(StepUntilLoaded());
        // Must be set before the show, because the watch-ads owner returns this number when it is
        // paid and the logged name depends on it: 0 gives add_money, 5 gives add_diamond_5.
        owners->diamonds = r.diamonds;
        // Leaves only this row's line for the exact comparison below.
        Logged().clear();
        ads->ShowRewardVideo(r.kind, row->gameObject());
        Step(4);
        EXPECT_EQ(Logged(), std::vector<std::string>{r.logged});
    }
    EXPECT_EQ(row->completed, 1);
    EXPECT_EQ(ads->counts().videosWatched, 9);
    // The two free-money videos: one paid money, one diamonds.
    EXPECT_EQ(ads->counts().paid[static_cast<size_t>(RV::MONEY)], 2);
    EXPECT_EQ(ads->counts().moneyPaidDiamonds, 1);
}

TEST_F(AdsController_, RewardsThatFindNoOneToPayPayAndLogNothing) {
    Simulated();
    StartAds();
    // NONE with a loaded video: counted and shown, nothing paid.
    ASSERT_TRUE(StepUntilLoaded());
    ads->ShowRewardVideo(RV::NONE, nullptr);
    Step(4);
    EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), 1);
    EXPECT_EQ(ads->counts().videosWatched, 1);
    // SKIP_LOAN whose row was destroyed before the reward arrived.
    ASSERT_TRUE(StepUntilLoaded());
    auto* row = plat::Engine::Get().CreateObject("Row")->AddComponent<LoanRow>();
    ads->ShowRewardVideo(RV::SKIP_LOAN, row->gameObject());
    // The row goes away between the show call and the frames that hand out the reward. The video
    // still counts as watched, but the payment has no one to go to.
    plat::Engine::Get().Destroy(row->gameObject());
    Step(4);
    EXPECT_EQ(ads->counts().videosWatched, 2);
    EXPECT_TRUE(owners->paid.empty());
    EXPECT_TRUE(Logged().empty()) << Logged().front();
}

TEST_F(AdsController_, AnalyticsWaitForTheCloudStartUpButTheRewardIsPaid) {
    CloudScene cloud;
    Simulated();
    StartAds();
    CloudManager::Instance();
    Step();  // the manager starts and asks for its dependencies
    ASSERT_TRUE(cloud.bootstrap->answer);
    ASSERT_TRUE(StepUntilLoaded());
    ads->ShowRewardVideo(RV::FREE_CHEST, nullptr);
    Step(4);
    EXPECT_EQ(PaidKinds(), std::vector<RV>{RV::FREE_CHEST});
    EXPECT_TRUE(Logged().empty());
    // Ends the cloud start-up within this call; no frame is needed before the next check.
    cloud.bootstrap->answer(DependencyStatus::Available);
    ASSERT_TRUE(CloudManager::IsStartupDone());
    ASSERT_TRUE(StepUntilLoaded());
    ads->ShowRewardVideo(RV::FREE_CHEST, nullptr);
    Step(4);
    // Exactly one line, from the second video. The first video's line was dropped while the
    // start-up was pending, not queued and sent later.
    EXPECT_EQ(Logged(), std::vector<std::string>{"reward_video reward_type=free_chest"});
}

TEST_F(AdsController_, ASkipOrAFailedShowPaysNothingAndLoadsAgain) {
    // The video needs a length here: with 0 seconds it would be watched at once and leave nothing
    // to skip.
    SimulatedAdService& service = Simulated(Instant(5));
    StartAds();
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "failed to show");
        ASSERT_TRUE(StepUntilLoaded());
        const int loads = service.loadsStarted();
        // The second pass makes the show itself fail, so no video is playing after the call and
        // Skip is not used.
        service.settings().failNextShow = !skip;
        ads->ShowRewardVideo(RV::DOUBLE_PROFIT, nullptr);
        EXPECT_EQ(service.Playing().has_value(), skip);
        if (skip) service.Skip();
        // Counted before the step, so the check sees only the hide that this frame adds.
        const int hides = screen.Count("hide PopupWaiting");
        Step();  // the frame that takes the report hides the waiting popup at its end
        EXPECT_EQ(screen.Count("hide PopupWaiting"), hides + 1);
        EXPECT_EQ(service.loadsStarted(), loads);
        Step();  // and the new load starts at the end of the next
        EXPECT_EQ(service.loadsStarted(), loads + 1);
        // At 60 frames a second this is 5 seconds, on top of the two frames already run, so a
        // reward wrongly given at the video's normal end would have arrived.
        Step(300);  // longer than the video
    }
    EXPECT_TRUE(owners->paid.empty());
    EXPECT_EQ(ads->counts().videosWatched, 0);
}

TEST_F(AdsController_, FailedLoadsRetryEveryTenSecondsWithOneRetryAliveAndNoLeak) {
    SimulatedAdSettings plan = Instant();
    // The first load and two retries fail; the third retry succeeds.
    plan.loadPlan = {false, false, false};
    SimulatedAdService& service = Simulated(plan);
    StartAds();
    std::vector<std::int64_t> loadFrames;
    int mostRetries = 0, mostAds = 0;
    // Covers 40 seconds at 60 frames a second. Three waits of ten seconds take about 30, leaving
    // time for an unwanted fifth load to show.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        const int loads = service.loadsStarted();
        Step();
        if (service.loadsStarted() != loads) loadFrames.push_back(plat::Time::frameCount());
        mostRetries = std::max(mostRetries, ads->reloadRoutines());
        mostAds = std::max(mostAds, service.adsAlive());
    }
    ASSERT_EQ(loadFrames.size(), 4u);  // the first load and three retries
    for (size_t i = 1; i < loadFrames.size(); ++i) {
        const std::int64_t gap = loadFrames[i] - loadFrames[i - 1];
        // Ten seconds are 600 frames. A retry may come up to five frames late but not early.
        EXPECT_GE(gap, 600) << "retry " << i;
        EXPECT_LE(gap, 605) << "retry " << i;
    }
    EXPECT_TRUE(ads->IsRewardVideoLoaded());
    EXPECT_EQ(mostRetries, 1);
    EXPECT_EQ(mostAds, 1);  // each reload destroyed the object before it
    // The retry routine has ended once a load succeeds, so nothing goes on reloading.
    EXPECT_EQ(ads->reloadRoutines(), 0);
}

TEST_F(AdsController_, TheInterstitialWaitIsTheScenesRemoteValue) {
    CloudScene cloud;
    // Replaces the usual 90-second wait with 20 seconds. It has to be in place before the start-up
    // is answered and the values are fetched.
    cloud.Fetches({{"ads_min_time_config", 20}});
    Simulated();
    StartAds();
    CloudManager* manager = CloudManager::Instance();
    Step();
    cloud.bootstrap->answer(DependencyStatus::Available);
    // Blocks until the fetched values have arrived; otherwise the waits below could be measured
    // against the default.
    manager->remoteConfig().WaitForFetch();
    ads->RequestInterstitial();
    Step(4);
    ASSERT_TRUE(ads->interstitial && ads->interstitial->IsLoaded());
    ASSERT_TRUE(StepUntilLoaded());
    ads->ShowRewardVideo(RV::FREE_CHEST, nullptr);
    Step(4);  // the reward sets the time of the last ad
    Logged().clear();
    // The clock advances in milliseconds: 19 seconds is still inside the wait, and the 2 added
    // below make 21, just past it.
    plat::WallClock::Advance(19'000);
    ads->ShowInterstitial();
    EXPECT_TRUE(Logged().empty());
    plat::WallClock::Advance(2'000);
    ads->ShowInterstitial();
    EXPECT_EQ(Logged(), std::vector<std::string>{"show_interstitial status=fill"});
}

TEST_F(AdsController_, AnInterstitialWaitsNinetySecondsAfterTheLastAd) {
    SimulatedAdService& service = Simulated();
    StartAds();
    // With no interstitial requested yet, the call must do nothing rather than fail.
    ads->ShowInterstitial();  // nothing loads the first interstitial
    EXPECT_FALSE(service.Playing());
    ads->RequestInterstitial();
    Step(4);
    ASSERT_TRUE(ads->interstitial && ads->interstitial->IsLoaded());
    ASSERT_TRUE(StepUntilLoaded());
    ads->ShowRewardVideo(RV::FREE_CHEST, nullptr);
    Step(4);  // the reward sets the time of the last ad
    plat::WallClock::Advance(30'000);
    Logged().clear();
    ads->ShowInterstitial();
    EXPECT_TRUE(Logged().empty());
    // 30 + 61 = 91 seconds since the reward. The refused attempt at 30 seconds did not restart the
    // wait.
    plat::WallClock::Advance(61'000);
    ads->ShowInterstitial();
    EXPECT_EQ(Logged(), std::vector<std::string>{"show_interstitial status=fill"});
    PlayerPrefs::SetInt(KeyString::KEY_REMOVE_ADS, 1);
    // Lets the wait run out again, so that only the remove-ads flag can be what stops the next two
    // calls.
    plat::WallClock::Advance(91'000);
    Step(4);
    ads->ShowInterstitial();
    ads->ForceShowInterstitial();
    // Still just the earlier line: even the forced show respects the remove-ads flag.
    EXPECT_EQ(Logged().size(), 1u);
}

}  // namespace
}  // namespace mh::test
