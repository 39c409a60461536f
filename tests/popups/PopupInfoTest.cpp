/*
 * Checks the statistics popup: how shares are worded, in which order rooms are listed, and how
 * staff, upgrades, profit and the income target are totalled. The fixture loads a world with a
 * vault, and the tests then set locks, upgrade objects, staff slots or money by hand. Show creates
 * the popup and fills it at once, so the input has to be in place before that call. A later change
 * shows only after OnSetupInfo runs again on the same popup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/InfoEmployee.h"
#include "popups/PopupInfo.h"
#include "rooms/RoomFixture.h"

namespace mh {
namespace {

using test::RoomWorld;

// The float 0.57f is slightly below 0.57 as a double, so 56.9999993 has to round to 57 and lose
// its empty decimals. In the same way 12.3456 becomes 12.35.
TEST(StatisticsText, SharesShowAtMostTwoDecimalsAndNothingBuyableIsZero) {
    struct Case {
        double share;
        const char* text;
    };
    for (const Case& c : {Case{0.57f, "57%"}, Case{0.123456, "12.35%"}, Case{1.0 / 3, "33.33%"},
                          Case{0, "0%"}, Case{1, "100%"}})
        EXPECT_EQ(statistics::PercentText(c.share), c.text) << c.share;
    EXPECT_EQ(statistics::Share(0, 0), 0) << "nothing buyable: 0, not NaN";
    EXPECT_FALSE(std::isnan(statistics::Share(3, 0)));
    EXPECT_DOUBLE_EQ(statistics::Share(1, 4), 0.25);
}

class Statistics : public RoomWorld {
  protected:
    void SetUp() override {
        RoomWorld::SetUp();
        WorldSetup setup;
        // The tests ask for the vault by type, so it is added to the rooms of the world.
        setup.rooms.push_back(ROOM_TYPE::Vault);
        Load(1, {}, setup);
    }
    /// An upgrade object at `level` of `levels` purchasable levels.
    void AddObject(Room* room, int level, int levels) {
        auto* obj = plat::Engine::Get()
                        .CreateObject("Object", room->transform())
                        ->AddComponent<UpgradeObject>();
        obj->m_CurLevel = level;
        // One price more than there are levels, since m_CurLevel starts at 1 with nothing bought.
        // Level 3 of 4 therefore means 2 bought, with 5 prices in the list.
        obj->m_BPrice.assign(static_cast<size_t>(levels) + 1, BigNumber(1, 0));
        room->m_ArrObjUpgrade.push_back(obj);
    }
    void AddSlots(Room* room, int slots, int hired) {
        for (int i = 0; i < slots; ++i) {
            auto slot = std::make_shared<InfoEmployee>();
            // The first `hired` slots are taken and the rest stay open: 2 slots with 1 hired give
            // one of each.
            slot->m_isHire = i < hired;
            room->m_listInfoEmployee.push_back(slot);
        }
    }
    PopupInfo* Show() {
        auto* popup = plat::Engine::Get().CreateObject("Statistics")->AddComponent<PopupInfo>();
        // Called directly, so the rows and texts are ready on return without stepping a frame.
        popup->OnSetupInfo();
        return popup;
    }
};

TEST_F(Statistics, RowsListOpenEarnersThenLockedEarnersThenRoomsThatEarnNothing) {
    using R = ROOM_TYPE;
    // Locks and earning are set separately, so the list gets open earners, locked earners, and
    // both an open and a locked room that earn nothing.
    for (R t : {R::MoneyPrint, R::DaySecurity, R::VIPLoan, R::NightSecurity, R::Vault})
        RoomOf(t)->SetCanSelect(false);
    for (R t : {R::MoneyPrint, R::Customers, R::DaySecurity}) RoomOf(t)->SetCanSelect(true);
    RoomOf(R::DaySecurity)->m_CanIncome = false;
    RoomOf(R::NightSecurity)->m_CanIncome = false;
    PopupInfo* popup = Show();
    ASSERT_EQ(popup->m_rowsShown, 6) << "every room of the world";
    std::vector<R> order;
    for (int i = 0; i < popup->m_rowsShown; ++i)
        order.push_back(popup->m_listItemRoom[i]->m_room->m_type);
    // Earning counts before the lock: DaySecurity is open, yet it comes after the locked VIPLoan
    // and Vault because it brings in no income.
    EXPECT_EQ(order, (std::vector<R>{R::MoneyPrint, R::Customers, R::VIPLoan, R::Vault,
                                     R::DaySecurity, R::NightSecurity}));
    // Row 2 is VIPLoan, the first locked earner, and its lock text has to name the room.
    EXPECT_TRUE(popup->m_listItemRoom[2]->m_locked);
    EXPECT_NE(popup->m_listItemRoom[2]->m_lock.find(RoomOf(R::VIPLoan)->m_title),
              std::string::npos);

    // Rooms beyond the rows are not listed.
    popup->gameObject()->SetActive(false);
    plat::GameObject* other = plat::Engine::Get().CreateObject("Few");
    // The object is switched off before the component is added, so that m_rowCount is 3 by the
    // time activation builds the rows. Three of the six rooms are then listed.
    other->SetActive(false);
    auto* few = other->AddComponent<PopupInfo>();
    few->m_rowCount = 3;
    other->SetActive(true);  // rebuilt each time it is shown
    EXPECT_EQ(few->m_rowsShown, 3);
}

TEST_F(Statistics, StaffCountEverySlotAndTheUpgradeShareOnlyOpenRoomsPurchases) {
    using R = ROOM_TYPE;
    RoomOf(R::MoneyPrint)->SetCanSelect(true);
    RoomOf(R::Vault)->SetCanSelect(false);
    for (Room* room : {RoomOf(R::MoneyPrint), RoomOf(R::Vault), RoomOf(R::Customers)}) {
        // The rooms' own objects and slots go, here and in the loop below, so the totals come only
        // from what the test adds.
        room->m_ArrObjUpgrade.clear();
        room->m_listInfoEmployee.clear();
    }
    for (R t : {R::DaySecurity, R::VIPLoan, R::NightSecurity}) {
        RoomOf(t)->m_ArrObjUpgrade.clear();
        RoomOf(t)->m_listInfoEmployee.clear();
    }
    AddObject(RoomOf(R::MoneyPrint), 3, 4);  // 2 of 4 bought
    AddObject(RoomOf(R::Vault), 4, 6);       // locked: 6 buyable, its 3 bought not counted
    AddSlots(RoomOf(R::MoneyPrint), 2, 1);
    AddSlots(RoomOf(R::Vault), 3, 0);  // a locked room's slots count
    PopupInfo* popup = Show();
    // One hired out of 2 + 3 slots.
    EXPECT_EQ(popup->m_employees, "1/5");
    // Bought levels count in open rooms only, buyable levels in every room: (2 + 0) / (4 + 6).
    EXPECT_EQ(popup->m_percentUpgrade, "20%") << "2 of 10";
    EXPECT_FLOAT_EQ(popup->m_fillUpgrade, 0.2f);

    for (Room* room : {RoomOf(R::MoneyPrint), RoomOf(R::Vault)}) room->m_ArrObjUpgrade.clear();
    // With no upgrade objects left the share is 0 of 0, the case that Share turns into 0.
    popup->OnSetupInfo();
    EXPECT_EQ(popup->m_percentUpgrade, "0%") << "nothing buyable anywhere";
}

TEST_F(Statistics, ALossShowsTheSecondColourWagesWithoutSignAndAReachedTargetIsCompleted) {
    player->m_BLastDayIncome = BigNumber(100, 0);
    // Wages are stored as a negative amount, so the day's profit is 100 - 150 = -50: the popup
    // shows a loss and the profit text begins with a minus.
    player->m_arrDayIncomeByRoomSaved[ToInt(TypeEarning::UseMoney_Wage)] = BigNumber(-150, 0);
    player->m_arrBaseStats[ToInt(BaseStats::BaseTargetMoney)] = BigNumber(2, 1);  // 2K
    player->m_BTotalMoneyIncome = BigNumber(500, 0);
    PopupInfo* popup = Show();
    EXPECT_TRUE(popup->m_loss);
    EXPECT_EQ(popup->m_wage, BigNumber(150, 0).To3LengthString());
    EXPECT_EQ(popup->m_profit.front(), '-');
    // The target is 2K and 500 has been earned: 500 / 2000.
    EXPECT_EQ(popup->m_percentIncome, "25%");

    // Now 150 - 150 is exactly 0, the border between loss and profit.
    player->m_BLastDayIncome = BigNumber(150, 0);
    // Income equal to the target is enough; it need not go beyond it.
    player->m_BTotalMoneyIncome = BigNumber(2, 1);
    popup->OnSetupInfo();
    EXPECT_FALSE(popup->m_loss) << "a profit of exactly 0 is no loss";
    EXPECT_EQ(popup->m_percentIncome, "Completed!");
    EXPECT_FLOAT_EQ(popup->m_fillIncome, 1);
}

}  // namespace
}  // namespace mh
