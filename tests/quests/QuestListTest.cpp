// The quest list on the shipped bank 1: its rows, the claim and the flight.
#include <gtest/gtest.h>

#include "../ui/UiTestWorld.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/QuestControl.h"
#include "platform/Pool.h"
#include "popups/PopupQuest.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

// Boots the whole game for each test and keeps bare pointers to that scene's singletons, so they
// hold only as long as `world` does. Popups, notices and claim routines move only while frames
// run, which is why nearly every action is followed by `Step`.
class QuestList : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in `SetUp` makes gtest skip the test body, so the null pointers below
        // are not used after a failed boot.
        ASSERT_TRUE(BootUntilShown(600));
        test::EndTutorial();  // the list is looked at outside bank 1's tutorial
        Step(2);
        gm = GameManager::Instance();
        player = gm->m_PlayerInfo;
        quests = QuestControl::Instance();
        ui = UIManager::Instance();
    }
    void Step(int frames = 1) { plat::Engine::Get().Run(frames); }
    // Counts add up across calls: `Serve(4)` and then `Serve(6)` make ten. The event goes out
    // once, after the whole batch.
    void Serve(int n) {
        for (int i = 0; i < n; ++i) player->AddRandomQuestCount(QuestRandomId::CustomersServed);
        EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    }
    /// Taps the HUD's quest button and waits for the list.
    PopupQuest* Open() {
        // The badge is a child of the button, so the button is reached through the badge's parent.
        // This works while the badge itself is inactive.
        auto* btn =
            ui->m_NotiQuest->transform()->parent()->gameObject()->GetComponent<plat::Button>();
        // `EXPECT` rather than `ASSERT`, because the fatal form needs a function that returns
        // void.
        EXPECT_TRUE(btn && btn->Click());
        Step(30);
        return PopupQuest::Instance();
    }

    test::UiTestWorld world;
    GameManager* gm = nullptr;
    PlayerInfo* player = nullptr;
    QuestControl* quests = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(QuestList, TheBadgeShowsWhileAQuestWaitsAndTheListShowsProgressAndReward) {
    EXPECT_FALSE(ui->m_NotiQuest->activeSelf());
    Serve(4);
    PopupQuest* list = Open();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->m_listItemTask.size(), 3u);
    // Row i shows slot i, and slot 1 of a fresh bank holds the quest to serve ten customers. Four
    // served gives "4/10" and a bar at 4 / 10 = 0.4.
    ItemTaskQuest* serve = list->m_listItemTask[1];
    EXPECT_EQ(serve->m_numComplete, "4/10");
    EXPECT_FLOAT_EQ(serve->m_fill, 0.4f);
    EXPECT_EQ(serve->m_reward, "1");
    EXPECT_FALSE(serve->m_claimShown);
    EXPECT_TRUE(serve->m_btnGoTask->gameObject()->activeSelf());
    // The list stays open, so the same row has to follow the change by itself: 4 + 6 = 10.
    Serve(6);  // exactly the target
    EXPECT_TRUE(serve->m_claimShown) << "completion equal to the target can be claimed";
    EXPECT_TRUE(serve->m_btnClaim->gameObject()->activeSelf());
    EXPECT_TRUE(ui->m_NotiQuest->activeSelf());
    EXPECT_EQ(ui->QuestNotices(), 0) << "the notice waits behind the open list";
    ui->HidePopup(PopupName::PopupQuest, true);
    Step(2);
    EXPECT_EQ(ui->QuestNotices(), 1);
}

TEST_F(QuestList, ACompletionNoticeNeverCoversAnOpenPopupAndShowsInFullOnceItCloses) {
    // The spawned notice under the HUD, or null.
    const auto notice = [this]() -> plat::GameObject* {
        plat::Transform* hud = ui->transform();
        for (int i = 0; i < hud->childCount(); ++i) {
            plat::GameObject* go = hud->GetChild(i)->gameObject();
            // Inactive children are found too, so a notice put aside still counts. `IsSpawned`
            // leaves out a copy that has gone back to the pool, even if it is still parented here.
            if (go->name().find("NotiQuestComplete") != std::string::npos &&
                plat::ObjectPool::IsSpawned(go))
                return go;
        }
        return nullptr;
    };
    ui->ShowPopup(PopupName::PopupResultEvent);
    Step(10);
    // Without a popup really open, the zero notices below would prove nothing.
    ASSERT_FALSE(ui->IsIdle());
    Serve(10);
    Step(180);  // longer than the notice is shown
    EXPECT_EQ(ui->QuestNotices(), 0) << "raised under an open popup, it waits";
    EXPECT_EQ(notice(), nullptr);

    ui->HidePopup(PopupName::PopupResultEvent, true);
    Step(2);
    ASSERT_NE(notice(), nullptr) << "shown once the stack is clear";
    EXPECT_TRUE(notice()->activeSelf());
    EXPECT_EQ(ui->QuestNotices(), 1);

    // A popup opening while it shows puts it aside with its time held.
    Step(60);
    ui->ShowPopup(PopupName::PopupResultEvent);
    Step(180);
    ASSERT_NE(notice(), nullptr) << "held, not lost";
    EXPECT_FALSE(notice()->activeSelf());
    ui->HidePopup(PopupName::PopupResultEvent, true);
    Step(2);
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->activeSelf()) << "back for the rest of its time";
    // The notice was up for 2 + 60 frames before the popup and is up for 2 + 70 after it. The 180
    // frames in between must not use up its time.
    Step(70);
    EXPECT_EQ(notice(), nullptr) << "back to its pool after its full 2 s";
    EXPECT_EQ(ui->QuestNotices(), 1) << "one completion, one notice";
}

TEST_F(QuestList, AClaimPaysOnceAtOnceFliesOneIconPerUnitAndASecondTapPaysNothing) {
    Serve(10);
    PopupQuest* list = Open();
    ItemTaskQuest* row = list->m_listItemTask[1];
    const int light = player->m_TotalLight;
    // `s_flights` is static and outlives a single test, so only its difference is compared.
    const int flights = CollectQuest::s_flights;
    ASSERT_TRUE(row->m_btnClaim->Click());
    EXPECT_EQ(player->m_TotalLight, light + 1) << "credited at once";
    // Tapped again in the same frame and once more three frames later, so the lock must hold from
    // the tap on and while the claim plays.
    EXPECT_FALSE(row->m_btnClaim->Click()) << "the buttons are off during the claim";
    Step(3);
    EXPECT_FALSE(row->m_btnClaim->Click());
    Step(60);
    EXPECT_EQ(player->m_TotalLight, light + 1) << "paid once";
    EXPECT_EQ(CollectQuest::s_flights, flights + 1);
    EXPECT_FALSE(ui->m_NotiQuest->activeSelf()) << "nothing left to claim";
    // The row holds a bare pointer to its quest, so it must point at the object now in the slot
    // and not at the claimed one.
    EXPECT_EQ(row->m_currentTask, quests->m_arrQuestDoing[1].get()) << "the row shows the refill";
    EXPECT_FALSE(row->m_claimShown);
}

TEST_F(QuestList, ARowHiddenDuringItsClaimEndsTheClaimAndTakesTapsWhenShownAgain) {
    // A slot refilled with no quest hides its row while the claim plays out,
    // which stops the row's routines: the claim must not stay open for good.
    Serve(10);
    PopupQuest* list = Open();
    ItemTaskQuest* row = list->m_listItemTask[1];
    const int light = player->m_TotalLight;
    ASSERT_TRUE(row->m_btnClaim->Click());
    EXPECT_TRUE(row->m_claiming);
    row->gameObject()->SetActive(false);
    // No frame runs after the row is hidden, so deactivating it must end the claim itself.
    EXPECT_FALSE(row->m_claiming);
    EXPECT_EQ(player->m_TotalLight, light + 1) << "the reward was paid at the tap";
    row->gameObject()->SetActive(true);
    EXPECT_TRUE(row->m_btnGoTask->interactable);
}

TEST_F(QuestList, ChestKeyRewardsShowAnXAndAMoneyRewardFliesNothing) {
    PopupQuest* list = Open();
    ItemTaskQuest* row = list->m_listItemTask[0];
    // A copy, so changing the reward leaves the quest in the slot as it was.
    QuestInfo keys = *quests->m_arrQuestDoing[0];
    keys.m_QuestReward = QuestReward::Reward_CV_Normal;
    keys.m_valueClaim = 2;
    row->OnSetInfo(keys);
    EXPECT_EQ(row->m_reward, "x2");
    EXPECT_TRUE(row->m_arrShowValueClaim[2]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(row->m_arrShowValueClaim[0]->transform()->parent()->gameObject()->activeSelf());
    QuestInfo money = keys;
    money.m_QuestReward = QuestReward::Reward_Money;
    row->OnSetInfo(money);
    EXPECT_EQ(row->m_reward, "");
    const int diamonds = player->m_TotalDiamond;
    // Money is paid first, while the key count is still 0, to show that it adds neither diamonds
    // nor keys. The `Reward_CV_Normal` payment then raises the `EPIC` keys from 0 to 2.
    QuestRules::PayReward(*player, money);
    EXPECT_EQ(player->m_TotalDiamond, diamonds);
    EXPECT_EQ(player->GetKey(CARD_RARITY::EPIC), 0);
    QuestRules::PayReward(*player, keys);
    EXPECT_EQ(player->GetKey(CARD_RARITY::EPIC), 2);
}

TEST_F(QuestList, GoTakesThePlayerToTheQuestsRoom) {
    PopupQuest* list = Open();
    ItemTaskQuest* serve = list->m_listItemTask[1];
    ASSERT_TRUE(serve->m_btnGoTask->Click());
    Step(60);
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupQuest));
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupUpgradeRoom)) << "the teller room's popup";
}

}  // namespace
}  // namespace mh
