/*
 * Keeps an agent on a navigation mesh and gives it paths to follow. Placing finds the nearest
 * polygon and starts a Detour corridor there; an order then plans from that corridor's first
 * polygon and loads the result into it. The corridor, target flag, status and velocities live in
 * one shared state object. Most queries first compare the object's transform version with the one
 * recorded, so a move made from outside places the agent again before anything is read.
 */
#include "platform/NavigationAgent.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/NavigationDetour.h"
#include "platform/NavigationSystem.h"

namespace plat {

NavAgent::NavAgent() : m_state(std::make_unique<NavAgentState>()) {}
NavAgent::~NavAgent() = default;

void NavAgent::OnEnable() {
    NavigationSystem::Get().Register(this);
}

void NavAgent::OnDisable() {
    // Find() may return null, in which case there is no system left to unregister from. The
    // agent's own state is cleared either way.
    if (NavigationSystem* sys = NavigationSystem::Find()) sys->Unregister(this);
    TakeOff();
}

bool NavAgent::isOnNavMesh() const {
    // The query is const, but it may have to place the agent again after an outside move, hence
    // the cast.
    const_cast<NavAgent*>(this)->SyncFromObject();
    return m_state->registered && m_state->mesh && isActiveAndEnabled();
}

bool NavAgent::hasPath() const {
    // The sync inside isOnNavMesh() can drop the path, so hasTarget must be read after it.
    return isOnNavMesh() && m_state->hasTarget;
}

Vec3 NavAgent::destination() const {
    // Without a path the agent's own position is returned, so callers that need to tell the cases
    // apart should ask hasPath().
    if (!hasPath()) return nextPosition();
    return nav::ToVec(m_state->corridor.getTarget());
}

NavPathStatus NavAgent::pathStatus() const {
    const_cast<NavAgent*>(this)->SyncFromObject();
    return m_state->mesh ? m_state->status : NavPathStatus::Invalid;
}

Vec3 NavAgent::velocity() const {
    const_cast<NavAgent*>(this)->SyncFromObject();
    return m_state->mesh ? nav::ToVec(m_state->vel) : Vec3{};
}

Vec3 NavAgent::nextPosition() const {
    const_cast<NavAgent*>(this)->SyncFromObject();
    if (!m_state->mesh) return transform() ? transform()->position() : Vec3{};
    return nav::ToVec(m_state->corridor.getPos());
}

const NavMesh* NavAgent::mesh() const {
    return m_state->mesh.get();
}

std::vector<Vec3> NavAgent::PathCorners(int maxCorners) const {
    std::vector<Vec3> out;
    if (!hasPath() || maxCorners < 1) return out;
    NavAgentState& st = *m_state;
    // The current position comes first and is not counted in `maxCorners`, so the result can hold
    // maxCorners + 1 points.
    out.push_back(nav::ToVec(st.corridor.getPos()));
    // The few corners the last step steered by are still those ahead while
    // the agent keeps to its line (a car looks at them every frame).
    const float speed = std::isfinite(this->speed) ? std::max(this->speed, 0.0f) : 0.0f;
    // The tolerance grows with speed, to one and a half times the distance covered in the longest
    // step, but never drops below kCornerLine. A negative or non-finite speed counts as zero.
    const float reach =
        std::max(NavAgentState::kCornerLine, speed * NavigationSystem::kMaxStep * 1.5f);
    if (maxCorners <= NavAgentState::kSteerCorners && st.CornersHold(reach)) {
        for (int i = 0; i < std::min(maxCorners, st.cornerCount); ++i)
            out.push_back(nav::ToVec(&st.corners[i * 3]));
        return out;
    }
    // Detour writes three floats per corner, hence the factor here and the stride of 3 when
    // reading back.
    std::vector<float> verts(static_cast<size_t>(maxCorners) * 3);
    std::vector<unsigned char> flags(maxCorners);
    std::vector<dtPolyRef> refs(maxCorners);
    dtQueryFilter filter;
    st.mesh->impl().MakeFilter(areaMask, filter);
    int n = st.corridor.findCorners(verts.data(), flags.data(), refs.data(), maxCorners,
                                    st.mesh->impl().query, &filter);
    for (int i = 0; i < n; ++i) out.push_back(nav::ToVec(&verts[i * 3]));
    return out;
}

// ---- orders -------------------------------------------------------------------------

bool NavAgent::SetDestination(const Vec3& target) {
    if (!isOnNavMesh()) return false;
    NavAgentState& st = *m_state;
    NavPath path;
    // Planning fills a local path first, so a failure leaves the path being followed untouched.
    if (!st.mesh->impl().PathFrom(st.corridor.getFirstPoly(), st.corridor.getPos(), target,
                                  areaMask, path))
        return false;
    Follow(path);
    return true;
}

bool NavAgent::CalculatePath(const Vec3& target, NavPath& path) {
    // Cleared before the first check, so a call made off the mesh does not leave an old result in
    // `path`.
    path.Clear();
    if (!isOnNavMesh()) return false;
    NavAgentState& st = *m_state;
    return st.mesh->impl().PathFrom(st.corridor.getFirstPoly(), st.corridor.getPos(), target,
                                    areaMask, path);
}

// Accepts only a path planned on the same mesh, as the serial shows, because polygon references
// mean nothing on another one. Unlike SetDestination(), success also clears isStopped.
bool NavAgent::SetPath(const NavPath& path) {
    if (!isOnNavMesh() || path.status == NavPathStatus::Invalid || path.polys.empty() ||
        path.meshSerial != m_state->mesh->serial())
        return false;
    NavAgentState& st = *m_state;
    if (static_cast<dtPolyRef>(path.polys.front()) != st.corridor.getFirstPoly()) {
        // The agent has moved on since the path was computed: plan again from here.
        NavPath again;
        if (!st.mesh->impl().PathFrom(st.corridor.getFirstPoly(), st.corridor.getPos(), path.end(),
                                      areaMask, again))
            return false;
        // The new path passes through the same checks before it is followed.
        return SetPath(again);
    }
    Follow(path);
    isStopped = false;
    return true;
}

// Expects an agent on a mesh and a path that starts at the corridor's first polygon. setCorridor()
// replaces the target and the polygons but keeps the position, so a path starting elsewhere would
// not match where the agent stands.
void NavAgent::Follow(const NavPath& path) {
    NavAgentState& st = *m_state;
    std::vector<dtPolyRef> polys(path.polys.begin(), path.polys.end());
    float end[3] = {path.end().x, path.end().y, path.end().z};
    st.corridor.setCorridor(end, polys.data(), static_cast<int>(polys.size()));
    st.PathChanged();
    st.hasTarget = true;
    st.status = path.status;
}

void NavAgent::ResetPath() {
    NavAgentState& st = *m_state;
    st.hasTarget = false;
    st.status = NavPathStatus::Invalid;
    // Resetting to the current polygon and position keeps the agent in place while the rest of the
    // corridor is dropped.
    if (st.mesh) st.corridor.reset(st.corridor.getFirstPoly(), st.corridor.getPos());
    st.PathChanged();
}

// A successful warp also drops the path and zeroes the velocities, because Place() starts the
// state afresh.
bool NavAgent::Warp(const Vec3& position) {
    if (!m_state->registered) return false;
    return Place(position);
}

// ---- placement --------------------------------------------------------------------------

void NavAgent::SyncFromObject() {
    // A version other than the recorded one means something else moved the object. If 7 is
    // recorded and the transform is at 8, the agent is placed at the new position and loses its
    // path.
    NavAgentState& st = *m_state;
    if (!st.registered || !transform()) return;
    if (transform()->version() != st.objectVersion) Place(transform()->position());
}

bool NavAgent::Place(const Vec3& p) {
    NavAgentState& st = *m_state;
    std::shared_ptr<NavMesh> mesh = NavigationSystem::Get().MeshFor(agentTypeID);
    // Recorded before anything can fail, so a failed placement is not tried again, with its
    // warning, on each query until the transform changes.
    if (transform()) st.objectVersion = transform()->version();
    if (!mesh) {
        TakeOff();
        return false;
    }
    dtQueryFilter filter;
    mesh->impl().MakeFilter(areaMask, filter);
    float pt[3];
    // A zero reference means that no polygon allowed by `areaMask` lies within the search extents.
    dtPolyRef ref = mesh->impl().Nearest(nav::Ptr(p), nav::kPlaceExtents, filter, pt);
    if (!ref) {
        Log::Warning("navigation agent '" + (gameObject() ? gameObject()->Path() : "") +
                     "' is not near the navigation mesh");
        TakeOff();
        return false;
    }
    // A point already on the surface stays exactly where it is.
    if (dtVdistSqr(pt, nav::Ptr(p)) < 1e-8f) dtVcopy(pt, nav::Ptr(p));
    st.mesh = std::move(mesh);
    st.corridor.reset(ref, pt);
    st.walls.reset();
    st.PathChanged();
    dtVcopy(st.watchFrom, pt);
    dtVcopy(st.watchTarget, pt);
    st.watchDistance = 0;
    st.stillFor = 0;
    st.stallEntry = -1;
    st.passing = false;
    st.hasTarget = false;
    st.status = NavPathStatus::Invalid;
    dtVset(st.vel, 0, 0, 0);
    dtVset(st.dvel, 0, 0, 0);
    dtVset(st.nvel, 0, 0, 0);
    if (transform()) {
        if (!(transform()->position() == nav::ToVec(pt))) transform()->SetPosition(nav::ToVec(pt));
        // SetPosition() may have changed the version, so it is read again; otherwise the next sync
        // would take this move for an outside one and drop the path.
        st.objectVersion = transform()->version();
    }
    return true;
}

// Leaves `registered` and the recorded version alone, so an agent that is still registered gets
// another placement once its object moves.
void NavAgent::TakeOff() {
    NavAgentState& st = *m_state;
    st.mesh.reset();
    st.hasTarget = false;
    st.status = NavPathStatus::Invalid;
    st.walls.reset();
    st.PathChanged();
    dtVset(st.vel, 0, 0, 0);
}

}  // namespace plat
