// The incidents in a world: the night intruder's minutes and the nights it
// books, and the robbery's set-up and bookkeeping over several days.

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/PlayerPrefs.h"
#include "platform/WorldDisplay.h"
#include "rooms/MoneyPrint.h"
#include "rooms/SecurityControl.h"
#include "support/WorldFixture.h"

namespace mh::test {
namespace {

class NightIncident : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        LoadWorld(1);
        print = MoneyPrint::Find();
        if (!print) print = plat::Engine::Get().CreateObject("Print")->AddComponent<MoneyPrint>();
        night = plat::Engine::Get().CreateObject("Night")->AddComponent<IntruderEvent>();
        print->m_IntruderEvent = night;
        print->GameAppear();
        // The scene's two bars over the vault and its breach.
        for (plat::SpriteRenderer** bar : {&night->m_spFill, &night->m_spFillTime}) {
            *bar = plat::Engine::Get().CreateObject("Bar")->AddComponent<plat::SpriteRenderer>();
            (*bar)->SetEnabled(false);
        }
        if (!night->m_Portal) night->m_Portal = plat::Engine::Get().CreateObject("Breach");
        night->m_Portal->SetActive(false);
        Step(1);  // its Start: the bus listeners
    }
    /// StartIntruder at 01:00 and the break-in at `minute`.
    void BreakIn(int minute) {
        gm->m_TimeCount = 60;
        EventManager::TriggerEvent(GameEvents::StartIntruder);
        gm->m_TimeCount = minute;
        night->StartEvent();
    }
    void Minutes(int n) {
        for (int i = 0; i < n; ++i) {
            ++gm->m_TimeCount;
            night->UpdateTime();
        }
    }
    void EndNight() { EventManager::TriggerEvent(GameEvents::EndIntruder); }
    float Frac(plat::SpriteRenderer* bar) const { return bar->material.GetFloat("_Frac", -1); }
    IntruderEvent* night = nullptr;
    MoneyPrint* print = nullptr;
};

TEST_F(NightIncident, TheVaultWearsDownMinuteByMinuteAsItsBarsFill) {
    ASSERT_TRUE(night && night->m_spFill && night->m_spFillTime);
    EXPECT_FALSE(night->m_spFill->enabled()) << "the bars show only during a break-in";
    struct Case {
        double armour, perMinute;
    };
    // Thief level 20: the damage is 20 less the armour, at least 3 (15 %).
    for (const Case c : {Case{30, 3}, Case{20, 3}, Case{17, 3}, Case{5, 15}}) {
        SCOPED_TRACE(c.armour);
        player->m_ThiefLevel = 20;
        print->m_Security = c.armour;
        BreakIn(130);
        EXPECT_EQ(night->maxtime, 140);
        EXPECT_TRUE(night->m_spFill->enabled());
        Minutes(70);  // to minute 200
        EXPECT_FLOAT_EQ(night->m_value, static_cast<float>(70 * c.perMinute));
        EXPECT_FLOAT_EQ(Frac(night->m_spFillTime), 0.5f);
        EXPECT_FLOAT_EQ(Frac(night->m_spFill), night->m_value / night->m_heathSafe);
        EXPECT_TRUE(night->IsProtected());
        EndNight();
        EXPECT_FALSE(night->m_spFill->enabled());
    }
}

TEST_F(NightIncident, DamageReachingTheVaultsHealthBreaksItAndRaisesNothing) {
    ASSERT_TRUE(night);
    player->m_ThiefLevel = 20;
    print->m_Security = 5;
    night->m_heathSafe = 45;  // three minutes of 15
    BreakIn(100);
    Minutes(2);
    EXPECT_FALSE(night->m_Portal->activeSelf());
    Minutes(1);
    EXPECT_TRUE(night->m_Portal->activeSelf()) << "exactly its health breaks it";
    EXPECT_FALSE(night->IsProtected());
    EXPECT_FALSE(night->m_isEvent);
    Minutes(5);
    EXPECT_FLOAT_EQ(night->m_value, 45) << "no damage after the break";
    EndNight();
    EXPECT_EQ(player->m_ThiefLevel, 20);
    EXPECT_EQ(night->m_breaks, 1);
    EXPECT_EQ(night->m_held, 0);
}

TEST_F(NightIncident, AHeldNightRaisesTheNextIntruderFromTheSavedLevel) {
    ASSERT_TRUE(night);
    const int increase =
        static_cast<int>(player->GetBaseStats(BaseStats::ThiefStrengthIncrease).GetDoubleValue());
    const int cap =
        static_cast<int>(player->GetBaseStats(BaseStats::MaxThiefStrength).GetDoubleValue());
    ASSERT_GT(increase, 0);
    player->m_ThiefLevel = 20;
    BreakIn(100);
    Minutes(3);
    EndNight();
    EXPECT_EQ(player->m_ThiefLevel, 20 + increase);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Thief1", -1), 20 + increase);
    EXPECT_EQ(night->m_held, 1);

    // He came but never reached the vault: a held night all the same.
    gm->m_TimeCount = 60;
    EventManager::TriggerEvent(GameEvents::StartIntruder);
    EndNight();
    EXPECT_EQ(player->m_ThiefLevel, 20 + 2 * increase);
    // "EndIntruder" with no intruder that night books nothing.
    EndNight();
    EXPECT_EQ(player->m_ThiefLevel, 20 + 2 * increase);
    EXPECT_EQ(night->m_held, 2);

    // The level from the saved one, never a value left from an earlier night.
    night->m_dameIntruder = 1;
    player->m_ThiefLevel = cap - 1;
    gm->m_TimeCount = 60;
    EventManager::TriggerEvent(GameEvents::StartIntruder);
    EndNight();
    EXPECT_EQ(player->m_ThiefLevel, cap) << "held at the cap";

    // A break-in at or after 04:30 is not started.
    gm->m_TimeCount = 270;
    night->StartEvent();
    EXPECT_FALSE(night->m_isEvent);
}

class RobberyBooks : public WorldFixture {};

TEST_F(RobberyBooks, WinsOverSeveralDaysPayRaiseTheLevelAndEverySecondAddsARobber) {
    LoadWorld(1);
    auto* robbery = dynamic_cast<RobberyEvent*>(gm->m_RobberyEvent);
    SecurityControl* security = SecurityControl::Find();
    if (!security)
        security = plat::Engine::Get().CreateObject("Security")->AddComponent<SecurityControl>();
    ASSERT_TRUE(robbery && security);
    const int places = static_cast<int>(security->m_listSecurity.size());
    player->m_BLastDayIncome = BigNumber(10, 1);  // 10 K
    player->m_RobberLevel = 0;
    auto cash = [&] { return player->m_BTotalMoney.GetDoubleValue(); };
    auto fight = [&](int day, bool won) {
        player->m_Day = day;
        robbery->SetupEvent();
        robbery->m_successfullyDefend = won;
        const double before = cash();
        robbery->SetEndEvent();
        EXPECT_EQ(plat::PlayerPrefs::GetInt("CheckRobbery1", 0), day) << "written won or lost";
        return cash() - before;
    };
    // Day 6: 20-30 % of yesterday's 10 K, the level up, one win towards a robber.
    double paid = fight(6, true);
    EXPECT_GE(paid, 2000 * 0.999);
    EXPECT_LE(paid, 3000 * 1.001 + 10000 * 0.5) << "card and research bonuses at most";
    EXPECT_EQ(robbery->m_numRobbery, std::max(2, security->ActiveGuards()));
    EXPECT_EQ(player->m_RobberLevel, 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Robber1", -1), 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("NumRobberyLose1", -1), 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("NumRobbery1", -1), -1);
    // Day 8: the second win adds a robber.
    const int fought = robbery->m_numRobbery;
    fight(8, true);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("NumRobbery1", -1), std::min(fought + 1, places + 1));
    EXPECT_EQ(plat::PlayerPrefs::GetInt("NumRobberyLose1", -1), 0);
    EXPECT_EQ(player->m_RobberLevel, 2);
    // Day 10: lost. Nothing but the day; the result popup takes the loss.
    EXPECT_EQ(fight(10, false), 0);
    EXPECT_EQ(player->m_RobberLevel, 2);
    EXPECT_EQ(robbery->m_rewards.GetDoubleValue() > 4000 * 0.999, true);
    // A saved level above the cap is lowered to it at the next set-up.
    const int cap =
        static_cast<int>(player->GetBaseStats(BaseStats::Robber_MaxLevel).GetDoubleValue());
    player->m_RobberLevel = cap + 20;
    robbery->SetupEvent();
    EXPECT_EQ(player->m_RobberLevel, cap);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Robber1", -1), cap);
    // A win at the cap stays there.
    fight(12, true);
    EXPECT_EQ(player->m_RobberLevel, cap);
}

}  // namespace
}  // namespace mh::test
