#pragma once
// A print-room forklift: from the start point it drives to the queue, claims
// the lowest free loading slot, takes the machine's sheets until its pile is
// full, drives the pile to the vault, pays one load through a flying coin
// (Income_ByMoneyPrint), waits there and starts again.
//
// It drives on the navigation mesh through its agent (at the agent's speed
// with the truck-speed research and the room card's move bonus, refreshed at
// each trip); into the slot it slides the last stretch with the agent off.
// A line 5 m ahead along its facing on layer "ForkLift" keeps it behind the
// forklift in front. Night ("EndMoneyPrint") and firing send it out. A trip
// abandoned after the claim frees its slot, so the next forklift can load.

#include "characters/AIControl.h"
#include "characters/StepToward.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class MoneyPrint;

class AIForkLift : public AIControl {
  public:
    static constexpr float kArrive = 0.5f;      ///< a drive ends this close, m
    static constexpr float kSlide = 0.5f;       ///< s, the slide into the slot
    static constexpr float kLookAhead = 5;      ///< the spacing line's length, m
    static constexpr float kLineHeight = 0.5f;  ///< the spacing line's height, m

    int m_id = 0;                        ///< its slot of the room's forklift list
    float m_speed = 4;                   ///< m/s without an agent (the agent's own speed otherwise)
    plat::GameObject* m_pile = nullptr;  ///< the pile of notes on the forks

    int m_idSlot = -1;          ///< the claimed loading slot, -1 for none
    int m_sheets = 0;           ///< sheets on the forks
    int m_sheetsFull = 1;       ///< sheets of a full pile (the machine's count)
    bool m_isGetMoney = false;  ///< being loaded
    bool m_working = false;     ///< on a trip (not out of the bank)
    int m_loadsPaid = 0;
    bool m_blocked = false;  ///< waiting for the forklift ahead

    /// The other forklift the spacing line towards `target` meets (its box
    /// on layer "ForkLift"), or null.
    AIForkLift* Ahead(const plat::Vec3& target) const;

    /// Starts the loop from the start point.
    void StartWorking();
    /// Leaves for the start point and hides there (night or fired).
    void OnFire();
    /// One sheet landed on the pile; a full pile leaves for the vault.
    void AddMoney();

    void Init() override { m_type = TypeAI::Forklift; }

  private:
    float DriveSpeed() const;
    plat::Routine CoWork();
    plat::Routine SlideInto(plat::Transform* slot);
    plat::Routine CoOut();
    plat::Routine DriveTo(plat::Vec3 target);
    void FreeSlot();
    /// Stops the machine's run for this forklift and lets the next one load.
    void ReleaseMachine();
    void ShowPile();
    void SetCollider(bool on);
    MeshWalk m_walk;
};

}  // namespace mh
