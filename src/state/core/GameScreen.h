#pragma once
// What the game's state and clock ask of the screen above them: show the
// world once the saved state is in, open and close popups, the day banner,
// the HUD's ads button and boost timer. The HUD's implementation
// (ui/HudScreen.h) is installed when the game's component types are
// registered; until then every call does nothing, so the state and the
// clock also run without a screen.

#include <string_view>

#include "core/UiEnums.h"
#include "platform/Object.h"

namespace mh {

struct CardBadges;

class GameScreen {
  public:
    virtual ~GameScreen() = default;

    /// The world is shown and plays: set when the start of play ran, cleared
    /// when a new play scene starts (PlayScene::isAppear is this flag).
    static inline bool isAppear = false;
    /// How many times a world has been shown since the process started: a
    /// world change is over when this moves (a new world's objects can sit
    /// at the addresses the old world's had).
    static inline unsigned appearCount = 0;

    /// The installed screen, or one that does nothing.
    static GameScreen& Get();
    /// Installs `screen` (not owned); null puts back the one doing nothing.
    static void Install(GameScreen* screen);

    /// Shows the world and runs the start of play (once per play scene).
    virtual void ShowGame() {}
    /// Covers the game while a restored copy reloads the world.
    virtual void ShowLoading() {}
    virtual void ShowPopup(PopupName /*id*/) {}
    virtual void HidePopup(PopupName /*id*/) {}
    /// Whether the popup is showing now.
    virtual bool IsPopupOpen(PopupName /*id*/) const { return false; }
    virtual void HideAll(PopupName /*exception*/) {}
    /// The day (true) or night banner.
    virtual void ShowMessage(bool /*isDay*/) {}
    /// The HUD's free-money ads button, or null.
    virtual plat::GameObject* AdsButton() { return nullptr; }
    /// The double-earnings timer (its text's holder), shown or hidden.
    virtual void ShowBoostTimer(bool /*shown*/) {}
    virtual bool BoostTimerShown() const { return false; }
    virtual void SetBoostTimerText(std::string_view /*text*/) {}
    /// The notice that invites to a double-earnings boost.
    virtual void ShowBoostNotice(bool /*shown*/) {}
    /// The card badges of the HUD: the manager badge, the shop badge (left
    /// as it is inside an event) and the manager button.
    virtual void ShowCardBadges(const CardBadges& /*badges*/) {}
};

}  // namespace mh
