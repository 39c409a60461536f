#pragma once
// The headless loop: steps the game at a fixed 60 Hz as fast as the CPU
// allows, prints each game day's schedule and writes the day report.

#include "app/Options.h"

namespace app {

int RunHeadless(const Options& options);

}  // namespace app
