#pragma once
// A print-room guard (staff, for show): at the day shift it walks from the
// entrance to its first post point, then slides to the second (sitting and
// watching, or standing) or stays at the first. At the end of the shift it
// waits while the machine is printing, then 2 s more, and walks back to the
// entrance, where it stays in view. Fired, it leaves at once.

#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class AIGuard : public plat::Component {
  public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kAfterPrint = 2;  ///< s after the machine stops

    plat::Transform* m_entrance = nullptr;
    std::vector<plat::Transform*> m_listPoint;  ///< 1 or 2 post points
    bool m_isWatch = false;                     ///< sits and watches at point 1
    float m_speed = 2.5f;

    bool m_atPost = false;
    bool m_isSitting = false;
    bool m_leaving = false;

    /// The day shift: in from the entrance to the post.
    void StartWorking();
    /// The end of the shift: back to the entrance once the machine stops.
    void EndShift();
    /// Fired: out at once.
    void OnFireGuard();

  private:
    plat::Routine OnInBank();
    plat::Routine WaitOutBank();
    plat::Routine CoOutBank(bool hide);
    plat::Routine WalkTo(plat::Vec3 target);
};

}  // namespace mh
