#pragma once
// The game's scenes, layers and scene-file component types.
//
// Build indices: the boot scene and "MainScene" sit outside the world
// indices, so a world index never names them: bank worlds 1 to 4 are build
// indices 1 to 4, the in-game event scenes 5 and up.
//
// Booting: RegisterGameScenes(), then load SceneIndex::Boot and step the
// engine. The boot scene hands over to "MainScene" after 0.25 s, whose scene
// manager opens the saved world; the world shows itself once the player's
// state is loaded (StartupTrace lists the steps taken).

#include <string_view>

#include "core/GlobalConfig.h"

namespace mh {

struct SceneIndex {
    static constexpr int Boot = 0;
    static constexpr int MainScene = -2;
    static constexpr int FirstWorld = 1;
    static constexpr int LastWorld = 4;
    static constexpr int FirstEvent = GlobalConfig::IE_SCENE_INDEX;
};

inline constexpr std::string_view kBootSceneName = "Boot";
inline constexpr std::string_view kMainSceneName = "MainScene";

constexpr bool IsBankWorld(int index) {
    return index >= SceneIndex::FirstWorld && index <= SceneIndex::LastWorld;
}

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
