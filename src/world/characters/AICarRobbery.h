#pragma once
// The robbers' car: drives from its parking place out of sight to the bank,
// where the robbery waits for it to stop, and back once the last robber has
// gone. It wears the look of the world it drives in.

#include <vector>

#include "characters/AIControl.h"

namespace mh {

class AICarRobbery : public AIControl {
  public:
    static constexpr float kArriveIn = 0.5f, kArriveOut = 0.25f;

    plat::Transform* m_posInBank = nullptr;    ///< where it stops
    plat::Transform* m_posOutBank = nullptr;   ///< where it comes from and returns to
    std::vector<plat::GameObject*> m_objShow;  ///< one look per world
    bool m_movingInBank = false, m_movingOutBank = false;

    /// The look for world `world` among `count` looks: min(world - 1, count - 1).
    static int LookIndex(int world, int count);

    /// Shown in the world's look at its parking place, then drives up.
    void MoveInBank();
    /// Drives back to its parking place and stays there.
    void MoveOutBank();
    /// Stops where it is, arrived or not (a drive that found no way).
    void StopHere();
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Update() override;
};

}  // namespace mh
