// The ad service's reports arrive on other threads. These tests run in the
// thread-sanitizer pass too (ctest label "tsan": suites named *Threads).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "services/AdsFixture.h"

namespace mh::test {
namespace {

using RV = RewardVideoType;

/// An ad service the test drives by hand: it keeps every object's callbacks
/// so the test can report from any thread, also for destroyed objects.
class ManualAdService : public IAdService {
  public:
    struct Made {
        AdCallbacks callbacks;
        std::shared_ptr<std::atomic<bool>> loaded = std::make_shared<std::atomic<bool>>(false);
        int loads = 0, shows = 0;
    };
    std::vector<std::shared_ptr<Made>> made;  ///< every rewarded object, oldest first

    void Initialize(std::function<void()> onComplete) override { onComplete(); }
    std::unique_ptr<IAdObject> CreateRewarded(std::string_view, AdCallbacks cb) override {
        made.push_back(std::make_shared<Made>());
        made.back()->callbacks = std::move(cb);
        return std::make_unique<Object>(made.back());
    }
    std::unique_ptr<IAdObject> CreateInterstitial(std::string_view, AdCallbacks cb) override {
        return std::make_unique<Object>(std::make_shared<Made>(Made{std::move(cb)}));
    }
    std::unique_ptr<IBannerView> CreateBanner(std::string_view, bool) override { return nullptr; }

  private:
    class Object : public IAdObject {
      public:
        explicit Object(std::shared_ptr<Made> m) : m_made(std::move(m)) {}
        void Load() override { ++m_made->loads; }
        bool IsLoaded() const override { return *m_made->loaded; }
        void Show() override {
            ++m_made->shows;
            *m_made->loaded = false;
        }

      private:
        std::shared_ptr<Made> m_made;
    };
};

/// Runs `report` on a thread of its own and waits for it.
void OnWorker(const std::function<void()>& report) {
    std::thread(report).join();
}

class AdsThreads : public AdsFixture {
  protected:
    std::shared_ptr<ManualAdService> Manual() {
        auto manual = std::make_shared<ManualAdService>();
        IAdService::Install(manual);
        return manual;
    }
    /// Steps until the controller made its `n`th rewarded object.
    void StepUntilMade(const ManualAdService& m, size_t n) {
        for (int i = 0; i < 10 && m.made.size() < n; ++i) Step();
        ASSERT_EQ(m.made.size(), n);
    }
    static void ReportLoaded(ManualAdService::Made& m) {
        OnWorker([&] {
            *m.loaded = true;
            m.callbacks.loaded();
        });
    }
};

TEST_F(AdsThreads, AnEarnedReportPaysOnceTwoFramesLaterOnTheMainThreadInEitherOrder) {
    for (bool earnedFirst : {true, false}) {
        SCOPED_TRACE(earnedFirst ? "earned, then closed" : "closed, then earned");
        ResetGameState();
        auto manual = Manual();
        owners = plat::Engine::Get().CreateObject("Owners")->AddComponent<RewardOwners>();
        StartAds();
        StepUntilMade(*manual, 1);
        ManualAdService::Made& shown = *manual->made[0];
        ReportLoaded(shown);
        ASSERT_TRUE(ads->IsRewardVideoLoaded());
        ads->ShowRewardVideo(RV::SKIP_TECH, nullptr);
        ASSERT_EQ(shown.shows, 1);
        OnWorker([&] {
            if (!earnedFirst) shown.callbacks.closed();
            shown.callbacks.earnedReward();
            shown.callbacks.earnedReward();  // a second report of the same video
            if (earnedFirst) shown.callbacks.closed();
        });
        EXPECT_TRUE(owners->paid.empty());  // nothing inside the callback
        Step();                             // takes the report
        Step();
        EXPECT_TRUE(owners->paid.empty());
        Step();  // the second frame after it
        ASSERT_EQ(owners->paid.size(), 1u);
        EXPECT_TRUE(owners->paid[0].onMain);
        Step(10);
        EXPECT_EQ(owners->paid.size(), 1u);
        EXPECT_EQ(manual->made.size(), 2u);  // the close loaded a new one
    }
}

TEST_F(AdsThreads, ReportsOfAReplacedAdObjectAreIgnored) {
    auto manual = Manual();
    StartAds();
    StepUntilMade(*manual, 1);
    ManualAdService::Made& old = *manual->made[0];
    ReportLoaded(old);
    ads->ShowRewardVideo(RV::FREE_CHEST, nullptr);
    OnWorker([&] { old.callbacks.failedToShow("no video"); });
    StepUntilMade(*manual, 2);
    // The old object, now destroyed, reports once more: a late load, a
    // close, a failure, and an earned reward for the show that failed.
    OnWorker([&] {
        *old.loaded = true;
        old.callbacks.loaded();
        old.callbacks.closed();
        old.callbacks.failedToLoad("late");
        old.callbacks.earnedReward();
    });
    Step(700);  // past a retry's 10 s
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    EXPECT_EQ(manual->made.size(), 2u);
    EXPECT_EQ(ads->reloadRoutines(), 0);
    EXPECT_TRUE(owners->paid.empty());
    ReportLoaded(*manual->made[1]);
    EXPECT_TRUE(ads->IsRewardVideoLoaded());
}

TEST_F(AdsThreads, TheSimulatedServiceReportsFromItsWorkerWhileTheGameRuns) {
    SimulatedAdSettings s;
    s.initSeconds = 0.05;
    s.loadSeconds = 0.1;
    s.videoSeconds = 0;
    s.loadPlan = {true, false, true};
    s.waitForDelivery = false;  // the worker runs beside the frames
    Simulated(s);
    StartAds();
    int asked = 0;
    // Frames go on whether the worker has delivered or not; a frame leaves
    // it a moment, and the run ends by the clock, not by a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (owners->paid.size() < 5 && std::chrono::steady_clock::now() < deadline) {
        if (ads->IsRewardVideoLoaded() && asked == static_cast<int>(owners->paid.size())) {
            ads->ShowRewardVideo(RV::DOUBLE_PROFIT, nullptr);
            ++asked;
        }
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_EQ(owners->paid.size(), 5u);
    for (const Paid& p : owners->paid) EXPECT_TRUE(p.onMain);
    EXPECT_EQ(ads->counts().videosWatched, 5);
}

}  // namespace
}  // namespace mh::test
