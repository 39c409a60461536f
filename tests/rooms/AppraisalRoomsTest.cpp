/*
 * Plays the file and object appraisal rooms in a simulated back office, from an item on a room's
 * pile to its end as paid, shredded or stored. A test loads the office first, then hires
 * assessors, delivers items and lets time run until a counter or flag shows the expected step or a
 * time limit expires. Other tests cover the good-or-bad draw at the counter, the visible part of
 * the pile, the sharing of the microscope and the values that upgrades add. The rooms' counters
 * and the income totals are the shared state most checks read.
 */
#include "rooms/AppraisalRoomsFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh::test {
namespace {

using AppraisalRooms = AppraisalRoomsFixture;

TEST_F(AppraisalRooms, AGoodFileIsWorkedAndPaidAsFileIncome) {
    LoadBackOffice();
    HireAndStart(files, 0);
    // Income is read before the delivery, so the check measures only what this item added.
    const BigNumber before = Income(TypeEarning::Income_ByFileAssessment);
    Deliver(files, true);
    EXPECT_EQ(files->m_listObjStuff.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return files->m_itemsPaid == 1; }, 30)) << "the file was not paid";
    EXPECT_TRUE(files->m_listObjStuff.empty());
    // The predicate never holds, so RunUntil lets its whole limit pass. The item is counted as
    // paid before its money is expected in the income.
    RunUntil([] { return false; }, 1);  // the coin lands
    BigNumber paid = Income(TypeEarning::Income_ByFileAssessment);
    // Minus changes paid in place, leaving just the difference.
    paid.Minus(before);
    EXPECT_DOUBLE_EQ(paid.GetDoubleValue(), 10);
    EXPECT_EQ(files->m_numWork, 0);
    EXPECT_FALSE(files->m_listAppraiser[0]->m_isWorking);
}

TEST_F(AppraisalRooms, ABadFileIsShreddedUnpaid) {
    LoadBackOffice();
    HireAndStart(files, 0);
    const BigNumber before = Income(TypeEarning::Income_ByFileAssessment);
    AIAppraiser* a = files->m_listAppraiser[0];
    Deliver(files, false);
    bool sawShredder = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The shredder flag describes a trip, so it is latched at each poll; reading it once
            // the item counts as shredded could miss it.
            sawShredder = sawShredder || a->m_movingToPaperShredder;
            return files->m_itemsShredded == 1;
        },
        30));
    EXPECT_TRUE(sawShredder);
    // The extra second gives a wrongly started payment time to show up in the income.
    RunUntil([] { return false; }, 1);
    EXPECT_EQ(files->m_itemsPaid, 0);
    EXPECT_DOUBLE_EQ(Income(TypeEarning::Income_ByFileAssessment).GetDoubleValue(),
                     before.GetDoubleValue());
}

TEST_F(AppraisalRooms, AnObjectIsPaidAsObjectIncomeGoodOrBad) {
    LoadBackOffice();
    HireAndStart(objects, 0);
    const BigNumber before = Income(TypeEarning::Income_ByObjectEvaluation);
    Deliver(objects, true);
    // A bad object still pays here, unlike a bad file: two items at 10 each give the 20 below.
    Deliver(objects, false);
    ASSERT_TRUE(RunUntil([&] { return objects->m_itemsPaid == 2; }, 60));
    RunUntil([] { return false; }, 1);
    BigNumber paid = Income(TypeEarning::Income_ByObjectEvaluation);
    paid.Minus(before);
    EXPECT_DOUBLE_EQ(paid.GetDoubleValue(), 20);
    EXPECT_TRUE(objects->m_canScope) << "the microscope is free after its job";
}

TEST_F(AppraisalRooms, AJobArrivingWhileAllAreBusyIsTakenByTheFirstToFinish) {
    LoadBackOffice();
    HireAndStart(files, 0);
    Deliver(files, true);
    AIAppraiser* a = files->m_listAppraiser[0];
    // The second file must arrive while the only assessor already holds the first, otherwise it
    // would be claimed at once and never wait in m_numWork.
    ASSERT_TRUE(RunUntil([&] { return a->m_curObjStuff != nullptr; }, 30));
    Deliver(files, true);
    EXPECT_EQ(files->m_numWork, 1) << "nobody free: the job stays counted";
    bool backAtDesk = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The walk to the desk matters only between the two payments. After the second one no
            // job is left, and going back is allowed.
            if (files->m_itemsPaid == 1 && a->m_movingToRoom) backAtDesk = true;
            return files->m_itemsPaid == 2;
        },
        40));
    EXPECT_FALSE(backAtDesk) << "it takes the next job without returning to its desk";
}

TEST_F(AppraisalRooms, FiredOnTheWayToThePileHandsTheJobBackToAnother) {
    LoadBackOffice();
    HireAndStart(files, 0);
    HireAndStart(files, 1);
    AIAppraiser* a = files->m_listAppraiser[0];
    AIAppraiser* b = files->m_listAppraiser[1];
    // Both must be set up before the delivery, so that either can claim the file and the other is
    // free to take it over.
    ASSERT_TRUE(RunUntil([&] { return a->m_isSetup && b->m_isSetup; }, 5));
    Deliver(files, true);
    // The test does not depend on which assessor is chosen. If neither is on its way, fetcher
    // falls to b and the assertion below stops the test.
    AIAppraiser* fetcher = a->m_movingToReceive ? a : b;
    AIAppraiser* other = fetcher == a ? b : a;
    ASSERT_TRUE(fetcher->m_movingToReceive);
    files->FireEmployee(fetcher->m_id);
    // No time passes between the firing and this check, so the handover has to happen inside
    // FireEmployee.
    EXPECT_TRUE(other->m_movingToReceive) << "the job went to the other assessor";
    ASSERT_TRUE(RunUntil([&] { return files->m_itemsPaid == 1; }, 30));
}

TEST_F(AppraisalRooms, FiredWhileWorkingEarnsNothingAndLeavesNoGhost) {
    LoadBackOffice();
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    Deliver(objects, true);
    // Holding an item while no longer walking to work means the assessor is at its work place with
    // the job under way.
    ASSERT_TRUE(RunUntil([&] { return a->m_curObjStuff && !a->m_movingToWork; }, 30));
    // The item is remembered before the firing, so it can be checked without going through the
    // fired assessor.
    Stuff* held = a->m_curObjStuff;
    // A false m_canScope means the microscope is taken. Either way it must be free after the
    // firing; the value only selects the failure message.
    const bool atScope = !objects->m_canScope;
    objects->FireEmployee(0);
    EXPECT_FALSE(held->gameObject()->activeSelf()) << "the item went back to its pool";
    EXPECT_TRUE(objects->m_canScope) << (atScope ? "the microscope was freed" : "never taken");
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(objects->m_itemsPaid, 0);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "it walked out";
}

TEST_F(AppraisalRooms, TheMicroscopeHasAtMostOneHolder) {
    LoadBackOffice();
    // With three work places, index 2 is the microscope.
    objects->m_listPosWork.resize(3);
    int scopes = 0;
    for (int seed = 0; seed < 20; ++seed) {
        plat::Random::InitState(seed);
        // The microscope is released for each seed, so every pair of requests starts with it
        // available.
        objects->m_canScope = true;
        int a = objects->GetSlotWorkID(0), b = objects->GetSlotWorkID(1);
        EXPECT_FALSE(a == 2 && b == 2) << "seed " << seed;
        scopes += (a == 2) + (b == 2);
    }
    // Without this check the test would also pass if the microscope were never handed out.
    EXPECT_GT(scopes, 0);
}

TEST_F(AppraisalRooms, NightDuringAJobFinishesItFasterThenLeaves) {
    LoadBackOffice();
    HireAndStart(files, 0);
    AIAppraiser* a = files->m_listAppraiser[0];
    // A job of 10 s at five times the speed takes 2 s, which fits the limit of 3 below; at normal
    // speed it would not.
    files->m_processTime = 10;
    Deliver(files, true);
    ASSERT_TRUE(RunUntil([&] { return a->m_curObjStuff && !a->m_movingToWork; }, 30));
    // The flag changes before the event is raised, so a handler that reads it already sees night.
    gm->m_isDay = false;
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(a->m_isWorking) << "a working assessor finishes first";
    ASSERT_TRUE(RunUntil([&] { return files->m_itemsPaid == 1; }, 3)) << "5x faster: 2 s";
    EXPECT_TRUE(a->m_movingOutBank);
}

TEST_F(AppraisalRooms, PileLayoutShowsTheFirstRowsOnly) {
    LoadBackOffice();
    std::vector<Stuff*> pile;
    // Thirteen files are one more than the pile shows, and with nobody hired none is taken away.
    for (int i = 0; i < 13; ++i) pile.push_back(Deliver(files, true));
    EXPECT_EQ(files->m_numWork, 13) << "no assessor at work: jobs stay counted";
    auto shown = [](const std::vector<Stuff*>& l) {
        int n = 0;
        for (Stuff* s : l) n += s->m_curObjStuff && s->m_curObjStuff->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(pile), 12);
    EXPECT_FALSE(pile[12]->m_curObjStuff->activeSelf());
    // Taking one item leaves 12, and all of them must be visible, so the formerly hidden file has
    // to move up into a shown place.
    files->GetObjStuff();
    EXPECT_EQ(shown(files->m_listObjStuff), 12);

    std::vector<Stuff*> objs;
    // Objects show two rows of three: indices 0 to 5 are visible and index 6 starts the hidden
    // third row.
    for (int i = 0; i < 7; ++i) objs.push_back(Deliver(objects, true));
    EXPECT_TRUE(objs[5]->m_curObjStuff->activeSelf());
    EXPECT_FALSE(objs[6]->m_curObjStuff->activeSelf()) << "the third row is hidden";
}

TEST_F(AppraisalRooms, BaseStatsSetTheRatesTheCountersDrawWith) {
    LoadBackOffice();
    // The fraction tells the two rooms apart: files cut 62.7 down to 62, while objects keep it.
    player->m_arrBaseStats[ToInt(BaseStats::BaseRateSuccessFile)] = BigNumber(62.7, 0);
    player->m_arrBaseStats[ToInt(BaseStats::BaseRateSuccessObject)] = BigNumber(62.7, 0);
    files->GameAppear();
    objects->GameAppear();
    EXPECT_FLOAT_EQ(files->m_rateAccept, 62);
    EXPECT_FLOAT_EQ(objects->m_rateAccept, 62.7f);
    // The counter keeps its own copy of each rate, at index 0 for files and 1 for objects.
    EXPECT_FLOAT_EQ(office->m_rateAccept[0], 62);
    EXPECT_FLOAT_EQ(office->m_rateAccept[1], 62.7f);
}

TEST_F(AppraisalRooms, TheOutcomeIsDrawnWhenTheItemIsLeftAtTheCounter) {
    LoadBackOffice();
    player->m_arrBaseStats[ToInt(BaseStats::BaseRateSuccessFile)] = BigNumber(62.7, 0);
    player->m_arrBaseStats[ToInt(BaseStats::BaseRateSuccessObject)] = BigNumber(62.7, 0);
    files->GameAppear();
    objects->GameAppear();
    ShelfHolds(0, 0);
    office->m_rateAccept[0] = files->m_rateAccept;
    office->m_rateAccept[1] = objects->m_rateAccept;
    // Seeds whose first draw of [0, 100) is 62 and 63.
    auto seedDrawing = [](int value) {
        // The loop has no upper bound, so the value must be one the draw can give, 0 to 99.
        for (int seed = 1;; ++seed) {
            plat::Random::InitState(seed);
            if (plat::Random::Range(0, 100) == value) return seed;
        }
    };
    struct Case {
        int draw, room;
        bool good;
    };
    // A draw is good when it lies below the rate. 62 is not below 62, so the file is bad, but it
    // is below 62.7, so the object is good; 63 fails both and 61 passes for files.
    for (const Case& c : {Case{62, 0, false}, Case{62, 1, true}, Case{63, 0, false},
                          Case{63, 1, false}, Case{61, 0, true}}) {
        // The search has already used up the first draw, so the seed is set again to make
        // SpawnStuff receive it.
        plat::Random::InitState(seedDrawing(c.draw));
        office->SpawnStuff(c.room);
        const Stuff* s = office->m_listStuffSend.back();
        EXPECT_EQ(s->m_isSuccess, c.good)
            << "draw " << c.draw << (c.room ? " object" : " file") << " (files 62, objects 62.7)";
        EXPECT_EQ(s->m_curObjStuff->name(),
                  std::string(c.room ? "Object" : "File") + (c.good ? "Good" : "Bad"));
    }
}

TEST_F(AppraisalRooms, EachItemGoesFromTheCounterToItsOutcome) {
    struct Case {
        int room;
        bool good;
        const char* outcome;
    };
    for (const Case& c : {Case{0, true, "paid"}, Case{0, false, "shredded"},
                          Case{1, true, "stored"}, Case{1, false, "paid"}}) {
        SCOPED_TRACE(std::string(c.room ? "object " : "file ") + (c.good ? "good" : "bad"));
        // Every case reloads the office, because the wait below expects the three outcome counters
        // to add up to exactly 1.
        LoadBackOffice();
        ShelfHolds(0, 0);
        // With the vault open a good object is stored and earns nothing, whereas the earlier
        // object test, which does not open it, expects payment.
        gm->GetRoom<Room>(ROOM_TYPE::Vault)->m_isOpen = true;
        // The two rooms have different types, so one arm is cast to the common base for the
        // conditional to compile.
        AppraisalControl* room = c.room ? static_cast<AppraisalControl*>(objects) : files;
        HireAndStart(room, 0);
        Room* ir = gm->GetRoom<Room>(ROOM_TYPE::Intern);
        // The item starts at the counter instead of on the room's pile, so an intern is hired to
        // carry it over. The slot is opened before the hire.
        ir->SetCanHireEmployees(Employees_Type::Intern_Intern, 0, true);
        ir->OnHireEmployees(Employees_Type::Intern_Intern, 0);
        interns->StartMoveWorking();
        Step(5);
        const TypeEarning kind = room->traits().earning;
        const double before = Income(kind).GetDoubleValue();
        // Draws run from 0 to 99, so a rate of 100 makes each one good and 0 makes each one bad,
        // whatever the seed.
        office->m_rateAccept[c.room] = c.good ? 100 : 0;
        office->SpawnStuff(c.room);  // what a served customer leaves
        ASSERT_TRUE(RunUntil(
            [&] { return room->m_itemsPaid + room->m_itemsShredded + room->m_itemsStored == 1; },
            60));
        RunUntil([] { return false; }, 1);
        const std::string outcome = room->m_itemsPaid     ? "paid"
                                    : room->m_itemsStored ? "stored"
                                                          : "shredded";
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(Income(kind).GetDoubleValue() > before, outcome == "paid");
        EXPECT_TRUE(office->m_listStuffSend.empty());
        EXPECT_TRUE(room->m_listObjStuff.empty());
    }
}

TEST_F(AppraisalRooms, DeskReplayAndPurchasesAddTheBoughtValues) {
    LoadBackOffice();
    plat::GameObject* o = plat::Engine::Get().CreateObject("Desk");
    auto* desk = o->AddComponent<mh::UpgradeObject>();
    desk->m_UpgradeName = UPGRADE_NAME::FileAssessment_OfficeDesk;
    desk->m_id = 1;
    // Entries 0 to 5 hold 1, 2, 4, 8, 16 and 32, so a sum reveals which entries were added. Entry
    // 0 is a placeholder and must not count.
    for (int L = 0; L <= 5; ++L) desk->m_BValueUpgrade.push_back(BigNumber(1 << L, 0));
    struct Case {
        int level;
        bool slotOpen;
        double added;
    };
    // The purchase from level 1 to 2 opens the slot and adds no income. At level 4 the purchases
    // made at levels 2 and 3 add entries 2 and 3, giving 12.
    for (Case c : {Case{1, false, 0}, Case{2, true, 0}, Case{4, true, 4 + 8}}) {
        files->m_income.m_base = BigNumber(0, 0);
        files->StartSetupUpgradeObject(UPGRADE_NAME::FileAssessment_OfficeDesk, c.level, desk);
        InfoEmployee* slot =
            files->m_room->GetInfoEmployees(Employees_Type::FileAssessment_Assessor, 1);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->m_canHire, c.slotOpen) << "level " << c.level;
        EXPECT_DOUBLE_EQ(files->m_income.m_base.GetDoubleValue(), c.added) << "level " << c.level;
    }
    desk->m_UpgradeName = UPGRADE_NAME::FileAssessment_Cabin;
    files->m_income.m_base = BigNumber(0, 0);
    files->StartSetupUpgradeObject(UPGRADE_NAME::FileAssessment_Cabin, 3, desk);
    EXPECT_DOUBLE_EQ(files->m_income.m_base.GetDoubleValue(), 2 + 4)
        << "the entries of the purchases of levels 1 and 2, never the placeholder";
    // The level passed is the one being left, so 3 adds entry 3, worth 8, to the 6 already there.
    files->UpgradeObject(UPGRADE_NAME::FileAssessment_Cabin, 3, desk);
    EXPECT_DOUBLE_EQ(files->m_income.m_base.GetDoubleValue(), 6 + 8);
}

TEST_F(AppraisalRooms, AClaimDuringSetUpIsNotLost) {
    LoadBackOffice();
    HireAndStart(files, 0);
    AIAppraiser* a = files->m_listAppraiser[0];
    ASSERT_TRUE(RunUntil([&] { return a->gameObject()->activeSelf(); }, 3));
    // The assessor is visible but not yet set up, which is the short window this test needs.
    ASSERT_FALSE(a->m_isSetup);
    Deliver(files, true);  // arrives in the set-up's first frames
    EXPECT_EQ(files->m_numWork, 1) << "not claimed yet";
    ASSERT_TRUE(RunUntil([&] { return files->m_itemsPaid == 1; }, 30)) << "taken once set up";
}

TEST_F(AppraisalRooms, NoItemOnThePileIsNoJob) {
    LoadBackOffice();
    HireAndStart(files, 0);
    AIAppraiser* a = files->m_listAppraiser[0];
    ASSERT_TRUE(RunUntil([&] { return a->m_isSetup; }, 5));
    files->m_numWork = 1;  // a count with nothing on the pile
    // The assessor is sent off on the false count alone; finding no item, it must return to its
    // desk without working.
    a->OnStartMoveWorking();
    ASSERT_TRUE(RunUntil([&] { return a->m_movingToRoom; }, 30));
    EXPECT_FALSE(a->m_isWorking);
    EXPECT_EQ(files->m_itemsPaid + files->m_itemsShredded, 0);
}

}  // namespace
}  // namespace mh::test
