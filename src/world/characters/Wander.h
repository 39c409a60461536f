#pragma once
// The wander loop that ambient characters share (oil engineers, event-scene
// employees, cruise sailors, the assistant manager): a number of legs to
// random way points, each begun by a short idle and a short free walk, then a
// rest walk to the character's room point and a rest there, then legs again.
// A character owns one Wander, gives it a parameter set and its way points,
// calls its operations from its own events and Update() each frame.
//
// Its routines run on the owning character, and it stops only its own: a
// new round, a rest walk or a walk-out first stops the one running, so two
// wander routines never overlap. A rest walk clears the wander flag, so a
// stale flag cannot start a leg on the way to the room point.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace plat {
class Transform;
}

namespace mh {

class AIControl;

/// How one kind of character wanders. Integer ranges include both ends.
struct WanderParams {
    float idleMin = 3, idleMax = 5;          ///< s of stand_security_idle before each leg
    float driftMin = 0.5f, driftMax = 3;     ///< s of free walk before each leg
    float turnDegrees = 20;                  ///< the free walk turns up to this far about Y
    float driftAhead = 1;                    ///< the free walk steers this far ahead
    float turnDivisor = 5;                   ///< rotation factor = frame time / this
    float targetReach = 0.5f;                ///< arrival radius at a wander target
    float roomReach = 0.5f;                  ///< arrival radius at the room point
    float outReach = 0.5f;                   ///< arrival radius at the exit point
    int initLegsMin = 0, initLegsMax = 2;    ///< legs set at creation
    int startLegsMin = 0, startLegsMax = 4;  ///< legs before the first rest after Begin
    int legsMin = 3, legsMax = 9;            ///< legs after each rest walk
    float restMin = 2, restMax = 5;          ///< s of rest at the room point
    /// Rests last this long in world 1 on day 3 (the guided day); < 0: never.
    float tutorialRest = 0.1f;
    bool seatedRest = false;  ///< sits on the room point (else stands idle_stand)
    float seatHeight = 0.6f;
    /// false: no rests at all; every round is a leg (the assistant).
    bool rests = true;
    /// The leg starts at the end of the free walk's last frame (true) or on
    /// the next frame (false).
    bool legAtEndOfFrame = true;

    static WanderParams OilEngineer();
    static WanderParams EventEmployee();
    static WanderParams CruiseSailor();
    static WanderParams Assistant();
};

class Wander {
  public:
    enum class Arrival { None, Target, Room, Out };

    Wander(AIControl& owner, WanderParams params);
    Wander(const Wander&) = delete;
    Wander& operator=(const Wander&) = delete;

    // ---- scene data --------------------------------------------------------------
    std::vector<plat::Transform*> m_listTargetTranform;  ///< wander targets
    plat::Transform* m_roomPoint = nullptr;              ///< where it rests
    plat::Transform* m_PointOutBank = nullptr;           ///< where it enters and leaves
    /// When set, the targets of each round come from here instead of
    /// m_listTargetTranform (the assistant: the points of the open rooms).
    std::function<std::vector<plat::Vec3>()> m_candidates;

    // ---- hooks -------------------------------------------------------------------
    std::function<void()> m_onNoTarget;     ///< a round found no target
    std::function<void()> m_onRoomReached;  ///< arrived at the room point, before the rest
    std::function<void()> m_onOutReached;   ///< arrived at the exit point

    // ---- state -------------------------------------------------------------------
    plat::Vec3 m_CurrentTarget;
    bool m_movingRandom = false, m_movingToRoom = false, m_movingOutBank = false;
    int m_Count = 0;
    int m_legsWalked = 0;  ///< legs begun since creation
    int m_restsTaken = 0;  ///< rests begun since creation
    bool m_resting = false;

    const WanderParams& params() const { return m_params; }
    void SetParams(const WanderParams& params) { m_params = params; }

    /// At creation: m_Count from the init range.
    void InitCount();
    /// The start of the loop: agent off, placed at m_PointOutBank, agent on,
    /// speed refresh, wander flag only, m_Count from the start range, a round.
    void Begin();
    /// The next walk: a rest walk when m_Count <= 0, else a leg to a random
    /// target (the idle, the free walk, then the walk to it).
    void MoveRandom();
    /// The rest walk: room flag only, m_Count from the after-rest range, to
    /// the room point.
    void MoveToRoom();
    /// Out of the bank: routines stopped, exit flag only, speed refresh, to
    /// m_PointOutBank.
    void MoveOut();
    /// Routines stopped and every flag cleared (a rest in progress is left
    /// standing).
    void Stop();
    /// Agent off, placed at `point`, agent on.
    void PlaceAt(const plat::Transform* point);
    /// The arrival tests of one frame; tells which one fired.
    Arrival Update();

  private:
    plat::Routine DoMoveRandom();
    plat::Routine DoRested();
    void StartRoutine(plat::Routine r);
    void StopRoutine();
    void EndRest();
    float RestSeconds() const;

    AIControl& m_owner;
    WanderParams m_params;
    std::uint64_t m_routineId = 0;
};

}  // namespace mh
