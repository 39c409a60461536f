/*
 * Plays a popup's show and hide animations and closes it. An animated hide only sets the trigger;
 * the popup stays active and stacked until Update sees the state "End" and calls CloseNow.
 */
#include "ui/UIPopup.h"

#include "core/Yielders.h"
#include "ui/UICanvas.h"

namespace mh {

void UIPopup::Awake() {
    if (!m_Anim) m_Anim = GetComponent<plat::Animator>();
}

void UIPopup::OnShow() {
    gameObject()->SetActive(true);
    if (HasAnimation() && m_PopUpName != PopupName::PopupMainMenu) m_Anim->SetTrigger("Show");
}

void UIPopup::OnHide(bool skipAnim) {
    if (!skipAnim && HasAnimation() && m_PopUpName != PopupName::PopupMainMenu) {
        m_Anim->SetTrigger("Hide");
        return;
    }
    CloseNow();
}

bool UIPopup::IsClosing() const {
    if (!HasAnimation() || !gameObject()->activeSelf()) return false;
    // A trigger just set has not changed the state yet, so the pending trigger counts too.
    return m_Anim->IsTriggerSet("Hide") || m_Anim->GetCurrentAnimatorStateInfo(0).IsName("Hide");
}

void UIPopup::CloseNow() {
    if (m_canvas) m_canvas->RemoveFromStack(this);
    gameObject()->SetActive(false);
}

void UIPopup::Update() {
    if (m_Anim && m_Anim->isActiveAndEnabled() &&
        m_Anim->GetCurrentAnimatorStateInfo(0).IsName("End"))
        CloseNow();
}

plat::Routine UIPopup::coOnButton() {
    // The coroutine's own list: the same buttons are unlocked even if m_arrBtn changes during the
    // wait.
    std::vector<plat::Ref<plat::Button>> buttons(m_arrBtn.begin(), m_arrBtn.end());
    for (auto& b : buttons)
        if (b) b->interactable = false;
    co_await Yielders::Get(0.5f);
    for (auto& b : buttons)
        if (b) b->interactable = true;
}

}  // namespace mh
