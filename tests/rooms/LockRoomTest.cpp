/*
 * Checks how locked rooms are priced, offered and bought. A fixture loads a world with the room
 * kinds, a research tree and an unlock popup, and makes most texts read as their own ids, so a
 * test can tell which text was chosen. Costs are put into the records before the load, since the
 * locks take their prices from there. The tests then follow a lock from its price label, through
 * the tap that fills the popup, to the purchase from the room's panel.
 */
#include <gtest/gtest.h>

#include "core/KeyLocalize.h"
#include "core/LocalizeManager.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/RoomPanel.h"
#include "rooms/RoomFixture.h"

namespace mh {
namespace {

using test::RoomWorld;

class Locks : public RoomWorld {
  protected:
    /// World `world` with every room kind, a research tree, an unlock popup
    /// and texts that read as their ids.
    void LoadAll(int world) {
        WorldSetup setup;
        // The default list of rooms is replaced by the kinds of the enum, leaving out DEFAULT, so
        // that RoomOf finds a room for whichever kind a test names.
        setup.rooms.clear();
        for (ROOM_TYPE t : EnumUtil::GetValues<ROOM_TYPE>())
            if (t != ROOM_TYPE::DEFAULT) setup.rooms.push_back(t);
        Load(
            world,
            [](plat::Scene& s) {
                s.CreateObject("Tech")->AddComponent<TechnologyControl>();
                BuiltRoom(s, ROOM_TYPE::Intern)->m_lock->m_strCanUnlock = "Interns may come";
            },
            setup);
        // The texts object can already exist when a test loads several worlds, so one is created
        // only if it is absent.
        LocalizeManager* texts = LocalizeManager::Instance();
        if (!texts)
            texts = plat::Engine::Get().CreateObject("Texts")->AddComponent<LocalizeManager>();
        for (std::string_view id : KeyLocalize::ALL) texts->m_Dictionary[std::string(id)] = id;
        // This one id gets a real phrase, because the cruise text is put together from the room's
        // title and this part: Ship and is locked.
        texts->m_Dictionary["UI_PopUp_Lbl_Not_Unlocked"] = "is locked";
        popup = PopupUnlockRoom::Instance();
    }
    void SetCost(BaseStats stat, double amount) {
        records.baseStats[ToInt(stat)] = BigNumber(amount, 0);
    }
    PopupUnlockRoom* popup = nullptr;
};

TEST_F(Locks, ThePriceComesFromTheBaseLessTheResearchAndIsRebuiltEachTime) {
    SetCost(BaseStats::CostUnlockVault, 1000);
    LoadAll(1);
    LockRoom* vault = RoomOf(ROOM_TYPE::Vault)->m_lock.get();
    auto* label = plat::Engine::Get().CreateObject("Price")->AddComponent<plat::TextMesh>();
    vault->m_txtPrice = label;
    vault->UpdatePrice();
    EXPECT_EQ(label->text, "1K");
    // The research value is a share of the base price: 1000 x (1 - 0.1) = 900. The event is sent
    // twice because a price reduced from the last result would then read 810.
    TechnologyControl::Instance()->m_arrValueTech[ToInt(RESEARCH_NAME::Decrease_PriceUnLock)] =
        0.1f;
    EventManager::TriggerEvent(GameEvents::UpgradeTechVip);
    EventManager::TriggerEvent(GameEvents::UpgradeTechVip);
    EXPECT_EQ(label->text, "900") << "from the base each time, not compounded";
    EXPECT_NEAR(vault->m_BpriceUnlock.GetDoubleValue(), 900, 1e-3);
    // A kind not sold through its lock: price 0, no label.
    LockRoom* intern = RoomOf(ROOM_TYPE::Intern)->m_lock.get();
    // The intern lock takes over the label that still reads 900, so the empty text shows that it
    // was cleared.
    intern->m_txtPrice = label;
    intern->UpdatePrice();
    EXPECT_EQ(label->text, "");
}

TEST_F(Locks, ATapOffersTheRoomByKindWorldAndPrerequisites) {
    using K = KeyLocalize;
    // call says whether the tap opens the popup at all, and canOpen whether the popup then offers
    // the purchase. The parking lot has no offer, so its text must stay as it was.
    struct Case {
        ROOM_TYPE kind;
        int world;
        std::vector<ROOM_TYPE> open;  // opened before the tap
        bool call, canOpen;
        std::string text;
    };
    const Case cases[] = {
        {ROOM_TYPE::Intern, 1, {}, true, false, std::string(K::Unlock_Inter_NotUnlocked)},
        {ROOM_TYPE::Intern, 1, {ROOM_TYPE::FileAssessment}, true, true, "Interns may come"},
        {ROOM_TYPE::Vault, 1, {}, true, false, std::string(K::Unlock_Vault_NotUnlocked)},
        {ROOM_TYPE::Vault,
         1,
         {ROOM_TYPE::ObjectEvaluation},
         true,
         true,
         std::string(K::Unlock_Vault_Unlocked)},
        {ROOM_TYPE::MoneyPrint, 1, {}, true, true, std::string(K::Unlock_MoneyPrint_NotUnlocked)},
        {ROOM_TYPE::MoneyPrint, 2, {}, true, true, std::string(K::Unlock_MoneyPrint_Unlocked)},
        {ROOM_TYPE::OilRig, 4, {}, true, true, std::string(K::Unlock_OilRig4_NotUnlocked)},
        {ROOM_TYPE::OilComplex, 3, {}, true, true, std::string(K::Unlock_OilComplex_NotUnlocked)},
        {ROOM_TYPE::Cruise, 4, {}, true, true, "Ship is locked"},
        {ROOM_TYPE::NightSecurity, 1, {}, true, false, ""},
        {ROOM_TYPE::ParkingLot, 1, {}, false, false, "untouched"},
    };
    for (const Case& c : cases) {
        SetCost(BaseStats::CostUnlockMoneyPrint, 500);
        LoadAll(c.world);
        for (ROOM_TYPE t : c.open) RoomOf(t)->SetCanSelect(true);
        RoomOf(ROOM_TYPE::Cruise)->m_title = "Ship";
        // Set before the tap, so a text left alone differs from one that was set to empty, as for
        // the night security room.
        popup->m_txtContent = "untouched";
        Room* room = RoomOf(c.kind);
        SelectRoom(room);
        const std::string label = EnumUtil::ToString(c.kind) + " world " + std::to_string(c.world);
        EXPECT_EQ(popup->m_txtContent, c.text) << label;
        if (!c.call) continue;
        EXPECT_EQ(popup->m_canOpen, c.canOpen) << label;
        EXPECT_EQ(popup->m_priceShown, c.canOpen) << label;
        EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupUnlockRoom)) << label;
        if (c.kind == ROOM_TYPE::MoneyPrint) {
            EXPECT_EQ(popup->m_txtAmount, "500") << label;
        }
    }
}

TEST_F(Locks, APricedRoomIsBoughtFromThePanelAndAFreeOneOnceAllowed) {
    SetCost(BaseStats::CostUnlockMoneyPrint, 500);
    LoadAll(1);
    std::vector<std::string> fired;
    // The observer keeps two event names and drops the rest, so the list can be compared as a
    // whole.
    EventManager::SetTriggerObserver([&fired](std::string_view n) {
        if (n == "UnlockRoom" || n == "SendStuff") fired.emplace_back(n);
    });
    Room* print = RoomOf(ROOM_TYPE::MoneyPrint);
    SetMoney(100);
    RoomPanel panel = DescribeRoom(*print);
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(panel.unlockPrice, "500");
    EXPECT_TRUE(panel.canOpen);
    EXPECT_FALSE(UnlockFromPanel(*print)) << "100 is short of 500";
    SetMoney(800);
    EXPECT_TRUE(UnlockFromPanel(*print));
    // The price is taken once, 800 - 500 = 300, and the refused try before it cost nothing.
    EXPECT_DOUBLE_EQ(player->m_BTotalMoney.GetDoubleValue(), 300);
    EXPECT_TRUE(RoomOf(ROOM_TYPE::NightSecurity)->m_isOpen) << "opened with the print room";
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("FxConfetti"), 1);
    EXPECT_EQ(fired, std::vector<std::string>{"UnlockRoom"});

    // The intern room: not before an appraisal room is open, then for free.
    Room* intern = RoomOf(ROOM_TYPE::Intern);
    // The refusal comes from the missing prerequisite, not from the price: the same call succeeds
    // below with no cash, once the file assessment room is open.
    EXPECT_FALSE(UnlockFromPanel(*intern));
    SetMoney(0);
    RoomOf(ROOM_TYPE::FileAssessment)->m_lock->m_room = RoomOf(ROOM_TYPE::FileAssessment);
    EXPECT_TRUE(UnlockFromPanel(*RoomOf(ROOM_TYPE::FileAssessment))) << "free without a cost row";
    EXPECT_EQ(fired.back(), "SendStuff");
    EXPECT_TRUE(UnlockFromPanel(*intern));
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UR51", 0), 1);
}

}  // namespace
}  // namespace mh
