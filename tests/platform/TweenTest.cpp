/*
 * Checks tweens frame by frame: how long they take, which value the target has on the way, how
 * loops, delays and paths run, and what ends a tween early. A test makes tweens on a fresh object,
 * runs the engine for a counted number of frames and compares the transform, the callbacks or the
 * count of live tweens. A frame is 1/60 s and a tween made between frames first moves in the next
 * one, so 0.5 s takes 30 frames. Where a value halfway matters, the ease is linear so that
 * progress equals time. The easing curves are also tested directly, without the engine.
 */
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Pool.h"

namespace {

using plat::Ease;
using plat::Engine;
using plat::Tweens;
using plat::Vec3;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        plat::ObjectPool::Clear();
        obj = Engine::Get().CreateObject("Coin");
    }
    void TearDown() override { Engine::Reset(); }
    plat::Transform* tr() { return obj->transform(); }

    plat::GameObject* obj = nullptr;
};

// Compares each axis with a small tolerance, because tween values come from float time added up
// frame by frame.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

/// Records the frame in which a scaled wait of `seconds` ends.
class WaitProbe : public plat::Component {
  public:
    float seconds = 0.5f;
    std::int64_t endFrame = -1;
    void Start() override { StartCoroutine(Co()); }
    plat::Routine Co() {
        co_await plat::WaitForSeconds(seconds);
        endFrame = Engine::Get().frameCount();
    }
};

TEST_F(TweenTest, AHalfSecondMoveEndsInTheFrameAHalfSecondWaitEnds) {
    auto* probe = obj->AddComponent<WaitProbe>();
    // Start runs in frame 1, so the wait ends 30 frames later in frame 31. The tween made after
    // this step first moves in frame 2 and ends in frame 31 as well.
    Engine::Get().Step();  // the probe starts its wait in this frame
    std::int64_t tweenEnd = -1;
    Tweens::Move(tr(), {0, 3, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        tweenEnd = Engine::Get().frameCount();
    });
    Engine::Get().Run(15);
    // Frame 16 is the fifteenth of the tween's 30 frames, so it stands at half of 3.
    ExpectNear(tr()->position(), {0, 1.5f, 0});
    Engine::Get().Run(20);
    EXPECT_EQ(tweenEnd, 31);
    EXPECT_EQ(probe->endFrame, tweenEnd);
    ExpectNear(tr()->position(), {0, 3, 0});
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, ScaledTimeFollowsTheTimeScaleAndUnscaledIgnoresIt) {
    auto* other = Engine::Get().CreateObject("Other");
    Engine::Get().SetTimeScale(2);
    int scaledDone = -1, realDone = -1;
    Tweens::LocalMoveX(tr(), 1, 1).OnComplete([&] { scaledDone = Engine::Get().frameCount(); });
    Tweens::LocalMoveX(other->transform(), 1, 1).SetUnscaled().OnComplete([&] {
        realDone = Engine::Get().frameCount();
    });
    // One second takes 30 frames at scale 2, and 60 frames for the tween that ignores the scale.
    Engine::Get().Run(60);
    EXPECT_EQ(scaledDone, 30);
    EXPECT_EQ(realDone, 60);

    // Paused: scaled tweens stand still.
    Engine::Get().SetTimeScale(0);
    auto t = Tweens::LocalMoveX(tr(), 5, 0.1f);
    // At normal speed 0.1 s would be over after 6 of these 30 frames.
    Engine::Get().Run(30);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(tr()->localPosition().x, 1);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxes) {
    tr()->SetLocalPosition({2, 3, 4});
    Tweens::LocalMoveY(tr(), -5, 0.2f);
    // The first number picks the axis; 1 is y, as the check of the scale shows.
    Tweens::ScaleAxis(tr(), 1, 0.5f, 0.2f);
    Engine::Get().Run(12);
    ExpectNear(tr()->localPosition(), {2, -5, 4});
    ExpectNear(tr()->localScale(), {1, 0.5f, 1});
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheTargetStandsAfterTheDelay) {
    Tweens::Scale(tr(), 2.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Engine::Get().Run(10);
    tr()->SetLocalScale({0, 0, 0});  // moved during the delay
    Engine::Get().Run(5);            // delay over
    ExpectNear(tr()->localScale(), {0, 0, 0});
    Engine::Get().Run(15);
    // Halfway from 0 to 2. Had the start been read when the tween was made, with the scale at 1,
    // this would be 1.5.
    ExpectNear(tr()->localScale(), {1, 1, 1});
    Engine::Get().Run(15);
    ExpectNear(tr()->localScale(), {2, 2, 2});
}

TEST_F(TweenTest, PingPongLoopsEndWhereTheyBeganAndCompleteOnce) {
    int completions = 0;
    auto t = Tweens::Scale(tr(), 1.25f, 0.2f)
                 .SetEase(Ease::Linear)
                 .SetLoops(4, plat::LoopType::Yoyo)
                 .OnComplete([&] { ++completions; });
    // A loop lasts 12 frames and all four last 48. The second loop runs backwards, so frame 18
    // stands halfway between 1.25 and 1.
    Engine::Get().Run(12);  // top of the first loop
    ExpectNear(tr()->localScale(), {1.25f, 1.25f, 1.25f});
    Engine::Get().Run(6);  // halfway back
    ExpectNear(tr()->localScale(), {1.125f, 1.125f, 1.125f});
    EXPECT_EQ(t.CompletedLoops(), 1);
    Engine::Get().Run(60);
    // With an even number of loops the last one runs backwards and ends at the start value.
    ExpectNear(tr()->localScale(), {1, 1, 1});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());

    // Restart loops jump back to the start each loop; endless until killed.
    auto r = Tweens::LocalMoveX(tr(), 1, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
    // A loop takes 6 frames, so this is fifty whole loops and half of another. The tolerance is
    // wider because the error adds up over 303 frames.
    Engine::Get().Run(6 * 50 + 3);
    EXPECT_NEAR(tr()->localPosition().x, 0.5f, 1e-3f);
    r.Kill();
    EXPECT_FALSE(r.IsActive());
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensWithoutTheirCallbacks) {
    bool called = false;
    auto t = Tweens::Move(tr(), {1, 0, 0}, 0.5f).OnComplete([&] { called = true; });
    Engine::Get().Run(5);
    // From here on obj and tr() must not be used. The handle t can still be asked, and reports
    // that its tween has ended.
    Engine::Get().Destroy(obj);
    Engine::Get().Run(60);
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);

    // A tween tied to a component ends with it.
    auto* owner = Engine::Get().CreateObject("Owner")->AddComponent<WaitProbe>();
    float last = -1;
    Tweens::Float(owner, 0, 1, 1, [&](float v) { last = v; });
    Tweens::DelayedCall(owner, 0.1f, [&] { called = true; });
    // No frame has run since the two tweens were made, so the setter has not been called and last
    // must stay at -1.
    Engine::Get().Destroy(owner);
    Engine::Get().Run(90);
    EXPECT_FALSE(called);
    EXPECT_EQ(last, -1);
}

TEST_F(TweenTest, ReturningAnObjectToThePoolEndsTheTweensOfItsTree) {
    plat::ObjectPool::Clear();
    plat::ObjectPool::RegisterTemplate("Coin", [](plat::Transform* parent) {
        auto* o = Engine::Get().CreateObject("Coin", parent);
        // The child gives the pool a tree to clear: the count of 0 after Despawn includes the
        // tween on the label.
        Engine::Get().CreateObject("Label", o->transform());
        return o;
    });
    auto* coin = plat::ObjectPool::Spawn("Coin", {0, 0, 0});
    auto* label = coin->transform()->GetChild(0);
    Tweens::Move(coin->transform(), {0, 3, 0}, 0.5f);
    Tweens::LocalMoveX(label, 1, 0.5f);
    Engine::Get().Run(10);
    plat::ObjectPool::Despawn(coin);
    EXPECT_EQ(Tweens::Count(), 0);
    auto* again = plat::ObjectPool::Spawn("Coin", {5, 0, 0});
    // The pool hands out the same object again, so a tween that had survived would now move the
    // new coin.
    ASSERT_EQ(again, coin);
    Engine::Get().Run(30);
    ExpectNear(again->transform()->position(), {5, 0, 0});  // not carried on by the old tween
    plat::ObjectPool::Clear();
}

TEST_F(TweenTest, ASceneChangeEndsTweensExceptOnKeptObjects) {
    Engine::Get().RegisterScene(1, "World", [](plat::Scene&) {});
    auto* kept = Engine::Get().CreateObject("Kept");
    Engine::Get().DontDestroyOnLoad(kept);
    bool freeCall = false;
    // Has no owner to tie it to a kept object, so the scene change ends it. Its time would be up
    // in frame 60, and the test runs 62 frames in all.
    Tweens::DelayedCall(nullptr, 1, [&] { freeCall = true; });
    Tweens::LocalMoveX(tr(), 1, 1);
    Tweens::LocalMoveX(kept->transform(), 1, 0.5f);
    Engine::Get().Run(2);
    Engine::Get().LoadScene(1);
    // Only the tween on the kept object is left.
    EXPECT_EQ(Tweens::Count(), 1);
    Engine::Get().Run(60);
    EXPECT_FALSE(freeCall);
    EXPECT_FLOAT_EQ(kept->transform()->localPosition().x, 1);
}

TEST_F(TweenTest, KillingWithCompletionJumpsToTheEndAndCallsBack) {
    int calls = 0;
    auto t = Tweens::Move(tr(), {4, 0, 0}, 1).SetLoops(3, plat::LoopType::Yoyo).OnComplete([&] {
        ++calls;
    });
    Engine::Get().Run(3);
    // Jumps to the end of the last loop, not of the current one: the third of three runs forward
    // and ends at 4, where an even count would end at the start. The callback runs within this
    // call.
    t.Kill(true);
    ExpectNear(tr()->position(), {4, 0, 0});  // the third (forward) loop's end
    EXPECT_EQ(calls, 1);
    t.Kill(true);  // ended: nothing
    EXPECT_EQ(calls, 1);

    Tweens::LocalMoveY(tr(), 1, 1);
    Tweens::ScaleAxis(tr(), 0, 3, 1);
    EXPECT_EQ(Tweens::CountOf(tr()), 2);
    // Returns how many tweens it ended.
    EXPECT_EQ(Tweens::Kill(tr()), 2);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, ATweenMadeByACompletionCallbackStartsInTheNextFrame) {
    Tweens::LocalMoveX(tr(), 1, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
        Tweens::LocalMoveX(tr(), 0, 0.1f).SetEase(Ease::Linear);
    });
    Engine::Get().Run(6);
    // Frame 6 ends the first tween and its callback makes the second. If that one moved in the
    // same frame, x would already be 5/6.
    EXPECT_FLOAT_EQ(tr()->localPosition().x, 1);
    Engine::Get().Run(3);
    EXPECT_NEAR(tr()->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationsTurnTheShortestWayOrByEulerAngles) {
    Tweens::LocalRotate(tr(), {0, 0, -90}, 0.3f);
    Engine::Get().Run(18);
    // The target of -90 degrees is read back as 270, the same turn.
    EXPECT_NEAR(tr()->localEulerAngles().z, 270, 1e-2f);

    // A full turn: shortest is no motion, Euler spins through 180 halfway.
    tr()->SetLocalRotation(plat::Quat::identity());
    Tweens::LocalRotate(tr(), {0, 360, 0}, 1, plat::RotateMode::Euler).SetEase(Ease::Linear);
    Engine::Get().Run(30);
    EXPECT_NEAR(tr()->localEulerAngles().y, 180, 1e-2f);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the curves by number and relies on InOutBounce being the last; a curve declared after
    // it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(plat::EaseValue(ease, 0), 0, 1e-6f) << e;
        EXPECT_NEAR(plat::EaseValue(ease, 1), 1, 1e-6f) << e;
        // Progress outside 0 to 1 is held at the ends, so a frame that runs past the duration
        // cannot overshoot.
        EXPECT_NEAR(plat::EaseValue(ease, -3), 0, 1e-6f) << e;
        EXPECT_NEAR(plat::EaseValue(ease, 7), 1, 1e-6f) << e;
    }
    // Shapes that the game relies on.
    EXPECT_LT(plat::EaseValue(Ease::InOutBack, 0.1f), 0);    // winds back first
    EXPECT_GT(plat::EaseValue(Ease::InOutBack, 0.9f), 1);    // overshoots at the end
    EXPECT_GT(plat::EaseValue(Ease::OutElastic, 0.15f), 1);  // springs past
    EXPECT_NEAR(plat::EaseValue(Ease::InOutQuint, 0.5f), 0.5f, 1e-6f);
    EXPECT_GT(plat::EaseValue(Ease::OutExpo, 0.3f), 0.8f);
    for (float t = 0; t <= 1; t += 0.01f) {
        float b = plat::EaseValue(Ease::OutBounce, t);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 1.0001f);
    }
}

TEST_F(TweenTest, APathMovesAtAnEvenSpeedThroughItsPoints) {
    // Two legs of length 1 and 3: a quarter of the time reaches the corner.
    Tweens::Path(tr(), {{1, 0, 0}, {1, 0, 3}}, 1, {plat::PathType::Linear, true})
        .SetEase(Ease::Linear);
    Engine::Get().Run(15);
    // The object's own position is the start of the path and is not listed. The path is 4 long, so
    // 15 of 60 frames cover 1 and reach the corner, and 30 cover 2.
    ExpectNear(tr()->position(), {1, 0, 0});
    Engine::Get().Run(15);
    ExpectNear(tr()->position(), {1, 0, 1});
    ExpectNear(tr()->forward(), {0, 0, 1});  // turned along the second leg
    Engine::Get().Run(30);
    ExpectNear(tr()->position(), {1, 0, 3});
}

TEST_F(TweenTest, AnUprightPathTurnsOnlyAboutTheVerticalWhileItClimbs) {
    // A ramp up along +x, then a leg straight up: the object faces +x level,
    // and the vertical leg keeps that turn rather than tipping over.
    plat::PathOptions upright;
    upright.orientToPath = true;
    upright.upright = true;
    Tweens::Path(tr(), {{2, 2, 0}, {2, 4, 0}}, 1, upright).SetEase(Ease::Linear);
    // With straight legs the path is about 4.83 long and the ramp 2.83. Frame 20 is at about 1.61,
    // still on the ramp; frame 50 is at about 4.02, on the vertical leg.
    Engine::Get().Run(20);
    ExpectNear(tr()->forward(), {1, 0, 0});
    ExpectNear(tr()->up(), {0, 1, 0});
    Engine::Get().Run(30);
    EXPECT_GT(tr()->position().y, 2.5f) << "on the vertical leg";
    ExpectNear(tr()->forward(), {1, 0, 0});
}

TEST_F(TweenTest, ASplineWithEndControlsRunsBetweenTheInnerPoints) {
    // The first and last points only shape the curve. The others mirror each other about x = 2, so
    // at an even speed frame 30 of 60 falls on the middle point.
    std::vector<Vec3> pts{{-1, 0, 0}, {0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {5, 0, 0}};
    // Far away on purpose: with end controls the spline starts at the second point, not where the
    // object stands.
    tr()->SetPosition({50, 50, 50});
    Tweens::Path(tr(), pts, 1, {plat::PathType::CatmullRom, false, true}).SetEase(Ease::Linear);
    Engine::Get().Step();
    EXPECT_LT(Vec3::Distance(tr()->position(), {0, 0, 0}), 0.2f);
    float closest = 1e9f;
    for (int i = 0; i < 60; ++i) {
        Engine::Get().Step();
        closest = std::min(closest, Vec3::Distance(tr()->position(), {2, 2, 0}));
    }
    EXPECT_LT(closest, 0.05f);  // passes through the inner point
    ExpectNear(tr()->position(), {4, 0, 0});

    // Without end controls a spline starts at the object and ends at the last point.
    tr()->SetPosition({0, 0, 0});
    Tweens::Path(tr(), {{1, 1, 0}, {2, 0, 0}}, 0.5f, {plat::PathType::CatmullRom});
    Engine::Get().Run(30);
    ExpectNear(tr()->position(), {2, 0, 0});
}

TEST_F(TweenTest, APathRunBackAndForthFindsItsPlaceOnEveryLeg) {
    // Yoyo loops run the path backwards: each point on the way back is the
    // point of the same progress on the way out, whatever leg it is on.
    plat::PathOptions facing;
    facing.orientToPath = true;
    Tweens::Path(tr(), {{1, 0, 0}, {1, 0, 1}, {3, 0, 1}, {3, 0, 4}}, 1, facing)
        .SetEase(Ease::Linear)
        .SetLoops(2, plat::LoopType::Yoyo);
    std::vector<Vec3> out, outFacing;
    for (int i = 0; i < 60; ++i) {
        Engine::Get().Step();
        out.push_back(tr()->position());
        outFacing.push_back(tr()->forward());
    }
    ExpectNear(out.back(), {3, 0, 4});
    for (int i = 1; i < 60; ++i) {
        Engine::Get().Step();
        SCOPED_TRACE(i);
        // out[k] holds the place after frame k + 1. On the way back, frame 60 + i has the progress
        // of frame 60 - i, which is entry 59 - i.
        ExpectNear(tr()->position(), out[static_cast<size_t>(59 - i)]);
        // Facing the leg it is on, the way it was faced on the way out.
        ExpectNear(tr()->forward(), outFacing[static_cast<size_t>(59 - i)]);
    }
    // Frame 120 ends the second loop at the start, a place that out does not hold.
    Engine::Get().Step();
    ExpectNear(tr()->position(), {0, 0, 0});
}

TEST_F(TweenTest, EmptyTargetsAndZeroDurationsAreHarmless) {
    auto none = Tweens::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    // The handle of a tween that was not made still accepts the whole chain and a kill, so callers
    // need no check of their own.
    none.SetEase(Ease::OutBack).SetDelay(1).OnComplete([] {});
    none.Kill(true);

    bool done = false;
    Tweens::Move(tr(), {1, 2, 3}, 0).OnComplete([&] { done = true; });
    Tweens::Path(tr(), {}, 0.1f);
    Engine::Get().Step();
    EXPECT_TRUE(done);
    // The path without points has also run for one frame by now and has not pulled the object
    // away.
    ExpectNear(tr()->position(), {1, 2, 3});
    Engine::Get().Run(10);
    EXPECT_EQ(Tweens::Count(), 0);
}

}  // namespace
