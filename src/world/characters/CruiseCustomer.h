#pragma once
// A cruise guest or tender-boat passenger (pooled, "CruiseCustomer"). It is
// not a navigation character: every walk is a path tween through a route's
// points (rooms/CruiseControl.h, GetPoint), the last point given twice, the
// guest turned along the path and kept upright (only its turn about the
// vertical axis stays).
//
// A guest walks to the roller coaster (10 s), rides it (7 s) and swims
// (10 s), or walks to the pool (10 s) and swims there (10 s, swimming from
// 1 s in); then it walks off the ship (20 s), leaves the controller's guest
// list and returns to the pool. A passenger walks its boarding or landing
// route (5 s) and returns to the pool.

#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterEnums.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace mh {

class CruiseCustomer : public plat::Component {
  public:
    static constexpr float kWalkSeconds = 10, kRideSeconds = 7, kSwimSeconds = 10;
    static constexpr float kLeaveSeconds = 20, kBoatWalkSeconds = 5;

    plat::GameObject* m_shadow = nullptr;  ///< shown while walking
    plat::GameObject* m_fxSwim = nullptr;  ///< shown while swimming
    /// The clip playing now (move, sit_down_scare, swim); empty before the first.
    std::string m_clip;

    void OnMoveToRuller();
    void OnRuller();
    void OnPool();
    void OnMoveToPool();
    void OnPoolNotUseRuller();
    void OnMoveOutFromPool();
    /// Leaves the controller's guest list and returns to the pool.
    void OnDespawn();
    /// Tender-boat passengers: off the ship (landing) or on board (boarding).
    void OnMoveOutSmallCruise();
    void OnMoveInSmallCruise();

    void OnEnable() override;

  private:
    /// Walks the route's points over `seconds`, then calls `done`.
    void Walk(plat::Transform* route, float seconds, std::function<void()> done);
    void Play(HUMAN_CLIP clip);
    void Show(plat::GameObject* o, bool shown);
    plat::Routine coOnPoolNotUseRuller();
    plat::Tween m_tween;
};

}  // namespace mh
