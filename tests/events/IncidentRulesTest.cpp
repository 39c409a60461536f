// The incidents' numbers as tables: the robbery's fight, its taps, set-up
// and bookkeeping rules, the night intruder's damage, and the tuning table.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "events/IncidentRules.h"
#include "platform/TextAsset.h"

namespace mh {
namespace {

const IncidentTuning kT{};  // the defaults, which the shipped table repeats

/// Steps `fight` until it ends (at most `limit` steps), tapping every
/// `tapEvery` steps (0: never); 60 steps a second of game time.
RobberyFight::Result RunFight(RobberyFight& f, int tapEvery = 0, int limit = 100000) {
    RobberyFight::Result r = RobberyFight::Result::Going;
    for (int i = 0; i < limit && r == RobberyFight::Result::Going; ++i) {
        const double now = i / 60.0;
        r = f.Step(now, kT);
        if (r == RobberyFight::Result::Going && tapEvery && i % tapEvery == 0) f.Tap(now, kT);
    }
    return r;
}

RobberyFight Fight(double rAtk, double rHp, double sAtk, double sHp, int guards = 1) {
    RobberyFight f;
    f.robberAtk = rAtk;
    f.robberHp = rHp;
    f.securityAtk = sAtk;
    f.securityHp = sHp;
    f.numSecurity = guards;
    f.rate = RobberyFight::RateFor(rAtk, rHp, sAtk, sHp, kT);
    f.on = true;
    return f;
}

TEST(RobberyFight, IsSettledByTheSidesStrengthsAndTheTaps) {
    using R = RobberyFight::Result;
    struct Case {
        const char* name;
        double rAtk, rHp, sAtk, sHp;
        int guards, tapEvery;
        R result;
        int minSteps, maxSteps;
    };
    for (const Case c : {
             // Even sides end on one step: both at zero, and the guards win.
             Case{"even", 10, 100, 10, 100, 1, 0, R::Won, 360, 361},
             Case{"robbers stronger", 20, 100, 10, 100, 1, 0, R::Lost, 300, 400},
             Case{"guards stronger", 10, 100, 20, 100, 1, 0, R::Won, 300, 400},
             // Taps strike up to 1.5 times as hard: a fight the guards would
             // lose by a little is won, sooner than 6 s.
             Case{"taps turn it", 12, 100, 10, 100, 1, 6, R::Won, 200, 359},
             Case{"no guard: lost at once", 10, 100, 0, 0, 0, 1, R::Lost, 1, 1},
             // Robbers with no attack never win; with no blow either way the
             // harmless robbers give up.
             Case{"harmless robbers", 0, 100, 0, 0, 0, 0, R::Won, 1, 1},
             Case{"harmless robbers, guards", 0, 100, 10, 0, 1, 0, R::Won, 1, 400},
         }) {
        SCOPED_TRACE(c.name);
        RobberyFight f = Fight(c.rAtk, c.rHp, c.sAtk, c.sHp, c.guards);
        EXPECT_TRUE(std::isfinite(f.rate));
        EXPECT_EQ(RunFight(f, c.tapEvery), c.result);
        EXPECT_GE(f.steps, c.minSteps);
        EXPECT_LE(f.steps, c.maxSteps);
        EXPECT_FALSE(f.on);
        if (!c.guards) {
            EXPECT_EQ(f.tapsCounted, 0) << "no guard: taps are not counted";
        }
    }
}

TEST(RobberyFight, TheTapCounterCapsAtTenAndDrainsAfterASecondIdle) {
    RobberyFight f = Fight(1, 1e9, 1, 1e9);
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(f.Tap(0.01 * i, kT));
    EXPECT_EQ(f.tapCount, 10);
    f.Step(1.1, kT);  // within a second of the last tap: nothing drains
    EXPECT_EQ(f.tapCount, 10);
    f.Step(1.2, kT);
    EXPECT_EQ(f.tapCount, 9);
    for (int i = 0; i < 3; ++i) f.Step(1.3, kT);
    EXPECT_EQ(f.tapCount, 6) << "one a step once idle";
    // In the tutorial each counted tap also takes 0.2 x the guards' attack.
    RobberyFight t = Fight(1, 100, 10, 100);
    t.tutorial = true;
    t.Tap(0, kT);
    EXPECT_DOUBLE_EQ(t.robberHp, 98);
    t.on = false;
    EXPECT_FALSE(t.Tap(0, kT)) << "no tap counts once the fight is over";
}

TEST(RobberyFight, TheRateHoldsTheShorterSideWithinItsBounds) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_NEAR(RobberyFight::RateFor(10, 100, 10, 100, kT), 10 * kT.fightRateScale, 1e-12);
    EXPECT_NEAR(RobberyFight::RateFor(1000, 1, 10, 1, kT), kT.fightMinT * kT.fightRateScale, 1e-12);
    for (double atk : {0.0, inf}) {
        const double r = RobberyFight::RateFor(0, 0, atk == 0 ? 0 : 1, 0, kT);
        EXPECT_TRUE(std::isfinite(r)) << atk;
        EXPECT_GT(r, 0);
    }
    EXPECT_NEAR(RobberyFight::RateFor(0, 100, 0, 100, kT), kT.fightMaxT * kT.fightRateScale, 1e-12);
}

TEST(RobberySetup, CountsLevelsAndTheTutorialsThreeVariants) {
    struct Case {
        const char* name;
        int guards, stored, level;
        bool tutorial;
        int robbers, fought;
        bool clamped;
        double rAtk, sAtk, sHp;
    };
    // One robber: 8 + 2 x level attack; one guard: 10 attack, 100 hp.
    for (const Case c : {
             Case{"three guards meet three", 3, 2, 0, false, 3, 0, false, 24, 30, 300},
             Case{"stored count stands", 1, 4, 1, false, 4, 1, false, 40, 10, 100},
             Case{"level held at the cap", 1, 2, 70, false, 2, 50, true, 216, 10, 100},
             Case{"tutorial, no guard", 0, 2, 0, true, 2, 0, false, 32, 0, 100},
             Case{"tutorial, guards", 2, 2, 0, true, 2, 0, false, 16, 20, 200},
         }) {
        SCOPED_TRACE(c.name);
        RobberySetup s;
        s.guards = c.guards;
        s.guardAtk = 10;
        s.guardHp = 100;
        s.storedRobbers = c.stored;
        s.robberLevel = c.level;
        s.maxLevel = 50;
        s.baseAtk = 8;
        s.baseHp = 80;
        s.increaseAtk = 2;
        s.increaseHp = 20;
        s.tutorial = c.tutorial;
        RobberyFight f;
        s.Apply(f, kT);
        EXPECT_EQ(s.robbers, c.robbers);
        EXPECT_EQ(s.level, c.fought);
        EXPECT_EQ(s.levelClamped, c.clamped);
        EXPECT_DOUBLE_EQ(f.robberAtk, c.rAtk);
        EXPECT_DOUBLE_EQ(f.securityAtk, c.sAtk);
        EXPECT_DOUBLE_EQ(f.securityHp, c.sHp);
    }
}

TEST(RobberyBookkeeping, EverySecondWinAddsARobberUpToOneMoreThanThePlaces) {
    // Wins in a row from no record, 3 robbers, 3 guard places.
    RobberGrowth g = RobberGrowth::AfterWin(0, 3, 3);
    EXPECT_EQ(g.storedRobbers, -1);
    EXPECT_EQ(g.winsSinceGrowth, 1);
    g = RobberGrowth::AfterWin(1, 3, 3);
    EXPECT_EQ(g.storedRobbers, 4);
    EXPECT_EQ(g.winsSinceGrowth, 0);
    EXPECT_EQ(RobberGrowth::AfterWin(1, 4, 3).storedRobbers, 4) << "held at places + 1";
}

TEST(RobberyBookkeeping, AWinPaysOnYesterdaysIncomeWithAFloorOfOneThousand) {
    struct Case {
        BigNumber income;
        double factor, reward;
    };
    for (const Case c : {Case{BigNumber(500, 0), 0.25, 250}, Case{BigNumber(1, 1), 0.2, 200},
                         Case{BigNumber(1.001, 1), 0.2, 200.2}, Case{BigNumber(4, 2), 0.3, 1.2e6}})
        EXPECT_NEAR(RobberyReward(c.income, c.factor, kT).GetDoubleValue(), c.reward,
                    c.reward * 1e-9)
            << c.income.GetDoubleValue();
}

TEST(IntruderRules, ArmourLowersTheDamageDownToItsFloorAndAHeldNightRaisesTheLevel) {
    struct Case {
        double strength, armour, damage;
    };
    for (const Case c : {Case{10, 5, 5}, Case{10, 10, 1.5}, Case{10, 40, 1.5}, Case{0, 5, 0}})
        EXPECT_DOUBLE_EQ(IntruderDamagePerMinute(c.strength, c.armour, kT), c.damage)
            << c.strength << " " << c.armour;
    EXPECT_EQ(ThiefLevelAfterHeldNight(10, 5, 100), 15);
    EXPECT_EQ(ThiefLevelAfterHeldNight(98, 5, 100), 100);
    EXPECT_EQ(ThiefLevelAfterHeldNight(100, 5, 100), 100) << "at the cap it stays there";
}

TEST(IncidentTuning, TheShippedTableReadsAndABadRowKeepsItsDefault) {
    const auto text = plat::TextAsset::Load("Incidents");
    ASSERT_TRUE(text);
    const IncidentTuning shipped = IncidentTuning::Parse(*text);
    // An unhelped fight of even sides lasts about six seconds of game time.
    EXPECT_NEAR(1 / (shipped.fightRateScale * shipped.fightStepsPerSecond), 6, 0.01);
    EXPECT_EQ(shipped.tapMaxCount, 10);
    EXPECT_DOUBLE_EQ(shipped.tapWeight, 0.05);
    EXPECT_EQ(shipped.intruderEndMinute, 270);
    const IncidentTuning bad = IncidentTuning::Parse(
        "Name,Value\nFightRateScale,fast\nTapWeight,-3\nFightStepsPerSecond,0\nWinShareMin,0.5\n"
        "WinShareMax,0.4\nNoSuchRow,1\n");
    EXPECT_DOUBLE_EQ(bad.fightRateScale, kT.fightRateScale);
    EXPECT_DOUBLE_EQ(bad.tapWeight, kT.tapWeight);
    EXPECT_DOUBLE_EQ(bad.fightStepsPerSecond, kT.fightStepsPerSecond);
    EXPECT_LE(bad.winShareMin, bad.winShareMax) << "a reversed range is put in order";
}

}  // namespace
}  // namespace mh
