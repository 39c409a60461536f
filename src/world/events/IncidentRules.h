#pragma once
// The incidents' numbers, apart from the scene: the robbery's fight (two
// pools of hit points that drain every step, and the taps that help the
// guards), its set-up and its bookkeeping, and the night intruder's damage
// minute by minute. RobberyEvent and IntruderEvent run these; tests drive
// them as tables.
//
// The tuning is a table of its own, data/Incidents.csv (name, value), written
// by tools/balance.py. A missing table or row keeps the default below, and a
// value that is not a number, or out of its range, is named in the log and
// keeps its default too.

#include <string>
#include <string_view>

#include "core/BigNumber.h"

namespace mh {

struct IncidentTuning {
    /// The fight's steps a second: the fight counts steps, not frames, so its
    /// length does not follow the frame rate.
    double fightStepsPerSecond = 60;
    /// The rate: the fight's shorter side, t = min(guards' hp / robbers'
    /// attack, robbers' hp / guards' attack), held within [fightMinT,
    /// fightMaxT], times fightRateScale. An unhelped fight of even sides thus
    /// lasts 1 / (fightRateScale x steps a second) seconds.
    double fightRateScale = 1.0 / 360;
    double fightMinT = 1;
    double fightMaxT = 1000;
    /// The weight of one counted tap, the counter's cap, and the idle time
    /// after which it drains by one a step.
    double tapWeight = 0.05;
    int tapMaxCount = 10;
    double tapIdleSeconds = 1;
    /// In the tutorial each counted tap also takes this share of the guards'
    /// attack off the robbers at once.
    double tutorialTapShare = 0.2;
    /// A won robbery pays a random share in [min, max] of yesterday's income,
    /// taken as at least the floor.
    double winShareMin = 0.2;
    double winShareMax = 0.3;
    BigNumber winFloor = BigNumber(1, 1);
    /// The intruder's least damage a minute, as a share of his strength.
    double intruderMinShare = 0.15;
    /// The game minute at which the intruder's night ends (04:30).
    int intruderEndMinute = 270;

    /// The table's values; the defaults where it has none.
    static const IncidentTuning& Get();
    /// Reads `text` (the table's text) over the defaults.
    static IncidentTuning Parse(std::string_view text);
    /// Replaces the loaded tuning (tests); Reload reads the table again.
    static void Set(const IncidentTuning& tuning);
    static void Reload();
};

/// The robbery's fight from its first step to its end.
struct RobberyFight {
    double robberAtk = 0, robberHp = 0;
    double securityAtk = 0, securityHp = 0;
    int numSecurity = 0;
    bool tutorial = false;
    double rate = 0.02;
    double tapCount = 0;    ///< 0 to the tuning's cap
    double lastTap = -1e9;  ///< game time of the last counted tap
    bool on = false;
    bool won = false;
    int steps = 0;
    int tapsCounted = 0;

    enum class Result { Going, Won, Lost };

    /// The rate for these sides (after the set-up): the shorter side's t held
    /// within the tuning's bounds, times its scale. A zero attack gives no
    /// finite t; the bound stands in.
    static double RateFor(double robberAtk, double robberHp, double securityAtk, double securityHp,
                          const IncidentTuning& tuning);
    /// One step: each side loses the other's attack x rate, the tap counter
    /// adds to the guards' blow, then the robbers' side is tested first (so
    /// both at zero in one step is a win). Robbers with no attack never win.
    /// `now` is the game time, for the counter's idle drain.
    Result Step(double now, const IncidentTuning& tuning);
    /// A press of the pointer at game time `now`: counted only while guards
    /// stand (and the fight is on); true when it counted.
    bool Tap(double now, const IncidentTuning& tuning);
    /// The guards' share of the remaining hit points, 0 to 1.
    double Balance() const;
};

/// The robbery's set-up, from the room and the saved values.
struct RobberySetup {
    // in
    int guards = 0;                    ///< hired day guards, + 1 with a day-security manager avatar
    double guardAtk = 0, guardHp = 0;  ///< one guard's values
    int storedRobbers = 2;             ///< "NumRobbery"
    int robberLevel = 0;               ///< the saved level
    int maxLevel = 0;                  ///< the whole part of Robber_MaxLevel
    double baseAtk = 0, baseHp = 0, increaseAtk = 0, increaseHp = 0;
    bool tutorial = false;
    // out
    int robbers = 0;
    int level = 0;  ///< the level fought at (held at the cap)
    bool levelClamped = false;

    /// Fills the outputs and `fight`'s sides and rate.
    void Apply(RobberyFight& fight, const IncidentTuning& tuning);
};

/// The robber count after a win: every second win adds a robber, at most
/// one more than the room's guard places. `winsSinceGrowth` is
/// "NumRobberyLose" (0 or 1), `robbersFought` the fight's count.
struct RobberGrowth {
    int storedRobbers = 0;    ///< "NumRobbery" to write, or -1 to leave it
    int winsSinceGrowth = 0;  ///< "NumRobberyLose" to write
    static RobberGrowth AfterWin(int winsSinceGrowth, int robbersFought, int guardPlaces);
};

/// A won robbery's reward: yesterday's income (at least the floor, unless
/// strictly above it) x the factor (the drawn share plus the card's and the
/// research bonuses), normalised.
BigNumber RobberyReward(const BigNumber& lastDayIncome, double factor,
                        const IncidentTuning& tuning);

/// The intruder's damage one game minute does: his strength less the armour,
/// never below the floor share of his strength.
double IntruderDamagePerMinute(double strength, double armour, const IncidentTuning& tuning);
/// The thief level after a defended night, from the saved level.
int ThiefLevelAfterHeldNight(int level, int increase, int maxLevel);

}  // namespace mh
