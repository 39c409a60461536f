// A fresh bank 1 played by the autoplayer through the tutorial's five days,
// with the same taps a player gives: the tutorial's end-to-end test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "../ui/UiTestWorld.h"
#include "app/AutoPlayer.h"
#include "characters/AIStaff.h"
#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "progression/TutorialControl.h"
#include "progression/WorldMap.h"
#include "rooms/Room.h"
#include "rooms/TransactionOffice.h"
#include "services/NetworkTimeClient.h"
#include "ui/CameraHandler.h"
#include "ui/GameAppearSteps.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace {

/// Where the tutorial stands, for failure messages.
std::string State() {
    const mh::GameManager* gm = mh::GameManager::Instance();
    const mh::TutorialControl* t = mh::TutorialControl::Find();
    if (!gm || !t) return "no world";
    std::string open;
    for (mh::PopupName id : mh::UIManager::Instance()->OpenPopups())
        open += mh::EnumUtil::ToString(id) + " ";
    const mh::CameraHandler* cam = mh::CameraHandler::Find();
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "day %d minute %d script '%s' flag %d clock %.1f touch %d arrow %d text '%s' "
                  "open %s",
                  gm->m_PlayerInfo->m_Day, gm->m_TimeCount, t->Running().c_str(), gm->m_onTutorial,
                  gm->m_deltatime, cam ? cam->m_CanTouch : -1, t->m_canChooseRoom,
                  t->m_shownText.substr(0, 40).c_str(),
                  (open + " cash " + gm->m_PlayerInfo->m_BTotalMoney.To3LengthString()).c_str());
    return buf;
}

/// Network time between the seasonal events while a test plays: inside one
/// the autoplayer would take bank 1 into the event world once it can, so the
/// run would follow today's date. The wall clock starts there too and follows
/// the frames, as a headless run's does: research, refills and daily resets
/// then fall on the same frames however fast the machine steps them.
struct DatedBetweenEvents {
    static constexpr std::int64_t kDate = 1'781'481'600'000;  // 2026-06-15
    DatedBetweenEvents() {
        mh::NetworkTimeClient::SetStartOverride(kDate);
        plat::WallClock::FollowFrames(kDate);
    }
    ~DatedBetweenEvents() {
        mh::NetworkTimeClient::SetStartOverride(std::nullopt);
        plat::WallClock::UseSystem();
    }
};

/// Boots bank 1 from the store as it stands (a fresh one the first time).
mh::TutorialControl* Boot() {
    plat::PlayerPrefs::SetInt("CurrentIdScene", 1);
    mh::BootGame();
    for (int f = 0; f < 600 && !mh::PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    plat::Engine::Get().Step();
    return mh::PlayScene::isAppear ? mh::TutorialControl::Find() : nullptr;
}

/// A fresh bank 1 booted from an empty store, between the events, with the
/// random source seeded.
struct FreshBank {
    DatedBetweenEvents dated;
    mh::test::UiTestWorld scene;
    mh::TutorialControl* tut = nullptr;
    FreshBank() {
        plat::Random::InitState(1);
        tut = Boot();
    }
};

/// The process killed and started again: a new engine, the store as the
/// last frame committed it.
mh::TutorialControl* Restart() {
    plat::Engine::Reset();
    plat::ObjectPool::Clear();
    plat::Input::Reset();
    mh::GameAppearSteps::ResetToDefaults();
    mh::PlayScene::isAppear = false;
    mh::RegisterGameScenes();
    return Boot();
}

/// Autoplays until `done` holds or `days` game days of frames have passed.
void Play(app::AutoPlayer& player, double days, const std::function<bool()>& done) {
    for (int f = 0; f < days * 17280 && !done(); ++f) {
        plat::Engine::Get().Step();
        player.Tick();
    }
}

TEST(TutorialRun, AFreshBankOneAutoplaysThroughAllFiveDaysAndDaySixPlaysWithoutIt) {
    FreshBank bank;
    mh::TutorialControl* tut = bank.tut;
    ASSERT_TRUE(tut);
    mh::GameManager* gm = mh::GameManager::Instance();
    EXPECT_TRUE(gm->m_onTutorial);
    EXPECT_EQ(tut->Running(), "day 1");
    app::AutoPlayer player;
    Play(player, 7, [] {
        const mh::GameManager* now = mh::GameManager::Instance();
        return now && now->m_PlayerInfo->m_Day >= 6 && !now->m_onTutorial;
    });
    ASSERT_EQ(mh::GameManager::Instance(), gm) << "bank 1 stayed loaded";
    // Each day's script ended, in order, on its day or (behind a side
    // tutorial that ran first) later, and day 5's ended the tutorial.
    for (int d = 1; d <= 5; ++d) {
        EXPECT_GE(tut->m_dayEnded[d], d) << "day " << d << ": " << State();
        EXPECT_LE(tut->m_dayEnded[d], 6) << "day " << d;
    }
    EXPECT_FALSE(gm->m_onTutorial) << State();
    const std::vector<std::string> days = {"day 1", "day 2", "day 3", "day 4", "day 5"};
    std::vector<std::string> ended;
    for (const std::string& name : tut->m_finished)
        if (name.rfind("day ", 0) == 0) ended.push_back(name);
    EXPECT_EQ(ended, days);
    // The rooms the scripts open for free are open, with their first hires.
    for (mh::ROOM_TYPE t : {mh::ROOM_TYPE::MoneyPrint, mh::ROOM_TYPE::NightSecurity,
                            mh::ROOM_TYPE::DaySecurity, mh::ROOM_TYPE::VIPLoan}) {
        const auto* room = gm->GetRoom<mh::RoomBase>(t);
        ASSERT_TRUE(room);
        EXPECT_TRUE(room->m_isOpen) << mh::EnumUtil::ToString(t);
    }
    // Day 6 starts no script and its clock runs.
    Play(player, 0.5, [] { return false; });
    EXPECT_EQ(tut->Running(), "") << State();
    EXPECT_NE(gm->m_deltatime, 0);
}

TEST(TutorialRun, DayOnePulsesTheGoalBarWhileItsTextTalksAboutIt) {
    FreshBank bank;
    mh::TutorialControl* tut = bank.tut;
    ASSERT_TRUE(tut);
    const plat::Animator* bar = mh::ProgressTarget::Instance()->m_animTut;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetCurrentAnimatorStateInfo().name, "Idle");
    const std::string about = mh::tutorial::Text("Tutorial_Day1_ProgressTracker");
    app::AutoPlayer player;
    Play(player, 0.1, [&] { return tut->m_shownText == about; });
    ASSERT_EQ(tut->m_shownText, about);
    EXPECT_EQ(bar->GetCurrentAnimatorStateInfo().name, "Play");
    Play(player, 0.1, [&] { return tut->m_shownText != about; });
    EXPECT_NE(bar->GetCurrentAnimatorStateInfo().name, "Play") << "PlayOff, then Idle";
}

TEST(TutorialRun, ARestartAfterTheDayWasWrittenAheadPlaysTheNextDaysScript) {
    FreshBank bank;
    mh::TutorialControl* tut = bank.tut;
    ASSERT_TRUE(tut);
    mh::GameManager* gm = mh::GameManager::Instance();
    {
        app::AutoPlayer player;
        // Killed during day 1, once its script has written day 2 ahead.
        Play(player, 1, [] { return plat::PlayerPrefs::GetInt("Day1", 1) == 2; });
        ASSERT_EQ(plat::PlayerPrefs::GetInt("Day1", 1), 2) << State();
        EXPECT_EQ(gm->m_PlayerInfo->m_Day, 1) << "the day in memory is the script's to leave";
        EXPECT_EQ(tut->Running(), "day 1");
    }
    tut = Boot();
    ASSERT_TRUE(tut);
    gm = mh::GameManager::Instance();
    EXPECT_EQ(gm->m_PlayerInfo->m_Day, 2);
    EXPECT_EQ(tut->Running(), "day 2");
    // Day 1's money went on its purchases: the hire the script points at
    // waits for the bank to earn its price, with the clock running meanwhile.
    app::AutoPlayer player;
    int stoppedFor = 0, longest = 0;
    Play(player, 0.5, [&] {
        stoppedFor = gm->m_deltatime == 0 ? stoppedFor + 1 : 0;
        longest = std::max(longest, stoppedFor);
        return false;
    });
    EXPECT_LT(longest, 17280 / 24) << "the clock stood still for an hour: " << State();
    EXPECT_TRUE(gm->m_onTutorial) << "days 3 to 5 are still to come";
    EXPECT_TRUE(tut->Running() == "day 2" || tut->m_dayEnded[2] == 2) << State();
}

// Killed in the middle of a day's script and started again from the store,
// the game plays the saved day's script from its start (the next day's once
// the day was written ahead), with its clock running and its tellers at work.
TEST(TutorialRun, AGameKilledInTheMiddleOfADaysScriptResumesItWithTheClockAndTellersRunning) {
    struct KillPoint {
        const char* when;
        std::function<bool()> now;
    };
    auto pref = [] { return plat::PlayerPrefs::GetInt("Day1", 1); };
    auto gmNow = [] { return mh::GameManager::Instance(); };
    auto running = [](const char* name) {
        const mh::TutorialControl* t = mh::TutorialControl::Find();
        return t && t->Running() == name;
    };
    auto firstTellerHired = [] {
        const auto* room = mh::GameManager::Instance()->GetRoom<mh::Room>(mh::ROOM_TYPE::Customers);
        return room && !room->m_listInfoEmployee.empty() && room->m_listInfoEmployee[0]->m_isHire;
    };
    const std::vector<KillPoint> points = {
        {"day 1: the first teller hired, day 2 not written ahead yet",
         [&] { return firstTellerHired() && pref() == 1; }},
        {"day 1: day 2 written ahead, the tutorial's customers walking in",
         [&] { return pref() == 2 && running("day 1"); }},
        {"day 2: its free unlock on the screen",
         [&] {
             return gmNow()->m_PlayerInfo->m_Day == 2 && running("day 2") &&
                    mh::UIManager::Instance()->IsOpen(mh::PopupName::PopupUnlockRoom);
         }},
        {"day 2: day 3 written ahead, the forklift's hire under the hand",
         [&] { return pref() == 3 && running("day 2"); }},
    };
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.when);
        FreshBank bank;
        ASSERT_TRUE(bank.tut);
        {
            app::AutoPlayer player;
            Play(player, 3, point.now);
            ASSERT_TRUE(point.now()) << State();
        }
        const int saved = pref();
        mh::TutorialControl* tut = Restart();
        ASSERT_TRUE(tut);
        mh::GameManager* gm = mh::GameManager::Instance();
        ASSERT_EQ(gm->m_PlayerInfo->m_Day, saved);
        EXPECT_TRUE(gm->m_onTutorial);
        EXPECT_EQ(tut->Running(), "day " + std::to_string(saved)) << State();
        // Two game hours: every hired teller comes to his counter, and the
        // clock never stands still for an hour.
        auto* office = mh::TransactionOffice::Find();
        ASSERT_TRUE(office);
        app::AutoPlayer player;
        int stoppedFor = 0, longest = 0;
        Play(player, 2.0 / 24, [&] {
            stoppedFor = gm->m_deltatime == 0 ? stoppedFor + 1 : 0;
            longest = std::max(longest, stoppedFor);
            return false;
        });
        const auto* room = gm->GetRoom<mh::Room>(mh::ROOM_TYPE::Customers);
        for (size_t i = 0; i < room->m_listInfoEmployee.size() && i < office->m_listStaff.size();
             ++i) {
            if (room->m_listInfoEmployee[i]->m_isHire) {
                EXPECT_TRUE(office->m_listStaff[i]->gameObject()->activeSelf())
                    << "teller " << i << " is hired but not at work: " << State();
            }
        }
        EXPECT_LT(longest, 17280 / 24) << "the clock stood still for an hour: " << State();
        // The day's script goes on to its end: the same day, or later when
        // the bank has to earn what its purchases cost first (the earlier
        // day's income was lost with the kill).
        Play(player, 4, [&] { return tut->m_dayEnded[saved] != 0; });
        EXPECT_GE(tut->m_dayEnded[saved], saved) << State();
    }
}

}  // namespace
