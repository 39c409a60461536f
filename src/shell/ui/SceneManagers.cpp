/*
 * Takes the game from the boot scene to the player's world and remembers which world that is.
 * SwapScene loads the main scene after a short wait; a SceneManagers waking there reads the saved
 * preference and loads that world, and LoadSceneIndex writes the preference back on later
 * switches. The instance can be set by Awake or by Instance(), so Awake has to tell apart no
 * instance, itself already published, and another one published.
 */
#include "ui/SceneManagers.h"

#include "core/SceneIndex.h"
#include "core/Yielders.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "ui/StartupTrace.h"

namespace mh {
namespace {}  // namespace

void SwapScene::Start() {
    StartCoroutine(CoLoadScene());
}

plat::Routine SwapScene::CoLoadScene() {
    co_await Yielders::Get(0.25f);
    StartupTrace::Add("boot: loading MainScene");
    plat::Engine::Get().LoadSceneAsync(std::string(kMainSceneName));
}

SceneManagers* SceneManagers::Instance() {
    if (SceneManagers* m = plat::SceneSingleton<SceneManagers>::Get()) return m;
    plat::GameObject* o = plat::Engine::Get().CreateObject("SceneManagers");
    plat::Engine::Get().DontDestroyOnLoad(o);
    // A bare loader must not load a world as it wakes: it becomes the
    // instance before its component exists.
    auto* m = new SceneManagers;
    plat::SceneSingleton<SceneManagers>::Publish(m, m);
    // The object takes ownership through the unique_ptr; the raw pointer returned stays usable
    // only while that object keeps the component.
    o->AttachComponent(std::unique_ptr<plat::Component>(m));
    return m;
}

int SceneManagers::SavedWorld() {
    // A saved 3 is returned as it is; a saved 7 fails the bank-world test, is logged and becomes
    // world 1.
    const int saved = plat::PlayerPrefs::GetInt("CurrentIdScene", SceneIndex::FirstWorld);
    if (IsBankWorld(saved)) return saved;
    plat::Log::Warning("CurrentIdScene " + std::to_string(saved) +
                       " is not a bank world; opening world 1");
    return SceneIndex::FirstWorld;
}

void SceneManagers::Awake() {
    if (!plat::SceneSingleton<SceneManagers>::Get()) {
        plat::SceneSingleton<SceneManagers>::Publish(this, this);
        plat::Engine::Get().DontDestroyOnLoad(gameObject());
    } else if (plat::SceneSingleton<SceneManagers>::Get() == this) {
        return;  // the bare instance
    }
    // Reached by the first loader and also by a later duplicate, which is neither published nor
    // kept here but still opens the saved world.
    const int world = SavedWorld();
    StartupTrace::Add("scene manager: opening world " + std::to_string(world));
    plat::Engine::Get().LoadScene(world);
}

void SceneManagers::OnDestroy() {
    plat::SceneSingleton<SceneManagers>::Withdraw(this);
}

void SceneManagers::LoadSceneIndex(int index) {
    // A failed load leaves the preference as it was. An event scene loads but is not stored, so
    // the next start returns to the last bank world.
    if (!plat::Engine::Get().LoadScene(index)) return;
    if (IsBankWorld(index)) plat::PlayerPrefs::SetInt("CurrentIdScene", index);
}

int SceneManagers::GetBuildIndexSceneActive() const {
    plat::Scene* s = plat::Engine::Get().activeScene();
    return s ? s->buildIndex() : -1;
}

int SceneManagers::GetNumberWorld() const {
    // With 4 as the last bank world this is 5: world 3 has a successor because 4 < 5, world 4 has
    // none because 5 < 5 fails.
    return SceneIndex::LastWorld + 1;
}

}  // namespace mh
