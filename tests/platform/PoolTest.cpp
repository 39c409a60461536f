/*
 * Checks the object pool through the counts it reports and through a component that records when
 * it wakes, sleeps and ticks. Pool, prefab library and engine are static, so the fixture clears
 * them around each test. A free instance is inactive, so its enable and disable counters show each
 * trip out of the pool and back.
 */
#include <gtest/gtest.h>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/SceneFile.h"

namespace plat {
namespace {

class Ticker : public Component {
  public:
    int enables = 0, disables = 0, ticks = 0, hue = 0;
    Vec3 placedAt;
    void OnEnable() override {
        ++enables;
        // Noted at the moment of waking, so a test can tell whether the pool placed the object
        // before it switched it on.
        placedAt = transform()->position();
        StartCoroutine(Tick());
    }
    void OnDisable() override { ++disables; }
    // Never ends by itself: it counts once when started and once per later frame, so a count that
    // stands still means it was stopped from outside.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        ObjectPool::Clear();
        PrefabLibrary::Clear();
        // Builds one new instance under the parent it is given; placing and waking it are left to
        // the pool.
        ObjectPool::RegisterTemplate("Coin", [](Transform* parent) {
            GameObject* o = Engine::Get().CreateObject("Coin", parent);
            o->AddComponent<Ticker>();
            return o;
        });
    }
    void TearDown() override {
        ObjectPool::Clear();
        PrefabLibrary::Clear();
        Engine::Reset();
    }
};

TEST_F(PoolTest, ADespawnedInstanceIsReusedAndPlacedBeforeItWakes) {
    GameObject* a = ObjectPool::Spawn("Coin", {1, 2, 3});
    ASSERT_NE(a, nullptr);
    auto* t = a->GetComponent<Ticker>();
    EXPECT_EQ(t->enables, 1);
    EXPECT_EQ(t->placedAt, Vec3(1, 2, 3));
    EXPECT_TRUE(ObjectPool::IsSpawned(a));
    EXPECT_EQ(ObjectPool::SpawnedCount("Coin"), 1);

    ObjectPool::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(t->disables, 1);
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 1);
    ObjectPool::Despawn(a);  // already free: nothing
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 1);

    GameObject* b = ObjectPool::Spawn("Coin", {4, 0, 0}, Quat::Euler(0, 90, 0));
    // The same object comes back, so t is still valid and its counters run on from the first use.
    EXPECT_EQ(b, a);
    EXPECT_EQ(t->enables, 2);
    EXPECT_EQ(t->placedAt, Vec3(4, 0, 0));
    EXPECT_NEAR(b->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 0);
}

TEST_F(PoolTest, DespawnStopsRoutinesAndTellsTheListeners) {
    std::vector<GameObject*> told;
    ObjectPool::AddDespawnListener([&](GameObject& o) { told.push_back(&o); });
    GameObject* a = ObjectPool::Spawn("Coin", {});
    auto* t = a->GetComponent<Ticker>();
    Engine::Get().Run(3);
    // Three more frames follow the despawn; a routine still running would push the count past this
    // value.
    const int ticks = t->ticks;
    ObjectPool::Despawn(a);
    Engine::Get().Run(3);
    EXPECT_EQ(t->ticks, ticks);
    EXPECT_EQ(t->RunningCoroutines(), 0);
    EXPECT_EQ(told, std::vector<GameObject*>{a});
}

TEST_F(PoolTest, PreloadMakesSleepingInstancesAndTemplatesComeFromFiles) {
    // Registered before the prefab is used, because its JSON names the component type and the
    // field by these strings.
    ComponentRegistry::Get().Register<Ticker>("Ticker").Field("hue", &Ticker::hue);
    PrefabLibrary::Add(
        "Gem",
        Json::parse(R"({ "name": "Gem", "components": [ { "type": "Ticker", "hue": 4 } ] })"));
    EXPECT_EQ(ObjectPool::Preload("Gem", 3), 3);
    EXPECT_EQ(ObjectPool::SpawnedCount("Gem"), 0);
    GameObject* g = ObjectPool::Spawn("Gem", {0, 1, 0});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetComponent<Ticker>()->hue, 4);
    // A single enable after Preload and Spawn shows that preloading never woke the instance.
    EXPECT_EQ(g->GetComponent<Ticker>()->enables, 1);  // slept until spawned
    EXPECT_EQ(ObjectPool::FreeCount("Gem"), 2);
    EXPECT_EQ(ObjectPool::Spawn("NoSuchTemplate", {}), nullptr);
}

TEST_F(PoolTest, InstancesGoWithTheirSceneAndObjectsNotFromThePoolAreDestroyed) {
    Engine::Get().RegisterScene(1, "Next", nullptr);
    ObjectPool::Preload("Coin", 2);
    Engine::Get().LoadScene(1);
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 0);
    // The instances went with the old scene but the template did not, so a new one can still be
    // made.
    EXPECT_NE(ObjectPool::Spawn("Coin", {}), nullptr);

    GameObject* stray = Engine::Get().CreateObject("Stray");
    // The raw pointer dangles once the object is destroyed; the Ref turns empty and can still be
    // tested.
    Ref<GameObject> ref(stray);
    ObjectPool::Despawn(stray);
    EXPECT_FALSE(ref);
}

TEST_F(PoolTest, InstancesDestroyedOutsideThePoolLeaveItsCounts) {
    // Three made and two taken leave one free. Destroying a lowers only the spawned count, and
    // returning b brings the free count to 2.
    ObjectPool::Preload("Coin", 3);
    GameObject* a = ObjectPool::Spawn("Coin", {});
    GameObject* b = ObjectPool::Spawn("Coin", {});
    EXPECT_EQ(ObjectPool::SpawnedCount("Coin"), 2);
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 1);
    Engine::Get().Destroy(a);
    EXPECT_EQ(ObjectPool::SpawnedCount("Coin"), 1);
    ObjectPool::Despawn(b);
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 2);
    // A free instance destroyed under the holder is never handed out again.
    GameObject* parked = ObjectPool::Spawn("Coin", {});
    ObjectPool::Despawn(parked);
    Engine::Get().Destroy(parked);
    // The count went 2, 1 with parked out, 2 with it back, and 1 once it was destroyed. The next
    // spawn takes that last one, and the one after it has to build.
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 1);
    GameObject* next = ObjectPool::Spawn("Coin", {1, 0, 0});
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(ObjectPool::IsSpawned(next));
    EXPECT_EQ(ObjectPool::FreeCount("Coin"), 0);
    EXPECT_NE(ObjectPool::Spawn("Coin", {}), nullptr) << "a new one is made when none is free";
    EXPECT_EQ(ObjectPool::SpawnedCount("Coin"), 2);
}

}  // namespace
}  // namespace plat
