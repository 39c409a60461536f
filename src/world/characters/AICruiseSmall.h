#pragma once
// The cruise ship's tender boat. Once a run is asked for (MoveInCruise: the
// day's "DayTime" and the room's opening) it is placed at its start, sails
// in to the berth, lies alongside with the gangway out while m_numCustomer
// passengers walk off and as many walk on (1 to 2 s apart), waits 5 s and
// sails out, where it stays until the next run. A run asked for while one
// is under way is ignored.
//
// The boat sails in straight lines at m_speed (there is no navigation mesh
// on the water), turned along its way.

#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class AICruiseSmall : public plat::Component {
  public:
    static constexpr float kArrive = 0.25f, kTurnSeconds = 1, kWaitBeforeLeaving = 5;

    plat::Transform* m_posStart = nullptr;      ///< where a run begins
    plat::Transform* m_posIn = nullptr;         ///< the berth alongside the ship
    plat::Transform* m_posOut = nullptr;        ///< where it sails off to
    plat::GameObject* m_gateSupport = nullptr;  ///< the gangway, out while alongside
    int m_numCustomer = 5;                      ///< exchanges per run
    float m_speed = 6;                          ///< units per second

    bool m_movingIn = false, m_movingOut = false;
    /// Runs begun since the scene loaded (reports).
    int m_runs = 0;

    /// Begins a run unless one is under way.
    void MoveInCruise();
    /// A run is under way.
    bool IsRunning() const { return m_isActive; }

    void Start() override;
    void Update() override;

  private:
    void MoveOutCruise();
    plat::Routine coInCruise();
    /// One frame toward `target`, turned along the way; true on arrival.
    bool Sail(plat::Transform* target);
    bool m_isActive = false;
    bool m_started = false;
};

}  // namespace mh
