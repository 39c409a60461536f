#pragma once
// The HUD as the screen the game's state and clock ask for (core/GameScreen.h):
// the play scene shows the world, the popup host opens and closes popups,
// and the HUD's widgets show the banner, the ads button and the boost timer.

#include "core/GameScreen.h"

namespace mh {

class HudScreen : public GameScreen {
  public:
    /// Installs the HUD as the game's screen (once; later calls do nothing).
    static void Install();

    void ShowGame() override;
    void ShowLoading() override;
    void ShowPopup(PopupName id) override;
    void HidePopup(PopupName id) override;
    bool IsPopupOpen(PopupName id) const override;
    void HideAll(PopupName exception) override;
    void ShowMessage(bool isDay) override;
    plat::GameObject* AdsButton() override;
    void ShowBoostTimer(bool shown) override;
    bool BoostTimerShown() const override;
    void SetBoostTimerText(std::string_view text) override;
    void ShowBoostNotice(bool shown) override;
    void ShowCardBadges(const CardBadges& badges) override;
};

}  // namespace mh
