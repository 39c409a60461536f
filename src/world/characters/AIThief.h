#pragma once
// A robber (pooled "Thief"): runs from where he was spawned to his post,
// takes the post's facing and shoots while the fight lasts, then flees to
// where he came from: running at double speed without his gun when the
// guards won, walking off with the money half a second later when they
// lost. At his way out he leaves the robbery's list and goes back to the pool.

#include "characters/AIControl.h"

namespace mh {

class GunEvent;
class RobberyEvent;

class AIThief : public AIControl {
  public:
    static constexpr float kArriveIn = 0.25f, kArriveOut = 0.5f;
    static constexpr float kFirstVolley = 2.5f;  ///< s of shooting before the fight is watched
    static constexpr float kShotSeconds = 0.6f;  ///< between the shots of the shooting clip
    static constexpr float kLostDelay = 0.5f;    ///< s before a winning robber walks off

    plat::Vec3 m_PointIn;   ///< his post, set before OnMoveIn
    plat::Vec3 m_PointOut;  ///< where he was spawned
    int m_id = 0;           ///< his post in the robbery's list
    plat::GameObject* m_Gun = nullptr;
    bool m_movingIn = false, m_movingOut = false;
    bool m_shooting = false;
    /// The robbery he belongs to (set at spawn).
    RobberyEvent* m_event = nullptr;

    /// Runs to m_PointIn.
    void OnMoveIn();
    /// Straight to the shooting or the fleeing.
    void OnAttack();
    void OnMoveOut();
    /// Out of the robbery at once: off its list and back to the pool.
    void Leave();

    void OnEnable() override;
    /// The receiver of his model's shots and shout, or null.
    GunEvent* Gun();
    void Update() override;

  private:
    plat::Routine CoAttack();
    plat::Routine CoMoveOut();
};

}  // namespace mh
