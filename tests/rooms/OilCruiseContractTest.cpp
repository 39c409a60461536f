// The oil rooms' and the cruise ship's controllers keep the purchase
// contract over the shipped tables: buying every object level by level and
// loading the same levels from a save build the same income, places and
// status lines.

#include <gtest/gtest.h>

#include "rooms/CruiseControl.h"
#include "rooms/OilRig.h"
#include "support/BuyAgainstLoad.h"

namespace mh {
namespace {

// Reduces a venue to a list of strings, so that two ways of reaching the same levels can be
// compared with one equality check. AddController builds the controller, FreshController runs its
// GameAppear again, and State reads back what it shows.
class OilCruiseContract : public test::BuyAgainstLoad {
  protected:
    void AddController(plat::Scene& s, ROOM_TYPE kind) override {
        plat::GameObject* o = s.CreateObject("Controller");
        switch (kind) {
            case ROOM_TYPE::OilRig:
                o->AddComponent<OilRig>();
                break;
            case ROOM_TYPE::OilComplex:
                o->AddComponent<OilRigComplex>();
                break;
            default: {
                auto* c = o->AddComponent<CruiseControl>();
                c->m_EntertainmentType = m_heaven ? Entertainment::Heaven : Entertainment::Cruise;
                for (int i = 0; i < 6; ++i) {
                    c->m_listChairPoint.push_back(
                        s.CreateObject("Chair", o->transform())->transform());
                    c->m_listFoodPoint.push_back(
                        s.CreateObject("Food", o->transform())->transform());
                }
                break;
            }
        }
    }
    // The room type is ignored: whichever controllers exist are refreshed. The cruise's coroutines
    // are stopped before GameAppear, and again after it so that none it starts can alter the state
    // being compared.
    void FreshController(ROOM_TYPE) override {
        if (auto* c = OilRig::Find()) c->GameAppear();
        if (auto* c = OilRigComplex::Find()) c->GameAppear();
        if (auto* c = CruiseControl::Find()) {
            c->StopAllCoroutines();
            c->GameAppear();
            c->StopAllCoroutines();
        }
    }
    /// The venue runs as the event scene's party rather than as a cruise.
    bool m_heaven = false;

    // Index order is kept, so {true, false, true} gives 101 and a failed comparison shows which
    // place differs.
    static std::string Flags(const std::vector<bool>& flags) {
        std::string s;
        for (bool f : flags) s += f ? '1' : '0';
        return s;
    }

    std::vector<std::string> State(ROOM_TYPE kind, Levels* levels = nullptr) {
        std::vector<std::string> s = RoomControllers::ForRoom(kind)->StatusValues(kind);
        // The casts give the list one element type. A null Find result stays null through its
        // cast, so an absent controller adds no entry.
        for (OilRoomControl* c : {static_cast<OilRoomControl*>(OilRig::Find()),
                                  static_cast<OilRoomControl*>(OilRigComplex::Find())})
            if (c) s.push_back(std::to_string(c->m_income.m_base.GetDoubleValue()));
        if (auto* c = CruiseControl::Find()) {
            s.push_back(std::to_string(c->m_income.m_base.GetDoubleValue()));
            // The slash keeps the two lists apart: chairs 11 with food 0 reads 11/0, while chairs
            // 1 with food 10 reads 1/10.
            s.push_back(Flags(c->m_arrChairIsActive) + "/" + Flags(c->m_arrFoodIsActive));
        }
        for (int level : ObjectLevels(kind, levels)) s.push_back(std::to_string(level));
        return s;
    }
};

TEST_F(OilCruiseContract, BuyingLevelsOneByOneEqualsLoadingThemOverTheShippedTables) {
    struct Case {
        ROOM_TYPE kind;
        const char* world;
        bool heaven;
    };
    for (Case c :
         {Case{ROOM_TYPE::OilRig, "World_3", false}, Case{ROOM_TYPE::OilComplex, "World_3", false},
          Case{ROOM_TYPE::OilRig, "World_4", false}, Case{ROOM_TYPE::OilComplex, "World_4", false},
          Case{ROOM_TYPE::Cruise, "World_4", false}, Case{ROOM_TYPE::Cruise, "World_102", true}}) {
        // AddController reads this flag when it creates the ship, so it must be set before the
        // first LoadWith of the case.
        m_heaven = c.heaven;
        const auto rows = ShippedRows(c.world, c.kind);
        ASSERT_FALSE(rows.empty());
        const int maxLevel = MaxLevel(rows);
        // The division drops the remainder, so a maximum of 5 gives 2 and that count simply runs
        // twice.
        for (int n : {1, 2, 3, maxLevel / 2, maxLevel}) {
            LoadWith(c.kind, rows, {});
            BuyEvery(c.kind, n);
            Levels levels;
            // Has to come before the second LoadWith, which loads the levels collected here.
            const auto bought = State(c.kind, &levels);
            LoadWith(c.kind, rows, levels);
            EXPECT_EQ(State(c.kind), bought)
                << c.world << "/" << EnumUtil::ToString(c.kind) << " n=" << n;
        }
    }
}

}  // namespace
}  // namespace mh
