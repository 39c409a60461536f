#pragma once
// Constants compiled into the game: limits, prices, switches and counts.
// None of them changes at run time. Balance numbers that vary per world live
// in data/, not here.

#include <array>
#include <string_view>

// Ad identifiers are per-build settings: a release build passes its ad
// account's ids as compile definitions (-DMH_REWARD_ADS_ID="..." and so on);
// without them the build carries inert test ids that no ad account serves.
#ifndef MH_ADS_APPLICATION_ID
#define MH_ADS_APPLICATION_ID "test-app-id"
#endif
#ifndef MH_REWARD_ADS_ID
#define MH_REWARD_ADS_ID "test-rewarded-video-id"
#endif
#ifndef MH_INTERSTITIAL_ADS_ID
#define MH_INTERSTITIAL_ADS_ID "test-interstitial-id"
#endif
#ifndef MH_BANNER_ADS_ID
#define MH_BANNER_ADS_ID "test-banner-id"
#endif
#ifndef MH_BANNER_MRECT_ADS_ID
#define MH_BANNER_MRECT_ADS_ID ""
#endif

namespace mh {

struct GlobalConfig {
    /// Number of offer slots (shop packs and timed offers), 0 to 9.
    static constexpr int OFFER_SLOT_COUNT = 10;
    using OfferTable = std::array<int, OFFER_SLOT_COUNT>;

    // Switches.
    static constexpr bool isDebugMode = false;  ///< the debug log writes only when true
    /// Development switch: a rewarded video opens a test popup instead of an ad.
    static constexpr bool isCheatMode = false;

    // Save layout limits.
    static constexpr int MAX_SCENE = 5;               ///< saved world numbers run 0 to 4
    static constexpr int MAX_UPGRADE_ID = 10;         ///< objects per upgrade name in saved levels
    static constexpr int MAX_EMPLOYEE_ID = 20;        ///< staff slots per kind in event records
    static constexpr int MAX_QUEST_RANDOM_TYPE = 15;  ///< random-quest kinds
    static constexpr int MAX_CURRENT_QUEST = 3;       ///< quest slots shown at once
    static constexpr int MAX_DAY = 200;               ///< loan records are read for days 0 to 199

    // Manager cards.
    static constexpr int MAX_CARD_ID = 33;          ///< card ids run 1 to 33
    static constexpr int EPIC_CHEST_PRICE = 50;     ///< diamonds
    static constexpr int LEGEND_CHEST_PRICE = 250;  ///< diamonds
    static constexpr int FREE_CHEST_CAP = 8;        ///< most free chests stored
    static constexpr int MAX_CARD_RANK = 20;
    /// Divisor of a card's ability value when it counts as a VIP loan rate bonus.
    static constexpr float VIPLOAN_RATE = 5.0f;

    // Linear quest table sizes per world.
    static constexpr int MAX_QUEST_LINEAR_TYPE_W1 = 85;
    static constexpr int MAX_QUEST_LINEAR_TYPE_W2 = 94;
    static constexpr int MAX_QUEST_LINEAR_TYPE_W3 = 123;
    static constexpr int MAX_QUEST_LINEAR_TYPE_W4 = 134;

    // In-game events.
    static constexpr int IE_SCENE_INDEX = 5;          ///< first build index of an event scene
    static constexpr int IE_SCENE_ID = 101;           ///< world id of the event world's saved data
    static constexpr int IE_FREE_TOKEN_CAP = 8;       ///< most free event tokens stored
    static constexpr int IE_FREE_TOKEN_VALUE = 10;    ///< event tokens per free claim
    static constexpr int IE_FEW_TOKEN_VALUE = 30;     ///< small token pack: tokens
    static constexpr int IE_FEW_TOKEN_PRICE = 50;     ///< small token pack: diamonds
    static constexpr int IE_MANY_TOKEN_VALUE = 300;   ///< large token pack: tokens
    static constexpr int IE_MANY_TOKEN_PRICE = 500;   ///< large token pack: diamonds
    static constexpr int IE_MAX_QUEST = 135;          ///< linear quests of the event world
    static constexpr int IE_TECH_COUNT = 10;          ///< research entries of the event world
    static constexpr int IE_MAX_MACHINE_LEVEL = 900;  ///< highest gift-machine level
    static constexpr int IE_MACHINE_ROLL_PRICE = 5;   ///< event tokens per gift-machine roll
    static constexpr int IE_MAX_LEADERBOARD_DISPLAY = 100;  ///< leaderboard rows shown
    static constexpr int IE_USER_PER_LEAGUE = 2000;         ///< players per league
    static constexpr int IE_CARD_PRICE = 20;  ///< price factor of missing event card pieces
    static constexpr bool IE_ENABLE_BUY_CARD = true;
    /// When true the network clock asks a public time service; else the device clock.
    static constexpr bool IE_ENABLE_WORLD_TIME = false;
    static constexpr bool IE_ENABLE_JOIN_REQUIRE = true;

    // Offer contents by slot: 0-3 diamond packs, 4-6 sale packs, 7 starter
    // pack, 8 manager pack, 9 event pack.
    /// Diamonds.
    static constexpr OfferTable IAP_VALUE = {100, 275, 600, 1300, 330, 780, 780, 150, 100, 100};
    /// Money in plain units (unit 0), slots 0 to 8: only the sale packs (4 to
    /// 6) carry money; the event pack (slot 9) has no entry.
    static constexpr std::array<int, OFFER_SLOT_COUNT - 1> IAP_VALUE_MONEY = {
        0, 0, 0, 0, 500000, 2000000, 3000000, 0, 0};
    /// Event tokens.
    static constexpr OfferTable IAP_VALUE_TOKEN = {0, 0, 0, 0, 0, 0, 0, 0, 0, 140};
    /// Event card pieces, before the gift-machine factor (level / 100 + 1).
    static constexpr OfferTable IAP_VALUE_CARD = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3};

    // The shop and offer code also knows these tables as OFFER_VALUE*.
    static constexpr const OfferTable& OFFER_VALUE = IAP_VALUE;
    static constexpr const auto& OFFER_VALUE_MONEY = IAP_VALUE_MONEY;
    static constexpr const OfferTable& OFFER_VALUE_TOKEN = IAP_VALUE_TOKEN;
    static constexpr const OfferTable& OFFER_VALUE_CARD = IAP_VALUE_CARD;

    // Ad network identifiers (per build; see the MH_*_ADS_ID definitions).
    static constexpr std::string_view ADS_APPLICATION_ID = MH_ADS_APPLICATION_ID;
    static constexpr std::string_view REWARD_ADS_ID = MH_REWARD_ADS_ID;
    static constexpr std::string_view INTERSTITIAL_ADS_ID = MH_INTERSTITIAL_ADS_ID;
    static constexpr std::string_view BANNER_ADS_ID = MH_BANNER_ADS_ID;
    /// Medium-rectangle banner; empty: no such banner is shown.
    static constexpr std::string_view BANNER_MRECT_ADS_ID = MH_BANNER_MRECT_ADS_ID;
};

}  // namespace mh
