// The room and unlock popups as the play canvas authors them, in a bank
// loaded from its scene file: what they show against the rooms' tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/Camera.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/CameraHandler.h"
#include "ui/UIButtonClose.h"
#include "ui/UIManager.h"
#include "ui/UiTestWorld.h"

namespace mh {
namespace {

// Loads a bank world and hands tests its game manager, player, rooms and cash. Tests change model
// fields directly and then call the popup's own refresh methods, or let the cash event do it,
// before reading what is shown.
class RoomPopups : public ::testing::Test {
  protected:
    // Waits up to ten frames for the play scene to appear, then two more. The manager and player
    // pointers are fetched again because each load brings its own; pointers taken from a world
    // loaded earlier must not be used after this call.
    void Show(int w) {
        plat::Engine::Get().LoadScene(w);
        for (int i = 0; i < 10 && !PlayScene::isAppear; ++i) Step();
        Step(2);
        gm = GameManager::Instance();
        ASSERT_TRUE(gm);
        player = gm->m_PlayerInfo;
    }
    void Step(int frames = 1) { plat::Engine::Get().Run(frames); }
    Room* RoomOf(ROOM_TYPE t) { return gm->GetRoom<Room>(t); }
    // Replaces the player's money instead of adding to it. FixNumber brings a large amount such as
    // 1e30 into the number's normal form, and the event makes open popups work out again what can
    // be bought; the checks rely on that happening without a Step.
    void Cash(double amount) {
        player->m_BTotalMoney = BigNumber(amount, 0);
        player->m_BTotalMoney.FixNumber();
        EventManager::TriggerEvent(GameEvents::UpdateTextCoin);
    }
    double CashNow() { return BigNumber(player->m_BTotalMoney).GetDoubleValue(); }
    /// Taps the room as the camera does and lets the popup open.
    PopupUpgradeRoom* Open(ROOM_TYPE t) {
        // Selecting the room takes the same route as a tap, so the popup is filled for this room;
        // the two frames let it open.
        RoomOf(t)->OnSelected();
        Step(2);
        return PopupUpgradeRoom::Instance();
    }

    test::UiTestWorld world;
    GameManager* gm = nullptr;
    PlayerInfo* player = nullptr;
};

// The level stored in an object is one higher than the level shown: 1 reads as "Lv.0" and means
// not built yet, and after one purchase 2 reads as "Lv.1".
TEST_F(RoomPopups, TheEquipmentTabShowsLevelsPricesAndTheBuyButtonByTheCash) {
    Show(2);
    PopupUpgradeRoom* popup = Open(ROOM_TYPE::Customers);
    ASSERT_TRUE(popup && popup->IsShowing());
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    UIUpgradeItem* item = popup->m_infoShowUpgrade.get();
    UpgradeObject* counter = tellers->m_ArrObjUpgrade[0];
    ASSERT_EQ(counter->m_CurLevel, 1);
    // Opening selects object 0: not built yet shows "+", the level 0 and the first word.
    EXPECT_EQ(item->m_id, 0);
    EXPECT_EQ(item->m_txtLevel, "Lv.0");
    ASSERT_FALSE(counter->m_listStrBtnBuy.empty());
    const std::string word = counter->m_listStrBtnBuy[0];
    EXPECT_EQ(item->m_txtButton, word == "BUILD UP" || word == "BUY" ? word : word) << word;
    UIButtonUpgradeRoom* b0 = popup->m_listBtnSelect[0];
    UIButtonUpgradeRoom* b1 = popup->m_listBtnSelect[1];
    EXPECT_EQ(b0->m_levelText, "+");
    EXPECT_EQ(b0->m_ground, popup->m_btn_UpgradeItem_Selected);
    EXPECT_EQ(b1->m_ground, popup->m_btn_UpgradeItem_Unlock) << "not built, not selected";
    const int n = static_cast<int>(tellers->m_ArrObjUpgrade.size());
    // The popup has a fixed set of buttons. Those with an index beyond the room's objects must be
    // hidden, or they would show nothing of this room.
    for (int i = 0; i < static_cast<int>(popup->m_listBtnSelect.size()); ++i)
        EXPECT_EQ(popup->m_listBtnSelect[i]->gameObject()->activeSelf(), i < n) << i;
    // Four buttons make a row and a started row counts: 4 objects give (4 + 3) / 4 = 1 row, 5 give
    // 2.
    EXPECT_EQ(popup->m_numRow, (n + 3) / 4);

    // The cash equal to the price enables buy and the affordable badge; a hair less does not.
    const double price = counter->GetPrice().GetDoubleValue();
    EXPECT_EQ(item->m_txtPrice, counter->GetPrice().To3LengthString());
    // The limit is inclusive: cash exactly equal to the price is enough.
    Cash(price);
    EXPECT_TRUE(item->m_canBuy);
    EXPECT_TRUE(b0->m_affordable);
    EXPECT_EQ(item->m_btnUpgrade->IsInteractable(), true);
    Cash(price * 0.999);
    EXPECT_FALSE(item->m_canBuy);
    EXPECT_FALSE(b0->m_affordable);
    // A stale enabled button sells nothing: the tap tests the cash again.
    item->m_canBuy = true;
    // Calls the handler directly, so the button's own state cannot be what stops the purchase.
    item->OnClickUpgrade();
    EXPECT_EQ(counter->m_CurLevel, 1);

    Cash(price);
    item->m_btnUpgrade->Click();
    EXPECT_EQ(counter->m_CurLevel, 2);
    EXPECT_NEAR(CashNow(), 0, 1e-6);
    EXPECT_EQ(item->m_txtLevel, "Lv.1");
    EXPECT_EQ(b0->m_levelText, "1");

    // The top level: max marker, "Max", no price, no gain, buy hidden.
    counter->m_CurLevel = static_cast<int>(counter->m_BPrice.size());
    // The level was set directly on the object, past the purchase code, so the item panel and the
    // button grid each have to be refreshed by hand.
    item->UpdatePrice();
    popup->OnUpdateButton();
    EXPECT_EQ(item->m_txtLevel, "Max");
    EXPECT_TRUE(item->m_txtPrice.empty());
    EXPECT_TRUE(item->m_txtGain.empty());
    EXPECT_FALSE(item->m_btnUpgrade->gameObject()->activeSelf());
    EXPECT_TRUE(b0->m_showMax);
    // The purchase above left no cash, so the badge is on only because a price of 0 is covered by
    // any amount.
    EXPECT_TRUE(b0->m_affordable) << "a full object's price is 0";
}

TEST_F(RoomPopups, AGainIsShownWithItsSignAndHiddenWhenTiny) {
    Show(2);
    PopupUpgradeRoom* popup = Open(ROOM_TYPE::Customers);
    UIUpgradeItem* item = popup->m_infoShowUpgrade.get();
    UpgradeObject* counter = RoomOf(ROOM_TYPE::Customers)->m_ArrObjUpgrade[0];
    // The gain text depends on this flag as well as on the value; the last step of the test turns
    // it off and the text disappears.
    counter->m_isShowValueUpgrade = true;
    struct Case {
        BigNumber gain;
        std::string text;
    };
    // The second number counts thousands, so 6.86 with 1 is 6,860 and reads "+6.86K". A gain of 0
    // or 0.0005 counts as none. A negative one keeps its own minus and gets no plus.
    const Case cases[] = {{BigNumber(6.86, 1), "+6.86K"},
                          {BigNumber(0, 0), ""},
                          {BigNumber(0.0005, 0), ""},
                          {BigNumber(-5, 0), "-5"}};
    for (const Case& c : cases) {
        // The gain is looked up by the object's current level, so the case value goes into that
        // entry.
        counter->m_BValueUpgrade[counter->m_CurLevel] = c.gain;
        item->UpdatePrice();
        EXPECT_EQ(item->m_txtGain, c.text) << c.gain.GetDoubleValue();
        // The icon is the object's own choice (its value icons); never without a gain.
        if (c.text.empty()) {
            EXPECT_FALSE(item->m_iconUpgrade->gameObject()->activeSelf());
        }
    }
    counter->m_isShowValueUpgrade = false;
    item->UpdatePrice();
    EXPECT_TRUE(item->m_txtGain.empty());
}

TEST_F(RoomPopups, TheGridScrollsToTheSelectedRowAndTheBarGrowsAtAQuarterASecond) {
    struct Case {
        int id, rows;
        float scroll;
    };
    // Ids are laid out four to a row, and the scroll runs from 1 for the first row to 0 for the
    // last. Id 5 of 3 rows is in row 1, so 1 - 1/2 = 0.5; id 12 of 4 rows is in row 3, so 0. Id 15
    // of 2 rows would lie beyond the end and is held at 0. With no rows or a single one the result
    // is 1 and nothing is divided by zero.
    for (const Case& c : {Case{0, 1, 1}, Case{7, 1, 1}, Case{5, 3, 0.5f}, Case{12, 4, 0},
                          Case{15, 2, 0}, Case{0, 0, 1}})
        EXPECT_FLOAT_EQ(PopupUpgradeRoom::ScrollFor(c.id, c.rows), c.scroll)
            << c.id << "/" << c.rows;

    Show(2);
    PopupUpgradeRoom* popup = Open(ROOM_TYPE::Customers);
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    // The status rows are the room's non-empty status texts, with their icons.
    tellers->OnUpdateStatus();
    // Two indexings run side by side. m_statusRows holds the non-empty statuses without gaps and
    // is counted by shown, while m_listStatus keeps the room's own index i.
    size_t shown = 0;
    for (size_t i = 0; i < tellers->m_listIconStatus.size(); ++i)
        if (i < tellers->m_arrValueStatus.size() && !tellers->m_arrValueStatus[i].empty()) {
            // Fatal, because the next line would otherwise read past the end of the rows.
            ASSERT_LT(shown, popup->m_statusRows.size());
            EXPECT_EQ(popup->m_statusRows[shown].first, tellers->m_listIconStatus[i]);
            EXPECT_EQ(popup->m_listStatus[i]->m_txtValue->text, tellers->m_arrValueStatus[i]);
            ++shown;
        }
    EXPECT_EQ(popup->m_statusRows.size(), shown);
    // Without this the loop would also pass for a room whose status texts are all empty.
    EXPECT_GT(shown, 0u);

    popup->m_fillUpgrade = 0;
    // Sets a target that the bar approaches over the following frames. At 60 frames a second and a
    // quarter per second, 60 frames give 0.25.
    popup->OnFillUpgrade(0.5f);
    Step(60);  // one second
    EXPECT_NEAR(popup->m_fillUpgrade, 0.25f, 0.02f);
    EXPECT_NEAR(popup->m_imgFillUpgrade->fillAmount, popup->m_fillUpgrade, 1e-6);
    // Three seconds in all would give 0.75, so reaching exactly 0.5 shows that the bar is held at
    // its target.
    Step(120);
    EXPECT_FLOAT_EQ(popup->m_fillUpgrade, 0.5f) << "stops at the target";
    popup->OnFillUpgrade(0.1f);
    EXPECT_FLOAT_EQ(popup->m_fillUpgrade, 0.1f) << "a lower target at once";
}

TEST_F(RoomPopups, ARoomSelectedWhileThePopupStandsOpenForAnotherFillsItForItself) {
    // Night security has no staff list, the tellers' room has one: the tabs
    // and the title follow the room selected, whether the popup stood open
    // for the other room or was closing for it.
    Show(1);
    Room* guard = RoomOf(ROOM_TYPE::NightSecurity);
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    ASSERT_TRUE(guard && tellers);
    // The two rooms have to differ here, or the staff tab would look the same whichever room
    // filled the popup.
    ASSERT_TRUE(guard->m_listInfoEmployee.empty());
    ASSERT_FALSE(tellers->m_listInfoEmployee.empty());
    PopupUpgradeRoom* popup = Open(ROOM_TYPE::NightSecurity);
    ASSERT_TRUE(popup && popup->IsShowing());
    EXPECT_FALSE(popup->m_staffTabShown);
    // No Step follows: the popup must be refilled within this call, although it is already open.
    tellers->OnSelected();
    EXPECT_TRUE(popup->m_staffTabShown) << "selected while it stood open";
    EXPECT_EQ(popup->m_listBtnSelect[0]->m_upgradeObject, tellers->m_ArrObjUpgrade[0]);
    // Hides with the animation, so the popup is still on its way out when the next line selects
    // the other room.
    UIManager::Instance()->HidePopup(PopupName::PopupUpgradeRoom);
    guard->OnSelected();
    Step(2);
    EXPECT_FALSE(popup->m_staffTabShown) << "selected while it was closing";
    EXPECT_EQ(popup->m_listBtnSelect[0]->m_upgradeObject, guard->m_ArrObjUpgrade[0]);
}

// Two flags describe a slot: m_canHire says it is open and m_isHire that someone works in it. The
// table sets them directly and checks which slot is offered first, when the notice shows and which
// buttons are visible.
TEST_F(RoomPopups, TheStaffTabOffersOnlyOpenSlotsAndHiresAtTheFullCost) {
    Show(2);
    PopupUpgradeRoom* popup = Open(ROOM_TYPE::Customers);
    Room* tellers = RoomOf(ROOM_TYPE::Customers);
    auto& slots = tellers->m_listInfoEmployee;
    ASSERT_GE(slots.size(), 3u);
    EXPECT_TRUE(popup->m_staffTabShown);
    // Slots beyond the given list become closed and empty, so an empty list closes the whole room
    // and nothing is left over from the case before.
    auto set = [&](std::vector<std::pair<bool, bool>> openHired) {
        for (size_t i = 0; i < slots.size(); ++i) {
            slots[i]->m_canHire = i < openHired.size() && openHired[i].first;
            slots[i]->m_isHire = i < openHired.size() && openHired[i].second;
        }
    };
    struct Case {
        std::vector<std::pair<bool, bool>> slots;  // (open, hired)
        int first;
        bool notice;
    };
    // The slot to show is the first one open and empty; failing that, the first one open; failing
    // that, -1. The notice needs an open empty slot, so a room whose open slots are all filled
    // shows none.
    const Case cases[] = {
        {{}, -1, false},                                          // none open: nothing to hire
        {{{true, true}, {true, false}, {true, false}}, 1, true},  // the first open empty slot
        {{{true, true}, {true, true}}, 0, false},                 // all hired: slot 0
        {{{true, false}, {false, false}}, 0, true},
        {{{false, false}, {true, true}}, 1, false},  // all open ones hired, slot 0 closed
    };
    for (const Case& c : cases) {
        set(c.slots);
        EXPECT_EQ(PopupUpgradeRoom::FirstSlotToShow(*tellers), c.first);
        popup->OnShowNoti(true);
        EXPECT_EQ(popup->m_notiEmployees, c.notice);
        // Tab 1 is the staff tab; switching to it rebuilds the slot buttons from the flags just
        // set.
        popup->OnChangeImageBtnTab(1);
        for (size_t i = 0; i < popup->m_listBtnSelectEmployee.size(); ++i)
            EXPECT_EQ(popup->m_listBtnSelectEmployee[i]->gameObject()->activeSelf(),
                      i < c.slots.size() && c.slots[i].first)
                << "a slot not open has no button";
    }

    // No open slot: the empty panel, and a hire that comes anyway is refused.
    set({});
    UIHireItem* panel = popup->m_showInfoEmployees.get();
    popup->OnChangeImageBtnTab(1);
    EXPECT_FALSE(panel->m_hireShown);
    EXPECT_FALSE(panel->m_name.empty()) << "the panel says why there is no one to hire";
    // There is plenty of cash here, so the refusal below can only come from the slot being closed.
    Cash(1e6);
    panel->OnClickHire();
    EXPECT_FALSE(slots[0]->m_isHire);
    EXPECT_DOUBLE_EQ(CashNow(), 1e6);

    // One open slot: the cash equal to the cost enables hire; hiring pays it.
    set({{true, false}});
    popup->OnChangeImageBtnTab(1);
    // The price is read from the slot, so the checks hold whatever the room's tables say.
    const double cost = BigNumber(slots[0]->m_HireCost).GetDoubleValue();
    Cash(cost);
    EXPECT_TRUE(panel->m_hireShown);
    EXPECT_TRUE(panel->m_canHire);
    EXPECT_EQ(panel->m_price, BigNumber(slots[0]->m_HireCost).To3LengthString());
    // Goes through the button, which also proves that it is enabled when the cash equals the cost.
    panel->m_btnHire->Click();
    EXPECT_TRUE(slots[0]->m_isHire);
    EXPECT_NEAR(CashNow(), 0, 1e-6);
    EXPECT_TRUE(panel->m_fireShown);
    // Firing refunds nothing; hiring again costs the full cost again.
    panel->m_btnFire->Click();
    EXPECT_FALSE(slots[0]->m_isHire);
    EXPECT_NEAR(CashNow(), 0, 1e-6);
    // Slightly below the cost the panel turns hiring off, and the direct call after it shows that
    // the handler checks the cash as well.
    Cash(cost * 0.99);
    EXPECT_FALSE(panel->m_canHire);
    panel->OnClickHire();
    EXPECT_FALSE(slots[0]->m_isHire) << "short of the cost";
    Cash(cost);
    panel->OnClickHire();
    EXPECT_TRUE(slots[0]->m_isHire);
    EXPECT_NEAR(CashNow(), 0, 1e-6);
}

// Hires through the buttons a player would press instead of calling the handlers, so a slot whose
// button is absent, hidden or unable to take a tap fails here. Rooms without staff are skipped,
// and closed rooms are opened first.
TEST_F(RoomPopups, EverySlotOfEveryRoomInEveryWorldIsHiredThroughTheStaffTabsButtons) {
    int most = 0;
    for (int w = 1; w <= 4; ++w) {
        Show(w);
        for (RoomBase* base : gm->m_listRoom) {
            auto* room = static_cast<Room*>(base);
            // The cast keeps a null entry null, so testing the result afterwards is enough.
            if (!room || room->m_listInfoEmployee.empty()) continue;
            SCOPED_TRACE("world " + std::to_string(w) + " " + EnumUtil::ToString(room->m_type));
            if (!room->m_isOpen) {
                // Opens the room so that it can be selected. Staff hired by the opening are
                // cleared again below, which lets each slot be hired from empty.
                room->SetCanSelect(true);
                Step(2);  // an opening room hires its first staff
            }
            auto& slots = room->m_listInfoEmployee;
            // Every slot built and empty.
            for (auto& slot : slots) slot->m_canHire = true, slot->m_isHire = false;
            // Remembers the longest slot list seen; the check after the loops fails if no world
            // had a room with eight slots.
            most = std::max(most, static_cast<int>(slots.size()));
            PopupUpgradeRoom* popup = Open(room->m_type);
            ASSERT_TRUE(popup && popup->IsShowing());
            ASSERT_TRUE(popup->m_btnEmployee->Click()) << "the staff tab's button";
            UIHireItem* panel = popup->m_showInfoEmployees.get();
            for (size_t i = 0; i < slots.size(); ++i) {
                SCOPED_TRACE("slot " + std::to_string(i));
                // Refilled for each slot, so an earlier hire cannot make a later one too
                // expensive.
                Cash(1e30);
                // The button of slot i is shown and takes the tap.
                UIButtonHireEmployee* shown = nullptr;
                // Searches by the button's own slot number instead of its place in the list. Being
                // active in the hierarchy is required because a button under a hidden parent
                // cannot be seen.
                for (UIButtonHireEmployee* b : popup->m_listBtnSelectEmployee)
                    if (b && b->m_idBtn == static_cast<int>(i) &&
                        b->gameObject()->activeInHierarchy())
                        shown = b;
                ASSERT_TRUE(shown) << "no button shows this slot";
                // A tap in the window reaches a button through a graphic
                // that takes pointer hits.
                bool hit = false;
                // One graphic among the button and its children is enough. Click below does not go
                // through pointer hits, so without this check an unreachable button would still
                // pass.
                for (plat::Graphic* g :
                     shown->gameObject()->GetComponentsInChildren<plat::Graphic>())
                    hit |= g->raycastTarget;
                EXPECT_TRUE(hit) << "the slot's button takes no tap";
                ASSERT_TRUE(shown->GetComponent<plat::Button>()->Click());
                // The tap must have moved the panel to this slot, otherwise the hire button would
                // act on another one.
                EXPECT_EQ(panel->m_id, static_cast<int>(i));
                ASSERT_TRUE(panel->m_btnHire->Click()) << "its hire button";
                EXPECT_TRUE(slots[i]->m_isHire);
            }
            // Hides without the animation, so the next room starts from a closed popup.
            UIManager::Instance()->HidePopup(PopupName::PopupUpgradeRoom, true);
            Step(2);
        }
    }
    EXPECT_GE(most, 8) << "the laundry has eight slots";
}

// Builds two cards by hand, one for the VIP office and one for the intern room, because the same
// income ability is worded and scaled differently in these two rooms.
TEST_F(RoomPopups, TheManagerTabSummarisesTheAssignedCardInItsRoom) {
    Show(2);
    auto* cards = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
    Card vip;
    vip.m_Id = 1;
    vip.m_CardName = "Vera";
    vip.m_CardRarity = CARD_RARITY::EPIC;
    vip.m_Room = CardManager::GetCardRoomByRoom(ROOM_TYPE::VIPLoan);
    // The two lists run in parallel: entry i of the stats belongs to entry i of the abilities, so
    // they must stay equally long.
    vip.m_Abilities = {CARD_ABILITY::INCOME_INCREASED, CARD_ABILITY::COST_REDUCED};
    vip.m_AbilityStats = {10, 5};
    // Starts as a copy of the first card, so each field that must differ is set again, both
    // ability lists included.
    Card intern = vip;
    intern.m_Id = 2;
    intern.m_CardName = "Ian";
    intern.m_Room = CardManager::GetCardRoomByRoom(ROOM_TYPE::Intern);
    intern.m_Abilities = {CARD_ABILITY::INCOME_INCREASED};
    intern.m_AbilityStats = {10};
    cards->m_Cards = {vip, intern};
    // Defining a card is not enough; the player's own record must also hold it as unlocked and at
    // a rank.
    for (int id : {1, 2}) {
        player->GetCardInfo(id).m_Unlocked = 1;
        player->GetCardInfo(id).m_Rank = 1;
    }

    // No card: the empty picture, the assign label and the notice.
    RoomOf(ROOM_TYPE::VIPLoan)->SetCanSelect(true);
    PopupUpgradeRoom* popup = Open(ROOM_TYPE::VIPLoan);
    // Tab 2 is the manager tab. A card id of 0 stands for no card assigned, which is why the test
    // cards start at 1.
    popup->OnChangeImageBtnTab(2);
    EXPECT_EQ(popup->m_assignedCard, 0);
    EXPECT_EQ(popup->m_assignLabel, "Assign");
    EXPECT_TRUE(popup->m_notiManager);
    EXPECT_TRUE(popup->m_UnAssignedGo->activeSelf());
    EXPECT_FALSE(popup->m_AssignedGo->activeSelf());

    // The VIP office: the income as a fifth with the tip label; cost with "-".
    const double income =
        player->GetCardStat(ROOM_TYPE::VIPLoan, 1, CARD_ABILITY::INCOME_INCREASED);
    const double cost = player->GetCardStat(ROOM_TYPE::VIPLoan, 1, CARD_ABILITY::COST_REDUCED);
    // A bonus of 0 hides its line, so the label checks below need a positive one.
    ASSERT_GT(income, 0);
    player->AssignCardToRoom(ROOM_TYPE::VIPLoan, gm->m_idScene, 1);
    // The card was assigned through the player and not through the popup, so the popup has to be
    // told to read it again.
    popup->RefreshManager();
    EXPECT_EQ(popup->m_assignedCard, 1);
    EXPECT_EQ(popup->m_assignedName, "Vera");
    EXPECT_EQ(popup->m_assignLabel, "Replace");
    EXPECT_FALSE(popup->m_notiManager);
    // Mirrors the number format expected in the popup: whole values without decimals, others with
    // one, so 2 gives "2" and 2.5 gives "2.5".
    auto fmt = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v == static_cast<long>(v) ? "%.0f" : "%.1f", v);
        return std::string(buf);
    };
    EXPECT_EQ(popup->m_abilityLines[0].first, "Loan bonus");
    // For this room the stat is shown divided by five: a stat of 10 would read "+2%".
    EXPECT_EQ(popup->m_abilityLines[0].second, "+" + fmt(income / 5) + "%");
    EXPECT_EQ(popup->m_abilityLines[1].second, "-" + fmt(cost) + "%");
    for (int a = 2; a < 6; ++a) {
        EXPECT_TRUE(popup->m_abilityLines[a].second.empty()) << "a bonus of 0 hides line " << a;
        EXPECT_FALSE(popup->m_CardAbilities[a]->gameObject()->activeSelf());
    }

    // The intern room: the income bonus reads as move speed.
    UIManager::Instance()->HidePopup(PopupName::PopupUpgradeRoom, true);
    RoomOf(ROOM_TYPE::Intern)->SetCanSelect(true);
    popup = Open(ROOM_TYPE::Intern);
    player->AssignCardToRoom(ROOM_TYPE::Intern, gm->m_idScene, 2);
    popup->RefreshManager();
    const double move = player->GetCardStat(ROOM_TYPE::Intern, 2, CARD_ABILITY::INCOME_INCREASED);
    EXPECT_EQ(popup->m_abilityLines[0].first, "Move speed");
    // Here the stat is shown whole, unlike the fifth used for the VIP office.
    EXPECT_EQ(popup->m_abilityLines[0].second, "+" + fmt(move) + "%");
    EXPECT_FALSE(PopupUpgradeRoom::IsSupportManager(ROOM_TYPE::NightSecurity));
    EXPECT_FALSE(PopupUpgradeRoom::IsSupportManager(ROOM_TYPE::ParkingLot));
}

// First checks the price offered for several kinds of room in two worlds with a new player's cash,
// then pays exactly the price, and last opens the popup by hand with offers that may not open or
// cost nothing.
TEST_F(RoomPopups, TheUnlockPopupPricesByKindAndWorldAndSellsOnlyWhatMayOpen) {
    struct Case {
        int world;
        ROOM_TYPE kind;
        std::string price;
    };
    for (const Case& c :
         {Case{1, ROOM_TYPE::MoneyPrint, "1K"}, Case{1, ROOM_TYPE::DaySecurity, "3K"},
          Case{1, ROOM_TYPE::VIPLoan, "10K"}, Case{2, ROOM_TYPE::MoneyPrint, "1M"},
          Case{2, ROOM_TYPE::MoneyLaundry, "8B"}}) {
        Show(c.world);
        LockRoom* lock = RoomOf(c.kind)->m_lock.get();
        ASSERT_TRUE(lock);
        // Tapping the lock, not the room, is what brings up the offer.
        lock->OnTapped();
        Step(2);
        PopupUnlockRoom* popup = PopupUnlockRoom::Instance();
        ASSERT_TRUE(popup);
        SCOPED_TRACE(EnumUtil::ToString(c.kind) + " world " + std::to_string(c.world));
        EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupUnlockRoom));
        EXPECT_EQ(popup->m_txtAmount, c.price);
        EXPECT_EQ(popup->m_labelAmount->text, c.price);
        EXPECT_FALSE(popup->m_unlockShown) << "a fresh save cannot pay it";
        EXPECT_TRUE(popup->m_btnClose->gameObject()->activeSelf());
        // Closed without the animation, so the offer is gone before the next world loads.
        UIManager::Instance()->HidePopup(PopupName::PopupUnlockRoom, true);
    }

    // The cash equal to the price shows unlock; paying opens the room and
    // night security with it, and the lock keeps its own price.
    Show(1);
    Room* print = RoomOf(ROOM_TYPE::MoneyPrint);
    print->m_lock->OnTapped();
    Step(2);
    PopupUnlockRoom* popup = PopupUnlockRoom::Instance();
    // Copied before the purchase, so the check at the end can show that paying did not change the
    // lock's own price.
    const BigNumber lockPrice = print->m_lock->m_BpriceUnlock;
    // Pays the price the popup holds, which is the one that the button charges.
    Cash(popup->m_Bprice.GetDoubleValue());
    EXPECT_TRUE(popup->m_unlockShown);
    EXPECT_FALSE(popup->m_closeShown);
    popup->m_btnPriceUnlock->Click();
    EXPECT_TRUE(print->m_isOpen);
    EXPECT_TRUE(RoomOf(ROOM_TYPE::NightSecurity)->m_isOpen);
    EXPECT_NEAR(CashNow(), 0, 1e-6);
    EXPECT_EQ(print->m_lock->m_BpriceUnlock.GetDoubleValue(), lockPrice.GetDoubleValue());

    // An offer that may not open shows only close, and a tap that comes anyway does nothing.
    Cash(1e9);
    popup->OnOpen(false, "later", BigNumber(5, 0), ROOM_TYPE::Vault);
    EXPECT_FALSE(popup->m_unlockShown);
    EXPECT_FALSE(popup->m_priceShown);
    // Cash is ample and the handler is called directly, so what stops the unlock is the first
    // argument given to OnOpen.
    popup->OnClickUnlock();
    EXPECT_FALSE(RoomOf(ROOM_TYPE::Vault)->m_isOpen);
    // Price 0 on an openable room: a free unlock through the same button.
    popup->OnOpen(true, "free", BigNumber(0, 0), ROOM_TYPE::Vault);
    EXPECT_TRUE(popup->m_unlockShown);
}

TEST_F(RoomPopups, InsideAnEventThePrintingRoomOpensAlone) {
    Show(1);
    // The flag is static and outlives this test, so it is set back right after the unlock, before
    // the checks. The normal case, where night security opens along with the printing room, is
    // checked in the test above.
    IngameEventManager::m_Playing = true;
    PopupUnlockRoom* popup = PopupUnlockRoom::Instance();
    Cash(1e9);
    // The number 1 with 1 is one thousand, far below the cash set before, so the price plays no
    // part in the result.
    popup->OnOpen(true, "", BigNumber(1, 1), ROOM_TYPE::MoneyPrint);
    popup->OnClickUnlock();
    IngameEventManager::m_Playing = false;
    EXPECT_TRUE(RoomOf(ROOM_TYPE::MoneyPrint)->m_isOpen);
    EXPECT_FALSE(RoomOf(ROOM_TYPE::NightSecurity)->m_isOpen);
}

// The text appears letter by letter after a short wait, and the button shows once it is complete.
// Holding the mouse switches to a shorter time per letter.
TEST_F(RoomPopups, TheFreeFormTypesItsTextAndAPressMakesItFaster) {
    Show(1);
    UIManager::Instance()->ShowPopup(PopupName::PopupUnlockRoom);
    Step();
    PopupUnlockRoom* popup = PopupUnlockRoom::Instance();
    popup->StartSetup(true);
    popup->SetText("Open the intern room!");  // 21 letters
    // At 60 frames a second, 31 frames are just over the 0.5 s, so typing has begun but cannot
    // have finished: the text must be neither empty nor complete.
    Step(31);                                 // the 0.5 s wait
    EXPECT_FALSE(popup->m_freeButtonShown);
    EXPECT_LT(popup->m_txtFreeContent.size(), 21u);
    EXPECT_FALSE(popup->m_txtFreeContent.empty());
    // The press is held for two frames so that the popup sees it, then released; the faster pace
    // stays after the release.
    plat::Input::FeedMouseButton(0, true);
    Step(2);
    plat::Input::FeedMouseButton(0, false);
    EXPECT_EQ(popup->m_coTime, PopupUnlockRoom::kFastLetters);
    Step(10);
    EXPECT_EQ(popup->m_txtFreeContent, "Open the intern room!");
    EXPECT_TRUE(popup->m_freeButtonShown);
}

TEST_F(RoomPopups, ClosingAPopupGivesTouchBackAndFliesBackToTheWholeBank) {
    Show(2);
    CameraHandler* cam = CameraHandler::Find();
    ASSERT_TRUE(cam && cam->m_cam);
    Step(60);  // the opening look at the whole bank has landed
    ASSERT_TRUE(cam->m_CanTouch);
    // The resting place and zoom are taken only after the opening flight, since an earlier reading
    // would catch the camera on its way.
    const plat::Vec3 home = cam->transform()->localPosition();
    const float homeSize = cam->m_cam->orthographicSize;
    cam->OnSelectedRoom(RoomOf(ROOM_TYPE::Customers));  // what a tap does
    Step(2);
    // Touch is blocked while the room popup is open, so losing it here and having it back after
    // the close are both checked.
    EXPECT_FALSE(cam->m_CanTouch);
    PopupUpgradeRoom* popup = PopupUpgradeRoom::Instance();
    ASSERT_TRUE(popup->IsShowing());
    Step(90);  // the close button unlocks after 0.5 s
    popup->m_ButtonClose->m_btn->Click();
    // At 60 frames a second this is 1.5 s, enough for the closing animation and the flight back.
    Step(90);
    EXPECT_TRUE(cam->m_CanTouch);
    EXPECT_FLOAT_EQ(cam->m_cam->orthographicSize, homeSize) << "not left zoomed in";
    EXPECT_LT(plat::Vec3::Distance(cam->transform()->localPosition(), home), 0.01f);
    EXPECT_TRUE(UIManager::Instance()->IsIdle());

    // A lock away from the middle: its offer closed, the whole bank again.
    cam->OnSelectedRoom(RoomOf(ROOM_TYPE::VIPLoan));
    Step(90);
    ASSERT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupUnlockRoom));
    // Proves that the camera really moved away, otherwise finding it at home afterwards would mean
    // nothing.
    EXPECT_GT(plat::Vec3::Distance(cam->transform()->localPosition(), home), 1.f);
    PopupUnlockRoom::Instance()->m_btnClose->Click();
    Step(45);
    EXPECT_TRUE(cam->m_CanTouch);
    EXPECT_TRUE(UIManager::Instance()->IsIdle());
    EXPECT_LT(plat::Vec3::Distance(cam->transform()->localPosition(), home), 0.01f);
    EXPECT_FLOAT_EQ(cam->m_cam->orthographicSize, homeSize);
}

TEST_F(RoomPopups, TheHudFillsItsTargetBarHidesAnEmptyNoticeAndKeepsItsButtonsApart) {
    Show(2);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(ui && ui->m_TopBarProgress);
    // The fill is found by its name below the progress bar, so renaming that child in the canvas
    // breaks this test.
    auto* fill = ui->m_TopBarProgress->transform()->Find("Fill");
    ASSERT_TRUE(fill);
    auto* bar = fill->gameObject()->GetComponent<plat::Image>();
    EXPECT_EQ(bar->type, "Filled") << "drawn by its amount, not full";
    // The bar follows the lifetime income towards the bank's target.
    Step(40);
    BigNumber target = player->GetBaseStats(BaseStats::BaseTargetMoney);
    target.FixNumber();
    // Measured against the income of a new player, which need not be zero; the amount added below
    // takes it into account.
    const float start = bar->fillAmount;
    EXPECT_NEAR(start, player->m_BTotalMoneyIncome.Percent(target), 1e-4f);
    // The bar counts the whole income, so only the difference to one half is added: with a target
    // of 100 and 10 earned, 100 x 0.5 - 10 = 40 brings the total to 50.
    BigNumber half = target;
    half.Times(0.5);
    half.Minus(player->m_BTotalMoneyIncome);
    player->SaveMoney(half, TypeEarning::Income_ByCustomer);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f) << "half the target earned";
    EXPECT_FALSE(ui->m_NotiWorldMap->activeSelf());
    // Works on a copy because Times changes the number it is called on. The income is now 0.5 +
    // 0.6 = 1.1 of the target, so the bar has to stop at 1.
    player->SaveMoney(BigNumber(target).Times(0.6), TypeEarning::Income_ByCustomer);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(ui->m_NotiWorldMap->activeSelf()) << "the target reached: the map has news";
    // The x2 notice sits on the ads button: it never shows on its own.
    ASSERT_TRUE(ui->m_NotiX2Income);
    EXPECT_EQ(ui->m_NotiX2Income->transform()->parent()->gameObject()->name(), "BtnAds");
    // The bottom bar's shown buttons do not overlap.
    std::vector<plat::Rect> shown;
    for (plat::Transform* t : ui->m_popupMainMenu->transform()->Find("BotBar")->children())
        if (t->gameObject()->activeSelf())
            shown.push_back(t->gameObject()->GetComponent<plat::RectTransform>()->rect());
    // Makes sure that there are buttons to compare; an empty bar would pass the pair check without
    // testing anything.
    ASSERT_GE(shown.size(), 7u);
    // Compares each pair once, by horizontal extent alone, since the buttons stand in one row.
    // Buttons that merely touch pass, because the comparisons are strict.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].x < shown[j].x + shown[j].width &&
                         shown[j].x < shown[i].x + shown[i].width)
                << i << " and " << j;
    // Every text of the two popups is at least 12 pixels high at 540x960
    // (half the canvas's 1080x1920).
    for (const char* name : {"PopupUpgradeRoom", "PopupUnlockRoom"})
        for (plat::Text* t :
             ui->transform()->Find(name)->gameObject()->GetComponentsInChildren<plat::Text>(true))
            EXPECT_GE(t->fontSize * 0.5f, 12) << name << "/" << t->gameObject()->name();
}

}  // namespace
}  // namespace mh
