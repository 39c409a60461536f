// What a movement step works out for each agent, checked against a plain
// search: its nearest neighbours, the walls it avoids and the corners ahead.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourObstacleAvoidance.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/NavigationAvoidance.h"
#include "platform/NavigationDetour.h"
#include "platform/NavigationFixture.h"

namespace plat::test {
namespace {

class NavigationStep : public NavWorldTest {};

TEST_F(NavigationStep, TheNeighboursFoundAreTheNearestEightAScanOfEveryAgentFinds) {
    BuildSurface({Floor(0, 0, 40, 40)});
    // A dense crowd in one corner and agents strewn beside it, at two
    // heights of agent; none touch, so standing still nobody is pushed.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 360; ++i) {
        const bool crowd = i < 240;
        const int k = i - 240;  // the others on a 3 m grid beside the crowd, a little off it
        const float x = crowd ? -18 + (i % 20) * 0.3f + u(rng) * 0.05f : -8 + (k % 10) * 3 + u(rng);
        const float z =
            crowd ? -18 + (i / 20) * 0.3f + u(rng) * 0.05f : -17 + (k / 10) * 3 + u(rng);
        NavAgent* a = SpawnAgent("A" + std::to_string(i), {x, 0, z}, 0, 0.05f);
        a->height = i % 7 == 0 ? 0.2f : 2;
        agents.push_back(a);
    }
    Engine::Get().Step();
    const auto& all = NavigationSystem::Get().agents();
    ASSERT_EQ(all.size(), agents.size());
    int full = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const NavAgentState& st = all[i]->state();
        const float* p = st.corridor.getPos();
        const float range = std::max(2.5f, all[i]->radius * 8);
        std::vector<std::pair<float, int>> want;
        for (size_t j = 0; j < all.size(); ++j) {
            const float* q = all[j]->state().corridor.getPos();
            const float d2 = dtVdist2DSqr(p, q);
            if (j == i || d2 > range * range) continue;
            if (std::fabs(p[1] - q[1]) >= (all[i]->height + all[j]->height) * 0.5f) continue;
            want.push_back({d2, static_cast<int>(j)});
        }
        std::sort(want.begin(), want.end());
        want.resize(std::min<size_t>(want.size(), NavAgentState::kMaxNeighbours));
        std::vector<int> got(st.neighbours, st.neighbours + st.neighbourCount), expected;
        for (const auto& w : want) expected.push_back(w.second);
        EXPECT_EQ(got, expected) << "agent " << i;
        full += st.neighbourCount == NavAgentState::kMaxNeighbours;
    }
    EXPECT_GT(full, 200);  // the crowd's agents each had more than eight in reach
}

TEST_F(NavigationStep, TheWallsNearAPointAreTheNearestTheMeshsOwnLocalSearchFinds) {
    // A room with a pillar and a counter, and a gallery 3 m above part of it
    // whose edges must not count for those below.
    auto* surface = BuildSurface({Floor(0, 0, 12, 8), Block(2, 1, 1, 1, 2.5f),
                                  Block(-3, -2, 3, 0.6f, 1), Floor(-2, 2, 6, 3, 3)});
    const NavMesh::Impl& mesh = surface->mesh()->impl();
    dtQueryFilter filter;
    mesh.MakeFilter(kNavAllAreas, filter);
    NavWallGrid grid;
    grid.Build(*mesh.nav, *mesh.query, filter);
    ASSERT_GT(grid.segmentCount(), 8);
    int compared = 0;
    for (float x = -5.5f; x <= 5.5f; x += 0.7f)
        for (float z = -3.5f; z <= 3.5f; z += 0.7f) {
            const float at[3] = {x, 0, z}, ext[3] = {0.2f, 0.5f, 0.2f};
            float p[3];
            const dtPolyRef ref = mesh.Nearest(at, ext, filter, p);
            if (!ref) continue;  // inside an obstacle
            for (const float range : {1.0f, 2.5f}) {
                dtLocalBoundary local;
                local.update(ref, p, range, mesh.query, &filter);
                NavWalls walls;
                grid.Nearest(p, range, 2, walls);
                ASSERT_EQ(walls.count, local.getSegmentCount()) << x << ", " << z;
                for (int k = 0; k < walls.count; ++k) {
                    float t;
                    const float* w = walls.segment(k);
                    const float* s = local.getSegment(k);
                    EXPECT_NEAR(dtDistancePtSegSqr2D(p, w, w + 3, t),
                                dtDistancePtSegSqr2D(p, s, s + 3, t), 1e-5f)
                        << x << ", " << z << " wall " << k;
                }
                ++compared;
            }
        }
    EXPECT_GT(compared, 100);
}

TEST_F(NavigationStep, TheCornersKeptForAWalkerLieOnTheWayAFreshSearchFinds) {
    // An L: along a hall, round a block at its end and up a side corridor,
    // with a second walker coming the other way to push it off its line.
    BuildSurface({Floor(0, 0, 20, 4), Floor(8, 6, 4, 10), Block(4, 1, 1, 2)});
    NavAgent* walker = SpawnAgent("Walker", {-9, 0, 0}, 3);
    NavAgent* other = SpawnAgent("Other", {8, 0, 10}, 3);
    ASSERT_TRUE(walker->SetDestination({8, 0, 10}));
    ASSERT_TRUE(other->SetDestination({-9, 0, 0}));
    int frames = 0;
    while (walker->hasPath() && frames < 60 * 20) {
        Engine::Get().Step();
        ++frames;
        if (!walker->hasPath()) break;
        // The kept corners lie on the way a fresh search gives (a corner in
        // line with the next may be kept where a search from here drops it),
        // none behind the walker or further to one side than it may stray.
        const std::vector<Vec3> kept = walker->PathCorners(4);
        const std::vector<Vec3> fresh = walker->PathCorners(32);
        ASSERT_GE(fresh.size(), 2u);
        ASSERT_GE(kept.size(), 2u);
        const Vec3 p = kept[0], ahead = kept[1] - p, way = fresh[1] - p;
        EXPECT_GE(ahead.x * way.x + ahead.z * way.z, 0)
            << "frame " << frames << ": a corner behind";
        for (size_t k = 1; k < kept.size(); ++k) {
            float nearest = 1e9f;
            for (size_t f = 1; f < fresh.size(); ++f) {
                float t;
                const float a[3] = {fresh[f - 1].x, 0, fresh[f - 1].z},
                            b[3] = {fresh[f].x, 0, fresh[f].z}, q[3] = {kept[k].x, 0, kept[k].z};
                nearest = std::min(nearest, std::sqrt(dtDistancePtSegSqr2D(q, a, b, t)));
            }
            EXPECT_LT(nearest, NavAgentState::kCornerLine) << "frame " << frames << " corner " << k;
        }
    }
    EXPECT_FALSE(walker->hasPath());
    ExpectNear(walker->transform()->position(), {8, 0, 10}, 0.05f);
}

TEST_F(NavigationStep, AStepThatEndsBetweenTwoTilesCrossesIntoTheNextOne) {
    // A floor as wide as a bank's, many tiles across: each tile's vertices
    // are rounded from its own corner, so two neighbours' shared border can
    // lie a few ulps apart, and a point between them is in neither polygon.
    auto* surface = BuildSurface({Floor(-13.5f, 5.5f, 121, 13)});
    const NavMesh::Impl& mesh = surface->mesh()->impl();
    dtQueryFilter filter;
    mesh.MakeFilter(kNavAllAreas, filter);
    const dtNavMesh& nav = *mesh.nav;
    struct Side {
        dtPolyRef ref = 0;
        float verts[DT_VERTS_PER_POLYGON * 3];
        int count = 0;
        float minX = 0, maxX = 0;
    };
    auto polyAt = [&](const float* p) {
        Side s;
        float near[3];
        const float ext[3] = {0.05f, 0.5f, 0.05f};
        s.ref = mesh.Nearest(p, ext, filter, near);
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (!s.ref || dtStatusFailed(nav.getTileAndPolyByRef(s.ref, &tile, &poly))) return s;
        s.count = poly->vertCount;
        s.minX = 1e9f;
        s.maxX = -1e9f;
        for (int i = 0; i < s.count; ++i) {
            dtVcopy(&s.verts[i * 3], &tile->verts[poly->verts[i] * 3]);
            s.minX = std::min(s.minX, s.verts[i * 3]);
            s.maxX = std::max(s.maxX, s.verts[i * 3]);
        }
        return s;
    };
    // The first border along x whose two sides leave room for a point
    // between them.
    const float tileWidth = mesh.settings.tileSize * mesh.settings.cellSize;
    const float z = 5.5f;
    Side left, right;
    float gapX = 0;
    for (float x = nav.getParams()->orig[0] + tileWidth; x < 45 && !gapX; x += tileWidth) {
        const float a[3] = {x - 0.5f, 0, z}, b[3] = {x + 0.5f, 0, z};
        left = polyAt(a);
        right = polyAt(b);
        if (!left.ref || !right.ref || left.ref == right.ref) continue;
        const float between = std::nextafter(left.maxX, 1e9f);
        if (between < right.minX) gapX = between;
    }
    ASSERT_NE(gapX, 0) << "no border between tiles with room for a point";
    const float start[3] = {left.maxX - 0.04f, 0, z}, step[3] = {gapX, 0, z - 0.005f};
    ASSERT_FALSE(dtPointInPolygon(step, left.verts, left.count));
    ASSERT_FALSE(dtPointInPolygon(step, right.verts, right.count));

    // A walker whose step ends there goes on into the next tile, where the
    // step ends: neither left where it stood (the same step again each frame
    // holds it there for good) nor thrown onto the nearest wall.
    NavCorridor corridor(16);
    corridor.reset(left.ref, start);
    ASSERT_TRUE(corridor.movePosition(step, mesh.query, &filter));
    EXPECT_GE(corridor.getPos()[0], right.minX);
    EXPECT_LT(dtVdist2D(corridor.getPos(), step), 0.002f)
        << "at (" << corridor.getPos()[0] << ", " << corridor.getPos()[2] << ")";
    EXPECT_EQ(corridor.getFirstPoly(), right.ref);
}

TEST_F(NavigationStep, AvoidanceSampledAsDenselyAtEveryLevelPicksWhatDetoursSamplerPicks) {
    // Random scenes of up to eight neighbours and eight walls around an
    // agent; the scoring and the pattern are Detour's, the order the
    // candidates are scored in and where scoring stops are not.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    dtObstacleAvoidanceQuery* detour = dtAllocObstacleAvoidanceQuery();
    detour->init(NavAvoidance::kMaxCircles, NavAvoidance::kMaxSegments);
    NavAvoidance ours;
    int compared = 0, differ = 0;
    for (int scene = 0; scene < 2000; ++scene) {
        const float pos[3] = {u(rng), 0, u(rng)};
        const float speed = 1.5f + u(rng);
        const float dvel[3] = {u(rng) * speed, 0, u(rng) * speed};
        const float vel[3] = {dvel[0] * 0.5f + u(rng) * 0.3f, 0, dvel[2] * 0.5f + u(rng) * 0.3f};
        detour->reset();
        ours.Reset();
        const int circles = scene % 9, walls = (scene / 9) % 9;
        for (int k = 0; k < circles; ++k) {
            const float p[3] = {pos[0] + u(rng) * 2.5f, u(rng) * 0.05f, pos[2] + u(rng) * 2.5f};
            const float v[3] = {u(rng) * 2, 0, u(rng) * 2}, d[3] = {u(rng) * 2, 0, u(rng) * 2};
            detour->addCircle(p, 0.3f, v, d);
            ours.AddCircle(p, 0.3f, v, d);
        }
        for (int k = 0; k < walls; ++k) {
            float p[3] = {pos[0] + u(rng) * 2.5f, 0, pos[2] + u(rng) * 2.5f};
            const float q[3] = {p[0] + u(rng) * 3, 0, p[2] + u(rng) * 3};
            if (k == 0 && scene % 5 == 0) {
                // One the agent touches.
                p[0] = pos[0];
                p[2] = pos[2];
            }
            detour->addSegment(p, q);
            ours.AddSegment(p, q);
        }
        for (const auto& [divs, rings, depth] :
             {std::tuple{7, 2, 3}, std::tuple{5, 2, 2}, std::tuple{9, 3, 2}}) {
            dtObstacleAvoidanceParams dp{};
            dp.velBias = 0.4f;
            dp.weightDesVel = 2.0f;
            dp.weightCurVel = 0.75f;
            dp.weightSide = 0.75f;
            dp.weightToi = 2.5f;
            dp.horizTime = 2.5f;
            dp.gridSize = 33;
            dp.adaptiveDivs = static_cast<unsigned char>(divs);
            dp.adaptiveRings = static_cast<unsigned char>(rings);
            dp.adaptiveDepth = static_cast<unsigned char>(depth);
            NavAvoidParams op;
            op.divs = divs;
            op.rings = op.fineRings = rings;
            op.depth = depth;
            float want[3], got[3];
            const float vmax = std::sqrt(dtVdot2D(dvel, dvel));
            detour->sampleVelocityAdaptive(pos, 0.3f, vmax, vel, dvel, want, &dp);
            ours.Sample(pos, 0.3f, vmax, vel, dvel, got, op);
            ++compared;
            if (want[0] != got[0] || want[2] != got[2]) {
                ++differ;
                ADD_FAILURE() << "scene " << scene << " (" << divs << ", " << rings << ", " << depth
                              << "): Detour " << want[0] << ", " << want[2] << "; ours " << got[0]
                              << ", " << got[2];
                if (differ > 10) break;
            }
        }
        if (differ > 10) break;
    }
    dtFreeObstacleAvoidanceQuery(detour);
    EXPECT_EQ(compared, 6000);
}

}  // namespace
}  // namespace plat::test
