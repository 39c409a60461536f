#pragma once
// Enumerations of the outside services.

#include "core/EnumUtil.h"

namespace mh {

/// What a rewarded video pays once the ad service reports the reward earned.
MH_ENUM(RewardVideoType, NONE = 0, MONEY = 1, DOUBLE_PROFIT = 2, ACCEPT_LOAN = 3, SKIP_TECH = 4,
        DOUBLE_OFFLINE = 5, SKIP_LOAN = 6, FREE_CHEST = 7, FREE_IE_TOKEN = 8)

/// The kind of a cloud database request that reports back (CloudCallBack).
MH_ENUM(RequestID, RQ_GETUSER = 0, RQ_CREATEUSER = 1, RQ_LEADERBOARD = 2, RQ_LEAGUE_COUNT = 3)

}  // namespace mh
