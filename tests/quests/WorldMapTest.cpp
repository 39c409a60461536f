/*
 * Checks which banks the player may open and that travelling between them keeps each bank's own
 * state. The rule tests work on hand-built values or on emptied preferences and need no running
 * game. The travel test boots bank 1, earns past its target, then goes to bank 2 and back through
 * the map popup. Scene changes take several frames, so it steps until the new bank is in place and
 * then looks up the singletons again.
 */
#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "../ui/UiTestWorld.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "progression/WorldMap.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using WorldMapRules::Stored;

// The defaults describe a bank that is not done: nothing bought out of 100, and a target of 10 at
// unit 2. `Store(10, 2)` is done by income exactly at the target, `Store(1, 0, 100, 100)` by
// level-ups alone.
Stored Store(double income, int incomeUnit, int bought = 0, int available = 100) {
    Stored s;
    s.income = BigNumber(income, incomeUnit);
    s.target = BigNumber(10, 2);
    s.bought = bought;
    s.available = available;
    return s;
}

TEST(WorldMapRules, BanksOpenInOrderByIncomeOrLevelUpsAndTheCurrentBankIsAlwaysOpen) {
    struct Case {
        const char* name;
        int current;
        std::vector<Stored> stores;  // banks 1 to 3
        std::vector<bool> open;      // banks 1 to 4
    };
    // A done bank opens the next one only if it is open itself. With bank 1 current and only bank
    // 2 done, bank 3 therefore stays shut. Being current opens a bank regardless of the ones
    // before it.
    const Stored fresh = Store(0, 0), rich = Store(10, 2), built = Store(1, 0, 100, 100);
    const Case cases[] = {
        {"nothing done", 1, {fresh, fresh, fresh}, {true, false, false, false}},
        {"bank 1 at its target", 1, {rich, fresh, fresh}, {true, true, false, false}},
        {"bank 1 fully built, income below", 1, {built, fresh, fresh}, {true, true, false, false}},
        {"bank 2 done but its card locked", 1, {fresh, rich, fresh}, {true, false, false, false}},
        {"bank 2 done and locked, 3 is current",
         3,
         {fresh, rich, fresh},
         {true, false, true, false}},
        {"a chain of done banks", 2, {rich, built, rich}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Banks count from 1 and the vector from 0. Only banks 1 to 3 have an entry, as the last
        // bank has none to open after it.
        auto read = [&](int p) { return c.stores[p - 1]; };
        EXPECT_EQ(WorldMapRules::Openable(c.current, read), c.open) << c.name;
    }
}

TEST(WorldMapRules, ANeverVisitedBankReadsTenAtItsUnitAndAHundredLevelUps) {
    // Removes values left by earlier tests, so bank 2 really reads as never visited.
    plat::PlayerPrefs::DeleteAll();
    const Stored s = WorldMapRules::Read(2);
    EXPECT_EQ(s.target.CompareTo(BigNumber(10, 2)), 0);
    EXPECT_EQ(s.available, 100);
    EXPECT_FALSE(WorldMapRules::IsDone(s));
    EXPECT_FALSE(WorldMapRules::NextWorldExists(4)) << "no bank after the last";
    EXPECT_FALSE(WorldMapRules::NextWorldExists(101)) << "nor after an event";
    EXPECT_TRUE(WorldMapRules::NextWorldExists(3));
}

TEST(WorldMapRules, ALockedCardGreysByLuminance) {
    const plat::Color g = WorldMapRules::Grey({1, 0.5f, 0, 1});
    // Luminance weighs red by 0.2126 and green by 0.7152. Full red and half green give 0.2126 +
    // 0.3576 = 0.5702, and blue adds nothing.
    EXPECT_NEAR(g.r, 0.2126f + 0.3576f, 1e-5f);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
}

class WorldTravel : public ::testing::Test {
  protected:
    // Travel pushes the cloud copy: a data folder of its own, so no other
    // test is offered this further-ahead copy for restore.
    void SetUp() override { plat::Application::SetPersistentDataPath(dir.path()); }
    void Step(int frames = 1) { plat::Engine::Get().Run(frames); }
    // Looked up at each call, because travel loads another scene and a kept pointer could belong
    // to the one left behind.
    PlayerInfo* Player() { return GameManager::Instance()->m_PlayerInfo; }
    test::UiTestWorld world;
    test::TempDir dir;
};

TEST_F(WorldTravel, TheMapOpensTheNextBankAndTravelKeepsEachBanksState) {
    ASSERT_TRUE(BootUntilShown(600));
    Step(40);
    PlayerInfo* p = Player();
    const BigNumber target = p->GetBaseStats(BaseStats::BaseTargetMoney);
    // One percent over the target, so the strict comparison at the end of the test holds as well.
    p->SaveMoney(BigNumber(target).Times(1.01), TypeEarning::Income_ByCustomer);
    // The day is saved before the cash and day number are noted, so these are the values to
    // compare with on return.
    p->SaveDay();
    const BigNumber cash1 = p->m_BTotalMoney;
    const int day1 = p->m_Day;
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(ui->m_NotiWorldMap->activeSelf());
    ui->m_btnWorld->GetComponent<plat::Button>()->Click();
    Step(30);
    PopupWorldMap* map = PopupWorldMap::Instance();
    ASSERT_TRUE(map && ui->IsOpen(PopupName::PopupWorldMap));
    ASSERT_EQ(map->m_listWorld.size(), 4u);
    EXPECT_TRUE(map->m_listWorld[0]->m_iconHere->activeSelf());
    EXPECT_TRUE(map->m_listWorld[1]->m_canOpen);
    EXPECT_TRUE(map->m_listWorld[1]->m_noti->activeSelf()) << "the next bank is marked";
    EXPECT_FALSE(map->m_listWorld[2]->m_canOpen);
    EXPECT_FALSE(map->m_listWorld[2]->m_btnOnpenWorld->interactable);
    ASSERT_TRUE(map->m_listWorld[1]->m_btnOnpenWorld->Click());
    // Waits up to 20 frames for the scene to change. The assert on `m_idScene` below catches a
    // change that never came.
    for (int i = 0; i < 20 && GameManager::Instance()->m_idScene != 2; ++i) Step();
    Step(40);
    ASSERT_EQ(GameManager::Instance()->m_idScene, 2);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CurrentIdScene"), 2);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("key_log_w2"), 1);
    EXPECT_EQ(Player()->m_Day, 1) << "bank 2 starts its own days";

    // And back through the map: bank 1 as it was left.
    ui = UIManager::Instance();
    ui->m_btnWorld->GetComponent<plat::Button>()->Click();
    Step(30);
    map = PopupWorldMap::Instance();
    EXPECT_TRUE(map->m_listWorld[1]->m_iconHere->activeSelf());
    ASSERT_TRUE(map->m_listWorld[0]->m_btnOnpenWorld->Click());
    for (int i = 0; i < 20 && GameManager::Instance()->m_idScene != 1; ++i) Step();
    Step(5);
    ASSERT_EQ(GameManager::Instance()->m_idScene, 1);
    EXPECT_EQ(Player()->m_Day, day1);
    // Not an equality, because offline earnings may have been added to the cash while the player
    // was in bank 2.
    EXPECT_GE(Player()->m_BTotalMoney.CompareTo(cash1), 0) << "its money, with offline earnings";
    EXPECT_TRUE(Player()->m_BTotalMoneyIncome.IsBiggerThan(target));
}

}  // namespace
}  // namespace mh
