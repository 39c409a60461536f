/*
 * Builds a complete, repeatable teller room in code, so that tests need no scene file.
 * LoadTellerWorld resets the game state, registers a scene whose builder makes the world, then the
 * teller room, then whatever m_buildMore adds, loads it and fills the pointers the tests use.
 * Customers, their emojis and the items on the shelf are pool templates and come into being when
 * the room spawns them. A test may load again to start over, and then the earlier pointers no
 * longer apply.
 */
#pragma once
// A small bank for the teller room's tests: a world built in code plus a
// teller room on a flat floor with two counters, one cash machine and one
// sofa (three chairs), customers from a code template.
//
//   exit (-12,-12)  start (-10,-10)  entrance (-5,-5)
//   queue points (-3,1) (3,1), slots (-3,4) (3,4), desks (-3,6) (3,6)
//   machine (8,0), chairs (8..10, 4), staff door (0,-12)

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/AICustomer.h"
#include "characters/AIStaff.h"
#include "characters/Stuff.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/Room.h"
#include "rooms/TransactionOffice.h"
#include "support/WorldFixture.h"
#include "ui/FlyCoin.h"

namespace mh::test {

// Constructing the fixture loads nothing: `office` and `room` stay null until LoadTellerWorld is
// called.
class TellerRoomFixture : public WorldFixture {
  protected:
    // The lists below are filled once per counter, so valid counter ids are 0 and 1. Tests use
    // kCounters itself as the first id out of range.
    static constexpr int kCounters = 2;

    /// Loads world `world` with the teller room; the clock starts at `startTime`.
    void LoadTellerWorld(int world = 1, int startTime = 410) {
        WorldSetup setup;
        setup.rooms = {ROOM_TYPE::Customers, ROOM_TYPE::FileAssessment, ROOM_TYPE::ObjectEvaluation,
                       ROOM_TYPE::Intern, ROOM_TYPE::Vault};
        setup.startTime = startTime;
        ResetGameState();
        events.clear();
        m_world = world;
        // The builder runs during LoadScene, so it holds its own copy of `setup`. It reads
        // m_buildMore at that moment, which means a test has to set it before calling
        // LoadTellerWorld.
        plat::Engine::Get().RegisterScene(world, "World" + std::to_string(world),
                                          [this, setup](plat::Scene& s) {
                                              setup.Build(s);
                                              BuildTellerRoom(s);
                                              if (m_buildMore) m_buildMore(s);
                                          });
        plat::Engine::Get().LoadScene(world);
        Step(2);
        // A failed load leaves these pointers null instead of crashing here, so a test can report
        // it with an assertion.
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
        office = TransactionOffice::Find();
        room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Customers) : nullptr;
        // The world shows inside the game manager's start, before the rooms
        // subscribe to "GameAppear"; the room loads its staff slots here.
        if (room && room->m_listInfoEmployee.empty()) room->GameAppear();
        // The seed is fixed after the load, so random numbers drawn while the world was built do
        // not shift the choices made later in a test.
        plat::Random::InitState(7);
    }

    plat::Transform* Point(plat::Scene& s, const std::string& name, plat::Vec3 p,
                           plat::Transform* parent) {
        plat::GameObject* o = s.CreateObject(name, parent);
        o->transform()->SetPosition(p);
        return o->transform();
    }

    void BuildTellerRoom(plat::Scene& s) {
        plat::GameObject* nav = s.CreateObject("Navigation");
        auto* surface = nav->AddComponent<plat::NavMeshSurface>();
        plat::NavShape floor;
        // The floor is 0.2 thick and centred at -0.1, so its top lies at height 0, where the
        // walking points are. It reaches from -20 to 20 both ways, beyond the farthest point at
        // 12. The shapes have to be set before Build uses them.
        floor.center = {0, -0.1f, 0};
        floor.size = {40, 0.2f, 40};
        surface->shapes = {floor};
        surface->Build();

        plat::GameObject* root = s.CreateObject("TellerRoom");
        plat::Transform* t = root->transform();
        auto* o = root->AddComponent<TransactionOffice>();
        o->m_CustomerStartPoint = Point(s, "Start", {-10, 0, -10}, t);
        o->m_CustomerQueuePoint = Point(s, "Entrance", {-5, 0, -5}, t);
        o->m_CustomerOutPoint = Point(s, "Exit", {-12, 0, -12}, t);
        o->m_posStaffStartPoint = Point(s, "StaffDoor", {0, 0, -12}, t);
        o->m_posStaffStart = o->m_posStaffStartPoint;
        o->m_WcPos = Point(s, "Rest", {0, 0, 10}, t);
        // Each pass adds one entry to each per-counter list, which keeps index i meaning the same
        // counter throughout: 0 stands at x = -3, 1 at x = 3.
        for (int i = 0; i < kCounters; ++i) {
            float x = i == 0 ? -3.0f : 3.0f;
            o->m_listSlotStaff.push_back(Point(s, "Desk", {x, 0, 6}, t));
            o->m_CustomerListSlot.push_back(Point(s, "Slot", {x, 0, 4}, t));
            o->m_listQueuePoint.push_back(Point(s, "Queue", {x, 0, 1}, t));
            plat::GameObject* staffObj = s.CreateObject("Teller", t);
            staffObj->transform()->SetPosition({0, 0, -12});
            {
                // The inner braces end the batch before the teller is switched off below. The
                // agent gets its speed and radius while the batch is still open.
                plat::CreationBatch batch;
                auto* agent = staffObj->AddComponent<plat::NavAgent>();
                agent->speed = 3.5f;
                agent->radius = 0.3f;
                o->m_listStaff.push_back(staffObj->AddComponent<AIStaff>());
            }
            // Tellers start switched off. Tests take a teller becoming active as the sign that a
            // hired one has come to work.
            staffObj->SetActive(false);
            plat::GameObject* ledObj = s.CreateObject("Led", t);
            ledObj->AddComponent<MeshRenderer>();
            ChairLedList strip;
            strip.m_listChairLed.push_back(ledObj->AddComponent<ChairLED>());
            o->m_listChairLed.push_back(strip);
        }
        o->m_listAtmPoint.push_back(Point(s, "Atm", {8, 0, 0}, t));
        for (int c = 0; c < 3; ++c)
            o->m_listChairPoint.push_back(Point(s, "Chair", {8.0f + c, 0, 4}, t));
        for (int k = 0; k < 9; ++k)
            o->m_arrPosStuff.push_back(Point(s, "Shelf", {-1.0f + 0.2f * k, 1, 5}, t));

        // Customers see each other on their physics layer.
        plat::LayerMask::Define("Customer");
        // The function runs for a new customer at spawn time, long after this builder has
        // returned, so it captures nothing from it. The layer is defined above because NameToLayer
        // looks it up by name.
        plat::ObjectPool::RegisterTemplate("Customer", [](plat::Transform* parent) {
            plat::GameObject* c = plat::Engine::Get().CreateObject("Customer", parent);
            c->SetLayer(plat::LayerMask::NameToLayer("Customer"));
            plat::CreationBatch batch;
            auto* agent = c->AddComponent<plat::NavAgent>();
            agent->speed = 3.5f;
            agent->acceleration = 8;
            agent->radius = 0.3f;
            c->AddComponent<plat::BoxCollider>();
            c->AddComponent<AICustomer>();
            return c;
        });
        // `sad` is captured by value, because the loop variable is gone when the template runs.
        for (const char* sad : {"Sad1", "Sad2", "Sad3"})
            plat::ObjectPool::RegisterTemplate(sad, [sad](plat::Transform* parent) {
                return plat::Engine::Get().CreateObject(sad, parent);
            });
        plat::ObjectPool::RegisterTemplate("ObjStuff", [](plat::Transform* parent) {
            plat::GameObject* obj = plat::Engine::Get().CreateObject("ObjStuff", parent);
            auto* stuff = obj->AddComponent<Stuff>();
            // Named as the game's template names them (hands hold them by name).
            for (const char* kind : {"File", "Object"}) {
                // Entries are added in the order File, Object, so the file pair has index 0. Each
                // entry holds one good and one bad object, both children of the item.
                Stuff::ObjStuffOnRoom entry;
                entry.m_listObjectSuccess.push_back(
                    plat::Engine::Get().CreateObject(std::string(kind) + "Good", obj->transform()));
                entry.m_listObjectFail.push_back(
                    plat::Engine::Get().CreateObject(std::string(kind) + "Bad", obj->transform()));
                stuff->m_listObjStuffOnRoom.push_back(entry);
            }
            return obj;
        });
    }

    /// Buys counter `id` (its slot opens) and hires its teller.
    void HireTeller(int id) {
        // The slot has to be opened first, as a purchase would do, and the hire then fills it.
        room->SetCanHireEmployees(Employees_Type::Customers_Officer, id, true);
        room->OnHireEmployees(Employees_Type::Customers_Officer, id);
    }

    // Pooled customers remain as inactive objects and would be found too, so they are filtered
    // out. The result is a snapshot: after a step it may miss new customers and hold some that
    // have left.
    std::vector<AICustomer*> ActiveCustomers() const {
        std::vector<AICustomer*> out;
        for (auto* c : plat::Engine::Get().FindObjectsOfType<AICustomer>())
            if (c->isActiveAndEnabled()) out.push_back(c);
        return out;
    }

    TransactionOffice* office = nullptr;
    Room* room = nullptr;
    /// More of the bank, built after the teller room (the back office's tests).
    std::function<void(plat::Scene&)> m_buildMore;
};

}  // namespace mh::test
