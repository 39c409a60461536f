#pragma once
// The ad controller on its own: a fresh engine, the controller on a kept
// object, a screen that records the popups it is asked for, the owners of
// every reward kind recording what they were paid and on which thread.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/EnumUtil.h"
#include "core/GameScreen.h"
#include "core/KeyString.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "services/AdsController.h"
#include "services/CloudManager.h"
#include "services/SimulatedAdService.h"
#include "support/WorldFixture.h"
#include "ui/HudScreen.h"

namespace mh::test {

/// Records "show <popup>" and "hide <popup>"; a shown popup counts as open
/// until it is hidden, unless the scene `lacks` it.
class RecordingScreen : public GameScreen {
  public:
    std::vector<std::string> calls;
    std::set<PopupName> open, lacks;
    void ShowPopup(PopupName id) override {
        calls.push_back("show " + EnumUtil::ToString(id));
        if (!lacks.contains(id)) open.insert(id);
    }
    void HidePopup(PopupName id) override {
        calls.push_back("hide " + EnumUtil::ToString(id));
        open.erase(id);
    }
    bool IsPopupOpen(PopupName id) const override { return open.contains(id); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

/// One payment: the kind and whether it ran on the main thread.
struct Paid {
    RewardVideoType type;
    bool onMain;
};

/// Owns every reward kind but the come-back popup's and the loan-book row's.
class RewardOwners : public plat::Component,
                     public IWatchAdsReward,
                     public IDoubleEarningsReward,
                     public IAcceptLoanReward,
                     public IResearchSkipReward,
                     public IFreeChestReward,
                     public IFreeTokenReward {
  public:
    std::vector<Paid> paid;
    std::thread::id mainThread = std::this_thread::get_id();
    int diamonds = 0;  ///< what the watch-ads offer pays (0: money)
    void Pay(RewardVideoType t) { paid.push_back({t, std::this_thread::get_id() == mainThread}); }
    int RewardMoney() override {
        Pay(RewardVideoType::MONEY);
        return diamonds;
    }
    void AddMinues(bool) override { Pay(RewardVideoType::DOUBLE_PROFIT); }
    void OnAccept(bool byAds) override {
        EXPECT_TRUE(byAds);
        Pay(RewardVideoType::ACCEPT_LOAN);
    }
    void OnSkipReseach(bool isFinish, int second, bool autoClaim) override {
        EXPECT_FALSE(isFinish);
        EXPECT_EQ(second, 900);
        EXPECT_TRUE(autoClaim);
        Pay(RewardVideoType::SKIP_TECH);
    }
    void OnAdRewarded() override { Pay(RewardVideoType::FREE_CHEST); }
    void OnWatchComp() override { Pay(RewardVideoType::FREE_IE_TOKEN); }
};

/// The come-back popup's reward (its RewardMoney differs from the watch-ads one).
class ComeBackOwner : public plat::Component, public IComeBackReward {
  public:
    RewardOwners* log = nullptr;
    void RewardMoney() override { log->Pay(RewardVideoType::DOUBLE_OFFLINE); }
};

/// A loan-book row.
class LoanRow : public plat::Component, public ILoanSpeedUpReward {
  public:
    int completed = 0;
    void OnSpeedUpCompleted() override { ++completed; }
};

class AdsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameState();
        GameScreen::Install(&screen);
        plat::Engine& e = plat::Engine::Get();
        owners = e.CreateObject("Owners")->AddComponent<RewardOwners>();
        owners->gameObject()->AddComponent<ComeBackOwner>()->log = owners;
    }
    void TearDown() override {
        plat::Engine::Reset();
        IAdService::Install(nullptr);
        Analytics::SetStartupQuery(nullptr);
        CloudManager::SetBootstrap(nullptr);
        RemoteConfigManager::SetSource(nullptr);
        CloudDatabase::InstallBackend(nullptr);
        HudScreen::Install();
        Analytics::Install(nullptr);
        plat::WallClock::UseSystem();
    }

    /// A simulated service with no delays, videos of `videoSeconds` (0:
    /// watched at once) and every report delivered before the call that
    /// caused it returns.
    static SimulatedAdSettings Instant(double videoSeconds = 0) {
        SimulatedAdSettings s;
        s.initSeconds = 0;
        s.loadSeconds = 0;
        s.videoSeconds = videoSeconds;
        s.waitForDelivery = true;
        return s;
    }
    SimulatedAdService& Simulated(SimulatedAdSettings s = Instant()) {
        sim = std::make_shared<SimulatedAdService>(std::move(s));
        IAdService::Install(sim);
        return *sim;
    }
    /// Creates the controller (it starts the installed service).
    AdsController& StartAds() {
        ads = plat::Engine::Get().CreateObject("AdsController")->AddComponent<AdsController>();
        return *ads;
    }
    void Step(int n = 1) { plat::Engine::Get().Run(n); }
    /// Steps until a rewarded video is loaded; false after `limit` frames.
    bool StepUntilLoaded(int limit = 30) {
        for (int i = 0; i < limit && !ads->IsRewardVideoLoaded(); ++i) Step();
        return ads->IsRewardVideoLoaded();
    }
    std::vector<RewardVideoType> PaidKinds() const {
        std::vector<RewardVideoType> out;
        for (const Paid& p : owners->paid) out.push_back(p.type);
        return out;
    }
    static std::vector<std::string>& Logged() { return LoggedAnalytics().logged; }

    RecordingScreen screen;
    std::shared_ptr<SimulatedAdService> sim;
    RewardOwners* owners = nullptr;
    AdsController* ads = nullptr;
};

}  // namespace mh::test
