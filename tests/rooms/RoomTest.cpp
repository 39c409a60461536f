/*
 * Tests how a room reads its table, computes income and cycle time, keeps staff, opens, reports
 * status and follows its manager card. Apart from the table test, which builds a bare room, the
 * tests load a small world through RoomWorld; its tables are empty, so they put in staff rows,
 * prices and levels by hand. Scene objects are added in the callback given to Load, while the
 * scene is being built, and state is changed after it returns. FakeController and the recorded
 * payments show what a room passed on, and PlayerPrefs shows what it saved. A reload replaces the
 * scene, so rooms, cards and staff rows have to be fetched or added again.
 */
#include <gtest/gtest.h>

#include "core/FileManagers.h"
#include "rooms/RoomFixture.h"

namespace mh {
namespace {

using test::FakeController;
using test::RoomWorld;

// ---- upgrade table ----------------------------------------------------------------------------

TEST(RoomTable, RowsFillThePerLevelListsBehindAPlaceholder) {
    // This test has no fixture, so it clears the engine itself before building a bare room.
    plat::Engine::Reset();
    auto* roomObj = plat::Engine::Get().CreateObject("Room");
    auto* room = roomObj->AddComponent<Room>();
    auto add = [&](UPGRADE_NAME name, int id) {
        auto* o = plat::Engine::Get().CreateObject("Obj", roomObj->transform());
        auto* obj = o->AddComponent<UpgradeObject>();
        obj->m_UpgradeName = name;
        obj->m_id = id;
        return obj;
    };
    UpgradeObject* sofaA = add(UPGRADE_NAME::Customers_Sofa, 0);
    UpgradeObject* sofaB = add(UPGRADE_NAME::Customers_Sofa, 0);  // same name and id
    UpgradeObject* sofa1 = add(UPGRADE_NAME::Customers_Sofa, 1);
    UpgradeObject* atm = add(UPGRADE_NAME::Customers_ATM, 0);
    // Runs once the four objects are in place with their names and ids, by which the rows below
    // are matched.
    room->Init();

    using N = UPGRADE_NAME;
    // Traced by object: the sofa rows 1, 2, 2 give prices 0, 100, 250, and the ATM rows 1, 3, 0
    // give 0, 5, 7. The level 0 row and the row without an object kind fill no list.
    room->LoadTableRows({
        {N::Customers_Sofa, 0, 1, BigNumber(100, 0), BigNumber(1, 0), "Sofa", "first"},
        {N::Customers_Sofa, 0, 2, BigNumber(200, 0), BigNumber(2, 0), "", ""},
        {N::Customers_Sofa, 0, 2, BigNumber(250, 0), BigNumber(3, 0), "", ""},  // duplicate
        {N::Customers_ATM, 0, 1, BigNumber(5, 0), BigNumber(1, 0), "", ""},
        {N::Customers_ATM, 0, 3, BigNumber(7, 0), BigNumber(2, 0), "", ""},  // skips 2
        {N::Customers_ATM, 0, 0, BigNumber(9, 0), BigNumber(9, 0), "", ""},  // malformed
        {N::Default, 0, 1, BigNumber(1, 0), BigNumber(1, 0), "", ""},        // no object
    });

    // Both objects with this name and id get the full lists. A row does not stop at the first
    // match.
    for (UpgradeObject* sofa : {sofaA, sofaB}) {
        ASSERT_EQ(sofa->m_BPrice.size(), 3u);
        EXPECT_EQ(sofa->m_BPrice[0].number, 0);
        EXPECT_EQ(sofa->m_BPrice[1].number, 100);
        EXPECT_EQ(sofa->m_BPrice[2].number, 250) << "the later row of a level wins";
        EXPECT_EQ(sofa->m_BValueUpgrade[2].number, 3);
        // The placeholder and the titled level 1 row. The level 2 rows have empty titles and add
        // no entry.
        ASSERT_EQ(sofa->m_ListTitle.size(), 2u);
        EXPECT_EQ(sofa->m_ListTitle[0], "");
        EXPECT_EQ(sofa->m_Title, "Sofa");
    }
    // Id 1 has no rows, so not even the placeholder is added.
    EXPECT_TRUE(sofa1->m_BPrice.empty());
    ASSERT_EQ(atm->m_BPrice.size(), 3u) << "a skipped level appends at the next index";
    EXPECT_EQ(atm->m_BPrice[2].number, 7);
    // The raw rows are all kept, including the duplicate and the two that filled nothing.
    EXPECT_EQ(room->_listInfo.size(), 7u);
}

// ---- the income and cycle-time rules ----------------------------------------------------------

class IncomeRule : public RoomWorld {};

// Follows one cached value through each reason to recompute it. Research is changed before each
// read, so the number shows whether the cache was kept: at research 1.0 a kept cache still says
// 150, a rebuilt one 100 × (1 + 1.0) = 200.
TEST_F(IncomeRule, RebuildsWhenAskedWhileNotAboveTheBaseAndAfterAnInvalidation) {
    Load(1, [](plat::Scene& s) { s.CreateObject("Tech")->AddComponent<TechnologyControl>(); });
    auto* tech = TechnologyControl::Instance();
    ASSERT_TRUE(tech);
    Room* room = RoomOf(ROOM_TYPE::Customers);
    RoomIncome income(ROOM_TYPE::Customers, RESEARCH_NAME::Increase_Income_Office);
    income.m_base = BigNumber(100, 0);

    EXPECT_EQ(income.Get(false, room).number, 100) << "first computation";
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 0.5f;
    EXPECT_EQ(income.Get(false, room).number, 150) << "cache not above the base: rebuilt";
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 1.0f;
    EXPECT_EQ(income.Get(false, room).number, 150) << "cache above the base: kept";
    EXPECT_EQ(income.Get(true, room).number, 200) << "asked to rebuild";

    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 2.0f;
    // Research is already at 2.0 here, so a wrong rebuild would show as 300.
    RoomIncome::Invalidate(ROOM_TYPE::Vault);
    EXPECT_EQ(income.Get(false, room).number, 200) << "another kind's invalidation";
    RoomIncome::Invalidate(ROOM_TYPE::Customers);
    EXPECT_EQ(income.Get(false, room).number, 300);
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 3.0f;
    // Reaches this income without naming its kind: 100 × (1 + 3.0) = 400.
    RoomIncome::InvalidateAll();
    EXPECT_EQ(income.Get(false, room).number, 400);
}

// Night security's objects feed the print room's controller, so a purchase there has to drop the
// print room's cached income, while a purchase in the loan room must not.
TEST_F(IncomeRule, ANightSecurityPurchaseRebuildsThePrintRoomsIncome) {
    Load(1, [](plat::Scene& s) { s.CreateObject("Tech")->AddComponent<TechnologyControl>(); });
    auto* tech = TechnologyControl::Instance();
    RoomIncome print(ROOM_TYPE::MoneyPrint, RESEARCH_NAME::Increase_Income_Office);
    print.m_base = BigNumber(100, 0);
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 0.5f;
    // A null room is allowed and adds no card bonus: 100 × (1 + 0.5).
    EXPECT_EQ(print.Get(false, nullptr).number, 150);
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 1.0f;
    // The cache stands at 150, above the base, so only an invalidation could bring the 200 that
    // research 1.0 now gives.
    RoomOf(ROOM_TYPE::VIPLoan)->OnUpgrade(UPGRADE_NAME::VIPLoan_Sofa, 1, nullptr);
    EXPECT_EQ(print.Get(false, nullptr).number, 150) << "another room's purchase";
    RoomOf(ROOM_TYPE::NightSecurity)->OnUpgrade(UPGRADE_NAME::NightSecurity_Laser, 1, nullptr);
    EXPECT_EQ(print.Get(false, nullptr).number, 200);
}

// Pins the order and the types of the additions, since a tidier sum in one type would change the
// amounts in their last digits.
TEST_F(IncomeRule, AddsTheResearchInSinglePrecisionAndTheCardInDouble) {
    Load(1, [](plat::Scene& s) { s.CreateObject("Tech")->AddComponent<TechnologyControl>(); });
    auto* tech = TechnologyControl::Instance();
    Room* room = RoomOf(ROOM_TYPE::Customers);
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_Income_Office)] = 0.1f;
    tech->m_arrValueTech[ToInt(RESEARCH_NAME::Increase_GlobalIncome)] = 0.1f;
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::INCOME_INCREASED)] = 0.1;
    RoomIncome income(ROOM_TYPE::Customers, RESEARCH_NAME::Increase_Income_Office);
    income.m_base = BigNumber(100, 0);
    // 0.1f + 0.1f + 1 in floats is 1.2000000476837158; the card's 0.1 joins
    // it as a double.
    double factor = 0.1 + static_cast<double>(0.1f + 0.1f + 1.0f);
    // The factor is about 1.3000000477, so the income is about 130.00000477.
    EXPECT_DOUBLE_EQ(income.Get(true, room).number, 100 * factor);
    // Fails if the whole sum were made in double, which would give a plain 130.
    EXPECT_NE(income.Get(true, room).number, 130.0);
}

// The speed bonuses are added together before the division and not applied one after another.
TEST_F(IncomeRule, CycleTimeDividesByResearchAndCardSpeed) {
    Load(1);
    Room* room = RoomOf(ROOM_TYPE::Customers);
    EXPECT_FLOAT_EQ(RoomCycleTime(12, room), 12);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::PRODUCTION_SPEED_INCREASED)] = 0.5;
    // 12 / (1 + 0.5) = 8.
    EXPECT_FLOAT_EQ(RoomCycleTime(12, room), 8);
    // 12 / (1 + 0.5 + 0.5) = 6. Dividing by 1.5 twice would give about 5.33.
    EXPECT_FLOAT_EQ(RoomCycleTime(12, room, 0.5f), 6) << "tellers add the serving research";
    // Without a room there is no card to count, so the time stays as it is.
    EXPECT_FLOAT_EQ(RoomCycleTime(12, nullptr), 12);
}

// ---- staff, wages and the closed sign ---------------------------------------------------------

class RoomStaff : public RoomWorld {
  protected:
    /// Two teller slots and one print-room driver, a closed sign on the
    /// teller room and a recording teller controller.
    void LoadWithStaff() {
        // The sign and the controller are added during the build, so they are in place when the
        // room loads. FakeController registers itself in its Awake.
        Load(1, [](plat::Scene& s) {
            Room* tellers = BuiltRoom(s, ROOM_TYPE::Customers);
            tellers->m_objClosed = s.CreateObject("Closed", tellers->transform());
            s.CreateObject("Office")->AddComponent<FakeController>(
                ControllerKind::TransactionOffice);
        });
        AddStaff();
    }
    /// The staff table's rows, given after the world's (empty) table was read.
    void AddStaff() {
        FileManagers* fm = FileManagers::Instance();
        ASSERT_TRUE(fm);
        auto row = [&](Employees_Type t, int id, double wage, ROOM_TYPE room) {
            auto e = std::make_shared<InfoEmployee>();
            e->m_Type = t;
            e->m_Id = id;
            e->m_WageCost = BigNumber(wage, 0);
            // Points at the room of the current scene, so after a reload the rows have to be made
            // again.
            e->m_Room = RoomOf(room);
            fm->m_listEmployees.push_back(e);
        };
        row(Employees_Type::Customers_Officer, 0, 10, ROOM_TYPE::Customers);
        row(Employees_Type::Customers_Officer, 1, 20, ROOM_TYPE::Customers);
        row(Employees_Type::MoneyPrint_Drive, 0, 40, ROOM_TYPE::MoneyPrint);
        // The rooms collect their slots from the list, so this has to come after the last row is
        // added.
        for (RoomBase* r : gm->m_listRoom) static_cast<Room*>(r)->StartGetEmployees();
    }
    // Picks the wage entries out of the recorded payments, in the order they were paid. Amounts
    // are negative because wages are spending.
    std::vector<BigNumber> Wages() const {
        std::vector<BigNumber> w;
        for (auto& [amount, type] : records.payments)
            if (type == TypeEarning::UseMoney_Wage) w.push_back(amount);
        return w;
    }
};

// A slot costs its wage only when it is both open and hired. Whether the room itself is unlocked
// plays no part.
TEST_F(RoomStaff, WagesCountOpenAndHiredSlotsInLockedRoomsTooAndAZeroSumIsPaid) {
    LoadWithStaff();
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    Room* print = RoomOf(ROOM_TYPE::MoneyPrint);
    ASSERT_EQ(tellers->m_listInfoEmployee.size(), 2u);
    ASSERT_FALSE(print->m_isOpen);
    tellers->SetCanHireEmployees(Employees_Type::Customers_Officer, 0, true);
    tellers->SetCanHireEmployees(Employees_Type::Customers_Officer, 1, true);
    // Slot 0 is open and hired and costs 10. Slot 1 is open but empty, so its 20 is not charged.
    tellers->OnHireEmployees(Employees_Type::Customers_Officer, 0);
    // Hired but never opened: not paid.
    print->OnHireEmployees(Employees_Type::MoneyPrint_Drive, 0);
    // Drops whatever was recorded so far, so the entries below come from the two wage calls alone.
    records.payments.clear();
    tellers->DailyWageCost();
    print->DailyWageCost();
    ASSERT_EQ(Wages().size(), 2u);
    EXPECT_EQ(Wages()[0].number, -10);
    EXPECT_EQ(Wages()[1].number, 0) << "a zero wage is still recorded";

    // The driver is already hired, and opening his slot is what makes his 40 count.
    print->SetCanHireEmployees(Employees_Type::MoneyPrint_Drive, 0, true);
    records.payments.clear();
    // The event reaches every room, so each of the five makes its own payment, three of them zero:
    // −10 − 40 = −50.
    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
    ASSERT_EQ(Wages().size(), 5u);  // every room of the world pays
    BigNumber total;
    for (const BigNumber& w : Wages()) total.Add(w);
    EXPECT_EQ(total.number, -50) << "the locked print room pays its driver";
}

// One hire has three effects that must stay together: the saved key, the call to the controller
// and the closed sign. Firing undoes the first and the last.
TEST_F(RoomStaff, HiringSavesForwardsAndFlipsTheClosedSign) {
    LoadWithStaff();
    Step(40);  // the closed sign is checked half a second after the load
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    auto* office =
        dynamic_cast<FakeController*>(RoomControllers::Get(ControllerKind::TransactionOffice));
    ASSERT_TRUE(office);
    EXPECT_TRUE(tellers->m_objClosed->activeSelf()) << "open and nobody hired";
    tellers->OnHireEmployees(Employees_Type::Customers_Officer, 1);
    EXPECT_FALSE(tellers->m_objClosed->activeSelf());
    // The default of −1 tells a key that was never written from a saved 0.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UE211", -1), 1);
    ASSERT_EQ(office->hired.size(), 1u);
    EXPECT_EQ(office->hired[0].second, 1);
    tellers->OnFireEmployees(Employees_Type::Customers_Officer, 1);
    // Nobody is left at work, so the sign comes back at once, without the wait that followed the
    // load.
    EXPECT_TRUE(tellers->m_objClosed->activeSelf());
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UE211", -1), 0);
    // Slots the room has not: ignored.
    tellers->OnHireEmployees(Employees_Type::Intern_Intern, 0);
    // Asking about a slot the room does not have gives false, or null from GetInfoEmployees, so
    // callers have to check that pointer.
    EXPECT_FALSE(tellers->CheckIsHire(Employees_Type::Intern_Intern, 0));
    EXPECT_EQ(tellers->GetInfoEmployees(Employees_Type::Intern_Intern, 0), nullptr);

    // The saved hire comes back after a restart.
    tellers->OnHireEmployees(Employees_Type::Customers_Officer, 0);
    // From here on the old `tellers` pointer belongs to the scene that was replaced, so the room
    // is looked up again.
    Reload();
    AddStaff();
    EXPECT_TRUE(RoomOf(ROOM_TYPE::Customers)->CheckIsHire(Employees_Type::Customers_Officer, 0));
    // Slot 1 was hired and then fired, and the saved 0 keeps it empty.
    EXPECT_FALSE(RoomOf(ROOM_TYPE::Customers)->CheckIsHire(Employees_Type::Customers_Officer, 1));
}

// ---- opening and the first activation ---------------------------------------------------------

class RoomOpening : public RoomWorld {};

// Without a lock nothing could open the room again, so a request to close it is ignored.
TEST_F(RoomOpening, ARoomWithoutALockIsOpenWhateverItsSavedFlag) {
    Load(1);
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    EXPECT_TRUE(tellers->m_isOpen);
    // The default is 0 and the save is fresh, so the 1 was written while the room loaded.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UR21", 0), 1);
    tellers->SetCanSelect(false);
    EXPECT_TRUE(tellers->m_isOpen);
    // A room with a lock follows the flag: colliders, props and the lock.
    Room* vip = RoomOf(ROOM_TYPE::VIPLoan);
    EXPECT_FALSE(vip->m_isOpen);
    EXPECT_TRUE(vip->m_lock->gameObject()->activeSelf());
    vip->SetCanSelect(true);
    EXPECT_TRUE(vip->m_isOpen);
    EXPECT_FALSE(vip->m_lock->gameObject()->activeSelf());
    // Opening is also saved, not just shown, so the room stays open after a restart.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UR31", 0), 1);
}

TEST_F(RoomOpening, LocksSpinAndCollidersAndPropsFollowTheState) {
    // The collider, prop and boards are attached during the build, so the room starts out with
    // them in its closed state.
    Load(1, [](plat::Scene& s) {
        Room* vip = BuiltRoom(s, ROOM_TYPE::VIPLoan);
        vip->gameObject()->AddComponent<plat::BoxCollider>();
        vip->m_listProps = {s.CreateObject("Prop", vip->transform())};
        vip->m_listObjHidden = {s.CreateObject("Boards", vip->transform())};
    });
    Room* vip = RoomOf(ROOM_TYPE::VIPLoan);
    // Kept as a value, so the turn made in the next thirty frames can be measured against it.
    plat::Quat before = vip->m_lock->transform()->localRotation();
    Step(30);
    EXPECT_NE(vip->m_lock->transform()->localRotation().EulerAngles().z, before.EulerAngles().z);
    // While closed, the collider is off, the props are hidden and the boards show. Opening has to
    // flip all three together.
    EXPECT_FALSE(vip->m_box[0]->enabled());
    EXPECT_FALSE(vip->m_listProps[0]->activeSelf());
    EXPECT_TRUE(vip->m_listObjHidden[0]->activeSelf());
    vip->SetCanSelect(true);
    EXPECT_TRUE(vip->m_box[0]->enabled());
    EXPECT_TRUE(vip->m_listProps[0]->activeSelf());
    EXPECT_FALSE(vip->m_listObjHidden[0]->activeSelf());
}

// Replaying adds values to the controller's stat, so a second replay would double it. Opening must
// therefore do this work only the first time.
TEST_F(RoomOpening, OpeningAnOpenRoomAgainDoesNotReplayTwice) {
    WorldSetup setup;
    setup.rooms.push_back(ROOM_TYPE::MoneyLaundry);
    Load(
        1,
        [](plat::Scene& s) {
            Room* night = BuiltRoom(s, ROOM_TYPE::NightSecurity);
            AddObject(s, night, UPGRADE_NAME::NightSecurity_Laser, 0);
            s.CreateObject("Print")->AddComponent<FakeController>(ControllerKind::MoneyPrint);
            s.CreateObject("Laundry")->AddComponent<FakeController>(
                ControllerKind::MoneyLaundering);
        },
        setup);
    auto* print = dynamic_cast<FakeController*>(RoomControllers::Get(ControllerKind::MoneyPrint));
    auto* laundry =
        dynamic_cast<FakeController*>(RoomControllers::Get(ControllerKind::MoneyLaundering));
    Room* night = RoomOf(ROOM_TYPE::NightSecurity);
    UpgradeObject* laser = night->m_ArrObjUpgrade[0];
    // Prices and values are set by hand because the table is empty. Index 0 is the placeholder,
    // and the two levels that can be bought add 5 and 7.
    laser->m_BValueUpgrade = {BigNumber(), BigNumber(5, 0), BigNumber(7, 0)};
    laser->m_BPrice = {BigNumber(), BigNumber(1, 0), BigNumber(1, 0)};

    // Opened during play: the loaded level is replayed once.
    laser->m_CurLevel = 3;
    // Level 3 means levels 1 and 2 were bought, so the replay adds 5 + 7 = 12.
    night->SetCanSelect(true);
    Step(2);
    EXPECT_EQ(print->Count("replay"), 1);
    EXPECT_EQ(print->stat.number, 12);
    // The tutorial opens it again: nothing is added.
    night->SetCanSelect(true);
    Step(2);
    // A second replay would leave a count of 2 and a stat of 24.
    EXPECT_EQ(print->Count("replay"), 1);
    EXPECT_EQ(print->stat.number, 12);

    Room* wash = RoomOf(ROOM_TYPE::MoneyLaundry);
    // The laundry gets its first staff on opening, so here a repeat would show as four hires.
    wash->SetCanSelect(true);
    Step(2);
    wash->SetCanSelect(true);
    Step(2);
    EXPECT_EQ(laundry->hired.size(), 2u) << "the first washer and trolley, once";
    EXPECT_EQ(laundry->opened, 1);
}

// Opens each kind at a set time and checks whether its work starts at once, and which staff come
// with the room.
TEST_F(RoomOpening, FirstActivationStartsTheKindsWorkByTheClock) {
    struct Case {
        ROOM_TYPE kind;
        ControllerKind controller;
        int minute;
        bool day;
        int startWork;
        std::vector<Employees_Type> hires;
        bool cruise = true;  ///< the controller's IsCruise
    };
    using E = Employees_Type;
    // The two laundry cases differ only in the minute: work starts at 120 and not at 240, while
    // the staff are hired both times. The two cruise cases differ only in IsCruise, which decides
    // whether a captain is hired.
    const Case cases[] = {
        {ROOM_TYPE::Intern, ControllerKind::InternControl, 600, true, 1, {}},
        {ROOM_TYPE::FileAssessment, ControllerKind::FileAssessmentControl, 1200, false, 0, {}},
        {ROOM_TYPE::MoneyLaundry,
         ControllerKind::MoneyLaundering,
         120,
         false,
         1,
         {E::MoneyLaundry_Washer, E::MoneyLaundry_Drive}},
        {ROOM_TYPE::MoneyLaundry,
         ControllerKind::MoneyLaundering,
         240,
         false,
         0,
         {E::MoneyLaundry_Washer, E::MoneyLaundry_Drive}},
        {ROOM_TYPE::OilRig, ControllerKind::OilRig, 600, true, 0, {E::OilRig_Engineer}},
        {ROOM_TYPE::Cruise, ControllerKind::CruiseControl, 600, true, 0, {E::Cruise_Captain}},
        {ROOM_TYPE::Cruise, ControllerKind::CruiseControl, 600, true, 0, {}, false},  // a party
        {ROOM_TYPE::ObjectEvaluation, ControllerKind::ObjectEvaluationControl, 600, true, 1, {}},
        {ROOM_TYPE::OilComplex,
         ControllerKind::OilRigComplex,
         600,
         true,
         0,
         {E::OilComplex_Engineer}},
        {ROOM_TYPE::Vault, ControllerKind::VaultControl, 600, true, 0, {}},
    };
    for (const Case& c : cases) {
        WorldSetup setup;
        setup.rooms.push_back(c.kind);
        // Every case loads a new world, so the opening is the first one for its room and the
        // controller's counts start at zero.
        Load(
            1,
            [&c](plat::Scene& s) {
                s.CreateObject("Ctl")->AddComponent<FakeController>(c.controller);
            },
            setup);
        auto* ctl = dynamic_cast<FakeController*>(RoomControllers::Get(c.controller));
        ctl->cruise = c.cruise;
        // The clock has to be set before the room opens, because the opening decides by it.
        gm->m_TimeCount = c.minute;
        gm->m_isDay = c.day;
        // Zeroed so that the check at the end can see the opening write the starting step back.
        gm->m_deltatime = 0;
        RoomOf(c.kind)->SetCanSelect(true);
        Step(2);
        EXPECT_EQ(ctl->startWork, c.startWork) << EnumUtil::ToString(c.kind) << " " << c.minute;
        EXPECT_EQ(ctl->opened, 1) << EnumUtil::ToString(c.kind) << ": the controller's hook";
        // Stops on a wrong count, because the loop after it indexes `hired` by the expected
        // length.
        ASSERT_EQ(ctl->hired.size(), c.hires.size()) << EnumUtil::ToString(c.kind);
        for (size_t i = 0; i < c.hires.size(); ++i) EXPECT_EQ(ctl->hired[i].first, c.hires[i]);
        if (c.startWork && c.kind == ROOM_TYPE::MoneyLaundry) {
            EXPECT_EQ(gm->m_deltatime, gm->m_startDeltatime) << "the night clock step is reset";
        }
    }
}

// ---- dispatch without controllers -------------------------------------------------------------

TEST_F(RoomOpening, KindsWithoutAControllerForwardNothingAndStillCount) {
    // No fake controller is added, so a room has to cope with finding none for its kind.
    Load(1, [](plat::Scene& s) {
        AddObject(s, BuiltRoom(s, ROOM_TYPE::DaySecurity), UPGRADE_NAME::DaySecurity_Guns, 0);
    });
    for (ROOM_TYPE t : EnumUtil::GetValues<ROOM_TYPE>()) {
        if (t != ROOM_TYPE::VIPLoan) {  // the world's loan office is registered
            EXPECT_EQ(RoomControllers::ForRoom(t), nullptr) << EnumUtil::ToString(t);
        }
    }
    // The routing tables answer by kind alone, whether or not such a controller is registered.
    EXPECT_EQ(ControllerOfRoom(ROOM_TYPE::DEFAULT), ControllerKind::None);
    EXPECT_EQ(ControllerOfRoom(ROOM_TYPE::NightSecurity), ControllerKind::MoneyPrint);
    EXPECT_EQ(StaffRouteOf(Employees_Type::VIPLoan_Security).controller,
              ControllerKind::LoanControl);
    EXPECT_STREQ(StaffRouteOf(Employees_Type::Cruise_Captain).hire, "OnHireCaptain");

    Room* guards = RoomOf(ROOM_TYPE::DaySecurity);
    guards->SetCanSelect(true);
    // With no controller to hear it, the purchase still has to be counted in the room's own
    // progress.
    guards->OnUpgrade(UPGRADE_NAME::DaySecurity_Guns, 1, guards->m_ArrObjUpgrade[0]);
    guards->OnHireEmployees(Employees_Type::Security_Security, 0);
    EXPECT_EQ(guards->m_curUpgrade, 1);
    // The loan office is a registered controller: it hears its room.
    Room* vip = RoomOf(ROOM_TYPE::VIPLoan);
    // The gun object only fills the object argument. What is checked is that level 2 arrives.
    vip->OnUpgrade(UPGRADE_NAME::VIPLoan_MiniGoft, 2, guards->m_ArrObjUpgrade[0]);
    vip->OnHireEmployees(Employees_Type::VIPLoan_Security, 0);
    EXPECT_EQ(LoanControl::Instance()->m_levelGolf, 2);
    EXPECT_TRUE(LoanControl::Instance()->m_isActiveSecurity);
}

// ---- upgrade progress and status --------------------------------------------------------------

TEST_F(RoomOpening, ProgressIgnoresObjectsWithoutRowsAndIsZeroWithNothingToBuy) {
    Load(1, [](plat::Scene& s) {
        Room* r = BuiltRoom(s, ROOM_TYPE::Customers);
        AddObject(s, r, UPGRADE_NAME::Customers_Sofa, 0);
        AddObject(s, r, UPGRADE_NAME::Customers_ATM, 0);
    });
    Room* room = RoomOf(ROOM_TYPE::Customers);
    // Neither object has prices yet, so there is nothing to buy, and the percentage has to be 0
    // instead of a division by zero.
    room->StartGetInfoRoom();
    EXPECT_EQ(room->m_maxUpgrade, 0);
    EXPECT_EQ(room->GetPercentUpgrade(), 0);
    UpgradeObject* sofa = room->m_ArrObjUpgrade[0];
    // Four entries are the placeholder and three levels. At level 2 one of them is bought, so
    // progress is 1 of 3, cut to two decimals as 0.33.
    sofa->m_BPrice.resize(4);  // levels 1 to 3 purchasable
    sofa->m_CurLevel = 2;
    room->StartGetInfoRoom();
    // Counting each list's size minus one would give the empty ATM list −1 and a total of 2.
    EXPECT_EQ(room->m_maxUpgrade, 3) << "the ATM without rows takes nothing off";
    EXPECT_EQ(room->m_curUpgrade, 1);
    EXPECT_FLOAT_EQ(room->GetPercentUpgrade(), 0.33f);
}

TEST_F(RoomOpening, StatusLinesComeFromTheControllerWithTheHiredCount) {
    Load(1, [](plat::Scene& s) {
        s.CreateObject("Office")->AddComponent<FakeController>(ControllerKind::TransactionOffice);
        s.CreateObject("Print")->AddComponent<FakeController>(ControllerKind::MoneyPrint);
    });
    auto* office =
        dynamic_cast<FakeController*>(RoomControllers::Get(ControllerKind::TransactionOffice));
    // The controller supplies its own lines, and the room adds the hired count after them.
    office->status = {"1.50K"};
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    tellers->OnUpdateStatus();
    EXPECT_EQ(tellers->m_arrValueStatus, (std::vector<std::string>{"1.50K", ""}))
        << "no staff slots: the hired line is empty";
    Room* guards = RoomOf(ROOM_TYPE::DaySecurity);
    guards->OnUpdateStatus();
    // Day security has no controller here and still shows its full set of lines.
    EXPECT_EQ(guards->m_arrValueStatus.size(), 3u) << "attack, hit points, hired";
    Room* night = RoomOf(ROOM_TYPE::NightSecurity);
    night->OnUpdateStatus();
    EXPECT_EQ(night->m_arrValueStatus.size(), 1u) << "the armour only";
    // 1.125 lies exactly halfway between two results and goes to the even digit, 1.12 and not
    // 1.13. Whole numbers drop their decimals.
    EXPECT_EQ(StatusText::Rounded2(1.125), "1.12");
    EXPECT_EQ(StatusText::Rounded2(2.0), "2");
    EXPECT_EQ(StatusText::TwoDigits(5), "05");
}

// ---- manager card -----------------------------------------------------------------------------

class RoomCard : public RoomWorld {
  protected:
    void LoadWithWayPoints(bool keepSave = false) {
        // Builds a catalogue of two cards with different abilities, so that swapping them shows
        // whether the old bonus is gone. The start point lets the teller room spawn an avatar.
        Extra extra = [](plat::Scene& s) {
            auto* catalogue = s.CreateObject("Cards")->AddComponent<CardManager>();
            catalogue->m_Cards.resize(2);
            catalogue->m_Cards[0].m_Id = 1;
            catalogue->m_Cards[0].m_Abilities = {CARD_ABILITY::INCOME_INCREASED};
            catalogue->m_Cards[0].m_AbilityStats = {20};
            catalogue->m_Cards[1].m_Id = 2;
            catalogue->m_Cards[1].m_Abilities = {CARD_ABILITY::COST_REDUCED};
            catalogue->m_Cards[1].m_AbilityStats = {50};
            Room* tellers = BuiltRoom(s, ROOM_TYPE::Customers);
            auto* start = s.CreateObject("ManagerStart", tellers->transform());
            start->transform()->SetPosition({3, 0, 4});
            tellers->m_ManagerTransform.m_posStartAssign = start->transform();
        };
        Load(1, extra, {}, keepSave);
        // Fetched after each load, since the catalogue is a component of the scene.
        cards = CardManager::Instance();
    }
    /// The player state's bonus of the card for the teller room, as a fraction.
    double Bonus(int card, CARD_ABILITY a) {
        // The stat is a percentage, so 20 becomes 0.2.
        return player->GetCardStat(ROOM_TYPE::Customers, card, a) / 100;
    }
    CardManager* cards = nullptr;
};

TEST_F(RoomCard, AssignReassignAndUnassign) {
    LoadWithWayPoints();
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    // Calls the room directly, so this test covers the room's side of an assignment and not the
    // player's record of it.
    tellers->OnAssign(cards->GetCard(1));
    AIManager* first = tellers->m_AIManagerAssign.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->position(), plat::Vec3(3, 0, 4));
    EXPECT_TRUE(first->m_inRoom);
    EXPECT_GT(Bonus(1, CARD_ABILITY::INCOME_INCREASED), 0);
    EXPECT_DOUBLE_EQ(tellers->GetCardStat(CARD_ABILITY::INCOME_INCREASED),
                     Bonus(1, CARD_ABILITY::INCOME_INCREASED));

    // Reassigned while the avatar walks: the old one goes back to the pool
    // and the new one starts at the start point.
    first->transform()->SetPosition({9, 0, 9});
    tellers->OnAssign(cards->GetCard(2));
    // One avatar, not two: the first was returned before the second was taken.
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Manager"), 1);
    AIManager* second = tellers->m_AIManagerAssign.get();
    ASSERT_TRUE(second);
    // The pool may hand out the same object again, still standing at (9, 0, 9), so the room has to
    // place it anew.
    EXPECT_EQ(second->transform()->position(), plat::Vec3(3, 0, 4));
    // Card 2 has no income ability, so the value left by card 1 has to be replaced and not kept.
    EXPECT_DOUBLE_EQ(tellers->GetCardStat(CARD_ABILITY::INCOME_INCREASED),
                     Bonus(2, CARD_ABILITY::INCOME_INCREASED));
    EXPECT_GT(Bonus(2, CARD_ABILITY::COST_REDUCED), 0);
    EXPECT_DOUBLE_EQ(tellers->GetCardStat(CARD_ABILITY::COST_REDUCED),
                     Bonus(2, CARD_ABILITY::COST_REDUCED));
    // An ability beyond the room's array reads as 0 instead of running past the end.
    EXPECT_EQ(tellers->GetCardStat(static_cast<CARD_ABILITY>(6)), 0) << "past the table";

    tellers->OnUnAssign();
    for (double b : tellers->m_arrValueCardAbility) EXPECT_EQ(b, 0);
    EXPECT_FALSE(tellers->m_AIManagerAssign);
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("Manager"), 0);
}

TEST_F(RoomCard, AnAssignedCardsBonusReachesTheRoomsIncomeAndLeavesWithIt) {
    LoadWithWayPoints();
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    // The room needs its saved record before the player can assign a card to it.
    player->SetRoomUnlocked(ROOM_TYPE::Customers, 1, 1);
    RoomIncome income{ROOM_TYPE::Customers, RESEARCH_NAME::Increase_Income_Office};
    income.m_base = BigNumber(100, 0);
    const double plain = income.Get(false, tellers).GetDoubleValue();

    // Goes through the player state, which has to pass the card on to the room.
    player->AssignCardToRoom(ROOM_TYPE::Customers, 1, 1);
    const double bonus = Bonus(1, CARD_ABILITY::INCOME_INCREASED);
    ASSERT_GT(bonus, 0);
    // Read without asking for a rebuild. From here the cache lies above the base, so the two later
    // changes show up only if they invalidate it.
    EXPECT_NEAR(income.Get(false, tellers).GetDoubleValue(), plain + 100 * bonus, 1e-6);

    // A rank-up raises it; taking the card away brings the plain income back.
    player->GetCardInfo(1).m_Rank = 3;
    // The rank was written straight into the record, so the event has to be sent by hand for the
    // room to notice.
    EventManager::TriggerEvent(GameEvents::CardAbilityChanged);
    EXPECT_NEAR(income.Get(false, tellers).GetDoubleValue(),
                plain + 100 * Bonus(1, CARD_ABILITY::INCOME_INCREASED), 1e-6);
    player->UnAssignCard(1, 1);
    EXPECT_NEAR(income.Get(false, tellers).GetDoubleValue(), plain, 1e-6);
}

// The keys are written after a fresh save and before a load that keeps it. A normal load would
// wipe them.
TEST_F(RoomCard, TheSavedCardComesBackAndTheAvatarFollowsTheShifts) {
    FreshSave();
    plat::PlayerPrefs::SetInt("UR21", 1);  // a card needs the room's record
    plat::PlayerPrefs::SetInt("UR_C21", 1);
    LoadWithWayPoints(true);
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    // The saved number is the card's id, looked up in the catalogue of the loaded scene.
    ASSERT_EQ(tellers->m_CardAssign, cards->GetCard(1));
    AIManager* avatar = tellers->m_AIManagerAssign.get();
    ASSERT_TRUE(avatar);
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_FALSE(avatar->m_inRoom);
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    EXPECT_TRUE(avatar->m_inRoom);
    // A room without way points restores the card's bonus, not an avatar.
    plat::PlayerPrefs::SetInt("UR_C31", 1);
    plat::PlayerPrefs::SetInt("UR31", 1);
    // The loan room has no start point in this setup, which makes it the room without way points.
    Reload();
    cards = CardManager::Instance();
    EXPECT_EQ(RoomOf(ROOM_TYPE::VIPLoan)->m_CardAssign, cards->GetCard(1));
    EXPECT_FALSE(RoomOf(ROOM_TYPE::VIPLoan)->m_AIManagerAssign);
}

TEST_F(RoomCard, EveryKindsAvatarFollowsItsKindsShifts) {
    // Per kind, the move at "NightTime", "DayTime", "StartMoveWorking",
    // "StartWorking" and "EndMoneyPrint": i in, o out, - stays.
    using R = ROOM_TYPE;
    const std::pair<R, const char*> expected[] = {
        {R::MoneyPrint, "---io"}, {R::DaySecurity, "o-i--"},    {R::Customers, "o-i--"},
        {R::VIPLoan, "o-i--"},    {R::NightSecurity, "o----"},  {R::Intern, "o-i--"},
        {R::Vault, "o-i--"},      {R::FileAssessment, "o-i--"}, {R::ObjectEvaluation, "o-i--"},
        {R::ParkingLot, "o----"}, {R::DEFAULT, "o----"},        {R::MoneyLaundry, "io---"},
        {R::OilRig, "-----"},     {R::OilComplex, "-----"},     {R::Cruise, "-----"},
    };
    const BusEvent moments[] = {GameEvents::NightTime, GameEvents::DayTime,
                                GameEvents::StartMoveWorking, GameEvents::StartWorking,
                                GameEvents::EndMoneyPrint};
    WorldSetup setup;
    setup.rooms.clear();
    // The rooms are built from the expected table, so a kind added there gets its room and start
    // point without further changes.
    for (const auto& [kind, shifts] : expected) setup.rooms.push_back(kind);
    Load(
        1,
        [&setup](plat::Scene& s) {
            auto* catalogue = s.CreateObject("Cards")->AddComponent<CardManager>();
            catalogue->m_Cards.resize(1);
            catalogue->m_Cards[0].m_Id = 1;
            for (ROOM_TYPE kind : setup.rooms) {
                Room* room = BuiltRoom(s, kind);
                room->m_ManagerTransform.m_posStartAssign =
                    s.CreateObject("ManagerStart", room->transform())->transform();
            }
        },
        setup);
    cards = CardManager::Instance();
    for (const auto& [kind, shifts] : expected) {
        // Compares each row's own type with the kind used to look it up, so a row out of place is
        // caught before its shifts are judged.
        ASSERT_EQ(RoomKindOf(kind).type, kind) << "the table's rows are in enumeration order";
        Room* room = RoomOf(kind);
        room->OnAssign(cards->GetCard(1));
        ASSERT_TRUE(room->m_AIManagerAssign) << EnumUtil::ToString(kind);
    }
    for (int m = 0; m < 5; ++m) {
        std::vector<bool> movedIn, stayedIn;
        // Each moment is tried twice, with all avatars outside and then all inside, because one
        // try cannot tell a move from staying put.
        for (bool inRoom : {false, true}) {
            for (const auto& [kind, shifts] : expected)
                RoomOf(kind)->m_AIManagerAssign->m_inRoom = inRoom;
            // One event reaches every room, so all avatars are set beforehand and read afterwards.
            EventManager::TriggerEvent(moments[m]);
            for (const auto& [kind, shifts] : expected)
                (inRoom ? stayedIn : movedIn).push_back(RoomOf(kind)->m_AIManagerAssign->m_inRoom);
        }
        for (size_t k = 0; k < std::size(expected); ++k) {
            // For the tellers at NightTime, an avatar outside stays out and one inside leaves, so
            // both results are false and the move is 'o'. An avatar that keeps both starting
            // states gives '-'.
            const char move = movedIn[k] ? 'i' : (stayedIn[k] ? '-' : 'o');
            EXPECT_EQ(move, expected[k].second[m])
                << EnumUtil::ToString(expected[k].first) << " at " << moments[m].Name();
        }
    }
}

}  // namespace
}  // namespace mh
