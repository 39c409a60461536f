/*
 * Steps a loaded test world frame by frame and checks what the game clock triggers, how play
 * starts and resumes, and a few services of the game manager. Tests load a world, then set the
 * day, rooms, stored values or random seed, then run to a chosen minute and look at the recorded
 * events and state. That order matters: loading resets the stored values and makes new objects, so
 * anything set earlier is lost. Minutes count from midnight, and targets are usually one past the
 * minute of interest, so that minute has been handled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "core/TimeControl.h"
#include "events/RobberyEvent.h"
#include "progression/TutorialControl.h"
#include "rooms/LoanControl.h"
#include "rooms/Room.h"
#include "rooms/TechnologyControl.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace mh {
namespace {

using test::WorldFixture;

class GameClock : public WorldFixture {};

// Frames one game minute takes, from the step and the engine time scale.
TEST_F(GameClock, MinuteTakesTheSmallestWholeNumberOfFramesReachingSixty) {
    // A minute ends on the first frame where step times scale adds up to 60. 5 x 1.2 = 6 needs 10
    // frames; 25 needs 3, as two give 50; 5 x 1.5 = 7.5 needs 8; 7 needs 9, as eight give 56.
    struct Case {
        float step;
        float timeScale;
        int frames;
    };
    for (Case c :
         {Case{5, 1, 12}, Case{5, 1.2f, 10}, Case{25, 1, 3}, Case{5, 1.5f, 8}, Case{7, 1, 9}}) {
        LoadWorld(2);
        // Set after loading, because each load makes a new manager with its own step.
        gm->m_deltatime = c.step;
        plat::Time::SetTimeScale(c.timeScale);
        // Align to the start of a minute, then count frames to the next one.
        int start = gm->m_TimeCount;
        while (gm->m_TimeCount == start) Step();
        // The minute in progress at load was partly run already, so it is discarded and a whole
        // one is counted.
        int minute = gm->m_TimeCount, frames = 0;
        while (gm->m_TimeCount == minute) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "step " << c.step << " scale " << c.timeScale;
    }
}

TEST_F(GameClock, FirstStartWorkingComesTenGameMinutesAfterTheStart) {
    LoadWorld(2);
    RecordEvents();
    // 410 is 06:50. Ten minutes to 07:00 at 12 frames each make the 120 frames checked below.
    ASSERT_EQ(gm->m_TimeCount, 410);
    int frames = 0;
    // The frame limit turns an event that never fires into a failed check instead of an endless
    // loop.
    while (!Fired("StartWorking", 420) && frames < 1000) {
        Step();
        ++frames;
    }
    // The world is shown at the end of the first frame; loading stepped the
    // clock once more, so the first minute already had one step.
    EXPECT_EQ(frames + 1, 120);
}

TEST_F(GameClock, DoesNotRunBeforeTheWorldIsShown) {
    LoadWorld(2);
    // Loading leaves the world shown, so it is hidden again by hand.
    PlayScene::isAppear = false;
    int minute = gm->m_TimeCount;
    // At 12 frames a minute, 100 frames would move a running clock by eight minutes.
    Step(100);
    EXPECT_EQ(gm->m_TimeCount, minute);
}

TEST_F(GameClock, NightRunsFasterByTheResearchedSpeedUp) {
    LoadWorld(2);
    // Added after the world has started, so the speed-up must be looked up at 18:00 and not kept
    // from loading.
    auto* tree = gm->gameObject()->AddComponent<TechnologyControl>();
    tree->m_arrValueTech[ToInt(RESEARCH_NAME::NightTime_Speedup)] = 0.5f;
    RunToMinute(1081);
    EXPECT_FLOAT_EQ(plat::Time::timeScale(), 1.5f) << "18:00 sets 1 + the night speed-up";
}

// One row per situation: what the schedule does at noon, 22:30, 01:00, 04:30.
TEST_F(GameClock, DayScheduleFollowsWorldDayAndEventState) {
    struct Case {
        const char* what;
        int world;
        int day;
        bool eventPlaying;
        bool loanOpen;
        bool printOpen;
        // The day on which the last loan visit ended, as stored. If it equals today, no second
        // visit comes; 0 matches no day.
        int checkVipLoanDay;
        int checkRobberyDay;
        // The incident expected at noon; `intruder` is the result expected from the 22:30 draw.
        GameManager::DayIncident noon;
        bool intruder;
    };
    using I = GameManager::DayIncident;
    // Rows come in near pairs that differ in one condition, such as day 6 with the loan room open
    // and locked, so a failure points to the rule that broke.
    const Case cases[] = {
        {"tutorial day 5: no noon incident, intruder drawn", 1, 5, false, true, true, 0, 0, I::None,
         true},
        {"tutorial day 1: work waits for the tutorial", 1, 1, false, false, false, 0, 0, I::None,
         false},
        {"tutorial day 2: work still waits", 1, 2, false, false, false, 0, 0, I::None, false},
        {"tutorial day 3: work starts at 07:00", 1, 3, false, false, false, 0, 0, I::None, false},
        {"world 1 day 4 is still the tutorial", 1, 4, false, true, true, 0, 0, I::None, false},
        {"day 6, loan room open: loan visit", 1, 6, false, true, false, 0, 0, I::VipLoan, false},
        {"day 6, loan room locked: nothing", 1, 6, false, false, false, 0, 0, I::None, false},
        {"day 6, loan already ended today", 1, 6, false, true, false, 6, 0, I::None, false},
        {"day 8: robbery", 1, 8, false, false, false, 0, 0, I::Robbery, false},
        {"day 8, robbery already ended today", 1, 8, false, false, false, 0, 8, I::None, false},
        {"day 7 odd: nothing, and no draw off multiples of 3", 1, 7, false, true, true, 0, 0,
         I::None, false},
        {"day 9, print room open: intruder drawn", 2, 9, false, false, true, 0, 0, I::None, true},
        {"world 2 day 4: robbery from day 3 on", 2, 4, false, false, false, 0, 0, I::Robbery,
         false},
        {"world 2 day 2: too early", 2, 2, false, false, false, 0, 0, I::None, false},
        {"event world day 3: robbery on multiples of 3", 5, 3, true, true, true, 0, 0, I::Robbery,
         false},
        {"event world day 4: nothing", 5, 4, true, true, true, 0, 0, I::None, false},
        {"day 9, print room locked: no intruder", 2, 9, false, false, false, 0, 0, I::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldSetup setup;
        LoadWorld(c.world, setup);
        // A static flag that outlives the world, so every case sets it, including to false.
        IngameEventManager::m_Playing = c.eventPlaying;
        // The stored keys use the world id, which differs from the build index in event worlds.
        int id = gm->m_idScene;
        player->m_Day = c.day;
        // The tutorial flag was settled at load from another day, so it has to be brought in line
        // with the day set here.
        gm->m_onTutorial = c.world == 1 && c.day <= 5;
        gm->GetRoom<Room>(ROOM_TYPE::VIPLoan)->m_isOpen = c.loanOpen;
        gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint)->m_isOpen = c.printOpen;
        gm->m_roomMoneyPrint = gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint);
        // Written after loading, which clears the store, and before noon, when the values are
        // read.
        plat::PlayerPrefs::SetInt("CheckVipLoan" + std::to_string(id), c.checkVipLoanDay);
        plat::PlayerPrefs::SetInt("CheckRobbery" + std::to_string(id), c.checkRobberyDay);
        // Every draw passes: the random source is seeded so 0..9 comes out below 8.
        plat::Random::InitState(7);
        // Recording starts before the clock moves, so the 07:00 and 08:00 events are caught.
        RecordEvents();
        RunToMinute(721);
        // Work starts at 07:00, except on the tutorial's first two days, which
        // start it themselves; items return at 08:00 every day.
        const bool tutorialHoldsWork = c.world == 1 && c.day <= 2;
        EXPECT_EQ(Fired("StartWorking", 420), !tutorialHoldsWork);
        EXPECT_TRUE(Fired("ReturnItems", 480));
        // Counts events at any minute, so a second start of work, or one at a wrong time, is found
        // too.
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const auto& e) { return e.first == "StartWorking"; }),
                  tutorialHoldsWork ? 0 : 1);
        EXPECT_EQ(gm->m_lastDayIncident, c.noon);
        EXPECT_EQ(LoanControl::Instance()->m_visitsStarted, c.noon == I::VipLoan ? 1 : 0);
        EXPECT_EQ(dynamic_cast<RobberyEvent*>(gm->m_RobberyEvent)->m_started,
                  c.noon == I::Robbery ? 1 : 0);
        // 22:31, just after the draw and the end of money printing.
        RunToMinute(1351);
        EXPECT_TRUE(Fired("EndMoneyPrint", 1350));
        EXPECT_EQ(gm->CanNightEvent(), c.intruder);
        // The night belongs to the same day until 05:30.
        player->m_Day = c.day;
        // 04:31 the next morning; the clock passes midnight on the way. The intruder's span, 01:00
        // to 04:30, lies wholly behind it.
        RunToMinute(271);
        EXPECT_EQ(Fired("StartIntruder", 60), c.intruder);
        EXPECT_EQ(Fired("EndIntruder", 270), c.intruder);
        EXPECT_TRUE(Fired("ResetTime", 0));
    }
}

TEST_F(GameClock, IntruderDrawOnMultiplesOfThreeIsEightyPercent) {
    LoadWorld(2);
    gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint)->m_isOpen = true;
    gm->m_roomMoneyPrint = gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint);
    // A fixed seed makes the count the same on every run.
    plat::Random::InitState(12345);
    int drawn = 0, nights = 0;
    for (int day : {6, 9, 12, 15, 18, 21, 24, 27, 30, 33}) {
        for (int rep = 0; rep < 50; ++rep) {
            player->m_Day = day;
            // One minute before the draw. A step of 60 fills a whole minute in a single frame, so
            // each repeat costs one Step.
            gm->m_TimeCount = 1349;
            gm->m_deltatime = 60;
            Step();
            ++nights;
            drawn += gm->CanNightEvent() ? 1 : 0;
        }
    }
    // 10 days of 50 repeats give 500 draws. The standard deviation is about 0.018, so a margin of
    // 0.06 is over three times that, yet far from neighbouring odds such as 0.7.
    EXPECT_NEAR(static_cast<double>(drawn) / nights, 0.8, 0.06);
    // Days that are not multiples of 3 never draw.
    player->m_Day = 7;
    gm->m_TimeCount = 1349;
    Step();
    EXPECT_FALSE(gm->CanNightEvent());
}

TEST_F(GameClock, NightIsFiveFoldWhenNothingWorksAtNightUntilDayStart) {
    LoadWorld(2);
    // 17:59. The steps are set by hand right after, so a change can only come from the 18:00
    // minute.
    RunToMinute(1079);
    gm->m_deltatime = gm->m_startDeltatime = 5;
    while (gm->m_TimeCount < 1080) Step();
    // Five times the normal step of 5.
    EXPECT_FLOAT_EQ(gm->m_deltatime, 25);
    EXPECT_FALSE(gm->m_isDay);
    // Day start ends the fast night when no intruder was drawn.
    RunToMinute(329);
    // Puts the fast night in place directly, with the normal step in its own field for the day
    // start to return to.
    gm->m_deltatime = 25;
    gm->m_startDeltatime = 5;
    while (gm->m_TimeCount < 330) Step();
    EXPECT_FLOAT_EQ(gm->m_deltatime, 5);
    EXPECT_TRUE(gm->m_isDay);
}

TEST_F(GameClock, AfterAnIntruderNightTheDayStartLeavesTheStepToTheIntruder) {
    LoadWorld(2);
    gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint)->m_isOpen = true;
    gm->m_roomMoneyPrint = gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint);
    player->m_Day = 5;  // the intruder's first night
    RunToMinute(1351);
    // Without a drawn intruder the day start would reset the step, and the rest would test the
    // wrong case.
    ASSERT_TRUE(gm->CanNightEvent());
    // The intruder's scene owns the step until it hands the clock back: the
    // day start must not put the normal step back under it.
    RunToMinute(329);
    // 12 is neither the normal 5 nor the fast 25, so any write to the step at 05:30 is visible.
    gm->m_deltatime = 12;
    while (gm->m_TimeCount < 330) Step();
    EXPECT_TRUE(gm->m_isDay);
    EXPECT_FLOAT_EQ(gm->m_deltatime, 12);
}

TEST_F(GameClock, NightStepStaysNormalWhileThePrintRoomWorks) {
    LoadWorld(2);
    // An open print room counts as work at night, which rules out the fast step.
    gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint)->m_isOpen = true;
    RunToMinute(1079);
    gm->m_deltatime = gm->m_startDeltatime = 5;
    while (gm->m_TimeCount < 1080) Step();
    EXPECT_FLOAT_EQ(gm->m_deltatime, 5);
}

// The tutorial's script for the new day sees the new day number, and the
// finished day is saved (quit time, daily figures) before "DayTime" fires.
class RecordingTutorial : public TutorialControl {
  public:
    // Not owned; the test sets it before the clock reaches the day start.
    PlayerInfo* player = nullptr;
    std::vector<int> days;
    // Replaces the day 3 script with a record of the day number it sees.
    void OnTutDay_3() override { days.push_back(player->m_Day); }
};

TEST_F(GameClock, DayStartSavesTheDayBeforeAdvancingIt) {
    LoadWorld(1);
    auto* tut = gm->gameObject()->AddComponent<RecordingTutorial>();
    tut->player = player;
    gm->m_tutorial = tut;
    gm->m_onTutorial = true;
    // Day 2 becomes day 3 at 05:30, the day whose script the recorder overrides.
    player->m_Day = 2;
    player->m_arrDayIncomeByRoom[ToInt(TypeEarning::Income_ByCustomer)] = BigNumber(100, 0);
    std::string quitAtDayTime;
    int dayAtDayTime = 0;
    // -1 tells a listener that never ran from one that found no saved income.
    double savedIncomeAtDayTime = -1;
    // The order can only be seen from inside the event: by 05:31 both the saving and the new day
    // number are done.
    EventManager::StartListening(GameEvents::DayTime, [&] {
        quitAtDayTime = plat::PlayerPrefs::GetString("TimeQuit1", "");
        dayAtDayTime = player->m_Day;
        savedIncomeAtDayTime =
            player->m_arrDayIncomeByRoomSaved[ToInt(TypeEarning::Income_ByCustomer)]
                .GetDoubleValue();
    });
    RunToMinute(331);
    EXPECT_FALSE(quitAtDayTime.empty());
    // Listeners still see the finished day; the number rises after the event.
    EXPECT_EQ(dayAtDayTime, 2);
    EXPECT_EQ(savedIncomeAtDayTime, 100);
    EXPECT_EQ(player->m_Day, 3);
    EXPECT_EQ(tut->days, std::vector<int>{3});
    // Must hold before back() is called, which is undefined on an empty list.
    ASSERT_FALSE(test::LoggedAnalytics().logged.empty());
    EXPECT_EQ(test::LoggedAnalytics().logged.back(), "day_started_3");
}

TEST_F(GameClock, RatePromptOpensOnItsDaysOnlyUntilRated) {
    struct Case {
        int dayBefore;
        int rated;
        bool opens;
    };
    // The day rises at 05:30, so 5, 15 and 35 test days 6, 16 and 36. Day 46 and day 7 show no
    // prompt, and a stored rating suppresses it even on day 16.
    for (Case c : {Case{5, 0, true}, Case{15, 0, true}, Case{35, 0, true}, Case{45, 0, false},
                   Case{6, 0, false}, Case{15, 1, false}}) {
        LoadWorld(2);
        plat::PlayerPrefs::SetInt("key_rate_us", c.rated);
        player->m_Day = c.dayBefore;
        RunToMinute(331);
        EXPECT_EQ(UIManager::Instance()->IsOpen(PopupName::PopupRateUs), c.opens)
            << "day " << c.dayBefore + 1;
    }
}

TEST_F(GameClock, FreeMoneyAdButtonShowsAtEightUnlessWatchedToday) {
    LoadWorld(2);
    auto* btn = UIManager::Instance()->m_Ads;
    EXPECT_FALSE(btn->activeSelf());
    RunToMinute(481);
    EXPECT_TRUE(btn->activeSelf());
    EXPECT_EQ(gm->m_countAds, 1);
    // The button is hidden again by 18:01, so the next 08:00 has to show it anew.
    RunToMinute(1081);
    EXPECT_FALSE(btn->activeSelf());
    // The next 08:00 comes after the 05:30 day change, so "today" will then be one day later than
    // now. The key ends in the world number.
    plat::PlayerPrefs::SetInt("watch_ads_at_2", player->m_Day + 1);
    RunToMinute(481);
    EXPECT_FALSE(btn->activeSelf());
}

// ---- start of play and focus ----------------------------------------------------

class StartOfPlay : public WorldFixture {};

TEST_F(StartOfPlay, ComeBackAtSceneStartStopsTheClockUntilCollected) {
    test::ResetGameState();
    // A quit time 20 minutes in the past, in milliseconds. It must follow the reset, which would
    // wipe it, and come before the load that reads it.
    TimeControl::WriteTimestamp("TimeQuit2", plat::WallClock::UtcNowMs() - 20 * 60 * 1000);
    // LoadWorld resets the store, so load by hand.
    plat::Engine::Get().RegisterScene(2, "World2", [](plat::Scene& s) { WorldSetup{}.Build(s); });
    plat::Engine::Get().LoadScene(2);
    Step(2);
    gm = GameManager::Instance();
    // A step of 0 is how the clock is stopped; frames still run but add nothing to the minute.
    EXPECT_EQ(gm->m_deltatime, 0);
    EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupComeBack));
    int minute = gm->m_TimeCount;
    Step(100);
    EXPECT_EQ(gm->m_TimeCount, minute);
    // Its close button takes the offer plain and the clock runs again.
    UIPopup* popup = UIManager::Instance()->m_popupComeBack;
    ASSERT_TRUE(popup && popup->m_btnClose);
    Step(30);  // the close button's lock after the showing
    EXPECT_TRUE(popup->m_btnClose->Click());
    EXPECT_EQ(gm->m_deltatime, 5);
}

TEST_F(StartOfPlay, ComeBackOnFocusKeepsTheClockRunning) {
    LoadWorld(2);
    plat::Engine::Get().SetFocus(false);
    // Moves real time while the game is out of focus; no frames run, so game time stands still.
    plat::WallClock::Advance(20 * 60 * 1000);
    plat::Engine::Get().SetFocus(true);
    Step(15);  // 0.2 s
    EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupComeBack));
    EXPECT_EQ(gm->m_deltatime, 5);
    // Its collect does not touch a clock it did not stop.
    gm->m_deltatime = 0;
    // Restoring works only after the come-back popup stopped the clock itself. Here it did not, so
    // a clock stopped by something else stays at 0.
    gm->RestoreDeltatime();
    EXPECT_EQ(gm->m_deltatime, 0);
}

TEST_F(StartOfPlay, FocusComeBackWaitsWhileTheLoanOfferHoldsTheClock) {
    LoadWorld(2);
    // Both signs of an open loan offer are set: the stopped clock and the flag.
    gm->m_deltatime = 0;  // the loan visit stopped the clock
    PopupLoanEvent::m_LoanOpening = true;
    plat::Engine::Get().SetFocus(false);
    plat::WallClock::Advance(20 * 60 * 1000);
    plat::Engine::Get().SetFocus(true);
    // Twice the wait after which the popup opens in the test above, so its absence is not a matter
    // of timing.
    Step(30);
    EXPECT_FALSE(UIManager::Instance()->IsOpen(PopupName::PopupComeBack));
    PopupLoanEvent::m_LoanOpening = false;
    gm->m_deltatime = gm->m_startDeltatime;  // the offer was answered
    // The offer was postponed, not lost: it opens within two frames of the clock running again.
    Step(2);
    EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupComeBack));
}

TEST_F(StartOfPlay, TheTutorialRunsInWorldOneUpToDayFive) {
    // Starts world 1 afresh at the given stored day. Each call resets the game, so a returned
    // manager is checked before the next call.
    auto atDay = [this](int day) {
        test::ResetGameState();
        plat::PlayerPrefs::SetInt("Day1", day);
        plat::Engine::Get().RegisterScene(1, "World1",
                                          [](plat::Scene& s) { WorldSetup{}.Build(s); });
        plat::Engine::Get().LoadScene(1);
        Step(2);
        return GameManager::Instance();
    };
    GameManager* day1 = atDay(1);
    EXPECT_TRUE(day1->m_onTutorial);
    EXPECT_EQ(dynamic_cast<TutorialControl*>(day1->m_tutorial)->Running(), "day 1");
    GameManager* day5 = atDay(5);
    EXPECT_EQ(dynamic_cast<TutorialControl*>(day5->m_tutorial)->Running(), "day 5");
    GameManager* day6 = atDay(6);
    EXPECT_FALSE(day6->m_onTutorial);
    // The tutorial component is still there on day 6; it just runs no script.
    EXPECT_EQ(dynamic_cast<TutorialControl*>(day6->m_tutorial)->Running(), "");
}

TEST_F(StartOfPlay, EventSceneIndexGivesTheEventWorldId) {
    LoadWorld(6);
    EXPECT_EQ(gm->m_idScene, 101);
}

// ---- services ---------------------------------------------------------------

class GameServices : public WorldFixture {};

TEST_F(GameServices, LostRobberyTakesFiveToNinePercentOfTheCash) {
    LoadWorld(2);
    // 1.5 at unit 1 is 1500.
    player->m_BTotalMoney = BigNumber(1.5, 1);
    // Find a seed whose draw is 7, as the loss example uses.
    for (std::uint64_t seed = 1;; ++seed) {
        // Seeding twice matters: the trial draw uses up the 7, and seeding again makes it the next
        // draw, the one the loss takes. The upper bound 10 is excluded, so draws run from 5 to 9.
        plat::Random::InitState(seed);
        if (plat::Random::Range(5, 10) == 7) {
            plat::Random::InitState(seed);
            break;
        }
    }
    gm->GetLoseMoney(EventName::ROBBERY);
    BigNumber loss = gm->LoseMoney();
    // 7 percent of 1500 is 105, kept as a negative amount. Below 1000 it carries no unit, and 1500
    // - 105 leaves 1395.
    EXPECT_EQ(loss.units, 0);
    EXPECT_NEAR(loss.number, -105, 1e-4);
    EXPECT_EQ(loss.To3LengthString(), "-105");
    EXPECT_NEAR(player->m_BTotalMoney.GetDoubleValue(), 1395, 1e-3);
}

TEST_F(GameServices, NoLossDuringTheTutorial) {
    LoadWorld(1);
    // Set after loading, since the world start decides the flag itself.
    gm->m_onTutorial = true;
    player->m_BTotalMoney = BigNumber(1.5, 1);
    gm->GetLoseMoney(EventName::INTRUDER);
    EXPECT_NEAR(player->m_BTotalMoney.GetDoubleValue(), 1500, 1e-6);
}

TEST_F(GameServices, ChangeValueShortensWithUnitLetters) {
    struct Case {
        float value;
        bool change;
        const char* text;
    };
    // Letters start at 1000, so 999 stays plain, and with `change` false 1000 does too. Shortened
    // values show at most two decimals here, and 12.9 below the limit loses its fraction.
    for (Case c : {Case{2.5e6f, true, "2.5M"}, Case{999, true, "999"}, Case{1000, false, "1000"},
                   Case{1000, true, "1K"}, Case{1234567, true, "1.23M"}, Case{3e9f, true, "3B"},
                   Case{12.9f, true, "12"}})
        EXPECT_EQ(GameManager::ChangeValue(c.value, c.change), c.text) << c.value;
}

TEST_F(GameServices, ShakeRestoresThePositionAndSurvivesTheObjectGoing) {
    LoadWorld(2);
    auto* obj = plat::Engine::Get().CreateObject("Machine");
    obj->transform()->SetLocalPosition({1, 2, 3});
    gm->ShakeObject(obj, 0.5f, 0.2f);
    Step(5);
    // Checked in mid-shake; without this, a shake that never moved the object would pass the test.
    EXPECT_NE(obj->transform()->localPosition(), plat::Vec3(1, 2, 3));
    Step(40);
    // Exact equality: the old position is put back, not approached, so repeated shakes cannot make
    // an object drift.
    EXPECT_EQ(obj->transform()->localPosition(), plat::Vec3(1, 2, 3));
    auto* other = plat::Engine::Get().CreateObject("Other");
    gm->ShakeObject(other, 1.0f, 0.2f);
    Step(2);
    // Destroyed two frames into its shake, while the routine still refers to it.
    plat::Engine::Get().Destroy(other);
    Step(80);  // the routine ends cleanly without touching the destroyed object
    // Covers both shakes: neither the finished one nor the one cut short may leave a routine
    // running.
    EXPECT_EQ(gm->RunningCoroutines(), 0);
}

}  // namespace
}  // namespace mh
