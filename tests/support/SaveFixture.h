#pragma once
// A fresh engine, an empty memory store, a frozen wall clock and a known
// base-stats table, for tests of the player state and its records.

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/BaseStatsSource.h"
#include "core/EventManager.h"
#include "core/IELeaderboardManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/Wallet.h"
#include "platform/Application.h"
#include "platform/DateText.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"
#include "popups/PopupLoanEvent.h"
#include "support/TempDir.h"

namespace mh::test {

inline std::int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return plat::DateText::FromCivil({y, mo, d, h, mi, s});
}

/// 2024-03-07 10:00 UTC, a Thursday; local time is UTC unless a test says otherwise.
inline const std::int64_t kNow = At(2024, 3, 7, 10, 0, 0);

class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::PlayerPrefs::Close();
        plat::PlayerPrefs::DeleteAll();
        plat::WallClock::SetFixed(kNow);
        plat::Application::SetPersistentDataPath(m_dir.path());
        // No shipped tables: a test writes the ones it needs.
        m_oldDataRoot = plat::Application::dataRoot();
        plat::Application::SetDataRoot(m_data.path());
        PopupLoanEvent::m_LoanOpening = false;
        Wallet::Discard();
        IngameEventManager::m_Playing = false;
        IngameEventManager::m_CurrentEventConfig.reset();
        IELeaderboardManager::m_Cheater = false;
        BaseStatsArray table{};
        table[ToInt(BaseStats::BaseStartingMoney)] = BigNumber(1.5, 1);
        table[ToInt(BaseStats::BaseThiefStrength)] = BigNumber(3.7, 0);
        table[ToInt(BaseStats::BaseRobberStrength)] = BigNumber(2, 0);
        BaseStatsSource::Set(table);
        EventManager::SetTriggerObserver([this](std::string_view e) { m_events.emplace_back(e); });
    }
    void TearDown() override {
        EventManager::SetTriggerObserver(nullptr);
        plat::WallClock::UseSystem();
        plat::PlayerPrefs::DeleteAll();
        IngameEventManager::m_Playing = false;
        IngameEventManager::m_CurrentEventConfig.reset();
        BaseStatsSource::Clear();
        plat::Application::SetDataRoot(m_oldDataRoot);
    }

    /// A linear-quest table of `rows` upgrade quests in world folder `world`.
    void WriteLinearQuests(int world, int rows) {
        const std::string folder = m_data.file("World_" + std::to_string(world));
        std::filesystem::create_directories(folder);
        std::ofstream out(folder + "/LinearQuest.csv");
        out << "Number,Type,Room,Item,Index,Target,Reward,Note\n";
        for (int i = 1; i <= rows; ++i) out << i << ",UPGRADE,,,0,1,5,\n";
    }

    /// A player state on its own object (not started: nothing runs until asked).
    PlayerInfo& NewPlayer(int world = 1) {
        plat::GameObject* obj = plat::Engine::Get().CreateObject("PlayerInfo");
        PlayerInfo* p = obj->AddComponent<PlayerInfo>();
        p->m_idScene = world;
        p->m_arrBaseStats = BaseStatsSource::Get();
        return *p;
    }
    /// A player state loaded from the store for `world`.
    PlayerInfo& LoadedPlayer(int world = 1) {
        PlayerInfo& p = NewPlayer(world);
        p.Load();
        return p;
    }

    /// Every key of the store, sorted.
    static std::vector<std::string> Keys() { return plat::PlayerPrefs::KeysWithPrefix(""); }
    /// The keys `op` writes into an empty store.
    template <typename Op>
    std::vector<std::string> KeysWrittenBy(Op op) {
        plat::PlayerPrefs::DeleteAll();
        op();
        return Keys();
    }

    TempDir m_dir;   ///< the player's data folder
    TempDir m_data;  ///< the game's data root
    std::string m_oldDataRoot;
    std::vector<std::string> m_events;
};

}  // namespace mh::test
