#pragma once
// The security room: the day guards, their patrol points, seats and
// fighting posts, and the attack and hit points every hired guard carries
// into a robbery (base stats plus the room's upgrades, times the manager
// card's attack or defence bonus).
//
// At world start every guard is hidden; once the saved levels and hire
// flags have replayed, the hired guards patrol while the room is open. A
// hire comes in at once, day or night; a fire walks out.
//
// The robbery (events/RobberyEvent) reaches the guards through
// StartEventRobbery and EndEventRobbery (direct calls, not the bus).

#include <string>
#include <vector>

#include "core/ProgressionEnums.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/RoomControllers.h"

namespace mh {

class AISecurity;
class Room;

class SecurityControl : public plat::Component, public RoomController {
  public:
    /// The scene's security room; a bare one when the scene has none.
    static SecurityControl* Instance();
    /// The scene's security room, or null.
    static SecurityControl* Find();

    // ---- numbers ----------------------------------------------------------------------
    double m_baseAtk = 10;  ///< DaySecurity_BaseAtk
    double m_baseHp = 100;  ///< DaySecurity_BaseHp
    double m_addAtk = 0;    ///< the guns' and further cabins' values
    double m_addHp = 0;     ///< the donut box's, monitor's, decor's and camera's values

    // ---- scene ------------------------------------------------------------------------
    std::vector<AISecurity*> m_listSecurity;
    std::vector<plat::Transform*> m_listTargetTranform;  ///< patrol points, shared
    std::vector<plat::Transform*> m_listEventPoint;      ///< fighting posts, one per guard
    std::vector<plat::Transform*> m_listSeat;            ///< seats, one per guard
    plat::Transform* m_posEntrance = nullptr;            ///< where guards come in and leave

    // ---- state ------------------------------------------------------------------------
    std::vector<bool> m_arrSecurityIsActive;
    Room* m_room = nullptr;
    bool m_isFight = false;  ///< a robbery is on

    void GameAppear();
    /// A hired guard's attack: (base + upgrades) x (1 + card ATTACK_INCREASED).
    double GetAttack() const;
    /// A hired guard's hit points: (base + upgrades) x (1 + card DEFEND_INCREASED).
    double GetHp() const;
    /// Guards hired and shown.
    int ActiveGuards() const;

    /// The robbery starts: every shown guard runs to its post.
    void StartEventRobbery();
    /// The robbery ends: a won fight resumes the patrol, a lost one sends the
    /// guards to their seats.
    void EndEventRobbery(bool won);

    void HireSecurity(int id);
    void FireEmployee(int id);

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene check: no patrol point, or guards without a post or seat.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Routine CoStartGuards();
    void ShowGuard(int id, bool fromEntrance);
    bool RoomOpen() const;
    double Card(CARD_ABILITY ability) const;
    void AddValue(mh::UpgradeObject* obj, int index, double& to);
};

}  // namespace mh
