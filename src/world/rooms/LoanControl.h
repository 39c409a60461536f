#pragma once
// The VIP loan office. So far the visit the noon schedule starts, and its
// place in the room dispatch (purchases and staff are only counted).

#include "core/WorldSeams.h"
#include "platform/Object.h"
#include "platform/SceneSingleton.h"
#include "rooms/RoomControllers.h"

namespace mh {

class LoanControl : public plat::Component, public RoomController, public IDayIncident {
  public:
    /// The scene's loan office; a bare one is made when the scene has none.
    static LoanControl* Instance() {
        return plat::SceneSingleton<LoanControl>::GetOrCreate("LoanControl");
    }
    /// Starts the VIP visitor's visit.
    void StartEvent() override { ++m_visitsStarted; }
    int m_visitsStarted = 0;

    void UpgradeObject(UPGRADE_NAME, int, mh::UpgradeObject*) override { ++m_upgrades; }
    void StartSetupUpgradeObject(UPGRADE_NAME, int, mh::UpgradeObject*) override { ++m_replays; }
    void OnHireStaff(Employees_Type, int) override { ++m_hires; }
    void OnFireStaff(Employees_Type, int) override { ++m_fires; }
    int m_upgrades = 0, m_replays = 0, m_hires = 0, m_fires = 0;

    plat::Component* AsComponent() override { return this; }
    void Awake() override {
        plat::SceneSingleton<LoanControl>::Publish(this, this);
        RoomControllers::Register(ControllerKind::LoanControl, this);
    }
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
