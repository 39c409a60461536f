#pragma once
// A print-room guard (staff, for show): at the day shift it walks from the
// entrance to its first post point, then slides to the second (sitting and
// watching, or standing) or stays at the first. At the end of the shift it
// waits while the machine is printing, then 2 s more, and walks back to the
// entrance, where it stays in view. Fired, it leaves at once. It walks on
// the navigation mesh (a random avoidance priority of 10-99, so guards
// give way to one another at random) and slides the last 0.5 s into its
// watching place with its agent off.

#include <vector>

#include "characters/AIControl.h"
#include "characters/StepToward.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class AIGuard : public AIControl {
  public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kAfterPrint = 2;  ///< s after the machine stops
    static constexpr float kArrive = 0.25f;  ///< a walk ends this close, m

    plat::Transform* m_entrance = nullptr;
    std::vector<plat::Transform*> m_listPoint;  ///< 1 or 2 post points
    bool m_isWatch = false;                     ///< sits and watches at point 1
    float m_speed = 2.5f;  ///< m/s without an agent (the agent's own speed otherwise)

    bool m_atPost = false;
    bool m_isSitting = false;
    bool m_leaving = false;

    /// The day shift: in from the entrance to the post.
    void StartWorking();
    /// The end of the shift: back to the entrance once the machine stops.
    void EndShift();
    /// Fired: out at once.
    void OnFireGuard();

    void Init() override;

  private:
    plat::Routine OnInBank();
    plat::Routine WaitOutBank();
    plat::Routine CoOutBank(bool hide);
    plat::Routine WalkTo(plat::Vec3 target);
    MeshWalk m_walk;
};

}  // namespace mh
