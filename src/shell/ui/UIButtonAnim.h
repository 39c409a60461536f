#pragma once
// A press animation for any button: the animator's trigger "Pressed" on
// pointer down and "Normal" on pointer up.

#include "platform/Animator.h"
#include "platform/Object.h"

namespace mh {

class UIButtonAnim : public plat::Component {
  public:
    /// Taken at creation.
    plat::Animator* m_Anim = nullptr;

    void Awake() override;
};

}  // namespace mh
