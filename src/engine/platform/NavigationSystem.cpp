#include "platform/NavigationSystem.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/Log.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationAvoidance.h"
#include "platform/NavigationDetour.h"
#include "platform/NavigationWalls.h"

namespace plat {

namespace {

Ref<NavigationSystem>& Slot() {
    static Ref<NavigationSystem> slot;
    return slot;
}

constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
/// Closer than this to its target an agent has arrived.
constexpr float kArriveDistance = 0.01f;
/// Corners looked at when steering.
constexpr int kSteerCorners = NavAgentState::kSteerCorners;
constexpr float kCornerLine = NavAgentState::kCornerLine;
/// Moving this far from where the stall watch began is headway too.
constexpr float kStallWander = 2;
/// Scaled seconds a walking agent may go without headway before it stops
/// avoiding and being pushed by the others (see WatchStalls).
constexpr float kPassAfter = 3;
/// An agent within this many seconds' walk of a neighbour samples its
/// avoidance finely, every kAvoidNearEvery scaled seconds; further off,
/// coarsely every kAvoidFarEvery, keeping the last correction in between.
/// Agents that keep needing it take turns, so a crowd does not sample all
/// in one step.
constexpr float kAvoidNearSeconds = 0.3f;
constexpr float kAvoidNearEvery = 1.0f / 30.0f;
constexpr float kAvoidFarEvery = 0.05f;
/// Steps of `dt` in `seconds`, at least one.
int StepsIn(float seconds, float dt) {
    return std::max(1, static_cast<int>(seconds / dt + 0.5f));
}
/// Rounds of pushing overlapping agents apart per step.
constexpr int kSeparationRounds = 4;
float Length2D(const float* v) {
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}

float WrapDegrees(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

/// How far an agent looks for neighbours and walls.
float QueryRange(const NavAgent& a) {
    return std::max(2.5f, a.radius * 8);
}

int Priority(const NavAgent& a) {
    return std::clamp(a.avoidancePriority, 0, 99);
}

float Speed(const NavAgent& a) {
    return std::isfinite(a.speed) && a.speed > 0 ? a.speed : 0;
}

float Acceleration(const NavAgent& a) {
    return std::isfinite(a.acceleration) && a.acceleration > 0 ? a.acceleration : 0;
}

float Radius(const NavAgent& a) {
    return std::isfinite(a.radius) && a.radius > 0 ? a.radius : 0.01f;
}

/// How far above or below itself an agent's walls may lie: further off they
/// belong to another floor.
float WallClimb(const NavAgent& a) {
    return std::isfinite(a.height) ? std::max(a.height, 0.5f) : 2.0f;
}

/// What one agent avoids: its neighbours that count and the walls it faces.
struct AvoidScene {
    struct Circle {
        const float* pos;
        float radius;
        const float *vel, *dvel;
    };
    Circle circles[NavAgentState::kMaxNeighbours];
    int circleCount = 0;
    const float* segments[NavWalls::kMost];
    int segmentCount = 0;
};

/// Whether walking at `dvel` (current velocity `vel`) meets none of the
/// scene within `horizon` seconds, judged as the avoidance sampling judges a
/// candidate: a neighbour by the velocity relative to it when both share the
/// turning aside, a wall by the centre's way over half the horizon (at most
/// a second), a wall it touches by whether it walks into it.
bool WayIsClear(const AvoidScene& scene, const float* p, float radius, const float* vel,
                const float* dvel, float horizon) {
    for (int k = 0; k < scene.circleCount; ++k) {
        const AvoidScene::Circle& c = scene.circles[k];
        float v[3];
        dtVscale(v, dvel, 2);
        dtVsub(v, v, vel);
        dtVsub(v, v, c.vel);
        float d[3];
        dtVsub(d, c.pos, p);
        const float r = radius + c.radius;
        const float cc = dtVdot2D(d, d) - r * r;
        if (cc < 0) return false;  // overlapping already
        const float aa = dtVdot2D(v, v);
        if (aa < 1e-6f) continue;  // not closing in
        const float bb = dtVdot2D(v, d);
        const float disc = bb * bb - aa * cc;
        if (disc < 0) continue;  // passes by
        const float rd = std::sqrt(disc);
        const float tmin = (bb - rd) / aa, tmax = (bb + rd) / aa;
        if (tmax > 0 && tmin < horizon) return false;
    }
    const float reach = std::min(1.0f, horizon * 0.5f);
    for (int k = 0; k < scene.segmentCount; ++k) {
        const float* s = scene.segments[k];
        float t;
        if (dtDistancePtSegSqr2D(p, s, s + 3, t) < 0.01f * 0.01f) {
            // Touching it: clear only when walking away from its side.
            const float nx = -(s[5] - s[2]), nz = s[3] - s[0];
            if (nx * dvel[0] + nz * dvel[2] >= 0) return false;
            continue;
        }
        // Does the centre's way p + dvel * t, t in [0, reach], cross it?
        const float ux = dvel[0] * reach, uz = dvel[2] * reach;
        const float vx = s[3] - s[0], vz = s[5] - s[2];
        const float wx = p[0] - s[0], wz = p[2] - s[2];
        const float den = uz * vx - ux * vz;
        if (std::fabs(den) < 1e-6f) continue;
        const float along = (vz * wx - vx * wz) / den;
        const float on = (uz * wx - ux * wz) / den;
        if (along >= 0 && along <= 1 && on >= 0 && on <= 1) return false;
    }
    return true;
}

}  // namespace

/// The agents bucketed by the cell of their centre in a grid over the box
/// they stand in, rebuilt every step by a counting sort, so a neighbour
/// query reads only the cells around an agent. Each agent sits in exactly
/// one cell and a query visits each cell once, so no candidate comes twice;
/// within a cell they stay in agent order.
class AgentGrid {
  public:
    /// Buckets the n positions (x, z of each) lying in the box lo to hi in
    /// square cells of `cell` metres, or wider ones where the box would
    /// need more than a few cells per agent.
    void Build(const std::vector<const float*>& pos, float cell, const float* lo, const float* hi) {
        const int n = static_cast<int>(pos.size());
        const float most = 4.0f * static_cast<float>(n) + 64.0f;
        const float w = std::isfinite(hi[0] - lo[0]) ? std::max(0.0f, hi[0] - lo[0]) : 0.0f;
        const float d = std::isfinite(hi[1] - lo[1]) ? std::max(0.0f, hi[1] - lo[1]) : 0.0f;
        if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
        cell = std::max({cell, w / most, d / most});
        while ((w / cell + 1) * (d / cell + 1) > most) cell *= 1.25f;
        m_cell = cell;
        m_inv = 1.0f / cell;
        m_x0 = std::isfinite(lo[0]) ? lo[0] : 0.0f;
        m_z0 = std::isfinite(lo[1]) ? lo[1] : 0.0f;
        m_nx = static_cast<int>(w * m_inv) + 1;
        m_nz = static_cast<int>(d * m_inv) + 1;
        m_cellOf.resize(n);
        m_start.assign(static_cast<size_t>(m_nx) * m_nz + 1, 0);
        m_items.resize(n);
        for (int i = 0; i < n; ++i) {
            m_cellOf[i] = Index(Col(pos[i][0]), Row(pos[i][2]));
            ++m_start[m_cellOf[i] + 1];
        }
        for (size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
        m_fill.assign(m_start.begin(), m_start.end() - 1);
        for (int i = 0; i < n; ++i) m_items[m_fill[m_cellOf[i]]++] = i;
    }

    /// Calls fn(j) for every agent whose centre lies in a cell that the
    /// square of half-width `reach` around (x, z) touches and that may hold
    /// one nearer than the square root of bound(), which fn may lower as it
    /// finds nearer agents: the cell of (x, z) first, then the rings of
    /// cells around it outwards, each cell skipped when all of it lies
    /// beyond the bound, and the rest when a whole ring does. In a crowd the
    /// nearest few are found in the first rings, so the cells read do not
    /// grow with the crowd.
    template <typename Fn, typename Bound>
    void QueryNear(float x, float z, float reach, Fn&& fn, Bound&& bound) const {
        auto scan = [&](int cx, int cz) {
            const int c = Index(cx, cz);
            for (int k = m_start[c]; k < m_start[c + 1]; ++k) fn(m_items[k]);
        };
        // A little slack, so rounding cannot skip an agent right at the bound.
        auto beyond = [&](float d2) { return d2 > bound() * 1.0001f + 1e-6f; };
        const int ox = Col(x), oz = Row(z);
        scan(ox, oz);
        const int x0 = Col(x - reach), x1 = Col(x + reach);
        const int z0 = Row(z - reach), z1 = Row(z + reach);
        const int rings = std::max(std::max(ox - x0, x1 - ox), std::max(oz - z0, z1 - oz));
        auto visit = [&](int cx, int cz) {
            if (cx < x0 || cx > x1 || cz < z0 || cz > z1) return;
            const float dx = cx < ox   ? x - (m_x0 + static_cast<float>(cx + 1) * m_cell)
                             : cx > ox ? (m_x0 + static_cast<float>(cx) * m_cell) - x
                                       : 0.0f;
            const float dz = cz < oz   ? z - (m_z0 + static_cast<float>(cz + 1) * m_cell)
                             : cz > oz ? (m_z0 + static_cast<float>(cz) * m_cell) - z
                                       : 0.0f;
            if (!beyond(dx * dx + dz * dz)) scan(cx, cz);
        };
        for (int r = 1; r <= rings; ++r) {
            // Every cell of ring r lies at least r - 1 whole cells away along one axis.
            const float near = static_cast<float>(r - 1) * m_cell;
            if (beyond(near * near)) break;
            for (int cx = ox - r; cx <= ox + r; ++cx) {
                visit(cx, oz - r);
                visit(cx, oz + r);
            }
            for (int cz = oz - r + 1; cz <= oz + r - 1; ++cz) {
                visit(ox - r, cz);
                visit(ox + r, cz);
            }
        }
    }

  private:
    /// The column and row of a coordinate, clamped to the grid (a far,
    /// corrupt or missing value still has one).
    static int Clamped(float c, int count) {
        return c >= 0 ? (c < static_cast<float>(count - 1) ? static_cast<int>(c) : count - 1) : 0;
    }
    int Col(float v) const { return Clamped((v - m_x0) * m_inv, m_nx); }
    int Row(float v) const { return Clamped((v - m_z0) * m_inv, m_nz); }
    int Index(int cx, int cz) const { return cz * m_nx + cx; }

    float m_inv = 1, m_cell = 1, m_x0 = 0, m_z0 = 0;
    int m_nx = 1, m_nz = 1;
    std::vector<int> m_cellOf, m_start, m_fill, m_items;
};

struct NavigationSystem::Internals {
    AgentGrid grid;
    std::vector<const float*> positions;
    /// Per active agent, side by side so a neighbour query reads no agent:
    /// its position and its height.
    std::vector<float> x, y, z, height;
    /// The same for pushing overlapping agents apart: new positions, radii,
    /// priorities, whether each makes way and a round's displacements.
    std::vector<float> sepX, sepZ, sepRadius, sepDx, sepDz;
    std::vector<int> sepPriority;
    std::vector<char> sepMoves;
    NavAvoidance avoid;
    /// The pattern for agents with a neighbour close.
    NavAvoidParams params{};
    /// The pattern for agents whose neighbours are not close.
    NavAvoidParams coarse{};
    std::vector<NavAgent*> active;
    /// Each active agent's query filter, made once a frame (its areas and the
    /// mesh's costs do not change within one).
    std::vector<dtQueryFilter> filters;
    /// The walls of each mesh as each set of areas sees them, made when an
    /// agent first needs them.
    struct Walls {
        std::uint64_t meshSerial;
        std::uint32_t areaMask;
        NavWallGrid grid;
    };
    std::vector<std::unique_ptr<Walls>> walls;

    const NavWallGrid& WallsOf(const NavMesh& mesh, std::uint32_t areaMask,
                               const dtQueryFilter& filter) {
        for (const auto& w : walls)
            if (w->meshSerial == mesh.serial() && w->areaMask == areaMask) return w->grid;
        auto w = std::make_unique<Walls>();
        w->meshSerial = mesh.serial();
        w->areaMask = areaMask;
        w->grid.Build(*mesh.impl().nav, *mesh.impl().query, filter);
        walls.push_back(std::move(w));
        return walls.back()->grid;
    }

    Internals() {
        params.divs = 7;
        params.rings = 2;
        params.depth = 3;
        params.fineRings = 1;
        coarse = params;
        coarse.divs = 5;
        coarse.depth = 2;
    }
};

// ---- the system -------------------------------------------------------------------------

NavigationSystem* NavigationSystem::Find() {
    return Slot().get();
}

NavigationSystem& NavigationSystem::Get() {
    if (NavigationSystem* s = Find()) return *s;
    Engine& engine = Engine::Get();
    GameObject* obj = engine.persistentScene()->CreateObject("NavigationSystem");
    auto* sys = obj->AddComponent<NavigationSystem>();
    sys->m_internals = std::make_shared<Internals>();
    sys->m_system =
        engine.AddSystem(SystemPhase::Agents, [sys] { sys->Simulate(Time::deltaTime()); });
    Slot() = sys;
    return *sys;
}

void NavigationSystem::OnDestroy() {
    if (m_system) Engine::Get().RemoveSystem(m_system);
    m_system = 0;
    for (NavAgent* a : m_agents) {
        a->state().registered = false;
        a->TakeOff();
    }
    m_agents.clear();
}

void NavigationSystem::AddMesh(std::shared_ptr<NavMesh> mesh, int agentTypeID) {
    if (!mesh) return;
    m_meshes.push_back({mesh, agentTypeID});
    for (NavAgent* a : m_agents)
        if (!a->state().mesh && a->agentTypeID == agentTypeID && a->transform())
            a->Place(a->transform()->position());
}

void NavigationSystem::RemoveMesh(const NavMesh* mesh) {
    if (!mesh) return;
    std::erase_if(m_meshes, [&](const MeshEntry& e) { return e.mesh.get() == mesh; });
    if (m_internals)
        std::erase_if(m_internals->walls,
                      [&](const auto& w) { return w->meshSerial == mesh->serial(); });
    for (NavAgent* a : m_agents)
        if (a->state().mesh.get() == mesh) {
            a->TakeOff();
            if (MeshFor(a->agentTypeID) && a->transform()) a->Place(a->transform()->position());
        }
}

std::shared_ptr<NavMesh> NavigationSystem::MeshFor(int agentTypeID) const {
    for (auto it = m_meshes.rbegin(); it != m_meshes.rend(); ++it)
        if (it->agentTypeID == agentTypeID) return it->mesh;
    return nullptr;
}

bool NavigationSystem::SamplePosition(const Vec3& p, float maxDistance, std::uint32_t areaMask,
                                      NavHit& hit, int agentTypeID) const {
    hit = {};
    auto mesh = MeshFor(agentTypeID);
    return mesh && mesh->SamplePosition(p, maxDistance, areaMask, hit);
}

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask,
                                     NavPath& path, int agentTypeID) const {
    path.Clear();
    auto mesh = MeshFor(agentTypeID);
    return mesh && mesh->CalculatePath(from, to, areaMask, path);
}

int NavigationSystem::SnapWayPoints(const std::vector<Transform*>& points, float tolerance,
                                    int agentTypeID) const {
    auto mesh = MeshFor(agentTypeID);
    int reported = 0;
    for (Transform* t : points) {
        if (!t) continue;
        const std::string path = t->gameObject()->Path();
        Vec3 at;
        if (!mesh || !mesh->FindNearest(
                         t->position(),
                         {nav::kTargetExtents[0], nav::kTargetExtents[1], nav::kTargetExtents[2]},
                         kNavAllAreas, at)) {
            Log::Warning("way point '" + path + "' has no navigation mesh point near it");
            ++reported;
            continue;
        }
        float moved = Vec3::Distance(at, t->position());
        if (moved > tolerance) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.3f", moved);
            Log::Warning("way point '" + path + "' moved " + buf +
                         " onto the navigation mesh; place it on the floor");
            ++reported;
        }
        if (moved > 0) t->SetPosition(at);
    }
    return reported;
}

void NavigationSystem::Register(NavAgent* agent) {
    NavAgentState& st = agent->state();
    if (st.registered) return;
    st.registered = true;
    m_agents.push_back(agent);
    if (agent->transform()) agent->Place(agent->transform()->position());
}

void NavigationSystem::Unregister(NavAgent* agent) {
    NavAgentState& st = agent->state();
    if (!st.registered) return;
    st.registered = false;
    std::erase(m_agents, agent);
    agent->TakeOff();
}

// ---- movement -----------------------------------------------------------------------------

void NavigationSystem::Simulate(float dt) {
    for (NavAgent* a : m_agents) a->SyncFromObject();
    if (!(dt > 0) || !std::isfinite(dt)) return;

    Internals& in = *m_internals;
    in.active.clear();
    for (NavAgent* a : m_agents)
        if (a->state().mesh && in.active.size() < 0xFFFF) {
            in.active.push_back(a);
            Vec3 f = a->transform()->forward();
            a->state().yaw = std::atan2(f.x, f.z) / kDeg2Rad;
            a->state().turned = false;
        }
    if (in.active.empty()) return;
    in.filters.resize(in.active.size());
    for (size_t i = 0; i < in.active.size(); ++i)
        in.active[i]->state().mesh->impl().MakeFilter(in.active[i]->areaMask, in.filters[i]);

    int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-4f)));
    for (int i = 0; i < steps; ++i) Step(dt / steps);

    WatchStalls(dt);
    for (NavAgent* a : in.active) {
        NavAgentState& st = a->state();
        Transform* t = a->transform();
        t->SetPosition(nav::ToVec(st.corridor.getPos()));
        if (st.turned) t->SetRotation(Quat::AngleAxis(st.yaw, Vec3::up()));
        st.objectVersion = t->version();
    }
}

void NavigationSystem::WatchStalls(float dt) {
    const auto& act = m_internals->active;
    auto overlapped = [&](const NavAgent& a) {
        const NavAgentState& st = a.state();
        for (int k = 0; k < st.neighbourCount; ++k) {
            const NavAgent& b = *act[st.neighbours[k]];
            const float rr = Radius(a) + Radius(b);
            if (dtVdist2DSqr(st.corridor.getPos(), b.state().corridor.getPos()) < rr * rr)
                return true;
        }
        return false;
    };
    for (NavAgent* a : act) {
        NavAgentState& st = a->state();
        const float* p = st.corridor.getPos();
        const float* target = st.corridor.getTarget();
        const bool walking = st.hasTarget && !a->isStopped && Speed(*a) > 0;
        const float toTarget = dtVdist2D(p, target);
        // Headway: half a metre nearer the target than when the watch began,
        // or well away from where it began (on a detour); a new target
        // starts the watch again, a new path to the same one does not.
        if (!walking || toTarget < st.watchDistance - kStallDistance ||
            dtVdist2DSqr(p, st.watchFrom) > kStallWander * kStallWander ||
            dtVdist2DSqr(target, st.watchTarget) > kStallDistance * kStallDistance) {
            dtVcopy(st.watchFrom, p);
            dtVcopy(st.watchTarget, target);
            st.watchDistance = toTarget;
            st.stillFor = 0;
            st.stallEntry = -1;
            // One passing through others goes on until it is clear of them.
            if (st.passing) st.passing = walking && overlapped(*a);
            continue;
        }
        st.stillFor += dt;
        // Held up by others (two cars nose to nose in a lane, a walker
        // behind one standing in a door): it passes through them until it
        // has made headway again.
        if (st.stillFor > kPassAfter) st.passing = true;
        if (!(st.stillFor > stallSeconds)) continue;
        if (st.stallEntry == -1) {
            ++m_stallCount;
            st.stallEntry = -2;  // counted, not kept
            if (static_cast<int>(m_stalls.size()) < kMaxStalls) {
                st.stallEntry = static_cast<int>(m_stalls.size());
                m_stalls.push_back({a->gameObject() ? a->gameObject()->Path() : std::string(),
                                    nav::ToVec(p), nav::ToVec(target), 0});
            }
        }
        if (st.stallEntry >= 0) m_stalls[st.stallEntry].seconds = st.stillFor;
    }
}

void NavigationSystem::Step(float dt) {
    FindNeighbours();
    SteerAlongPaths(dt);
    AvoidOthersAndWalls(dt);
    Accelerate(dt);
    SeparateOverlaps();
    SettleOnMesh(dt);
}

void NavigationSystem::FindNeighbours() {
    Internals& in = *m_internals;
    auto& act = in.active;
    const int n = static_cast<int>(act.size());

    // The nearest agents in reach that overlap in height.
    in.positions.resize(n);
    in.x.resize(n);
    in.y.resize(n);
    in.z.resize(n);
    in.height.resize(n);
    float reachLeast = 1e30f, reachMost = 0;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int i = 0; i < n; ++i) {
        const float* q = act[i]->state().corridor.getPos();
        in.positions[i] = q;
        in.x[i] = q[0];
        in.y[i] = q[1];
        in.z[i] = q[2];
        in.height[i] = act[i]->height;
        reachLeast = std::min(reachLeast, QueryRange(*act[i]));
        reachMost = std::max(reachMost, QueryRange(*act[i]));
        lo[0] = std::min(lo[0], q[0]);
        lo[1] = std::min(lo[1], q[2]);
        hi[0] = std::max(hi[0], q[0]);
        hi[1] = std::max(hi[1], q[2]);
    }
    // Cells of about two agents each where they stand, between a quarter of
    // the shortest reach and the longest: in a crowd the nearest few lie in
    // the first ring or two; spread out (a bank's floor), few and wide cells
    // keep the cells visited, most of them empty, from costing more than
    // the agents read. The neighbours found do not depend on the size.
    const float area = std::max(0.0f, hi[0] - lo[0]) * std::max(0.0f, hi[1] - lo[1]);
    const float cell = std::isfinite(area) ? std::clamp(std::sqrt(2 * area / static_cast<float>(n)),
                                                        reachLeast * 0.25f, reachMost)
                                           : reachMost;
    in.grid.Build(in.positions, cell, lo, hi);
    constexpr int kMost = NavAgentState::kMaxNeighbours;
    for (int i = 0; i < n; ++i) {
        NavAgentState& st = act[i]->state();
        const float px = in.x[i], py = in.y[i], pz = in.z[i], ph = in.height[i];
        const float range = QueryRange(*act[i]);
        NavNearest<kMost> near;
        // Once the nearest few are found, a cell that cannot hold a nearer
        // agent is not read. A little past the reach, so rounding cannot drop
        // an agent right at it; the distance test decides.
        const float reach = range * 1.001f + 1e-3f;
        in.grid.QueryNear(
            px, pz, reach,
            [&](int j) {
                if (j == i) return;
                const float dx = in.x[j] - px, dz = in.z[j] - pz;
                const float d2 = dx * dx + dz * dz;
                if (d2 > range * range) return;
                if (std::fabs(py - in.y[j]) >= (ph + in.height[j]) * 0.5f) return;
                near.Offer(d2, j);
            },
            [&] { return near.Bound(reach * reach); });
        st.neighbourCount = near.count;
        std::copy(near.index, near.index + near.count, st.neighbours);
    }
}

void NavigationSystem::SteerAlongPaths(float dt) {
    auto& act = m_internals->active;
    const auto& filters = m_internals->filters;
    const int n = static_cast<int>(act.size());

    // Towards the next corner, braking to stop on the target. From any point
    // of the straight line to the first corner the corners ahead are the
    // same, so they are found again only when the corridor changed (other
    // than by being walked on: a new path, a detour), the
    // agent left that line (pushed aside, or past the corner) or came
    // within a step's walk of the corner.
    for (int i = 0; i < n; ++i) {
        NavAgent& a = *act[i];
        NavAgentState& st = a.state();
        dtVset(st.dvel, 0, 0, 0);
        if (!st.hasTarget) continue;
        const float* p = st.corridor.getPos();
        const float reach = std::max(kCornerLine, Speed(a) * dt * 1.5f);
        if (!st.CornersHold(reach)) {
            dtPolyRef refs[kSteerCorners];
            st.cornerCount =
                st.corridor.findCorners(st.corners, st.cornerFlags, refs, kSteerCorners,
                                        st.mesh->impl().query, &filters[i]);
            st.cornersValid = true;
            dtVcopy(st.cornersFrom, p);
        }
        st.cornersFirstPoly = st.corridor.getFirstPoly();
        st.cornersPathCount = st.corridor.getPathCount();
        const int nc = st.cornerCount;
        const float* corners = st.corners;
        const float* target = st.corridor.getTarget();
        if (nc == 0 || dtVdist(p, target) < kArriveDistance) {
            st.hasTarget = false;
            continue;
        }
        float toEnd = 1e30f;
        if (st.cornerFlags[nc - 1] & DT_STRAIGHTPATH_END) {
            toEnd = dtVdist2D(p, corners);
            for (int k = 1; k < nc; ++k) toEnd += dtVdist2D(&corners[(k - 1) * 3], &corners[k * 3]);
        }
        float dir[3];
        dtVsub(dir, corners, p);
        dir[1] = 0;
        float len = Length2D(dir);
        if (len < 1e-6f) continue;
        dtVscale(dir, dir, 1.0f / len);
        float speed = a.isStopped ? 0.0f : Speed(a);
        if (toEnd < 1e29f) {
            speed = std::min(speed, std::sqrt(2 * 0.9f * Acceleration(a) * toEnd));
            speed = std::min(speed, toEnd / dt);
        }
        dtVscale(st.dvel, dir, speed);
    }
}

void NavigationSystem::AvoidOthersAndWalls(float dt) {
    Internals& in = *m_internals;
    auto& act = in.active;
    const int n = static_cast<int>(act.size());

    // Each agent steers around the walls near it and around the neighbours
    // that are at least as important as itself. One with such a neighbour
    // close samples with the fine pattern every other step or so; with them
    // all further off, every few steps with a coarse one, keeping the last
    // correction to its wanted velocity in between. One that comes close
    // samples at once.
    const int nearEvery = StepsIn(kAvoidNearEvery, dt), farEvery = StepsIn(kAvoidFarEvery, dt);
    for (int i = 0; i < n; ++i) {
        NavAgent& a = *act[i];
        NavAgentState& st = a.state();
        dtVcopy(st.nvel, st.dvel);
        float want = Length2D(st.dvel);
        if (!a.obstacleAvoidance || st.passing || want < 1e-4f || st.neighbourCount == 0) {
            st.avoidWait = 0;
            st.avoidStreak = false;
            continue;
        }
        const float* p = st.corridor.getPos();
        const int prio = Priority(a);
        bool any = false, close = false;
        for (int k = 0; k < st.neighbourCount; ++k) {
            const NavAgent& b = *act[st.neighbours[k]];
            if (Priority(b) > prio) continue;
            any = true;
            const float gap = dtVdist2D(p, b.state().corridor.getPos()) - Radius(a) - Radius(b);
            if (gap < (want + Length2D(b.state().vel)) * kAvoidNearSeconds) {
                close = true;
                break;
            }
        }
        // Alone, the path itself keeps the agent on the floor.
        if (!any) {
            st.avoidWait = 0;
            st.avoidStreak = false;
            continue;
        }
        // Held: the last correction while its wait lasts, unless it came
        // close since a coarse one.
        if (st.avoidWait > 0 && (st.avoidClose || !close)) {
            --st.avoidWait;
            dtVadd(st.nvel, st.dvel, st.avoidDelta);
            st.nvel[1] = 0;
            const float len = Length2D(st.nvel);
            if (len > want) dtVscale(st.nvel, st.nvel, want / len);
            continue;
        }
        // The first wait of a run of samples is shortened by the agent's
        // place in the list, so those that start together take turns.
        const int every = close ? nearEvery : farEvery;
        st.avoidWait = (st.avoidStreak ? every : every - i % every) - 1;
        st.avoidStreak = true;
        st.avoidClose = close;
        const float range = QueryRange(a);
        if (!st.walls.valid || dtVdist2DSqr(p, st.walls.center) > (range * 0.25f) * (range * 0.25f))
            in.WallsOf(*st.mesh, a.areaMask, in.filters[i])
                .Nearest(p, range, WallClimb(a), st.walls);
        AvoidScene scene;
        for (int k = 0; k < st.neighbourCount; ++k) {
            const NavAgent& b = *act[st.neighbours[k]];
            if (Priority(b) > prio) continue;
            scene.circles[scene.circleCount++] = {b.state().corridor.getPos(), Radius(b),
                                                  b.state().vel, b.state().dvel};
        }
        const float* target = st.corridor.getTarget();
        for (int k = 0; k < st.walls.count; ++k) {
            const float* s = st.walls.segment(k);
            // Walls the agent stands behind do not matter, nor the edge its
            // target lies on (a partial path ends on one).
            if (dtTriArea2D(p, s, s + 3) < 0) continue;
            float t;
            if (dtDistancePtSegSqr2D(target, s, s + 3, t) < 0.05f * 0.05f) continue;
            scene.segments[scene.segmentCount++] = s;
        }
        // Nothing in the way of the velocity it wants: it keeps that, and
        // the sampling, which would mostly pick it too, is not needed.
        if (WayIsClear(scene, p, Radius(a), st.vel, st.dvel, in.params.horizTime)) {
            dtVset(st.avoidDelta, 0, 0, 0);
            continue;
        }
        in.avoid.Reset();
        for (int k = 0; k < scene.circleCount; ++k) {
            const AvoidScene::Circle& c = scene.circles[k];
            in.avoid.AddCircle(c.pos, c.radius, c.vel, c.dvel);
        }
        for (int k = 0; k < scene.segmentCount; ++k)
            in.avoid.AddSegment(scene.segments[k], scene.segments[k] + 3);
        in.avoid.Sample(p, Radius(a), want, st.vel, st.dvel, st.nvel,
                        close ? in.params : in.coarse);
        dtVsub(st.avoidDelta, st.nvel, st.dvel);
    }
}

void NavigationSystem::Accelerate(float dt) {
    auto& act = m_internals->active;
    const int n = static_cast<int>(act.size());
    for (int i = 0; i < n; ++i) {
        NavAgent& a = *act[i];
        NavAgentState& st = a.state();
        float dv[3];
        dtVsub(dv, st.nvel, st.vel);
        dv[1] = 0;
        float len = Length2D(dv), most = Acceleration(a) * dt;
        if (len > most) dtVscale(dv, dv, most / len);
        dtVadd(st.vel, st.vel, dv);
        st.vel[1] = 0;
        if (Length2D(st.vel) < 1e-4f) dtVset(st.vel, 0, 0, 0);
        dtVmad(st.npos, st.corridor.getPos(), st.vel, dt);
    }
}

void NavigationSystem::SeparateOverlaps() {
    Internals& in = *m_internals;
    auto& act = in.active;
    const int n = static_cast<int>(act.size());

    // What the rounds read of each agent, side by side: its new position (x,
    // z), radius, priority, speed and whether it makes way at all.
    in.sepX.resize(n);
    in.sepZ.resize(n);
    in.sepRadius.resize(n);
    in.sepPriority.resize(n);
    in.sepMoves.resize(n);
    in.sepDx.resize(n);
    in.sepDz.resize(n);
    for (int i = 0; i < n; ++i) {
        const NavAgent& a = *act[i];
        const NavAgentState& st = a.state();
        in.sepX[i] = st.npos[0];
        in.sepZ[i] = st.npos[2];
        in.sepRadius[i] = Radius(a);
        in.sepPriority[i] = Priority(a);
        in.sepMoves[i] = a.obstacleAvoidance && !st.passing;
    }

    // An agent yields fully to a more important one, shares with an equal
    // one and never yields to a lesser one. A round that moves nobody ends
    // the rounds: the next would find the same.
    for (int round = 0; round < kSeparationRounds; ++round) {
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            float dx = 0, dz = 0;
            if (in.sepMoves[i]) {
                const NavAgentState& st = act[i]->state();
                const int prio = in.sepPriority[i];
                const float xi = in.sepX[i], zi = in.sepZ[i], ri = in.sepRadius[i];
                for (int k = 0; k < st.neighbourCount; ++k) {
                    const int j = st.neighbours[k];
                    const int pb = in.sepPriority[j];
                    if (pb > prio) continue;
                    const float rr = ri + in.sepRadius[j];
                    float diff[3] = {xi - in.sepX[j], 0, zi - in.sepZ[j]};
                    const float d2 = diff[0] * diff[0] + diff[2] * diff[2];
                    if (d2 >= rr * rr) continue;
                    const float d = std::sqrt(d2);
                    if (d >= rr) continue;
                    const float push = rr - d;
                    if (d < 1e-4f) {
                        // Exactly on top of each other: part along a fixed side.
                        dtVset(diff, i < j ? 1.0f : -1.0f, 0, 0);
                    } else {
                        dtVscale(diff, diff, 1.0f / d);
                    }
                    const float* bv = act[j]->state().vel;
                    const float bs = Length2D(bv);
                    if (pb < prio && bs > 1e-3f) {
                        // Making way for a more important agent on the move:
                        // step to the side of its way as well as away, or it
                        // would push this one ahead of it all the way.
                        const float side = bv[0] * diff[2] - bv[2] * diff[0];  // across its way
                        const float sign = side > 1e-6f    ? 1.0f
                                           : side < -1e-6f ? -1.0f
                                                           : (i < j ? 1.0f : -1.0f);
                        diff[0] -= sign * bv[2] / bs;
                        diff[2] += sign * bv[0] / bs;
                        const float len = Length2D(diff);
                        if (len > 1e-6f) dtVscale(diff, diff, 1.0f / len);
                    }
                    const float share = push * (pb < prio ? 1.0f : 0.5f);
                    dx += diff[0] * share;
                    dz += diff[2] * share;
                }
            }
            in.sepDx[i] = dx;
            in.sepDz[i] = dz;
            moved = moved || dx != 0 || dz != 0;
        }
        if (!moved) break;
        for (int i = 0; i < n; ++i) {
            in.sepX[i] += in.sepDx[i];
            in.sepZ[i] += in.sepDz[i];
        }
    }
    for (int i = 0; i < n; ++i) {
        NavAgentState& st = act[i]->state();
        st.npos[0] = in.sepX[i];
        st.npos[2] = in.sepZ[i];
    }
}

void NavigationSystem::SettleOnMesh(float dt) {
    auto& act = m_internals->active;
    const int n = static_cast<int>(act.size());
    for (int i = 0; i < n; ++i) {
        NavAgent& a = *act[i];
        NavAgentState& st = a.state();
        const dtQueryFilter& filter = m_internals->filters[i];
        // An agent that did not move stays where it stands.
        if (!dtVequal(st.npos, st.corridor.getPos())) {
            st.corridor.movePosition(st.npos, st.mesh->impl().query, &filter);
            // Held back by a wall: the way to the corner ahead may have changed.
            if (dtVdist2DSqr(st.npos, st.corridor.getPos()) > 1e-6f) st.cornersValid = false;
        }
        if (st.hasTarget &&
            dtVdist(st.corridor.getPos(), st.corridor.getTarget()) < kArriveDistance) {
            st.corridor.movePosition(st.corridor.getTarget(), st.mesh->impl().query, &filter);
            st.hasTarget = false;
            dtVset(st.vel, 0, 0, 0);
        }
        if (a.updateRotation && Length2D(st.vel) > 0.05f) {
            float want = std::atan2(st.vel[0], st.vel[2]) / kDeg2Rad;
            float delta = WrapDegrees(want - st.yaw);
            float most = std::max(0.0f, a.angularSpeed) * dt;
            st.yaw = std::fabs(delta) <= most ? want : st.yaw + (delta > 0 ? most : -most);
            st.turned = st.turned || delta != 0;
        }
    }
}

// ---- scene components ----------------------------------------------------------------------

bool NavMeshSurface::Build() {
    return BuildNow(false);
}

bool NavMeshSurface::BuildNow(bool quietWhenEmpty) {
    std::vector<NavShape> all = shapes;
    if (collectSources && gameObject())
        for (NavSource* s : gameObject()->GetComponentsInChildren<NavSource>())
            all.push_back(s->Shape());
    if (all.empty() && quietWhenEmpty) return false;
    std::string error;
    auto mesh = NavMesh::Build(all, settings, &error);
    if (!mesh) {
        Log::Warning("navigation mesh of '" + (gameObject() ? gameObject()->Path() : "") +
                     "' not built: " + error);
        return false;
    }
    NavigationSystem& sys = NavigationSystem::Get();
    if (m_mesh) sys.RemoveMesh(m_mesh.get());
    m_mesh = std::move(mesh);
    if (isActiveAndEnabled()) sys.AddMesh(m_mesh, agentTypeID);
    return true;
}

void NavMeshSurface::OnEnable() {
    if (!m_mesh)
        BuildNow(true);
    else
        NavigationSystem::Get().AddMesh(m_mesh, agentTypeID);
}

void NavMeshSurface::OnDisable() {
    if (NavigationSystem* sys = NavigationSystem::Find(); sys && m_mesh)
        sys->RemoveMesh(m_mesh.get());
}

NavShape NavSource::Shape() const {
    NavShape s;
    s.kind = kind;
    s.area = area;
    if (Transform* t = transform()) {
        s.center = t->position();
        s.rotation = t->rotation();
        s.size = Vec3::Scale(size, t->lossyScale());
    } else {
        s.size = size;
    }
    return s;
}

void NavWayPoints::Start() {
    std::vector<Transform*> points;
    std::vector<Transform*> open(transform()->children().begin(), transform()->children().end());
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        points.push_back(t);
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    NavigationSystem::Get().SnapWayPoints(points, tolerance, agentTypeID);
}

}  // namespace plat
