#include "characters/Wander.h"

#include <gtest/gtest.h>

#include <vector>

#include "characters/CharacterFixture.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Random.h"

namespace mh {
namespace {

using plat::Vec3;
using plat::test::Floor;

/// A character that wanders with a parameter set the test chooses and
/// records when its rests begin.
class Wanderer : public AIControl {
  public:
    Wanderer() : wander(*this, WanderParams::OilEngineer()) {}
    void OnNavigate() override {
        AIControl::OnNavigate();
        PlayClip(HUMAN_CLIP::move);
    }
    void Update() override {
        if (wander.Update() == Wander::Arrival::Room) legsAtRest.push_back(wander.m_legsWalked);
    }
    Wander wander;
    std::vector<int> legsAtRest;  ///< legs walked when each rest began
};

class WanderTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        plat::Random::InitState(11);
        BuildSurface({Floor(0, 0, 20, 20)});
    }
    plat::Transform* Point(const Vec3& at) {
        plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
        t->SetPosition(at);
        return t;
    }
    Wanderer* Spawn(WanderParams params = WanderParams::OilEngineer()) {
        auto* w = test::SpawnCharacter<Wanderer>({0, 0, 0}, 3);
        w->wander.SetParams(params);
        w->wander.m_listTargetTranform = {Point({6, 0, 6}), Point({-6, 0, 6}), Point({6, 0, -6}),
                                          Point({-6, 0, -6})};
        w->wander.m_roomPoint = Point({0, 0, 8});
        w->wander.m_PointOutBank = Point({-8, 0, 0});
        return w;
    }
};

TEST_F(WanderTest, RoundsWalkTheirLegsBetweenRests) {
    Wanderer* w = Spawn();
    w->wander.Begin();
    plat::test::ExpectNear(w->transform()->position(), {-8, 0, 0}, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return w->legsAtRest.size() >= 4; }, 900));
    EXPECT_LE(w->legsAtRest[0], 4);
    for (size_t i = 1; i < w->legsAtRest.size(); ++i) {
        const int legs = w->legsAtRest[i] - w->legsAtRest[i - 1];
        EXPECT_GE(legs, 3) << i;
        EXPECT_LE(legs, 9) << i;
    }
    // Never more than one routine of the loop at a time.
    EXPECT_LE(w->RunningCoroutines(), 1);
}

TEST_F(WanderTest, NoLegsLeftGoesStraightToTheRoomPointAndRestsThere) {
    WanderParams p = WanderParams::OilEngineer();
    p.startLegsMin = p.startLegsMax = 0;
    Wanderer* w = Spawn(p);
    w->wander.Begin();
    EXPECT_TRUE(w->wander.m_movingToRoom);
    EXPECT_FALSE(w->wander.m_movingRandom);
    EXPECT_EQ(w->RunningCoroutines(), 0);
    ASSERT_TRUE(RunUntil([&] { return !w->legsAtRest.empty(); }, 20));
    EXPECT_EQ(w->legsAtRest[0], 0);
    EXPECT_EQ(test::AnimOf(w)->currentState(), "idle_stand");
    EXPECT_EQ(w->RunningCoroutines(), 1);
}

TEST_F(WanderTest, TheRestWalkClearsTheWanderFlag) {
    // The last target lies on the way to the room point: with the flag left
    // set, passing it would start a leg in the middle of the rest walk.
    Wanderer* w = Spawn();
    w->wander.m_movingRandom = true;
    w->wander.m_CurrentTarget = {0, 0, 4};
    w->wander.m_Count = 0;
    w->wander.MoveRandom();
    EXPECT_FALSE(w->wander.m_movingRandom);
    EXPECT_TRUE(w->wander.m_movingToRoom);
    ASSERT_TRUE(RunUntil([&] { return !w->legsAtRest.empty(); }, 20));
    EXPECT_EQ(w->wander.m_legsWalked, 0);
    EXPECT_EQ(w->RunningCoroutines(), 1);  // the rest, nothing else
}

TEST_F(WanderTest, ANewRoundStopsTheOneRunning) {
    Wanderer* w = Spawn();
    w->wander.m_Count = 5;
    w->wander.MoveRandom();
    w->wander.MoveRandom();
    EXPECT_EQ(w->RunningCoroutines(), 1);

    // A target within reach of where the character stands fires during the
    // idle and starts the next round at once, still one at a time.
    w->wander.m_listTargetTranform = {Point({0, 0, 0.2f})};
    w->wander.MoveRandom();
    RunSeconds(0.1f);
    EXPECT_LE(w->RunningCoroutines(), 1);
    EXPECT_EQ(w->wander.m_legsWalked, 0);
}

TEST_F(WanderTest, TheGuidedDayRestsBriefly) {
    plat::GameObject* world = plat::Engine::Get().CreateObject("GameManager");
    GameManager* gm = nullptr;
    {
        plat::CreationBatch batch;
        gm = world->AddComponent<GameManager>();
        gm->m_PlayerInfo = plat::Engine::Get().CreateObject("Player")->AddComponent<PlayerInfo>();
    }
    plat::Engine::Get().Step();  // the state has loaded its day
    gm->m_idScene = 1;
    gm->m_PlayerInfo->m_Day = 3;
    WanderParams p = WanderParams::OilEngineer();
    p.startLegsMin = p.startLegsMax = 0;
    Wanderer* w = Spawn(p);
    w->wander.Begin();
    ASSERT_TRUE(RunUntil([&] { return !w->legsAtRest.empty(); }, 20));
    RunSeconds(0.2f);
    EXPECT_EQ(test::AnimOf(w)->currentState(), "stand_security_idle");  // the next leg's idle
}

TEST_F(WanderTest, WalkingOutEndsASeatedRest) {
    WanderParams p = WanderParams::EventEmployee();
    p.startLegsMin = p.startLegsMax = 0;
    Wanderer* w = Spawn(p);
    int outs = 0;
    w->wander.m_onOutReached = [&] { ++outs; };
    w->wander.Begin();
    ASSERT_TRUE(RunUntil([&] { return w->wander.m_resting; }, 20));
    EXPECT_EQ(test::AnimOf(w)->currentState(), "sit_down");
    EXPECT_NEAR(w->transform()->position().y, 0.6f, 1e-4f);

    w->wander.MoveOut();
    EXPECT_FALSE(w->wander.m_resting);
    EXPECT_TRUE(w->wander.m_movingOutBank);
    EXPECT_FALSE(w->wander.m_movingRandom || w->wander.m_movingToRoom);
    EXPECT_EQ(w->RunningCoroutines(), 0);
    ASSERT_TRUE(RunUntil([&] { return outs == 1; }, 20));
    RunSeconds(1);
    EXPECT_EQ(outs, 1);
}

TEST_F(WanderTest, ARoundWithoutTargetsCallsItsHook) {
    Wanderer* w = Spawn(WanderParams::Assistant());
    int none = 0;
    std::vector<Vec3> open;
    w->wander.m_candidates = [&] { return open; };
    w->wander.m_onNoTarget = [&] { ++none; };
    w->wander.MoveRandom();
    EXPECT_EQ(none, 1);
    EXPECT_FALSE(w->wander.m_movingRandom);
    EXPECT_EQ(w->RunningCoroutines(), 0);

    // With targets the assistant never rests: only legs.
    open = {{5, 0, 5}, {-5, 0, -5}};
    w->wander.MoveRandom();
    EXPECT_TRUE(w->wander.m_movingRandom);
    ASSERT_TRUE(RunUntil([&] { return w->wander.m_legsWalked >= 3; }, 120));
    EXPECT_TRUE(w->legsAtRest.empty());
    EXPECT_EQ(none, 1);
}

}  // namespace
}  // namespace mh
