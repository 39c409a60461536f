/*
 * Loads a small scene for the oil and cruise tests and hands them pointers to its three
 * controllers. Load registers a scene builder, loads the scene, lets two frames pass and only then
 * looks up the game manager, the player and the controllers. A test calls Load first, then Open
 * for the room it needs, because Open and Income use those pointers unchecked. Object creates
 * upgrade objects that a test passes to a controller itself.
 */
#pragma once
// A bank world 4 with the two oil rooms and the cruise ship, over the game's
// tables, each room's controller built in code with what a test needs: the
// rig and the complex get pumps (pump 0 their own, pumps 1 and 2 for pump
// objects 0 and 1) and two engineers; the ship gets routes, three emitters,
// a captain, three sailors, a tender boat and one piece of decor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WorldSetup.h"
#include "characters/AICruiseSmall.h"
#include "characters/CruiseCustomer.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/CruiseControl.h"
#include "rooms/OilRig.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/UpgradeObject.h"
#include "support/WorldFixture.h"

namespace mh::test {

class OilCruiseWorld : public WorldFixture {
  protected:
    void TearDown() override {
        RoomControllers::Clear();
        WorldFixture::TearDown();
        // The pool is static rather than part of the scene, so it is emptied separately to keep
        // one test's spawned objects out of the next.
        plat::ObjectPool::Clear();
    }

    /// Loads the world; with `heaven` the ship runs as the party venue.
    void Load(bool heaven = false) {
        ResetGameState();
        m_heaven = heaven;
        // The lambda runs at LoadScene, not here. It reads m_heaven through the captured fixture,
        // so the flag must be set before the scene loads.
        plat::Engine::Get().RegisterScene(4, "World4", [this](plat::Scene& s) {
            WorldSetup setup;
            setup.rooms = {ROOM_TYPE::Customers, ROOM_TYPE::OilRig, ROOM_TYPE::OilComplex,
                           ROOM_TYPE::Cruise};
            setup.Build(s);
            // Must follow setup.Build: it looks up the rooms by their path under Rooms and uses
            // the results without a null check.
            Build(s);
        });
        plat::Engine::Get().LoadScene(4);
        Step(2);
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
        ASSERT_TRUE(gm && player);
        gm->m_deltatime = 0;  // the clock stands; tests send the day's events
        rig = OilRig::Find();
        complex = OilRigComplex::Find();
        ship = CruiseControl::Find();
        ASSERT_TRUE(rig && complex && ship);
        // GameAppear is repeated only for a room whose staff list is still empty, so a list that
        // is already filled is not built twice.
        for (ROOM_TYPE t : {ROOM_TYPE::OilRig, ROOM_TYPE::OilComplex, ROOM_TYPE::Cruise})
            if (Room* r = gm->GetRoom<Room>(t); r && r->m_listInfoEmployee.empty()) r->GameAppear();
        // Seeding last makes a test's random draws repeatable, however many the loading used up.
        plat::Random::InitState(7);
    }

    /// Opens the room (as its purchase does) and lets its first activation run.
    void Open(ROOM_TYPE t) {
        gm->GetRoom<Room>(t)->SetCanSelect(true);
        Step(3);
    }

    static plat::Transform* Point(plat::Scene& s, const char* name, plat::Vec3 p,
                                  plat::Transform* parent) {
        plat::GameObject* o = s.CreateObject(name, parent);
        o->transform()->SetPosition(p);
        return o->transform();
    }

    /// An upgrade object of the room, outside the room's own list (tests pass it).
    static mh::UpgradeObject* Object(UPGRADE_NAME name, int id, std::vector<double> values) {
        auto* obj = plat::Engine::Get()
                        .CreateObject(EnumUtil::ToString(name))
                        ->AddComponent<mh::UpgradeObject>();
        obj->m_UpgradeName = name;
        obj->m_id = id;
        obj->m_CurLevel = 1;
        // An index in values is the same index in m_BValueUpgrade: {0, 5, 7} puts 5 at index 1 and
        // 7 at index 2.
        for (double v : values) obj->m_BValueUpgrade.emplace_back(v, 0);
        return obj;
    }

    // C needs the m_listPump and m_listEngineer members. Pumps stand 4 apart from x, so the rig's
    // are at 0, 4 and 8 and the complex's at 40, 44 and 48, with no overlap.
    template <typename C>
    void BuildOil(plat::Scene& s, ROOM_TYPE kind, float x) {
        plat::GameObject* root = s.CreateObject(EnumUtil::ToString(kind) + "Oil");
        auto* c = root->AddComponent<C>();
        Room* room = s.Find("Rooms/" + EnumUtil::ToString(kind))->GetComponent<Room>();
        for (int k = 0; k < 3; ++k) {
            plat::GameObject* p = s.CreateObject("Pump", root->transform());
            p->transform()->SetPosition({x + 4.0f * k, 0, 0});
            // Hidden before the component is added, so m_room is already set when the pump is
            // first shown.
            p->SetActive(false);
            auto* pump = p->AddComponent<OilPump>();
            pump->m_room = room;
            c->m_listPump.push_back(pump);
        }
        for (int i = 0; i < 2; ++i) {
            // A bare object, enough to check showing and hiding; a test that needs a walking
            // engineer adds that component itself.
            plat::GameObject* e = s.CreateObject("Engineer", root->transform());
            e->SetActive(false);
            c->m_listEngineer.push_back(e);
        }
    }

    void Build(plat::Scene& s) {
        BuildOil<OilRig>(s, ROOM_TYPE::OilRig, 0);
        BuildOil<OilRigComplex>(s, ROOM_TYPE::OilComplex, 40);
        plat::GameObject* root = s.CreateObject("Ship");
        plat::Transform* t = root->transform();
        auto* c = root->AddComponent<CruiseControl>();
        c->m_EntertainmentType = m_heaven ? Entertainment::Heaven : Entertainment::Cruise;
        Room* room = s.Find("Rooms/Cruise")->GetComponent<Room>();
        c->m_posSpawnCusTomer = Point(s, "Spawn", {0, 0, 0}, t);
        // A route is a transform at a with one child, P1, at b. ToPool therefore stands at x = 1
        // and its child at x = 5.
        auto route = [&](const char* name, plat::Vec3 a, plat::Vec3 b) {
            plat::Transform* r = Point(s, name, a, t);
            Point(s, "P1", b, r);
            return r;
        };
        c->m_listPointMovePool = {route("ToPool", {1, 0, 0}, {5, 0, 0})};
        c->m_listPointMoveRoller = {route("ToRoller", {-1, 0, 0}, {-5, 0, 0})};
        // One route per index in each list. The Ride and Swim ends lie at z = 4, 5 and 6, so the
        // routes of different indexes can be told apart.
        for (int lv = 0; lv < 3; ++lv) {
            c->m_listPointOnRoller.push_back(route("Ride", {-5, 2, 0}, {-5, 2, 4.0f + lv}));
            c->m_listPointOnPool.push_back(route("Swim", {5, 0, 0}, {5, 0, 4.0f + lv}));
            c->m_listPointOnPoolNotUseRoller.push_back(route("SwimOnly", {5, 0, 0}, {7, 0, 0}));
        }
        c->m_listPointMoveOut = {route("Leave", {2, 0, 2}, {0, 0, 8})};
        c->m_PointMoveInSmallCruise = route("Boarding", {0, 0, 1}, {0, 0, 3});
        c->m_PointMoveOutSmallCruise = route("Landing", {0, 0, -1}, {0, 0, -3});
        for (int i = 0; i < 3; ++i) {
            plat::GameObject* e = s.CreateObject("Money", t);
            e->SetActive(false);
            auto* money = e->AddComponent<CruiseMoney>();
            money->m_room = room;
            c->m_listCruiseMoney.push_back(money);
            plat::GameObject* sailor = s.CreateObject("Sailor", t);
            sailor->SetActive(false);
            c->m_listSailor.push_back(sailor);
        }
        c->m_Captain = s.CreateObject("Captain", t);
        c->m_Captain->SetActive(false);
        plat::GameObject* boat = s.CreateObject("Tender", t);
        auto* small = boat->AddComponent<AICruiseSmall>();
        // The three stops hang from the ship, not from the boat, so they stay put while the boat
        // moves between them. The gangway is the boat's child and travels with it.
        small->m_posStart = Point(s, "BoatStart", {-20, 0, 20}, t);
        small->m_posIn = Point(s, "BoatIn", {-10, 0, 12}, t);
        small->m_posOut = Point(s, "BoatOut", {20, 0, 20}, t);
        small->m_gateSupport = s.CreateObject("Gangway", boat->transform());
        small->m_speed = 30;
        c->m_CruiseSmall = small;
        c->m_listDecor = {s.CreateObject("PoolWater", t)};  // shown in the file: the ship hides it
        c->m_InPoint = Point(s, "In", {0, 0, 5}, t);
        c->m_OutPoint = Point(s, "Out", {0, 0, -5}, t);
        c->m_djPoint = Point(s, "Dj", {10, 0, 0}, t);
        for (int i = 0; i < 4; ++i)
            c->m_listChairPoint.push_back(Point(s, "Chair", {-3, 0, 1.0f * i}, t));
        for (int i = 0; i < 2; ++i)
            c->m_listFoodPoint.push_back(Point(s, "Food", {3, 0, 1.0f * i}, t));
    }

    // A running total for the day, not the last payment: two payments of 100 read as 200.
    BigNumber Income(TypeEarning kind) const { return player->GetDayIncomeByRoom(kind); }

    bool m_heaven = false;
    OilRig* rig = nullptr;
    OilRigComplex* complex = nullptr;
    CruiseControl* ship = nullptr;
};

}  // namespace mh::test
