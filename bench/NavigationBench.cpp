// Navigation: mesh build time per world, path queries per second
// (items_per_second), and the cost of one frame of agent movement at 5 to 500
// agents across a bank, and at 50, 200 and 500 crowded into one room, with
// the cost per agent beside each.
//
// The worlds are stand-in bank layouts of each world's size (rooms behind
// walls with doors, counters and desks, a street of road area in front)
// until the authored world scenes carry their floors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"

namespace {

using plat::NavShape;
using plat::Vec3;

struct WorldSize {
    const char* name;
    float width, depth;
    int cols, rows;
};
// Banks 1 to 4 and an event scene.
const WorldSize kWorlds[] = {
    {"bank1", 40, 30, 3, 2}, {"bank2", 50, 36, 4, 2}, {"bank3", 60, 40, 4, 3},
    {"bank4", 72, 48, 5, 3}, {"event", 56, 40, 4, 2},
};

NavShape Slab(float cx, float cz, float sx, float sz, int area = 0) {
    NavShape s;
    s.center = {cx, -0.1f, cz};
    s.size = {sx, 0.2f, sz};
    s.area = area;
    return s;
}

NavShape Wall(float cx, float cz, float sx, float sz, float height = 3) {
    NavShape s;
    s.center = {cx, height * 0.5f, cz};
    s.size = {sx, height, sz};
    s.area = plat::kNavNotWalkable;
    return s;
}

std::vector<NavShape> BankLayout(const WorldSize& w) {
    std::vector<NavShape> out;
    out.push_back(Slab(0, 0, w.width, w.depth));
    out.push_back(Slab(0, -w.depth / 2 - 4, w.width, 8, 1));  // street and parking, road area
    const float roomW = w.width / w.cols, roomD = w.depth / w.rows, door = 2;
    // Walls between rooms, each with a door in its middle.
    for (int c = 1; c < w.cols; ++c) {
        float x = -w.width / 2 + c * roomW;
        for (int r = 0; r < w.rows; ++r) {
            float z0 = -w.depth / 2 + r * roomD, len = (roomD - door) / 2;
            out.push_back(Wall(x, z0 + len / 2, 0.2f, len));
            out.push_back(Wall(x, z0 + roomD - len / 2, 0.2f, len));
        }
    }
    for (int r = 1; r < w.rows; ++r) {
        float z = -w.depth / 2 + r * roomD;
        for (int c = 0; c < w.cols; ++c) {
            float x0 = -w.width / 2 + c * roomW, len = (roomW - door) / 2;
            out.push_back(Wall(x0 + len / 2, z, len, 0.2f));
            out.push_back(Wall(x0 + roomW - len / 2, z, len, 0.2f));
        }
    }
    // A counter and four desks per room.
    for (int c = 0; c < w.cols; ++c)
        for (int r = 0; r < w.rows; ++r) {
            float cx = -w.width / 2 + (c + 0.5f) * roomW, cz = -w.depth / 2 + (r + 0.5f) * roomD;
            out.push_back(Wall(cx, cz + roomD * 0.25f, roomW * 0.5f, 0.8f, 1.1f));
            for (int d = 0; d < 4; ++d)
                out.push_back(Wall(cx - roomW * 0.3f + d * roomW * 0.2f, cz - roomD * 0.2f, 1.2f,
                                   0.6f, 0.8f));
        }
    return out;
}

/// Random points on the mesh surface.
std::vector<Vec3> SurfacePoints(const plat::NavMesh& mesh, int count, unsigned seed) {
    auto tris = mesh.Triangles();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        const auto& t = tris[rng() % tris.size()];
        float a = u(rng), b = u(rng);
        if (a + b > 1) a = 1 - a, b = 1 - b;
        out.push_back(t.a + (t.b - t.a) * a + (t.c - t.a) * b);
    }
    return out;
}

void BM_MeshBuild(benchmark::State& state) {
    const WorldSize& w = kWorlds[state.range(0)];
    auto shapes = BankLayout(w);
    std::shared_ptr<plat::NavMesh> mesh;
    for (auto _ : state) {
        plat::NavMesh::ClearCache();
        mesh = plat::NavMesh::Build(shapes, {});
        benchmark::DoNotOptimize(mesh.get());
    }
    state.SetLabel(std::string(w.name) + ", " + std::to_string(mesh ? mesh->tileCount() : 0) +
                   " tiles, " + std::to_string(mesh ? mesh->polyCount() : 0) + " polygons");
}
BENCHMARK(BM_MeshBuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
    auto mesh = plat::NavMesh::Build(BankLayout(kWorlds[3]), {});
    auto points = SurfacePoints(*mesh, 512, 7);
    size_t i = 0;
    plat::NavPath path;
    int complete = 0;
    for (auto _ : state) {
        mesh->CalculatePath(points[i % points.size()], points[(i * 7 + 3) % points.size()],
                            plat::kNavAllAreas, path);
        complete += path.status == plat::NavPathStatus::Complete;
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["complete"] = benchmark::Counter(complete, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathQuery);

void BM_AgentFrame(benchmark::State& state) {
    plat::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    auto* surface =
        plat::Engine::Get().CreateObject("Navigation")->AddComponent<plat::NavMeshSurface>();
    surface->shapes = BankLayout(kWorlds[3]);
    surface->Build();
    auto points = SurfacePoints(*surface->mesh(), 4096, 11);
    const bool crowded = state.range(1) != 0;
    if (crowded) {
        // A queue's worth of space: every start and goal in one 12 m square.
        const Vec3 centre = points[0];
        std::erase_if(points, [&](const Vec3& p) {
            return std::fabs(p.x - centre.x) > 6 || std::fabs(p.z - centre.z) > 6;
        });
    }
    std::vector<plat::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        plat::GameObject* obj = plat::Engine::Get().CreateObject("Agent" + std::to_string(i));
        obj->transform()->SetPosition(points[i % points.size()]);
        plat::CreationBatch batch;
        auto* a = obj->AddComponent<plat::NavAgent>();
        a->speed = 2 + (i % 5) * 0.5f;
        a->radius = 0.3f;
        a->avoidancePriority = 10 + i % 90;
        agents.push_back(a);
    }
    size_t next = count;
    auto retarget = [&] {
        for (plat::NavAgent* a : agents)
            if (!a->hasPath()) a->SetDestination(points[next++ % points.size()]);
    };
    retarget();
    for (auto _ : state) {
        plat::Engine::Get().Step();
        state.PauseTiming();
        retarget();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(count) + (crowded ? " agents in 12 m x 12 m" : " agents") +
                   (count >= 50 ? "; goal: per_agent flat from 50 to 500" : ""));
    if (count == 200) state.counters["goal_us"] = 500;  // 200 walking agents under 0.5 ms
    // The cost of one agent's step; the goal is that it stays flat from 50 to 500.
    state.counters["per_agent"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    plat::Engine::Reset();
}
BENCHMARK(BM_AgentFrame)
    ->Args({5, 0})
    ->Args({30, 0})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({500, 0})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
