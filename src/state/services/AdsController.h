#pragma once
// Ads. So far the remove-ads grant.

#include "platform/PlayerPrefs.h"

namespace mh {

struct AdsController {
    static void RemoveAds() { plat::PlayerPrefs::SetInt("key_remove_ads", 1); }
};

}  // namespace mh
