#pragma once
// The VIP loan office. So far the visit the noon schedule starts, and its
// place in the room dispatch (purchases and staff are only counted).

#include "platform/Object.h"
#include "rooms/RoomControllers.h"

namespace mh {

class LoanControl : public plat::Component, public RoomController {
  public:
    /// Starts the VIP visitor's visit.
    virtual void StartEvent() { ++m_visitsStarted; }
    int m_visitsStarted = 0;

    void UpgradeObject(UPGRADE_NAME, int, mh::UpgradeObject*) override { ++m_upgrades; }
    void StartSetupUpgradeObject(UPGRADE_NAME, int, mh::UpgradeObject*) override { ++m_replays; }
    void OnHireStaff(Employees_Type, int) override { ++m_hires; }
    void OnFireStaff(Employees_Type, int) override { ++m_fires; }
    int m_upgrades = 0, m_replays = 0, m_hires = 0, m_fires = 0;

    plat::Component* AsComponent() override { return this; }
    void Awake() override { RoomControllers::Register(ControllerKind::LoanControl, this); }
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
