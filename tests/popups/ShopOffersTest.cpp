// The shop, the timed offers, the grants of the offer slots and the store.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/CloudDocument.h"
#include "core/GameScreen.h"
#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "core/ShopOffers.h"
#include "core/TimeControl.h"
#include "platform/Dispatcher.h"
#include "popups/EventScreens.h"
#include "popups/PopupShop.h"
#include "popups/TimedOffers.h"
#include "rooms/RoomRecords.h"
#include "services/Store.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace mh::test {
namespace {

// Times in this file are in milliseconds, like the trusted clock they are added to.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;

TEST(ShopOffersRules, EachSlotGrantsItsTableContents) {
    struct Case {
        int slot, packCard, level;
        ShopOffers::Contents want;
    };
    // The expected values stand in the order diamonds, money, card, event pieces, tokens. Slots 7
    // and 8 hand back the card id they were given. Slot 9 depends on the level: 3 pieces at 99, 6
    // from 100 and 9 at 250. A slot outside the table gives empty contents instead of failing.
    const Case cases[] = {
        {0, 0, 0, {100, 0, 0, 0, 0}},       {3, 0, 0, {1300, 0, 0, 0, 0}},
        {4, 0, 0, {330, 500000, 0, 0, 0}},  {5, 0, 0, {780, 2000000, 0, 0, 0}},
        {6, 0, 0, {780, 3000000, 0, 0, 0}}, {7, 14, 0, {150, 0, 14, 0, 0}},
        {8, 21, 0, {100, 0, 21, 0, 0}},     {9, 0, 99, {100, 0, 0, 3, 140}},
        {9, 0, 100, {100, 0, 0, 6, 140}},   {9, 0, 250, {100, 0, 0, 9, 140}},
        {10, 0, 0, {0, 0, 0, 0, 0}},        {-1, 0, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ShopOffers::Contents got = ShopOffers::ContentsOf(c.slot, c.packCard, c.level);
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " level " + std::to_string(c.level));
        EXPECT_EQ(got.diamonds, c.want.diamonds);
        EXPECT_EQ(got.money, c.want.money);
        EXPECT_EQ(got.cardId, c.want.cardId);
        EXPECT_EQ(got.eventPieces, c.want.eventPieces);
        EXPECT_EQ(got.tokens, c.want.tokens);
    }
}

// The flag allows the form in days, which starts strictly above 24 hours: 47:59 reads 1d 23h with
// the minutes dropped, while exactly 24 hours still reads 24:00:00. A time already past is shown
// as zero, not as a negative.
TEST(ShopOffersRules, TheCountdownReadsDaysAboveADayAndHoursOtherwise) {
    EXPECT_EQ(ShopOffers::CountdownText(47 * kHour + 59 * kMinute, true), "1d 23h");
    EXPECT_EQ(ShopOffers::CountdownText(24 * kHour, true), "24:00:00");
    EXPECT_EQ(ShopOffers::CountdownText(24 * kHour - 1000, true), "23:59:59");
    EXPECT_EQ(ShopOffers::CountdownText(5 * kHour + 3 * kMinute + 9000, true), "5:03:09");
    // The sale always counts in hours.
    EXPECT_EQ(ShopOffers::CountdownText(47 * kHour, false), "47:00:00");
    EXPECT_EQ(ShopOffers::CountdownText(29 * kMinute + 59'000, false), "0:29:59");
    EXPECT_EQ(ShopOffers::CountdownText(-5000, true), "0:00:00");
}

TEST(ShopOffersRules, TheShopsTabFollowsTheListPosition) {
    // The list position runs from 1 at the top to 0 at the bottom. The pairs stand at the edges:
    // 0.7 already belongs to section 1 and 0.35 to section 2, but 0.1 still belongs to section 2.
    const std::pair<float, int> cases[] = {{1.0f, 0},  {0.71f, 0}, {0.7f, 1},  {0.36f, 1},
                                           {0.35f, 2}, {0.1f, 2},  {0.09f, 3}, {0.0f, 3}};
    for (auto [p, section] : cases) EXPECT_EQ(PopupShop::SectionAt(p), section) << p;
    // 0.65 lies inside section 1's range, so scrolling there also selects that tab. An unknown
    // section goes to the top.
    EXPECT_FLOAT_EQ(PopupShop::ScrollTarget(1), 0.65f);
    EXPECT_FLOAT_EQ(PopupShop::ScrollTarget(7), 1.0f);
}

// ---- the store -------------------------------------------------------------------------

class StoreThreads : public ::testing::Test {
  protected:
    // The store and the dispatcher's queue are shared by the whole process. Clearing the queue
    // matters because a callback left in it would refer to locals of a test that has ended.
    void TearDown() override {
        Store::Install(nullptr);
        plat::MainThreadDispatcher::Clear();
    }
};

TEST_F(StoreThreads, APurchaseAskedOnAWorkerThreadAnswersOnTheMainThread) {
    // A store built with true answers by itself; one built with false waits for Answer.
    Store::Install(std::make_shared<SimulatedStore>(true));
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> answers{0};
    std::thread::id answeredOn;
    bool purchased = false;
    std::thread worker([&] {
        Store::Buy(StoreProduct::Slot(2), [&](const StoreProduct& p, const StoreResult& r) {
            answeredOn = std::this_thread::get_id();
            purchased = r.purchased && p == StoreProduct::Slot(2);
            ++answers;
        });
    });
    // After the join the purchase has surely been asked, so a count of 0 means that the answer is
    // waiting in the queue. The join also makes it right to read these locals here.
    worker.join();
    EXPECT_EQ(answers.load(), 0);  // queued, not yet run
    // Runs the queued answer on the calling thread, while the locals it captured by reference
    // still exist.
    plat::MainThreadDispatcher::Drain();
    EXPECT_EQ(answers.load(), 1);
    EXPECT_EQ(answeredOn, main);
    EXPECT_TRUE(purchased);
}

TEST_F(StoreThreads, AnAskingStoreWaitsForTheAnswerAndACancelBuysNothing) {
    auto store = std::make_shared<SimulatedStore>(false);
    Store::Install(store);
    std::vector<bool> results;
    auto record = [&](const StoreProduct&, const StoreResult& r) {
        results.push_back(r.purchased);
    };
    Store::Buy({StoreProduct::Kind::RemoveAds}, record);
    plat::MainThreadDispatcher::Drain();
    // The queue was just drained, so an empty list shows that the store is holding the purchase,
    // not that its answer is still on the way.
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(store->Pending());
    EXPECT_NE(SimulatedStore::ConfirmText(*store->Pending()).find("no payment"), std::string::npos);
    // A second purchase replaces the waiting one, which is cancelled.
    Store::Buy(StoreProduct::Slot(1), record);
    store->Answer(true);
    plat::MainThreadDispatcher::Drain();
    // The order matters: the replaced purchase reports its cancel first, then the accepted one
    // reports success. Each purchase gets one answer.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(store->Pending());
    store->Answer(true);  // nothing waits: nothing happens
    plat::MainThreadDispatcher::Drain();
    EXPECT_EQ(results.size(), 2u);
}

// ---- the grants and offers in a world ---------------------------------------------------

class ShopWorld : public WorldFixture {
  protected:
    // The store and the offers switch are set before LoadWorld, because loading already triggers
    // the sale.
    void SetUp() override {
        Store::Install(std::make_shared<SimulatedStore>(true));
        TimedOffersInTests() = true;
        LoadWorld(1);
        ASSERT_TRUE(player);
        ASSERT_TRUE(OfferGrants::Instance());
        ASSERT_TRUE(SaleOff::Instance());
    }
    // These are statics that no world owns, so they are put back by hand before the base class
    // ends the world.
    void TearDown() override {
        Store::Install(nullptr);
        TimedOffersInTests() = false;
        GameManager::m_LoanOpening = false;
        WorldFixture::TearDown();
    }
    // Puts a running sale in place directly, without its wait, its popup or its one-shot mark. The
    // grants need a running sale whose pack is the bought slot and whose end lies ahead.
    void RunSale(int slot) {
        SaleOff* sale = SaleOff::Instance();
        sale->m_idPack = slot;
        sale->m_running = true;
        sale->m_endMs = TimeControl::TrustedNowMs() + 30 * kMinute;
    }
    BigNumber Cash() const { return RoomRecords::Get().TotalMoney(); }
};

TEST_F(ShopWorld, ADiamondPackBoughtFromTheShopGrantsItsDiamondsOnTheNextFrame) {
    GameScreen::Get().ShowPopup(PopupName::PopupShop);
    PopupShop* shop = PopupShop::Instance();
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->m_DiamondPacks.size(), 4u);
    EXPECT_NE(plat::FindWidget<plat::Text>(shop->m_DiamondPacks[2]->gameObject(), "Title")
                  ->text.find("GET"),
              std::string::npos);
    // The balance doesn't start at zero, so the gain is measured: nothing before the frame, 600
    // after it.
    const int before = player->m_TotalDiamond;
    shop->m_DiamondPacks[2]->Click();
    EXPECT_EQ(player->m_TotalDiamond, before);  // the store answers next frame
    Step();
    EXPECT_EQ(player->m_TotalDiamond, before + 600);
}

TEST_F(ShopWorld, InsideAnEventTheTokenOffersTakeTheChestsPlaceAndOpenTheTokenPopup) {
    PopupShop* shop = PopupShop::Instance();
    ASSERT_TRUE(shop);
    IngameEventConfig christmas;
    christmas.m_EventName = "Christmas";
    IngameEventManager::m_CurrentEventConfig = christmas;
    // The event and its configuration are both set before the shop opens, so the opening already
    // sees them when it chooses its groups.
    IngameEventManager::m_Playing = true;
    GameScreen::Get().ShowPopup(PopupName::PopupShop);
    Step();
    ASSERT_EQ(shop->m_GroupEventBtns.size(), 1u) << "one event group, in the chests' place";
    EXPECT_TRUE(shop->m_GroupEventBtns[0]->activeSelf());
    EXPECT_FALSE(shop->m_GroupBtns[0]->activeSelf());
    EXPECT_TRUE(shop->m_GroupBtns[1]->activeSelf()) << "the time warps stay";
    EXPECT_EQ(shop->m_TokenTitlePack.size(), 3u);
    plat::Transform* pack = shop->m_GroupEventBtns[0]->transform()->Find("BtnToken1");
    ASSERT_TRUE(pack);
    ASSERT_TRUE(pack->gameObject()->GetComponent<ButtonBuyToken>());
    pack->gameObject()->GetComponent<plat::Button>()->Click();
    EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupBuyIEToken))
        << "a token offer opens the token popup";
    IngameEventManager::m_Playing = false;
    IngameEventManager::m_CurrentEventConfig.reset();
}

TEST_F(ShopWorld, ASlotWhoseOfferDoesNotRunIsRefusedAndGrantsNothing) {
    const int diamonds = player->m_TotalDiamond, refused = ShopStats::refused;
    const BigNumber cash = Cash();
    // The refusal comes before any grant, and it covers slots that have contents, such as 5, as
    // well as -1, which has none.
    for (int slot : {5, 7, 8, 9, 12, -1}) EXPECT_FALSE(OfferGrants::Instance()->OnBuySuccess(slot));
    EXPECT_EQ(player->m_TotalDiamond, diamonds);
    // IsBiggerThan also holds for equal amounts, so true in both directions means that the cash is
    // unchanged.
    EXPECT_TRUE(Cash().IsBiggerThan(cash) && cash.IsBiggerThan(Cash()));
    // One refusal is counted for each of the six slots.
    EXPECT_EQ(ShopStats::refused, refused + 6);
    // A sale selling slot 4 does not sell slot 5.
    RunSale(4);
    EXPECT_FALSE(OfferGrants::Instance()->OnBuySuccess(5));
}

TEST_F(ShopWorld, TheSalePackPaysDiamondsAndMoneyAndEndsTheSale) {
    RunSale(5);
    GameScreen::Get().ShowPopup(PopupName::PopupSaleOff);
    const int diamonds = player->m_TotalDiamond;
    BigNumber want = Cash();
    // The expected total is worked out before the purchase, from 2 x 1,000^2.
    want.Add(BigNumber(2, 2));  // 2,000,000
    ASSERT_TRUE(OfferGrants::Instance()->OnBuySuccess(5));
    EXPECT_EQ(player->m_TotalDiamond, diamonds + 780);
    EXPECT_TRUE(Cash().IsBiggerThan(want) && want.IsBiggerThan(Cash()));
    Step(30);  // the popup's hide plays out
    SaleOff* sale = SaleOff::Instance();
    EXPECT_FALSE(sale->m_running);
    // The purchase moves the stored end to the present, so the sale can't resume from it later.
    // The exact match relies on the clock standing still while frames run.
    EXPECT_EQ(TimeControl::ReadTimestamp("TimeSaleOff1", 0), TimeControl::TrustedNowMs());
    EXPECT_FALSE(UIManager::Instance()->IsOpen(PopupName::PopupSaleOff));
    EXPECT_FALSE(UIManager::Instance()->m_btnShowSaleoff->activeSelf());
}

TEST_F(ShopWorld, SaleMoneyGrantedWhileTheLoanOfferIsOpenIsPaidWhenItCloses) {
    // Slot 4 brings 500,000 in cash, which is the part that has to wait here.
    RunSale(4);
    const BigNumber before = Cash();
    RoomRecords::HoldCashChanges();  // what the VIP-loan offer does while it is open
    ASSERT_TRUE(OfferGrants::Instance()->OnBuySuccess(4));
    Step();
    // A held change is kept in a queue, not dropped. The check is a minimum because other changes
    // may wait beside the sale's money.
    EXPECT_GE(RoomRecords::CashChangesWaiting(), 1);
    EXPECT_FALSE(Cash().IsBiggerAndNotEquals(before));
    RoomRecords::ReleaseCashChanges();
    Step();
    EXPECT_EQ(RoomRecords::CashChangesWaiting(), 0);
    BigNumber want = before;
    want.Add(BigNumber(500, 1));
    // A minimum again, as the frames in between may bring in income of their own; 500 x 1,000 is
    // the pack's share.
    EXPECT_TRUE(Cash().IsBiggerThan(want));
}

TEST_F(ShopWorld, TheStarterPackUnlocksItsCardOrAddsAPieceWhenOwned) {
    StarterPack* starter = StarterPack::Instance();
    ASSERT_TRUE(starter);
    // Card ids start at 1 and the list at 0, so id 14 sits at index 13. The reference lets both
    // rounds read the same card.
    CardInfo& card = player->m_CardInfos[13];
    ASSERT_EQ(card.m_Id, 14);
    // The first round unlocks the card and leaves its pieces alone; the second finds it owned and
    // adds one piece. The offer is started again in each round because a purchase ends it.
    for (int round = 0; round < 2; ++round) {
        const int pieces = card.m_CardPiece;
        const bool owned = card.m_Unlocked == 1;
        starter->m_running = true;
        starter->m_endMs = TimeControl::TrustedNowMs() + kHour;
        ASSERT_TRUE(OfferGrants::Instance()->OnBuySuccess(7));
        EXPECT_EQ(card.m_Unlocked, 1);
        EXPECT_EQ(card.m_CardPiece, owned ? pieces + 1 : pieces) << round;
        EXPECT_FALSE(starter->m_running);
    }
}

TEST_F(ShopWorld, TheSaleAppearsOnceAfterItsWaitAndCountsDownOnItsHudButton) {
    SaleOff* sale = SaleOff::Instance();
    // "GameAppear" already triggered it: it waits 3 s, then shows.
    EXPECT_TRUE(sale->OneShotUsed());
    // Four seconds leave room for the three-second wait.
    EXPECT_TRUE(RunUntil([] { return UIManager::Instance()->IsOpen(PopupName::PopupSaleOff); }, 4));
    EXPECT_TRUE(sale->m_running);
    const std::int64_t end = TimeControl::ReadTimestamp("TimeSaleOff1", 0);
    // The end is stored as well as held in memory, which is how a later appearance in the world
    // can find it.
    EXPECT_EQ(end, sale->m_endMs);
    EXPECT_NEAR(static_cast<double>(end - TimeControl::TrustedNowMs()), 30.0 * kMinute, 1000);
    // One second off the full thirty minutes gives 0:29:59; the frame after it refreshes the
    // button's text.
    plat::WallClock::Advance(1000);
    Step();
    plat::GameObject* hud = UIManager::Instance()->m_btnShowSaleoff;
    ASSERT_TRUE(hud && hud->activeSelf());
    EXPECT_EQ(plat::FindWidget<plat::Text>(hud, "Time")->text, "0:29:59");
    // A second trigger does nothing; the time's end hides the button.
    GameScreen::Get().HidePopup(PopupName::PopupSaleOff);
    sale->StartSale();
    // 29:59 was left, so the end now lies one second back when the frames run.
    plat::WallClock::Advance(30 * kMinute);
    Step(30);
    EXPECT_FALSE(sale->m_running);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(UIManager::Instance()->IsOpen(PopupName::PopupSaleOff));
    // Back in the world later: the ended sale does not come back.
    sale->OnGameAppear();
    EXPECT_FALSE(sale->m_running);
}

// An open popup delays the offer without cancelling it.
TEST_F(ShopWorld, AnOfferWaitsWhileTwoPopupsAreOpenAndAnUnreadableEndIsNotRunning) {
    StarterPack* starter = StarterPack::Instance();
    GameScreen::Get().ShowPopup(PopupName::PopupQuest);
    starter->StartShowStarterPack();
    Step(120);
    // The offer counts as showing while it still waits for its turn, so this flag alone doesn't
    // mean that its popup is open.
    EXPECT_TRUE(starter->m_showing);
    EXPECT_FALSE(UIManager::Instance()->IsOpen(PopupName::PopupStarterPack));
    GameScreen::Get().HidePopup(PopupName::PopupQuest);
    EXPECT_TRUE(
        RunUntil([] { return UIManager::Instance()->IsOpen(PopupName::PopupStarterPack); }, 2));
    // Exactly 48 hours are left, and one minute less already drops the text to 1d 23h, since
    // minutes don't appear in the form with days.
    EXPECT_EQ(starter->Countdown(), "2d 0h");
    plat::WallClock::Advance(kMinute);
    EXPECT_EQ(starter->Countdown(), "1d 23h");
    plat::PlayerPrefs::SetString("TimeStarterPack1", "not a date");
    // The end is read again from storage here, so the text that can't be parsed replaces the good
    // end in memory and stops the running offer.
    starter->OnGameAppear();
    EXPECT_FALSE(starter->m_running);
}

TEST_F(ShopWorld, TheEventPackOutsideAnEventNeitherRunsNorFails) {
    EventPack* pack = EventPack::Instance();
    ASSERT_TRUE(pack);
    IngameEventManager::m_Playing = true;  // playing, but no configuration chosen
    // With an empty configuration there is no event to read from, so the pack has to check for one
    // before it starts.
    IngameEventManager::m_CurrentEventConfig.reset();
    pack->OnGameAppear();
    IngameEventManager::m_Playing = false;
    EXPECT_FALSE(pack->m_running);
    // Slot 9 is the event pack's, and it is refused because that pack doesn't run.
    EXPECT_FALSE(OfferGrants::Instance()->OnBuySuccess(9));
}

TEST_F(ShopWorld, TheShopScrollsToASectionInOneSixthOfTheDistanceAndRelabelsOwnedItems) {
    GameScreen::Get().ShowPopup(PopupName::PopupShop);
    PopupShop* shop = PopupShop::Instance();
    ASSERT_TRUE(shop && shop->m_scrollRect);
    shop->coAutoSrcoll(3);  // distance 1: 1/6 s, its first step at once
    Step(8);
    EXPECT_GT(shop->Position(), 0.0f);
    // The first step is taken within the call, so eight frames fall just short of the end and the
    // ninth reaches it.
    Step();
    EXPECT_FLOAT_EQ(shop->Position(), 0.0f);
    Step();
    EXPECT_EQ(shop->m_curId, 3);
    // A newer scroll replaces the running one: 0.4 back down takes 25 frames.
    shop->coAutoSrcoll(0);
    Step(3);
    // One step at once and three frames make four steps of 0.1 from the bottom.
    EXPECT_NEAR(shop->Position(), 0.4f, 1e-4);
    shop->coAutoSrcoll(3);
    // Had the upward scroll kept running beside the new one, the position would not settle at 0.
    Step(30);
    EXPECT_FLOAT_EQ(shop->Position(), 0.0f);
    // A short way snaps.
    shop->coAutoSrcoll(2);
    // The list is placed 0.05 below section 2's target of 0.3. That is near enough to jump there
    // within the call, so the position is checked before any frame.
    shop->m_scrollRect->SetNormalizedPosition({0, 0.25f});
    shop->coAutoSrcoll(2);
    EXPECT_FLOAT_EQ(shop->Position(), 0.3f);
    Step();
    EXPECT_EQ(shop->m_curId, 2);
    // Removing ads from the shop: the label reads purchased, a second tap buys nothing.
    const int bought = ShopStats::storePurchases;
    shop->m_btnRemoveAds->Click();
    Step();
    EXPECT_EQ(plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0), 1);
    EXPECT_NE(plat::FindWidget<plat::Text>(shop->m_btnRemoveAds->gameObject(), "Title")
                  ->text.find("Purchased"),
              std::string::npos);
    shop->m_btnRemoveAds->Click();
    Step();
    // Two taps add one purchase: the second finds the stored flag and doesn't reach the store.
    EXPECT_EQ(ShopStats::storePurchases, bought + 1);
}

TEST_F(ShopWorld, BoughtNonConsumablesSurviveACloudRestore) {
    plat::PlayerPrefs::SetInt(KeyString::KEY_REMOVE_ADS, 1);
    plat::PlayerPrefs::SetInt("AssitantManager", 1);
    const std::string copy = player->ToJsonString();
    // The copy was taken while both flags were set. Deleting them now leaves the restore as their
    // only source.
    plat::PlayerPrefs::DeleteKey(std::string(KeyString::KEY_REMOVE_ADS));
    plat::PlayerPrefs::DeleteKey("AssitantManager");
    auto read = UserData::FromJson(copy);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_RemoveAds, 1);
    EXPECT_EQ(read->m_AssitantManager, 1);
    EXPECT_EQ(player->OnSyncData(copy, 1), "");
    EXPECT_EQ(plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0), 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("AssitantManager", 0), 1);
    // A copy without them (an older one) keeps what this device owns.
    nlohmann::json old = nlohmann::json::parse(copy);
    // A missing field is not the same as a 0: it says nothing about the purchase, so the stored
    // flag has to stay as it is.
    old.erase("m_RemoveAds");
    old.erase("m_AssitantManager");
    EXPECT_EQ(player->OnSyncData(old.dump(), 1), "");
    EXPECT_EQ(plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0), 1);
}

}  // namespace
}  // namespace mh::test
