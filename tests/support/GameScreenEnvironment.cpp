// Every test runs against the game as it is composed: the HUD is the screen
// the state and the clock talk to (the game installs it when it registers
// its component types, which not every test does).

#include <gtest/gtest.h>

#include "ui/HudScreen.h"

namespace {

class HudScreenEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { mh::HudScreen::Install(); }
};

[[maybe_unused]] ::testing::Environment* const kHudScreen =
    ::testing::AddGlobalTestEnvironment(new HudScreenEnvironment);

}  // namespace
