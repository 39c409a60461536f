#pragma once
// The ad service of a run: the simulated one (services/SimulatedAdService.h),
// set up for the front end. Headless, a video is watched to its end at once;
// in the window it is a short modal overlay that the player watches or skips
// (app/UiDraw draws it, app/Window routes the taps). Runs of fixed frames
// (headless, --frames) wait for each report's delivery, so they replay alike.

#include <memory>

#include "services/SimulatedAdService.h"

namespace app {

/// Length of a video in the window, in seconds.
inline constexpr double kWindowVideoSeconds = 6.0;

/// Installs the run's ad service: `window` for the window's videos,
/// `fixedFrames` when the run must replay alike.
void InstallAdStandIn(bool window, bool fixedFrames);
/// The installed stand-in, or null before InstallAdStandIn.
mh::SimulatedAdService* AdStandIn();

}  // namespace app
