#pragma once
// Staff that only stroll about their room, through the shared wander loop
// (characters/Wander.h): the oil engineers of the oil rig and the oil
// complex, and the cruise ship's captain and sailors. Shown (hired) it is
// placed at its entry point and wanders without end, day and night: legs to
// random way points, a rest walk to its room point, a rest there. Every
// showing restarts the loop from the entry point; hidden, it stops.

#include <vector>

#include "characters/AIControl.h"
#include "characters/Wander.h"

namespace mh {

class AIWanderer : public AIControl {
  public:
    explicit AIWanderer(WanderParams params) : m_wander(*this, params) {}

    // ---- scene data --------------------------------------------------------------
    std::vector<plat::Transform*> m_listTargetTranform;  ///< the room's way points
    plat::Transform* m_roomPoint = nullptr;              ///< where it rests
    plat::Transform* m_PointOutBank = nullptr;           ///< where it appears and would leave
    int m_id = 0;                                        ///< staff slot id (not read)

    /// The loop from its start: placed at the entry point, then a round.
    void StartGame();
    /// Walks out to the entry point and hides there (nothing calls it).
    void OnMoveOutBank();
    Wander& wander() { return m_wander; }

    void Init() override;
    void OnNavigate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Wander m_wander;
};

/// An oil engineer of the oil rig or the oil complex.
class AIOilEngineer final : public AIWanderer {
  public:
    AIOilEngineer() : AIWanderer(WanderParams::OilEngineer()) {}
};

/// The cruise ship's captain (skin 0) or a sailor (skin 1).
class AICruiseSailor final : public AIWanderer {
  public:
    AICruiseSailor() : AIWanderer(WanderParams::CruiseSailor()) {}
    bool m_isCaptain = false;
    /// Its looks: entry 0 the captain's, entry 1 a sailor's.
    std::vector<plat::GameObject*> m_listSkin;
    void Init() override;
};

}  // namespace mh
