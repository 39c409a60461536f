/*
 * Checks the movement code of AIControl: which targets Navigate accepts, how OnResetAI works out
 * the speed, and how sitting takes the agent off and standing puts it back. TestCharacter replaces
 * the three bonus sources with plain fields, so a test sets research, card or intern, calls
 * OnResetAI and reads the result from the agent. The fixture's mesh is a 20 by 4 hall and a
 * separate 4 by 2 island, which gives both reachable and unreachable targets. Many checks follow a
 * call directly, without a step, because the effect must be immediate.
 */
#include "characters/AIControl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterFixture.h"
#include "core/GameManager.h"
#include "platform/NavigationFixture.h"
#include "rooms/Room.h"

namespace mh {
namespace {

using plat::Vec3;
using plat::test::ExpectNear;
using plat::test::Floor;
using test::FakeAnimator;

/// A character whose bonus sources the test sets.
class TestCharacter : public AIControl {
  public:
    // Navigate reaches this only when it accepts a target, so the counter tells an accepted call
    // from a refused one. The clip puts the fake animator in its "move" state.
    void OnNavigate() override {
        AIControl::OnNavigate();
        ++navigated;
        PlayClip(HUMAN_CLIP::move);
    }
    int navigated = 0;
    bool m_movingToSlot = false;  // a caller's move-to flag
    double research = 0, card = 0;
    std::optional<float> intern;
    const Room* cardRoom = nullptr;  // the room the card was asked for

  protected:
    // The requested name is ignored, so whichever research the speed rule asks for gets the same
    // value.
    double GetResearchValue(RESEARCH_NAME) const override { return research; }
    // The override has to be const, so the room is recorded through a const_cast; Spawn creates
    // the characters non-const, which makes the write valid. The expectation fails if the rule
    // asks for a different ability.
    double GetCardStat(const Room* room, CARD_ABILITY ability) const override {
        EXPECT_EQ(ability, CARD_ABILITY::MOVE_SPEED_INCREASED);
        const_cast<TestCharacter*>(this)->cardRoom = room;
        return card;
    }
    // An empty optional means there is no intern speed to apply, which differs from a speed of
    // zero.
    std::optional<float> GetInternSpeedValue() const override { return intern; }
};

class AIControlTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        // The hall, and an island to the north that no path reaches.
        BuildSurface({Floor(0, 0, 20, 4), Floor(0, 6, 4, 2)});
    }

    TestCharacter* Spawn(const Vec3& pos, float speed = 2, TypeAI type = TypeAI::Customer) {
        return test::SpawnCharacter<TestCharacter>(pos, speed,
                                                   [type](TestCharacter& c) { c.m_type = type; });
    }
    // The result is null when the animator is missing or of another type, so a test can assert on
    // it before using it.
    static FakeAnimator* Anim(AIControl* c) { return dynamic_cast<FakeAnimator*>(c->animator()); }
};

TEST_F(AIControlTest, CreationTakesTheAgentAndTheAnimatorOfTheModel) {
    TestCharacter* c = Spawn({0, 0, 0}, 2.5f);
    ASSERT_TRUE(c->m_navmeshAgent);
    ASSERT_TRUE(Anim(c));
    EXPECT_EQ(c->m_StartSpeed, 2.5f);
    EXPECT_EQ(c->m_CurSpeed, 2.5f);
    // This is the acceleration that OnResetAI puts back; the tests below disturb it and expect 8
    // again.
    EXPECT_EQ(c->m_StartAcceleration, 8);
    EXPECT_EQ(c->m_roomType, ROOM_TYPE::DEFAULT);
}

TEST_F(AIControlTest, NavigateFollowsOnlyCompletePaths) {
    TestCharacter* c = Spawn({-5, 0, 0});
    plat::NavAgent* agent = c->m_navmeshAgent;
    // Set by hand to show that a refused target leaves a caller's flag as it was.
    c->m_movingToSlot = true;
    c->Navigate({5, 0, 1});
    ASSERT_EQ(c->navigated, 1);
    EXPECT_EQ(Anim(c)->currentState(), "move");
    ExpectNear(agent->destination(), {5, 0, 1});

    // An island (partial path) and a point off the mesh: nothing changes.
    for (Vec3 target : {Vec3{0, 0, 6}, Vec3{0, 0, 30}}) {
        c->Navigate(target);
        EXPECT_EQ(c->navigated, 1);
        EXPECT_TRUE(agent->hasPath());
        ExpectNear(agent->destination(), {5, 0, 1});
        EXPECT_TRUE(c->m_movingToSlot);
    }

    // A complete path releases a stopped agent.
    agent->isStopped = true;
    c->Navigate({-5, 0, -1});
    EXPECT_EQ(c->navigated, 2);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10));
    EXPECT_LT(Vec3::Distance(c->transform()->position(), {-5, 0, -1}), 0.15f);
}

TEST_F(AIControlTest, NavigateOnAnInactiveCharacterDoesNotPutItOnTheMesh) {
    TestCharacter* c = Spawn({0, 0, 0});
    // With the agent off beforehand, the enabled() check below proves that Navigate switched it
    // on. The object is inactive, so the agent must still stay off the mesh and out of the
    // system's list.
    c->m_navmeshAgent->SetEnabled(false);
    c->gameObject()->SetActive(false);
    c->Navigate({5, 0, 0});  // an event handler on a pooled character
    EXPECT_TRUE(c->m_navmeshAgent->enabled());
    EXPECT_FALSE(c->m_navmeshAgent->isOnNavMesh());
    EXPECT_EQ(c->navigated, 0);
    EXPECT_TRUE(plat::NavigationSystem::Get().agents().empty());
}

TEST_F(AIControlTest, SpeedRuleByKind) {
    struct Case {
        TypeAI type;
        float editorSpeed;
        double research, card;
        std::optional<float> intern;
        bool hasRoom;
        float expected;
    };
    // Bonuses are added together before they scale the speed: an employee gets 2 * (1 + 0.2 + 0.1)
    // = 2.6, not 2 * 1.2 * 1.1 = 2.64. A forklift gets 2 * 1.4 = 2.8. An intern's value is a
    // speed, not a factor: 3.5 is taken as it is, 5.3 is held to 4.0, and research and card play
    // no part. Cars and managers keep their editor speed.
    const Case cases[] = {
        {TypeAI::Employee, 2, 0.2, 0.1, {}, true, 2.6f},
        {TypeAI::Employee, 2, 0.2, 0.1, {}, false, 2.4f},  // no room, no card
        {TypeAI::Forklift, 2, 0.3, 0.1, {}, true, 2.8f},
        {TypeAI::Customer, 2, 0.2, 0.1, {}, true, 2.4f},  // customers take no card
        {TypeAI::Intern, 2, 0.2, 0.1, 5.3f, true, 4.0f},
        {TypeAI::Intern, 2, 0.2, 0.1, 3.5f, true, 3.5f},
        {TypeAI::Intern, 2, 0.2, 0.1, {}, true, 2.0f},  // no intern room
        {TypeAI::Car, 2, 0.2, 0.1, {}, true, 2.0f},
        {TypeAI::Manager, 2, 0.2, 0.1, {}, true, 2.0f},
    };
    plat::GameObject* roomObj = plat::Engine::Get().CreateObject("Room");
    Room* room = roomObj->AddComponent<Room>();
    for (const Case& k : cases) {
        TestCharacter* c = Spawn({0, 0, 0}, k.editorSpeed, k.type);
        c->research = k.research;
        c->card = k.card;
        c->intern = k.intern;
        if (k.hasRoom) c->m_room = room;
        // A deliberately wrong value, so that reading 8 afterwards proves the reset wrote it.
        c->m_navmeshAgent->acceleration = 99;
        c->OnResetAI();
        EXPECT_NEAR(c->m_navmeshAgent->speed, k.expected, 1e-5f) << ToInt(k.type);
        EXPECT_EQ(c->m_navmeshAgent->acceleration, 8);
        // Applying the rule again does not compound.
        c->OnResetAI();
        EXPECT_NEAR(c->m_navmeshAgent->speed, k.expected, 1e-5f) << ToInt(k.type);
    }
}

TEST_F(AIControlTest, ASprintEndsWithTheNextReset) {
    TestCharacter* c = Spawn({0, 0, 0}, 2, TypeAI::Customer);
    c->research = 0.5;
    c->OnResetAI();
    // Research gives 2 * 1.5 = 3, which the sprint raises to 9, and the acceleration goes from 8
    // to 12. The reset must work from the start values, not from these, and must also bring the
    // disabled agent back onto the mesh.
    c->m_navmeshAgent->speed *= 3;  // fleeing
    c->m_navmeshAgent->acceleration *= 1.5f;
    c->m_navmeshAgent->SetEnabled(false);
    c->OnResetAI();
    EXPECT_TRUE(c->m_navmeshAgent->isOnNavMesh());
    EXPECT_NEAR(c->m_navmeshAgent->speed, 3, 1e-5f);
    EXPECT_EQ(c->m_navmeshAgent->acceleration, 8);
}

TEST_F(AIControlTest, TheCardRoomIsLookedUpThroughTheGameManager) {
    plat::GameObject* world = plat::Engine::Get().CreateObject("GameManager");
    Room* print = world->AddComponent<Room>();
    print->m_type = ROOM_TYPE::MoneyPrint;
    {
        plat::CreationBatch batch;
        GameManager* gm = world->AddComponent<GameManager>();
        gm->m_listRoom = {print};
    }
    TestCharacter* c = Spawn({0, 0, 0}, 2, TypeAI::Forklift);
    c->m_roomType = ROOM_TYPE::MoneyPrint;
    c->card = 0.25;
    // m_room is not set here, only m_roomType. The reset has to find the room in the manager's
    // list, ask for the card with it and keep it in m_room. The speed is then 2 * (1 + 0.25) =
    // 2.5.
    c->OnResetAI();
    EXPECT_EQ(c->cardRoom, print);
    EXPECT_EQ(c->m_room.get(), print);
    EXPECT_NEAR(c->m_navmeshAgent->speed, 2.5f, 1e-5f);
}

TEST_F(AIControlTest, AnimatorSpeedFollowsTheAgentSpeed) {
    // The three pairs lie on one line, 0.3 + speed * 0.7 / 1.5: a standing agent gives 0.3, 1.5
    // gives 1.0 and 3 gives 0.3 + 1.4 = 1.7.
    for (auto [agentSpeed, expected] :
         {std::pair{1.5f, 1.0f}, std::pair{3.0f, 1.7f}, std::pair{0.0f, 0.3f}}) {
        EXPECT_NEAR(AIControl::AnimatorSpeedFor(agentSpeed), expected, 1e-6f) << agentSpeed;
    }
    TestCharacter* c = Spawn({0, 0, 0}, 3);
    c->OnUpdateSpeedAnim(false);
    EXPECT_NEAR(Anim(c)->speed(), 1.7f, 1e-6f);
    // Passing true sets the animator to 1 whatever the agent's speed, which is still 3 here.
    c->OnUpdateSpeedAnim(true);
    EXPECT_EQ(Anim(c)->speed(), 1);
    // If the update still ran with the agent off, the speed of 3 would turn the animator back to
    // 1.7.
    c->m_navmeshAgent->SetEnabled(false);  // no agent on: the animator keeps its speed
    c->OnUpdateSpeedAnim(false);
    EXPECT_EQ(Anim(c)->speed(), 1);
}

TEST_F(AIControlTest, SitThenStandReturnsToTheExactPoint) {
    TestCharacter* c = Spawn({-3, 0, 0.5f});
    c->Navigate({2, 0, -0.5f});
    RunSeconds(1.3f);  // stop somewhere along the way
    // Taken partway along a path, so the point is not a round number. Standing up must restore it
    // exactly, which is why the later comparison uses equality and no tolerance.
    Vec3 stood = c->transform()->position();
    c->OnSitDown({4, 0, 1}, {0, 90, 0}, 0.3f);
    EXPECT_FALSE(c->m_navmeshAgent->isActiveAndEnabled());
    // The third argument is the seat's height and is added to the target's y, 0 + 0.3.
    ExpectNear(c->transform()->position(), {4, 0.3f, 1});
    EXPECT_NEAR(c->transform()->localEulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(Anim(c)->currentState(), "sit_down");
    RunSeconds(0.5f);
    ExpectNear(c->transform()->position(), {4, 0.3f, 1});  // no agent moves it
    c->OnStandUp();
    EXPECT_EQ(c->transform()->position(), stood);
    EXPECT_TRUE(c->m_navmeshAgent->isOnNavMesh());
    EXPECT_EQ(Anim(c)->currentState(), "idle_stand");
    EXPECT_EQ(Anim(c)->speed(), 1);
}

TEST_F(AIControlTest, WalkingOffASeatSnapsOntoTheMesh) {
    // A teller leaves its desk without standing up: the agent comes back on
    // 0.45 above the floor and must land on it, object and agent alike.
    TestCharacter* c = Spawn({0, 0, 0});
    c->OnSitDown({1, 0, 1}, {0, 0, 0}, 0.45f);
    c->m_navmeshAgent->SetEnabled(true);
    ExpectNear(c->transform()->position(), {1, 0, 1});
    EXPECT_EQ(c->m_navmeshAgent->nextPosition(), c->transform()->position());
    c->Navigate({1, 0, -1});
    ASSERT_TRUE(RunUntil([&] { return !c->m_navmeshAgent->hasPath(); }, 5));
    c->Navigate({1, 0, 1});
    ASSERT_TRUE(RunUntil([&] { return !c->m_navmeshAgent->hasPath(); }, 5));
    EXPECT_LT(Vec3::Distance(c->transform()->position(), {1, 0, 1}), 0.25f);
}

TEST_F(AIControlTest, ForwardPointProbesTheMeshWithinOneUnit) {
    TestCharacter* c = Spawn({0, 0, 0});
    c->transform()->SetRotation(plat::Quat::Euler(0, 90, 0));  // facing east
    // Starts at a value no probe would give, so a result left unwritten would show.
    Vec3 result{9, 9, 9};
    // 3 ahead lies on the floor.
    ASSERT_TRUE(c->GetForwardPoint({0, 0, 0}, 3, result));
    ExpectNear(result, {3, 0, 0});
    // 10.5 ahead lies 0.8 to 0.9 past the east edge (9.6 to 9.7): still within reach.
    ASSERT_TRUE(c->GetForwardPoint({0, 0, 0}, 10.5f, result));
    ExpectNear(result, {9.65f, 0, 0}, 0.06f);
    // 11.5 ahead is about 1.8 from the mesh: nothing.
    EXPECT_FALSE(c->GetForwardPoint({0, 0, 0}, 11.5f, result));
    // A failed probe does not leave the last hit in place: it writes zero, so callers must check
    // the return value before using the point.
    EXPECT_EQ(result, Vec3::zero());
}

TEST_F(AIControlTest, StopNavmeshHoldsTheCharacterWhereItIs) {
    TestCharacter* c = Spawn({-5, 0, 0}, 3);
    c->Navigate({5, 0, 0});
    RunSeconds(1);
    c->StopNavmesh();
    // Time for the agent to come to rest before its position is sampled. At a speed of 3, two
    // seconds of unbroken walking from -5 would have carried it past x = 0, so the check on held.x
    // tells a stop from a walk.
    RunSeconds(1);
    Vec3 held = c->transform()->position();
    RunSeconds(0.5f);
    ExpectNear(c->transform()->position(), held, 1e-3f);
    EXPECT_LT(held.x, 0);
    // A path without corners has a length of zero.
    EXPECT_NEAR(AIControl::CalculatePathDistance({}), 0, 0);
}

TEST_F(AIControlTest, CoSitDownPlacesAtTheEndOfTheFrame) {
    TestCharacter* c = Spawn({0, 0, 0});
    // Starts the coroutine from inside an Update, so that its wait for the end of the frame
    // finishes within the same Step. Clearing c afterwards makes it start only once.
    struct Starter : plat::Component {
        TestCharacter* c = nullptr;
        void Update() override {
            if (c) c->StartCoroutine(c->CoSitDown({2, 0, 1}, {0, 45, 0}));
            c = nullptr;
        }
    };
    auto* starter = plat::Engine::Get().CreateObject("Starter")->AddComponent<Starter>();
    starter->c = c;
    plat::Engine::Get().Step();
    // No height is passed, so the 0.3 comes from the default of CoSitDown.
    ExpectNear(c->transform()->position(), {2, 0.3f, 1});
    EXPECT_FALSE(c->m_navmeshAgent->isActiveAndEnabled());
    EXPECT_EQ(Anim(c)->currentState(), "sit_down");
}

}  // namespace
}  // namespace mh
