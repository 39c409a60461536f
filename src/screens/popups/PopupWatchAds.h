#pragma once
// The watch-ads offer (PopupWatchAds 38): once a day the HUD's free-money
// button offers a reward for a rewarded video. Each opening rolls the offer:
// money from yesterday's income, or diamonds on every fourth showing of the
// daily button (GameManager::m_countAds a multiple of 4: 5, or 15 on a
// multiple of 12). Inside an event a money offer is the event scene's money
// roll (the gift machine's weighted multiplier on its level) when that is
// larger. Its watch button asks for a MONEY video; the ad controller pays
// through RewardMoney. So far without the reward particles.

#include <vector>

#include "core/BigNumber.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "services/RewardVideos.h"

namespace mh {

class UIButton;

class PopupWatchAds : public plat::Component, public IWatchAdsReward {
  public:
    /// The scene's offer, or null (it may sit on a popup never shown yet).
    static PopupWatchAds* Instance();
    bool m_isGetMoney = true;  ///< the offer pays money (false: diamonds)
    BigNumber m_valueAds;      ///< the offer; diamonds as a whole number of unit 0
    plat::Text* m_txtValueGet = nullptr;
    /// The watch buttons (HUD buttons of ButtonRewardCoin) and the loading image.
    std::vector<plat::Button*> m_btnWatchAds;
    plat::GameObject* m_imgLoading = nullptr;

    /// Pays the offer; the diamonds paid, 0 for money.
    int RewardMoney() override;
    /// Enables the watch buttons while a video is ready.
    void CheckInteractable();

    void Awake() override;
    void OnEnable() override;
    void Update() override { CheckInteractable(); }
};

}  // namespace mh
