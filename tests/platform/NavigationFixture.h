#pragma once
// Small navigation worlds for tests: floors, blocks, a built surface and
// agents on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"

namespace plat::test {

/// A floor slab whose top lies at `y`.
inline NavShape Floor(float cx, float cz, float sx, float sz, float y = 0, int area = 0) {
    NavShape s;
    s.center = {cx, y - 0.1f, cz};
    s.size = {sx, 0.2f, sz};
    s.area = area;
    return s;
}

/// An obstacle standing on the floor at `y`.
inline NavShape Block(float cx, float cz, float sx, float sz, float height = 1, float y = 0) {
    NavShape s;
    s.center = {cx, y + height * 0.5f, cz};
    s.size = {sx, height, sz};
    s.area = kNavNotWalkable;
    return s;
}

/// Points equal to within float noise of the mesh heights.
inline void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_LE(Vec3::Distance(a, b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

class NavWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    NavMeshSurface* BuildSurface(std::vector<NavShape> shapes, NavBuildSettings s = {}) {
        GameObject* obj = Engine::Get().CreateObject("Navigation");
        auto* surface = obj->AddComponent<NavMeshSurface>();
        surface->shapes = std::move(shapes);
        surface->settings = s;
        EXPECT_TRUE(surface->Build());
        return surface;
    }

    /// An agent object at `pos`; the agent is enabled at once.
    NavAgent* SpawnAgent(const std::string& name, const Vec3& pos, float speed = 3.5f,
                         float radius = 0.3f) {
        GameObject* obj = Engine::Get().CreateObject(name);
        obj->transform()->SetPosition(pos);
        CreationBatch batch;  // settings first, then OnEnable
        auto* agent = obj->AddComponent<NavAgent>();
        agent->speed = speed;
        agent->radius = radius;
        agent->acceleration = 12;
        return agent;
    }

    static void RunSeconds(float seconds) {
        Engine::Get().Run(static_cast<int>(seconds * 60 + 0.5f));
    }

    /// Runs until `done` or `seconds` pass; true when done.
    template <typename F>
    static bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Engine::Get().Step();
        }
        return done();
    }
};

}  // namespace plat::test
