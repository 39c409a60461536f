#pragma once
// The parking attendant: each time it is enabled it walks from its start
// point to its post by the barrier and waves the cars in there (seated 0.3
// above the post); MoveOutbank walks it back to the start, where it is
// deactivated. The space it adds while hired is the lot's (ParkingLotControl).

#include "characters/AIControl.h"

namespace mh {

class AIParkingStaff : public AIControl {
  public:
    static constexpr float kReach = 1.0f;

    AIParkingStaff() { m_type = TypeAI::Employee; }

    plat::Transform* m_posStart = nullptr;  ///< editor
    plat::Transform* m_posStand = nullptr;  ///< the post; editor

    bool m_movingToPost = false;
    bool m_movingOut = false;
    /// At its post, waving.
    bool m_atPost = false;

    void MoveOutbank();

    void OnEnable() override;
    void Update() override;

  private:
    plat::Routine CoStartMove();
};

}  // namespace mh
