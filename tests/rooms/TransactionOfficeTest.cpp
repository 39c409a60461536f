// The teller room: places, formulas, the day, hire and fire, robberies and
// the money that reaches the cash.

#include "rooms/TransactionOffice.h"

#include <cstdint>
#include <map>

#include "core/EventManager.h"
#include "rooms/TransactionOfficeFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

using test::TellerRoomFixture;

class TellerRoom : public TellerRoomFixture {
  protected:
    /// The first customer standing at a counter slot being served.
    AICustomer* WaitForServed(float seconds = 60) {
        // The search does not stop at a match, so if two customers are being served in the same
        // frame, the later one in the list is returned. If the time runs out, the result is null
        // and the caller has to check it.
        AICustomer* served = nullptr;
        RunUntil(
            [&] {
                for (AICustomer* c : ActiveCustomers())
                    if (c->m_isTrans && !c->m_isAtm) served = c;
                return served != nullptr;
            },
            seconds);
        return served;
    }
};

TEST_F(TellerRoom, MoneyFlowsOverGameDaysWithHiredTellers) {
    LoadTellerWorld();
    ASSERT_TRUE(office);
    ASSERT_TRUE(room);
    HireTeller(0);
    HireTeller(1);
    gm->m_deltatime = gm->m_startDeltatime = 20;  // a day in 72 s
    const auto coins = FlyCoin::CoinsCredited();
    const BigNumber before = player->m_BTotalMoneyIncome;
    const int day = player->m_Day;
    int servedOnFirstDay = -1;
    // The limit is 60 frames times 72 s times 4, or 17,280 frames: four days of time for three
    // changes of day.
    for (int frame = 0; frame < 60 * 72 * 4 && player->m_Day < day + 3; ++frame) {
        Step();
        // The -1 lets this run once, at the first change of day. The count kept there separates
        // the first day from the later ones, so a room that works just one day fails.
        if (servedOnFirstDay < 0 && player->m_Day > day)
            servedOnFirstDay = office->m_customersServed;
    }
    EXPECT_GT(servedOnFirstDay, 3);
    EXPECT_GT(office->m_customersServed, servedOnFirstDay);  // the next days serve too
    EXPECT_GT(FlyCoin::CoinsCredited(), coins);
    EXPECT_TRUE(player->m_BTotalMoneyIncome.IsBiggerAndNotEquals(before));
}

// With equal loads world 1 picks counter 1 and world 2 picks counter 0. A hired counter goes
// before one without a teller, and with nobody hired the answer is counter 0.
TEST_F(TellerRoom, CountersAreSpreadByLoadWithTheWorldsTieBreak) {
    struct Case {
        int world;
        std::vector<bool> hired;
        int expected;
    };
    for (const Case& c :
         {Case{1, {true, true}, 1}, Case{2, {true, true}, 0}, Case{1, {true, false}, 0},
          Case{2, {false, true}, 1}, Case{1, {false, false}, 0}}) {
        LoadTellerWorld(c.world);
        // The room is put to rest so that no real customer joins a counter and changes the loads
        // being compared.
        office->m_isWorking = false;
        office->NightTime();
        for (int i = 0; i < kCounters; ++i) {
            office->m_arrEmployeeIsActive[i] = c.hired[i];
            office->m_listStaff[i]->gameObject()->SetActive(true);
        }
        AICustomer* who = reinterpret_cast<AICustomer*>(office);  // only compared
        EXPECT_EQ(office->GetId(who, true), c.expected) << "world " << c.world;
        if (c.hired[0] && c.hired[1]) {
            // The next one goes to the other, now less loaded counter.
            EXPECT_EQ(office->GetId(who, true), 1 - c.expected);
        }
        // The pointer is not a real customer, so it has to leave the lists before the room runs
        // again and might use what it points to.
        office->RemoveCustomer(who);
    }
}

TEST_F(TellerRoom, ChairsMachinesAndCountersAreTakenAndFreedThroughTheOffice) {
    LoadTellerWorld();
    office->m_isWorking = false;
    office->NightTime();
    // Stand-ins, only compared.
    AICustomer* a = reinterpret_cast<AICustomer*>(office);
    AICustomer* b = reinterpret_cast<AICustomer*>(room);
    int chair = -1;
    EXPECT_EQ(office->GetPointChair(a, chair), nullptr) << "no sofa bought";
    EXPECT_EQ(chair, -1);
    EXPECT_FALSE(office->CanQueueAtAtm()) << "no machine bought";

    // One sofa brings three chairs, so the chairs at index 0 to 2 can now be handed out, lowest
    // free one first.
    office->UpgradeObject(UPGRADE_NAME::Customers_Sofa, 1, nullptr);
    office->UpgradeObject(UPGRADE_NAME::Customers_ATM, 1, nullptr);
    EXPECT_EQ(office->GetPointChair(a, chair), office->m_listChairPoint[0]);
    EXPECT_EQ(chair, 0);
    int other = -1;
    EXPECT_EQ(office->GetPointChair(b, other), office->m_listChairPoint[1]);
    EXPECT_EQ(other, 1);
    office->FreeChair(0, a);
    office->FreeChair(7, a);  // no such chair: nothing
    int again = -1;
    office->GetPointChair(a, again);
    EXPECT_EQ(again, 0) << "the freed chair is the first free one again";

    EXPECT_TRUE(office->CanQueueAtAtm());
    // The second argument picks the queue: false is the cash machine, true a counter. The machine
    // takes two, so the first still leaves room and the second closes the queue.
    office->GetId(a, false);
    EXPECT_TRUE(office->CanQueueAtAtm()) << "one waiting";
    office->GetId(b, false);
    EXPECT_FALSE(office->CanQueueAtAtm()) << "two waiting at the machine";

    EXPECT_FALSE(office->HasCustomersAtCounter(0));
    office->GetId(a, true);
    EXPECT_TRUE(office->HasCustomersAtCounter(0));
    // Valid counters are 0 and 1. Asking for 2 has to answer false and not read past the list.
    EXPECT_FALSE(office->HasCustomersAtCounter(kCounters));
    // A single call takes a customer out of the counter, the machine queue and its chair, so a
    // leaving customer needs no separate FreeChair.
    office->RemoveCustomer(a);
    office->RemoveCustomer(b);
    EXPECT_FALSE(office->HasCustomersAtCounter(0));
    EXPECT_TRUE(office->CanQueueAtAtm());
    EXPECT_EQ(office->GetPointChair(a, chair), office->m_listChairPoint[0]) << "all chairs freed";
}

TEST_F(TellerRoom, ServingTimeAndPaymentFollowTheRules) {
    LoadTellerWorld();
    office->m_timeTransaction = 5;
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::PRODUCTION_SPEED_INCREASED)] = 0.5;
    // The speed bonus divides the time instead of being subtracted: 5 / (1 + 0.5) = 3.333 s.
    // Subtracting half would give 2.5.
    EXPECT_NEAR(office->GetTimeTransacition(), 3.333f, 1e-3f);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::PRODUCTION_SPEED_INCREASED)] = 0;
    office->m_income.m_base = BigNumber(10, 0);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::INCOME_INCREASED)] = 0.5;
    // The income bonus multiplies: 10 * (1 + 0.5) = 15.
    EXPECT_NEAR(office->GetMoneyTransaction(true).GetDoubleValue(), 15, 1e-6);
    // A new value on every call: callers may change it.
    BigNumber a = office->GetMoneyTransaction(false);
    a.Times(2);
    // Doubling `a` made it 30. If both calls shared one value, this would read 30 instead of 15.
    EXPECT_NEAR(office->GetMoneyTransaction(false).GetDoubleValue(), 15, 1e-6);
}

TEST_F(TellerRoom, TheCashMachineServesInHalfTheTimeAndPaysHalf) {
    LoadTellerWorld();
    office->UpgradeObject(UPGRADE_NAME::Customers_ATM, 1, nullptr);
    office->m_timeTransaction = 4;
    office->m_income.m_base = BigNumber(10, 0);
    // No teller: only the machine serves, so every payment is the machine's.
    AICustomer* c = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (AICustomer* a : ActiveCustomers())
                if (a->m_isTrans && a->m_isAtm) c = a;
            return c != nullptr;
        },
        240))
        << "no customer chose the machine";
    const BigNumber before = player->GetDayIncomeByRoom(TypeEarning::Income_ByCustomer);
    int frames = 0;
    // Counts frames from the start of service to its end: 4 s halved are 2 s, or about 120 frames,
    // with 3 frames of tolerance. The limit of 600 keeps a service that never ends from hanging
    // the test.
    while (c->m_isTrans && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 2.0, 0.05) << "half of the 4 s at a counter";
    // A condition that is never true turns RunUntil into a plain wait. One second is enough, since
    // a payment arrives half a second after the service.
    RunUntil([] { return false; }, 1);  // the coin lands
    BigNumber paid = player->GetDayIncomeByRoom(TypeEarning::Income_ByCustomer);
    paid.Minus(before);
    EXPECT_DOUBLE_EQ(paid.GetDoubleValue(), 5) << "half of the 10 a counter pays";
}

TEST_F(TellerRoom, ACounterShowsItsLedFromTheFourthPurchaseAndAddsTheValueOfEachLevelBought) {
    LoadTellerWorld();
    // A second strip piece: the fourth purchase lights the first, later ones the second.
    plat::GameObject* second = plat::Engine::Get().CreateObject("Led2", office->transform());
    second->AddComponent<MeshRenderer>();
    // A reference, not a copy, so the added piece becomes part of the office's own strip.
    auto& strip = office->m_listChairLed[0].m_listChairLed;
    strip.push_back(second->AddComponent<ChairLED>());
    plat::GameObject* counterObj = plat::Engine::Get().CreateObject("Counter");
    auto* counter = counterObj->AddComponent<mh::UpgradeObject>();
    counter->m_UpgradeName = UPGRADE_NAME::Customers_TheCounter;
    counter->m_id = 0;
    // The value at index L is 2 to the power L: 1, 2, 4 and so on. No two sums of different levels
    // are equal, so a skipped or doubled level shows up in the total.
    for (int L = 0; L <= 6; ++L) counter->m_BValueUpgrade.push_back(BigNumber(1 << L, 0));
    office->m_income.m_base = BigNumber(0, 0);
    double expected = 0;
    // Traced: level 1 adds nothing, level 2 adds 4, level 3 adds 8 for a total of 12, and level 6
    // ends at 124. The first light is on at level 4 alone and gives way to the second from level
    // 5.
    for (int level = 1; level <= 6; ++level) {
        office->UpgradeObject(UPGRADE_NAME::Customers_TheCounter, level, counter);
        if (level >= 2) expected += 1 << level;  // the first purchase opens the counter
        EXPECT_DOUBLE_EQ(office->m_income.m_base.GetDoubleValue(), expected) << "level " << level;
        EXPECT_EQ(strip[0]->gameObject()->activeSelf(), level == 4) << "level " << level;
        EXPECT_EQ(strip[1]->gameObject()->activeSelf(), level >= 5) << "level " << level;
    }
}

/// Counts arrivals; no car, no customer.
struct CountingArrivals : ICustomerArrivals {
    int arrivals = 0;
    void SpawnCustomerCarMoveIn() override { ++arrivals; }
    void SpawnCarOut() override {}
    bool SkipParking() const override { return false; }
    bool CheckCanParking(AICustomer*) override { return false; }
    void RemoveCustomerParking(AICustomer*) override {}
    plat::Transform* PointGate() const override { return nullptr; }
};

// The size of a burst follows the open slots, not the hired tellers: 0, 1 and 2 open counters
// bring 1, 2 and 3 arrivals. Nobody is hired here, which shows that opening a slot is enough.
TEST_F(TellerRoom, ABurstBringsOneCustomerMoreThanTheOpenCountersThenPauses) {
    for (int open : {0, 1, 2}) {
        SCOPED_TRACE(open);
        LoadTellerWorld();
        for (int id = 0; id < open; ++id)
            room->SetCanHireEmployees(Employees_Type::Customers_Officer, id, true);
        ASSERT_EQ(room->GetTotalEmployeeCanHire(), open);
        CountingArrivals arrivals;
        office->m_arrivals = &arrivals;
        office->m_timeSpawnCustomer = 30;
        // Stops the spawning that the load began, so the burst started on the next line is the
        // only one counted.
        office->NightTime();
        office->SpawnCustomerCar(true, 0);
        // Arrivals come 1 to 2 s apart: a burst of n is over within 2n s.
        RunUntil([] { return false; }, 2.0f * (open + 1) + 1);
        EXPECT_EQ(arrivals.arrivals, open + 1) << "the burst";
        // With two counters open the first wait is 2 * 3 + 1 = 7 s, so at most 27 s have passed
        // since the burst began. That is still inside the pause of 30 s.
        RunUntil([] { return false; }, 20);
        EXPECT_EQ(arrivals.arrivals, open + 1) << "the pause";
        // Another 12 s bring the wait after the burst to more than 30 s, so the pause is over and
        // new arrivals must have come.
        RunUntil([] { return false; }, 12);
        EXPECT_GT(arrivals.arrivals, open + 1) << "the next burst";
        // The counter object lives for one pass of the loop. Spawning is stopped first and the
        // pointer cleared next, so the office cannot call it after it is gone.
        office->NightTime();
        office->m_arrivals = nullptr;
    }
}

TEST_F(TellerRoom, PaymentLandsHalfASecondAfterServiceAsCustomerIncome) {
    LoadTellerWorld();
    HireTeller(0);
    AICustomer* c = WaitForServed();
    ASSERT_TRUE(c);
    const BigNumber before = player->GetDayIncomeByRoom(TypeEarning::Income_ByCustomer);
    const auto coins = FlyCoin::CoinsCredited();
    ASSERT_TRUE(RunUntil([&] { return !c->m_isTrans; }, 10));
    // Checked in the frame where the service ends: the payment is on its way but not yet credited.
    EXPECT_EQ(FlyCoin::CoinsCredited(), coins);  // the coin is still rising
    RunUntil([&] { return FlyCoin::CoinsCredited() > coins; }, 0.6f);
    // Exactly one coin per service. The wait of 0.6 s leaves a margin over the half second, yet is
    // too short to hide a much later payment.
    EXPECT_EQ(FlyCoin::CoinsCredited(), coins + 1);
    EXPECT_TRUE(
        player->GetDayIncomeByRoom(TypeEarning::Income_ByCustomer).IsBiggerAndNotEquals(before));
}

TEST_F(TellerRoom, FiringATellerMidServiceSendsTheCustomerOutUnpaidAndFreesTheCounter) {
    LoadTellerWorld();
    HireTeller(0);
    AICustomer* c = WaitForServed();
    ASSERT_TRUE(c);
    // The slot is remembered before the firing, because the checks below still need to know which
    // counter the customer stood at.
    const int counter = c->m_idSlot;
    const auto coins = FlyCoin::CoinsCredited();
    room->OnFireEmployees(Employees_Type::Customers_Officer, counter);
    EXPECT_FALSE(c->m_isTrans);
    EXPECT_TRUE(c->m_movingOutSlot);
    // An index of -1 means the customer is in no place of that counter's list, so the next one can
    // move up.
    EXPECT_EQ(office->IndexInCounter(counter, c), -1);
    EXPECT_FALSE(room->CheckIsHire(Employees_Type::Customers_Officer, counter));
    // It reaches the exit and the pool; no coin was paid for it.
    EXPECT_TRUE(RunUntil([&] { return !c->isActiveAndEnabled(); }, 30));
    // One more second after the customer is gone, longer than a payment needs to land, so a late
    // coin would be seen.
    Step(60);
    EXPECT_EQ(FlyCoin::CoinsCredited(), coins);
}

TEST_F(TellerRoom, NightSendsWaitingCustomersHomeAndTheTellerFollows) {
    LoadTellerWorld();
    HireTeller(0);
    // One hired teller serves one customer at a time, so with three in the bank at least one is
    // not being served when night falls.
    ASSERT_TRUE(RunUntil([&] { return ActiveCustomers().size() >= 3; }, 60));
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_FALSE(office->m_isWorking);
    // The night event acts at once, without a step in between: each customer is either still being
    // served or already on its way out.
    for (AICustomer* c : ActiveCustomers())
        EXPECT_TRUE(c->m_isTrans || c->m_movingOutSlot) << "a waiting customer stayed";
    AIStaff* teller = office->m_listStaff[0];
    // The teller leaves once its list is empty or after 10 s.
    EXPECT_TRUE(
        RunUntil([&] { return teller->m_movingOutBank || !teller->isActiveAndEnabled(); }, 11));
}

TEST_F(TellerRoom, AtNightATellerWaitsForItsLastCustomersButNoLongerThanTenSeconds) {
    for (float leavesAt : {3.0f, 10.0f}) {
        SCOPED_TRACE(leavesAt);
        LoadTellerWorld(2);  // world 1's first day keeps its tellers for the tutorial
        // Service takes one second, so real customers are done quickly and the teller's waiting
        // depends on the one placed below.
        office->m_timeTransaction = 1;
        HireTeller(0);
        AIStaff* teller = office->m_listStaff[0];
        ASSERT_TRUE(RunUntil([&] { return teller->isActiveAndEnabled(); }, 30));
        RunUntil([] { return false; }, 2);
        // A stand-in that stays at counter 0 until the test takes it away.
        AICustomer* last = reinterpret_cast<AICustomer*>(room);
        office->GetId(last, true);
        ASSERT_TRUE(office->HasCustomersAtCounter(0));
        EventManager::TriggerEvent(GameEvents::NightTime);
        // Two ways to leave: at 3 s the customer is taken away before the limit, at 10 s it stays
        // and the limit decides. In the second case the teller must still be there at 9.5 s and be
        // leaving by 10.5 s.
        const bool timeout = leavesAt >= AIStaff::kNightWait;
        RunUntil([] { return false; }, timeout ? 9.5f : leavesAt);
        EXPECT_FALSE(teller->m_movingOutBank) << "left with a customer at its counter";
        if (!timeout) office->RemoveCustomer(last);
        EXPECT_TRUE(RunUntil([&] { return teller->m_movingOutBank; }, timeout ? 1.0f : 0.2f));
        // In the early case this is a second removal and changes nothing. In the late one it
        // clears the made-up customer before the next load.
        office->RemoveCustomer(last);
    }
}

TEST_F(TellerRoom, ACustomerTakesAChairWhenThreeStandAtItsCounter) {
    for (int standing : {2, 3}) {
        SCOPED_TRACE(standing);
        LoadTellerWorld(2);
        CountingArrivals arrivals;  // no customer but the test's own
        office->m_arrivals = &arrivals;
        // Nobody finishes within the test, so no standing place becomes free by itself.
        office->m_timeTransaction = 1000;
        office->UpgradeObject(UPGRADE_NAME::Customers_Sofa, 1, nullptr);
        HireTeller(0);
        AIStaff* teller = office->m_listStaff[0];
        ASSERT_TRUE(RunUntil([&] { return teller->isActiveAndEnabled(); }, 30));
        ASSERT_TRUE(ActiveCustomers().empty());
        // Stand-ins, only compared, holding the counter's standing places.
        std::vector<AICustomer*> standIns;
        for (int k = 0; k < standing; ++k) {
            // Gives the addresses 1, 2 and 3: distinct and not null, which is all a comparison
            // needs. Nothing may read through them.
            standIns.push_back(reinterpret_cast<AICustomer*>(standIns.size() + 1));
            office->GetId(standIns.back(), true);
        }
        // Places count from 0, so two standing customers end at index 1 and three at index 2.
        ASSERT_EQ(office->IndexInCounter(0, standIns.back()), standing - 1);
        office->SpawnCustomer(1, "Customer");
        ASSERT_EQ(ActiveCustomers().size(), 1u);
        AICustomer* c = ActiveCustomers()[0];
        // The customer decides on its way in, so the test waits for either flag and then checks
        // that it is the right one.
        ASSERT_TRUE(RunUntil([&] { return c->m_movingToChair || c->m_movingToQueueSlot; }, 20));
        if (standing < 3) {
            EXPECT_TRUE(c->m_movingToQueueSlot) << "a standing place is free";
            EXPECT_EQ(c->m_idChair, -1);
        } else {
            EXPECT_TRUE(c->m_movingToChair);
            EXPECT_EQ(c->m_idChair, 0) << "the first chair of the sofa";
        }
        // The invented pointers have to go before the next load or step could treat them as
        // customers, and `arrivals` ends with this pass, so the office lets go of it too.
        for (AICustomer* s : standIns) office->RemoveCustomer(s);
        office->m_arrivals = nullptr;
    }
}

TEST_F(TellerRoom, ACustomerHeldInTheQueueLeavesUnhappyWhenItsPatienceRunsOut) {
    LoadTellerWorld(2);
    // The one teller stays busy, so customers behind the first are held until their patience of 4
    // s ends.
    office->m_timeTransaction = 1000;  // the first customer never finishes
    office->m_customerWaitTimeToSlot = 4;
    HireTeller(0);
    std::map<AICustomer*, int> waited;  // frames spent held, per customer
    AICustomer* left = nullptr;
    RunUntil(
        [&] {
            for (AICustomer* c : ActiveCustomers()) {
                // Adds one per check while the customer is held, and the checks are compared as
                // frames: 4 s are about 240, give or take 6. Time spent walking does not count.
                if (c->m_State == HUMAN_STATE::WAIT) ++waited[c];
                // Leaving alone is not enough: the customer must also show an emoji and have been
                // held, which rules out one that walks out for another reason.
                if (c->m_emoji.get() && c->m_movingOutSlot && waited[c] > 0) left = c;
            }
            return left != nullptr;
        },
        120);
    ASSERT_TRUE(left) << "nobody waited out their patience";
    EXPECT_NEAR(waited[left] / 60.0, 4.0, 0.1) << "held for its patience, then gone";
}

TEST_F(TellerRoom, ACustomerStopsForAnotherOnItsLayerAndWalksOnWhenTheWayClears) {
    LoadTellerWorld();
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return office->m_isWorking; }, 2));
    // Ends the office's spawning, so no other customer can get in the way of the one created next.
    office->StopAllCoroutines();  // this customer only
    office->SpawnCustomer(1, "Customer");
    ASSERT_EQ(ActiveCustomers().size(), 1u);
    AICustomer* c = ActiveCustomers()[0];
    // The walk to the entrance is called off before the new target is given, so that the customer
    // is in one walking state at a time.
    c->m_movingToQueue = false;
    c->MoveToSlot(0);
    Step(20);
    // Someone on the layer "Customer" steps in its way.
    plat::GameObject* other = plat::Engine::Get().CreateObject("Other");
    other->SetLayer(plat::LayerMask::NameToLayer("Customer"));
    other->AddComponent<plat::BoxCollider>()->size = {0.6f, 2.4f, 0.6f};
    const plat::Vec3 ahead = c->transform()->position() + c->transform()->forward() * 1.2f;
    other->transform()->SetPosition(ahead);
    ASSERT_TRUE(RunUntil([&] { return c->m_State == HUMAN_STATE::WAIT; }, 2));
    Step(40);  // brakes
    // The position is taken after 40 steps of braking. Taken at once, the rest of the slowing down
    // would look like movement while waiting.
    const plat::Vec3 held = c->transform()->position();
    Step(30);
    EXPECT_EQ(c->m_State, HUMAN_STATE::WAIT) << "on its way to the slot it waits for as long";
    EXPECT_LT(plat::Vec3::Distance(held, c->transform()->position()), 0.05f);
    other->SetActive(false);
    Step(2);
    EXPECT_EQ(c->m_State, HUMAN_STATE::MOVE);
    Step(20);
    EXPECT_GT(plat::Vec3::Distance(held, c->transform()->position()), 0.2f) << "walks on";

    // On the way to its counter's queue point it pauses 40 physics steps
    // once, then pushes on through.
    c->m_movingToSlot = false;
    c->m_movingToQueueSlot = true;
    other->transform()->SetPosition(c->transform()->position() + c->transform()->forward() * 1.2f);
    other->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return c->m_State == HUMAN_STATE::WAIT; }, 2));
    int waited = 0;
    while (c->m_State == HUMAN_STATE::WAIT && waited < 120) {
        Step();
        ++waited;
    }
    // The 40 steps of waiting and one more to notice the end give 41. The limit of 120 in the loop
    // ends it if the customer never moves on.
    EXPECT_NEAR(waited, 41, 2);
}

TEST_F(TellerRoom, ReplayingABoughtSofaFreesItsThreeChairs) {
    // A replay passes the saved level, which is 1 for a sofa not bought yet and 2 after its first
    // purchase. A purchase made during play passes 1 for the first one instead, so the two calls
    // count differently.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        LoadTellerWorld();
        plat::GameObject* sofaObj = plat::Engine::Get().CreateObject("Sofa");
        auto* sofa = sofaObj->AddComponent<mh::UpgradeObject>();
        sofa->m_UpgradeName = UPGRADE_NAME::Customers_Sofa;
        sofa->m_id = 0;
        office->StartSetupUpgradeObject(UPGRADE_NAME::Customers_Sofa, level, sofa);
        int taken = 0;
        // Four customers ask for at most three chairs. The fourth has to get null, which shows
        // that no chair is given twice.
        for (std::uintptr_t k = 1; k <= 4; ++k) {
            int chair = -1;
            if (office->GetPointChair(reinterpret_cast<AICustomer*>(k), chair)) ++taken;
        }
        EXPECT_EQ(taken, level >= 2 ? 3 : 0) << "a sofa never bought has no chair";
    }
}

// The end of a robbery reopens the room after checking the time of day, so the same event gives
// two results here.
TEST_F(TellerRoom, RobberyEndRestartsTheRoomOnlyByDay) {
    LoadTellerWorld();
    HireTeller(0);
    EventManager::TriggerEvent(GameEvents::StartEventRobbery);
    EXPECT_FALSE(office->m_isWorking);
    EventManager::TriggerEvent(GameEvents::EndEventRobbery);
    EXPECT_TRUE(office->m_isWorking);

    EventManager::TriggerEvent(GameEvents::StartEventRobbery);
    // Minutes count from midnight: 18:00 is minute 1080, so 1081 is just past closing time.
    RunToMinute(1081);  // the robbery outlasts 18:00
    EventManager::TriggerEvent(GameEvents::EndEventRobbery);
    EXPECT_FALSE(office->m_isWorking);
}

TEST_F(TellerRoom, ARobberyWhileServingEndsWithTheCustomerLeavingUnpaid) {
    LoadTellerWorld();
    HireTeller(0);
    AICustomer* c = WaitForServed();
    ASSERT_TRUE(c);
    const auto coins = FlyCoin::CoinsCredited();
    EventManager::TriggerEvent(GameEvents::StartEventRobbery);
    // The robbery freezes the service without finishing it. The customer is released, unpaid, when
    // the robbery ends and not when it starts.
    Step(600);  // ten seconds: far beyond the serving time
    EXPECT_EQ(FlyCoin::CoinsCredited(), coins);
    EventManager::TriggerEvent(GameEvents::EndEventRobbery);
    EXPECT_FALSE(c->m_isTrans);
    EXPECT_TRUE(c->m_movingOutSlot);
    EXPECT_EQ(office->IndexInCounter(c->m_idSlot, c), -1);
}

/// A walk-in parking lot that counts its places.
struct WalkInLot : ICustomerArrivals {
    int places = 0, carsOut = 0;
    void SpawnCustomerCarMoveIn() override {
        TransactionOffice::Find()->SpawnCustomer(1, "Customer");
    }
    void SpawnCarOut() override { ++carsOut; }
    bool SkipParking() const override { return true; }
    // The comma first counts the place and then returns true, so each customer is let in. `places`
    // is the number currently taken, not a limit.
    bool CheckCanParking(AICustomer*) override { return ++places, true; }
    void RemoveCustomerParking(AICustomer*) override { --places; }
    plat::Transform* PointGate() const override { return nullptr; }
};

TEST_F(TellerRoom, ACustomerFleeingARobberyFreesItsWalkInPlace) {
    LoadTellerWorld();
    WalkInLot lot;
    office->m_arrivals = &lot;
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return lot.places >= 1; }, 30));
    EventManager::TriggerEvent(GameEvents::StartEventRobbery);
    int fleeing = 0;
    // Each comparison adds 0 or 1. It is made right after the event, before any customer has had a
    // step to run away.
    for (AICustomer* c : ActiveCustomers()) fleeing += c->m_State == HUMAN_STATE::RUN_SCARE;
    EXPECT_GT(fleeing, 0);  // the entrance lies within 15 units of the exit
    RunUntil([&] { return ActiveCustomers().empty(); }, 30);
    EXPECT_TRUE(ActiveCustomers().empty());
    // Zero means that places taken and given back match. A customer that kept its place would
    // leave a positive number, one that gave it back twice a negative one.
    EXPECT_EQ(lot.places, 0);
    // The lot is a local variable, so the office must drop the pointer before the test ends.
    office->m_arrivals = nullptr;
}

TEST_F(TellerRoom, PooledCustomersIgnoreTheBus) {
    LoadTellerWorld();
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return ActiveCustomers().size() >= 1; }, 30));
    AICustomer* c = ActiveCustomers().front();
    // Despawning switches the customer off and keeps the object in the pool, so `c` can still be
    // read below.
    plat::ObjectPool::Despawn(c->gameObject());
    const int sadBefore = plat::ObjectPool::SpawnedCount("Sad1") +
                          plat::ObjectPool::SpawnedCount("Sad2") +
                          plat::ObjectPool::SpawnedCount("Sad3");
    // A pooled customer must not react to events: an emoji or a leaving state picked up now would
    // still be on it when it is spawned again.
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_FALSE(c->m_emoji);
    EXPECT_FALSE(c->m_movingOutSlot);
    EventManager::TriggerEvent(GameEvents::StartEventRobbery);
    EXPECT_FALSE(c->m_event);
    // At most one new emoji for each active customer is allowed. One more would have to come from
    // the pooled customer.
    EXPECT_LE(plat::ObjectPool::SpawnedCount("Sad1") + plat::ObjectPool::SpawnedCount("Sad2") +
                  plat::ObjectPool::SpawnedCount("Sad3"),
              sadBefore + static_cast<int>(ActiveCustomers().size()));
}

TEST_F(TellerRoom, TheSceneCheckReportsCountersWithoutSlots) {
    LoadTellerWorld();
    EXPECT_TRUE(office->CheckScene().empty());
    // Leaves one customer slot for two desks. Exactly one problem is expected, so the check must
    // not report the same gap under several names.
    office->m_CustomerListSlot.pop_back();
    auto problems = office->CheckScene();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("counter slots"), std::string::npos);
}

TEST_F(TellerRoom, ItemsRespectTheCapAndTheShelfShowsNineFiles) {
    LoadTellerWorld();
    // The appearance seeded ten of each; ten files: the tenth is hidden.
    ASSERT_EQ(office->m_listStuffSend.size(), 20u);
    int shownFiles = 0;
    // Room id 0 marks a file. The shelf has nine places, so the tenth file stays in the list but
    // is not shown.
    for (Stuff* s : office->m_listStuffSend)
        if (s->m_idRoom == 0 && s->gameObject()->activeSelf()) ++shownFiles;
    EXPECT_EQ(shownFiles, 9);
    // Only the file room open: files until 20 wait, then no more.
    gm->GetRoom<Room>(ROOM_TYPE::FileAssessment)->m_isOpen = true;
    gm->GetRoom<Room>(ROOM_TYPE::ObjectEvaluation)->m_isOpen = false;
    // Starting from ten files, the first ten calls fill up to 20 and the other five add nothing.
    for (int i = 0; i < 15; ++i) office->SendStuff();
    int files = 0;
    for (Stuff* s : office->m_listStuffSend) files += s->m_idRoom == 0;
    EXPECT_EQ(files, 20);
    // The oldest unclaimed item is claimed first.
    Stuff* first = office->GetObjStuff();
    ASSERT_TRUE(first);
    // Claiming marks the item but leaves it in the list, so the front is still the same item after
    // the call. A second claim has to go by m_isGet to skip it.
    EXPECT_EQ(first, office->m_listStuffSend.front());
    EXPECT_TRUE(first->m_isGet);
    gm->GetRoom<Room>(ROOM_TYPE::FileAssessment)->m_isOpen = false;
    const size_t n = office->m_listStuffSend.size();
    office->SendStuff();  // neither room open: no item
    EXPECT_EQ(office->m_listStuffSend.size(), n);
}

}  // namespace
}  // namespace mh
