#pragma once
// Opens and closes popups by id on the play canvas's stack.
//
// So far the stack of ids only (no widgets): enough for the game clock, the
// idle test and the tests that follow what the clock opened.

#include <vector>

#include "platform/Object.h"
#include "ui/UiEnums.h"

namespace plat {
class Canvas;
}

namespace mh {

class UIManager : public plat::Component {
  public:
    /// The scene's popup manager (null when the scene has none).
    static UIManager* Instance();

    /// Opens a popup; PopupMainMenu shows the HUD instead (never stacked).
    void ShowPopup(PopupName id);
    /// Closes a popup; PopupMainMenu hides the HUD.
    void HidePopup(PopupName id);
    /// Closes every open popup except `except`.
    void HideAll(PopupName except);
    /// The day (true) or sleeping-time (false) banner.
    void ShowMessage(bool isDay);
    bool IsOpen(PopupName id) const;
    /// No popup stands in front of the game.
    bool IsIdle() const { return m_open.empty(); }
    const std::vector<PopupName>& OpenPopups() const { return m_open; }
    /// The main menu (the HUD) is shown.
    bool IsMainMenuActive() const { return m_mainMenu; }

    /// The HUD's free-money ad button.
    plat::GameObject* m_Ads = nullptr;
    /// The HUD canvas, and its top and bottom bars (moved in on notched screens).
    plat::Canvas* m_Canvas = nullptr;
    std::vector<plat::GameObject*> m_TopBar, m_BotBar;

    void Awake() override;
    bool WantsUpdate() const override { return false; }

  private:
    std::vector<PopupName> m_open;
    bool m_mainMenu = true;
};

}  // namespace mh
