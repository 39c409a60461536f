// The oil rooms' and the cruise ship's controllers keep the purchase
// contract over the shipped tables: buying every object level by level and
// loading the same levels from a save build the same income, places and
// status lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/FileManagers.h"
#include "platform/TextAsset.h"
#include "rooms/CruiseControl.h"
#include "rooms/OilRig.h"
#include "rooms/RoomFixture.h"

namespace mh {
namespace {

class OilCruiseContract : public test::RoomWorld {
  protected:
    using Levels = std::map<std::pair<UPGRADE_NAME, int>, int>;

    static void AddController(plat::Scene& s, ROOM_TYPE kind, bool heaven) {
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
                c->m_EntertainmentType = heaven ? Entertainment::Heaven : Entertainment::Cruise;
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

    void LoadWith(ROOM_TYPE kind, bool heaven, const std::vector<InfoRoom>& rows,
                  const Levels& levels) {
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
            [kind, heaven, objects](plat::Scene& s) {
                for (auto [name, id] : objects) AddObject(s, BuiltRoom(s, kind), name, id);
                AddController(s, kind, heaven);
            },
            setup, true);
        Room* r = RoomOf(kind);
        r->LoadTableRows(rows);
        r->SetCanSelect(true);
        // A fresh controller, as at a world start.
        if (auto* c = OilRig::Find()) c->GameAppear();
        if (auto* c = OilRigComplex::Find()) c->GameAppear();
        if (auto* c = CruiseControl::Find()) {
            c->StopAllCoroutines();
            c->GameAppear();
            c->StopAllCoroutines();
        }
        for (UpgradeObject* obj : r->m_ArrObjUpgrade)
            r->StartSetup(obj->m_UpgradeName, obj->m_CurLevel, obj);
    }

    static std::string Flags(const std::vector<bool>& flags) {
        std::string s;
        for (bool f : flags) s += f ? '1' : '0';
        return s;
    }

    std::vector<std::string> State(ROOM_TYPE kind, Levels* levels = nullptr) {
        Room* r = RoomOf(kind);
        std::vector<std::string> s = RoomControllers::ForRoom(kind)->StatusValues(kind);
        for (OilRoomControl* c : {static_cast<OilRoomControl*>(OilRig::Find()),
                                  static_cast<OilRoomControl*>(OilRigComplex::Find())})
            if (c) s.push_back(std::to_string(c->m_income.m_base.GetDoubleValue()));
        if (auto* c = CruiseControl::Find()) {
            s.push_back(std::to_string(c->m_income.m_base.GetDoubleValue()));
            s.push_back(Flags(c->m_arrChairIsActive) + "/" + Flags(c->m_arrFoodIsActive));
        }
        for (UpgradeObject* obj : r->m_ArrObjUpgrade) {
            s.push_back(std::to_string(obj->m_CurLevel));
            if (levels) (*levels)[{obj->m_UpgradeName, obj->m_id}] = obj->m_CurLevel;
        }
        return s;
    }
};

TEST_F(OilCruiseContract, BuyingLevelsOneByOneEqualsLoadingThemOverTheShippedTables) {
    namespace fs = std::filesystem;
    struct Case {
        ROOM_TYPE kind;
        const char* world;
        bool heaven;
    };
    for (Case c :
         {Case{ROOM_TYPE::OilRig, "World_3", false}, Case{ROOM_TYPE::OilComplex, "World_3", false},
          Case{ROOM_TYPE::OilRig, "World_4", false}, Case{ROOM_TYPE::OilComplex, "World_4", false},
          Case{ROOM_TYPE::Cruise, "World_4", false}, Case{ROOM_TYPE::Cruise, "World_102", true}}) {
        std::ifstream in(fs::path(m_gameData) / c.world / (EnumUtil::ToString(c.kind) + ".csv"),
                         std::ios::binary);
        ASSERT_TRUE(in) << c.world;
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto rows = FileManagers::ParseRoomTable(plat::TextAsset::StripBom(text), c.kind);
        ASSERT_FALSE(rows.empty());
        int maxLevel = 1;
        for (const InfoRoom& r : rows) maxLevel = std::max(maxLevel, r.Level);
        for (int n : {1, 2, 3, maxLevel / 2, maxLevel}) {
            LoadWith(c.kind, c.heaven, rows, {});
            SetMoney(1e300);
            for (UpgradeObject* obj : RoomOf(c.kind)->m_ArrObjUpgrade)
                for (int L = 1; L <= n; ++L) obj->Upgrade();
            Levels levels;
            const auto bought = State(c.kind, &levels);
            LoadWith(c.kind, c.heaven, rows, levels);
            EXPECT_EQ(State(c.kind), bought)
                << c.world << "/" << EnumUtil::ToString(c.kind) << " n=" << n;
        }
    }
}

}  // namespace
}  // namespace mh
