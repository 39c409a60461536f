#pragma once
// One popup: an object under the play canvas with its id, its animator and
// its buttons.
//
// Closed (object inactive, not stacked) -> open (active, stacked; the "Show"
// animation) -> closing (the "Hide" animation, still stacked) -> closed when
// the animator reaches its state "End", or at once without an animator.

#include <vector>

#include "core/UiEnums.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class UICanvas;

class UIPopup : public plat::Component {
  public:
    PopupName m_PopUpName = PopupName::PopupSetting;
    /// The popup's animator, taken from its object at creation (may be absent).
    plat::Animator* m_Anim = nullptr;
    /// The buttons coOnButton locks.
    std::vector<plat::Button*> m_arrBtn;
    /// The popup's own close button; the back key presses it first where the
    /// popup asks for that (the room popup).
    plat::Button* m_btnClose = nullptr;

    /// Activates the popup and starts its "Show" animation.
    void OnShow();
    /// Starts the "Hide" animation, or with skipAnim (or no enabled animator)
    /// closes at once: off the open stack and deactivated.
    void OnHide(bool skipAnim);
    /// The "Hide" animation is pending or playing.
    bool IsClosing() const;
    bool HasAnimation() const { return m_Anim && m_Anim->enabled(); }
    /// Makes every button of m_arrBtn non-interactable for 0.5 s (scaled).
    plat::Routine coOnButton();

    /// The canvas whose registry holds the popup (set by UICanvas::Init).
    UICanvas* m_canvas = nullptr;

    void Awake() override;
    void Update() override;

  private:
    void CloseNow();
};

}  // namespace mh
