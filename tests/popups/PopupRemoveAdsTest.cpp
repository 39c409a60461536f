/*
 * Checks the offer to remove ads that takes the place of a reward video, and the timed test ad.
 * Each test asks the ads controller for a video, presses one of the offer's buttons and reads the
 * outcome from the controller's counters and the saved preferences. The saved video count decides
 * between offer and video: at ten the offer comes up, and watching moves the count past ten.
 * Popups open and close over several frames, so the tests step the world between a press and its
 * check.
 */
#include <gtest/gtest.h>

#include "core/KeyString.h"
#include "popups/PopupFakeAds.h"
#include "popups/PopupRemoveAds.h"
#include "services/AdsController.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace mh::test {
namespace {

using plat::PlayerPrefs;

/// World 1 with a loaded video and ten videos started: the next request
/// opens the remove-ads offer in its place.
class RemoveAdsOffer : public WorldFixture {
  protected:
    void SetUp() override {
        LoadWorld(1);
        // Saved before StartAds, so the controller starts with ten videos on record.
        PlayerPrefs::SetInt("Ad_Count", 10);
        ads = StartAds();
        offer = PopupRemoveAds::Instance();
        ui = UIManager::Instance();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use these
        // pointers unchecked.
        ASSERT_TRUE(ads && offer && ui);
    }
    /// A free-money video; true when it opened the offer instead.
    bool Request() {
        // No callback is passed; whether the reward was paid is read from the counters instead.
        ads->ShowRewardVideo(RewardVideoType::MONEY, nullptr);
        Step(4);
        return ui->IsOpen(PopupName::PopupRemoveAds);
    }
    int MoneyPaid() const {
        return ads->counts().paid[static_cast<size_t>(RewardVideoType::MONEY)];
    }

    AdsController* ads = nullptr;
    PopupRemoveAds* offer = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(RemoveAdsOffer, LaterAsksAgainAndWatchPlaysThisVideoAndEveryLaterOne) {
    ASSERT_TRUE(Request());
    EXPECT_TRUE(offer->m_ButtonWatch->activeSelf()) << "opened for a video: watch and later";
    EXPECT_FALSE(offer->m_ButtonClose->activeSelf());
    offer->m_btnLater->Click();
    Step(30);
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupRemoveAds));
    // Later neither plays a video nor moves the count, which is why the next request meets the
    // offer again.
    EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), 10);
    EXPECT_EQ(ads->counts().videosShown, 0);

    ASSERT_TRUE(Request()) << "later leaves the count at ten: the offer again";
    offer->m_btnWatch->Click();
    Step(4);
    // Eleven is past the value that brings up the offer, so the requests in the loop below go
    // straight to a video.
    EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), 11);
    EXPECT_EQ(ads->counts().videosWatched, 1);
    EXPECT_EQ(MoneyPaid(), 1);
    Step(30);

    for (int i = 0; i < 3; ++i) {
        // Waits until another video is loaded, so that each request has one to play.
        ASSERT_TRUE(StepUntilAnswered([&] { return ads->IsRewardVideoLoaded(); }));
        EXPECT_FALSE(Request()) << "never again after watching";
    }
    // One video from the Watch button and three from the loop.
    EXPECT_EQ(ads->counts().videosWatched, 4);
    EXPECT_EQ(MoneyPaid(), 4);
}

TEST_F(RemoveAdsOffer, RemovingAdsPaysThePendingVideoOnceAndEveryLaterOneAtOnce) {
    ASSERT_TRUE(Request());
    offer->m_btnRemoveAds->Click();
    Step(30);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(KeyString::KEY_REMOVE_ADS)), 1);
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupRemoveAds));
    EXPECT_EQ(MoneyPaid(), 1) << "the video it stood in for is paid without one";
    EXPECT_EQ(ads->counts().videosShown, 0);

    // Had this second press paid again, the total below would be 3 and not 2.
    offer->m_btnRemoveAds->Click();  // already removed: nothing
    ads->ShowRewardVideo(RewardVideoType::MONEY, nullptr);
    // Checked without a step in between: once ads are removed, the reward is paid inside the
    // request itself.
    EXPECT_EQ(MoneyPaid(), 2);
    EXPECT_EQ(ads->counts().videosShown, 0);
}

TEST_F(RemoveAdsOffer, OpenedFromARemoveAdsButtonItOffersOnlyToCloseAndPaysNothing) {
    // Set before the popup is shown, because it decides which buttons appear: 1 hides Watch and
    // shows Close.
    offer->m_OpenType = 1;
    ui->ShowPopup(PopupName::PopupRemoveAds);
    Step(2);
    EXPECT_FALSE(offer->m_ButtonWatch->activeSelf());
    EXPECT_TRUE(offer->m_ButtonClose->activeSelf());
    offer->m_btnRemoveAds->Click();
    Step(30);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(KeyString::KEY_REMOVE_ADS)), 1);
    // No video was waiting behind this opening, so removing ads has nothing to pay out.
    EXPECT_EQ(MoneyPaid(), 0);
    EXPECT_EQ(offer->m_OpenType, 0) << "the open type lasts until the close";
}

TEST_F(RemoveAdsOffer, TheTestAdPausesTheGameForThirtySecondsAndThenPaysOnce) {
    // The ad's thirty seconds are counted on the wall clock, since game time stands still while it
    // runs. With a fixed clock, time passes only through Advance.
    plat::WallClock::SetFixed(1'800'000'000'000);
    // Goes before the offer: the count is ten, yet the request opens the test ad.
    ads->m_fakeAds = true;
    ads->ShowRewardVideo(RewardVideoType::MONEY, nullptr);
    Step(2);
    ASSERT_TRUE(ui->IsOpen(PopupName::PopupFakeAds)) << "the test ad, not the remove-ads offer";
    EXPECT_EQ(plat::Engine::Get().timeScale(), 0) << "the game waits";
    // 29.5 s is just short of the end; the 600 ms further down bring it to 30.1 s.
    plat::WallClock::Advance(29'500);
    Step(2);
    EXPECT_EQ(MoneyPaid(), 0);
    plat::WallClock::Advance(600);
    Step(2);
    EXPECT_EQ(MoneyPaid(), 1);
    // The scale goes back to the one the game manager holds, which need not be 1.
    EXPECT_EQ(plat::Engine::Get().timeScale(), gm->m_CurrentTimeScale);
    Step(60);
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupFakeAds));
    EXPECT_EQ(MoneyPaid(), 1) << "once per opening";
    EXPECT_EQ(PlayerPrefs::GetInt("Ad_Count"), 10) << "the test ad skips the count";

    // Closed before its end: the game runs again and nothing is paid.
    ads->ShowRewardVideo(RewardVideoType::MONEY, nullptr);
    Step(2);
    ui->HidePopup(PopupName::PopupFakeAds, true);
    Step(2);
    EXPECT_EQ(plat::Engine::Get().timeScale(), gm->m_CurrentTimeScale);
    // An ad still running would be past its thirty seconds by now and would pay; the total has to
    // stay at 1.
    plat::WallClock::Advance(31'000);
    Step(2);
    EXPECT_EQ(MoneyPaid(), 1);
}

}  // namespace
}  // namespace mh::test
