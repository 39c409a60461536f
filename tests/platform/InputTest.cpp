/*
 * Feeds raw touch, mouse, wheel and key events and checks what game code sees through the polling
 * calls. Fed events become visible only at the next engine step, so each test feeds, steps and
 * then reads, and the number of steps is part of what is tested. Input state is static and shared
 * by the whole process, so the fixture resets the engine on both sides of each test.
 */
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Engine.h"

namespace plat {
namespace {

class InputFeed : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    void Step() { Engine::Get().Step(); }
};

// Both events arrive before the first step, yet a tap must not vanish or show only its end. The
// Ended phase is held back one frame, and the finger is gone in the frame after that.
TEST_F(InputFeed, APressAndReleaseFedBetweenTwoFramesShowInTwoFrames) {
    Input::FeedTouch(3, TouchPhase::Began, {100, 200});
    Input::FeedTouch(3, TouchPhase::Ended, {104, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{104, 200}));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFeed, MovesWithinAFrameAddUpAndAQuietFingerIsStationary) {
    Input::FeedTouch(0, TouchPhase::Began, {10, 10});
    Step();
    Input::FeedTouch(0, TouchPhase::Moved, {15, 10});
    Input::FeedTouch(0, TouchPhase::Moved, {30, 12});
    Step();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, (Vec2{30, 12}));
    // The delta is measured from the previous frame's position, not from the last event: 30 - 10 =
    // 20 and 12 - 10 = 2, whereas the last move alone would give 15.
    EXPECT_EQ(t.deltaPosition, (Vec2{20, 2}));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
}

TEST_F(InputFeed, TheLeftMouseButtonIsFingerZeroWhenEmulating) {
    Input::SetMouseEmulatesTouch(true);
    Input::FeedMouseMove({50, 60});
    Input::FeedMouseButton(0, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 60}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::FeedMouseMove({80, 60});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedMouseButton(0, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The right button is no finger.
    Input::FeedMouseButton(1, true);
    Step();
    // The first step clears the left button's ended touch; the second shows that holding the right
    // button still adds none.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

// The frame that begins the pinch shows the starting gap, and the scroll fed before it widens the
// gap only one step later. Notches add up with their sign: 2 and then -1 leave the fingers one
// notch wider than at the start.
TEST_F(InputFeed, AWheelNotchIsAShortPinchThatSpreadsTheFingers) {
    Input::SetMouseEmulatesTouch(true);
    Input::FeedMouseMove({500, 900});
    Input::FeedScroll({0, 2});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    auto gap = [] { return Input::GetTouch(1).position.x - Input::GetTouch(0).position.x; };
    const float start = gap();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_FLOAT_EQ(gap() - start, 2 * Input::kPinchPixelsPerNotch);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Input::FeedScroll({0, -1});
    Step();
    EXPECT_FLOAT_EQ(gap() - start, Input::kPinchPixelsPerNotch);
    // With no further scroll the pinch runs out after its hold frames; the two extra steps leave
    // room for the fingers to lift and disappear.
    for (int i = 0; i < Input::kPinchHoldFrames + 2; ++i) Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Emulation is not switched off here, so this also relies on it being off after a reset. The
// scroll delta lasts a single frame.
TEST_F(InputFeed, WithoutEmulationTheMouseMakesNoTouches) {
    Input::FeedMouseButton(0, true);
    Input::FeedScroll({0, 1});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 1}));
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
}

TEST_F(InputFeed, LosingFocusCancelsTouchesAndReleasesKeys) {
    Input::FeedTouch(0, TouchPhase::Began, {1, 1});
    Input::FeedKey(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // No release events will arrive for what was held, so this must end them itself. The touch
    // stays readable for one frame as Canceled, and Escape reports its release through backKeyUp.
    Input::FeedReleaseAll();
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::backKeyUp());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputFeed, ATouchRemembersWhetherItBeganOverUI) {
    // The query captures nothing, so it stays valid even if it is still set when this test
    // returns.
    Input::SetOverUIQuery([](Vec2 p) { return p.y > 1800; });
    Input::FeedTouch(0, TouchPhase::Began, {10, 1900});
    Input::FeedTouch(1, TouchPhase::Began, {10, 100});
    Step();
    EXPECT_TRUE(Input::GetTouch(0).beganOverUI);
    EXPECT_FALSE(Input::GetTouch(1).beganOverUI);
    // Moving off the widget does not change where the gesture began.
    Input::FeedTouch(0, TouchPhase::Moved, {10, 500});
    Step();
    EXPECT_TRUE(Input::GetTouch(0).beganOverUI);
}

TEST_F(InputFeed, NonsenseEventsAreDropped) {
    Input::FeedTouch(7, TouchPhase::Moved, {1, 1});  // no such finger
    Input::FeedTouch(7, TouchPhase::Ended, {1, 1});
    Input::FeedKey(KeyCode::Count, true);
    Input::FeedMouseButton(9, true);
    // NaN compares unequal to everything, so if it slipped into the scroll delta the comparison
    // with zero below would fail.
    Input::FeedScroll({0, std::numeric_limits<float>::quiet_NaN()});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
    // A default touch also carries finger id 0, so the id alone cannot tell a real touch from a
    // missing one; touchCount has to be checked first.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

}  // namespace
}  // namespace plat
