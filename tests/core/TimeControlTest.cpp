// Saved timestamps, the double-earnings boost and the refill counters, on an
// injected wall clock.

#include "core/TimeControl.h"

#include "core/GameManager.h"
#include "core/TimeRefillUnit.h"
#include "platform/Ui.h"
#include "support/SaveFixture.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using plat::PlayerPrefs;
using plat::WallClock;
using test::At;

// Drives the saved-time code on a clock that moves only when a test moves it. A test writes stamps
// or counts into PlayerPrefs, calls GameAppear, Update or OnApplicationQuit itself in the order
// the game would, and compares the outcome with test::kNow plus a known span. PlayerPrefs is the
// state shared between objects: a second refill unit built with the same key has to find there
// what the first one stored. Clock values and these constants are in milliseconds, while refill
// steps and boost lengths are passed in seconds.
constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;

class Timestamps : public test::SaveFixture {
  protected:
    TimeControl& Time() { return *TimeControl::Instance(); }
    // Returns a new unit on each call, with a step of 10800 s (3 h). Nothing in memory links two
    // of them, so calling Load on a second one shows what was really saved.
    TimeRefillUnit FreeChest() { return TimeRefillUnit(10800, 1, 1, "refill_free_chest"); }
};

TEST_F(Timestamps, AStampIsEnUsTextOfUniversalTimeAndUnreadableTextIsNow) {
    TimeControl::WriteTimestamp("TimeQuit1", At(2024, 3, 7, 13, 5, 9));
    EXPECT_EQ(PlayerPrefs::GetString("TimeQuit1"), "3/7/2024 1:05:09 PM");
    // The local offset does not enter the text.
    WallClock::SetFixed(At(2024, 3, 7, 13, 5, 9), -300);
    // Without a time argument the stamp takes the clock's current time. That is fixed at the same
    // instant as above, so both keys must hold the same text.
    TimeControl::WriteTimestamp("TimeQuit2");
    EXPECT_EQ(PlayerPrefs::GetString("TimeQuit2"), "3/7/2024 1:05:09 PM");

    EXPECT_EQ(TimeControl::ReadTimestamp("TimeQuit1", 0), At(2024, 3, 7, 13, 5, 9));
    PlayerPrefs::SetString("TechUpgradingTime", "0");
    // "0" is present but is no date, so the caller's fallback comes back. 42 is far from any real
    // stamp and can't be mistaken for a parsed one.
    EXPECT_EQ(TimeControl::ReadTimestamp("TechUpgradingTime", 42), 42);
    EXPECT_EQ(TimeControl::ReadTimestamp("missing", 42), 42);
    PlayerPrefs::SetInt("TimeQuit3", 5);  // another type reads as missing
    EXPECT_EQ(TimeControl::ReadTimestamp("TimeQuit3", 42), 42);
}

TEST_F(Timestamps, TheQuitTimeIsTheLoadedWorldsAndWrittenOnExit) {
    auto* gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
    gm->m_idScene = 3;
    // The key is "TimeQuit" followed by the scene id, so m_idScene has to be set before GameAppear
    // looks the stamp up.
    TimeControl::WriteTimestamp("TimeQuit3", test::kNow - 2 * kHour);
    Time().GameAppear();
    EXPECT_EQ(Time().m_timeQuit, test::kNow - 2 * kHour);
    EXPECT_EQ(Time().m_CurrentScene, 3);
    WallClock::Advance(5 * kMinute);
    Time().OnApplicationQuit();
    Time().ReloadTimeQuit();
    EXPECT_EQ(Time().m_timeQuit, test::kNow + 5 * kMinute);
}

TEST_F(Timestamps, TheBoostTimerCountsDownOnTheHudAndEnds) {
    auto& engine = plat::Engine::Get();
    auto* ui = engine.CreateObject("HUD")->AddComponent<UIManager>();
    plat::GameObject* timer = engine.CreateObject("TimerX2");
    ui->m_txtShowTimeX2 =
        engine.CreateObject("Text", timer->transform())->AddComponent<plat::Text>();
    ui->m_NotiX2Income = engine.CreateObject("NotiX2");

    TimeControl::WriteTimestamp("TimeX2Earnings",
                                test::kNow + 2 * kHour + 5 * kMinute + 7 * kSecond);
    Time().GameAppear();
    EXPECT_TRUE(Time().m_isX2Earning);
    EXPECT_FALSE(timer->activeSelf()) << "hidden until the first frame";
    EXPECT_FALSE(ui->m_NotiX2Income->activeSelf());
    Time().Update();
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_EQ(ui->m_txtShowTimeX2->text, "2:05:07");
    // Advances by exactly the 7507 s that were left. Zero time remaining already counts as ended,
    // so this Update hides the timer and shows the notice.
    WallClock::Advance(2 * kHour + 5 * kMinute + 7 * kSecond);
    Time().Update();
    EXPECT_FALSE(Time().m_isX2Earning);
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_TRUE(ui->m_NotiX2Income->activeSelf());
}

TEST_F(Timestamps, ABoostIsExtendedWhileRunningAndStartedFromNowOtherwise) {
    Time().GameAppear();
    EXPECT_FALSE(Time().m_isX2Earning);
    Time().AddTimeX2Earning(300);
    Time().AddTimeX2Earning(300);
    // The first call starts from now and the second adds to the running end: 300 + 300 = 600 s.
    EXPECT_EQ(Time().m_TimeX2Earnings, test::kNow + 600 * kSecond);
    EXPECT_EQ(TimeControl::ReadTimestamp("TimeX2Earnings", 0), test::kNow + 600 * kSecond);

    WallClock::Advance(700 * kSecond);
    Time().Update();  // ends
    Time().AddTimeX2Earning(60);
    // The old end at 600 s has passed, so the new one counts from the clock: 700 + 60 = 760 s, not
    // 600 + 60.
    EXPECT_EQ(Time().m_TimeX2Earnings, test::kNow + 760 * kSecond);
}

TEST_F(Timestamps, MoreThanFiveHoursOfBoostLeftMarksACheater) {
    struct Case {
        std::int64_t left;
        bool cheater;
    } cases[] = {{5 * kHour, false}, {5 * kHour + kSecond, true}};
    for (const Case& c : cases) {
        // The saved mark and the static flag both outlive a round, so each is cleared before the
        // next case.
        PlayerPrefs::DeleteAll();
        IELeaderboardManager::m_Cheater = false;
        TimeControl::WriteTimestamp("TimeX2Earnings", test::kNow + c.left);
        Time().GameAppear();
        EXPECT_EQ(PlayerPrefs::GetInt("Cheater"), c.cheater ? 1 : 0) << c.left;
        EXPECT_EQ(IELeaderboardManager::m_Cheater, c.cheater);
        EXPECT_TRUE(Time().m_isX2Earning) << "a reset boost still starts as running";
        Time().Update();
        EXPECT_EQ(Time().m_isX2Earning, !c.cheater) << "and ends on the first frame";
    }
}

TEST_F(Timestamps, ACounterStartsAtItsDefaultBeforeItIsLoaded) {
    TimeRefillUnit chest = FreeChest();
    EXPECT_EQ(chest.m_CurrentValue, 1);
    EXPECT_EQ(chest.m_KeyTime, "LastTimeAddrefill_free_chest");
    chest.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("refill_free_chest"), 1);
}

TEST_F(Timestamps, TimeAwayIsCreditedInWholeStepsAndTheRemainderCarries) {
    WallClock::SetFixed(At(2024, 3, 7, 10, 0));
    TimeRefillUnit chest = FreeChest();
    chest.Load();
    chest.Consume();  // at full: the step starts now
    EXPECT_EQ(chest.m_CurrentValue, 0);
    WallClock::SetFixed(At(2024, 3, 7, 11, 0));
    chest.Update();
    // One of the three hours has passed. Style 3 gives hours, minutes and seconds, while style 2
    // puts all the time into minutes, hence 120:00.
    EXPECT_EQ(chest.GetTimeToNextAdd(3, "x1"), "02:00:00");
    EXPECT_EQ(chest.GetTimeToNextAdd(2, "x1"), "120:00");

    // Closed until 16:30: at load the count is full again and the step moved to 13:00.
    WallClock::SetFixed(At(2024, 3, 7, 16, 30));
    TimeRefillUnit later = FreeChest();
    later.Load();
    EXPECT_EQ(later.m_CurrentValue, 1);
    // 6.5 h have passed since 10:00, enough for two steps, but the first one fills the counter and
    // crediting stops there: 10:00 + 3 h = 13:00.
    EXPECT_EQ(later.m_LastTimeChange, At(2024, 3, 7, 13, 0));
    EXPECT_EQ(later.GetTimeToNextAdd(3, "x1"), "x1");
}

TEST_F(Timestamps, RepeatedUpdatesNeitherLoseNorDoubleCredit) {
    WallClock::SetFixed(At(2024, 3, 7, 10, 0));
    TimeRefillUnit unit(3600, 5, 5, "refill_test");
    for (int i = 0; i < 5; ++i) unit.Consume();
    EXPECT_EQ(unit.m_CurrentValue, 0);
    EXPECT_EQ(unit.m_LastTimeChange, At(2024, 3, 7, 10, 0)) << "only the first take restarts";
    for (int m = 1; m <= 150; ++m) {  // every minute until 12:30
        WallClock::Advance(kMinute);
        unit.Update();
    }
    // 150 minutes hold two steps of 60 and leave 30. The step start moves by whole steps to 12:00,
    // not to the time of each update, so 1800 s remain.
    EXPECT_EQ(unit.m_CurrentValue, 2);
    EXPECT_EQ(unit.m_LastTimeChange, At(2024, 3, 7, 12, 0));
    EXPECT_EQ(unit.m_TimeToNextAdd, 1800);
    TimeRefillUnit reread(3600, 5, 5, "refill_test");
    reread.Load();
    EXPECT_EQ(reread.m_CurrentValue, 2);
    EXPECT_EQ(reread.m_TimeToNextAdd, 1800);
}

TEST_F(Timestamps, ResetAndUnreadableTimesStartTheStepNow) {
    TimeRefillUnit chest = FreeChest();
    chest.Consume();
    WallClock::Advance(kHour);
    chest.Reset();
    EXPECT_EQ(chest.m_CurrentValue, 1);
    EXPECT_EQ(chest.m_LastTimeChange, test::kNow + kHour);

    PlayerPrefs::SetInt("refill_free_chest", 0);
    PlayerPrefs::SetString("LastTimeAddrefill_free_chest", "garbage");
    TimeRefillUnit reread = FreeChest();
    reread.Load();
    // The saved count is kept although its time can't be read. The step starts now, so no time
    // away is credited and the full 10800 s are left.
    EXPECT_EQ(reread.m_CurrentValue, 0);
    EXPECT_EQ(reread.m_LastTimeChange, test::kNow + kHour);
    EXPECT_EQ(reread.m_TimeToNextAdd, 10800);
}

TEST_F(Timestamps, LongWaitsShowAllTheirHours) {
    TimeRefillUnit unit(370000, 1, 1, "refill_long");
    unit.Consume();
    unit.Update();
    // 370000 s = 102 x 3600 + 46 x 60 + 40. The hours don't wrap at 24 or stop at two digits.
    EXPECT_EQ(unit.GetTimeToNextAdd(3, "x1"), "102:46:40");
    EXPECT_EQ(unit.GetTimeToNextAdd(1, "x1"), "");
}

}  // namespace
}  // namespace mh
