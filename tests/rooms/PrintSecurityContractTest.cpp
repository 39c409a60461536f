// The print room's, the security room's and the laundry's controllers keep the purchase
// contract over the shipped tables: buying every object level by level and
// loading the same levels from a save build the same stats and status lines.

#include <gtest/gtest.h>

#include "rooms/MoneyLaundering.h"
#include "rooms/MoneyPrint.h"
#include "rooms/SecurityControl.h"
#include "support/BuyAgainstLoad.h"

namespace mh {
namespace {

// The test calls State twice, after buying and after loading, and compares the two lists, so a
// line must be added in the same order both times. AddController and FreshController fill in the
// base fixture's hooks.
class PrintSecurityContract : public test::BuyAgainstLoad {
  protected:
    void AddController(plat::Scene& s, ROOM_TYPE kind) override {
        plat::GameObject* o = s.CreateObject("Controller");
        // Each call makes a new child, so the start, queue, vault and slot are four separate
        // transforms.
        auto point = [&] { return s.CreateObject("Point", o->transform())->transform(); };
        // ControllerOfRoom also gives MoneyPrint for night security, so both kinds build the print
        // controller here, and day security falls through to SecurityControl.
        if (ControllerOfRoom(kind) == ControllerKind::MoneyPrint) {
            auto* p = o->AddComponent<MoneyPrint>();
            p->m_posStart = point();
            p->m_posQueue = point();
            p->m_posVault = point();
            p->m_listSlot = {point()};
            p->m_factory = s.CreateObject("Machine", o->transform())->AddComponent<MoneyFactory>();
        } else if (kind == ROOM_TYPE::MoneyLaundry) {
            o->AddComponent<MoneyLaundering>();
        } else {
            o->AddComponent<SecurityControl>();
        }
    }
    // Only the controller that AddController built is found, so the kind needs no checking.
    void FreshController(ROOM_TYPE) override {
        if (auto* p = MoneyPrint::Find()) p->GameAppear();
        if (auto* g = SecurityControl::Find()) g->GameAppear();
        if (auto* l = MoneyLaundering::Find()) l->GameAppear();
    }

    /// The controller's stats and status lines, and the objects' levels.
    std::vector<std::string> State(ROOM_TYPE kind, Levels* levels = nullptr) {
        Room* r = RoomOf(kind);
        RoomController* c = RoomControllers::ForRoom(kind);
        std::vector<std::string> s = c->StatusValues(kind);
        if (auto* p = MoneyPrint::Find()) {
            // to_string keeps six decimals, so a smaller rounding difference between adding levels
            // one by one and replaying them does not fail the comparison.
            s.push_back(std::to_string(p->m_income.m_base.GetDoubleValue()));
            s.push_back(std::to_string(p->m_Security));
        }
        if (auto* l = MoneyLaundering::Find()) {
            s.push_back(std::to_string(l->m_income.m_base.GetDoubleValue()));
            for (const auto* flags : {&l->m_arrTrolleyIsActive, &l->m_arrEmployeeIsActive,
                                      &l->m_arrGuardIsActive, &l->m_arrFanActive})
                for (bool f : *flags) s.push_back(f ? "1" : "0");
            for (Employees_Type e :
                 {Employees_Type::MoneyLaundry_Drive, Employees_Type::MoneyLaundry_Washer,
                  Employees_Type::MoneyLaundry_Guard})
                for (int id = 0; id < 3; ++id) {
                    // A missing slot and a closed one both give "0". Only an open slot stands out.
                    const InfoEmployee* slot = r->GetInfoEmployees(e, id);
                    s.push_back(slot && slot->m_canHire ? "1" : "0");
                }
        }
        if (auto* g = SecurityControl::Find()) {
            s.push_back(std::to_string(g->m_addAtk));
            s.push_back(std::to_string(g->m_addHp));
        }
        // With a non-null `levels`, the same call also hands the object levels back for the second
        // load.
        for (int level : ObjectLevels(kind, levels)) s.push_back(std::to_string(level));
        return s;
    }
};

TEST_F(PrintSecurityContract, BuyingLevelsOneByOneEqualsLoadingThemOverTheShippedTables) {
    struct Kind {
        ROOM_TYPE kind;
        std::vector<const char*> worlds;
    };
    const std::vector<const char*> banks = {"World_1", "World_2", "World_3", "World_4"};
    // The laundry is offered only in the banks its truck reaches.
    for (const Kind& k : {Kind{ROOM_TYPE::MoneyPrint, banks}, Kind{ROOM_TYPE::NightSecurity, banks},
                          Kind{ROOM_TYPE::DaySecurity, banks},
                          Kind{ROOM_TYPE::MoneyLaundry, {"World_2", "World_3", "World_4"}}})
        for (const char* world : k.worlds) {
            const ROOM_TYPE kind = k.kind;
            const auto rows = ShippedRows(world, kind);
            ASSERT_FALSE(rows.empty());
            const int maxLevel = MaxLevel(rows);
            // With a top level of 10 this tries 1, 2, 3, 5 and 10: the first steps, the middle and
            // the end of the table.
            for (int n : {1, 2, 3, maxLevel / 2, maxLevel}) {
                // Empty levels give the purchases a fresh start, so nothing from the previous n is
                // counted again.
                LoadWith(kind, rows, {});
                BuyEvery(kind, n);
                Levels levels;
                // Read before the second load, which needs the levels that the purchases really
                // reached.
                const auto bought = State(kind, &levels);
                LoadWith(kind, rows, levels);
                EXPECT_EQ(State(kind), bought)
                    << world << "/" << EnumUtil::ToString(kind) << " n=" << n;
            }
        }
}

}  // namespace
}  // namespace mh
