#pragma once
// The navigation system: the registered meshes, the agents on them and their
// movement, and the mesh queries that are not tied to one agent.
//
// There is one per engine, made on first use on a hidden object among the
// objects kept across scene loads. It steps every agent in the engine's agent
// phase (after routines, before late updates), in scaled time split into
// steps of at most 1/30 s; time scale 0 freezes the agents.
//
// Meshes are registered per agent type (the newest registration of a type
// serves agents that go onto the mesh from then on; a scene has one surface
// per agent type). Agents enabled before their mesh exists go onto it when
// it is registered; removing a mesh takes its agents off.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/NavigationMesh.h"
#include "platform/Object.h"

namespace plat {

class NavAgent;

/// An agent that held a target for a while without reaching it or making
/// headway: where it stood and where it was going when it was noticed, and
/// how long the stall has lasted (scaled seconds, while it lasts).
struct NavStall {
    std::string agent;  ///< its object's path
    Vec3 position, target;
    float seconds = 0;
};

class NavigationSystem : public Component {
  public:
    static NavigationSystem& Get();
    /// The system when it exists, without making one.
    static NavigationSystem* Find();

    /// Longest single movement step, in scaled seconds.
    static constexpr float kMaxStep = 1.0f / 30.0f;

    // ---- meshes -------------------------------------------------------------------
    void AddMesh(std::shared_ptr<NavMesh> mesh, int agentTypeID = 0);
    void RemoveMesh(const NavMesh* mesh);
    /// The mesh serving the agent type, or null.
    std::shared_ptr<NavMesh> MeshFor(int agentTypeID = 0) const;

    // ---- queries on the mesh of an agent type ---------------------------------------
    bool SamplePosition(const Vec3& p, float maxDistance, std::uint32_t areaMask, NavHit& hit,
                        int agentTypeID = 0) const;
    bool CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask, NavPath& path,
                       int agentTypeID = 0) const;
    /// Moves every point onto the mesh (within (1, 2, 1)) and reports, with
    /// its object path, each that moved by more than `tolerance` or has no
    /// mesh point near. Returns the number reported.
    int SnapWayPoints(const std::vector<Transform*>& points, float tolerance = 0.05f,
                      int agentTypeID = 0) const;

    /// Set by the window's debug switch: draw the mesh (NavMesh::Triangles)
    /// and every agent's path (NavAgent::PathCorners).
    bool debugDraw = false;

    // ---- agents --------------------------------------------------------------------
    /// Enabled agents in the order they were enabled (on the mesh or waiting for one).
    const std::vector<NavAgent*>& agents() const { return m_agents; }
    /// Advances every agent by `dt` scaled seconds (in steps of at most kMaxStep)
    /// and writes their objects. The engine calls it every frame.
    void Simulate(float dt);

    // ---- stalls ----------------------------------------------------------------------
    /// Coming less than this much nearer its target (and not wandering off
    /// on a detour) counts as no headway.
    static constexpr float kStallDistance = 0.5f;
    /// The stalls kept; later ones are only counted.
    static constexpr int kMaxStalls = 64;
    /// Scaled seconds an agent that is walking (a target, not stopped, a
    /// speed) may go without headway before it counts as stalled.
    float stallSeconds = 10;
    /// The stalls since the system was made, in the order they began.
    const std::vector<NavStall>& stalls() const { return m_stalls; }
    /// Every stall, kept or not.
    int stallCount() const { return m_stallCount; }

    void OnDestroy() override;

    struct Internals;

  private:
    friend class NavAgent;
    void Register(NavAgent* agent);
    void Unregister(NavAgent* agent);
    /// One movement step of every agent on a mesh: the phases below, in order, each
    /// over all agents before the next, as each reads what the earlier ones wrote.
    void Step(float dt);
    /// 1. Each agent's nearest neighbours, at the step's start; phases 3 and 5 use them.
    void FindNeighbours();
    /// 2. The velocity each agent wants along its path; avoidance (3) starts from it.
    void SteerAlongPaths(float dt);
    /// 3. Bends that around walls and neighbours; needs their 2, and their velocity before 4.
    void AvoidOthersAndWalls(float dt);
    /// 4. Velocity towards 3 within the acceleration limit, and the new position it gives 5.
    void Accelerate(float dt);
    /// 5. Pushes the new positions of overlapping agents apart, before 6 puts them on the mesh.
    void SeparateOverlaps();
    /// 6. Moves each agent along the mesh to its new position, ends arrivals and turns it.
    void SettleOnMesh(float dt);
    /// After the steps: how long each walking agent has gone without headway.
    void WatchStalls(float dt);

    struct MeshEntry {
        std::shared_ptr<NavMesh> mesh;
        int agentTypeID;
    };
    std::vector<MeshEntry> m_meshes;
    std::vector<NavAgent*> m_agents;
    std::shared_ptr<Internals> m_internals;
    std::vector<NavStall> m_stalls;
    int m_stallCount = 0;
    Engine::SystemId m_system = 0;
};

/// The walkable geometry of a scene and the mesh baked from it. The shapes
/// are its own list plus, with collectSources, every active NavSource below
/// its object. It builds when it is first enabled (after a scene builder set
/// its fields) or on Build, and serves its mesh while enabled.
class NavMeshSurface : public Component {
  public:
    std::vector<NavShape> shapes;
    NavBuildSettings settings;
    int agentTypeID = 0;
    bool collectSources = true;

    /// Bakes (or takes from the cache) and registers the mesh; false, with a
    /// logged reason naming the object, when nothing could be built.
    bool Build();
    const std::shared_ptr<NavMesh>& mesh() const { return m_mesh; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool BuildNow(bool quietWhenEmpty);
    std::shared_ptr<NavMesh> m_mesh;
};

/// A box or quad of walkable geometry (or an obstacle) on its object: centre,
/// rotation and scale come from the transform, `size` is scaled by it.
class NavSource : public Component {
  public:
    NavShape::Kind kind = NavShape::Kind::Box;
    Vec3 size{1, 1, 1};
    int area = 0;  ///< 0 to 15, or kNavNotWalkable
    NavShape Shape() const;
};

/// Marks a group of way points: when it starts it snaps every object below
/// it onto the mesh and reports those that moved further than `tolerance`.
class NavWayPoints : public Component {
  public:
    float tolerance = 0.05f;
    int agentTypeID = 0;
    void Start() override;
};

}  // namespace plat
