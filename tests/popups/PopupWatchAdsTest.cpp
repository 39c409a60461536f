/*
 * Runs a watched ad's reward at eight values of the ad counter in one loaded world and checks
 * whether it pays diamonds or cash. The counter has to be set before OnEnable, which prepares the
 * offer that RewardMoney then pays.
 */
#include <gtest/gtest.h>

#include "popups/PopupWatchAds.h"
#include "support/WorldFixture.h"

namespace mh::test {
namespace {

class WatchAdsOffer : public WorldFixture {};

TEST_F(WatchAdsOffer, EveryFourthShowingOffersDiamondsAndTheRestMoney) {
    LoadWorld(1);
    PopupWatchAds* offer = PopupWatchAds::Instance();
    ASSERT_TRUE(offer);
    GameManager* gm = GameManager::Instance();
    struct Row {
        int countAds;
        int diamonds;  ///< 0: a money offer
    };
    // In these rows a multiple of 4 pays 5 diamonds, unless it is also a multiple of 12, which
    // pays 15.
    for (const Row r : {Row{1, 0}, {2, 0}, {3, 0}, {5, 0}, {4, 5}, {8, 5}, {12, 15}, {24, 15}}) {
        SCOPED_TRACE(r.countAds);
        gm->m_countAds = r.countAds;
        offer->OnEnable();
        const BigNumber cash = gm->m_PlayerInfo->m_BTotalMoney;
        const int diamonds = gm->m_PlayerInfo->m_TotalDiamond;
        EXPECT_EQ(offer->RewardMoney(), r.diamonds);
        EXPECT_EQ(gm->m_PlayerInfo->m_TotalDiamond, diamonds + r.diamonds);
        // Yesterday's income is nothing yet: a money offer pays 1,000 to 1,200.
        const double paid =
            gm->m_PlayerInfo->m_BTotalMoney.GetDoubleValue() - cash.GetDoubleValue();
        if (r.diamonds == 0) {
            EXPECT_GE(paid, 1000.0);
            // The factor leaves room for rounding in the two conversions to double.
            EXPECT_LE(paid, 1200.0 * 1.0001);
        } else {
            EXPECT_EQ(paid, 0.0);
        }
    }
    EXPECT_EQ(plat::PlayerPrefs::GetInt("watch_ads_at_1"), gm->m_PlayerInfo->m_Day);
}

}  // namespace
}  // namespace mh::test
