#pragma once
// The game's scenes, layers and scene-file component types: the one place
// that knows every layer's types (core/SceneIndex.h has the build indices).
//
// Booting: RegisterGameScenes(), then load SceneIndex::Boot and step the
// engine. The boot scene hands over to "MainScene" after 0.25 s, whose scene
// manager opens the saved world; the world shows itself once the player's
// state is loaded (StartupTrace lists the steps taken).

#include "core/SceneIndex.h"

namespace mh {

/// Names the physics layers the scenes use ("Room", "Lock", "Customer", "Car",
/// "ForkLift", "Arrow"), always at the same layer numbers.
void DefineGameLayers();
/// Registers every component type that scene files may hold (platform and game).
void RegisterGameComponents();
/// Layers, component types, and every scene file with its build index.
void RegisterGameScenes();
/// RegisterGameScenes, then loads the boot scene.
void BootGame();
/// BootGame, then steps the engine until the saved world is shown, at most
/// `maxFrames` frames. False when it was not shown by then.
bool BootUntilShown(int maxFrames = 600);

}  // namespace mh
