// A short autoplayed game in every bank, in this process: each day's report
// is checked against the game's own state at the day's end.

#include <gtest/gtest.h>
#include "events/RobberyEvent.h"
#include "platform/Camera.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "../ui/UiTestWorld.h"
#include "app/AutoPlayer.h"
#include "app/DayReport.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "platform/DateText.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/UIManager.h"

namespace {

using nlohmann::json;

double Value(const json& amount) {
    return amount["value"].get<double>();
}

// The tolerance is relative with a floor: amounts up to 1 may differ by 1e-9, amounts near 2e12 by
// about 2000. A fixed tolerance would be too strict for late banks or too loose for small sums.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The report of one day beside the figures read from the game in the same event, before play goes
// on and changes them.
struct DayCheck {
    json report;
    mh::BigNumber money;
    std::vector<std::pair<mh::TypeEarning, double>> savedIncome;  ///< the game's day buckets
    double wages = 0;
};

// Holds copies rather than pointers into the game, because the world is a local of PlayDays and
// ends with it.
struct PlayedGame {
    std::vector<DayCheck> days;
    int tellersHired = 0;  ///< at the end
};

/// Boots bank `world`, autoplays `days` game days and returns each day's
/// report with the state it was closed in; `prepare` runs once the world is
/// shown.
PlayedGame PlayDays(int world, int days, const std::function<void(mh::GameManager&)>& prepare = {},
                    const std::function<void(app::AutoPlayer&)>& tick = {}) {
    mh::test::UiTestWorld scene;
    // A fixed seed, set before the boot, gives each run the same random draws, so the counts the
    // tests expect can be repeated.
    plat::Random::InitState(7);
    plat::PlayerPrefs::SetInt("CurrentIdScene", world);
    mh::BootGame();
    // The wait is capped at 600 steps, so a boot that never shows the world fails the check below
    // instead of hanging the test.
    for (int f = 0; f < 600 && !mh::PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    EXPECT_TRUE(mh::PlayScene::isAppear);
    // Upgrade objects load their saved level at the end of the appearing frame; one more step lets
    // that finish before prepare and the report look at the state.
    plat::Engine::Get().Step();
    mh::GameManager* gm = mh::GameManager::Instance();
    // The empty result then fails the callers' assertion on the number of days, before they read a
    // report that does not exist.
    if (!gm || !gm->m_PlayerInfo) return {};
    // Runs before Begin, so the report opens on the state that prepare leaves behind, and what it
    // opens or grants is not an action of the autoplayer.
    if (prepare) prepare(*gm);

    app::DayReport report;
    app::AutoPlayer player;
    report.Begin(gm->m_PlayerInfo->m_Day, gm->m_idScene);
    PlayedGame run;
    std::vector<DayCheck>& out = run.days;
    // DayTime marks the day break. Closing the report inside the event compares it with the state
    // of that very moment, not with that of a step later.
    mh::EventManager::SetTriggerObserver([&](std::string_view name) {
        if (name != mh::GameEvents::DayTime.Name()) return;
        mh::PlayerInfo& p = *gm->m_PlayerInfo;
        // The actions must be handed over before Close, or the day's purchases and hires would be
        // missing from the report it returns.
        report.AddActions(player.TakeActions());
        DayCheck c;
        c.report = report.Close("none");
        c.money = p.m_BTotalMoney;
        for (const auto& src : mh::SaveKeys::kDayIncomeSources)
            c.savedIncome.emplace_back(
                src.kind, p.m_arrDayIncomeByRoomSaved[static_cast<int>(src.kind)].GetDoubleValue());
        // The game keeps the wage cost as a negative amount while the report counts wages as a
        // positive expense, so the sign is turned here.
        c.wages = -p.GetLastDayWageCost().GetDoubleValue();
        out.push_back(std::move(c));
    });
    // Ends when enough days have closed, or at a cap of 35,160 steps for two days, so a clock that
    // stands still cannot loop for ever.
    for (int f = 0; f < days * 17280 + 600 && static_cast<int>(out.size()) < days; ++f) {
        plat::Engine::Get().Step();
        // A given tick takes the place of the autoplayer's own, so it has to call player.Tick
        // itself or nobody plays.
        if (tick)
            tick(player);
        else
            player.Tick();
    }
    // The observer holds references to locals of this function and must be gone before they are.
    mh::EventManager::SetTriggerObserver(nullptr);
    if (mh::Room* tellers = gm->GetRoom<mh::Room>(mh::ROOM_TYPE::Customers))
        run.tellersHired = tellers->GetTotalEmployeeActive();
    return run;
}

TEST(AutoPlay, EveryBankServesCustomersAndTheReportAddsUpToTheState) {
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        const PlayedGame run = PlayDays(world, 2);
        const std::vector<DayCheck>& days = run.days;
        ASSERT_EQ(days.size(), 2u);
        // Counted over both days, since a single day may pass without a purchase or a hire.
        int bought = 0, hired = 0;
        for (const DayCheck& d : days) {
            const json& r = d.report;
            SCOPED_TRACE("day " + std::to_string(r["day"].get<int>()));
            EXPECT_EQ(r["world"], world);
            EXPECT_TRUE(Near(Value(r["money"]), d.money.GetDoubleValue()));
            // The day's income by kind is the game's own bucket of that kind.
            for (const auto& [kind, saved] : d.savedIncome) {
                const std::string name = mh::EnumUtil::ToString(kind);
                // A kind absent from the report counts as 0, so income the game booked but the
                // report left out still fails the comparison.
                const json& byKind = r["income"]["by_kind"];
                EXPECT_TRUE(Near(byKind.contains(name) ? Value(byKind[name]) : 0.0, saved)) << name;
            }
            EXPECT_TRUE(Near(Value(r["wages"]), d.wages));
            // Income = the money's change + what was spent.
            EXPECT_TRUE(
                Near(Value(r["income"]["total"]), Value(r["money"]) - Value(r["money_start"]) +
                                                      Value(r["spending"]) + Value(r["wages"])));
            const int served = r["customers"]["served"];
            EXPECT_GT(served, 0);
            // Each served customer leaves exactly one coin, which ties two separately kept counts
            // together. A missing kind reads as 0 and cannot match, as served is above 0.
            EXPECT_EQ(r["coins_by_kind"].value("Income_ByCustomer", 0), served);
            EXPECT_TRUE(Near(Value(r["income"]["by_room"]["Customers"]),
                             Value(r["income"]["by_kind"]["Income_ByCustomer"])));
            bought += static_cast<int>(r["purchases"].size());
            hired += static_cast<int>(r["hires"].size());
            // Every purchase was paid, at the price it was offered.
            double paid = 0;
            // Levels, unlocks and hires together must explain the whole spending, so a payment
            // without a recorded action shows up as a difference.
            for (const json& p : r["purchases"]) paid += Value(p["price"]);
            for (const json& h : r["hires"]) paid += Value(h["price"]);
            EXPECT_TRUE(Near(paid, Value(r["spending"])));
        }
        // Diamonds add up from day to day; a video that paid diamonds earned some.
        for (size_t i = 0; i < days.size(); ++i) {
            const json& r = days[i].report;
            const json& d = r["diamonds"];
            // The first day has no earlier report to start from. Afterwards 10 held, 5 earned and
            // 3 spent must give 12.
            if (i > 0) {
                EXPECT_EQ(d["held"].get<int>(), days[i - 1].report["diamonds"]["held"].get<int>() +
                                                    d["earned"].get<int>() - d["spent"].get<int>());
            }
            if (r["ads"]["rewards"].contains("DIAMONDS")) {
                EXPECT_GT(d["earned"].get<int>(), 0);
            }
        }
        EXPECT_GT(bought, 0);
        EXPECT_GT(hired, 0);
        // What was bought is in the state: teller slots are staffed.
        EXPECT_GT(run.tellersHired, 0);
    }
}

/// What a tick of the autoplayer may change only through an input: cash,
/// diamonds, levels, hires, open rooms, assigned cards, the assistant, the
/// popups open.
std::string Seen(const mh::GameManager& gm) {
    const mh::PlayerInfo& p = *gm.m_PlayerInfo;
    std::string out = mh::BigNumber(p.m_BTotalMoney).To3LengthString() + " " +
                      std::to_string(p.m_TotalDiamond) + " assistant " +
                      std::to_string(plat::PlayerPrefs::GetInt("AssitantManager", 0));
    for (mh::RoomBase* base : gm.m_listRoom) {
        // The cast leaves a null entry null, so the test after it covers empty places in the room
        // list.
        auto* room = static_cast<mh::Room*>(base);
        if (!room) continue;
        out += " " + mh::EnumUtil::ToString(room->m_type) + (room->m_isOpen ? "+" : "-");
        for (mh::UpgradeObject* obj : room->m_ArrObjUpgrade)
            if (obj) out += std::to_string(obj->m_CurLevel) + ",";
        // One character for each filled slot entry, h when hired and a dot when not, so a hire in
        // any of them changes the text.
        for (const auto& slot : room->m_listInfoEmployee)
            if (slot) out += slot->m_isHire ? "h" : ".";
        out += " card " + std::to_string(p.GetAssignedCardFromRoom(room->m_type, gm.m_idScene, 0));
    }
    // Open popups are part of the text, so one that opens or closes within a tick counts as a
    // change too.
    for (mh::PopupName id : mh::UIManager::Instance()->OpenPopups())
        out += " " + mh::EnumUtil::ToString(id);
    return out;
}

TEST(AutoPlay, EveryInputIsATapOnAShownButtonOrARoomAndNothingChangesWithoutOne) {
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        int taps = 0, failures = 0;
        std::vector<std::string> inputs;
        app::AutoPlayer::SetInputObserver([&](const app::AutoInput& in) {
            // Filled during a tick and cleared before the next, so an empty list means that this
            // tick made no input.
            inputs.push_back(in.what);
            // A forced input fails the test wherever it occurs, and it also counts towards the
            // failures checked at the end.
            if (in.kind == app::AutoInput::Kind::Forced) {
                ADD_FAILURE() << in.what << ": no player can do this";
                ++failures;
            }
            if (in.kind == app::AutoInput::Kind::Button) {
                ++taps;
                // Shown, taking taps, and drawn on the screen.
                EXPECT_TRUE(in.button && in.button->IsInteractable()) << in.what;
            }
        });
        // The engine has already stepped when this callback runs, so whatever differs between the
        // two snapshots was done by the autoplayer's tick and not by the game's own progress.
        const PlayedGame run = PlayDays(world, 3, {}, [&](app::AutoPlayer& player) {
            mh::GameManager* gm = mh::GameManager::Instance();
            inputs.clear();
            const std::string before = Seen(*gm);
            player.Tick();
            const std::string after = Seen(*gm);
            // The counter stands last in the condition, so it rises just for a real mismatch. The
            // first three failures print their snapshots; a fourth is counted without a message
            // and still fails the final check.
            if (after != before && inputs.empty() && failures++ < 3)
                ADD_FAILURE() << "changed without an input:\n" << before << "\n" << after;
        });
        // The observer refers to variables of this pass of the loop, so it is removed before they
        // go out of scope.
        app::AutoPlayer::SetInputObserver(nullptr);
        ASSERT_EQ(run.days.size(), 3u);
        EXPECT_GT(taps, 20);
        EXPECT_EQ(failures, 0);
        for (const DayCheck& d : run.days) {
            // The key is tested first because reading a missing key of a const json object is
            // undefined. A report without an assistant entry passes.
            EXPECT_FALSE(d.report["incidents_so_far"].contains("assistant") &&
                         d.report["incidents_so_far"]["assistant"]["shown"].get<bool>())
                << "the assistant is a shop item";
        }
    }
}

TEST(AutoPlay, InARobberyItTapsRobbersOnTheScreenOnlyWhileTheFightShowsAndTheyLand) {
    int taps = 0, buttons = 0;
    app::AutoPlayer::SetInputObserver([&](const app::AutoInput& in) {
        // Buttons and screen taps are counted apart: taps belong to the fight, buttons to the
        // ordinary play around it.
        if (in.kind == app::AutoInput::Kind::Button) ++buttons;
        if (in.kind != app::AutoInput::Kind::Screen) return;
        ++taps;
        mh::GameManager* gm = mh::GameManager::Instance();
        // The cast gives null when the event is of another type or there is none, which the next
        // check turns into a failure instead of a crash.
        auto* robbery = gm ? dynamic_cast<mh::RobberyEvent*>(gm->m_RobberyEvent) : nullptr;
        // A fight on, its popup in front, guards to help, a point on the screen.
        EXPECT_TRUE(robbery && robbery->m_isEvent && robbery->m_numSecurity > 0);
        EXPECT_TRUE(mh::UIManager::Instance()->IsOpen(mh::PopupName::PopupRobberyEvent));
        EXPECT_TRUE(in.point.x >= 0 && in.point.y >= 0 && in.point.x <= plat::Screen::width() &&
                    in.point.y <= plat::Screen::height())
            << in.point.x << " " << in.point.y;
    });
    // Bank 2's first robbery comes on day 4.
    const PlayedGame run = PlayDays(2, 4);
    app::AutoPlayer::SetInputObserver(nullptr);
    ASSERT_EQ(run.days.size(), 4u);
    // The incident counts run on through the whole game, so the last day's report is enough and
    // can be compared with all taps seen.
    const json& r = run.days.back().report["incidents_so_far"]["robbery"];
    EXPECT_EQ(r["acted"], 1);
    EXPECT_EQ(r["fight_popups"], 1);
    EXPECT_GT(taps, 3) << "a few taps a second through the fight";
    // Every tap is counted by the fight (the last may come in the step it ends).
    const int counted = r["taps"].get<int>();
    EXPECT_TRUE(counted == taps || counted == taps - 1) << counted << " of " << taps;
    // Compared with the fight's own count and not with the taps observed, so a tap that came as
    // the fight ended is not taken for a miss.
    EXPECT_EQ(r["taps_on_robbers"], counted) << "and lands on a robber";
    // Either outcome is accepted; what matters is that the one fight was decided and counted once.
    EXPECT_EQ(r["won"].get<int>() + r["lost"].get<int>(), 1);
    EXPECT_GT(buttons, 0);
}

TEST(AutoPlay, AnOpenLaundryPaysItsNightTripsAndTheReportCountsThem) {
    // The laundry is opened directly, so the test does not depend on the autoplayer earning its
    // price within two days.
    const PlayedGame run = PlayDays(2, 2, [](mh::GameManager& gm) {
        if (mh::Room* laundry = gm.GetRoom<mh::Room>(mh::ROOM_TYPE::MoneyLaundry))
            laundry->SetCanSelect(true);
    });
    ASSERT_EQ(run.days.size(), 2u);
    // Day 1 closes at the first day break, after the first night.
    const json& r = run.days[0].report;
    ASSERT_TRUE(r.contains("laundry"));
    const json& l = r["laundry"];
    EXPECT_TRUE(l["open"].get<bool>());
    EXPECT_EQ(l["shifts"], 1);
    EXPECT_GT(l["trips_paid"].get<int>(), 0);
    // A paid trip carries at least one counted bill, so 5 trips need 5 bills or more.
    EXPECT_GE(l["bills_counted"].get<int>(), l["trips_paid"].get<int>());
    EXPECT_GT(Value(l["income"]), 0);
    EXPECT_TRUE(Near(Value(l["income"]), Value(r["income"]["by_room"]["MoneyLaundry"])));
    // One coin for each paid trip; together with the income check above, this ties the laundry's
    // own section to the general ones.
    EXPECT_EQ(r["coins_by_kind"].value("Income_ByMoneyLaundry", 0), l["trips_paid"].get<int>());
}

TEST(AutoPlay, AnswersTheComeBackPopupSoTheStoppedClockRunsAgain) {
    mh::test::UiTestWorld scene;
    const std::int64_t now = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
    // With the clock fixed, the time away is exactly one day however long the boot takes.
    plat::WallClock::SetFixed(now);
    plat::PlayerPrefs::SetInt("CurrentIdScene", 2);
    // 86,400,000 milliseconds are 24 hours. The key ends in the number of the bank being loaded,
    // and it must be written before the boot that reads it.
    plat::PlayerPrefs::SetString("TimeQuit2", plat::DateText::Format(now - 86'400'000));
    mh::BootGame();
    for (int f = 0; f < 600 && !mh::PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    plat::Engine::Get().Step();
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::UIManager* ui = mh::UIManager::Instance();
    ASSERT_TRUE(gm && ui);
    ASSERT_TRUE(ui->IsOpen(mh::PopupName::PopupComeBack));
    // The clock has to stand still at this point, or finding it running at the end would prove
    // nothing.
    ASSERT_EQ(gm->m_deltatime, 0);
    app::AutoPlayer player;
    for (int f = 0; f < 90; ++f) {
        plat::Engine::Get().Step();
        player.Tick();
    }
    EXPECT_FALSE(ui->IsOpen(mh::PopupName::PopupComeBack));
    EXPECT_EQ(gm->m_deltatime, gm->m_startDeltatime);
    const std::vector<app::AutoAction> actions = player.TakeActions();
    ASSERT_FALSE(actions.empty());
    // The answer must be the first action: while the popup is open, the autoplayer does nothing
    // else before it.
    EXPECT_EQ(actions.front().kind, app::AutoAction::Kind::Answer);
    EXPECT_EQ(actions.front().what, "PopupComeBack");
    // The fixed time is shared by the process, so it is given back for the tests that follow.
    plat::WallClock::UseSystem();
}

TEST(AutoPlay, APumpThatPaysForItselfWithinDaysComesBeforeEveryCheaperLevel) {
    mh::test::UiTestWorld scene;
    plat::Random::InitState(7);
    plat::PlayerPrefs::SetInt("CurrentIdScene", 3);
    mh::BootGame();
    for (int f = 0; f < 600 && !mh::PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    plat::Engine::Get().Step();
    mh::GameManager* gm = mh::GameManager::Instance();
    ASSERT_TRUE(gm && gm->m_PlayerInfo);
    mh::Room* rig = gm->GetRoom<mh::Room>(mh::ROOM_TYPE::OilRig);
    ASSERT_TRUE(rig);
    rig->SetCanSelect(true);
    for (int f = 0; f < 3; ++f) plat::Engine::Get().Step();
    // Pump 0 costs 20T and shows a second pump: it pays back in under six
    // days, while the bank's own levels cost millions.
    gm->m_PlayerInfo->m_BTotalMoney = mh::BigNumber(25, 4);
    // The 25T in hand pay for the pump and would also pay for the cheaper levels, so it is the
    // autoplayer's ranking and not a lack of cash that decides.
    app::AutoPlayer player;
    std::vector<app::AutoAction> levels;
    // Stops at the first step that brings a level purchase. Other kinds of action may come earlier
    // and are passed over.
    for (int f = 0; f < 600 && levels.empty(); ++f) {
        plat::Engine::Get().Step();
        player.Tick();
        for (const app::AutoAction& a : player.TakeActions())
            if (a.kind == app::AutoAction::Kind::Level) levels.push_back(a);
    }
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front().room, mh::ROOM_TYPE::OilRig);
    // The level is counted as in the room popup, m_CurLevel - 1, so this is the first purchase,
    // which takes m_CurLevel from 1 to 2.
    EXPECT_EQ(levels.front().what, "OilRig_Pump 0 to level 1");
}

TEST(AutoPlay, TheShipStaysLockedWhileItsCaptainsWageIsAboveTheLastDaysProfit) {
    // The captain (3.1bb a day in bank 4) is hired the day the ship opens.
    for (const double lastDayIncome : {0.0, 10.0}) {
        SCOPED_TRACE(lastDayIncome);
        mh::test::UiTestWorld scene;
        plat::Random::InitState(7);
        plat::PlayerPrefs::SetInt("CurrentIdScene", 4);
        mh::BootGame();
        for (int f = 0; f < 600 && !mh::PlayScene::isAppear; ++f) plat::Engine::Get().Step();
        plat::Engine::Get().Step();
        mh::GameManager* gm = mh::GameManager::Instance();
        ASSERT_TRUE(gm && gm->m_PlayerInfo);
        // Every other late room open: the ship is the one saved for.
        for (mh::ROOM_TYPE t : {mh::ROOM_TYPE::Vault, mh::ROOM_TYPE::MoneyLaundry,
                                mh::ROOM_TYPE::OilRig, mh::ROOM_TYPE::OilComplex})
            if (mh::Room* r = gm->GetRoom<mh::Room>(t)) r->SetCanSelect(true);
        for (int f = 0; f < 3; ++f) plat::Engine::Get().Step();
        mh::PlayerInfo& p = *gm->m_PlayerInfo;
        // Total income and cash are the same in both passes, so last day's income alone can make
        // the difference.
        p.m_BTotalMoneyIncome = mh::BigNumber(10, 6);
        p.m_BTotalMoney = mh::BigNumber(20, 6);
        p.m_BLastDayIncome = mh::BigNumber(lastDayIncome, 6);
        app::AutoPlayer player;
        bool unlocked = false;
        // Without an unlock the loop runs its full 600 steps, which gives the pass that expects
        // none a real chance to fail.
        for (int f = 0; f < 600 && !unlocked; ++f) {
            plat::Engine::Get().Step();
            player.Tick();
            for (const app::AutoAction& a : player.TakeActions())
                unlocked |=
                    a.kind == app::AutoAction::Kind::Unlock && a.room == mh::ROOM_TYPE::Cruise;
        }
        // An income of 0 must leave the ship locked; 10bb is above the captain's 3.1bb and must
        // open it.
        EXPECT_EQ(unlocked, lastDayIncome > 3.1);
    }
}

}  // namespace

TEST(AutoPlay, ResearchesWithItsLightThroughTheResearchPopupAndTheReportCountsIt) {
    const PlayedGame run = PlayDays(1, 1, [](mh::GameManager& gm) {
        gm.m_PlayerInfo->SaveLight(60);  // quests' light, had they been claimed
    });
    ASSERT_EQ(run.days.size(), 1u);
    const json& r = run.days[0].report;
    ASSERT_TRUE(r.contains("research"));
    const json& research = r["research"];
    // More than one start shows that the autoplayer goes on to another research after the first
    // instead of stopping there.
    EXPECT_GT(research["started"].get<int>(), 1);
    EXPECT_GT(research["skipped"].get<int>(), 0);
    // Every research started was finished by a skip and claimed the same day.
    EXPECT_EQ(research["claimed"], research["started"]);
    // A claim raises one level, so the two counts must agree.
    EXPECT_EQ(research["levels"], research["claimed"]);
    EXPECT_LT(research["light"].get<int>(), 60);
    EXPECT_GT(research["teller_income_bonus"].get<double>(), 0);
    int starts = 0;
    // Searching backwards from position 0 can match just at the beginning, so this tests for the
    // prefix and ignores the word further on in a text.
    for (const json& tap : r["research_taps"])
        if (tap["what"].get<std::string>().rfind("start ", 0) == 0) ++starts;
    EXPECT_EQ(starts, research["started"].get<int>()) << "each start was a tap on the panel";
}

namespace {

TEST(DayLine, CountsReadInTheSingularForOne) {
    const auto amount = [](double v) { return json{{"value", v}, {"text", "1K"}}; };
    // The two purchases differ in kind, and the line must count them apart: one as a level, the
    // other as a room unlocked.
    json day = {{"day", 2},
                {"world", 1},
                {"money_start", amount(500)},
                {"money", amount(1000)},
                {"customers", {{"served", 1}, {"left_unserved", 0}}},
                {"purchases", json::array({{{"kind", "level"}}, {{"kind", "unlock"}}})},
                {"hires", json::array({json::object()})},
                {"parking", {{"cars_parked", 1}, {"customers_by_car", 1}}}};
    const std::string line = app::DayReport::ConsoleLine(day);
    EXPECT_NE(line.find("1 level, 1 hire, 1 room unlocked, 1 car parked (1 customer by car)"),
              std::string::npos)
        << line;
    // Zero takes the plural like two or more. The unequal 2 cars and 3 customers would also reveal
    // the two counts being swapped, which the ones above cannot.
    day["purchases"] = json::array();
    day["hires"] = json::array();
    day["parking"] = {{"cars_parked", 2}, {"customers_by_car", 3}};
    EXPECT_NE(app::DayReport::ConsoleLine(day).find(
                  "0 levels, 0 hires, 0 rooms unlocked, 2 cars parked (3 customers by car)"),
              std::string::npos);
}

}  // namespace
