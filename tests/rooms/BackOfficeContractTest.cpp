// Every back-office controller keeps the purchase-and-replay contract: the
// saved level replayed gives what buying each level up to it gave.
#include <functional>

#include "rooms/AppraisalRoomsFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh::test {
namespace {

using BackOfficeContract = AppraisalRoomsFixture;

// Both paths run on the same controller and object, and one stat is compared after each. Nothing
// here depends on what a single level is worth, only on the two paths agreeing.
TEST_F(BackOfficeContract, ReplayingASavedLevelEqualsBuyingEachLevel) {
    LoadBackOffice();
    struct Case {
        const char* what;
        RoomController* controller;
        UPGRADE_NAME name;
        // The reset and stat functions capture by reference, so they act on the live controllers
        // each time they are called.
        std::function<void()> reset;
        std::function<double()> stat;
    };
    // Each row names the stat its upgrade changes. Income and speed start from 0, but the box
    // cabin starts both of its box counts at 1.
    const std::vector<Case> cases = {
        {"file desk", files, UPGRADE_NAME::FileAssessment_OfficeDesk,
         [&] { files->m_income.m_base = BigNumber(0, 0); },
         [&] { return files->m_income.m_base.GetDoubleValue(); }},
        {"file decor", files, UPGRADE_NAME::FileAssessment_Decor,
         [&] { files->m_income.m_base = BigNumber(0, 0); },
         [&] { return files->m_income.m_base.GetDoubleValue(); }},
        {"lab desk", objects, UPGRADE_NAME::ObjectEvaluation_LabDesk,
         [&] { objects->m_income.m_base = BigNumber(0, 0); },
         [&] { return objects->m_income.m_base.GetDoubleValue(); }},
        {"fridge", objects, UPGRADE_NAME::ObjectEvaluation_Fridge,
         [&] { objects->m_income.m_base = BigNumber(0, 0); },
         [&] { return objects->m_income.m_base.GetDoubleValue(); }},
        {"intern cabin", interns, UPGRADE_NAME::Intern_Cabin, [&] { interns->m_speedMove = 0; },
         [&] { return double(interns->m_speedMove); }},
        {"coffee machine", interns, UPGRADE_NAME::Intern_CoffeMachine,
         [&] { interns->m_speedMove = 0; }, [&] { return double(interns->m_speedMove); }},
        {"vault door", vault, UPGRADE_NAME::Vault_Door,
         [&] { vault->m_income.m_base = BigNumber(0, 0); },
         [&] { return vault->m_income.m_base.GetDoubleValue(); }},
        {"box cabin", vault, UPGRADE_NAME::Vault_SlotCabin,
         [&] { vault->m_numSafeActive = vault->m_startSafeBoxActive = 1; },
         [&] { return double(vault->m_numSafeActive); }},
    };
    plat::GameObject* o = plat::Engine::Get().CreateObject("Object");
    auto* obj = o->AddComponent<mh::UpgradeObject>();
    obj->m_id = 0;
    // Distinct powers of two keep a skipped or repeated entry from being hidden by another with
    // the same total.
    obj->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(1, 0), BigNumber(2, 0),
                            BigNumber(4, 0), BigNumber(8, 0), BigNumber(16, 0)};
    for (const Case& c : cases) {
        obj->m_UpgradeName = c.name;
        // Saved level 1 means nothing was bought: the inner loop does not run and the replay must
        // leave the stat at its reset value.
        for (int saved = 1; saved <= 5; ++saved) {
            c.reset();
            // Each purchase passes the level being left, so saved level 4 buys with 1, 2 and 3.
            // Where every entry is added, that is 1 + 2 + 4 = 7.
            for (int left = 1; left < saved; ++left) c.controller->UpgradeObject(c.name, left, obj);
            const double bought = c.stat();
            // The replay adds to the current stat, so without a second reset it would count on top
            // of the purchases.
            c.reset();
            c.controller->StartSetupUpgradeObject(c.name, saved, obj);
            EXPECT_DOUBLE_EQ(c.stat(), bought) << c.what << " at saved level " << saved;
        }
    }
}

}  // namespace
}  // namespace mh::test
