#pragma once
// Start-up shared by the window and the headless loop: folders, random
// seed, the scene list, and the world to play.

#include "app/Options.h"

namespace app {

/// Sets the data folders and the seed.
void SetUpFolders(const Options& options);
/// SetUpFolders, then boots the scene files as the game does (boot scene,
/// MainScene, the saved world); --world N becomes the saved world first.
/// False when the world cannot load.
bool BootSceneFiles(const Options& options);
/// The world the flags or the save ask for (1 to 4).
int ChooseWorld(const Options& options);

}  // namespace app
