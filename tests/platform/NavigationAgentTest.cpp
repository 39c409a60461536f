/*
 * Drives navigation agents through real engine frames and checks where they end up, how fast they
 * move and how they treat each other. Tests build a floor mesh in the fixture, spawn agents on it,
 * give them destinations and then step until a condition holds or a time limit passes. An agent
 * links three things: its transform, its own simulated position and its path; much of the file
 * checks how changing one affects the others. The first fixture has room for single walkers, while
 * the second is a narrow corridor where agents must deal with one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/NavigationFixture.h"

namespace plat::test {
namespace {

// The hall covers x -10 to 10 and z -2 to 2, the platform continues it to x 20 at height 0.2, and
// the island covers z 5 to 7. The gap of 3 to the island is not walkable, so no path reaches it
// from the hall.
class NavigationAgent : public NavWorldTest {
  protected:
    void SetUp() override {
        // The base fixture's setup runs first, as the surface is built into the world it prepares.
        NavWorldTest::SetUp();
        // A 20 x 4 hall with a raised platform at its east end and an
        // island to the north.
        surface = BuildSurface({Floor(0, 0, 20, 4), Floor(15, 0, 10, 4, 0.2f), Floor(0, 6, 4, 2)});
    }
    // Kept so that a test can switch the whole mesh off and on.
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavigationAgent, EnablingSnapsToTheMeshAndWritesTheObject) {
    // A seat 0.45 above the floor: the agent lands on the floor below it.
    NavAgent* agent = SpawnAgent("Teller", {2, 0.45f, 1});
    ASSERT_TRUE(agent->isOnNavMesh());
    ExpectNear(agent->transform()->position(), {2, 0, 1});
    EXPECT_EQ(agent->nextPosition(), agent->transform()->position());

    // Far from any floor it stays off the mesh, where it was put.
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so the old one is put back as soon as the
    // spawn is done. The single warning expected below therefore comes from spawning, not from the
    // refused SetDestination.
    auto old = Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    NavAgent* lost = SpawnAgent("Lost", {0, 0, 8});
    Log::SetSink(old);
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_EQ(lost->transform()->position(), (Vec3{0, 0, 8}));
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Lost"), std::string::npos);
}

// An agent is on the mesh only while its own flag and its object's active state are both on.
// Losing either removes it from the system's list, and coming back does not restore its path.
TEST_F(NavigationAgent, EnabledFlagAndActiveObjectBothCount) {
    NavAgent* agent = SpawnAgent("Customer", {-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());  // disabling forgot the path

    // Enabling the agent of an inactive object does not put it on the mesh.
    agent->gameObject()->SetActive(false);
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(NavigationSystem::Get().agents().empty());
    agent->gameObject()->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
}

// Spawning order does not matter: an agent enabled without a mesh stays where it is and is placed
// once a surface appears, here dropping from 0.3 to the floor. When the surface goes, the agent
// leaves the mesh as well.
TEST_F(NavigationAgent, AgentsWaitForTheirMeshAndLeaveWithIt) {
    surface->SetEnabled(false);
    NavAgent* agent = SpawnAgent("Early", {1, 0.3f, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    surface->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().y, 0, 1e-4f);
    surface->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavigationAgent, WalksAtItsSpeedAndStopsOnTheTarget) {
    NavAgent* agent = SpawnAgent("Walker", {-8, 0, 0}, 2.0f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 1}));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    RunSeconds(2);
    // Two seconds at 2 units a second, less the start-up at acceleration 12.
    float travelled = agent->transform()->position().x + 8;
    // Reaching speed v at acceleration a costs v * v / (2 * a) of distance compared with full
    // speed from the start: 4 / 24 = 0.17, so about 3.83 is covered.
    EXPECT_NEAR(travelled, 4 - 2.0f * 2.0f / (2 * 12), 0.05f);
    EXPECT_NEAR(Vec3::Distance(agent->velocity(), {}), 2, 1e-3f);
    // Having no path left is the sign of arrival used throughout; it comes together with a
    // velocity of exactly zero.
    EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10));
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), {8, 0, 1}), 0.02f);
    EXPECT_EQ(Vec3::Distance(agent->velocity(), {}), 0);
}

TEST_F(NavigationAgent, FollowsTheSurfaceOntoThePlatform) {
    NavAgent* agent = SpawnAgent("Climber", {5, 0, 0}, 3);
    ASSERT_TRUE(agent->SetDestination({15, 0.2f, 0}));
    ASSERT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10));
    // Near a step the surface may read one cell height high.
    EXPECT_NEAR(agent->transform()->position().y, 0.2f, 0.021f);
}

TEST_F(NavigationAgent, StopKeepsThePathAndGoResumesIt) {
    NavAgent* agent = SpawnAgent("Forklift", {-8, 0, 0}, 3);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunSeconds(1);
    // Stopping is a flag beside the path, not a change to it: the agent brakes from 3 to 0 and
    // keeps its route, so clearing the flag is enough to go on.
    agent->isStopped = true;
    RunSeconds(1);  // brakes within a quarter second at acceleration 12
    float x = agent->transform()->position().x;
    RunSeconds(1);
    // Compared exactly, since a halted agent must not creep at all.
    EXPECT_EQ(agent->transform()->position().x, x);
    EXPECT_TRUE(agent->hasPath());
    // A new destination does not release the stop.
    ASSERT_TRUE(agent->SetDestination({8, 0, 1}));
    RunSeconds(0.5f);
    EXPECT_EQ(agent->transform()->position().x, x);
    agent->isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10));
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), {8, 0, 1}), 0.02f);
}

// Writing the transform from outside counts as a teleport. The agent's simulated position is
// snapped to the floor by the time it is read, without a frame in between, and path and velocity
// are dropped so that it does not walk back. The transform itself is checked against the floor
// only after frames have run.
TEST_F(NavigationAgent, PlacingTheObjectTeleportsTheAgent) {
    NavAgent* agent = SpawnAgent("Car", {-8, 0, 0}, 3);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunSeconds(0.5f);
    agent->transform()->SetPosition({0, 0.3f, 1.5f});
    ExpectNear(agent->nextPosition(), {0, 0, 1.5f});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(Vec3::Distance(agent->velocity(), {}), 0);
    RunSeconds(0.5f);
    ExpectNear(agent->transform()->position(), {0, 0, 1.5f});

    // A path asked for right after the placement starts from the new place.
    agent->transform()->SetPosition({-6, 0, -1});
    NavPath path;
    // No frame runs between the placement and this call, so the agent has to notice its new
    // position here, or the first corner would be the old place.
    ASSERT_TRUE(agent->CalculatePath({6, 0, -1}, path));
    ExpectNear(path.corners.front(), {-6, 0, -1});
}

// Both start at x -9 with equal speed and acceleration. Slow walks one second at normal scale,
// then Fast walks 15 frames at scale 4, each worth 2 / 30 s, which is also one second, so the two
// distances must agree.
TEST_F(NavigationAgent, MovesInScaledTime) {
    NavAgent* fast = SpawnAgent("Fast", {-9, 0, -1}, 2);
    NavAgent* slow = SpawnAgent("Slow", {-9, 0, 1}, 2);
    ASSERT_TRUE(slow->SetDestination({9, 0, 1}));
    RunSeconds(1);
    float slowDone = slow->transform()->position().x;
    ASSERT_TRUE(fast->SetDestination({9, 0, -1}));
    slow->isStopped = true;
    Engine::Get().SetTimeScale(4);  // each frame is two steps of 1/30 s
    Engine::Get().Run(15);
    EXPECT_NEAR(fast->transform()->position().x, slowDone, 0.03f);

    // At scale 0 frames still run but no agent time passes, so even the last bits of the position
    // must stay.
    Engine::Get().SetTimeScale(0);
    Vec3 frozen = fast->transform()->position();
    RunSeconds(1);
    EXPECT_EQ(fast->transform()->position(), frozen);
}

TEST_F(NavigationAgent, FacesItsVelocityUnlessTurnedOff) {
    NavAgent* turning = SpawnAgent("Turning", {0, 0, -1}, 2);
    NavAgent* fixed = SpawnAgent("Fixed", {0, 0, 1}, 2);
    fixed->updateRotation = false;
    fixed->transform()->SetRotation(Quat::Euler(0, 30, 0));
    // The turn from yaw 0 to 90 takes one second at this rate, so the first check catches it
    // halfway and the second finds it finished.
    turning->angularSpeed = 90;
    ASSERT_TRUE(turning->SetDestination({8, 0, -1}));  // due east: yaw 90
    ASSERT_TRUE(fixed->SetDestination({8, 0, 1}));
    RunSeconds(0.5f);
    float yaw = turning->transform()->eulerAngles().y;
    EXPECT_NEAR(yaw, 45, 1.5f);  // 90 degrees a second for half a second
    RunSeconds(1);
    EXPECT_NEAR(turning->transform()->eulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(fixed->transform()->eulerAngles().y, 30, 1e-3f);

    // Standing still, a turning agent leaves the facing its code gave it.
    ASSERT_TRUE(RunUntil([&] { return !turning->hasPath(); }, 10));
    turning->transform()->SetRotation(Quat::Euler(0, 200, 0));
    RunSeconds(0.5f);
    EXPECT_NEAR(turning->transform()->eulerAngles().y, 200, 1e-3f);
}

TEST_F(NavigationAgent, SetPathChecksItsPathAndReleasesTheStop) {
    NavAgent* agent = SpawnAgent("Guard", {-8, 0, 0}, 3);
    NavPath path;
    ASSERT_TRUE(agent->CalculatePath({8, 0, 0}, path));
    agent->isStopped = true;
    NavPath invalid;
    // A default path has no route in it. A refused path must leave the agent as it was, stop flag
    // included.
    EXPECT_FALSE(agent->SetPath(invalid));
    EXPECT_TRUE(agent->isStopped);
    // A path of another mesh is refused.
    std::string err;
    // The other mesh has the same hall floor, so the foreign path's ends would fit here too. It is
    // refused because it belongs to another mesh, not because of where it leads.
    auto other = NavMesh::Build(std::vector<NavShape>{Floor(0, 0, 20, 4)}, {}, &err);
    NavPath foreign;
    ASSERT_TRUE(other->CalculatePath({-8, 0, 0}, {8, 0, 0}, kNavAllAreas, foreign));
    EXPECT_FALSE(agent->SetPath(foreign));
    // Unlike SetDestination, which leaves a stopped agent standing, an accepted SetPath also
    // clears the stop.
    ASSERT_TRUE(agent->SetPath(path));
    EXPECT_FALSE(agent->isStopped);
    EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 10));
}

// SetDestination still returns true when the target cannot be reached, so callers have to look at
// pathStatus to tell. The hall ends at z 2 and the mesh keeps 0.3 away from edges, so the walk
// ends near 2 - 0.3 = 1.7.
TEST_F(NavigationAgent, PartialDestinationsWalkAsFarAsTheMeshGoes) {
    NavAgent* agent = SpawnAgent("Robber", {0, 0, 0}, 3);
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));  // on the island
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(RunUntil([&] { return !agent->hasPath(); }, 5));
    EXPECT_NEAR(agent->transform()->position().z, 1.7f, 0.06f);
}

// The floor covers x -12 to 12 and z -1.5 to 1.5. The mesh stays 0.3 inside the edges, so agents'
// centres keep to z -1.2 to 1.2.
class NavigationCrowd : public NavWorldTest {
  protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        BuildSurface({Floor(0, 0, 24, 3)});  // a corridor 3 wide, 2.4 walkable
    }
};

TEST_F(NavigationCrowd, TwoAgentsCrossingACorridorBothArrive) {
    NavAgent* east = SpawnAgent("East", {-10, 0, 0}, 2, 0.4f);
    NavAgent* west = SpawnAgent("West", {10, 0, 0}, 2, 0.4f);
    ASSERT_TRUE(east->SetDestination({10, 0, 0}));
    ASSERT_TRUE(west->SetDestination({-10, 0, 0}));
    float closest = 1e9f;
    bool done = RunUntil(
        [&] {
            closest = std::min(closest, Vec3::Distance(east->nextPosition(), west->nextPosition()));
            return !east->hasPath() && !west->hasPath();
        },
        20);
    EXPECT_TRUE(done);
    EXPECT_LT(Vec3::Distance(east->transform()->position(), {10, 0, 0}), 0.15f);
    EXPECT_LT(Vec3::Distance(west->transform()->position(), {-10, 0, 0}), 0.15f);
    EXPECT_GT(closest, 0.7f);  // they passed without walking through each other
}

TEST_F(NavigationCrowd, AMoreImportantAgentIsNotPushedAside) {
    NavAgent* guard = SpawnAgent("Guard", {-10, 0, 0}, 2, 0.4f);
    NavAgent* customer = SpawnAgent("Customer", {10, 0, 0}, 2, 0.4f);
    // A lower number is more important: the agent with 10 keeps its line and the one with 90 does
    // all the giving way.
    guard->avoidancePriority = 10;
    customer->avoidancePriority = 90;
    ASSERT_TRUE(guard->SetDestination({10, 0, 0}));
    ASSERT_TRUE(customer->SetDestination({-10, 0, 0}));
    float guardDrift = 0, customerDrift = 0;
    bool done = RunUntil(
        [&] {
            guardDrift = std::max(guardDrift, std::fabs(guard->nextPosition().z));
            customerDrift = std::max(customerDrift, std::fabs(customer->nextPosition().z));
            return !guard->hasPath() && !customer->hasPath();
        },
        20);
    EXPECT_TRUE(done);
    EXPECT_LT(guardDrift, 1e-3f);
    EXPECT_GT(customerDrift, 0.5f);

    // A standing agent of lower priority is pushed out of the way as well.
    NavAgent* idler = SpawnAgent("Idler", {0, 0, 0}, 2, 0.4f);
    idler->avoidancePriority = 90;
    // The customer has finished at x -10, behind this new start, so only the idler stands between
    // the guard and its target.
    guard->transform()->SetPosition({-6, 0, 0});
    ASSERT_TRUE(guard->SetDestination({6, 0, 0}));
    // Reset so that the second walk is judged on its own.
    guardDrift = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
            guardDrift = std::max(guardDrift, std::fabs(guard->nextPosition().z));
            return !guard->hasPath();
        },
        20));
    EXPECT_LT(guardDrift, 1e-3f);
    // The idler has no path of its own, yet it has to move sideways to let the guard keep its
    // line.
    EXPECT_GT(std::fabs(idler->nextPosition().z), 0.5f);
}

// The agent walks towards +x, so a larger x in LateUpdate than in Update of the same frame shows
// that it moved between the two. The equality after the run shows that nothing moves it later in
// the frame, so a LateUpdate sees final positions.
TEST_F(NavigationCrowd, AgentsAreSteppedAfterRoutinesAndBeforeLateUpdate) {
    struct Probe : Component {
        NavAgent* agent = nullptr;
        float atUpdate = 0, atLate = 0;
        void Update() override { atUpdate = agent->transform()->position().x; }
        void LateUpdate() override { atLate = agent->transform()->position().x; }
    };
    NavAgent* agent = SpawnAgent("Walker", {-10, 0, 0}, 2);
    auto* probe = Engine::Get().CreateObject("Probe")->AddComponent<Probe>();
    // Set before any frame runs, because the probe's Update uses the pointer without a check.
    probe->agent = agent;
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    Engine::Get().Run(10);
    EXPECT_LT(probe->atUpdate, probe->atLate);
    EXPECT_EQ(probe->atLate, agent->transform()->position().x);
}

// The grid has 50 columns and 6 rows, with i / 50 being whole-number division: i = 73 gives column
// 23 and row 1, so x is -0.88 and z is -0.6. Spacings of 0.44 and 0.4 exceed two radii of 0.15, so
// no agents overlap at the start. Each one heads for its mirror image in x, which sends two
// streams through each other.
TEST_F(NavigationCrowd, HundredsOfAgentsWalkTogether) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        float x = -11 + (i % 50) * 0.44f;
        float z = -1 + (i / 50) * 0.4f;
        NavAgent* a = SpawnAgent("A" + std::to_string(i), {x, 0, z}, 2, 0.15f);
        a->avoidancePriority = 10 + i % 80;
        agents.push_back(a);
    }
    for (NavAgent* a : agents) {
        ASSERT_TRUE(a->isOnNavMesh());
        Vec3 p = a->transform()->position();
        ASSERT_TRUE(a->SetDestination({-p.x, 0, p.z}));
    }
    RunSeconds(3);
    int moved = 0;
    for (NavAgent* a : agents) {
        Vec3 p = a->transform()->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        EXPECT_LE(std::fabs(p.z), 1.21f);  // still on the corridor floor
        // Agents near the middle have short walks and may already have arrived, so a finished path
        // counts as well. The limit of 250 lets up to 49 stand still at that instant.
        if (a->velocity().Length() > 0 || !a->hasPath()) ++moved;
    }
    EXPECT_GT(moved, 250);
}

TEST_F(NavigationCrowd, WayPointsAreSnappedAndStrayOnesReported) {
    std::vector<std::string> warnings;
    auto old = Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    GameObject* group = Engine::Get().CreateObject("Points");
    GameObject* onFloor = Engine::Get().CreateObject("Desk", group->transform());
    GameObject* stray = Engine::Get().CreateObject("Chair", onFloor->transform());
    GameObject* lost = Engine::Get().CreateObject("Roof", group->transform());
    onFloor->transform()->SetPosition({1, 0.02f, 0.5f});
    // Set after the desk, because this is the desk's child and would be carried along if its
    // parent were placed later.
    stray->transform()->SetPosition({2, 0, 1.5f});  // inside the edge band
    lost->transform()->SetPosition({0, 10, 0});
    group->AddComponent<NavWayPoints>();
    Engine::Get().Step();
    Log::SetSink(old);
    ExpectNear(onFloor->transform()->position(), {1, 0, 0.5f});
    EXPECT_NEAR(stray->transform()->position().z, 1.2f, 0.06f);
    EXPECT_EQ(lost->transform()->position(), (Vec3{0, 10, 0}));
    // The desk's shift of 0.02 passes silently. The chair is moved from z 1.5 to about 1.2 and
    // reported, while the roof point finds no floor, is reported and stays put.
    ASSERT_EQ(warnings.size(), 2u);
    std::string all = warnings[0] + warnings[1];
    // Reports name the full path from the root, which tells apart objects sharing a name.
    EXPECT_NE(all.find("Points/Desk/Chair"), std::string::npos);
    EXPECT_NE(all.find("Points/Roof"), std::string::npos);
}

// The radii add up to 1.6, so the walker is halted well before the blocker's centre; unhindered it
// would have passed x 1 within the four seconds. Being held for a while lets it through without
// moving the blocker, and such a wait is not counted as a stall.
TEST_F(NavigationCrowd, AWalkerHeldUpByOthersPassesThroughThemAfterAWhile) {
    // A more important agent as wide as the corridor stands in the way.
    NavAgent* block = SpawnAgent("Block", {0, 0, 0}, 2, 1.2f);
    block->avoidancePriority = 0;
    NavAgent* walker = SpawnAgent("Walker", {-6, 0, 0}, 2, 0.4f);
    ASSERT_TRUE(walker->SetDestination({6, 0, 0}));
    RunSeconds(4);  // walked up and held
    EXPECT_LT(walker->nextPosition().x, -1);
    EXPECT_TRUE(RunUntil([&] { return !walker->hasPath(); }, 15));
    ExpectNear(walker->transform()->position(), {6, 0, 0}, 0.15f);
    ExpectNear(block->transform()->position(), {0, 0, 0});
    EXPECT_EQ(NavigationSystem::Get().stallCount(), 0);
}

// A stall is an agent that has a path and is not told to stop but gets nowhere. It is reported
// once stallSeconds have passed, which the two runs here bracket between 9.5 and 10.5 seconds.
TEST_F(NavigationCrowd, AWalkerStandingShortOfItsTargetIsReportedOnceWithWhereItStoodAndWent) {
    NavAgent* walker = SpawnAgent("Walker", {-10, 0, 0}, 2, 0.4f);
    walker->acceleration = 0;  // cannot get going
    ASSERT_TRUE(walker->SetDestination({10, 0, 0}));
    // Told to wait: not a stall, however long.
    NavAgent* waiter = SpawnAgent("Waiter", {8, 0, 0}, 2, 0.4f);
    ASSERT_TRUE(waiter->SetDestination({11, 0, 0}));
    waiter->isStopped = true;

    NavigationSystem& nav = NavigationSystem::Get();
    RunSeconds(9.5f);
    EXPECT_EQ(nav.stallCount(), 0);
    RunSeconds(1);
    ASSERT_EQ(nav.stallCount(), 1);
    ASSERT_EQ(nav.stalls().size(), 1u);
    const NavStall& stall = nav.stalls()[0];
    EXPECT_EQ(stall.agent, "Walker");
    ExpectNear(stall.position, {-10, 0, 0});
    ExpectNear(stall.target, {10, 0, 0});
    // Copied now, because the record goes on counting while the stall lasts and the later
    // comparison needs the earlier value.
    const float first = stall.seconds;
    EXPECT_GT(first, nav.stallSeconds);
    RunSeconds(2);
    EXPECT_EQ(nav.stallCount(), 1);  // the same stall, lasting longer
    EXPECT_GT(nav.stalls()[0].seconds, first + 1.5f);

    // Once it can move it walks on and arrives; nothing new is reported.
    walker->acceleration = 12;
    EXPECT_TRUE(RunUntil([&] { return !walker->hasPath(); }, 15));
    ExpectNear(walker->transform()->position(), {10, 0, 0}, 0.15f);
    // The count stays at 1 after arrival: it tells how many stalls have happened, not how many
    // agents are stuck at the moment.
    EXPECT_EQ(nav.stallCount(), 1);
}

}  // namespace
}  // namespace plat::test
