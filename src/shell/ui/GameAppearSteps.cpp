/*
 * Keeps a table of callbacks, one per GameAppearStep, and runs them in index order. The table
 * starts with the GameManager and QuestControl steps filled and the others empty; Set swaps single
 * entries and ResetToDefaults drops whatever Set installed.
 */
#include "ui/GameAppearSteps.h"

#include <array>

#include "core/GameManager.h"
#include "core/QuestControl.h"

namespace mh {
namespace {

// One more than the highest step, ParkingLotControl = 15. Steps index the arrays without a bounds
// check, so a new step needs this raised too.
constexpr int kStepCount = 16;

std::array<GameAppearSteps::Step, kStepCount> Defaults() {
    std::array<GameAppearSteps::Step, kStepCount> s;
    // The instance is looked up when the step runs, not when the table is built, so the manager
    // may be created later.
    s[ToInt(GameAppearStep::GameManager)] = [] {
        if (GameManager* gm = GameManager::Instance()) gm->GameAppear();
    };
    s[ToInt(GameAppearStep::QuestControl)] = [] {
        if (QuestControl* quests = QuestControl::Instance()) quests->GameAppear();
    };
    return s;
}

// Built on first use, so a caller may set a step without any earlier setup.
std::array<GameAppearSteps::Step, kStepCount>& Steps() {
    static std::array<GameAppearSteps::Step, kStepCount> steps = Defaults();
    return steps;
}

}  // namespace

bool GameAppearSteps::IsOptional(GameAppearStep s) {
    switch (s) {
        case GameAppearStep::LoanControl:
        case GameAppearStep::MoneyLaundering:
        case GameAppearStep::OilRig:
        case GameAppearStep::OilRigComplex:
        case GameAppearStep::CruiseControl:
        case GameAppearStep::ParkingLotControl:
            return true;
        default:
            return false;
    }
}

GameAppearSteps::Step GameAppearSteps::Set(GameAppearStep s, Step fn) {
    Step old = std::move(Steps()[ToInt(s)]);
    Steps()[ToInt(s)] = std::move(fn);
    return old;
}

void GameAppearSteps::ResetToDefaults() {
    Steps() = Defaults();
}

void GameAppearSteps::RunAll() {
    // A step may replace steps; run from a copy of the table as it stood.
    auto steps = Steps();
    for (const Step& step : steps)
        if (step) step();
}

}  // namespace mh
