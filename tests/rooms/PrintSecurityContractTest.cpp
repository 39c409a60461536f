// The print room's, the security room's and the laundry's controllers keep the purchase
// contract over the shipped tables: buying every object level by level and
// loading the same levels from a save build the same stats and status lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/FileManagers.h"
#include "platform/TextAsset.h"
#include "rooms/MoneyLaundering.h"
#include "rooms/MoneyPrint.h"
#include "rooms/RoomFixture.h"
#include "rooms/SecurityControl.h"

namespace mh {
namespace {

class PrintSecurityContract : public test::RoomWorld {
  protected:
    using Levels = std::map<std::pair<UPGRADE_NAME, int>, int>;

    static void AddController(plat::Scene& s, ROOM_TYPE kind) {
        plat::GameObject* o = s.CreateObject("Controller");
        auto point = [&] { return s.CreateObject("Point", o->transform())->transform(); };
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

    void LoadWith(ROOM_TYPE kind, const std::vector<InfoRoom>& rows, const Levels& levels) {
        std::set<std::pair<UPGRADE_NAME, int>> objects;
        for (const InfoRoom& r : rows) objects.insert({r.Item, r.ID});
        FreshSave();
        for (auto [key, level] : levels)
            plat::PlayerPrefs::SetInt(
                "UO" + std::to_string(ToInt(key.first)) + std::to_string(key.second) + "1", level);
        WorldSetup setup;
        setup.rooms = {kind};
        Load(
            1,
            [kind, objects](plat::Scene& s) {
                for (auto [name, id] : objects) AddObject(s, BuiltRoom(s, kind), name, id);
                AddController(s, kind);
            },
            setup, true);
        Room* r = RoomOf(kind);
        r->LoadTableRows(rows);
        r->SetCanSelect(true);
        // A fresh controller, as at a world start.
        if (auto* p = MoneyPrint::Find()) p->GameAppear();
        if (auto* g = SecurityControl::Find()) g->GameAppear();
        if (auto* l = MoneyLaundering::Find()) l->GameAppear();
        for (UpgradeObject* obj : r->m_ArrObjUpgrade)
            r->StartSetup(obj->m_UpgradeName, obj->m_CurLevel, obj);
    }

    /// The controller's stats and status lines, and the objects' levels.
    std::vector<std::string> State(ROOM_TYPE kind, Levels* levels = nullptr) {
        Room* r = RoomOf(kind);
        RoomController* c = RoomControllers::ForRoom(kind);
        std::vector<std::string> s = c->StatusValues(kind);
        if (auto* p = MoneyPrint::Find()) {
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
                    const InfoEmployee* slot = r->GetInfoEmployees(e, id);
                    s.push_back(slot && slot->m_canHire ? "1" : "0");
                }
        }
        if (auto* g = SecurityControl::Find()) {
            s.push_back(std::to_string(g->m_addAtk));
            s.push_back(std::to_string(g->m_addHp));
        }
        for (UpgradeObject* obj : r->m_ArrObjUpgrade) {
            s.push_back(std::to_string(obj->m_CurLevel));
            if (levels) (*levels)[{obj->m_UpgradeName, obj->m_id}] = obj->m_CurLevel;
        }
        return s;
    }
};

TEST_F(PrintSecurityContract, BuyingLevelsOneByOneEqualsLoadingThemOverTheShippedTables) {
    namespace fs = std::filesystem;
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
            std::ifstream in(fs::path(m_gameData) / world / (EnumUtil::ToString(kind) + ".csv"),
                             std::ios::binary);
            ASSERT_TRUE(in) << world;
            std::string text((std::istreambuf_iterator<char>(in)), {});
            auto rows = FileManagers::ParseRoomTable(plat::TextAsset::StripBom(text), kind);
            ASSERT_FALSE(rows.empty());
            int maxLevel = 1;
            for (const InfoRoom& r : rows) maxLevel = std::max(maxLevel, r.Level);
            for (int n : {1, 2, 3, maxLevel / 2, maxLevel}) {
                LoadWith(kind, rows, {});
                SetMoney(1e300);
                for (UpgradeObject* obj : RoomOf(kind)->m_ArrObjUpgrade)
                    for (int L = 1; L <= n; ++L) obj->Upgrade();
                Levels levels;
                const auto bought = State(kind, &levels);
                LoadWith(kind, rows, levels);
                EXPECT_EQ(State(kind), bought)
                    << world << "/" << EnumUtil::ToString(kind) << " n=" << n;
            }
        }
}

}  // namespace
}  // namespace mh
