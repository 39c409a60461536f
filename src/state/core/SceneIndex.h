#pragma once
// The build indices of the game's scenes. The boot scene and "MainScene" sit
// outside the world indices, so a world index never names them: bank worlds
// 1 to 4 are build indices 1 to 4, the in-game event scenes 5 and up.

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

}  // namespace mh
