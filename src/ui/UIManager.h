#pragma once
// Opens and closes popups by id on the play canvas's stack.
//
// So far the stack of ids only (no widgets): enough for the game clock, the
// idle test and the tests that follow what the clock opened.

#include <vector>

#include "platform/Object.h"
#include "ui/UiEnums.h"

namespace mh {

class UIManager : public plat::Component {
  public:
    /// The scene's popup manager (null when the scene has none).
    static UIManager* Instance();

    void ShowPopup(PopupName id);
    void HidePopup(PopupName id);
    /// Closes every open popup except `except`.
    void HideAll(PopupName except);
    /// The day (true) or sleeping-time (false) banner.
    void ShowMessage(bool isDay);
    bool IsOpen(PopupName id) const;
    /// No popup stands in front of the game.
    bool IsIdle() const { return m_open.empty(); }
    const std::vector<PopupName>& OpenPopups() const { return m_open; }

    /// The HUD's free-money ad button.
    plat::GameObject* m_Ads = nullptr;

    void Awake() override;
    bool WantsUpdate() const override { return false; }

  private:
    std::vector<PopupName> m_open;
};

}  // namespace mh
