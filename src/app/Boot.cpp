#include "app/Boot.h"

#include <string>

#include "core/WorldSetup.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "ui/SceneRegistry.h"

namespace app {

void SetUpFolders(const Options& o) {
    if (!o.dataDir.empty()) plat::Application::SetPersistentDataPath(o.dataDir);
    if (!o.dataRoot.empty()) plat::Application::SetDataRoot(o.dataRoot);
    plat::Random::InitState(o.seed);
}

void BootEngine(const Options& o) {
    SetUpFolders(o);
    auto& e = plat::Engine::Get();
    for (int w = 1; w <= 6; ++w)
        e.RegisterScene(w, w <= 4 ? "World_" + std::to_string(w) : "Event_" + std::to_string(w - 4),
                        [](plat::Scene& s) { mh::WorldSetup{}.Build(s); });
}

bool BootSceneFiles(const Options& o) {
    SetUpFolders(o);
    if (!o.world) {
        mh::BootGame();
        return true;
    }
    mh::RegisterGameScenes();
    return plat::Engine::Get().LoadScene(*o.world);
}

int ChooseWorld(const Options& o) {
    int world = o.world.value_or(plat::PlayerPrefs::GetInt("CurrentIdScene", 1));
    return world < 1 || world > 4 ? 1 : world;
}

}  // namespace app
