/*
 * Turns the button's pointer events into animator triggers; the listeners hold a Ref to this
 * component and test it and its animator before each trigger.
 */
#include "ui/UIButtonAnim.h"

#include "platform/Ui.h"

namespace mh {

void UIButtonAnim::Awake() {
    if (!m_Anim) m_Anim = GetComponent<plat::Animator>();
    auto* btn = GetComponent<plat::Button>();
    if (!btn) return;
    plat::Ref<UIButtonAnim> self(this);
    btn->onPointerDown.AddListener([self] {
        if (self && self->m_Anim) self->m_Anim->SetTrigger("Pressed");
    });
    btn->onPointerUp.AddListener([self] {
        if (self && self->m_Anim) self->m_Anim->SetTrigger("Normal");
    });
}

}  // namespace mh
