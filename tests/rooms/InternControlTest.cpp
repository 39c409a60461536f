/*
 * Follows interns through their round: resting, walking to the counters for a waiting item,
 * carrying it to the file or object room and going back. A SendStuff event or SpawnStuff starts a
 * pass that hands waiting items to idle interns, and the tests then run frames until a flag or a
 * counter shows the stage they want. An item claimed by an intern must end up delivered, or free
 * for another when its intern is taken away. The manager's avatar works by the same rules as an
 * extra intern.
 */
#include "characters/AIManager.h"
#include "core/CardManager.h"
#include "platform/Pool.h"
#include "rooms/AppraisalRoomsFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh::test {
namespace {

class Interns : public AppraisalRoomsFixture {
  protected:
    void SetUp() override {
        LoadBackOffice();
        // The arguments are the number of files and of objects. With an empty shelf nobody is sent
        // off until the test itself puts something there.
        ShelfHolds(0, 0);
    }
    AIIntern* intern(int i) const { return interns->m_listIntern[i]; }
    /// At its resting place with nothing to do.
    bool Resting(const AIIntern* i) const {
        // The resting place is tested for null before its position is read, so an intern without
        // one simply counts as not resting.
        return i->isActiveAndEnabled() && !i->m_isWorking && !i->m_movingToRoom &&
               !i->m_movingToCounter && !i->m_movingOutBank && i->m_roomPos &&
               plat::Vec3::Distance(i->transform()->position(), i->m_roomPos->position()) < 0.3f;
    }
    /// The hand models shown, by name.
    static std::vector<std::string> InHand(const AIIntern* i) {
        std::vector<std::string> out;
        for (const plat::GameObject* h : i->m_arrObjTake)
            if (h->activeSelf()) out.push_back(h->name());
        return out;
    }

    /// A manager card assigned to the intern room by day: the room spawns
    /// the pooled avatar, which carries an intern behaviour as the game's does.
    AIManager* AssignAvatar() {
        // The template must be registered before the card is assigned, because the room spawns the
        // avatar from the pool during OnAssign.
        plat::ObjectPool::RegisterTemplate("Manager", [this](plat::Transform* parent) {
            plat::Scene& s = *plat::Engine::Get().activeScene();
            plat::GameObject* o = s.CreateObject("Manager", parent);
            AIIntern* behaviour = nullptr;
            {
                plat::CreationBatch batch;
                auto* agent = o->AddComponent<plat::NavAgent>();
                agent->speed = 3.5f;
                agent->radius = 0.3f;
                auto* avatar = o->AddComponent<AIManager>();
                avatar->m_model = s.CreateObject("Model", o->transform());
                // One object carries both behaviours: AIManager for strolling and idling, AIIntern
                // for the errands. The tests check that the first stands still while the second is
                // on a trip.
                behaviour = o->AddComponent<AIIntern>();
            }
            Hands(s, behaviour, {"FileGood", "FileBad", "ObjectGood", "ObjectBad"});
            return o;
        });
        Room* r = gm->GetRoom<Room>(ROOM_TYPE::Intern);
        plat::Scene& s = *plat::Engine::Get().activeScene();
        // A reference into the room, not a copy, so the points set here are the ones OnAssign
        // finds. They have to be in place before that call.
        GroupManagerTrasform& p = r->m_ManagerTransform;
        p.m_posStartAssign = Point(s, "ManagerStart", {6, 0, -10}, nullptr);
        p.m_posOutBank = Point(s, "ManagerOut", {0, 0, -15}, nullptr);
        p.m_listPosOnRoom = {Point(s, "ManagerSpot", {4, 0, -10}, nullptr)};
        card.m_Room = CARD_ROOM::INTERN;
        r->OnAssign(&card);
        return r->m_AIManagerAssign.get();
    }
    // The room is given this card's address, so it is a member of the fixture and not a local of
    // AssignAvatar, which returns while the assignment goes on.
    Card card;
};

TEST_F(Interns, AFileLeftAtACounterIsCarriedWorkedAndPaid) {
    HireIntern(0);
    HireAndStart(files, 0);
    Step(5);
    // Read once the staff are in place and before the item exists, so any rise comes from this one
    // file.
    const BigNumber before = Income(TypeEarning::Income_ByFileAssessment);
    office->SpawnStuff(0);  // a served customer leaves a file: "SendStuff"
    ASSERT_EQ(office->m_listStuffSend.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 30));
    EXPECT_TRUE(office->m_listStuffSend.empty()) << "taken off the shelf";
    ASSERT_TRUE(RunUntil([&] { return files->m_itemsPaid + files->m_itemsShredded == 1; }, 30));
    // A condition that is never met makes RunUntil use up its whole limit, which gives a payment
    // time to arrive.
    RunUntil([] { return false; }, 1);
    // The file may be paid or shredded, so both outcomes are covered in one comparison: income
    // rises if it was paid and must not if it was shredded.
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
    // No frame has run since the event, so both claims were made in that single pass, and the next
    // check shows that they are not for the same item.
    ASSERT_TRUE(intern(0)->m_curObjStuff && intern(1)->m_curObjStuff);
    EXPECT_NE(intern(0)->m_curObjStuff, intern(1)->m_curObjStuff);
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 2; }, 40));
    EXPECT_EQ(files->m_listObjStuff.size(), 1u);
    EXPECT_EQ(objects->m_listObjStuff.size(), 1u);
    EXPECT_EQ(files->m_numWork, 1) << "ReceiveFile counted the job";
    EXPECT_EQ(objects->m_numWork, 1) << "ReceiveObject counted the job";
}

TEST_F(Interns, OnlyTheOpenRoomsItemsAreCarried) {
    // Closed before anyone is hired, so no pass can hand out an object while the room is still
    // open.
    gm->GetRoom<Room>(ROOM_TYPE::ObjectEvaluation)->m_isOpen = false;
    ShelfHolds(1, 2);
    HireIntern(0);
    HireIntern(1);
    RunUntil([] { return false; }, 20);
    // Of one file and two objects only the file moves, even with two interns free and the full 20
    // s to do it. The objects stay listed, to be carried another time.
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
    // Which of the two is chosen is not part of the rule, so the test finds the fetcher by its
    // claim.
    AIIntern* fetcher = intern(0)->m_curObjStuff ? intern(0) : intern(1);
    AIIntern* other = fetcher == intern(0) ? intern(1) : intern(0);
    Stuff* item = fetcher->m_curObjStuff;
    ASSERT_TRUE(item && fetcher->m_movingToCounter);
    interns->FireEmployee(fetcher->m_id);
    // No frame runs after the firing, so FireEmployee itself must release the claim and start the
    // new pass. If it waited for the next SendStuff, the item could lie there unclaimed.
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
    // With nobody left to take over, the item stays on the shelf and its mark has to be cleared. A
    // mark left set would keep it listed but out of reach of later interns.
    EXPECT_FALSE(item->m_isGet) << "not a ghost: the next intern may take it";
    EXPECT_FALSE(office->CheckEmptyStuff(0));
}

TEST_F(Interns, ACounterVisitWithoutAnItemFreesTheIntern) {
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return intern(0)->m_movingToRoom; }, 5));
    // Called directly, since a normal pass would not send an intern to an empty shelf. The intern
    // still walks to the counters and has to find its own way back to being idle.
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
    // Checked straight after the event, with no frame between: the intern without a claim turns to
    // leave, while the one with a claim keeps its course.
    EXPECT_TRUE(resting->m_movingOutBank) << "resting: leaves at once";
    EXPECT_TRUE(walking->m_movingToCounter) << "walking to the counters: goes on";
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 30));
    // The short limit matters: after the delivery the intern must leave directly and not go back
    // to its resting place first.
    ASSERT_TRUE(RunUntil([&] { return walking->m_movingOutBank; }, 2)) << "then leaves";
}

TEST_F(Interns, TheyCarryTheItemInHandAsItsModel) {
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return Resting(intern(0)); }, 10));
    ShelfHolds(0, 1);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    EXPECT_TRUE(InHand(intern(0)).empty()) << "nothing in hand on the way to the counters";
    // m_movingToAppraisal is set for the walk from the counters to the room, the part of the trip
    // on which the item is in hand.
    ASSERT_TRUE(RunUntil([&] { return intern(0)->m_movingToAppraisal; }, 20));
    EXPECT_EQ(InHand(intern(0)), std::vector<std::string>{"ObjectGood"});
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 20));
    EXPECT_TRUE(InHand(intern(0)).empty()) << "handed over";
}

TEST_F(Interns, TheManagerAvatarWorksAsAnExtraInternAskedLast) {
    HireIntern(0);
    AIManager* avatar = AssignAvatar();
    ASSERT_TRUE(avatar);
    AIIntern* extra = avatar->m_AIIntern;
    ASSERT_TRUE(extra && extra->enabled()) << "on duty in the intern room: it works as intern 0";
    EXPECT_EQ(extra->m_manager, avatar);
    ASSERT_TRUE(RunUntil([&] { return Resting(intern(0)) && Resting(extra); }, 15))
        << "each reaches a resting place of its own";
    EXPECT_GT(avatar->RunningCoroutines(), 0) << "resting, the avatar idles and strolls";

    ShelfHolds(1, 0);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    EXPECT_TRUE(intern(0)->m_curObjStuff) << "the hired intern is asked first";
    EXPECT_FALSE(extra->m_curObjStuff);
    // This puts an object on the shelf and starts a pass of its own, without an event. The hired
    // intern is already busy with the file, so the turn comes to the avatar.
    office->SpawnStuff(1);
    ASSERT_TRUE(extra->m_curObjStuff) << "then the avatar";
    EXPECT_EQ(avatar->RunningCoroutines(), 0) << "the trip stopped its strolling";
    EXPECT_FALSE(avatar->m_movingToRoom);
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 2; }, 40));
    EXPECT_EQ(objects->m_listObjStuff.size(), 1u);

    // This test changes the day flag as well as sending the event, and does so first, so whatever
    // runs on the event already finds it night.
    gm->m_isDay = false;
    EventManager::TriggerEvent(GameEvents::NightTime);
    ASSERT_TRUE(RunUntil([&] { return !avatar->m_model->activeSelf(); }, 30)) << "out of the bank";
    // The two kinds leave differently: a hired intern's whole object is switched off, but the
    // avatar's object stays active and only its model is hidden.
    EXPECT_TRUE(avatar->gameObject()->activeSelf()) << "only its model goes";
    EXPECT_FALSE(intern(0)->gameObject()->activeSelf());
}

TEST_F(Interns, AnAvatarTakenAwayOnItsWayGivesTheItemBack) {
    AIManager* avatar = AssignAvatar();
    AIIntern* extra = avatar->m_AIIntern;
    ASSERT_TRUE(RunUntil([&] { return Resting(extra); }, 15));
    ShelfHolds(1, 0);
    EventManager::TriggerEvent(GameEvents::SendStuff);
    Stuff* item = extra->m_curObjStuff;
    ASSERT_TRUE(item);
    // Waits until the item has been picked up. Taking the avatar away then means putting the item
    // back on the shelf, not just dropping a claim as when an intern is fired on its way there.
    ASSERT_TRUE(RunUntil([&] { return extra->m_movingToAppraisal; }, 20)) << "in hand";
    gm->GetRoom<Room>(ROOM_TYPE::Intern)->OnUnAssign();
    ASSERT_EQ(office->m_listStuffSend.size(), 1u) << "back on the shelf";
    EXPECT_EQ(office->m_listStuffSend[0], item);
    EXPECT_FALSE(item->m_isGet);
    // Both the item and its model must show again, or the next intern would be sent for something
    // nobody can see.
    EXPECT_TRUE(item->gameObject()->activeSelf() && item->m_curObjStuff->activeSelf());
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return interns->m_itemsDelivered == 1; }, 30))
        << "a hired intern carries it";
}

TEST_F(Interns, ACounterVisitWithoutAnItemAtNightfallLeaves) {
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return Resting(intern(0)); }, 10));
    intern(0)->OnStartMoveWorking();  // nothing waits: the claim finds no item
    // The night falls while the intern walks with no claim. It has no delivery to end its trip, so
    // finding nothing at the counters must be what lets it leave.
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(intern(0)->m_movingToCounter) << "on its way to the counters: goes on";
    ASSERT_TRUE(RunUntil([&] { return !intern(0)->gameObject()->activeSelf(); }, 30))
        << "finds nothing and leaves, not working for ever";
    EXPECT_FALSE(intern(0)->m_isWorking);
}

TEST_F(Interns, ASideTripTurnsAboutThereAndComesBackToRest) {
    HireIntern(0);
    ASSERT_TRUE(RunUntil([&] { return Resting(intern(0)); }, 10));
    intern(0)->MoveToWC();
    EXPECT_FALSE(intern(0)->m_movingToWc) << "no side-trip point: it stays";
    plat::Scene& s = *plat::Engine::Get().activeScene();
    // The same call that did nothing a moment ago now has a point to go to, which shows that the
    // missing point was the only thing holding it back.
    intern(0)->m_WCPos = Point(s, "WC", {-6, 0, -10}, nullptr);
    intern(0)->MoveToWC();
    ASSERT_TRUE(intern(0)->m_movingToWc);
    ASSERT_TRUE(RunUntil([&] { return !intern(0)->m_movingToWc; }, 10));
    EXPECT_LT(plat::Vec3::Distance(intern(0)->transform()->position(), {-6, 0, -10}), 0.3f);
    ASSERT_TRUE(RunUntil([&] { return intern(0)->m_movingToRoom; }, 3))
        << "after 2 s it heads back";
    ASSERT_TRUE(RunUntil([&] { return Resting(intern(0)); }, 15));
    // Resting alone would accept any resting place; this pins it to the intern's own spot at (-2,
    // 0, -8).
    EXPECT_LT(plat::Vec3::Distance(intern(0)->transform()->position(), {-2, 0, -8}), 0.3f);
}

TEST_F(Interns, AHiredInternReplayedAfterTheDayStartedComesIn) {
    // A world start by day: the room's day starts, then its cabins replay.
    interns->StartMoveWorking();
    ASSERT_FALSE(intern(1)->gameObject()->activeSelf());
    Room* r = gm->GetRoom<Room>(ROOM_TYPE::Intern);
    r->SetHireEmployees(Employees_Type::Intern_Intern, 1, true);  // as saved
    plat::GameObject* o = plat::Engine::Get().CreateObject("Cabin");
    auto* cabin = o->AddComponent<mh::UpgradeObject>();
    cabin->m_UpgradeName = UPGRADE_NAME::Intern_Cabin;
    cabin->m_id = 1;
    cabin->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(0, 0), BigNumber(10, 0)};
    // Replays level 2 of the cabin with id 1. The id picks intern 1, so intern 0 must stay away.
    interns->StartSetupUpgradeObject(UPGRADE_NAME::Intern_Cabin, 2, cabin);
    EXPECT_TRUE(intern(1)->gameObject()->activeSelf()) << "in today, not tomorrow";
    ASSERT_TRUE(RunUntil([&] { return Resting(intern(1)); }, 10));
    EXPECT_FALSE(intern(0)->gameObject()->activeSelf()) << "not hired";
}

TEST_F(Interns, WalkingSpeedAddsTheBonusesAndIsCappedAtFour) {
    interns->m_speedMove = 0;
    HireIntern(0);
    Step(3);
    plat::GameObject* o = plat::Engine::Get().CreateObject("Coffee");
    auto* coffee = o->AddComponent<mh::UpgradeObject>();
    coffee->m_UpgradeName = UPGRADE_NAME::Intern_CoffeMachine;
    // Entry i is the bonus that level i adds: level 1 gives 150 and level 2 another 100, 250 in
    // all. The speeds of 2.5 and 3.5 checked below fit 1 + total / 100.
    coffee->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(150, 0), BigNumber(100, 0)};
    interns->UpgradeObject(UPGRADE_NAME::Intern_CoffeMachine, 1, coffee);
    EXPECT_FLOAT_EQ(interns->m_speedMove, 150);
    EXPECT_NEAR(interns->GetSpeedValue(), 2.5, 1e-6);
    EXPECT_FLOAT_EQ(intern(0)->m_navmeshAgent->speed, 2.5f) << "applied at once";
    interns->UpgradeObject(UPGRADE_NAME::Intern_CoffeMachine, 2, coffee);
    EXPECT_NEAR(interns->GetSpeedValue(), 3.5, 1e-6);
    // 1 + 400 / 100 would be 5, above the cap of 4. The field is written directly here, so
    // OnUpgradeSpeedMove must be called to pass the new speed to the agents.
    interns->m_speedMove = 400;
    interns->OnUpgradeSpeedMove();
    EXPECT_FLOAT_EQ(intern(0)->m_navmeshAgent->speed, 4) << "capped";
}

}  // namespace
}  // namespace mh::test
