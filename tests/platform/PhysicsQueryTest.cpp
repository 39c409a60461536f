#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace plat {
namespace {

class PhysicsQueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        room = LayerMask::Define("Room");
        lock = LayerMask::Define("Lock");
    }
    void TearDown() override { Engine::Reset(); }

    template <typename T>
    T* Add(const char* name, Vec3 at, int layer) {
        GameObject* o = Engine::Get().CreateObject(name);
        o->transform()->SetPosition(at);
        o->SetLayer(layer);
        return o->AddComponent<T>();
    }

    int room = -1, lock = -1;
};

TEST_F(PhysicsQueryTest, ARayHitsTheNearestColliderOnTheMasksLayersOnly) {
    auto* near = Add<BoxCollider>("Near", {0, 0, 10}, lock);
    auto* far = Add<BoxCollider>("Far", {0, 0, 20}, room);
    near->size = far->size = {4, 4, 4};
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_FLOAT_EQ(hit.distance, 8);
    EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
    ASSERT_TRUE(Physics::Raycast(ray, hit, 500, LayerMask::GetMask({"Room"})));
    EXPECT_EQ(hit.gameObject()->name(), "Far");
    EXPECT_FALSE(Physics::Raycast(ray, hit, 15, LayerMask::GetMask({"Room"})));
    EXPECT_EQ(hit.collider, nullptr);  // cleared on a miss
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);
}

TEST_F(PhysicsQueryTest, ACastIgnoresTheColliderItStartsInAndTriggersAndSwitchedOffColliders) {
    auto* own = Add<BoxCollider>("Own", {0, 0, 0}, 0);
    own->size = {2, 2, 2};
    auto* trigger = Add<SphereCollider>("Trigger", {0, 0, 5}, 0);
    trigger->isTrigger = true;
    auto* off = Add<BoxCollider>("Off", {0, 0, 8}, 0);
    off->SetEnabled(false);
    auto* wall = Add<BoxCollider>("Wall", {0, 0, 12}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 11}));
    // Triggers still take part in overlaps.
    auto found = Physics::OverlapSphere({0, 0, 5}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], trigger);
    wall->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 20}));
}

TEST_F(PhysicsQueryTest, RaysMeetRotatedScaledBoxesSpheresAndCapsules) {
    auto* box = Add<BoxCollider>("Box", {10, 0, 0}, 0);
    box->transform()->SetRotation(Quat::Euler(0, 45, 0));
    box->transform()->SetLocalScale({2, 1, 2});  // a 2 x 1 x 2 box, turned 45 degrees
    auto* ball = Add<SphereCollider>("Ball", {0, 10, 0}, 0);
    ball->radius = 1;
    ball->transform()->SetLocalScale({1, 3, 1});  // the largest axis sets the radius
    auto* pill = Add<CapsuleCollider>("Pill", {0, 0, -10}, 0);
    pill->radius = 0.5f;
    pill->height = 4;  // ends at y = +-2

    struct Case {
        Vec3 from, to;
        const char* hits;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, "Box", 10 - 1.41421f},  // the corner of the turned box
        {{0, 0, 0}, {0, 1, 0}, "Ball", 7},
        {{0, 1.2f, 0}, {0, 0, -1}, "Pill", 9.5f},  // the straight side
        {{0, 1.8f, 0}, {0, 0, -1}, "Pill", 9.6f},  // the round end, from the side
        {{0, 5, -10}, {0, -1, 0}, "Pill", 3},      // the round end, from above
        {{0, 2.3f, 0}, {0, 0, -1}, "", 0},         // just over the end
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(Ray(c.from, c.to), hit);
        EXPECT_EQ(got ? hit.gameObject()->name() : std::string(), c.hits) << c.hits;
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.hits;
            EXPECT_NEAR(
                Vec3::Distance(hit.point, c.from + Ray(c.from, c.to).direction * hit.distance), 0,
                1e-4f);
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapTestsFindEveryShapeTheVolumeTouches) {
    auto* box = Add<BoxCollider>("Box", {0, 0, 0}, room);
    box->size = {2, 2, 2};
    Add<SphereCollider>("Ball", {5, 0, 0}, room);
    auto* pill = Add<CapsuleCollider>("Pill", {0, 0, 5}, lock);
    pill->direction = 0;  // along x, from x = -0.5 to 0.5 at its axis ends
    pill->height = 3;

    auto names = [](const std::vector<Collider*>& v) {
        std::string s;
        for (auto* c : v) s += c->gameObject()->name() + " ";
        return s;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 0, 0}, 2.1f)), "Box Ball ");
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 0, 0}, 1.4f)), "");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3}, 1.6f, LayerMask::GetMask({"Lock"}))),
              "Pill ");
    EXPECT_TRUE(Physics::CheckSphere({1.5f, 1.5f, 1.5f}, 0.9f));   // near the box's corner
    EXPECT_FALSE(Physics::CheckSphere({1.5f, 1.5f, 1.5f}, 0.8f));  // corner is 0.87 away
    // A box turned 45 degrees reaches further along its diagonal.
    EXPECT_EQ(names(Physics::OverlapBox({2.2f, 0, 0}, {0.5f, 0.5f, 0.5f})), "");
    EXPECT_EQ(names(Physics::OverlapBox({2.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler(0, 45, 0))),
              "");
    EXPECT_EQ(names(Physics::OverlapBox({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler(0, 45, 0))),
              "Box ");
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 4.2f}, {3, 1, 0.5f})), "Pill ");  // its side
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 3.9f}, {3, 1, 0.5f})), "");
    EXPECT_EQ(names(Physics::OverlapBox({1.9f, 0, 5}, {0.5f, 0.5f, 0.5f})), "Pill ");  // its end
    EXPECT_EQ(names(Physics::OverlapBox({2.2f, 0, 5}, {0.5f, 0.5f, 0.5f})), "");
}

// Runs `fn` in its first Update.
class Probe : public Component {
  public:
    std::function<void()> fn;
    void Update() override {
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

TEST_F(PhysicsQueryTest, QueriesSeeCollidersAsTheyComeGoAndSwitchBetweenQueries) {
    auto here = [] {
        std::string s;
        for (auto* c : Physics::OverlapSphere({0, 0, 0}, 3)) s += c->gameObject()->name() + " ";
        return s;
    };
    auto* a = Add<BoxCollider>("A", {0, 0, 0}, room);
    EXPECT_EQ(here(), "A ");
    auto* b = Add<SphereCollider>("B", {1, 0, 0}, room);
    EXPECT_EQ(here(), "A B ");
    a->gameObject()->SetActive(false);
    EXPECT_EQ(here(), "B ");
    a->gameObject()->SetActive(true);
    auto* off = Engine::Get().CreateObject("Off");
    off->SetActive(false);
    b->transform()->SetParent(off->transform());
    EXPECT_EQ(here(), "A ");
    off->SetActive(true);
    EXPECT_EQ(here(), "A B ");
    b->gameObject()->AddComponent<BoxCollider>();  // a second collider on one object
    EXPECT_EQ(here(), "A B B ");
    Engine::Get().Destroy(a);  // outside a frame: at once
    EXPECT_EQ(here(), "B B ");

    // Inside a frame a destroyed object is gone from queries at once, before
    // it is freed at the end of the frame.
    std::string during;
    auto* probe = Engine::Get().CreateObject("Probe")->AddComponent<Probe>();
    probe->fn = [&] {
        Engine::Get().Destroy(b->gameObject());
        during = here();
        Add<SphereCollider>("C", {0, 1, 0}, room);
        during += "| " + here();
    };
    Engine::Get().Step();
    EXPECT_EQ(during, "| C ");
    EXPECT_EQ(here(), "C ");

    // A fresh engine's queries see its own colliders only.
    Engine::Reset();
    EXPECT_EQ(here(), "");
    Add<BoxCollider>("D", {0, 0, 0}, room);
    EXPECT_EQ(here(), "D ");
}

TEST_F(PhysicsQueryTest, QueriesFollowMovedParentsChangedShapesAndNewLayers) {
    auto hits = [](const Vec3& at, int mask = Physics::kAllLayers) {
        std::string s;
        for (auto* c : Physics::OverlapBox(at, {0.5f, 0.5f, 0.5f}, Quat::identity(), mask))
            s += c->gameObject()->name() + " ";
        return s;
    };
    GameObject* base = Engine::Get().CreateObject("Base");
    auto* box = Add<BoxCollider>("Box", {0, 0, 0}, room);
    auto* ball = Add<SphereCollider>("Ball", {0, 0, 3}, room);
    auto* pill = Add<CapsuleCollider>("Pill", {0, 0, -3}, lock);
    for (Collider* c : std::initializer_list<Collider*>{box, ball, pill})
        c->transform()->SetParent(base->transform());
    ASSERT_EQ(hits({0, 0, 0}), "Box ");  // every shape is cached from here on
    ASSERT_EQ(hits({0, 0, 3}), "Ball ");

    // The parent moves, turns and grows: the children's shapes go with it.
    base->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(hits({0, 0, 0}), "");
    EXPECT_EQ(hits({10, 0, 0}), "Box ");
    base->transform()->SetRotation(Quat::Euler(0, 90, 0));  // +z becomes +x
    EXPECT_EQ(hits({13, 0, 0}), "Ball ");
    EXPECT_EQ(hits({7, 0, 0}), "Pill ");
    base->transform()->SetLocalScale({3, 3, 3});
    EXPECT_EQ(hits({11.6f, 0, 0}), "Box ");

    // The collider's own fields, and a layer changed after the lists were made.
    box->size = {0.1f, 0.1f, 0.1f};
    EXPECT_EQ(hits({11.6f, 0, 0}), "");
    box->center = {0, 0, -1};  // local, scaled by 3 and turned: world x 7
    EXPECT_EQ(hits({7.2f, 0, 0}, LayerMask::GetMask({"Room"})), "Box ");
    pill->gameObject()->SetLayer(room);
    EXPECT_EQ(hits({1, 0, 0}, LayerMask::GetMask({"Room"})), "Pill ");
    EXPECT_EQ(hits({20.2f, 0, 0}), "Ball ");
    ball->radius = 0.01f;
    EXPECT_EQ(hits({20.2f, 0, 0}), "");

    // A box check is the overlap list without the asking object's colliders.
    EXPECT_TRUE(Physics::CheckBox({7.2f, 0, 0}, {0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(Physics::CheckBox({7.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::identity(),
                                   Physics::kAllLayers, box->gameObject()));
    EXPECT_FALSE(Physics::CheckBox({7.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::identity(),
                                   LayerMask::GetMask({"Lock"})));
}

TEST_F(PhysicsQueryTest, BadQueriesFindNothing) {
    Add<BoxCollider>("Box", {0, 0, 0}, 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 0}), hit));  // no direction
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, -1));
    EXPECT_FALSE(Physics::Linecast({0, 0, -5}, {0, 0, -5}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_EQ(LayerMask::GetMask({"NoSuchLayer"}), 0);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 100, 0));
}

}  // namespace
}  // namespace plat
