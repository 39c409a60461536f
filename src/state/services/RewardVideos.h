#pragma once
// Rewarded videos as the rest of the game sees them: how an offer asks for
// one, and what the owner of each reward implements so the ad controller can
// pay it. The owners live in higher layers (popups, the research tree, the
// loan book); each derives its component from its interface here, and the
// controller finds it as the HUD's buttons find their targets: the published
// instance, else the first in the scene, inactive objects included. A reward
// whose owner is not in the scene pays nothing.

#include "platform/SceneSingleton.h"
#include "services/ServiceEnums.h"

namespace mh {

/// Asks for rewarded videos (the ad controller).
class IRewardVideos {
  public:
    virtual ~IRewardVideos() = default;
    /// Shows a rewarded video that pays `type`; `sender` is the asking object
    /// (only the loan-book row's is used), or null.
    virtual void ShowRewardVideo(RewardVideoType type, plat::GameObject* sender) = 0;
};

/// MONEY: the watch-ads offer. Pays the offer; returns the diamonds paid, 0 for money.
class IWatchAdsReward {
  public:
    virtual ~IWatchAdsReward() = default;
    virtual int RewardMoney() = 0;
};

/// DOUBLE_PROFIT: the double-earnings popup adds its video's minutes.
class IDoubleEarningsReward {
  public:
    virtual ~IDoubleEarningsReward() = default;
    virtual void AddMinues(bool byDiamond) = 0;
};

/// ACCEPT_LOAN: the VIP loan offer, accepted by video.
class IAcceptLoanReward {
  public:
    virtual ~IAcceptLoanReward() = default;
    virtual void OnAccept(bool byAds) = 0;
};

/// SKIP_TECH: the research tree moves the running research on.
class IResearchSkipReward {
  public:
    virtual ~IResearchSkipReward() = default;
    virtual void OnSkipReseach(bool isFinish, int second, bool autoClaim) = 0;
};

/// DOUBLE_OFFLINE: the offline-earnings popup pays twice its amount.
class IComeBackReward {
  public:
    virtual ~IComeBackReward() = default;
    virtual void RewardMoney() = 0;
};

/// SKIP_LOAN: a loan-book row, found on the object that asked.
class ILoanSpeedUpReward {
  public:
    virtual ~ILoanSpeedUpReward() = default;
    virtual void OnSpeedUpCompleted() = 0;
};

/// FREE_CHEST: the chest popup's free chest.
class IFreeChestReward {
  public:
    virtual ~IFreeChestReward() = default;
    virtual void OnAdRewarded() = 0;
};

/// FREE_IE_TOKEN: the event-token popup's free tokens.
class IFreeTokenReward {
  public:
    virtual ~IFreeTokenReward() = default;
    virtual void OnWatchComp() = 0;
};

/// The owner of reward `I` in the loaded scene or among the kept objects, or null.
template <typename I>
I* RewardOwner() {
    return plat::SceneSingleton<I>::GetOrFindInactive();
}

}  // namespace mh
