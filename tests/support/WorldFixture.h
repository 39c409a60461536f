#pragma once
// A fresh engine with one bank world loaded and shown, for game tests.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/WorldSetup.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/Wallet.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "popups/PopupLoanEvent.h"
#include "services/AdsController.h"
#include "services/Analytics.h"
#include "services/SimulatedAdService.h"
#include "support/TimedOffersOff.h"
#include "ui/PlayScene.h"

namespace mh::test {

/// The analytics sink the world tests install: it keeps what was logged.
inline RecordingAnalytics& LoggedAnalytics() {
    static RecordingAnalytics sink;
    return sink;
}

/// Resets every process-wide piece of game state to a fresh install.
inline void ResetGameState() {
    plat::Engine::Reset();
    plat::PlayerPrefs::DeleteAll();
    HoldTimedOffersBack();
    plat::WallClock::SetFixed(1'767'225'600'000);  // 2026-01-01 00:00 UTC
    PlayScene::isAppear = false;
    IngameEventManager::m_Playing = false;
    PopupLoanEvent::m_LoanOpening = false;
    Wallet::Discard();
    LoggedAnalytics().logged.clear();
    Analytics::Install(&LoggedAnalytics());
    EventManager::SetTriggerObserver(nullptr);
}

class WorldFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        EventManager::SetTriggerObserver(nullptr);
        Analytics::Install(nullptr);
        plat::WallClock::UseSystem();
        plat::Engine::Reset();
        IAdService::Install(nullptr);
    }

    /// Loads world `world` built from `setup` and steps until it is shown.
    void LoadWorld(int world, WorldSetup setup = {}) {
        ResetGameState();
        events.clear();
        m_world = world;
        plat::Engine::Get().RegisterScene(world, "World" + std::to_string(world),
                                          [setup](plat::Scene& s) { setup.Build(s); });
        plat::Engine::Get().LoadScene(world);
        Step(2);  // Start runs, the state loads and the world is shown
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
    }

    /// Records every bus event with the minute it fired at.
    void RecordEvents() {
        EventManager::SetTriggerObserver([this](std::string_view name) {
            if (name != "UpdateTextTime")
                events.emplace_back(std::string(name), gm ? gm->m_TimeCount : -1);
        });
    }

    void Step(int frames = 1) { plat::Engine::Get().Run(frames); }

    /// Steps frame by frame until `pred` holds, for at most `seconds` of
    /// 60 Hz frames; whether it held at the end.
    template <typename Pred>
    bool RunUntil(Pred pred, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    /// Steps frames with a short real pause after each until `pred` holds (at
    /// most about 5 s): for answers that come from worker threads.
    template <typename Pred>
    bool StepUntilAnswered(Pred pred) {
        for (int i = 0; i < 2000; ++i) {
            if (pred()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    }

    /// The ad controller over a simulated service that loads and plays at
    /// once, as in a headless run; steps until a video is loaded.
    AdsController* StartAds() {
        SimulatedAdSettings s;
        s.initSeconds = s.loadSeconds = s.videoSeconds = 0;
        s.waitForDelivery = true;
        IAdService::Install(std::make_shared<SimulatedAdService>(std::move(s)));
        auto* ads =
            plat::Engine::Get().CreateObject("AdsController")->AddComponent<AdsController>();
        EXPECT_TRUE(RunUntil([ads] { return ads->IsRewardVideoLoaded(); }, 1));
        return ads;
    }

    /// Runs one game minute per frame until the clock shows `minute`.
    void RunToMinute(int minute) {
        gm->m_deltatime = 60;
        gm->m_startDeltatime = 60;
        for (int guard = 0; guard < 3000 && gm->m_TimeCount != minute; ++guard) Step();
    }

    bool Fired(const std::string& name, int minute) const {
        for (auto& [n, m] : events)
            if (n == name && m == minute) return true;
        return false;
    }

    int m_world = 1;
    GameManager* gm = nullptr;
    PlayerInfo* player = nullptr;
    std::vector<std::pair<std::string, int>> events;
};

}  // namespace mh::test
