// The save path on a real database: coins landing through SaveMoney with the
// store committing once per frame, and a world start (PlayerInfo::Load) of a
// large save. items_per_second of BM_SaveMoneyPerFrame is coins per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/BaseStatsSource.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace {

using mh::BigNumber;
using mh::SaveKeys::Key;
using plat::PlayerPrefs;

// A database folder of its own, removed at the end of the benchmark.
struct BenchStore {
    std::string dir;
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mh-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        plat::Application::SetPersistentDataPath(dir);
        PlayerPrefs::Open(dir);
    }
    ~BenchStore() {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

mh::PlayerInfo& NewPlayer() {
    auto* p = plat::Engine::Get().CreateObject("PlayerInfo")->AddComponent<mh::PlayerInfo>();
    p->m_QuestRandomProgress.assign(15, 0);
    p->m_QuestRandomProgressUnit.assign(15, 0);
    return *p;
}

// Coins per frame as the argument; each frame ends with the engine's commit.
void BM_SaveMoneyPerFrame(benchmark::State& state) {
    plat::Engine::Reset();
    BenchStore store;
    mh::PlayerInfo& p = NewPlayer();
    const int coins = static_cast<int>(state.range(0));
    const BigNumber coin(12.5, 1);
    for (auto _ : state) {
        for (int i = 0; i < coins; ++i) p.SaveMoney(coin, mh::TypeEarning::Income_ByCustomer);
        plat::Engine::Get().Step();
    }
    state.SetItemsProcessed(state.iterations() * coins);
}
BENCHMARK(BM_SaveMoneyPerFrame)->Arg(1)->Arg(10)->Arg(100);

// A world 1 save with every world's rooms unlocked, many object levels and
// staff, loans on 200 days of each world and 33 cards.
void FillLargeSave() {
    for (int w = 0; w < 5; ++w) {
        for (int type = 0; type < 15; ++type) {
            PlayerPrefs::SetInt(Key("UR", type, w), 1);
            PlayerPrefs::SetInt(Key("UR_C", type, w), type % 33 + 1);
        }
        for (int name = 0; name < 101; ++name)
            for (int id = 0; id < 4; ++id) PlayerPrefs::SetInt(Key("UO", name, id, w), 5);
        for (int staff = 0; staff < 17; ++staff)
            for (int id = 0; id < 10; ++id) PlayerPrefs::SetInt(Key("UE", staff, id, w), 1);
        for (int d = 0; d < 200; ++d)
            mh::LoanData{d % 9, d, 1.5, 2, 3, 0.2f, 2.5, 2, 0, w}.SaveToPrep();
    }
    for (int id = 1; id <= 33; ++id) {
        mh::CardInfo c;
        c.m_Id = id;
        c.m_Level = c.m_Rank = c.m_Unlocked = 1;
        c.Save();
    }
    PlayerPrefs::SetInt("Day1", 199);
}

void BM_LoadLargeSave(benchmark::State& state) {
    // The loads' log lines (the remote data fetched) would split the table.
    plat::Log::Sink sink = plat::Log::SetSink([](plat::LogLevel, std::string_view) {});
    plat::Engine::Reset();
    BenchStore store;
    FillLargeSave();
    PlayerPrefs::Save();
    state.counters["keys"] = PlayerPrefs::Count();
    mh::PlayerInfo& p = NewPlayer();
    plat::Engine::Get().Step();
    for (auto _ : state) {
        p.Load();
        benchmark::DoNotOptimize(p.m_LoanAccepts.size());
        plat::Engine::Get().Step();  // commits what Load wrote
    }
    plat::Log::SetSink(sink);
}
BENCHMARK(BM_LoadLargeSave)->Unit(benchmark::kMillisecond);

// Opening the store itself: the whole large save read into memory.
void BM_OpenLargeStore(benchmark::State& state) {
    plat::Engine::Reset();
    BenchStore store;
    FillLargeSave();
    PlayerPrefs::Close();
    for (auto _ : state) {
        PlayerPrefs::Open(store.dir);
        benchmark::DoNotOptimize(PlayerPrefs::Count());
    }
}
BENCHMARK(BM_OpenLargeStore)->Unit(benchmark::kMillisecond);

}  // namespace
