#pragma once
// A teller-room customer: the pooled walker ("Customer", "CustomerEvent")
// that earns the room's income.
//
//   entrance -> (walk-in parking check) -> cash machine, or its counter's
//   queue point, or a waiting chair when fourth or later in its counter's
//   list -> counter slot -> served under a progress bar -> coin -> walks out
//   -> maybe leaves an item -> exit (back to the pool)
//
// Customers queue physically: each physics step a line one unit ahead on
// the physics layer "Customer" (which the cars' blocking boxes test too)
// finds another customer's box; blocked on the way to its slot or machine, the
// customer's patience runs down and it leaves angry at zero.
//
// Every way back to the pool (exit, flight from a robbery, a scene check)
// leaves the wait lists and the chair and frees a walk-in parking place. A
// pooled customer ignores the bus.

#include <vector>

#include "characters/AIControl.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace mh {

class FillSprite;
class TransactionOffice;

/// The interchangeable parts of one customer model.
struct CustomerSkin {
    std::vector<plat::GameObject*> m_listHead, m_listBody, m_listHat;
};
/// A world's skins.
struct CustomerSkinTheme {
    std::vector<CustomerSkin> m_listCustomerSkin;
};

/// Shows exactly body `body`, head `head` and hat `hat` of skin `skin` and
/// hides every other part of `skins`; a negative `hat` hides every hat.
void ShowCustomerSkin(std::vector<CustomerSkin>& skins, int skin, int head, int body, int hat);

class AICustomer : public AIControl {
  public:
    // ---- places (from the teller room) --------------------------------------------------
    plat::Transform* m_StartPoint = nullptr;
    plat::Transform* m_QueuePoint = nullptr;
    plat::Transform* m_OutPoint = nullptr;
    plat::Transform* m_AtmPoint = nullptr;
    plat::Transform* m_ChairPoint = nullptr;
    plat::Transform* m_QueueSlotPoint = nullptr;
    std::vector<plat::Transform*> m_ListSlot;

    // ---- state ----------------------------------------------------------------------------
    HUMAN_STATE m_State = HUMAN_STATE::MOVE;
    bool m_movingToSlot = false;
    bool m_movingOutSlot = false;
    bool m_movingToQueue = false;
    bool m_movingToQueueSlot = false;
    bool m_movingToAtm = false;
    bool m_movingToChair = false;
    int skip = 0;       ///< physics steps left before the next blocking test
    int skipCount = 0;  ///< pauses taken without the way clearing
    plat::BoxCollider* m_collider = nullptr;
    int m_idSlot = 0;    ///< counter id, or machine id with m_isAtm
    int m_idChair = -1;  ///< the reserved chair, -1 without one
    bool m_event = false;
    float m_startTime = 0;  ///< patience left, s
    bool m_isTrans = false;
    bool m_isAtm = false;
    bool m_isOnbank = false;
    bool m_onChair = false;
    bool m_served = false;  ///< paid on this visit (else counted unserved at the exit)
    plat::Ref<plat::GameObject> m_emoji;
    plat::Ref<FillSprite> _fillsprite;

    // ---- editor data --------------------------------------------------------------------
    std::vector<CustomerSkinTheme> m_listCustomerSkin;  ///< index world - 1
    std::vector<CustomerSkin> m_listSkin;
    plat::GameObject* m_fxWait = nullptr;

    /// Arrival radii.
    static constexpr float kReach = 0.5f, kSlotReach = 0.25f, kGateReach = 3.0f;
    /// Within this distance of the exit a robbery makes it flee.
    static constexpr float kFleeDistance = 15.0f;
    static constexpr int kBlockPause = 40;

    // ---- operations -------------------------------------------------------------------------
    void StartMoveToQueue();
    void MoveQueueSlot();
    void MoveToQueueSlot();
    void MoveToSlot(int idSlot);
    void MoveToChair();
    void ChangeIDSlot();
    void MoveOutBank(bool showEmoji);
    void NightTime();
    void StartEventRobbery();
    void EndEventRobbery();
    void OnAddStaff();
    void RandomSkin();
    void TurnOffAllSkin();
    /// A chosen look: every part hidden; with more than one theme the skins
    /// of theme 1, then
    /// body `idBody`, head `idHead` and hat `idHat` of skin `idskin` (a
    /// negative `idHat`: no hat).
    void SetSkin(int idskin, int idHead, int idBody, int idHat);

    /// A line one unit along the facing, at the height of the customer's box,
    /// meets another box on the layer "Customer" (a customer, a street walker).
    bool IsBlockedAhead() const;
    /// The frame and physics-step logic (the engine calls them; tests may too).
    void Tick();
    void PhysicsStep();

    void Init() override;
    void OnNavigate() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override { Tick(); }
    void FixedUpdate() override { PhysicsStep(); }
    void OnDisable() override;

  private:
    void Subscribe();
    plat::Routine WaitForOutCounter();
    plat::Routine WaitForOutATM();
    plat::Routine WaitForOutChair();
    plat::Routine coAutomoveOutChair();
    plat::Routine test();
    plat::Routine Serve(bool atAtm);
    void RemoveEmoji();
    void LeaveChair();
    void ClearMoveFlags();
    void SetCollider(bool on);
    /// Leaves lists, chair and walk-in place and returns to the pool.
    void ReturnToPool();
    void FreeParking();
    bool ArrivalTests();
    TransactionOffice* Office() const;
    bool m_subscribed = false;
};

}  // namespace mh
