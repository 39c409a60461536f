// The seasonal event's screens on a player state: the free tokens and their
// daily allowance, the diamond packs, the gift machine's level-up and roll,
// and the milestones popup.

#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "platform/DateText.h"
#include "platform/WallClock.h"
#include "popups/EventScreens.h"
#include "services/NetworkTimeClient.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

// Puts a player into a running test event with fixed, tiny reward tables. The current event and
// the playing flag are static members of IngameEventManager, shared by whatever runs in the
// process, so SetUp fills them and TearDown has to clear them.
class EventScreens : public test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        m_manager = plat::Engine::Get().CreateObject("Events")->AddComponent<IngameEventManager>();
        IngameEventConfig c;
        c.m_Name = "IE_Test";
        c.m_EventName = "Test";
        c.m_StartDate = c.m_JoinDate = {1, 1, 2024};
        c.m_EndDate = {1, 1, 2025};
        // Each rate table has a single entry, so a roll can only land on money with a multiplier
        // of 1. That makes the reward exact without seeding the random source.
        c.m_MachineRNGRate = {{IE_RNG_REWARD_TYPE::MONEY, 1}};
        c.m_MachineRNGMoneyRate = {1};
        c.m_MachineRNGMoneyValue = {1};
        c.m_MachineRNGLightRate = {1};
        c.m_MachineRNGLightValue = {1};
        c.m_MachineRNGCardPerRank = 1;
        c.m_MachineRNGLightPerRank = 1;
        c.m_MachineRNGDiamond = 5;
        for (int i = 0; i < 3; ++i) {
            IE_Milestone m;
            // Unit 1 stands for thousands, so the three requirements are 10K, 20K and 30K.
            m.m_Required = BigNumber(10.0 * (i + 1), 1);
            m.m_RewardAmount = i + 1;
            c.m_Milestones.push_back(m);
        }
        // Set before the player loads its event data, so that LoadIngameEvent finds a current
        // event.
        IngameEventManager::m_CurrentEventConfig = c;
        IngameEventManager::m_Playing = true;
        m_gm = plat::Engine::Get().CreateObject("Game")->AddComponent<GameManager>();
        m_gm->m_idScene = GlobalConfig::IE_SCENE_ID;
        m_player = &NewPlayer(GlobalConfig::IE_SCENE_ID);
        m_gm->m_PlayerInfo = m_player;
        m_player->LoadIngameEvent();
        // Gives the day's full allowance of free tokens, which the tests then count down from the
        // cap.
        m_player->m_IngameEvent.ResetFreeTokensOnNewDate();
        // This is the purse for the machine's level-ups. Booked as Income_ByAds it does not count
        // as event income, which is why the roll test can expect an income of exactly 1920.
        m_player->SaveMoney(BigNumber(500, 0), TypeEarning::Income_ByAds);
        m_manager->m_RefillFreeToken.Load();
    }
    void TearDown() override {
        // Statics outlive the fixture. Left set, they would make the next test start inside this
        // event.
        IngameEventManager::m_Playing = false;
        IngameEventManager::m_CurrentEventConfig.reset();
        SaveFixture::TearDown();
    }
    template <typename T>
    T* Make(const char* name) {
        return plat::Engine::Get().CreateObject(name)->AddComponent<T>();
    }
    IngameEventData& Event() { return m_player->m_IngameEvent; }
    IngameEventManager* m_manager = nullptr;
    GameManager* m_gm = nullptr;
    PlayerInfo* m_player = nullptr;
};

// A free claim is limited twice: by a refill clock of three hours and by a daily allowance. The
// test moves one while watching the other, and each paid claim, free or by video, must add 10
// tokens, take one from the allowance and restart the clock.
TEST_F(EventScreens, AFreeClaimNeedsTheRefillAndTheAllowanceAndAVideoTakesThePlaceOfTheRefill) {
    auto* popup = Make<PopupBuyIEToken>("Tokens");
    const int tokens = Event().m_Token;
    ASSERT_EQ(m_manager->GetFreeToken(), 1) << "a new counter is ready";
    EXPECT_EQ(m_manager->GetTimeRefillFreeToken(), "x1");

    popup->OnEnable();
    popup->Setup(0);
    EXPECT_TRUE(popup->m_ButtonFree->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_ButtonWatch->gameObject()->activeSelf());
    popup->OnFree();
    // OnEnable marks a new opening, and one opening pays once. This press must leave both the
    // tokens and the allowance as they are.
    popup->OnFree();  // a second press in the same opening
    EXPECT_EQ(Event().m_Token, tokens + 10);
    EXPECT_EQ(Event().m_FreeTokenAvailable, GlobalConfig::IE_FREE_TOKEN_CAP - 1);
    EXPECT_EQ(m_manager->GetFreeToken(), 0);
    m_manager->m_RefillFreeToken.Update();
    EXPECT_EQ(m_manager->GetTimeRefillFreeToken(), "03:00:00");

    // Before the refill the popup offers the video, which pays the same.
    popup->OnEnable();
    popup->Setup(0);
    EXPECT_FALSE(popup->m_ButtonFree->gameObject()->activeSelf());
    EXPECT_TRUE(popup->m_ButtonWatch->gameObject()->activeSelf());
    // Stands for the video's end. It pays although the refill counter is at 0, since the video
    // replaces the wait but not the allowance.
    popup->OnWatchComp();
    EXPECT_EQ(Event().m_Token, tokens + 20);
    EXPECT_EQ(Event().m_FreeTokenAvailable, GlobalConfig::IE_FREE_TOKEN_CAP - 2);
    EXPECT_EQ(m_manager->GetFreeToken(), 0) << "the video restarts the refill clock";

    // Three hours in milliseconds, the whole refill time shown above as 03:00:00.
    plat::WallClock::Advance(3 * 3600 * 1000LL);
    m_manager->m_RefillFreeToken.Update();
    EXPECT_EQ(m_manager->GetFreeToken(), 1) << "three hours refill one claim";

    // With the allowance spent the shop's free offer opens nothing.
    Event().m_FreeTokenAvailable = 0;
    auto* offer = Make<ButtonBuyToken>("Offer");
    offer->m_TextPrice = Make<plat::Text>("Price");
    // The refill is ready at this point, so the "Sold out" text comes from the spent allowance
    // alone.
    offer->Refresh();
    EXPECT_EQ(offer->m_TextPrice->text, "Sold out");
}

TEST_F(EventScreens, TheDailyAllowanceComesBackOnANewLocalDateEvenOnTheSameDayOfTheMonth) {
    plat::WallClock::SetFixed(plat::DateText::FromCivil({2024, 3, 7, 10, 0, 0}));
    // Brings the stored date in line with the fixed clock, so that the next call really compares
    // two moments of the same day.
    Event().ResetFreeTokensOnNewDate();
    // One token is taken so that a wrongly repeated reset would show as a full allowance.
    Event().ConsumeFreeToken();
    EXPECT_FALSE(Event().ResetFreeTokensOnNewDate()) << "the same day";
    EXPECT_EQ(Event().m_FreeTokenAvailable, GlobalConfig::IE_FREE_TOKEN_CAP - 1);
    // The 7th again, but of April. A check that compared only the day of the month would take it
    // for the same date and give no new tokens.
    plat::WallClock::SetFixed(plat::DateText::FromCivil({2024, 4, 7, 9, 0, 0}));
    EXPECT_TRUE(Event().ResetFreeTokensOnNewDate()) << "a month later on the same day of the month";
    EXPECT_EQ(Event().m_FreeTokenAvailable, GlobalConfig::IE_FREE_TOKEN_CAP);
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_IE_FREE_TOKEN_AVAILABLE, 0),
              GlobalConfig::IE_FREE_TOKEN_CAP);
    EXPECT_EQ(
        m_player->m_FreeChestAvailable,
        PlayerPrefs::GetInt(KeyString::KEY_FREE_CHEST_AVAILABLE, m_player->m_FreeChestAvailable))
        << "the free chests keep their own day";
}

TEST_F(EventScreens, APackCostsItsDiamondsExactlyAndAShortPurseSpendsNothing) {
    auto* popup = Make<PopupBuyIEToken>("Tokens");
    const int tokens = Event().m_Token;
    // SaveDiamond adds an amount instead of setting one, so the difference brings the purse to 49,
    // one below the pack's price of 50.
    m_player->SaveDiamond(49 - m_player->m_TotalDiamond);
    popup->OnEnable();
    popup->Setup(1);
    popup->OnBuy();
    EXPECT_EQ(m_player->m_TotalDiamond, 49);
    EXPECT_EQ(Event().m_Token, tokens);

    // Now exactly 50, which must be enough and leave 0.
    m_player->SaveDiamond(1);
    // The popup is opened anew because an opening allows a single action; the second OnBuy below
    // checks just that.
    popup->OnEnable();
    popup->Setup(1);
    popup->OnBuy();
    popup->OnBuy();  // one action per opening
    EXPECT_EQ(m_player->m_TotalDiamond, 0);
    EXPECT_EQ(Event().m_Token, tokens + 30);
}

// The reward is booked when the roll starts and the animation only shows it. If the payment waited
// for the end of the animation, closing the popup would cost the player five tokens for nothing.
TEST_F(EventScreens, ARollSpendsFiveTokensAndPaysAtOnceSoClosingThePopupKeepsTheReward) {
    auto* machine = Make<PopupIEMachine>("Machine");
    machine->OnEnable();
    const int tokens = Event().m_Token;
    const double cash = m_player->m_BTotalMoney.GetDoubleValue();
    machine->OnRoll();
    EXPECT_TRUE(machine->m_Rolling);
    machine->OnRoll();                        // ignored while the roll shows
    machine->gameObject()->SetActive(false);  // closed within the 2.2 s
    // Only 5 tokens are gone after two presses, so the one made during the roll was not charged.
    EXPECT_EQ(Event().m_Token, tokens - 5);
    EXPECT_NEAR(m_player->m_BTotalMoney.GetDoubleValue(), cash + 1920, 1e-3)
        << "a money roll at level 1 with multiplier 1 pays 1.92K at once";
    EXPECT_NEAR(m_player->m_BTotalMoneyIncome.GetDoubleValue(), 1920, 1e-3)
        << "machine money is event income";

    machine->gameObject()->SetActive(true);
    EXPECT_FALSE(machine->m_Rolling) << "reopening starts idle";
    // Takes away all tokens and adds 4, which leaves exactly one too few for a roll.
    Event().AddToken(-Event().m_Token + 4);
    machine->Refresh();
    EXPECT_FALSE(machine->m_ButtonRoll->interactable) << "four tokens do not roll";
}

TEST_F(EventScreens, LevelUpsPayWithEventCashAndStopAtTheTop) {
    auto* machine = Make<PopupIEMachine>("Machine");
    machine->OnEnable();
    EXPECT_EQ(Event().m_RNGMachineLevel, 1);
    const double cash = m_player->m_BTotalMoney.GetDoubleValue();  // 500
    // Level 2 costs 400 of the 500, so 100 remain and the 600 for level 3 are out of reach.
    machine->OnLevelUp();
    EXPECT_EQ(Event().m_RNGMachineLevel, 2);
    EXPECT_NEAR(m_player->m_BTotalMoney.GetDoubleValue(), cash - 400, 1e-6);
    machine->OnLevelUp();  // 600 for level 3: not affordable
    EXPECT_EQ(Event().m_RNGMachineLevel, 2);

    // LevelUpMachine adds levels to the current one: from 2, adding the maximum minus 2 lands
    // exactly on the top.
    Event().LevelUpMachine(GlobalConfig::IE_MAX_MACHINE_LEVEL - 2);
    machine->m_IsMax = true;
    machine->OnLevelUp();
    EXPECT_EQ(Event().m_RNGMachineLevel, GlobalConfig::IE_MAX_MACHINE_LEVEL)
        << "the max switch buys nothing past the top";
}

TEST_F(EventScreens, TheMilestonesPopupTicksWhatTheIncomeReachedAndOpensOnTheAskedTab) {
    auto* popup = Make<PopupIEMilestones>("Milestones");
    // Takes the income in thousands, the same unit as the requirements, so 20 equals the second
    // milestone of 20K.
    auto income = [&](double thousands) {
        m_player->m_BTotalMoneyIncome = BigNumber(thousands, 1);
    };
    // Counts the ticked rewards, since the number of reached milestones is what changes between
    // the openings.
    auto ticks = [&] {
        int n = 0;
        for (const auto& r : popup->m_Rewards) n += r.m_Tick->activeSelf() ? 1 : 0;
        return n;
    };
    income(0);
    popup->OnEnable();
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(popup->m_TextProgress->text, BigNumber(0, 1).To3LengthString() + "/10K")
        << "the income, a slash and the first requirement";
    income(20);
    popup->OnEnable();
    EXPECT_EQ(ticks(), 2) << "an income equal to a requirement reaches it";
    // 99K is far beyond the last requirement of 30K. The bar must stop at 1 instead of showing the
    // ratio.
    income(99);
    popup->OnEnable();
    EXPECT_EQ(ticks(), 3);
    EXPECT_EQ(popup->m_TextProgress->text, "COMPLETED!");
    EXPECT_FLOAT_EQ(popup->m_ImageProgress->fillAmount, 1);

    // The asked tab holds for one opening. If it were kept, the second OnEnable below would land
    // on the leaderboard again instead of tab 0.
    popup->SetDestinationTab(1);  // the HUD's leaderboard button
    popup->OnEnable();
    EXPECT_EQ(popup->m_Tab, 1);
    popup->OnEnable();  // then the bar
    EXPECT_EQ(popup->m_Tab, 0);
}

TEST_F(EventScreens, TheJoinPopupListsWhatIsMissingAndOffersJoinThenGoOnceJoined) {
    // The join popup is seen from outside the event, so the flag set by SetUp is turned off and
    // the scene changed.
    IngameEventManager::m_Playing = false;
    m_gm->m_idScene = 1;
    auto* time = Make<NetworkTimeClient>("Time");
    // Set by hand, because the test gets no time from the network.
    time->IsTimeLodaed = true;
    auto* popup = Make<PopupIngameEvent>("Join");
    // One thousand short of the 150K asked for, and there is no ranked card yet either.
    m_player->m_BTotalMoneyIncome = BigNumber(149, 1);
    popup->Check();
    EXPECT_TRUE(popup->m_Requirements->activeSelf());
    EXPECT_FALSE(popup->m_ButtonGo->gameObject()->activeSelf()) << "no way in without them";
    EXPECT_EQ(popup->m_TextRequirements[0]->color.r, popup->m_MissingColor.r);

    // Exactly 150K must be enough. Together with an unlocked card of rank 2 this meets the
    // requirements, so the list disappears and the button comes up.
    m_player->m_BTotalMoneyIncome = BigNumber(150, 1);
    m_player->GetAllCardData();
    CardInfo& card = m_player->GetCardInfo(1);
    card.m_Unlocked = 1;
    card.m_Rank = 2;
    popup->Check();
    EXPECT_FALSE(popup->m_Requirements->activeSelf());
    ASSERT_TRUE(popup->m_ButtonGo->gameObject()->activeSelf());
    EXPECT_EQ(popup->m_TextButtonGo->text, "Join");
    Event().Join();
    // The popup does not follow the join by itself here; Check reads the state again and changes
    // the button's text.
    popup->Check();
    EXPECT_EQ(popup->m_TextButtonGo->text, "GO");
}

}  // namespace
}  // namespace mh
