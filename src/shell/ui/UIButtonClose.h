#pragma once
// The close button of a popup. It cannot be clicked for 0.5 s (scaled) after
// each showing, so a tap meant for the button that opened the popup does not
// close it at once. A click shows the main menu again and hides its popup;
// the room, quest and gift-machine popups take a few extra steps.

#include "core/UiEnums.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class UIButtonClose : public plat::Component {
  public:
    /// Seconds the button stays locked after each showing.
    static constexpr float kLockSeconds = 0.5f;

    /// The popup it closes.
    PopupName m_PopupName = PopupName::PopupSetting;
    /// Its button, taken at creation.
    plat::Button* m_btn = nullptr;

    /// Closes the popup (also run by the back key on the room popup).
    void OnClick();

    void Awake() override;
    void OnEnable() override;

  private:
    plat::Routine CoUnlock();
};

}  // namespace mh
