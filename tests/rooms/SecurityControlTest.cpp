// The security room: the attack and hit points a hired guard carries, the
// upgrades and their replay, the guards' start, patrol and rests, and the
// stand-in robbery they fight.

#include <gtest/gtest.h>

#include "characters/AISecurity.h"
#include "core/InfoEmployee.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "rooms/Room.h"
#include "rooms/SecurityControl.h"
#include "rooms/UpgradeObject.h"
#include "support/WorldFixture.h"

namespace mh {
namespace {

/// A security room on its own: entrance (0,0,-10), patrol points at the
/// corners of a 10 m square, three guards with seats at z 8 and posts at z -5.
class SecurityRoom : public test::WorldFixture {
  protected:
    void Load(bool open) {
        test::ResetGameState();
        plat::Engine::Get().RegisterScene(1, "World1", [this](plat::Scene& s) {
            WorldSetup{}.Build(s);
            Build(s);
        });
        plat::Engine::Get().LoadScene(1);
        Step(2);
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
        security = SecurityControl::Find();
        ASSERT_TRUE(gm && security);
        room = gm->GetRoom<Room>(ROOM_TYPE::DaySecurity);
        ASSERT_TRUE(room);
        if (room->m_listInfoEmployee.empty()) room->GameAppear();
        room->m_isOpen = open;
        gm->m_deltatime = 0;
        plat::Random::InitState(3);
    }

    plat::Transform* Point(plat::Scene& s, plat::Vec3 p, plat::Transform* parent) {
        plat::GameObject* o = s.CreateObject("Point", parent);
        o->transform()->SetPosition(p);
        return o->transform();
    }

    void Build(plat::Scene& s) {
        plat::GameObject* root = s.CreateObject("Guards");
        plat::Transform* t = root->transform();
        auto* c = root->AddComponent<SecurityControl>();
        c->m_posEntrance = Point(s, {0, 0, -10}, t);
        for (plat::Vec3 p : {plat::Vec3(-5, 0, -5), plat::Vec3(5, 0, -5), plat::Vec3(-5, 0, 5),
                             plat::Vec3(5, 0, 5)})
            c->m_listTargetTranform.push_back(Point(s, p, t));
        for (int i = 0; i < 3; ++i) {
            c->m_listSeat.push_back(Point(s, {-4.0f + 4 * i, 0, 8}, t));
            c->m_listEventPoint.push_back(Point(s, {-4.0f + 4 * i, 0, -5}, t));
            plat::GameObject* g = s.CreateObject("Guard", t);
            auto* guard = g->AddComponent<AISecurity>();
            guard->m_gun = s.CreateObject("Gun", g->transform());
            guard->m_donut = s.CreateObject("Donut", g->transform());
            c->m_listSecurity.push_back(guard);
        }
    }

    void Hire(int id) {
        room->SetCanHireEmployees(Employees_Type::Security_Security, id, true);
        room->OnHireEmployees(Employees_Type::Security_Security, id);
    }

    mh::UpgradeObject* Object(std::vector<BigNumber> values, int id = 0) {
        auto* o = plat::Engine::Get().CreateObject("Object")->AddComponent<mh::UpgradeObject>();
        o->m_id = id;
        o->m_BValueUpgrade = std::move(values);
        return o;
    }

    AISecurity* Guard(int id) { return security->m_listSecurity[id]; }

    SecurityControl* security = nullptr;
    Room* room = nullptr;
};

TEST_F(SecurityRoom, AGuardCarriesTheBaseAndUpgradesTimesTheCard) {
    Load(true);
    security->m_baseAtk = 10;
    security->m_baseHp = 100;
    // Guns at levels 1 and 2 of values 2 and 3; a 0.2 attack card.
    mh::UpgradeObject* guns = Object({BigNumber(0, 0), BigNumber(2, 0), BigNumber(3, 0)});
    security->UpgradeObject(UPGRADE_NAME::DaySecurity_Guns, 1, guns);
    security->UpgradeObject(UPGRADE_NAME::DaySecurity_Guns, 2, guns);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::ATTACK_INCREASED)] = 0.2;
    EXPECT_DOUBLE_EQ(security->GetAttack(), 18);
    // The donut box, monitor, decor and camera add hit points, times the defence card.
    security->UpgradeObject(UPGRADE_NAME::DaySecurity_Camera, 1,
                            Object({BigNumber(0, 0), BigNumber(20, 0)}));
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::DEFEND_INCREASED)] = 0.5;
    EXPECT_DOUBLE_EQ(security->GetHp(), 180);
    EXPECT_DOUBLE_EQ(security->GetAttack(), 18);  // hit points do not raise the attack
}

TEST_F(SecurityRoom, ACabinReplayedAtLevelThreeOpensItsSlotAndAddsOnlyItsThirdValue) {
    Load(true);
    const double atk = security->m_addAtk;
    mh::UpgradeObject* cabin =
        Object({BigNumber(1, 0), BigNumber(10, 0), BigNumber(100, 0), BigNumber(1000, 0)}, 1);
    security->StartSetupUpgradeObject(UPGRADE_NAME::DaySecurity_Cabin, 3, cabin);
    InfoEmployee* slot = room->GetInfoEmployees(Employees_Type::Security_Security, 1);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->m_canHire);
    EXPECT_DOUBLE_EQ(security->m_addAtk, atk + 100);
}

TEST_F(SecurityRoom, GuardsOfALockedRoomStayHiddenAndAHireComesInAtOnce) {
    Load(false);
    room->SetCanHireEmployees(Employees_Type::Security_Security, 0, true);
    room->SetHireEmployees(Employees_Type::Security_Security, 0, true);
    security->m_arrSecurityIsActive[0] = true;
    security->GameAppear();  // hire flags set, room locked
    security->m_arrSecurityIsActive[0] = true;
    Step(5);
    EXPECT_EQ(security->ActiveGuards(), 0);
    room->m_isOpen = true;
    Hire(1);
    EXPECT_TRUE(Guard(1)->gameObject()->activeSelf());
    // It walks in from the entrance to its seat, rests and patrols.
    ASSERT_TRUE(RunUntil([&] { return Guard(1)->m_restsTaken == 1; }, 20));
    ASSERT_TRUE(RunUntil([&] { return Guard(1)->m_legsWalked >= 3; }, 30));
    // Fired, it walks out and hides.
    room->OnFireEmployees(Employees_Type::Security_Security, 1);
    ASSERT_TRUE(RunUntil([&] { return !Guard(1)->gameObject()->activeSelf(); }, 20));
}

TEST_F(SecurityRoom, AGuardRestsEveryThreeOrFourLegs) {
    Load(true);
    Hire(0);
    AISecurity* g = Guard(0);
    std::vector<int> legsPerRest;
    int rests = g->m_restsTaken, legs = g->m_legsWalked;
    for (int frame = 0; frame < 60 * 400 && legsPerRest.size() < 5; ++frame) {
        Step();
        if (g->m_restsTaken != rests) {
            if (rests > 0) legsPerRest.push_back(g->m_legsWalked - legs);
            rests = g->m_restsTaken;
            legs = g->m_legsWalked;
        }
    }
    ASSERT_EQ(legsPerRest.size(), 5u);
    for (int n : legsPerRest) EXPECT_TRUE(n == 3 || n == 4) << n;
}

TEST_F(SecurityRoom, GuardsTwoAndFiveEatDonuts) {
    Load(true);
    for (int i = 0; i < 3; ++i) Hire(i);
    EXPECT_TRUE(Guard(2)->m_donut->activeSelf());
    EXPECT_FALSE(Guard(2)->m_gun->activeSelf());
    EXPECT_TRUE(Guard(0)->m_gun->activeSelf());
    EXPECT_FALSE(Guard(0)->m_donut->activeSelf());
}

TEST_F(SecurityRoom, GuardsRunToTheirPostsAndAfterALostFightRunToTheirSeats) {
    Load(true);
    Hire(0);
    AISecurity* g = Guard(0);
    ASSERT_TRUE(RunUntil([&] { return g->m_restsTaken == 1; }, 20));
    security->StartEventRobbery();
    EXPECT_TRUE(g->m_movingEvent);
    EXPECT_FLOAT_EQ(g->m_speedScale, AISecurity::kRunScale);
    ASSERT_TRUE(RunUntil([&] { return g->m_isFighting; }, 10));
    const bool pose = g->m_isCover;
    ASSERT_TRUE(RunUntil([&] { return g->m_isCover != pose; }, 3.5f));  // 1-3 s a phase
    security->EndEventRobbery(true);
    EXPECT_FALSE(g->m_isFighting);
    EXPECT_FLOAT_EQ(g->m_speedScale, 1);  // a won fight patrols at walking speed
    // A lost fight that ends before the guard reaches its post: the flag goes,
    // the guard runs to its seat and is never left frozen in a fight pose.
    security->StartEventRobbery();
    Step(2);
    security->EndEventRobbery(false);
    EXPECT_FALSE(g->m_movingEvent);
    EXPECT_FLOAT_EQ(g->m_speedScale, AISecurity::kRunScale);
    const int rests = g->m_restsTaken;
    ASSERT_TRUE(RunUntil([&] { return g->m_restsTaken == rests + 1; }, 20));
    EXPECT_FLOAT_EQ(g->m_speedScale, 1);
    Step(60 * 10);
    EXPECT_FALSE(g->m_isFighting);
    EXPECT_GT(g->m_legsWalked, 0);
}

TEST_F(SecurityRoom, TapsStretchTheFightPose) {
    Load(true);
    Hire(0);
    AISecurity* g = Guard(0);
    security->StartEventRobbery();  // in the frame of the hire, before the world's start is done
    ASSERT_TRUE(RunUntil([&] { return g->m_isFighting; }, 10));
    // Frames until the pose changes, tapping on every `every`-th frame (0: never).
    auto phaseFrames = [&](int every) {
        const bool pose = g->m_isCover;
        int frames = 0;
        for (; frames < 60 * 10 && g->m_isCover == pose; ++frames) {
            if (every) plat::Input::FeedMouseButton(0, frames % every == 0);
            Step();
        }
        plat::Input::FeedMouseButton(0, false);
        return frames;
    };
    phaseFrames(0);  // from the start of a phase
    struct Case {
        int every;
        double minSeconds, maxSeconds;
    };
    // No taps: 1-3 s. A press every other frame counts half the frames: 2-6 s.
    for (const Case c : {Case{0, 1, 3}, Case{2, 2, 6}, Case{0, 1, 3}, Case{2, 2, 6}}) {
        const double seconds = phaseFrames(c.every) / 60.0;
        EXPECT_GE(seconds, c.minSeconds - 0.05) << "every " << c.every;
        EXPECT_LE(seconds, c.maxSeconds + 0.05) << "every " << c.every;
    }
    security->EndEventRobbery(true);
}

}  // namespace
}  // namespace mh
