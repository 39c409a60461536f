/*
 * Checks that a wall clock following frames advances with engine steps, and that a fixed clock
 * stays put.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Engine.h"
#include "platform/WallClock.h"

namespace plat {
namespace {

class FollowingClock : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        WallClock::UseSystem();
        Engine::Reset();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
};

constexpr std::int64_t kStart = 1'781'503'200'000;  // 2026-06-15 06:00 UTC

TEST_F(FollowingClock, MovesOnByEachStepsTimeFromItsStartWithoutDrift) {
    WallClock::FollowFrames(kStart);
    EXPECT_EQ(WallClock::UtcNowMs(), kStart);
    Steps(60);
    // A step of 1/60 s is not a whole number of milliseconds; rounding each one to 17 would give
    // 1020 here instead of 1000.
    EXPECT_EQ(WallClock::UtcNowMs(), kStart + 1000);
    Steps(60 * 60 * 10 - 60);  // ten minutes of frames in all
    EXPECT_EQ(WallClock::UtcNowMs(), kStart + 600'000);
}

TEST_F(FollowingClock, AClockSetByHandOrTheSystemClockIsNotMovedBySteps) {
    WallClock::FollowFrames(kStart);
    Steps(30);
    WallClock::SetFixed(kStart);
    Steps(120);
    EXPECT_EQ(WallClock::UtcNowMs(), kStart) << "a fixed clock stays where a test set it";
    WallClock::UseSystem();
    Steps(5);
    // Only the mode is checked, since the system clock's time cannot be predicted.
    EXPECT_FALSE(WallClock::IsFixed());
}

}  // namespace
}  // namespace plat
