/*
 * Fixes the order in which the engine calls components and the rules for creating, destroying,
 * loading and parenting objects. Most order checks go through a recording component that appends
 * each callback to one shared log, which is then compared as a whole, so an extra or missing call
 * fails as surely as a swapped one. Tests clear that log after their setup so that only the calls
 * under study remain. The later tests turn to cached data, namely world transforms and component
 * lookups, and compare it with values computed afresh or with known objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace plat {
namespace {

// Shared by all recorders and outliving them, so calls made while an object is being destroyed can
// still be read afterwards.
std::vector<std::string> g_log;

// Records every lifecycle call it receives.
class Recorder : public Component {
  public:
    std::string tag;
    // The tag has to come in through the constructor: on an active object Awake and OnEnable run
    // inside AddComponent, so a tag set afterwards would be missing from those entries.
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_log.push_back(tag + (f ? ".Focus" : ".Blur")); }
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        // Cleared after the reset, so callbacks fired while the previous objects are torn down do
        // not leak into this test.
        g_log.clear();
    }
    void TearDown() override { Engine::Reset(); }
    static Engine& E() { return Engine::Get(); }
};

TEST_F(Lifecycle, AwakeAndEnableAtCreationStartBeforeTheFirstUpdate) {
    auto* obj = Engine::Get().CreateObject("A");
    obj->AddComponent<Recorder>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    Engine::Get().Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

// Object A is created first but B gets its component first, which tells order of enabling apart
// from order of creation. Finding both Starts in the first two entries also shows that no Update
// runs between them.
TEST_F(Lifecycle, StartsRunInTheOrderComponentsWereEnabled) {
    auto* a = Engine::Get().CreateObject("A");
    auto* b = Engine::Get().CreateObject("B");
    b->AddComponent<Recorder>("b");
    a->AddComponent<Recorder>("a");
    g_log.clear();
    Engine::Get().Step();
    EXPECT_EQ(g_log[0], "b.Start");
    EXPECT_EQ(g_log[1], "a.Start");
}

// The child's own flag stays on throughout; it is inactive only through its parent. Components
// added meanwhile get no callback at all until the parent is activated. Waking goes from parent to
// child and disabling goes the other way, so a child's callbacks run while its parent's component
// is enabled.
TEST_F(Lifecycle, InactiveObjectsWaitForActivationParentBeforeChildren) {
    auto* parent = Engine::Get().CreateObject("P");
    auto* child = Engine::Get().CreateObject("C", parent->transform());
    parent->SetActive(false);
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    auto* obj = Engine::Get().CreateObject("A");
    auto* r = obj->AddComponent<Recorder>("a");
    // Disabled before the first frame, so Start is still owed. It comes in the first frame after
    // enabling, and Awake is not repeated.
    r->SetEnabled(false);
    g_log.clear();
    Engine::Get().Step();
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    Engine::Get().Step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndChecksReferences) {
    class Killer : public Component {
      public:
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) Engine::Get().Destroy(victim);
            // Forgets the pointer once used: the object is gone by the next frame, and a second
            // Destroy would be handed a dangling pointer.
            victim = nullptr;
        }
    };
    auto* victim = Engine::Get().CreateObject("V");
    auto* rec = victim->AddComponent<Recorder>("v");
    // After the step rec itself dangles; only the Ref can still be asked whether its target
    // exists.
    Ref<Recorder> ref(rec);
    auto* k = Engine::Get().CreateObject("K")->AddComponent<Killer>();
    k->victim = victim;
    g_log.clear();
    Engine::Get().Step();
    // The victim still got its own update and late update in that frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"v.Start", "v.Update", "v.LateUpdate", "v.OnDisable",
                                               "v.OnDestroy"}));
    EXPECT_FALSE(ref);
    // Runs one more frame with the victim gone, so that a leftover entry for it in the engine's
    // lists would be touched here.
    Engine::Get().Step();
}

// Awake normally runs inside AddComponent, before the caller can set a field, and would see 0. The
// batch holds it back until its scope closes, by which time value is 42. The starting -1 tells an
// Awake that never ran from one that saw 0.
TEST_F(Lifecycle, CreationBatchLetsTheBuilderSetFieldsBeforeAwake) {
    class Field : public Component {
      public:
        int value = 0, seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Field* f = nullptr;
    {
        CreationBatch batch;
        f = Engine::Get().CreateObject("F")->AddComponent<Field>();
        f->value = 42;
    }
    EXPECT_EQ(f->seenInAwake, 42);
}

// Keep is created while One is the active scene, so only the DontDestroyOnLoad call spares it from
// the change. It moves to the persistent scene, where it can still be found by name. Scenes load
// by name or by number, and an unregistered number returns false.
TEST_F(Lifecycle, SceneChangeDestroysTheSceneButKeepsPersistentObjects) {
    E().RegisterScene(1, "One",
                      [](Scene& s) { s.CreateObject("InOne")->AddComponent<Recorder>("one"); });
    E().RegisterScene(2, "Two",
                      [](Scene& s) { s.CreateObject("InTwo")->AddComponent<Recorder>("two"); });
    ASSERT_TRUE(E().LoadScene("One"));
    auto* keep = E().CreateObject("Keep");
    keep->AddComponent<Recorder>("keep");
    E().DontDestroyOnLoad(keep);
    g_log.clear();
    E().LoadScene(2);
    EXPECT_EQ(E().activeScene()->name(), "Two");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "one.OnDestroy"), g_log.end());
    EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "keep.OnDestroy"), g_log.end());
    EXPECT_NE(E().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(E().persistentScene()->Find("Keep"), keep);
    EXPECT_FALSE(E().LoadScene(9));
}

TEST_F(Lifecycle, AsyncLoadFinishesOverFrames) {
    E().RegisterScene(1, "One", [](Scene& s) { s.CreateObject("X"); });
    auto op = E().LoadSceneAsync("One");
    // Even a tiny scene is not ready on return; the load needs frames to run, so waiting on isDone
    // without stepping would never end.
    EXPECT_FALSE(op->isDone);
    E().Run(3);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(E().activeScene()->Find("X"), nullptr);
}

TEST_F(Lifecycle, FocusReachesActiveComponents) {
    E().CreateObject("A")->AddComponent<Recorder>("a");
    auto* off = E().CreateObject("B");
    off->AddComponent<Recorder>("b");
    off->SetActive(false);
    // Drops the creation calls and B's OnDisable, leaving just the focus calls to compare.
    g_log.clear();
    E().SetFocus(false);
    E().SetFocus(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Blur", "a.Focus"}));
}

TEST_F(Lifecycle, TransformsComposeThroughParents) {
    auto* p = E().CreateObject("P");
    auto* c = E().CreateObject("C", p->transform());
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalRotation(Quat::Euler(0, 90, 0));
    c->transform()->SetLocalPosition({0, 0, 1});
    Vec3 w = c->transform()->position();
    // A quarter turn about y carries the child's local +z onto +x, so it stands at 10 + 1 = 11.
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // Without a second argument the world position is kept and the local values are rewritten.
    // Passing false, as below, keeps the local values and lets the world position change.
    c->transform()->SetParent(nullptr);
    EXPECT_NEAR(c->transform()->position().x, 11, 1e-5);
    EXPECT_EQ(E().activeScene()->GetRootGameObjects().size(), 2u);
    c->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(E().activeScene()->Find("P/C"), c);
}

// The changes build on each other: the child starts as G/P/C, P then moves under O, and the child
// finally returns to G. Each one must reach the child's cached world values, including those made
// two levels up. The comparison is exact, so the reference walk also has to multiply in the same
// order as the engine.
TEST_F(Lifecycle, WorldValuesFollowEveryChangeOfTheParentsExactly) {
    // The walk up the parents, from local values only.
    auto walked = [](const Transform* t) {
        Vec3 p = t->localPosition();
        std::vector<const Transform*> chain{t};
        for (const Transform* up = t->parent(); up; up = up->parent()) {
            p = up->localRotation() * Vec3::Scale(p, up->localScale()) + up->localPosition();
            chain.push_back(up);
        }
        // Rotation and scale are gathered from the root down, unlike the position above. In
        // floating point (a * b) * c can differ from a * (b * c) in the last bits, which an exact
        // comparison would show.
        Quat q = chain.back()->localRotation();
        Vec3 s = chain.back()->localScale();
        // The decrement sits in the test, so the loop starts one below the root, which is already
        // taken: three levels give i = 1, then 0. A lone transform gives no pass and the unsigned
        // index is not used after wrapping.
        for (size_t i = chain.size() - 1; i-- > 0;) {
            q = q * chain[i]->localRotation();
            s = Vec3::Scale(s, chain[i]->localScale());
        }
        struct {
            Vec3 p;
            Quat q;
            Vec3 s;
        } w{p, q, s};
        return w;
    };
    auto* g = E().CreateObject("G");
    auto* p = E().CreateObject("P", g->transform());
    auto* c = E().CreateObject("C", p->transform());
    auto* other = E().CreateObject("O");
    Transform* ct = c->transform();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"child moves",
         [&] {
             ct->SetLocalPosition({1, 2, 3});
         }},
        {"grandparent moves",
         [&] {
             g->transform()->SetPosition({5, 0, -2});
         }},
        {"parent turns", [&] { p->transform()->SetLocalRotation(Quat::Euler(10, 70, 0)); }},
        {"grandparent grows",
         [&] {
             g->transform()->SetLocalScale({2, 1, 3});
         }},
        {"parent turns by angles",
         [&] {
             p->transform()->SetLocalEulerAngles({0, -30, 5});
         }},
        {"parent moves to another", [&] { p->transform()->SetParent(other->transform(), false); }},
        {"the other turns", [&] { other->transform()->SetRotation(Quat::Euler(0, 45, 0)); }},
        {"child keeps its place under the grandparent",
         [&] { ct->SetParent(g->transform(), true); }},
        {"child turns in the world", [&] { ct->SetRotation(Quat::Euler(0, 15, 0)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const std::uint64_t before = ct->worldVersion();
        (void)ct->position();  // the cached values are fresh before the change
        change();
        // The version must move even for the change that keeps the child's place, since its parent
        // and local values differ although it looks unmoved.
        EXPECT_NE(ct->worldVersion(), before);
        const auto w = walked(ct);
        EXPECT_EQ(ct->position(), w.p);
        EXPECT_EQ(ct->rotation(), w.q);
        EXPECT_EQ(ct->lossyScale(), w.s);
    }
}

// Lookups of components by type, kept per object, must follow every change of
// the object's components and find derived and side types as a cast does.
struct Clickable {
    virtual ~Clickable() = default;
};
class Base : public Component {};
// The Clickable part lies at another address than the Base part, so a lookup by that type has to
// adjust the pointer, not merely relabel it.
class Derived : public Base, public Clickable {};
class Other : public Component {};

// The misses are asked for first on purpose: if the object remembers that it has no Base, adding a
// Derived has to clear that memory. In the same way a remembered hit must not outlive a destroy,
// after which the next match in the object's order takes over.
TEST_F(Lifecycle, ComponentLookupsFollowAddsAndDestroysAndFindDerivedAndSideTypes) {
    auto* o = E().CreateObject("O");
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    EXPECT_EQ(o->GetComponent<Clickable>(), nullptr);
    auto* d = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), d) << "a miss is not kept past an add";
    EXPECT_EQ(o->GetComponent<Derived>(), d);
    EXPECT_EQ(o->GetComponent<Clickable>(), static_cast<Clickable*>(d));
    EXPECT_EQ(o->GetComponent<const Base>(), d);
    auto* other = o->AddComponent<Other>();
    EXPECT_EQ(o->GetComponent<Other>(), other);
    EXPECT_EQ(other->GetComponent<Base>(), d) << "the first of its type, in the object's order";
    auto* second = o->AddComponent<Base>();

    E().Destroy(d);  // outside a frame: at once
    EXPECT_EQ(o->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(o->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(o->GetComponent<Base>(), second);

    // Inside a frame a destroy waits for the frame's end, but the component is
    // no longer found from the moment it was asked for.
    class Destroyer : public Component {
      public:
        Component* victim = nullptr;
        // A value no lookup can return, never dereferenced. Finding null afterwards therefore
        // proves that Update ran and its lookup came back empty.
        Base* seen = reinterpret_cast<Base*>(1);
        void Update() override {
            if (!victim) return;
            Engine::Get().Destroy(victim);
            // Asked in the same Update right after the destroy, while the component's memory still
            // exists.
            seen = GetComponent<Base>();
            victim = nullptr;
        }
    };
    auto* killer = o->AddComponent<Destroyer>();
    killer->victim = second;
    E().Step();
    EXPECT_EQ(killer->seen, nullptr);
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    EXPECT_EQ(o->GetComponent<Other>(), other);
}

// Skipping work for plain levels is easy to get subtly wrong: -0.0 + 0 gives +0.0, so leaving out
// the addition of a zero position would change a sign bit. The points therefore include negative
// zeros, infinities, a NaN, values too small for normal precision and values near the float limit,
// where doubling 3e38 overflows to infinity.
TEST_F(Lifecycle, PointsThroughPlainAndTurnedLevelsMatchTheFullFormulaBitForBit) {
    // One level's formula, in full; a level with no rotation and no scale
    // may skip parts of it only where the bits come out the same.
    auto full = [](const Transform* t, Vec3 p) {
        for (; t; t = t->parent())
            p = t->localRotation() * Vec3::Scale(p, t->localScale()) + t->localPosition();
        return p;
    };
    // Bytes are compared because == calls -0.0 and 0.0 equal and a NaN unequal to itself, both
    // wrong for this purpose.
    auto same = [](const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto* root = E().CreateObject("Root");
    auto* mid = E().CreateObject("Mid", root->transform());
    auto* leaf = E().CreateObject("Leaf", mid->transform());
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vec3> points = {
        {1, 2, 3},   {0, 0, 0},    {-0.0f, 0, -0.0f},     {0, 5, -0.0f},        {-2, -0.0f, 7},
        {inf, 1, 1}, {1, -inf, 0}, {std::nanf(""), 1, 2}, {1e-40f, -1e-40f, 3}, {3e38f, 1, -3e38f},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> setups = {
        {"all plain at the origin", [] {}},
        {"plain levels moved",
         [&] {
             // A position of -0.0 also passes a test for zero, yet -0.0 + -0.0 stays -0.0 where
             // adding +0.0 would not.
             root->transform()->SetLocalPosition({-0.0f, 0, 2});
             mid->transform()->SetLocalPosition({1, 0, -1});
         }},
        {"a turned parent", [&] { mid->transform()->SetLocalRotation(Quat::Euler(0, 30, 0)); }},
        {"a scaled root",
         [&] {
             // The zero in y flattens that axis and cannot be undone, which exercises the guarded
             // reciprocal in the inverse below.
             root->transform()->SetLocalScale({2, 0, 1});
         }},
        {"back to plain",
         [&] {
             // Only rotation and scale go back; both levels keep their moved positions, so this
             // differs from the first setup.
             mid->transform()->SetLocalRotation(Quat::identity());
             root->transform()->SetLocalScale(Vec3::one());
         }},
    };
    for (const auto& [what, setup] : setups) {
        SCOPED_TRACE(what);
        setup();
        for (const Vec3& v : points) {
            const Transform* lt = leaf->transform();
            EXPECT_TRUE(same(lt->TransformPoint(v), full(lt, v)))
                << v.x << " " << v.y << " " << v.z;
            // The inverse of each level, from the root down, in full.
            std::vector<const Transform*> chain;
            // Inserting at the front puts the root first. The forward formula applies the root
            // last, so its inverse has to come first.
            for (const Transform* t = lt; t; t = t->parent()) chain.insert(chain.begin(), t);
            Vec3 back = v;
            for (const Transform* t : chain) {
                back = t->localRotation().Inverse() * (back - t->localPosition());
                // A zero scale has no inverse; using 0 keeps the result from becoming infinite or
                // NaN through the division.
                auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
                const Vec3 s = t->localScale();
                back = Vec3::Scale(back, {inv(s.x), inv(s.y), inv(s.z)});
            }
            EXPECT_TRUE(same(lt->InverseTransformPoint(v), back))
                << v.x << " " << v.y << " " << v.z;
        }
    }
}

}  // namespace
}  // namespace plat
