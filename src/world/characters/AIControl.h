#pragma once
// The base of every animated character: its navigation agent and animator,
// navigation that only follows complete paths, the speed rule by character
// kind, taking a seat and standing up, and a mesh probe ahead.
//
// The pattern every character builds on it: boolean move-to flags; each frame
// a straight 3D distance test against a strict per-class arrival radius; a
// move-to operation sets its flag, plays its walk clip and calls Navigate;
// routines turn the agent off, snap to a pose, play the work clip and wait.
// A target with no complete path is ignored by Navigate, so the flag stays
// set and the arrival test never fires.

#include <optional>
#include <string_view>

#include "characters/CharacterEnums.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "platform/Math.h"
#include "platform/NavigationMesh.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace plat {
class NavAgent;
}

namespace mh {

class Room;

/// What a character needs of its animator: play a state by name, the
/// playback speed and the state playing now. The animator component of the
/// character's model implements it (for a renderer, currentState tells the
/// pose to draw).
class ICharacterAnimator {
  public:
    virtual ~ICharacterAnimator() = default;
    /// Plays the state named `state` (a HUMAN_CLIP member name or a variant).
    virtual void Play(std::string_view state) = 0;
    virtual float speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    /// The state last played, empty before the first.
    virtual std::string_view currentState() const = 0;
};

/// The manager-card bonus `ability` of the room as a fraction (0.1 = +10 %).
/// 0 until manager cards are assigned to rooms.
double RoomCardStat(const Room* room, CARD_ABILITY ability);
/// The intern room's walking speed for interns; empty while the world has no
/// intern room controller.
std::optional<float> InternSpeedValue();

class AIControl : public plat::Component {
  public:
    // ---- editor data and state -----------------------------------------------
    /// The agent on the character's own object, taken at creation.
    plat::NavAgent* m_navmeshAgent = nullptr;
    /// The animator (a component implementing ICharacterAnimator); when empty
    /// at creation, the first one among the object and its children.
    plat::Ref<plat::Component> m_Animator;
    TypeAI m_type = TypeAI::Customer;
    ROOM_TYPE m_roomType = ROOM_TYPE::DEFAULT;
    /// The agent's editor speed and acceleration, taken at creation; the
    /// speed rule multiplies these, so bonuses never compound.
    float m_StartSpeed = 0;
    float m_StartAcceleration = 0;
    float m_CurSpeed = 0;  ///< set to m_StartSpeed at creation; no rule reads it
    /// The room of m_roomType, looked up on first need.
    plat::Ref<Room> m_room;
    /// Where the character stood before it sat down.
    plat::Vec3 m_tempPosSitDown;

    /// The radius GetForwardPoint searches the mesh within.
    static constexpr float kForwardReach = 1.0f;

    // ---- per class -----------------------------------------------------------------
    virtual void Init() {}
    /// Called by Navigate once a new path is set; the base sets the animator
    /// speed from the agent speed.
    virtual void OnNavigate() { OnUpdateSpeedAnim(false); }
    /// Enables the agent and applies the speed rule of m_type: speed =
    /// (research + (card + 1)) x m_StartSpeed, acceleration = m_StartAcceleration.
    virtual void OnResetAI();

    // ---- operations --------------------------------------------------------------
    /// Walks to `target` when a complete path leads there: un-stops the agent,
    /// gives it the path and calls OnNavigate. Otherwise nothing changes. An
    /// agent that is off is enabled first; one still off the mesh (inactive
    /// object, no floor near) goes nowhere.
    void Navigate(const plat::Vec3& target);
    /// Animator speed from the agent speed, or 1 with isReset.
    void OnUpdateSpeedAnim(bool isReset);
    /// s / 1.5 + (s - 1.5) x (-0.2): 1.5 plays at 1, 3 at 1.7, 0 at 0.3.
    static float AnimatorSpeedFor(float agentSpeed);
    /// Sits on a seat point: remembers where it stood, agent off, local Euler
    /// angles `rot`, position `pos` raised by `hight`, clip sit_down at speed 1.
    void OnSitDown(const plat::Vec3& pos, const plat::Vec3& rot, float hight);
    /// Back to where it stood before sitting, agent on, clip idle_stand at speed 1.
    void OnStandUp();
    /// The nearest mesh point (all areas) within kForwardReach of `center` +
    /// facing x `range`; false with the zero vector when there is none.
    bool GetForwardPoint(const plat::Vec3& center, float range, plat::Vec3& result) const;
    /// The sum of the straight distances between a path's corners.
    static float CalculatePathDistance(const plat::NavPath& path);
    /// When the agent is active and on the mesh, its destination becomes the
    /// character's own position.
    void StopNavmesh();
    /// Routine forms: CoSitDown turns the agent off and applies `rot`, waits
    /// to the end of the frame, then places the character at `pos` raised by
    /// 0.3 and plays sit_down; CoStandUp waits one frame.
    plat::Routine CoSitDown(plat::Vec3 pos, plat::Vec3 rot);
    plat::Routine CoStandUp();

    /// Plays a clip by its member name; nothing without an animator.
    void PlayClip(HUMAN_CLIP clip);
    /// The animator, or null.
    ICharacterAnimator* animator() const;
    /// The clip playing now (for a renderer), empty without an animator.
    std::string_view currentClip() const;
    /// The room of m_roomType, looked up through the game manager once.
    Room* GetRoom();

    void Awake() override;

  protected:
    // Where the speed rule reads its bonuses.
    virtual double GetResearchValue(RESEARCH_NAME name) const;
    virtual double GetCardStat(const Room* room, CARD_ABILITY ability) const;
    virtual std::optional<float> GetInternSpeedValue() const;
};

}  // namespace mh
