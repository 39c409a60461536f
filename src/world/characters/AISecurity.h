#pragma once
// A day guard of the security room: it patrols between random patrol points
// and rests on its seat every 3 or 4 legs (0-2 legs before the first rest).
// In a robbery it runs at 4x speed to its post and alternates cover and
// shots every 1-3 s; after it, it patrols again (won) or runs to its seat at
// 4x speed and rests (lost). The player's taps stretch the current fight
// pose: a frame with a tap does not count towards the pose's time. Guards 2 and 5 eat donuts rather
// than hold a gun. Guards walk on the navigation mesh (4x speed and 1.5x
// acceleration when they run) and sit on their seat for a rest.

#include "characters/AIControl.h"
#include "characters/StepToward.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class AISecurity : public AIControl {
  public:
    static constexpr float kRunScale = 4;            ///< speed in a robbery and after a lost one
    static constexpr float kRunAcceleration = 1.5f;  ///< acceleration scale while running
    static constexpr float kArrive = 0.25f;          ///< a walk ends this close, m
    static constexpr float kSeatHeight = 0.3f;
    static constexpr float kRestSeconds = 4;
    static constexpr float kTutorialRestSeconds = 0.1f;  ///< world 1, day 3

    int m_id = 0;
    float m_speed = 2.5f;  ///< walking speed without an agent, m/s (the agent's own otherwise)
    plat::GameObject* m_gun = nullptr;
    plat::GameObject* m_donut = nullptr;

    int m_Count = 0;       ///< legs walked since the last rest
    int m_legsToRest = 0;  ///< legs before the next rest
    float m_speedScale = 1;
    bool m_movingEvent = false;   ///< running to its post
    bool m_movingToRoom = false;  ///< walking to its seat (or in from the entrance)
    bool m_isFighting = false;    ///< at its post in the fight
    bool m_isCover = true;        ///< the fight pose: cover (true) or shooting
    bool m_isSitting = false;     ///< resting on its seat
    int m_restsTaken = 0;
    int m_legsWalked = 0;

    /// World start: at its seat, then patrols.
    void StartGame();
    /// Hired: comes in from the entrance, then patrols.
    void StartAdd();
    /// Fired: walks out and hides.
    void OnMoveOutBank();
    void StartEventRobbery();
    void EndEventRobbery(bool won);
    /// Guards 2 and 5 eat donuts.
    bool EatsDonut() const { return m_id == 2 || m_id == 5; }

    void Init() override;

  private:
    plat::Routine CoPatrol(bool restFirst);
    plat::Routine CoEvent();
    plat::Routine CoOut();
    plat::Routine WalkTo(plat::Vec3 target);
    plat::Routine DoRested();
    void ShowProps();
    void StandUp();
    void PlayFightPose();
    MeshWalk m_walk;
};

}  // namespace mh
