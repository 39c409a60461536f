#pragma once
// Inside the navigation layer: the Detour objects behind a NavMesh. Only the
// navigation sources include this; game code sees NavigationMesh.h.

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <memory>

#include "platform/NavigationCorridor.h"
#include "platform/NavigationMesh.h"
#include "platform/NavigationWalls.h"

namespace plat {

namespace nav {
/// Longest polygon corridor a path or an agent holds.
inline constexpr int kMaxPathPolys = 1024;
/// Most corners a computed path lists.
inline constexpr int kMaxPathCorners = 512;
/// Search nodes of a mesh's query.
inline constexpr int kQueryNodes = 8192;
/// Where a path's end may lie off the mesh (half extents).
inline constexpr float kTargetExtents[3] = {1.0f, 2.0f, 1.0f};
/// Where an agent or a path start may lie off the mesh: seats stand up to
/// 0.6 above the floor.
inline constexpr float kPlaceExtents[3] = {1.0f, 1.0f, 1.0f};

inline const float* Ptr(const Vec3& v) {
    return &v.x;
}
inline Vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace nav

struct NavMesh::Impl {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavBuildSettings settings;
    float areaCost[kNavAreaCount];
    std::uint64_t serial = 0;
    std::uint64_t hash = 0;
    bool fromCache = false;
    double buildMs = 0;
    int tiles = 0;
    int polys = 0;

    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// A filter that passes exactly the areas of `areaMask`, with the mesh's costs.
    void MakeFilter(std::uint32_t areaMask, dtQueryFilter& filter) const;
    /// Nearest polygon and point inside the box `p` ± `ext`; 0 when none.
    dtPolyRef Nearest(const float* p, const float* ext, const dtQueryFilter& filter,
                      float* out) const;
    /// A path from a known start polygon and point (see NavMesh::CalculatePath).
    bool PathFrom(dtPolyRef startRef, const float* startPos, const Vec3& to, std::uint32_t areaMask,
                  NavPath& path) const;
};

/// The moving state of one agent, stepped by the navigation system.
struct NavAgentState {
    static constexpr int kMaxNeighbours = 8;
    /// Corners of the path looked at when steering.
    static constexpr int kSteerCorners = 4;

    std::shared_ptr<NavMesh> mesh;  ///< the mesh it stands on; null = off the mesh
    bool registered = false;        ///< enabled and active (on a mesh or waiting for one)
    bool hasTarget = false;
    NavPathStatus status = NavPathStatus::Invalid;
    NavCorridor corridor{
        nav::kMaxPathPolys};          ///< its polygon, position and, with a target, the path
    NavWalls walls;                   ///< the walls near it, for avoidance
    std::uint64_t objectVersion = 0;  ///< the object's transform version last written or read

    // Per step.
    float vel[3] = {0, 0, 0};   ///< current velocity
    float dvel[3] = {0, 0, 0};  ///< wanted velocity along the path
    float nvel[3] = {0, 0, 0};  ///< wanted velocity after avoidance
    float npos[3] = {0, 0, 0};  ///< position being integrated
    float yaw = 0;              ///< facing, degrees about the vertical
    bool turned = false;        ///< the facing changed this frame
    int neighbours[kMaxNeighbours];
    int neighbourCount = 0;

    // The corners ahead, found from cornersFrom and kept while the
    // corridor's first polygon and length stay what they were and the agent
    // keeps to its line to the first of them (cornersValid false: find them
    // again).
    float corners[kSteerCorners * 3];
    float cornersFrom[3] = {0, 0, 0};
    unsigned char cornerFlags[kSteerCorners];
    int cornerCount = 0;
    bool cornersValid = false;
    dtPolyRef cornersFirstPoly = 0;
    int cornersPathCount = 0;

    // Avoidance between samples: the steps left before the next one, the
    // change the last one made to the wanted velocity, whether it was made
    // with a neighbour close and whether the agent has been sampling since
    // it last needed no avoidance.
    int avoidWait = 0;
    float avoidDelta[3] = {0, 0, 0};
    bool avoidClose = false;
    bool avoidStreak = false;

    // The stall watch: where the agent last made headway, its target and
    // its distance to it then, the scaled seconds since, and its entry in
    // the stall list (-1: not stalled, -2: stalled but the list was full).
    float watchFrom[3] = {0, 0, 0};
    float watchTarget[3] = {0, 0, 0};
    float watchDistance = 0;
    float stillFor = 0;
    int stallEntry = -1;
    /// Held up too long: neither avoids nor is pushed until it makes headway.
    bool passing = false;

    /// How far an agent may stray from its line to the corner ahead before
    /// the corners are found again.
    static constexpr float kCornerLine = 0.1f;
    /// Whether the corners found last are still the corners ahead: the
    /// corridor was only walked on since (cornersPathCount, cornersFirstPoly:
    /// as it was at the last step) and the agent keeps to its line to the
    /// first corner (from any point of it the corners ahead are the same),
    /// not within `reach` of that corner.
    bool CornersHold(float reach) const {
        if (!cornersValid || cornerCount == 0) return false;
        // Within reach of the first corner the next leg is about to begin.
        if (dtVdist2DSqr(corridor.getPos(), corners) <= reach * reach) return false;
        // A shorter corridor is one walked on (its first polygons left
        // behind); one as long or longer with another first polygon took a
        // detour.
        if (corridor.getPathCount() >= cornersPathCount &&
            corridor.getFirstPoly() != cornersFirstPoly)
            return false;
        // On the line and not yet at its end (past the corner it has turned).
        float along = 0;
        return dtDistancePtSegSqr2D(corridor.getPos(), cornersFrom, corners, along) <=
                   kCornerLine * kCornerLine &&
               along < 1;
    }

    /// Forgets what was worked out for the old path or position.
    void PathChanged() {
        cornersValid = false;
        avoidWait = 0;
        avoidStreak = false;
    }
};

}  // namespace plat
