/*
 * Runs an assistant on a 30 by 30 floor with two rooms, drives it through StartAdd and game
 * events, and checks its position, its active flag and its number of running coroutines. SetUp
 * builds the event manager, the rooms and the game manager before the character, so they exist
 * when it starts. Both rooms begin closed, so a test that wants a stroll sets m_isOpen before
 * StartAdd. The coroutine count stands for the stroll: one while it strolls, none while it is
 * frozen or on its way out.
 */
#include "characters/AIAssistant.h"

#include <gtest/gtest.h>

#include "characters/CharacterFixture.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Random.h"
#include "rooms/Room.h"

namespace mh {
namespace {

using plat::Vec3;
using plat::test::Floor;

class AIAssistantTest : public plat::test::NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        plat::Random::InitState(5);
        BuildSurface({Floor(0, 0, 30, 30)});
        plat::Engine::Get().CreateObject("EventManager")->AddComponent<EventManager>();
        plat::GameObject* world = plat::Engine::Get().CreateObject("GameManager");
        for (ROOM_TYPE type : {ROOM_TYPE::Customers, ROOM_TYPE::DaySecurity}) {
            Room* room = world->AddComponent<Room>();
            room->m_type = type;
            rooms.push_back(room);
        }
        {
            // The room list is filled while the batch is still open, so the manager already has
            // both rooms when the batch closes.
            plat::CreationBatch batch;
            world->AddComponent<GameManager>()->m_listRoom = {rooms[0], rooms[1]};
        }
        assistant = test::SpawnCharacter<AIAssistant>({0, 0, 0}, 3, [&](AIAssistant& a) {
            a.m_PointOutBank = Point({-10, 0, 0});
            a.m_listposInRooms = {{ROOM_TYPE::Customers, {Point({5, 0, 5}), Point({8, 0, 5})}},
                                  {ROOM_TYPE::DaySecurity, {Point({-5, 0, 8})}}};
        });
        plat::Engine::Get().Step();  // the assistant starts and listens
    }
    plat::Transform* Point(const Vec3& at) {
        plat::Transform* t = plat::Engine::Get().CreateObject("Point")->transform();
        t->SetPosition(at);
        return t;
    }
    std::vector<Room*> rooms;
    AIAssistant* assistant = nullptr;
};

TEST_F(AIAssistantTest, WithNoOpenRoomItVanishesAtItsFirstStroll) {
    assistant->StartAdd();
    EXPECT_FALSE(assistant->gameObject()->activeSelf());
    // The morning does not bring it back; only being brought in again does.
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    EXPECT_FALSE(assistant->gameObject()->activeSelf());
}

TEST_F(AIAssistantTest, StrollsBetweenThePointsOfOpenRoomsOnly) {
    rooms[1]->m_isOpen = true;
    // Only DaySecurity is open, so its single point is returned and the two points of Customers
    // are left out.
    EXPECT_EQ(assistant->OpenPoints(), (std::vector<Vec3>{{-5, 0, 8}}));
    assistant->StartAdd();
    // Checked before any step: StartAdd itself moves the assistant from its spawn at the origin to
    // m_PointOutBank.
    plat::test::ExpectNear(assistant->transform()->position(), {-10, 0, 0}, 0.05f);
    EXPECT_EQ(assistant->RunningCoroutines(), 1);
    ASSERT_TRUE(RunUntil([&] { return assistant->wander().m_legsWalked >= 2; }, 60));
    EXPECT_TRUE(assistant->gameObject()->activeSelf());
    EXPECT_LE(assistant->RunningCoroutines(), 1);
}

TEST_F(AIAssistantTest, ARobberyAtNoonFreezesItAndItsEndResumesTheStroll) {
    rooms[0]->m_isOpen = true;
    assistant->StartAdd();
    RunSeconds(6);
    // Taken before the event, so the comparison five seconds later also catches any drift from a
    // late stop.
    const Vec3 at = assistant->transform()->position();
    EventManager::TriggerEvent(GameEvents::StartEventRobbery);
    EXPECT_EQ(assistant->currentClip(), "sit_down_scare");
    EXPECT_EQ(assistant->RunningCoroutines(), 0);
    RunSeconds(5);
    plat::test::ExpectNear(assistant->transform()->position(), at, 0.05f);
    EventManager::TriggerEvent(GameEvents::EndEventRobbery);
    EXPECT_EQ(assistant->RunningCoroutines(), 1);
    // The count is read after the robbery ends, so the wait below can only succeed through a leg
    // finished since then.
    const int legs = assistant->wander().m_legsWalked;
    ASSERT_TRUE(RunUntil([&] { return assistant->wander().m_legsWalked > legs; }, 20));
}

TEST_F(AIAssistantTest, AtNightItEndsAtTheDoorAndTheMorningStartsThereAgain) {
    rooms[0]->m_isOpen = true;
    assistant->StartAdd();
    RunSeconds(8);
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(assistant->movingOut());
    EXPECT_EQ(assistant->RunningCoroutines(), 0);
    ASSERT_TRUE(RunUntil([&] { return !assistant->movingOut(); }, 30));
    // At night it walks to the door, so it may stop a little short. The morning places it there
    // directly, hence the much tighter 0.05 further down.
    EXPECT_LT(Vec3::Distance(assistant->transform()->position(), {-10, 0, 0}), 0.75f);
    // Three more seconds show that arriving at the door does not start a new stroll or switch the
    // object off.
    RunSeconds(3);
    EXPECT_LT(Vec3::Distance(assistant->transform()->position(), {-10, 0, 0}), 0.75f);
    EXPECT_TRUE(assistant->gameObject()->activeSelf());

    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    plat::test::ExpectNear(assistant->transform()->position(), {-10, 0, 0}, 0.05f);
    EXPECT_EQ(assistant->RunningCoroutines(), 1);
    // Brought in twice (the morning and a purchase): still one stroll.
    assistant->StartAdd();
    EXPECT_EQ(assistant->RunningCoroutines(), 1);
}

}  // namespace
}  // namespace mh
