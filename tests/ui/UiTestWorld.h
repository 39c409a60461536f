#pragma once
// A fresh engine with the game's types registered, an in-memory store, a
// temporary data folder for the device id, and quiet logs: the set-up of the
// scene and popup tests. As in a headless run, the wall clock follows the
// frames from the moment the world is made, and the ad service delivers
// each report before the frame that caused it ends: what the clock and the
// ads decide falls on the same frame however busy the machine is.

#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneRegistry.h"
#include "core/IngameEventManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/SceneFile.h"
#include "platform/WallClock.h"
#include "services/SimulatedAdService.h"
#include "support/EndTutorial.h"
#include "support/TempDir.h"
#include "support/TimedOffersOff.h"
#include "ui/GameAppearSteps.h"
#include "ui/PlayScene.h"
#include "ui/StartupTrace.h"

namespace mh::test {

class UiTestWorld {
  public:
    UiTestWorld() {
        plat::Engine::Reset();
        plat::PlayerPrefs::DeleteAll();
        HoldTimedOffersBack();
        plat::ObjectPool::Clear();
        plat::Input::Reset();
        plat::Application::SetPersistentDataPath(m_data.path());
        m_sink = plat::Log::SetSink([this](plat::LogLevel level, std::string_view msg) {
            if (level == plat::LogLevel::Error) errors.emplace_back(msg);
        });
        StartupTrace::Clear();
        GameAppearSteps::ResetToDefaults();
        IngameEventManager::m_Playing = false;
        PlayScene::isAppear = false;
        RegisterGameScenes();
        plat::WallClock::FollowFrames(plat::WallClock::UtcNowMs());
        SimulatedAdSettings ads;
        ads.waitForDelivery = true;
        IAdService::Install(std::make_shared<SimulatedAdService>(std::move(ads)));
    }
    ~UiTestWorld() {
        plat::Log::SetSink(m_sink);
        GameAppearSteps::ResetToDefaults();
        IngameEventManager::m_Playing = false;
        plat::ObjectPool::Clear();
        plat::Engine::Reset();
        IAdService::Install(nullptr);
        plat::WallClock::UseSystem();
        plat::PlayerPrefs::DeleteAll();
    }
    static void RunSeconds(float s) { plat::Engine::Get().Run(static_cast<int>(s * 60 + 0.5f)); }

    std::vector<std::string> errors;

  private:
    plat::Log::Sink m_sink;
    test::TempDir m_data{"mh-ui-tests"};  ///< the player's data folder, removed after
};

}  // namespace mh::test
