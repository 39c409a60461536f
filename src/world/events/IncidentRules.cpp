/*
 * Reads the incident tuning and works out the robbery fight, its after-effects and the night
 * intruder's damage. The tuning is one shared object, loaded on the first Get; the rules take it
 * as a parameter. RobberySetup::Apply resets a fight, fills both sides and asks RateFor for the
 * pace, but leaves the fight off, so the caller must switch it on before Step and Tap have an
 * effect. Steps then run until one returns Won or Lost, with taps in between strengthening the
 * guards.
 */
#include "events/IncidentRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/Log.h"
#include "platform/NumberParse.h"
#include "platform/TextAsset.h"

namespace mh {
namespace {

constexpr const char* kTable = "Incidents";

std::optional<IncidentTuning>& Loaded() {
    static std::optional<IncidentTuning> tuning;
    return tuning;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

/// `to` = the row's value when it is a number in [lo, hi]; else a warning.
template <typename T>
void Take(std::string_view name, std::string_view cell, int line, double lo, double hi, T& to) {
    const std::optional<double> v = plat::NumberParse::Double(cell);
    // The isfinite test is needed because NaN compares false with both bounds and would slip
    // through.
    if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
        plat::Log::Warning(std::string("data table ") + kTable + ":" + std::to_string(line) + ": " +
                           std::string(name) + " \"" + std::string(cell) +
                           "\" is not a number in range; the default stays");
        return;
    }
    // Whole-number fields drop the fraction, so 10.9 for TapMaxCount gives 10; the range was
    // checked first, so the cast fits.
    to = static_cast<T>(*v);
}

}  // namespace

IncidentTuning IncidentTuning::Parse(std::string_view text) {
    IncidentTuning t;
    const auto lines = plat::TextAsset::SplitLines(plat::TextAsset::StripBom(text));
    for (size_t i = 1; i < lines.size(); ++i) {  // the first line is the header
        const std::string_view line = lines[i];
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) continue;
        const std::string_view name = Trim(line.substr(0, comma));
        std::string_view cell = Trim(line.substr(comma + 1));
        if (const size_t more = cell.find(','); more != std::string_view::npos)
            cell = Trim(cell.substr(0, more));
        const int n = static_cast<int>(i) + 1;
        constexpr double kBig = 1e12;
        if (name == "FightStepsPerSecond")
            Take(name, cell, n, 1, 1000, t.fightStepsPerSecond);
        else if (name == "FightRateScale")
            Take(name, cell, n, 1e-9, 1, t.fightRateScale);
        else if (name == "FightMinT")
            Take(name, cell, n, 1e-9, kBig, t.fightMinT);
        else if (name == "FightMaxT")
            Take(name, cell, n, 1e-9, kBig, t.fightMaxT);
        else if (name == "TapWeight")
            Take(name, cell, n, 0, 100, t.tapWeight);
        else if (name == "TapMaxCount")
            Take(name, cell, n, 0, 1000, t.tapMaxCount);
        else if (name == "TapIdleSeconds")
            Take(name, cell, n, 0, 3600, t.tapIdleSeconds);
        else if (name == "TutorialTapShare")
            Take(name, cell, n, 0, 100, t.tutorialTapShare);
        else if (name == "WinShareMin")
            Take(name, cell, n, 0, 100, t.winShareMin);
        else if (name == "WinShareMax")
            Take(name, cell, n, 0, 100, t.winShareMax);
        else if (name == "WinFloorThousands") {
            // The row counts in thousands, so 2.5 means a floor of 2500. If Take refuses the cell,
            // k still holds the old floor and the rebuild changes nothing.
            double k = t.winFloor.GetDoubleValue() / 1000;
            Take(name, cell, n, 0, kBig, k);
            t.winFloor = BigNumber(k, 1);
        } else if (name == "IntruderMinShare")
            Take(name, cell, n, 0, 1, t.intruderMinShare);
        else if (name == "IntruderEndMinute")
            Take(name, cell, n, 1, 1439, t.intruderEndMinute);
        else
            plat::Log::Warning(std::string("data table ") + kTable + ":" + std::to_string(n) +
                               ": unknown row \"" + std::string(name) + "\"");
    }
    // Swapped after the loop, since rows may come in any order; std::clamp in RateFor needs its
    // lower bound first.
    if (t.fightMinT > t.fightMaxT) std::swap(t.fightMinT, t.fightMaxT);
    if (t.winShareMin > t.winShareMax) std::swap(t.winShareMin, t.winShareMax);
    return t;
}

const IncidentTuning& IncidentTuning::Get() {
    if (!Loaded()) Reload();
    return *Loaded();
}

void IncidentTuning::Set(const IncidentTuning& tuning) {
    Loaded() = tuning;
}

void IncidentTuning::Reload() {
    const std::optional<std::string> text = plat::TextAsset::Load(kTable);
    if (!text)
        plat::Log::Warning(std::string("data table \"") + kTable +
                           "\" is missing; the incidents keep their defaults");
    // A value is stored even when the table is missing, so Get can dereference it and does not try
    // the load again.
    Loaded() = text ? Parse(*text) : IncidentTuning{};
}

// ---- the fight --------------------------------------------------------------------------------

double RobberyFight::RateFor(double robberAtk, double robberHp, double securityAtk,
                             double securityHp, const IncidentTuning& tuning) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // A side that deals no blow never ends the fight: no finite t.
    const double byRobbers = robberAtk > 0 ? securityHp / robberAtk : kInf;
    const double byGuards = securityAtk > 0 ? robberHp / securityAtk : kInf;
    double t = std::min(byRobbers, byGuards);
    // NaN would pass through std::clamp and spoil both sides' hit points at the first step.
    if (std::isnan(t)) t = tuning.fightMaxT;
    t = std::clamp(t, tuning.fightMinT, tuning.fightMaxT);
    // Guards with 100 hp and attack 30 against robbers with 90 hp and attack 20: min(5, 3) is 3,
    // the rate 3 / 360, and the robbers lose 0.25 a step, so they last about 360 steps.
    return t * tuning.fightRateScale;
}

RobberyFight::Result RobberyFight::Step(double now, const IncidentTuning& tuning) {
    if (!on) return won ? Result::Won : Result::Lost;
    ++steps;
    securityHp -= robberAtk * rate;
    robberHp -= securityAtk * rate;
    // At the default weight of 0.05, ten taps add half of the guards' own blow.
    if (tapCount > 0) robberHp -= securityAtk * tapCount * rate * tuning.tapWeight;
    // Robbers with no attack never win; with no blow on either side (and no
    // tap help) nothing would ever change, and harmless robbers give up.
    const bool robbersHarmless = !(robberAtk > 0);
    const bool stalled = robbersHarmless && !(securityAtk > 0);
    if (robberHp <= 0 || stalled) {
        on = false;
        won = true;
        return Result::Won;
    }
    if (securityHp <= 0 && !robbersHarmless) {
        on = false;
        won = false;
        return Result::Lost;
    }
    // Drains after the blow, so this step still used the full count; ten taps are gone in ten
    // steps.
    if (tapCount >= 1 && now - lastTap > tuning.tapIdleSeconds) tapCount -= 1;
    return Result::Going;
}

bool RobberyFight::Tap(double now, const IncidentTuning& tuning) {
    if (!on || numSecurity < 1) return false;
    lastTap = now;
    if (tapCount < tuning.tapMaxCount) tapCount += 1;
    // May take the robbers below zero, but the fight ends at the next Step.
    if (tutorial) robberHp -= tuning.tutorialTapShare * securityAtk;
    ++tapsCounted;
    return true;
}

double RobberyFight::Balance() const {
    const double g = std::max(0.0, securityHp), r = std::max(0.0, robberHp);
    return g + r > 0 ? g / (g + r) : 0.5;
}

void RobberySetup::Apply(RobberyFight& fight, const IncidentTuning& tuning) {
    robbers = std::max(storedRobbers, guards);
    level = robberLevel;
    levelClamped = level > maxLevel;
    if (levelClamped) level = maxLevel;
    fight = RobberyFight{};
    fight.numSecurity = guards;
    fight.tutorial = tutorial;
    fight.robberAtk = (baseAtk + increaseAtk * level) * robbers;
    fight.robberHp = (baseHp + increaseHp * level) * robbers;
    fight.securityAtk = guardAtk;
    fight.securityHp = guardHp;
    if (!tutorial) {
        fight.securityAtk *= guards;
        fight.securityHp *= guards;
    } else if (guards == 0) {
        // One guard's hit points stay in place here, giving the robbers something to wear down
        // though nobody hits back.
        fight.securityAtk = 0;
        fight.robberAtk *= 2;
    } else {
        fight.securityAtk *= 2;
        fight.securityHp *= 2;
    }
    // Comes last, because the rate depends on the scaled and doubled values.
    fight.rate = RobberyFight::RateFor(fight.robberAtk, fight.robberHp, fight.securityAtk,
                                       fight.securityHp, tuning);
}

RobberGrowth RobberGrowth::AfterWin(int winsSinceGrowth, int robbersFought, int guardPlaces) {
    // The first win just raises the counter. The second, with 3 robbers fought and 4 places, gives
    // 4; with 5 fought it gives 5, the cap.
    if (winsSinceGrowth <= 0) return {-1, winsSinceGrowth + 1};
    return {std::min(robbersFought + 1, guardPlaces + 1), 0};
}

BigNumber RobberyReward(const BigNumber& lastDayIncome, double factor,
                        const IncidentTuning& tuning) {
    BigNumber base = lastDayIncome;
    // An income of 500 with the default floor of 1000 and a factor of 0.25 pays 250.
    if (!base.IsBiggerAndNotEquals(tuning.winFloor)) base = tuning.winFloor;
    base.Times(factor);
    base.FixNumber();
    return base;
}

// ---- the night ----------------------------------------------------------------------------------

double IntruderDamagePerMinute(double strength, double armour, const IncidentTuning& tuning) {
    // Strength 100 against armour 30 does 70; against armour 95 the default share of 0.15 gives 15
    // instead of 5.
    return std::max(strength - armour, tuning.intruderMinShare * strength);
}

int ThiefLevelAfterHeldNight(int level, int increase, int maxLevel) {
    // At level 9, an increase of 3 under a cap of 10 gives 10.
    return std::min(level + increase, maxLevel);
}

}  // namespace mh
