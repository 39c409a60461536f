// The quest slots on the shipped bank 1: what the first days' play feeds
// them, the claim and the refill.
#include <gtest/gtest.h>

#include <functional>

#include "../ui/UiTestWorld.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/QuestControl.h"
#include "platform/PlayerPrefs.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

// Booting is left to `Show` instead of `SetUp`, so a test can write saved values first and have
// the boot read them. Tests then change progress or slot data and look at the slots, the list of
// waiting notices and the saved keys.
class QuestSlots : public ::testing::Test {
  protected:
    /// Boots the game into bank `w` as a player's start does (the texts come
    /// with the boot scene).
    void Show(int w) {
        // Must be written before the boot, which picks the bank to load from it.
        plat::PlayerPrefs::SetInt("CurrentIdScene", w);
        ASSERT_TRUE(BootUntilShown(600));
        Step(2);
        gm = GameManager::Instance();
        ASSERT_TRUE(gm);
        player = gm->m_PlayerInfo;
        quests = QuestControl::Instance();
        ASSERT_TRUE(quests);
    }
    void Step(int frames = 1) { plat::Engine::Get().Run(frames); }
    // Reads the array anew at each call, because a claim or `LoadTaskDoing` puts another quest in
    // the slot. The slot must not be empty.
    QuestInfo& Slot(int i) { return *quests->m_arrQuestDoing[i]; }
    // `n` grows only on objects with the counter's name, because `&&` skips the increment for the
    // others. Index 0 is thus the first counter in room order, and an index past the last one
    // gives null.
    UpgradeObject* Counter(int index) {
        int n = 0;
        for (UpgradeObject* o : gm->GetRoom<mh::Room>(ROOM_TYPE::Customers)->m_ArrObjUpgrade)
            if (o->m_UpgradeName == UPGRADE_NAME::Customers_TheCounter && n++ == index) return o;
        return nullptr;
    }
    void Serve(int n) {
        for (int i = 0; i < n; ++i) player->AddRandomQuestCount(QuestRandomId::CustomersServed);
        EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    }

    test::UiTestWorld world;
    GameManager* gm = nullptr;
    PlayerInfo* player = nullptr;
    QuestControl* quests = nullptr;
};

TEST_F(QuestSlots, AFreshBankStartsWithTheFirstRowAndTwoRandomQuestsAllAtZero) {
    Show(1);
    EXPECT_EQ(player->GetQuestData(0).m_IsRandom, 0);
    EXPECT_EQ(Slot(0).m_QuestId, 0);
    EXPECT_EQ(Slot(0).m_QuestType, QuestType::UPGRADE);
    ASSERT_TRUE(Slot(0).m_upgradeObject) << "row 1 names the first counter of the scene";
    // Slots 0 and 1 both hold id 0 without clashing: linear rows and random quests are numbered
    // separately, and `m_IsRandom` tells which numbering applies.
    EXPECT_EQ(Slot(1).m_QuestId, 0);
    EXPECT_EQ(Slot(1).m_QuestType, QuestType::COUNT);
    EXPECT_EQ(Slot(1).m_BTarget.number, 10);
    EXPECT_EQ(Slot(1).m_name, "Serve 10 customers");
    EXPECT_EQ(Slot(2).m_QuestId, 1);
    EXPECT_EQ(Slot(2).m_QuestType, QuestType::INCOME);
    EXPECT_TRUE(Slot(2).m_BTarget.IsBiggerThan(BigNumber(2, 1))) << "at least the lower bound";
    EXPECT_TRUE(quests->m_TempQuestCompete.empty());
}

TEST_F(QuestSlots, EachKindCompletesFromTheCallThatFeedsIt) {
    Show(1);
    // Serving: the customer count.
    Serve(9);
    EXPECT_TRUE(quests->m_TempQuestCompete.empty());
    Serve(1);
    EXPECT_TRUE(QuestControl::IsComplete(Slot(1)));
    ASSERT_EQ(quests->m_TempQuestCompete.size(), 1u);
    // Levelling: the first counter's level-ups.
    UpgradeObject* counter = Counter(0);
    ASSERT_TRUE(counter);
    // Progress counts level-ups and not the level itself, so a counter at level 1 stands at 0.
    EXPECT_EQ(quests->GetNumComplete(Slot(0)).number, counter->m_CurLevel - 1);
    // Gives the player enough cash for the upgrade to go through.
    player->m_BTotalMoney = BigNumber(1, 4);
    counter->Upgrade();
    EXPECT_TRUE(QuestControl::IsComplete(Slot(0)));
    // Room income: the credit of the tellers' earning kind.
    const BigNumber target = Slot(2).m_BTarget;
    BigNumber earn = target;
    // The test sends no event after `Upgrade` or `SaveMoney`, so these calls must bring the quests
    // up to date and queue the notices themselves.
    player->SaveMoney(earn, TypeEarning::Income_ByCustomer);
    EXPECT_TRUE(QuestControl::IsComplete(Slot(2)));
    EXPECT_EQ(quests->m_TempQuestCompete.size(), 3u) << "one notice per quest";
    // All three quests are still complete and unclaimed here, so a further update finds them again
    // and must not queue them twice.
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    EXPECT_EQ(quests->m_TempQuestCompete.size(), 3u) << "a notice is shown once";
}

TEST_F(QuestSlots, LinearKindsCountWhatTheirCallsChangeAndChestCardsOnlyWhileHeld) {
    Show(1);
    // Puts a linear row into slot 0 and reloads the slots. The type passed is only `DEFAULT`; the
    // real one comes from the table row, as the asserts after each call show. The result is a copy
    // of the slot's pointer, so it still refers to this quest after the next `hold`.
    auto hold = [&](int row) {
        player->SetQuestData(0, {0, QuestType::DEFAULT, row});
        quests->LoadTaskDoing();
        return quests->m_arrQuestDoing[0];
    };
    // A chest card before the row is held does not count.
    player->SetQuestProgress(QuestType::OPEN_CV);
    auto cards = hold(6);
    ASSERT_EQ(cards->m_QuestType, QuestType::OPEN_CV);
    EXPECT_EQ(quests->GetNumComplete(*cards).number, 0);
    player->SetQuestProgress(QuestType::OPEN_CV);
    EXPECT_TRUE(QuestControl::IsComplete(*cards));

    auto unlock = hold(10);
    ASSERT_EQ(unlock->m_QuestType, QuestType::UNLOCK);
    EXPECT_FALSE(QuestControl::IsComplete(*unlock));
    // Making the room selectable is what the unlock quest looks at.
    gm->GetRoom<mh::Room>(ROOM_TYPE::MoneyPrint)->SetCanSelect(true);
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    EXPECT_TRUE(QuestControl::IsComplete(*unlock));

    auto manager = hold(12);
    ASSERT_EQ(manager->m_QuestType, QuestType::UPGRADE_MANAGER);
    // Rank 1 is the near miss: the manager quest needs rank 2, so merely having the card at its
    // first rank does not complete it.
    player->GetCardInfo(manager->m_idTarget).m_Rank = 1;
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    EXPECT_FALSE(QuestControl::IsComplete(*manager));
    player->GetCardInfo(manager->m_idTarget).m_Rank = 2;
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    EXPECT_TRUE(QuestControl::IsComplete(*manager));

    const int last = static_cast<int>(quests->m_listQuestInfo.size()) - 1;
    auto target = hold(last);
    ASSERT_EQ(target->m_QuestType, QuestType::COMPLETE_TARGET);
    // One credit of exactly the target is enough, as completion includes equality.
    player->SaveMoney(BigNumber(target->m_BTarget), TypeEarning::Income_ByCustomer);
    EXPECT_TRUE(QuestControl::IsComplete(*target));
}

TEST_F(QuestSlots, RandomCountsGrowFromTheirFeeders) {
    Show(1);
    struct Case {
        QuestRandomId id;
        std::function<void()> feed;
    };
    // The research quest is fed an amount through `AddRandomQuestProgress`, while the other two
    // count one occurrence per call.
    const Case cases[] = {
        {QuestRandomId::AcceptLoan,
         [&] { player->AddRandomQuestCount(QuestRandomId::AcceptLoan); }},
        {QuestRandomId::TechReseach,
         [&] { player->AddRandomQuestProgress(QuestRandomId::TechReseach, BigNumber(1, 0)); }},
        {QuestRandomId::WinRobbery,
         [&] { player->AddRandomQuestCount(QuestRandomId::WinRobbery); }},
    };
    for (const Case& c : cases) {
        const int id = ToInt(c.id);
        player->SetQuestData(2, {1, QuestType::COUNT, id});
        quests->LoadTaskDoing();
        // Clears the progress after the slot is loaded, so the 1 expected below can come only from
        // this case's feeder.
        player->SetRandomQuestProgress(id, BigNumber(0, 0));
        c.feed();
        EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
        EXPECT_EQ(quests->m_arrQuestDoing[2]->m_BComplete.number, 1) << id;
        EXPECT_EQ(quests->m_arrQuestDoing[2]->m_BTarget.number, 1) << "level 1: one of them";
        EXPECT_TRUE(QuestControl::IsComplete(*quests->m_arrQuestDoing[2])) << id;
    }
}

TEST_F(QuestSlots, AClaimBooksOnceAndRefillsBySlotRule) {
    Show(1);
    Serve(10);
    const int lightBefore = player->m_TotalLight;
    ASSERT_TRUE(quests->OnClaimTask(1));
    // Claiming random quest 0 moves its entry to 2, and the saved key must agree with the value in
    // memory.
    EXPECT_EQ(player->m_QuestRandomInfos[0], 2);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("QR01"), 2);
    // One other linear slot, first such refill: the next linear row.
    EXPECT_EQ(player->GetQuestData(1).m_IsRandom, 0);
    // Slot 0 is linear and slot 2 random, so this is the first refill with one other linear slot.
    // Row 0 is still held by slot 0, which makes row 1 the next free one.
    EXPECT_EQ(Slot(1).m_QuestId, 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CQ11Id"), 1);
    EXPECT_FALSE(quests->OnClaimTask(1)) << "the new quest is not complete: nothing is booked";
    EXPECT_EQ(player->m_TotalLight, lightBefore) << "the controller books; the list pays";
    EXPECT_TRUE(quests->m_TempQuestCompete.empty());

    // A random quest put into a slot restarts at zero, though it was fed before.
    Serve(30);
    player->m_BTotalMoney = BigNumber(1, 4);
    Counter(0)->Upgrade();
    ASSERT_TRUE(quests->OnClaimTask(0));
    // A saved 1 marks linear row 0 as claimed, which keeps it out of later refills.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Q01"), 1);
    EXPECT_EQ(player->GetQuestData(0).m_IsRandom, 0) << "second refill with one linear other";
    EXPECT_NE(Slot(0).m_QuestId, 0) << "a claimed row never comes back";
}

TEST_F(QuestSlots, AnIncomeTargetStaysFrozenUntilItsClaimClearsIt) {
    Show(1);
    const BigNumber target = Slot(2).m_BTarget;
    EXPECT_FLOAT_EQ(plat::PlayerPrefs::GetFloat("TargetQuestRd11"),
                    static_cast<float>(target.number));
    // A richer day does not move a stored target.
    player->m_arrDayIncomeByRoomSaved[ToInt(TypeEarning::Income_ByCustomer)] = BigNumber(900, 3);
    // Generating the quest again must return the stored target, even though the day's income it
    // would be computed from has changed.
    EXPECT_EQ(quests->GenerateRandomInfo(1)->m_BTarget.CompareTo(target), 0);
    player->SaveMoney(BigNumber(target), TypeEarning::Income_ByCustomer);
    ASSERT_TRUE(quests->OnClaimTask(2));
    // The claimed slot gets a linear row, since slot 0 is its one linear neighbour and this is the
    // first refill. The income quest therefore does not return at once with a new stored target.
    EXPECT_FLOAT_EQ(plat::PlayerPrefs::GetFloat("TargetQuestRd11"), 0);
    const auto next = quests->GenerateRandomInfo(1);
    EXPECT_EQ(next->m_BTarget.CompareTo(BigNumber(2, 2)), 0)
        << "recomputed from the new day, held at the upper bound of bank 1";
}

TEST_F(QuestSlots, TwoRandomSlotsRefillWithALinearRowAndTheClaimedIdNeverFollowsItself) {
    Show(1);
    // Put a random quest in slot 0 too: all three random.
    QuestData r;
    r.m_IsRandom = 1;
    r.m_Id = 6;
    r.m_Type = QuestType::RESEARCH;
    player->SetQuestData(0, r);
    quests->LoadTaskDoing();
    ASSERT_EQ(Slot(0).m_QuestType, QuestType::RESEARCH);
    Serve(10);
    ASSERT_TRUE(quests->OnClaimTask(1));
    EXPECT_EQ(player->GetQuestData(1).m_IsRandom, 0) << "two random others: a linear row";
    // Row 0 is free again because slot 0 now holds a random quest, so the first row of the table
    // is handed out.
    EXPECT_EQ(Slot(1).m_QuestId, 0);

    // No linear row left (all claimed): random, and never the id just claimed.
    for (auto& claimed : player->m_QuestInfos) claimed = 1;
    player->SetQuestData(1, {1, QuestType::COUNT, 0});
    quests->LoadTaskDoing();
    Serve(20);
    ASSERT_TRUE(quests->OnClaimTask(1));
    EXPECT_EQ(player->GetQuestData(1).m_IsRandom, 1);
    // Id 0 was claimed a moment ago, 1 sits in slot 2 and 6 in slot 0, so the refill has to pass
    // over all three.
    EXPECT_NE(Slot(1).m_QuestId, 0);
    EXPECT_NE(Slot(1).m_QuestId, 1) << "held by slot 2";
    EXPECT_NE(Slot(1).m_QuestId, 6) << "held by slot 0";
}

TEST_F(QuestSlots, ASavedSlotPastTheTableEndIsRefilledAndEveryCandidateHeldGivesThePlaceholder) {
    // Written before the boot, so the slots are first loaded from a row number far beyond the
    // table. The load must replace it rather than index with it.
    plat::PlayerPrefs::SetInt("CQ01IsRandom", 0);
    plat::PlayerPrefs::SetInt("CQ01Id", 5000);
    Show(1);
    ASSERT_TRUE(quests->m_arrQuestDoing[0]);
    EXPECT_LT(Slot(0).m_QuestId, static_cast<int>(quests->m_listQuestInfo.size()));
    // Only 0, 1 and 6 are candidates in a fresh bank; with all three held a
    // random refill gets the placeholder.
    player->SetQuestData(0, {1, QuestType::RESEARCH, 6});
    player->SetQuestData(1, {1, QuestType::COUNT, 0});
    player->SetQuestData(2, {1, QuestType::INCOME, 1});
    // No `LoadTaskDoing` follows the three writes, so which ids count as held rests on the slots'
    // stored data.
    EXPECT_EQ(quests->SpawnRandomTask()->m_QuestId, QuestControl::kPlaceholderId);
}

}  // namespace
}  // namespace mh
