#include "rooms/AppraisalRoomsFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh::test {
namespace {

class Interns : public AppraisalRoomsFixture {
  protected:
    void SetUp() override {
        LoadBackOffice();
        ShelfHolds(0, 0);
    }
    AIIntern* intern(int i) const { return interns->m_listIntern[i]; }
};

TEST_F(Interns, AFileLeftAtACounterIsCarriedWorkedAndPaid) {
    HireIntern(0);
    HireAndStart(files, 0);
    Step(5);
    const BigNumber before = Income(TypeEarning::Income_ByFileAssessment);
    office->SpawnStuff(0);  // a served customer leaves a file: "SendStuff"
    ASSERT_EQ(office->m_listStuffSend.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 30));
    EXPECT_TRUE(office->m_listStuffSend.empty()) << "taken off the shelf";
    ASSERT_TRUE(RunUntil([&] { return files->m_itemsPaid + files->m_itemsShredded == 1; }, 30));
    RunUntil([] { return false; }, 1);
    EXPECT_EQ(files->m_itemsPaid == 1,
              Income(TypeEarning::Income_ByFileAssessment).IsBiggerAndNotEquals(before));
}

TEST_F(Interns, OnePassSendsTwoIdleInternsWithDifferentItemsToTheirRooms) {
    HireIntern(0);
    HireIntern(1);
    ASSERT_TRUE(
        RunUntil([&] { return intern(0)->m_movingToRoom && intern(1)->m_movingToRoom; }, 5));
    ShelfHolds(1, 1);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    ASSERT_TRUE(intern(0)->m_curObjStuff && intern(1)->m_curObjStuff);
    EXPECT_NE(intern(0)->m_curObjStuff, intern(1)->m_curObjStuff);
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 2; }, 40));
    EXPECT_EQ(files->m_listObjStuff.size(), 1u);
    EXPECT_EQ(objects->m_listObjStuff.size(), 1u);
    EXPECT_EQ(files->m_numWork, 1) << "ReceiveFile counted the job";
    EXPECT_EQ(objects->m_numWork, 1) << "ReceiveObject counted the job";
}

TEST_F(Interns, OnlyTheOpenRoomsItemsAreCarried) {
    gm->GetRoom(ROOM_TYPE::ObjectEvaluation)->m_isOpen = false;
    ShelfHolds(1, 2);
    HireIntern(0);
    HireIntern(1);
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(interns->m_itemsDelivered, 1);
    ASSERT_EQ(office->m_listStuffSend.size(), 2u);
    for (Stuff* s : office->m_listStuffSend) EXPECT_EQ(s->m_idRoom, 1) << "objects wait";
}

TEST_F(Interns, FiringAnInternOnItsWayLeavesTheItemForAnother) {
    HireIntern(0);
    HireIntern(1);
    ASSERT_TRUE(
        RunUntil([&] { return intern(0)->m_movingToRoom && intern(1)->m_movingToRoom; }, 5));
    ShelfHolds(1, 0);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    AIIntern* fetcher = intern(0)->m_curObjStuff ? intern(0) : intern(1);
    AIIntern* other = fetcher == intern(0) ? intern(1) : intern(0);
    Stuff* item = fetcher->m_curObjStuff;
    ASSERT_TRUE(item && fetcher->m_movingToCounter);
    interns->FireEmployee(fetcher->m_id);
    EXPECT_EQ(other->m_curObjStuff, item) << "the new pass gave the item to the other intern";
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 30));
    EXPECT_EQ(files->m_listObjStuff.size(), 1u);
}

TEST_F(Interns, FiringTheOnlyInternReleasesItsClaim) {
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return intern(0)->m_movingToRoom; }, 5));
    ShelfHolds(1, 0);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    Stuff* item = intern(0)->m_curObjStuff;
    ASSERT_TRUE(item);
    interns->FireEmployee(0);
    ASSERT_EQ(office->m_listStuffSend.size(), 1u);
    EXPECT_FALSE(item->m_isGet) << "not a ghost: the next intern may take it";
    EXPECT_FALSE(office->CheckEmptyStuff(0));
}

TEST_F(Interns, ACounterVisitWithoutAnItemFreesTheIntern) {
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return intern(0)->m_movingToRoom; }, 5));
    intern(0)->OnStartMoveWorking();  // nothing waits: the claim finds no item
    ASSERT_FALSE(intern(0)->m_curObjStuff);
    ASSERT_TRUE(RunUntil([&] { return intern(0)->m_movingToRoom; }, 20));
    EXPECT_FALSE(intern(0)->m_isWorking);
    ShelfHolds(1, 0);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    EXPECT_TRUE(intern(0)->m_curObjStuff) << "dispatched again";
}

TEST_F(Interns, AtNightfallTheyDeliverWhatTheyCarryThenLeave) {
    HireIntern(0);
    HireIntern(1);
    ASSERT_TRUE(
        RunUntil([&] { return intern(0)->m_movingToRoom && intern(1)->m_movingToRoom; }, 5));
    ShelfHolds(1, 0);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    AIIntern* walking = intern(0)->m_curObjStuff ? intern(0) : intern(1);
    AIIntern* resting = walking == intern(0) ? intern(1) : intern(0);
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(resting->m_movingOutBank) << "resting: leaves at once";
    EXPECT_TRUE(walking->m_movingToCounter) << "walking to the counters: goes on";
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 30));
    ASSERT_TRUE(RunUntil([&] { return walking->m_movingOutBank; }, 2)) << "then leaves";
}

TEST_F(Interns, WalkingSpeedAddsTheBonusesAndIsCappedAtFour) {
    interns->m_speedMove = 0;
    HireIntern(0);
    Step(3);
    plat::GameObject* o = plat::Engine::Get().CreateObject("Coffee");
    auto* coffee = o->AddComponent<mh::UpgradeObject>();
    coffee->m_UpgradeName = UPGRADE_NAME::Intern_CoffeMachine;
    coffee->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(150, 0), BigNumber(100, 0)};
    interns->UpgradeObject(UPGRADE_NAME::Intern_CoffeMachine, 1, coffee);
    EXPECT_FLOAT_EQ(interns->m_speedMove, 150);
    EXPECT_NEAR(interns->GetSpeedValue(), 2.5, 1e-6);
    EXPECT_FLOAT_EQ(intern(0)->m_navmeshAgent->speed, 2.5f) << "applied at once";
    interns->UpgradeObject(UPGRADE_NAME::Intern_CoffeMachine, 2, coffee);
    EXPECT_NEAR(interns->GetSpeedValue(), 3.5, 1e-6);
    interns->m_speedMove = 400;
    interns->OnUpgradeSpeedMove();
    EXPECT_FLOAT_EQ(intern(0)->m_navmeshAgent->speed, 4) << "capped";
}

}  // namespace
}  // namespace mh::test
