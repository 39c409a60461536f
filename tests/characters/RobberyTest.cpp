/*
 * Plays robberies on a small street and lobby and checks their stages in order. StartEvent sends
 * the car or opens the portal, robbers then come out of the object pool and run to their posts,
 * m_isEvent stays true for the length of the fight, and afterwards the robbers return to the pool
 * before the car leaves or the portal closes. m_startEvent turns true again once the next robbery
 * may begin. The longer tests wait for these flags in simulated time. The pool outlives a single
 * scene, so the fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "characters/AICarRobbery.h"
#include "characters/AIThief.h"
#include "characters/CharacterFixture.h"
#include "characters/GunEvent.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "events/RobberyEvent.h"
#include "platform/Particles.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "support/RobberStats.h"

namespace mh {
namespace {

/// Seconds a fight of these small scenes lasts at the most.
constexpr float kFightLimit = 20;

using plat::Vec3;
using plat::test::Floor;

class RobberyTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        plat::ObjectPool::Clear();
        plat::Random::InitState(3);
        // The street and the lobby, and an island no path reaches.
        BuildSurface({Floor(0, 0, 30, 24), Floor(0, 20, 4, 4)});
        plat::Engine::Get().CreateObject("EventManager")->AddComponent<EventManager>();
        {
            plat::CreationBatch batch;
            plat::Engine::Get().CreateObject("GameManager")->AddComponent<GameManager>();
        }
        // The pool calls this factory when it needs a robber. The speed of 3 and acceleration of 8
        // are the base values the retreat checks compare with.
        plat::ObjectPool::RegisterTemplate("Thief", [](plat::Transform* parent) {
            plat::GameObject* obj = plat::Engine::Get().CreateObject("Thief", parent);
            auto* agent = obj->AddComponent<plat::NavAgent>();
            agent->speed = 3;
            agent->acceleration = 8;
            agent->radius = 0.3f;
            auto* thief = obj->AddComponent<AIThief>();
            thief->m_Gun = plat::Engine::Get().CreateObject("Gun", obj->transform());
            plat::Engine::Get()
                .CreateObject("Model", obj->transform())
                ->AddComponent<test::FakeAnimator>();
            return obj;
        });
        car = test::SpawnCharacter<AICarRobbery>({-12, 0, -8}, 6, [&](AICarRobbery& c) {
            c.m_posOutBank = Point({-12, 0, -8});
            c.m_posInBank = Point({0, 0, -8});
        });
        robbery = plat::Engine::Get().CreateObject("Robbery")->AddComponent<RobberyEvent>();
        robbery->m_CarRobbery = car;
        robbery->m_RobberyStartPoint = Point({0, 0, -6});
        robbery->m_listPosThief = {Point({-3, 0, 3}, 90), Point({3, 0, 3}, -90)};
        robbery->m_GroupObject = plat::Engine::Get().CreateObject("Props");
        auto* effect =
            plat::Engine::Get().CreateObject("Effect")->AddComponent<plat::ParticleSystem>();
        effect->playOnAwake = false;
        robbery->m_effectEvent = effect;
        plat::Engine::Get().Step();
    }
    void TearDown() override {
        plat::ObjectPool::Clear();
        NavWorldTest::TearDown();
    }
    plat::Transform* Point(const Vec3& at, float yaw = 0) {
        plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
        t->SetPosition(at);
        t->SetRotation(plat::Quat::Euler(0, yaw, 0));
        return t;
    }
    // Puts one robber into the robbery without car or portal, doing by hand what the event would
    // do. The event, the list entry and the post are set before OnMoveIn starts the run; the spawn
    // position becomes his way out, m_PointOut.
    AIThief* SpawnThief(const Vec3& at, const Vec3& post) {
        AIThief* t = plat::ObjectPool::Spawn("Thief", at)->GetComponent<AIThief>();
        t->m_event = robbery;
        robbery->m_listThief.push_back(t);
        t->m_PointIn = post;
        t->OnMoveIn();
        return t;
    }
    AICarRobbery* car = nullptr;
    RobberyEvent* robbery = nullptr;
    test::RobberStats stats;
};

// The expected index is the smaller of world and count, minus one: world 2 of 4 looks gives 1,
// world 3 of 2 looks gives min(3, 2) - 1 = 1, and without any look the result is -1.
TEST_F(RobberyTest, TheCarWearsTheLookOfItsWorldOrTheLastOne) {
    struct Case {
        int world, count, look;
    };
    for (Case c : {Case{1, 4, 0}, Case{2, 4, 1}, Case{4, 4, 3}, Case{3, 2, 1}, Case{101, 5, 4},
                   Case{1, 0, -1}})
        EXPECT_EQ(AICarRobbery::LookIndex(c.world, c.count), c.look) << c.world << " " << c.count;
}

TEST_F(RobberyTest, ALostRobberyActsOutArrivalFightAndRetreat) {
    robbery->StartEvent();
    // m_startEvent means that a robbery may start, so it is false while one runs; the second call
    // must leave the first alone, as m_acted = 1 confirms at the end.
    EXPECT_FALSE(robbery->m_startEvent);
    robbery->StartEvent();  // one at a time
    EXPECT_TRUE(car->m_movingInBank);
    // No robber gets out before the car has stopped.
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_TRUE(!car->m_movingInBank || plat::ObjectPool::SpawnedCount("Thief") == 0);
            return !car->m_movingInBank;
        },
        10));
    EXPECT_LT(Vec3::Distance(car->transform()->position(), {0, 0, -8}), 0.5f);

    // Two robbers (no guards) run to their posts and take their facing.
    ASSERT_TRUE(RunUntil([&] { return robbery->m_isEvent; }, 10));
    ASSERT_EQ(robbery->m_listThief.size(), 2u);
    test::HoldGuardsFor(robbery->m_fight, 4);  // no guard: lost, but watched for 4 s
    RunSeconds(2);
    for (AIThief* t : robbery->m_listThief) {
        EXPECT_LT(Vec3::Distance(t->transform()->position(), t->m_PointIn), 0.25f);
        EXPECT_TRUE(t->m_shooting);
        // Angles read back between 0 and 360, so the yaw of -90 given to the second post appears
        // as 270.
        EXPECT_NEAR(t->transform()->eulerAngles().y, t->m_id == 0 ? 90 : 270, 0.5f);
        EXPECT_EQ(test::AnimOf(t)->currentState(), "robber_gun_fight_fire_shot");
    }

    // The robbers win without guards: they walk off with their guns, 0.5 s
    // after the fight, at their own speed.
    std::vector<AIThief*> thieves = robbery->m_listThief;
    ASSERT_TRUE(RunUntil([&] { return !robbery->m_isEvent; }, 20));
    EXPECT_FALSE(robbery->m_successfullyDefend);
    ASSERT_TRUE(RunUntil([&] { return thieves[0]->m_movingOut; }, 1));
    // The two waits bracket the half-second delay: at 0.3 s he has not started to walk, and at 0.7
    // s he has.
    RunSeconds(0.3f);
    EXPECT_NE(test::AnimOf(thieves[0])->currentState(), "move");
    RunSeconds(0.4f);
    for (AIThief* t : thieves) {
        EXPECT_EQ(test::AnimOf(t)->currentState(), "move");
        EXPECT_TRUE(t->m_Gun->activeSelf());
        EXPECT_NEAR(t->m_navmeshAgent->speed, 3, 1e-4f);
    }

    // The car waits for the last robber to be back in the pool.
    ASSERT_TRUE(RunUntil(
        [&] {
            // An invariant tested on each poll: the car may drive off only with the robber list
            // empty, or someone would be left behind.
            EXPECT_TRUE(!car->m_movingOutBank || robbery->m_listThief.empty());
            return car->m_movingOutBank;
        },
        20));
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Thief"), 0);
    EXPECT_TRUE(robbery->m_startEvent);
    EXPECT_EQ(robbery->m_acted, 1);
    EXPECT_EQ(robbery->m_lost, 1);
    EXPECT_EQ(robbery->m_forced, 0);
    ASSERT_TRUE(RunUntil([&] { return !car->m_movingOutBank; }, 10));
    EXPECT_LT(Vec3::Distance(car->transform()->position(), {-12, 0, -8}), 0.25f);
}

TEST_F(RobberyTest, ThroughAPortalTheRobbersStepOutOfItAndTheFightShowsItsPropsAndEffect) {
    plat::GameObject* portal = plat::Engine::Get().CreateObject("Portal");
    plat::GameObject* props = robbery->m_GroupObject;
    robbery->m_portal = portal;
    robbery->m_RobberyStartPoint = Point({-6, 0, 0}, 90);
    // The portal was assigned after the step in SetUp, so Start is called by hand to hide it.
    robbery->Start();  // as at the scene's start: the portal and the props hidden
    EXPECT_FALSE(portal->activeSelf());
    EXPECT_FALSE(props->activeSelf());
    EXPECT_TRUE(robbery->CheckScene().empty()) << "a portal stands in for the car";

    robbery->StartEvent();
    EXPECT_TRUE(portal->activeSelf()) << "it opens at once";
    EXPECT_FALSE(car->m_movingInBank) << "the car stays where it is";
    RunSeconds(0.8f);
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Thief"), 0) << "they step out a second later";

    ASSERT_TRUE(RunUntil([&] { return robbery->m_isEvent; }, 10));
    ASSERT_EQ(robbery->m_listThief.size(), 2u);
    for (AIThief* t : robbery->m_listThief)
        EXPECT_LT(Vec3::Distance(t->m_PointOut, {-6, 0, 0}), 1e-4f) << "back into the portal";
    EXPECT_TRUE(props->activeSelf());
    EXPECT_EQ(robbery->m_effectPlays, 1);
    test::HoldGuardsFor(robbery->m_fight, 3);
    RunSeconds(2);
    for (AIThief* t : robbery->m_listThief)
        EXPECT_LT(Vec3::Distance(t->transform()->position(), t->m_PointIn), 0.25f);

    ASSERT_TRUE(RunUntil([&] { return !robbery->m_isEvent; }, 20));
    // Shortly after the fight the robbers are still on their way, which separates the two
    // closings: the props go at once, the portal has to wait.
    RunSeconds(0.1f);
    EXPECT_EQ(robbery->m_effectPlays, 2) << "again at the fight's end";
    EXPECT_FALSE(props->activeSelf());
    EXPECT_TRUE(portal->activeSelf()) << "open until the last robber is back through";
    ASSERT_TRUE(RunUntil([&] { return robbery->m_startEvent; }, 20));
    EXPECT_FALSE(portal->activeSelf());
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Thief"), 0);
    EXPECT_EQ(robbery->m_arrival, RobberyEvent::Arrival::Portal);
    EXPECT_EQ(robbery->m_forced, 0);
    EXPECT_LT(Vec3::Distance(car->transform()->position(), {-12, 0, -8}), 0.25f)
        << "the car never moved";
}

TEST_F(RobberyTest, BeatenRobbersRunAtDoubleSpeedWithoutTheirGuns) {
    robbery->m_isEvent = true;
    AIThief* t = SpawnThief({0, 0, -6}, {3, 0, 0});
    EXPECT_EQ(t->m_PointOut, (Vec3{0, 0, -6}));
    EXPECT_TRUE(t->m_Gun->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return t->m_shooting; }, 10));
    RunSeconds(3);  // past the first volley: the fight is watched
    // The result and the end of the fight are set between two engine steps, so the robber sees
    // both together when he picks his way of leaving.
    robbery->m_successfullyDefend = true;
    robbery->m_isEvent = false;
    ASSERT_TRUE(RunUntil([&] { return t->m_movingOut; }, 1));
    // A win for the guards doubles the speed from 3 to 6 and raises the acceleration by half, from
    // 8 to 12; robbers who won keep their 3.
    EXPECT_NEAR(t->m_navmeshAgent->speed, 6, 1e-4f);
    EXPECT_NEAR(t->m_navmeshAgent->acceleration, 12, 1e-4f);
    EXPECT_FALSE(t->m_Gun->activeSelf());
    EXPECT_EQ(test::AnimOf(t)->currentState(), "run");
    ASSERT_TRUE(RunUntil([&] { return robbery->m_listThief.empty(); }, 10));
    EXPECT_FALSE(plat::ObjectPool::IsSpawned(t->gameObject()));
}

TEST_F(RobberyTest, CharactersThatFindNoWayAreStoppedAtTheTimeLimit) {
    // The car's stop point and a robber's post lie on the island.
    car->m_posInBank = Point({0, 0, 20});
    // Only the first post is out of reach; the second robber can finish normally, which keeps the
    // forced count at two.
    robbery->m_listPosThief[0] = Point({0, 0, 21});
    robbery->StartEvent();
    // One second before the limit the robbery still waits for the car and has let nobody out. Once
    // the limit has passed it goes on to the fight without the car having arrived.
    RunSeconds(RobberyEvent::kArriveLimit - 1);
    EXPECT_TRUE(car->m_movingInBank);
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Thief"), 0);
    ASSERT_TRUE(RunUntil([&] { return robbery->m_isEvent; }, 10));
    ASSERT_TRUE(RunUntil([&] { return robbery->m_startEvent; },
                         kFightLimit + RobberyEvent::kLeaveLimit + 10));
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Thief"), 0);
    EXPECT_TRUE(robbery->m_listThief.empty());
    EXPECT_EQ(robbery->m_forced, 2);  // the car and the stuck robber
    // A later robbery starts again.
    robbery->StartEvent();
    EXPECT_FALSE(robbery->m_startEvent);
    // Stopping characters by force must not leave the robbery locked, so the start counter rises
    // to 2.
    EXPECT_EQ(robbery->m_started, 2);
}

TEST_F(RobberyTest, TheGunsEventsPlayTheMuzzleAndPutTheBubbleOverHim) {
    plat::ObjectPool::RegisterTemplate("DialogAnim", [](plat::Transform* parent) {
        return plat::Engine::Get().CreateObject("DialogAnim", parent);
    });
    plat::GameObject* robber = plat::Engine::Get().CreateObject("Robber");
    robber->transform()->SetPosition({2, 0, 3});
    auto* gun = robber->AddComponent<GunEvent>();
    gun->m_effect =
        plat::Engine::Get().CreateObject("Muzzle")->AddComponent<plat::ParticleSystem>();
    gun->m_effect->Stop();
    gun->MoveShoot();  // no second effect: nothing
    EXPECT_FALSE(gun->m_effect->isPlaying());
    gun->Shoot();
    EXPECT_TRUE(gun->m_effect->isPlaying());
    plat::GameObject* bubble = gun->ShowTalk();
    ASSERT_TRUE(bubble);
    // The bubble hangs 3 units above the robber: (2, 0, 3) becomes (2, 3, 3). The robber was never
    // turned, so the 45 and 305 degrees below are the bubble's own angles.
    plat::test::ExpectNear(bubble->transform()->position(), {2, 3, 3});
    const Vec3 e = bubble->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 45, 0.01f);
    EXPECT_NEAR(e.y, 305, 0.01f);
}

}  // namespace
}  // namespace mh
