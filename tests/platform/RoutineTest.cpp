/*
 * Pins down when coroutine waits resume: in which frame, in which phase of that frame, in which
 * order, and what stops them. It also checks the random source and the main thread queue. A
 * routine test starts coroutines on a component, runs the engine for a counted number of frames
 * and compares the recorded marks or log with exact values. The expected numbers rest on a frame
 * of 1/60 s, so half a second is 30 frames. Engine state is global, so each test begins with a
 * reset and counts frames from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/Random.h"

namespace plat {
namespace {

class Host : public Component {
  public:
    std::vector<std::int64_t> marks;  // frame counts at which a step ran
    bool flag = false;

    // Marks once as it starts and once when the wait is over, so the difference of the two entries
    // is the length of the wait in frames.
    Routine Seconds(float s) {
        marks.push_back(Time::frameCount());
        co_await WaitForSeconds(s);
        marks.push_back(Time::frameCount());
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back(Time::frameCount());
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            marks.push_back(Time::frameCount());
        }
    }
    // The lambda captures this, so the component must stay alive for as long as the condition is
    // polled.
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        marks.push_back(Time::frameCount());
    }
    // The offsets 100 and 200 tell the marks of the two routines apart in one vector and still
    // show the frame: 101 is the inner routine in frame 1.
    Routine Inner() {
        co_await NextFrame();
        marks.push_back(100 + Time::frameCount());
    }
    Routine Outer() {
        co_await Inner();
        marks.push_back(200 + Time::frameCount());
    }
    // Has no end of its own, so it stays in the running count until something stops it.
    Routine Forever() {
        for (;;) co_await NextFrame();
    }
};

class Routines : public ::testing::Test {
  protected:
    // Also called by hand inside a test to get a fresh engine; host is replaced because the old
    // one belonged to the state that was reset.
    void SetUp() override {
        Engine::Reset();
        host = Engine::Get().CreateObject("Host")->AddComponent<Host>();
    }
    void TearDown() override { Engine::Reset(); }
    Host* host = nullptr;
};

// No frame is run here: the mark for frame 0 comes from StartCoroutine itself, which runs the body
// up to its first wait.
TEST_F(Routines, RunSynchronouslyToTheFirstWait) {
    host->StartCoroutine(host->Seconds(0.5f));
    EXPECT_EQ(host->marks, std::vector<std::int64_t>{0});
}

TEST_F(Routines, SecondsFollowTheTimeScale) {
    struct Case {
        float seconds, scale;
        std::int64_t frame;
    };
    // The expected frame is seconds / scale * 60, so 1.0 s at scale 0.5 ends in frame 120. A wait
    // of zero still gives up the current frame and resumes in frame 1.
    for (Case c : {Case{0.5f, 1, 30}, Case{0.5f, 2, 15}, Case{1.0f, 0.5f, 120}, Case{0.0f, 1, 1}}) {
        // Without a new engine, the 200 frames run for the case before would shift the frame
        // numbers of this one.
        SetUp();
        Engine::Get().SetTimeScale(c.scale);
        host->StartCoroutine(host->Seconds(c.seconds));
        Engine::Get().Run(200);
        ASSERT_EQ(host->marks.size(), 2u);
        EXPECT_EQ(host->marks[1], c.frame) << c.seconds << "s at x" << c.scale;
    }
}

TEST_F(Routines, RealSecondsIgnoreTheTimeScale) {
    // At scale 0 scaled time stands still, so a mark at frame 30 can only come from unscaled time.
    Engine::Get().SetTimeScale(0);
    host->StartCoroutine(host->Real(0.5f));
    Engine::Get().Run(40);
    EXPECT_EQ(host->marks, std::vector<std::int64_t>{30});
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    host->StartCoroutine(host->Frames(3));
    // Two frames more than the routine needs, to show that nothing resumes after its end.
    Engine::Get().Run(5);
    EXPECT_EQ(host->marks, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
    host->StartCoroutine(host->Until());
    Engine::Get().Run(3);
    EXPECT_TRUE(host->marks.empty());
    // Setting the flag resumes nothing by itself. It is set after frame 3, so the poll in frame 4
    // is the first to see it.
    host->flag = true;
    Engine::Get().Run(1);
    EXPECT_EQ(host->marks, std::vector<std::int64_t>{4});
}

TEST_F(Routines, SubRoutinesRunToTheirEndBeforeTheCallerGoesOn) {
    host->StartCoroutine(host->Outer());
    Engine::Get().Run(3);
    // Both marks carry frame 1: the caller goes on in the same frame in which the inner routine
    // ends.
    EXPECT_EQ(host->marks, (std::vector<std::int64_t>{101, 201}));
}

TEST_F(Routines, EndOfFrameAndPhysicsStepWaits) {
    class Phases : public Component {
      public:
        std::vector<std::string> log;
        void Update() override { log.push_back("update"); }
        void LateUpdate() override { log.push_back("late"); }
        Routine Run() {
            co_await EndOfFrame();
            log.push_back("end");
            // This wait begins at the end of frame 1, so it is met by the physics step of frame 2,
            // which comes ahead of Update.
            co_await PhysicsStep();
            log.push_back("physics");
        }
    };
    auto* p = Engine::Get().CreateObject("P")->AddComponent<Phases>();
    p->StartCoroutine(p->Run());
    Engine::Get().Run(2);
    EXPECT_EQ(p->log,
              (std::vector<std::string>{"update", "late", "end", "physics", "update", "late"}));
}

TEST_F(Routines, StopWithTheOwner) {
    host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->Forever());
    EXPECT_EQ(host->RunningCoroutines(), 2);
    host->gameObject()->SetActive(false);
    EXPECT_EQ(host->RunningCoroutines(), 0);
    host->gameObject()->SetActive(true);
    auto c = host->StartCoroutine(host->Forever());
    host->StopCoroutine(c);
    // Zero here also shows that reactivating the object did not bring back the two routines
    // dropped with it.
    EXPECT_EQ(host->RunningCoroutines(), 0);
    host->StartCoroutine(host->Forever());
    Engine::Get().Destroy(host->gameObject());
    Engine::Get().Run(2);  // never resumed on a destroyed owner
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
    host->StartCoroutine(host->Frames(2));
    // Unlike deactivating the whole object, this leaves the routine running, and both of its
    // frames are marked.
    host->SetEnabled(false);
    Engine::Get().Run(3);
    EXPECT_EQ(host->marks.size(), 2u);
}

TEST_F(Routines, InactiveObjectsStartNoRoutine) {
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Frames(1)));
}

TEST_F(Routines, EachOwnerStopsAndCountsOnlyItsOwn) {
    auto* other = Engine::Get().CreateObject("Other")->AddComponent<Host>();
    host->StartCoroutine(host->Forever());
    auto kept = host->StartCoroutine(host->Frames(3));
    other->StartCoroutine(other->Frames(3));
    EXPECT_EQ(host->RunningCoroutines(), 2);
    EXPECT_EQ(other->RunningCoroutines(), 1);
    host->StopCoroutine(kept);
    other->StopCoroutine(kept);  // not its routine: nothing happens
    EXPECT_EQ(host->RunningCoroutines(), 1);
    EXPECT_EQ(other->RunningCoroutines(), 1);
    other->StopAllCoroutines();
    EXPECT_EQ(host->RunningCoroutines(), 1);
    EXPECT_EQ(other->RunningCoroutines(), 0);
    // Four frames would have let both stopped Frames(3) routines leave marks, so the empty vectors
    // prove that they are gone.
    Engine::Get().Run(4);
    EXPECT_TRUE(host->marks.empty());
    EXPECT_TRUE(other->marks.empty());
    // A finished routine is no longer counted; one started after goes on.
    other->StartCoroutine(other->Frames(1));
    Engine::Get().Run(2);
    EXPECT_EQ(other->RunningCoroutines(), 0);
    EXPECT_EQ(other->marks.size(), 1u);
    // Destroying the owner drops its routines with it, and the others run on.
    Engine::Get().Destroy(host->gameObject());
    other->StartCoroutine(other->Frames(2));
    Engine::Get().Run(3);
    // One mark from the earlier Frames(1) and two from this Frames(2).
    EXPECT_EQ(other->marks.size(), 3u);
}

TEST_F(Routines, WaitsOfEveryKindResumeInTheirPhaseInStartOrderAsRoutinesChangeKinds) {
    class Phases : public Component {
      public:
        std::vector<std::string> log;
        void FixedUpdate() override { log.push_back("fixed"); }
        void Update() override { log.push_back("update"); }
        void LateUpdate() override { log.push_back("late"); }
        // The name is taken by value so that it lives in the coroutine's own frame; a reference to
        // the caller's temporary would dangle after the first wait.
        Routine Mixed(std::string name) {
            co_await NextFrame();
            log.push_back(name + ".next");
            co_await EndOfFrame();
            log.push_back(name + ".end");
            co_await PhysicsStep();
            log.push_back(name + ".physics");
            co_await EndOfFrame();
            log.push_back(name + ".end");
        }
        Routine Starter() {
            co_await NextFrame();
            // Started while the next-frame waits are walked: it waits for this
            // frame's end.
            StartCoroutine(Late());
        }
        Routine Late() {
            co_await EndOfFrame();
            log.push_back("late-started.end");
        }
    };
    auto* p = Engine::Get().CreateObject("P")->AddComponent<Phases>();
    p->StartCoroutine(p->Mixed("a"));
    p->StartCoroutine(p->Starter());
    p->StartCoroutine(p->Mixed("b"));
    // Late begins its wait for the end of frame 1 before b does, yet it logs after b.end: within a
    // phase the order is that in which the routines were started, not that in which their waits
    // began.
    Engine::Get().Run(3);
    // Frame 1 starts the component, so its first fixed update is in frame 2.
    EXPECT_EQ(p->log, (std::vector<std::string>{
                          "update", "a.next", "b.next", "late", "a.end", "b.end",
                          "late-started.end",  // frame 1
                          "fixed", "a.physics", "b.physics", "update", "late", "a.end",
                          "b.end",  // frame 2
                          "fixed", "update", "late"}));
}

TEST(RandomSource, RangesFollowTheEngineRules) {
    Engine::Reset();
    Random::InitState(99);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 5000; ++i) {
        // The integer form leaves out its upper bound, while the float form may reach it. The seed
        // is fixed, so whether 0 and 9 both turn up in the 5000 draws does not change from run to
        // run.
        int r = Random::Range(0, 10);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        sawMin |= r == 0;
        sawMaxMinusOne |= r == 9;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An integer range with equal bounds gives that bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(3);
    int a = Random::Range(0, 1000);
    Random::InitState(3);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST(MainThreadQueue, RunsQueuedWorkAtTheNextFrameInOrder) {
    Engine::Reset();
    std::vector<int> seen;
    std::thread t([&] {
        MainThreadDispatcher::Enqueue([&] { seen.push_back(1); });
        MainThreadDispatcher::Enqueue([&] { seen.push_back(2); });
    });
    // Joining makes sure that both items are queued before the checks. The items run on this
    // thread inside Step, so seen needs no lock.
    t.join();
    EXPECT_TRUE(seen.empty());
    Engine::Get().Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace plat
