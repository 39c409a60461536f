// The frame of a developed bank: every room opened, every object bought to
// its last level and every slot hired, all through the rooms' own panel
// actions (the player's way), then plain frames. Prints the µs a frame takes
// and the multiple of real time (a frame is 1/60 s of game time) beside the
// goals, and the components a frame visits in each update phase.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/SceneRegistry.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "popups/RoomPanel.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/GameAppearSteps.h"
#include "ui/PlayScene.h"
#include "ui/StartupTrace.h"

namespace {

constexpr double kGoalMicros = 6.0;     // a 17,280-frame day under 0.1 s
constexpr double kGoalRealTime = 3000;  // times real time

/// Loads bank `world` and develops it fully; returns the frames it stepped.
mh::GameManager* DevelopedBank(int world) {
    plat::Engine::Reset();
    plat::PlayerPrefs::DeleteAll();
    plat::ObjectPool::Clear();
    plat::Application::SetPersistentDataPath(
        (std::filesystem::temp_directory_path() / "mh-bench").string());
    mh::StartupTrace::Clear();
    mh::GameAppearSteps::ResetToDefaults();
    mh::IngameEventManager::m_Playing = false;
    mh::PlayScene::isAppear = false;
    mh::RegisterGameScenes();
    plat::Engine& engine = plat::Engine::Get();
    engine.SeedRandom(1);
    engine.LoadScene(world);
    for (int i = 0; i < 10 && !mh::PlayScene::isAppear; ++i) engine.Step();
    engine.Run(2);
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!gm) return nullptr;
    gm->m_PlayerInfo->SaveMoney(mh::BigNumber(1, 25), mh::TypeEarning::Income_ByAds);
    // Opening rooms and buying objects opens more slots; go round until
    // nothing more can be bought or hired.
    for (bool changed = true; changed;) {
        changed = false;
        for (mh::RoomBase* base : gm->m_listRoom) {
            auto* room = static_cast<mh::Room*>(base);
            if (!room->m_isOpen) changed |= mh::UnlockFromPanel(*room);
            if (!room->m_isOpen) continue;
            for (int i = 0; i < static_cast<int>(room->m_ArrObjUpgrade.size()); ++i)
                while (mh::BuyFromPanel(*room, i)) changed = true;
            const int slots = static_cast<int>(mh::DescribeRoom(*room).staff.size());
            for (int i = 0; i < slots; ++i) changed |= mh::HireFromPanel(*room, i);
        }
        engine.Run(2);
    }
    // Spend what is left, so the cash shows what the bank earns from here.
    const mh::BigNumber left = gm->m_PlayerInfo->m_BTotalMoney;
    gm->m_PlayerInfo->SaveMoney(mh::BigNumber(-left.number, left.units), mh::TypeEarning::UseMoney);
    engine.Run(600);  // the first customers walk in
    return gm;
}

/// Every component of the loaded scenes, active or not.
size_t ComponentCount() {
    size_t n = 0;
    for (plat::Scene* scene :
         {plat::Engine::Get().activeScene(), plat::Engine::Get().persistentScene()})
        for (plat::GameObject* root : scene->GetRootGameObjects())
            n += root->GetComponentsInChildren<plat::Component>(true).size();
    return n;
}

void BM_DevelopedBankFrame(benchmark::State& state) {
    auto sink = plat::Log::SetSink([](plat::LogLevel, std::string_view) {});
    mh::GameManager* gm = DevelopedBank(static_cast<int>(state.range(0)));
    if (!gm) {
        state.SkipWithError("the bank did not load");
        plat::Log::SetSink(sink);
        return;
    }
    plat::Engine& engine = plat::Engine::Get();
    // One game day first; its end state, in the label, tells whether a change
    // of the engine changed what the bank does.
    engine.Run(17280);
    const mh::BigNumber cash = gm->m_PlayerInfo->m_BTotalMoney;
    char dayEnd[96];
    std::snprintf(dayEnd, sizeof dayEnd, "after a day: cash %s, frame %lld",
                  mh::BigNumber(cash).To3LengthString().c_str(),
                  static_cast<long long>(engine.frameCount()));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frameMicros = seconds * 1e6 / static_cast<double>(state.iterations());
    // Rounded: a tenth of a microsecond and whole times are what the figures mean.
    state.counters["frame_us"] = std::round(frameMicros * 10) / 10;
    state.counters["goal_us"] = kGoalMicros;
    state.counters["x_realtime"] = std::round(plat::Engine::kFrameSeconds * 1e6 / frameMicros);
    state.counters["goal_x"] = kGoalRealTime;
    const auto counts = engine.updateCounts();
    state.counters["updates"] = counts.update;
    state.counters["late"] = counts.lateUpdate;
    state.counters["fixed"] = counts.fixedUpdate;
    int levels = 0, hired = 0;
    for (mh::RoomBase* base : gm->m_listRoom) {
        auto* room = static_cast<mh::Room*>(base);
        for (auto* obj : room->m_ArrObjUpgrade) levels += obj->m_CurLevel;
        for (auto& slot : room->m_listInfoEmployee) hired += slot->m_isHire ? 1 : 0;
    }
    state.counters["levels"] = levels;
    state.counters["hired"] = hired;
    state.counters["components"] = static_cast<double>(ComponentCount());
    state.SetLabel(dayEnd);
    plat::Engine::Reset();
    plat::ObjectPool::Clear();
    plat::PlayerPrefs::DeleteAll();
    plat::Log::SetSink(sink);
}
BENCHMARK(BM_DevelopedBankFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
