#pragma once
// The start-of-play steps PlayScene::GameAppear runs, in this fixed order.
// The optional ones belong to controllers a world may lack (the loan office,
// the laundry, the oil rooms, the cruise ship); their steps test for the
// controller first and skip when the scene has none.
//
// GameManager's step is wired here; each controller of the world sets its
// own step when it is created (Set), as the layer above this one cannot be
// named here. A step with nothing set does nothing. Tests may replace a step
// (Set) and put the defaults back (ResetToDefaults).

#include <functional>

#include "core/EnumUtil.h"

namespace mh {

MH_ENUM(GameAppearStep, GameManager = 0, QuestControl = 1, TechnologyControl = 2,
        TransactionOffice = 3, SecurityControl = 4, MoneyPrint = 5, InternControl = 6,
        LoanControl = 7, FileAssessmentControl = 8, ObjectEvaluationControl = 9, VaultControl = 10,
        MoneyLaundering = 11, OilRig = 12, OilRigComplex = 13, CruiseControl = 14,
        ParkingLotControl = 15)

struct GameAppearSteps {
    using Step = std::function<void()>;

    /// The step runs only when the scene has that controller.
    static bool IsOptional(GameAppearStep s);
    /// Replaces a step; returns the one it replaced.
    static Step Set(GameAppearStep s, Step fn);
    static void ResetToDefaults();
    /// Runs every step, in the order of GameAppearStep.
    static void RunAll();
};

}  // namespace mh
