#pragma once
// The generic HUD button: one component whose action is chosen by its
// ButtonName. Every click plays the click sound first; then the button opens
// a popup, starts a rewarded video, toggles sound or music, or forwards to a
// popup's action (through the interfaces of ui/HudTargets.h). Names without
// an action only click.

#include "core/UiEnums.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "services/ServiceEnums.h"

namespace mh {

class UIButton : public plat::Component {
  public:
    ButtonName m_ButtonName = ButtonName::ButtonSound;
    /// The one-shot guard of the ad buttons (ButtonRewardCoin,
    /// ButtonReward_AcceptLoan): a tap is taken while true; set again each
    /// time the button is enabled.
    bool m_canClick = true;

    /// Runs the button's action (its click does this).
    void OnClick();

    void Start() override;
    void OnEnable() override;

  private:
    void ShowRewardVideo(RewardVideoType type);
    /// ButtonShowPopupWatchAds: every fourth offer of the free-money ad looks different.
    void SetWatchAdsLook();
};

}  // namespace mh
