#pragma once
// A navigation agent: the component that walks its object over the
// navigation mesh.
//
// The agent is on the mesh while it is enabled, its object is active and a
// mesh of its agent type is registered (NavigationSystem). Enabling places it
// on the nearest mesh point within one unit each way and writes that point
// back to the object (a character standing up from a seat lands on the
// floor); with no mesh point there it stays off the mesh. Disabling or
// deactivating takes it off and forgets its path.
//
// Placing the object of an agent on the mesh is a teleport: the agent notices
// the new position before its next step or query, places itself there and
// drops its path.
//
// Movement happens in the engine's agent phase, in scaled time: the agent
// follows its path's corners at `speed`, changing velocity by at most
// `acceleration` per second, slows down so that it stops on its target,
// avoids other agents and the mesh edges, and writes its position (on the
// mesh surface) and, with updateRotation, its facing to the object.
//
// Avoidance priority: 0 (most important) to 99. An agent ignores agents with
// a higher number, which must avoid and make way for it; agents of equal
// priority share the work.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/NavigationMesh.h"
#include "platform/Object.h"

namespace plat {

class NavMesh;
struct NavAgentState;

class NavAgent : public Component {
  public:
    NavAgent();
    ~NavAgent() override;

    // ---- settings (read every step; the animator reads `speed`) ------------
    float speed = 3.5f;          ///< units per second; below 0 counts as 0
    float acceleration = 8;      ///< units per second squared
    float angularSpeed = 120;    ///< degrees per second the facing turns
    float radius = 0.5f;         ///< for avoidance
    float height = 2;            ///< for avoidance
    int avoidancePriority = 50;  ///< 0 to 99, lower is more important
    /// Off: the agent neither steers around others nor is pushed by them
    /// (others still make way for it by priority).
    bool obstacleAvoidance = true;
    std::uint32_t areaMask = kNavAllAreas;
    bool updateRotation = true;  ///< face the velocity
    int agentTypeID = 0;         ///< which mesh; read when the agent goes onto the mesh
    /// Stopped agents keep their path and brake to a standstill.
    bool isStopped = false;

    // ---- state -----------------------------------------------------------------
    bool isOnNavMesh() const;
    /// Whether the agent holds a path it has not finished.
    bool hasPath() const;
    /// The end of the current path (the target or its nearest reachable point).
    Vec3 destination() const;
    NavPathStatus pathStatus() const;
    Vec3 velocity() const;
    /// The agent's own position on the mesh.
    Vec3 nextPosition() const;
    const NavMesh* mesh() const;
    /// The corners still ahead, starting at the agent (a debug draw, a car's
    /// look-ahead). Up to four come from what its last step steered by while
    /// it keeps to its line, without a search.
    std::vector<Vec3> PathCorners(int maxCorners = 32) const;

    // ---- orders -------------------------------------------------------------
    /// Walk to `target`, or as near as the mesh allows (partial paths are
    /// accepted). Leaves isStopped alone. False when off the mesh or when no
    /// path starts.
    bool SetDestination(const Vec3& target);
    /// A path from the agent to `target`; false when it is invalid.
    bool CalculatePath(const Vec3& target, NavPath& path);
    /// Follows a computed path and clears isStopped. False (nothing changes)
    /// when off the mesh or the path is invalid or of another mesh.
    bool SetPath(const NavPath& path);
    /// Forgets the path; the agent brakes where it is.
    void ResetPath();
    /// Places the agent on the mesh point nearest `position` and the object
    /// there. False, and off the mesh, when no mesh point is near.
    bool Warp(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;

    NavAgentState& state() const { return *m_state; }

  private:
    friend class NavigationSystem;
    /// Takes a teleport of the object into account.
    void SyncFromObject();
    /// Places the agent at `p` on its mesh; false when there is none near.
    bool Place(const Vec3& p);
    void TakeOff();
    /// Installs a path that starts at the agent's polygon.
    void Follow(const NavPath& path);
    std::unique_ptr<NavAgentState> m_state;
};

}  // namespace plat
