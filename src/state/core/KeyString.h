#pragma once
// Names of the global preference keys (keys that belong to no world). Their
// defaults and meaning are documented with the save layout.

#include <string_view>

namespace mh {

struct KeyString {
    static constexpr std::string_view KEY_REMOVE_ADS = "key_remove_ads";
    /// Prefix: followed by the card id.
    static constexpr std::string_view KEY_CARD_DATA = "key_card_data";
    static constexpr std::string_view KEY_KEY_EPIC = "key_key_epic";
    static constexpr std::string_view KEY_KEY_LEGEND = "key_key_legend";
    static constexpr std::string_view KEY_REACH_EPIC = "key_reach_epic";
    static constexpr std::string_view KEY_REACH_LEGEND = "key_reach_legend";
    static constexpr std::string_view KEY_LAST_LOGIN_DAY = "key_last_login_day";
    /// The local date of the last daily reset, as year x 10000 + month x 100 + day.
    static constexpr std::string_view KEY_LAST_LOGIN_DATE = "key_last_login_date";
    static constexpr std::string_view KEY_FREE_CHEST_AVAILABLE = "key_free_chest_available";
    static constexpr std::string_view KEY_SETTING_MUSIC = "key_setting_music";
    static constexpr std::string_view KEY_SETTING_SOUND = "key_setting_sound";
    static constexpr std::string_view KEY_USER_NAME = "key_user_name";
    static constexpr std::string_view KEY_USER_AVATAR = "key_user_avatar";
    static constexpr std::string_view KEY_IE_CARD_DATA = "key_ie_card_data";
    static constexpr std::string_view KEY_IE_TOKEN = "key_ie_token";
    static constexpr std::string_view KEY_IE_FREE_TOKEN_AVAILABLE = "key_ie_free_token_available";
    static constexpr std::string_view KEY_IE_RNG_MACHINE_LEVEL = "key_ie_rng_machine_level";
    static constexpr std::string_view KEY_IE_LIGHT = "key_ie_light";
    static constexpr std::string_view KEY_IE_CARD_PIECE = "key_ie_card_piece";
    static constexpr std::string_view KEY_IE_JOINED = "key_ie_joined";
    static constexpr std::string_view KEY_IE_REWARD_CLAIMED = "key_ie_reward_claimed";
    static constexpr std::string_view KEY_IE_TECH_LEVEL = "key_ie_tech_level";
    static constexpr std::string_view KEY_IE_CURRENT_LEAGUE = "key_ie_current_league";
    /// The local date (yyyymmdd) the free event tokens were last given back.
    static constexpr std::string_view KEY_IE_FREE_TOKEN_DATE = "key_ie_free_token_date";
};

}  // namespace mh
