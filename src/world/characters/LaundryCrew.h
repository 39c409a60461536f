#pragma once
// The laundry's night crew (rooms/MoneyLaundering.h drives them):
//
//   AITrolley               queues, claims the one collecting slot, takes the
//                           belt's bills, pushes them out and pays one trip
//   AILaundryPerson         a washing line's worker: the machine worker loads
//                           the heap, washes it and starts the bill output;
//                           the belt worker waits for the line's first bill
//   AITruckMoneyLaundering  delivers the dirty money along the world's route
//   AIGuardMoneyLaundry     runs in at the start of the shift, out at its end
//   DirtyMoneyHeap          a heap that slides in on the intake belt and is
//                           tipped into its machine
//
// They move straight towards their points at a fixed speed (no navigation
// mesh) and show what they do through their View's pose; nothing of the
// crew is saved.

#include <vector>

#include "characters/CharacterEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace plat {
class BoxCollider;
class ParticleSystem;
class View;
}  // namespace plat

namespace mh {

class MoneyLaundering;

/// Sets the pose of the View on `c`'s object ("Walk", "Work", "Sit", "Idle").
void SetCrewPose(plat::Component* c, const char* pose);

class AITrolley : public plat::Component {
  public:
    static constexpr float kArrive = 0.5f;  ///< a leg ends this close
    static constexpr float kLookAhead = 5;  ///< the queue line's length
    static constexpr float kMaxLoad = 4;    ///< the load's largest Z scale
    static constexpr float kParkSeconds = 0.5f;
    enum class CAR_STATE { MOVE = 0, WAIT = 1 };

    int m_id = 0;  ///< index in the laundry's trolley list
    float m_speed = 3;
    plat::GameObject* m_Money = nullptr;  ///< the load; its local Z scale is its height
    plat::Transform* m_StartPoint = nullptr;
    plat::Transform* m_QueuePoint = nullptr;
    plat::Transform* m_SlotPoint = nullptr;
    plat::Transform* m_OutPoint = nullptr;

    CAR_STATE m_State = CAR_STATE::MOVE;
    bool m_movingToQueue = false, m_movingToSlot = false, m_movingOutSlot = false;
    bool m_isGetMoney = false;  ///< parked at the slot; cleared when paid or fired
    int m_tripsPaid = 0;

    /// Begins a trip from the start point.
    void StartMoveToQueue();
    /// Claims the slot and walks there.
    void MoveToSlot();
    /// Shows the load at min(delta, kMaxLoad); none at 0 or below.
    void AddMoney(float delta);
    /// Walks to the out point.
    void MoveOutbank();
    /// Fired: leaves at once, giving back the slot it claimed; not paid.
    void OnFire();
    /// "DayTime": the end of the shift for this trolley.
    void OnEndWorking();
    /// The load's height (its local Z scale), 0 while hidden.
    float LoadHeight() const;
    /// On its way to the slot it claimed.
    bool ClaimsSlot() const { return m_moveGetMoney; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    plat::Routine WaitForInSlot();
    plat::Routine WaitForOut();
    plat::Routine WaitForBack();
    plat::Routine CoEndWorking();
    void OnCollectMoney();
    void WalkOut();
    void SetCollider(bool on);
    plat::Transform* LegTarget() const;
    bool m_moveGetMoney = false;
    plat::BoxCollider* m_collider = nullptr;
};

class AILaundryPerson : public plat::Component {
  public:
    static constexpr float kArriveWork = 0.25f;
    static constexpr float kArriveOut = 1;

    int m_id = 0;  ///< its washing line
    float m_speed = 2.5f;
    plat::Transform* m_startPos = nullptr;    ///< entrance
    plat::Transform* m_workingPos = nullptr;  ///< its post at the line
    plat::Transform* m_posWashing = nullptr;  ///< the machine's loading spot
    bool m_OnWashingMachine = true;           ///< loads and runs the machine
    bool m_isWorking = false;
    /// The wash step reached (1 to 13) by the machine worker, 0 before.
    int m_step = 0;

    void MoveToWork();
    void MoveOutbank();
    /// "DayTime": closes up and leaves.
    void OnStopWorking();

    void Start() override;
    void Update() override;

  private:
    plat::Routine CoWorking();
    plat::Routine CoMachine();
    plat::Routine CoBelt();
    plat::Routine CoStopWorking();
    plat::Routine GoTo(plat::Transform* point);
    bool m_movingToWork = false, m_movingOutBank = false;
};

class AITruckMoneyLaundering : public plat::Component {
  public:
    float m_speed = 6;
    plat::Transform* m_posStart = nullptr;
    plat::Transform* m_posOutBank = nullptr;
    std::vector<plat::Transform*> m_listPosStart;  ///< route points 0 to 3
    plat::GameObject* m_truckTank = nullptr;
    std::vector<plat::GameObject*> m_listMoney;  ///< the bundles
    plat::Transform* m_pointMoneyIn = nullptr;
    std::vector<plat::ParticleSystem*> m_listFx;  ///< one per bundle
    float time = 1;                               ///< leg time, s
    bool m_inBank = false;                        ///< the delivery is made
    bool m_movingOutBank = false;
    int m_deliveries = 0;

    /// Runs the delivery of this world's route; a world without one reports
    /// it and delivers nothing.
    void MoveInBank();
    void MoveOutBank();

    void Start() override;
    void Update() override;

  private:
    plat::Routine CoMoveInbank(int route);
    plat::Routine CoUnload();
    plat::Transform* Point(int i) const;
    std::vector<plat::Vec3> listPosMoneyStart;
};

class AIGuardMoneyLaundry : public plat::Component {
  public:
    static constexpr float kArrive = 0.25f;
    float m_speed = 2.5f;  ///< the walking speed; guards run at 3x
    plat::Transform* m_PosOutBank = nullptr;
    std::vector<plat::Transform*> m_listPosIn;  ///< arrival point, then the post
    bool m_isWatch = false;                     ///< sits and watches at the post
    bool m_atPost = false;

    void MoveInBank();
    void MoveOutBank();
    void OnHireGuard();
    void OnFireGuard();

    void Update() override;

  private:
    plat::Routine OnInBank();
    plat::Routine CoOutBank();
    bool m_movingInBank = false, m_movingOutBank = false;
};

class DirtyMoneyHeap : public plat::Component {
  public:
    static constexpr float kWashSeconds = 0.75f;
    plat::Transform* m_posMoveIn = nullptr;  ///< where the slide stops
    plat::Transform* m_posWash = nullptr;    ///< the machine's mouth
    /// The slide's direction in the parent's space (the intake belt's).
    plat::Vec3 m_moveDirection{-1, 0, 0};
    bool m_isWash = false;  ///< in the machine or put away
    bool m_canMove = false;
    float m_speedMove = 1.8f;

    void OnStartMove();
    void OnMoveToWash();
    void OnHide();
    /// The stop point lies ahead along the slide from the start (the scene
    /// check asks).
    bool StopsAhead() const;

    void Start() override;
    void Update() override;

  private:
    plat::Vec3 SlideWorld() const;
    plat::Vec3 m_posStart;
    bool m_started = false;
};

}  // namespace mh
