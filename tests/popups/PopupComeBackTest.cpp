/*
 * Checks what the player gets for time away and for boosts, first on the plain calculations and
 * then through the popups of a loaded world. Time away is counted in periods of five minutes,
 * capped, and multiplied by an income and a rate; time warps use the same periods. The popup tests
 * set the stored times and yesterday's income, move the wall clock by hand and compare the cash
 * before and after. Many of them repeat a tap or deliver a late reward, since an opening may pay
 * only once. Where a random draw is involved, the seed is set again so that the test can repeat
 * it.
 */
#include <gtest/gtest.h>

#include "core/GameScreen.h"
#include "core/SaveKeys.h"
#include "core/TimeControl.h"
#include "platform/DateText.h"
#include "popups/PopupBoosts.h"
#include "popups/PopupComeBack.h"
#include "popups/PopupWatchAds.h"
#include "rooms/TechnologyControl.h"
#include "support/EndTutorial.h"
#include "support/WorldFixture.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIManager.h"

namespace mh::test {
namespace {

// One minute in milliseconds, the unit of the wall clock and of the stored times.
constexpr std::int64_t kMinute = 60'000;

TEST(OfflineOffer, PeriodsCeilingsAndPriceFollowTheTimeAway) {
    struct Row {
        std::int64_t minutes;
        bool assistant;
        int periods;
        int price;
    };
    // A period is five minutes, so 20 minutes give 4. Without the assistant the count stops at 24,
    // two hours, which is why 125 minutes give 24 there and 25 with it. With the assistant it
    // stops at 144, twelve hours: 13 hours would be 156. The price never falls below 15 or rises
    // above 60 diamonds.
    const Row rows[] = {
        {15, false, 3, 15},   {20, false, 4, 15},       {100, false, 20, 50},
        {125, false, 24, 60}, {125, true, 25, 60},      {180, false, 24, 60},
        {360, false, 24, 60}, {13 * 60, true, 144, 60}, {30 * 24 * 60, true, 144, 60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.minutes);
        const OfflineOffer o =
            ComputeOfflineOffer(r.minutes * kMinute, BigNumber(1, 1), 0.15f, r.assistant, 0);
        EXPECT_EQ(o.periods, r.periods);
        EXPECT_EQ(o.priceDiamond, r.price);
        // With an income of 1K and a rate of 0.15, 15 minutes give 1000 x 3 x 0.15 = 450.
        EXPECT_NEAR(o.value.GetDoubleValue(), 1000.0 * r.periods * 0.15, 0.01);
        // The ceiling is the twelve-hour amount in each row, with or without the assistant,
        // because the popup uses it to show what the assistant would allow.
        EXPECT_NEAR(o.max.GetDoubleValue(), 1000.0 * 144 * 0.15, 0.01);
    }
    // The research bonus raises the offer and its ceiling alike.
    const OfflineOffer bonus =
        ComputeOfflineOffer(60 * kMinute, BigNumber(1, 1), 0.15f, false, 0.5f);
    // One hour is 12 periods, so 1000 x 12 x 0.15 = 1800, and half as much again makes 2700.
    EXPECT_NEAR(bonus.value.GetDoubleValue(), 1000.0 * 12 * 0.15 * 1.5, 0.01);
    EXPECT_NEAR(bonus.max.GetDoubleValue(), 1000.0 * 144 * 0.15 * 1.5, 0.01);
}

TEST(OfflineOffer, AnIncomeBelowFiveHundredIsReplacedByOneSeededDraw) {
    // 0 at a high unit is an amount of 0, not a mantissa to compare with 500.
    for (const BigNumber low : {BigNumber(0, 0), BigNumber(499, 0), BigNumber(0, 3)}) {
        // The test makes the draw first and then sets the same seed again, so the function repeats
        // it. A further draw inside the function before this one would shift the sequence and
        // break the match.
        plat::Random::InitState(9);
        const int draw = plat::Random::Range(500, 700);
        plat::Random::InitState(9);
        const OfflineOffer o = ComputeOfflineOffer(15 * kMinute, low, 1.0f, false, 0);
        // 15 minutes are 3 periods at a rate of 1, so the value is three times the drawn income.
        // The draw is made once for the offer and not once per period.
        EXPECT_NEAR(o.value.GetDoubleValue(), 3.0 * draw, 1e-6);
        EXPECT_GE(draw, 500);
        EXPECT_LT(draw, 700);
    }
    // 500 itself is still accepted as it is: 3 x 500 = 1500, with no draw.
    const OfflineOffer kept = ComputeOfflineOffer(15 * kMinute, BigNumber(500, 0), 1.0f, false, 0);
    EXPECT_NEAR(kept.value.GetDoubleValue(), 1500.0, 1e-6);
}

TEST(OfflineOffer, AClockSetBackEarnsNothing) {
    // Zero, one minute back and two days back. Even with the assistant a negative time must not
    // turn into negative periods or a negative amount, and the ceiling is 0 as well.
    for (const std::int64_t away : {std::int64_t{0}, -kMinute, -48 * 60 * kMinute}) {
        const OfflineOffer o = ComputeOfflineOffer(away, BigNumber(5, 2), 0.15f, true, 0);
        EXPECT_EQ(o.periods, 0);
        EXPECT_EQ(o.value.GetDoubleValue(), 0.0);
        EXPECT_EQ(o.max.GetDoubleValue(), 0.0);
    }
}

class ComeBack : public WorldFixture {
  protected:
    /// Shows the come-back popup as if the player left `minutes` ago.
    PopupComeBack* Open(std::int64_t minutes) {
        TimeControl::WriteTimestamp("TimeQuit1", plat::WallClock::UtcNowMs() - minutes * kMinute);
        // The loaded world already has a quit time in memory. Without the reload the timestamp
        // just written would not reach the popup.
        TimeControl::Instance()->ReloadTimeQuit();
        GameScreen::Get().ShowPopup(PopupName::PopupComeBack);
        PopupComeBack* p = PopupComeBack::Instance();
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a pointer.
        EXPECT_TRUE(p && p->gameObject()->activeInHierarchy());
        return p;
    }
    double Cash() const { return player->m_BTotalMoney.GetDoubleValue(); }
};

// Runs the plain, video and diamond payout in turn, each on a new opening. After the chosen way
// every other way is tried too, so a payout that forgot to close the offer for the rest would show
// as extra cash.
TEST_F(ComeBack, EachWayPaysOncePerOpeningAndStampsTheQuitTime) {
    LoadWorld(1);
    player->m_BLastDayIncome = BigNumber(10, 1);
    struct Way {
        const char* name;
        double factor;
        void (*take)(PopupComeBack&);
    };
    const Way ways[] = {
        {"plain", 1, [](PopupComeBack& p) { p.m_btnClose->Click(); }},
        {"video", 2, [](PopupComeBack& p) { p.RewardMoney(); }},
        {"diamonds", 5, [](PopupComeBack& p) { p.m_btnX5->Click(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        player->m_TotalDiamond = 100;
        // Two hours are exactly the 24 periods allowed without the assistant: 10,000 x 24 x 0.15 =
        // 36,000, paid once, twice or five times.
        PopupComeBack* p = Open(120);
        Step(40);  // the opening guard lets taps through again
        const double offer = p->m_valueMoneyOffline.GetDoubleValue();
        EXPECT_NEAR(offer, 10'000 * 24 * 0.15, 0.5);
        const double before = Cash();
        // Moves the clock while the popup is open. The quit time checked below must then be the
        // moment of the payout and not that of the opening.
        plat::WallClock::Advance(kMinute);
        w.take(*p);
        w.take(*p);        // a second tap
        p->RewardMoney();  // a late video reward
        p->GetMoney();
        p->X5Money();
        EXPECT_NEAR(Cash() - before, offer * w.factor, 0.5);
        // Only the five-fold way costs diamonds, and the repeated calls must not charge the price
        // again.
        EXPECT_EQ(player->m_TotalDiamond, w.factor == 5 ? 100 - p->m_priceDiamond : 100);
        EXPECT_EQ(TimeControl::ReadTimestamp("TimeQuit1", 0), plat::WallClock::UtcNowMs());
        Step(40);
        EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    }
}

TEST_F(ComeBack, AClosedOpeningPaysNoLateVideoReward) {
    LoadWorld(1);
    PopupComeBack* p = Open(60);
    // Closed without taking anything. A video that ends after this belongs to an opening that no
    // longer exists, so its reward is dropped.
    GameScreen::Get().HidePopup(PopupName::PopupComeBack);
    Step(40);
    const double before = Cash();
    p->RewardMoney();
    EXPECT_EQ(Cash(), before);
}

TEST_F(ComeBack, TheFirstLongAbsenceArmsTheAssistantOfferOncePerInstallation) {
    LoadWorld(1);
    // Six hours are the shortest absence that arms the offer. The saved flag then keeps the
    // eight-hour absence below from arming it again.
    PopupComeBack* p = Open(6 * 60);
    EXPECT_TRUE(p->checkShowAssistant);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("ShowBuyAssistant"), 1);
    GameScreen::Get().HidePopup(PopupName::PopupComeBack);
    Step(40);
    EXPECT_FALSE(Open(8 * 60)->checkShowAssistant);
    // Owning the assistant suppresses it on a fresh install too.
    GameScreen::Get().HidePopup(PopupName::PopupComeBack);
    Step(40);
    // Puts the flag back to how a new installation has it, so that owning the assistant is the
    // only reason left for no offer.
    plat::PlayerPrefs::SetInt("ShowBuyAssistant", 0);
    plat::PlayerPrefs::SetInt("AssitantManager", 1);
    EXPECT_FALSE(Open(8 * 60)->checkShowAssistant);
    // A shorter absence never arms it.
    GameScreen::Get().HidePopup(PopupName::PopupComeBack);
    Step(40);
    plat::PlayerPrefs::DeleteKey("AssitantManager");
    // One minute less than the six hours that armed the offer above.
    EXPECT_FALSE(Open(5 * 60 + 59)->checkShowAssistant);
}

TEST_F(ComeBack, TakingTheAssistantOnTheFiveFoldPaysFiveTimesTheTwelveHourCeiling) {
    LoadWorld(1);
    player->m_BLastDayIncome = BigNumber(10, 1);
    player->m_TotalDiamond = 100;
    PopupComeBack* p = Open(7 * 60);
    Step(40);
    // Read before the purchase. At 10K a day the ceiling is 10,000 x 144 x 0.15 = 216,000, so the
    // final payout is 1,080,000.
    const double max = p->m_maxMoneyOffline.GetDoubleValue();
    const double before = Cash();
    // The diamonds go at once but the cash waits for the player's answer to the assistant offer,
    // because that answer decides whether the offer or the ceiling is multiplied.
    p->m_btnX5->Click();  // diamonds paid, the offer comes first
    EXPECT_EQ(player->m_TotalDiamond, 100 - p->m_priceDiamond);
    EXPECT_EQ(Cash(), before);
    PopupBuyAssistant* offer = PopupBuyAssistant::Instance();
    ASSERT_TRUE(offer && offer->gameObject()->activeInHierarchy());
    // A freshly opened popup ignores taps for a moment, so the click has to wait.
    Step(40);
    offer->m_btnBuy->Click();
    Step();  // the store's answer
    EXPECT_EQ(plat::PlayerPrefs::GetInt("AssitantManager"), 1);
    EXPECT_NEAR(Cash() - before, 5 * max, 1);
    // "ShopRefresh" again (another purchase) pays nothing more.
    EventManager::TriggerEvent(GameEvents::ShopRefresh);
    EXPECT_NEAR(Cash() - before, 5 * max, 1);
}

TEST_F(ComeBack, DecliningTheAssistantOnTheVideoChoicePaysDoubleWithoutAVideo) {
    LoadWorld(1);
    player->m_BLastDayIncome = BigNumber(10, 1);
    PopupComeBack* p = Open(7 * 60);
    Step(40);
    // Seven hours without the assistant still count as 24 periods, so the offer is 36,000 and the
    // payout 72,000.
    const double offer = p->m_valueMoneyOffline.GetDoubleValue();
    const double before = Cash();
    p->OnClickAdsX2();
    // Closing the assistant offer completes the choice that was waiting. The double amount arrives
    // right here, with no call for a finished video.
    PopupBuyAssistant::Instance()->OnClickClose();
    EXPECT_NEAR(Cash() - before, 2 * offer, 0.5);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("AssitantManager", 0), 0);
}

TEST_F(ComeBack, AClockSetBackOpensNothingAndTakesNothing) {
    LoadWorld(1);
    test::EndTutorial();  // its clock is the tutorial's to stop on day 1
    // Back in the app with the quit time a day ahead of the clock.
    TimeControl::WriteTimestamp("TimeQuit1", plat::WallClock::UtcNowMs() + 24 * 60 * kMinute);
    const double before = Cash();
    // Takes the path of a player who returns to the running app, in contrast to the other tests,
    // which open the popup directly.
    gm->OnApplicationFocus(true);
    Step(60);
    EXPECT_LT(TimeControl::Instance()->AwayMs(), 0);
    EXPECT_FALSE(UIManager::Instance()->IsOpen(PopupName::PopupComeBack));
    EXPECT_EQ(Cash(), before);
    // A value other than 0 shows that the game's time still runs after the return; a popup that
    // had stopped it and never opened would leave the game frozen.
    EXPECT_NE(gm->m_deltatime, 0);
}

// ---- double earnings and time warps ---------------------------------------------------

TEST(DoubleEarnings, VideosAddFiveMinutesUpToTheCapAndTheFillIsPricedByTheMissingTime) {
    constexpr std::int64_t h = 60 * kMinute;
    struct Row {
        std::int64_t left;
        int video;
        int price;
    };
    // The cap is four hours. A video adds 300 seconds but no more than is missing: 180 with three
    // minutes to go, 30 with half a minute. Ten minutes beyond the cap give -600, which brings the
    // time back to it. Filling up costs 20 diamonds per missing hour, so 2.5 hours cost 50, with a
    // minimum of 1.
    const Row rows[] = {
        {0, 300, 80},
        {1 * h, 300, 60},
        {h + 30 * kMinute, 300, 50},
        {4 * h - 3 * kMinute, 180, 1},
        {4 * h - 30'000, 30, 1},
        {4 * h + 10 * kMinute, -600, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left);
        EXPECT_EQ(DoubleEarningsAddSeconds(r.left, false), r.video);
        EXPECT_EQ(DoubleEarningsFillPrice(r.left), r.price);
    }
    // With true the call returns all that is missing, here 4 - 1 = 3 hours in seconds.
    EXPECT_EQ(DoubleEarningsAddSeconds(h, true), 3 * 3600);
    EXPECT_EQ(BoostCountdown(3 * h + 7 * kMinute + 5000), "3:07:05");
    // A time already over shows zeros instead of negative digits.
    EXPECT_EQ(BoostCountdown(-5), "0:00:00");
}

class Boosts : public WorldFixture {};

TEST_F(Boosts, AVideoStartsOrExtendsDoubleEarningsAndThePopupCountsDown) {
    LoadWorld(1);
    PopupDoubleEarnings* popup = PopupDoubleEarnings::Instance();
    ASSERT_TRUE(popup);
    TimeControl* time = TimeControl::Instance();
    // The test's clock moves only when it is advanced, so exact comparisons with this moment hold.
    const std::int64_t now = plat::WallClock::UtcNowMs();
    popup->AddMinues(false);  // the DOUBLE_PROFIT reward
    EXPECT_TRUE(time->m_isX2Earning);
    EXPECT_EQ(time->m_TimeX2Earnings, now + 5 * kMinute);
    // While the boost runs, the new five minutes are added to its end and not to the present time.
    popup->AddMinues(false);
    EXPECT_EQ(time->m_TimeX2Earnings, now + 10 * kMinute);
    EXPECT_EQ(TimeControl::ReadTimestamp("TimeX2Earnings", 0), now + 10 * kMinute);
    GameScreen::Get().ShowPopup(PopupName::PopupDoubleEarnings);
    plat::WallClock::Advance(65'000);
    Step();
    // 10:00 minutes minus 65 seconds leave 8:55.
    EXPECT_EQ(popup->m_countdown, "0:08:55");
    EXPECT_EQ(time->m_timerText, "0:08:55");  // the HUD's timer
    // 3:51:05 are missing to four hours, about 3.85 hours at 20 diamonds each, which gives 77.
    EXPECT_EQ(popup->m_priceDiamond, 77);
    // Ended: the next video starts from now, not from the old end.
    plat::WallClock::Advance(20 * kMinute);
    // One frame lets the time control notice that the boost has run out and switch it off.
    Step();
    EXPECT_FALSE(time->m_isX2Earning);
    EXPECT_EQ(popup->m_countdown, "0:00:00");
    popup->AddMinues(false);
    EXPECT_EQ(time->m_TimeX2Earnings, plat::WallClock::UtcNowMs() + 5 * kMinute);
}

TEST_F(Boosts, ATimeWarpPaysItsMinutesOnceAndMovesResearchForwardNeverPastItsEnd) {
    LoadWorld(1);
    // A warp pays one income per five minutes, so 15 minutes at 2K give 3 x 2000 = 6000.
    for (auto [minute, periods] : {std::pair{15, 3}, {50, 10}, {100, 20}, {150, 30}})
        EXPECT_NEAR(TimewarpValue(BigNumber(2, 1), minute).GetDoubleValue(), 2000.0 * periods,
                    1e-6);
    // An income below 500 counts as exactly 500 here, 3 x 500 = 1500, unlike the offline offer,
    // which draws a replacement.
    EXPECT_NEAR(TimewarpValue(BigNumber(120, 0), 15).GetDoubleValue(), 1500.0, 1e-6);

    auto* tech = plat::Engine::Get().CreateObject("Tech")->AddComponent<TechnologyControl>();
    PopupTimewarp* warp = PopupTimewarp::Instance();
    ASSERT_TRUE(warp);
    const std::int64_t now = plat::WallClock::UtcNowMs();
    struct Row {
        std::int64_t left;
        std::int64_t endAfter;  ///< the research's end after the warp, from now
    };
    // A warp of 15 minutes moves the end of a research with 60 minutes left to 45. With only 10
    // minutes left it ends now, and the remaining 5 must not push the end into the past.
    for (const Row r : {Row{60 * kMinute, 45 * kMinute}, Row{10 * kMinute, 0}}) {
        tech->m_isReseach = true;
        tech->m_curIdReseach = 0;
        tech->m_timeCountUpdate = now + r.left;
        player->m_BLastDayIncome = BigNumber(1, 1);
        // Sets up a new offer, which makes the popup ready to pay again in the second round.
        warp->OnSetup(0, 15, 15);
        EXPECT_EQ(warp->m_txtTitle->text.rfind("15", 0), 0u);
        const double before = player->m_BTotalMoney.GetDoubleValue();
        EXPECT_TRUE(warp->GetMoney());
        // GetMoney returns whether it paid. The refused call and the late video reward after it
        // must leave the cash at one payout of 3000 and must not move the research a second time.
        EXPECT_FALSE(warp->GetMoney());
        warp->RewardMoney_X2();
        EXPECT_NEAR(player->m_BTotalMoney.GetDoubleValue() - before, 3000.0, 1e-6);
        EXPECT_EQ(tech->m_timeCountUpdate, now + r.endAfter);
    }
    warp->OnSetup(2, 100, 100);
    // 100 minutes are written in hours, so the title starts with 1 and names the hour.
    EXPECT_EQ(warp->m_txtTitle->text.rfind("1", 0), 0u);
    EXPECT_NE(warp->m_txtTitle->text.find("hour"), std::string::npos);
}

TEST_F(Boosts, TheShopsTimeWarpButtonsOpenTheirOffer) {
    LoadWorld(1);
    GameScreen::Get().ShowPopup(PopupName::PopupShop);  // the shop builds its list
    std::vector<ButtonBuyTimewarp*> buttons =
        plat::Engine::Get().FindObjectsOfType<ButtonBuyTimewarp>(true);
    ASSERT_EQ(buttons.size(), 4u);
    // The engine promises no order for the objects it finds, so they are sorted by id before being
    // compared with the list of minutes.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->m_id < b->m_id; });
    const int minutes[] = {15, 50, 100, 150};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->m_minute, minutes[i]);
    buttons[3]->OnBuy();
    EXPECT_TRUE(UIManager::Instance()->IsOpen(PopupName::PopupTimeWarp));
    EXPECT_EQ(PopupTimewarp::Instance()->m_minute, 150);
}

// ---- the watch-ads offer's draws ----------------------------------------------------------

TEST_F(Boosts, TheWatchAdsMoneyOfferDrawsFromTheSeededSource) {
    LoadWorld(1);
    PopupWatchAds* offer = PopupWatchAds::Instance();
    ASSERT_TRUE(offer);
    gm->m_countAds = 1;
    const float rate =
        static_cast<float>(player->GetBaseStats(BaseStats::RateRewardMoneyOnday).GetDoubleValue());
    // Enough income: one draw from 1 to the rate.
    player->m_BLastDayIncome = BigNumber(10, 1);
    // The seed is set, the draw made, and the seed set again before OnEnable, so the popup must
    // draw the same factor. The arguments are floats to match the draw it makes.
    plat::Random::InitState(3);
    const float r = plat::Random::Range(1.0f, rate);
    plat::Random::InitState(3);
    offer->OnEnable();
    EXPECT_NEAR(offer->m_valueAds.GetDoubleValue(), 10'000.0 * r, 0.01);
    // Nothing yesterday: a second draw of 1.0 to 1.2 thousand.
    player->m_BLastDayIncome = BigNumber(0, 2);
    plat::Random::InitState(3);
    // Its result is not needed, but the draw must be made: the popup draws the rate factor first,
    // and skipping it here would give k the wrong place in the sequence.
    plat::Random::Range(1.0f, rate);
    const float k = plat::Random::Range(1.0f, 1.2f);
    plat::Random::InitState(3);
    offer->OnEnable();
    // The replacement amount is paid as drawn, 1000 to 1200, without the rate factor.
    EXPECT_NEAR(offer->m_valueAds.GetDoubleValue(), 1000.0 * k, 0.01);
}

}  // namespace
}  // namespace mh::test
