// The engine's update lists: what a frame visits when components are
// enabled, disabled, reparented or destroyed while the frame walks them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace plat {
namespace {

// Shared by the components and the tests as "tag.Phase" entries in call order. The tests clear it
// just before the frame they want to look at, because entries do not say which frame they came
// from.
std::vector<std::string> g_log;

// Records its updates and runs `onUpdate` (once) inside its Update.
class Actor : public Component {
  public:
    std::string tag;
    // Hooks through which a test changes the scene from inside a running phase; an empty one does
    // nothing.
    std::function<void()> onUpdate, onFixed, onLate;
    explicit Actor(std::string t) : tag(std::move(t)) {}
    void FixedUpdate() override {
        g_log.push_back(tag + ".Fixed");
        // The exchange empties the member before the call, so the hook runs once even if it leads
        // back here. The local copy also keeps the callable alive while it runs, whatever it does
        // to this actor. The other two phases use the same pattern.
        if (auto fn = std::exchange(onFixed, nullptr)) fn();
    }
    void Update() override {
        g_log.push_back(tag + ".Update");
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
    void LateUpdate() override {
        g_log.push_back(tag + ".Late");
        if (auto fn = std::exchange(onLate, nullptr)) fn();
    }
    // This suffix matches none of the phases that the tests ask Phase() for, so destruction does
    // not disturb the compared lists.
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Only a late update of its own.
class LateOnly : public Component {
  public:
    void LateUpdate() override { g_log.push_back("late.Late"); }
};

class UpdateLists : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        // Clearing after the reset also drops anything that tearing down the old objects may have
        // logged.
        g_log.clear();
    }
    void TearDown() override { Engine::Reset(); }

    /// Objects "a", "b", "c", ... created in that order, started by one frame.
    std::vector<Actor*> MakeStarted(int n) {
        std::vector<Actor*> out;
        for (int i = 0; i < n; ++i) {
            // One letter per object, so i = 2 gives "c"; this works for up to 26 objects.
            std::string tag(1, static_cast<char>('a' + i));
            out.push_back(Engine::Get().CreateObject(tag)->AddComponent<Actor>(tag));
        }
        // This frame gets the actors started and logs their first calls. Clearing the log
        // afterwards lets a test see only the frames it steps itself.
        Engine::Get().Step();
        g_log.clear();
        return out;
    }
    /// One frame's calls of `phase` ("Fixed", "Update" or "Late"), in order.
    static std::vector<std::string> Phase(const std::string& phase) {
        std::vector<std::string> out;
        for (auto& s : g_log)
            if (s.ends_with("." + phase)) out.push_back(s.substr(0, s.find('.')));
        // none
        return out;
    }
    using Tags = std::vector<std::string>;
};

TEST_F(UpdateLists, ChangesDuringUpdateApplyFromTheComponentAfterTheOneBeingUpdated) {
    // One row of the table: `before` prepares the scene and may be null, then `act` runs inside
    // the Update of the actor at index `actor`. `update` and `late` are the tags expected in that
    // same frame. `nextUpdate` is expected in the frame after it, for both the physics step and
    // the update.
    struct Case {
        const char* what;
        std::function<void(std::vector<Actor*>&)> before;  // outside the frame
        int actor;                                         // whose Update acts
        std::function<void(std::vector<Actor*>&)> act;
        Tags update, late, nextUpdate;
    };
    // A change counts for places the walk has not reached yet. When "c" enables "a", the place of
    // "a" has passed, so Update gives b, c and Late gives a, b, c. When "b" enables "a", the later
    // entries shift by one, and a walk that kept its old position would visit "b" twice.
    // Destroying a component takes it out of the rest of the frame, while destroying an object
    // with Destroy lets it finish the frame; DestroyImmediate takes it out at once.
    const Case cases[] = {
        {"a later component disabled is skipped", nullptr, 0,
         [](auto& v) { v[2]->SetEnabled(false); }, Tags{"a", "b"}, Tags{"a", "b"}, Tags{"a", "b"}},
        {"a later component enabled is updated this frame",
         [](auto& v) { v[1]->SetEnabled(false); }, 0, [](auto& v) { v[1]->SetEnabled(true); },
         Tags{"a", "b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "b", "c"}},
        {"an earlier component enabled waits for the late update",
         [](auto& v) { v[0]->SetEnabled(false); }, 2, [](auto& v) { v[0]->SetEnabled(true); },
         Tags{"b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "b", "c"}},
        {"an earlier component enabled moves the walk and updates nobody twice",
         [](auto& v) { v[0]->SetEnabled(false); }, 1, [](auto& v) { v[0]->SetEnabled(true); },
         Tags{"b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "b", "c"}},
        {"disabled and enabled again in one update keeps its place", nullptr, 0,
         [](auto& v) {
             // Both calls happen while "a" is updating, so "b" must neither lose its turn nor be
             // queued a second time behind "c".
             v[1]->SetEnabled(false);
             v[1]->SetEnabled(true);
         },
         Tags{"a", "b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "b", "c"}},
        {"an updating component that disables itself", nullptr, 1,
         [](auto& v) { v[1]->SetEnabled(false); }, Tags{"a", "b", "c"}, Tags{"a", "c"},
         Tags{"a", "c"}},
        {"a deactivated object", nullptr, 0, [](auto& v) { v[1]->gameObject()->SetActive(false); },
         Tags{"a", "c"}, Tags{"a", "c"}, Tags{"a", "c"}},
        {"reparented under an inactive object",
         [](auto& /*v*/) { Engine::Get().CreateObject("off")->SetActive(false); }, 0,
         [](auto& v) {
             // "c" stays enabled itself and drops out only through its new parent. The lookup has
             // to find "off" although it is inactive, since the result is used without a check.
             v[2]->transform()->SetParent(Engine::Get().activeScene()->Find("off")->transform());
         },
         Tags{"a", "b"}, Tags{"a", "b"}, Tags{"a", "b"}},
        {"reparented out from under an inactive object",
         [](auto& v) {
             auto* off = Engine::Get().CreateObject("off");
             // "b" moves under "off" while that is still active and goes inactive with it. Moving
             // it back to the top level during the update of "a" is then enough to give it its
             // turn in the same frame.
             v[1]->transform()->SetParent(off->transform());
             off->SetActive(false);
         },
         0, [](auto& v) { v[1]->transform()->SetParent(nullptr); }, Tags{"a", "b", "c"},
         Tags{"a", "b", "c"}, Tags{"a", "b", "c"}},
        {"a later component destroyed is never called again", nullptr, 0,
         [](auto& v) { Engine::Get().Destroy(v[2]); }, Tags{"a", "b"}, Tags{"a", "b"},
         Tags{"a", "b"}},
        {"an earlier component destroyed gets no late update", nullptr, 2,
         [](auto& v) { Engine::Get().Destroy(v[0]); }, Tags{"a", "b", "c"}, Tags{"b", "c"},
         Tags{"b", "c"}},
        {"an object destroyed at once is never called", nullptr, 0,
         [](auto& v) { Engine::Get().DestroyImmediate(v[1]->gameObject()); }, Tags{"a", "c"},
         Tags{"a", "c"}, Tags{"a", "c"}},
        {"a destroyed object finishes its frame and is gone after it", nullptr, 0,
         [](auto& v) { Engine::Get().Destroy(v[1]->gameObject()); }, Tags{"a", "b", "c"},
         Tags{"a", "b", "c"}, Tags{"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty engine, so objects such as "off" do not carry over into
        // the next one.
        Engine::Reset();
        g_log.clear();
        auto actors = MakeStarted(3);
        if (c.before) {
            c.before(actors);
            Engine::Get().Step();  // the lists compact at the end of a frame
            g_log.clear();
        }
        // Set only after the preparing frame, because the hook fires once and would be used up
        // there. It refers to `c` and `actors`, which outlive the step below. After that step some
        // pointers in `actors` may belong to destroyed components, so they are not used again.
        actors[c.actor]->onUpdate = [&] { c.act(actors); };
        Engine::Get().Step();
        EXPECT_EQ(Phase("Update"), c.update);
        EXPECT_EQ(Phase("Late"), c.late);
        g_log.clear();
        // The hook is spent, so this frame shows the state the change left behind. The physics
        // step is compared here too, as it had already run when the change was made in the frame
        // before.
        Engine::Get().Step();
        EXPECT_EQ(Phase("Update"), c.nextUpdate);
        EXPECT_EQ(Phase("Fixed"), c.nextUpdate);
    }
}

TEST_F(UpdateLists, ChangesDuringTheOtherPhasesAndToWholeSubtreesKeepTheOrder) {
    // "c" sits under an object of its own, "holder", so a case can switch off
    // a parent rather than the component's own object.
    struct Case {
        const char* what;
        int actor;
        // A pointer to one of Actor's three hook members, which lets each row choose the phase it
        // acts in.
        std::function<void()> Actor::*hook;
        std::function<void(std::vector<Actor*>&)> act;
        // The first three are expected in the frame of the change, one per phase; `next` is
        // expected in all three phases of the frame after it.
        Tags fixed, update, late, next;
    };
    // Looked up at call time, because every case resets the engine and creates a new holder after
    // this table is built.
    auto holder = [] { return Engine::Get().activeScene()->Find("holder"); };
    // A change reaches the phases still to come. In the second row "b" destroys "a" in the physics
    // step: "a" has already had its FixedUpdate there, so Fixed still lists a, b, c, while Update
    // and Late list only b, c.
    const Case cases[] = {
        {"disabled in the physics step: no update, no late update", 0, &Actor::onFixed,
         [](auto& v) { v[1]->SetEnabled(false); }, Tags{"a", "c"}, Tags{"a", "c"}, Tags{"a", "c"},
         Tags{"a", "c"}},
        {"destroyed in the physics step: never called again", 1, &Actor::onFixed,
         [](auto& v) { Engine::Get().Destroy(v[0]); }, Tags{"a", "b", "c"}, Tags{"b", "c"},
         Tags{"b", "c"}, Tags{"b", "c"}},
        {"a parent deactivated in an update takes its children out", 0, &Actor::onUpdate,
         [&](auto&) { holder()->SetActive(false); }, Tags{"a", "b", "c"}, Tags{"a", "b"},
         Tags{"a", "b"}, Tags{"a", "b"}},
        {"a parent turned back on puts its children back in creation order", 2, &Actor::onLate,
         [&](auto& v) {
             // "c" switches itself off through its parent in its own late update, and then "a" as
             // well. They come back with "c" first, yet the next frame must run a, b, c, so the
             // order of enabling does not count.
             holder()->SetActive(false);
             v[0]->SetEnabled(false);
             holder()->SetActive(true);
             v[0]->SetEnabled(true);
         },
         Tags{"a", "b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "b", "c"}},
        {"disabled in a late update: skipped from the next component on", 0, &Actor::onLate,
         [](auto& v) { v[1]->SetEnabled(false); }, Tags{"a", "b", "c"}, Tags{"a", "b", "c"},
         Tags{"a", "c"}, Tags{"a", "c"}},
        {"reparented under an inactive object in a late update", 0, &Actor::onLate,
         [](auto& v) {
             auto* off = Engine::Get().CreateObject("off");
             off->SetActive(false);
             // "off" is already inactive when "b" moves under it. As "a" acts first in the walk,
             // "b" loses its late update in this very frame, which gives a, c.
             v[1]->transform()->SetParent(off->transform());
         },
         Tags{"a", "b", "c"}, Tags{"a", "b", "c"}, Tags{"a", "c"}, Tags{"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        g_log.clear();
        std::vector<Actor*> actors;
        for (const char* tag : {"a", "b"})
            actors.push_back(Engine::Get().CreateObject(tag)->AddComponent<Actor>(tag));
        auto* hold = Engine::Get().CreateObject("holder");
        // The holder has no Actor and so never shows in the log; "c" is still the last actor
        // created, which keeps the expected order a, b, c.
        actors.push_back(
            Engine::Get().CreateObject("c", hold->transform())->AddComponent<Actor>("c"));
        Engine::Get().Step();
        g_log.clear();
        // The member pointer picks the hook of the chosen actor, so the same loop serves all three
        // phases.
        actors[c.actor]->*c.hook = [&] { c.act(actors); };
        Engine::Get().Step();
        EXPECT_EQ(Phase("Fixed"), c.fixed);
        EXPECT_EQ(Phase("Update"), c.update);
        EXPECT_EQ(Phase("Late"), c.late);
        g_log.clear();
        Engine::Get().Step();
        EXPECT_EQ(Phase("Fixed"), c.next);
        EXPECT_EQ(Phase("Update"), c.next);
        EXPECT_EQ(Phase("Late"), c.next);
    }
}

TEST_F(UpdateLists, AComponentAddedInAnUpdateJoinsAfterTheOthersOnceStarted) {
    auto actors = MakeStarted(2);
    // Runs during the last actor's Update, so the new object appears when the walk is at its end.
    // It gets neither an update nor a late update in this frame.
    actors[1]->onUpdate = [] { Engine::Get().CreateObject("c")->AddComponent<Actor>("c"); };
    Engine::Get().Step();
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Phase("Update"), (Tags{"a", "b"}));
    EXPECT_EQ(Phase("Late"), (Tags{"a", "b"}));
    // The next frame's physics step comes before its Start; then it runs last.
    g_log.clear();
    Engine::Get().Step();
    EXPECT_EQ(Phase("Fixed"), (Tags{"a", "b"}));
    EXPECT_EQ(Phase("Update"), (Tags{"a", "b", "c"}));
    EXPECT_EQ(Phase("Late"), (Tags{"a", "b", "c"}));
    g_log.clear();
    Engine::Get().Step();
    EXPECT_EQ(Phase("Fixed"), (Tags{"a", "b", "c"}));
}

TEST_F(UpdateLists, AFrameVisitsOnlyActiveComponentsThatHaveThePhase) {
    auto actors = MakeStarted(2);
    auto* late = Engine::Get().CreateObject("late")->AddComponent<LateOnly>();
    auto* idle = Engine::Get().CreateObject("idle");
    // A plain Component has no phase of its own, so it must not show up in the counts below.
    idle->AddComponent<Component>();
    auto* pooled = Engine::Get().CreateObject("pooled");
    pooled->AddComponent<Actor>("p");
    pooled->SetActive(false);
    Engine::Get().Run(2);  // each learns its phases on its first visit
    auto counts = Engine::Get().updateCounts();
    // "a" and "b" take part in all three phases and LateOnly adds one to the late count, giving 2,
    // 2 and 3. The deactivated "pooled" adds nothing.
    EXPECT_EQ(counts.fixedUpdate, 2);
    EXPECT_EQ(counts.update, 2);
    EXPECT_EQ(counts.lateUpdate, 3);

    // Turning back on puts a component where its creation order says.
    g_log.clear();
    pooled->SetActive(true);
    late->SetEnabled(false);
    // "p" has not been started yet, so these frames get it past its start before the order is
    // checked.
    Engine::Get().Run(2);
    g_log.clear();
    Engine::Get().Step();
    EXPECT_EQ(Phase("Update"), (Tags{"a", "b", "p"}));
    EXPECT_EQ(Phase("Late"), (Tags{"a", "b", "p"}));
    late->SetEnabled(true);
    actors[0]->SetEnabled(false);
    g_log.clear();
    Engine::Get().Step();
    // "late" was created before "pooled", so it returns between "b" and "p" although "p" was
    // already running.
    EXPECT_EQ(Phase("Late"), (Tags{"b", "late", "p"}));
    counts = Engine::Get().updateCounts();
    EXPECT_EQ(counts.update, 2);
    // "a" left and "late" joined, so the late count is 3 again, while the update count is down to
    // "b" and "p".
    EXPECT_EQ(counts.lateUpdate, 3);
}

TEST_F(UpdateLists, ActiveInHierarchyFollowsEveryAncestorThroughReparenting) {
    auto* root = Engine::Get().CreateObject("root");
    auto* mid = Engine::Get().CreateObject("mid", root->transform());
    auto* leaf = Engine::Get().CreateObject("leaf", mid->transform());
    auto* other = Engine::Get().CreateObject("other");
    EXPECT_TRUE(leaf->activeInHierarchy());
    // No frame is stepped in this test: the answer must be right straight after each change. The
    // children's own flags stay on and only the ancestor turns them off.
    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Moving "mid" carries "leaf" along, so "leaf" becomes active again without being touched
    // itself.
    mid->transform()->SetParent(other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // "root" is still inactive at this point; switching it on afterwards has to reach "leaf"
    // through the restored parent.
    mid->transform()->SetParent(root->transform());
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    leaf->SetActive(false);
    EXPECT_TRUE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
}

}  // namespace
}  // namespace plat
