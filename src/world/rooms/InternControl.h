#pragma once
// The intern room's controller: the interns who carry the items customers
// left at the teller counters (TransactionOffice::m_listStuffSend) to the
// appraisal rooms' piles (characters/AIIntern.h), their hire and fire, and
// their walking speed (raised by the room's upgrades).
//
// Every "SendStuff" is one dispatch pass: idle interns, fewest trips today
// first, each claim an item while one waits for an open room (OncheckWork).
// There is no job counter; an intern that delivers looks for the next item
// itself. "StartMoveWorking" brings the hired interns in at once;
// "NightTime" ends the working day.

#include <vector>

#include "platform/Object.h"
#include "rooms/RoomControllers.h"

namespace mh {

class AIIntern;
class Room;

class InternControl : public plat::Component, public RoomController {
  public:
    /// The scene's controller; a bare one with empty lists when it has none.
    static InternControl* Instance();
    static InternControl* Find();

    static constexpr float m_baseSpeedMove = 1;
    /// The fastest an intern walks, units per second.
    static constexpr float kMaxSpeed = 4;

    // ---- editor data ------------------------------------------------------------------
    std::vector<AIIntern*> m_listIntern;
    /// Resting places: intern i's, then (optional) the manager avatar's.
    std::vector<plat::Transform*> m_listPosOnRoom;
    plat::Transform* m_posOnCouter = nullptr;
    plat::Transform* m_posAppraisal_File = nullptr;
    plat::Transform* m_posAppraisal_Object = nullptr;
    plat::Transform* m_posSpawnIntern = nullptr;

    // ---- state --------------------------------------------------------------------------
    float m_speedMove = 0;  ///< bought speed points (100 = one unit per second)
    bool m_isWorking = false;
    std::vector<bool> m_arrEmployeeIsActive;
    Room* m_room = nullptr;
    int m_itemsDelivered = 0;  ///< since the scene loaded

    void GameAppear();
    /// One dispatch pass over the idle interns, the manager avatar's last.
    void OnWork();
    /// The intern behaviour of the room's manager avatar; null without one.
    AIIntern* ManagerIntern() const;
    /// An unclaimed item waits at the counters for an open room.
    bool OncheckWork() const;
    void StartMoveWorking() override;
    void NightTime() { m_isWorking = false; }
    void HireEmployee(int id);
    /// The intern walks out; an item it claimed stays on the shelf for another.
    void FireEmployee(int id);
    /// Base + points / 100 + card move + card income + research (not capped).
    double GetSpeedValue() const;
    /// Active interns walk at min(4, GetSpeedValue()) at once.
    void OnUpgradeSpeedMove();

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void AddSpeed(mh::UpgradeObject* obj, int index);
    /// During the working day, intern `id` enters and starts (`again`: also
    /// when it is in the bank already).
    void BringIn(int id, bool again);
};

}  // namespace mh
