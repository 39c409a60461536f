#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, the world drawn
// in a portrait 9:16 view (letterboxed inside any window shape), the 2D
// layer with Dear ImGui's draw lists.
//
// The game steps at a fixed 60 Hz whatever the display's rate: real time is
// accumulated and spent in 1/60 s steps (a few at most per drawn frame, so a
// stall does not fast-forward the game). While the window is unfocused or
// minimised the game does not step, and the components hear about the focus
// change. With --screenshot the game steps exactly once per drawn frame, so
// the picture after N frames is the same on any machine.
//
// Input: the left mouse button is one finger, the wheel a pinch, Escape the
// back key.

#include "app/Options.h"

namespace app {

/// Exit code of RunWindow when no window can open (no display, no OpenGL
/// 3.3); the caller may then run headless.
constexpr int kNoWindow = -1;

/// Whether a window with an OpenGL 3.3 core context can open here.
bool CanOpenWindow();
/// Plays in the window until it is closed; the process exit code, or kNoWindow.
int RunWindow(const Options& options);

}  // namespace app
