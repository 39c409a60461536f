#pragma once
// The four characters of the VIP loan office (rooms/LoanControl holds them):
//
//   AIBoss             writes at his desk, phones, wanders or plays mini golf;
//                      receives the visitor (handshake point, offer seat).
//   AICelebirty        the visitor: from the helicopter through points 1-5 to
//                      the handshake and the seat, and back after the answer.
//   AISecretary        walks in at 06:05 and out at 18:00 while hired, types
//                      and stretches.
//   AIVipLoanSecurity  the door guard: walks to his post when enabled, holds
//                      his gun, walks out and deactivates.
//
// None is pooled and none pays. A walk sets its flag and navigates; Update
// tests arrival by straight distance; routines pose and wait.

#include <vector>

#include "characters/AIControl.h"

namespace mh {

class AIBoss : public AIControl {
  public:
    static constexpr float kChairReach = 0.15f, kStopReach = 0.25f, kGolfReach = 0.2f;

    AIBoss() { m_type = TypeAI::Employee; }

    plat::Transform* m_EventPoint = nullptr;
    plat::Vec3 m_PosStart, m_RotStart;  ///< the desk seat, taken at creation
    plat::Transform* m_golfPoint = nullptr;
    plat::Transform* m_BossGolfPoint = nullptr;
    plat::Transform* m_pointHoleGolf = nullptr;
    plat::Transform* m_pointShakeHand = nullptr;
    std::vector<plat::Transform*> m_listPosRandom;
    std::vector<plat::Transform*> m_listPoint;
    plat::GameObject* m_pen = nullptr;
    plat::GameObject* m_phone = nullptr;
    plat::GameObject* m_golfClubs = nullptr;
    plat::GameObject* m_golfball = nullptr;
    plat::Vec3 m_posRandom;
    bool m_movingToChair = false, m_movingEvent = false, m_movingGolf = false,
         m_movingRandom = false, m_movingShakeHand = false, m_movingOutBank = false;
    bool m_canShakeHand = false;
    bool m_checkTut = false;
    /// Golf swings played (the report and tests).
    int m_golfPlayed = 0;

    void MoveInChair();
    void MoveRandom();
    void MoveInGolf();
    void MoveShakeHand();
    void MoveInEvent();
    void MoveOutEvent();
    void Ontut();
    void EndTut();
    /// The handshake point can be reached by a complete path (else the
    /// visit cannot go on).
    bool CanReachShakeHand() const;

    void Init() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void AllWalksOff();
    void HideProps();
    plat::Routine CoEnable();
    plat::Routine WaitToGolf();
    plat::Routine OnStand();
    plat::Routine OnGolf();
    float m_turn = 0;  ///< degrees per second while standing
};

class AICelebirty : public AIControl {
  public:
    static constexpr float kReach = 0.25f;

    AICelebirty() {
        m_type = TypeAI::Customer;
        m_roomType = ROOM_TYPE::DEFAULT;
    }

    /// 0 the helicopter, 1 first stop, 2 passage end, 3 office door, 4 handshake, 5 seat.
    std::vector<plat::Transform*> m_listPoint;
    std::vector<plat::GameObject*> m_listSkin;
    plat::GameObject* m_shadows = nullptr;
    bool m_movingIn = false;
    /// Where the visit stands (tests and the report).
    enum class Stage {
        Hidden,
        WalkingIn,
        AtDoor,
        ToHandshake,
        Handshake,
        ToSeat,
        Talking,
        WalkingOut
    };
    Stage m_stage = Stage::Hidden;

    void MoveIn();
    void MoveOut();
    /// The skin of visitor `index` alone shown (out-of-range: the first).
    void ShowSkin(int index);

    void Start() override;
    void Update() override {}

  private:
    plat::Routine CoMoveIn();
    plat::Routine CoMoveOut();
    plat::Routine WalkTo(plat::Transform* point);
    void ShowModel(bool on);
};

class AISecretary : public AIControl {
  public:
    static constexpr float kReach = 0.25f;

    AISecretary() { m_type = TypeAI::Employee; }

    /// 0 door, 1 and 2 the world-1 passage, 3 (the last) the desk seat.
    std::vector<plat::Transform*> m_listPoint;
    bool m_movingInBank = false, m_movingOutBank = false;
    plat::GameObject* m_shadows = nullptr;
    plat::GameObject* m_model = nullptr;  ///< shown while on duty (the object itself when empty)
    bool m_seated = false;
    int m_stretches = 0;

    void MoveInBank();
    void MoveOutBank();
    void OnHire();
    void OnFire();
    /// Her model is shown (on duty).
    bool IsShown() const;

    void Init() override;
    void Start() override;
    void Update() override;

  private:
    plat::Routine CoMoveIn();
    plat::Routine CoMoveOut(bool checkModel);
    plat::Routine CoStretch(float seconds);
    void Show(bool on);
    plat::Transform* Desk() const;
};

class AIVipLoanSecurity : public AIControl {
  public:
    static constexpr float kPostReach = 0.25f, kOutReach = 1.0f;

    AIVipLoanSecurity() { m_type = TypeAI::Employee; }

    plat::Transform* m_startPos = nullptr;
    plat::Transform* m_workingPos = nullptr;
    plat::GameObject* m_gun = nullptr;
    bool m_isWorking = false, m_movingToWork = false, m_movingOutBank = false;
    bool m_atPost = false;

    void MoveToWork();
    void MoveOutbank();

    void OnEnable() override;
    void Update() override;

  private:
    plat::Routine CoHoldGun();
};

}  // namespace mh
