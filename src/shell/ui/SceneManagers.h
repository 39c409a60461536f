#pragma once
// Booting and switching worlds.
//
// SwapScene (in the boot scene) waits 0.25 s of scaled time in its first
// frame, then loads "MainScene" asynchronously.
//
// SceneManagers (in "MainScene") is the scene loader kept across loads. At
// creation the first one becomes the instance and its object is kept; then,
// in every case, it loads the saved world: the preference "CurrentIdScene"
// when it names a bank world (1 to 4), else world 1 (a missing, corrupt or
// restored value out of range never loads the boot scene, "MainScene" or an
// event scene). The preference only ever holds a bank world.

#include "platform/Object.h"

namespace mh {

class SwapScene : public plat::Component {
  public:
    void Start() override;

  private:
    plat::Routine CoLoadScene();
};

class SceneManagers : public plat::Component {
  public:
    /// The kept scene loader; a bare kept one is made when there is none.
    static SceneManagers* Instance();
    /// The world the game opens: "CurrentIdScene" when 1 to 4, else 1.
    static int SavedWorld();

    /// Loads the scene of that build index at once, replacing the current
    /// one, and stores a bank world's index as "CurrentIdScene".
    void LoadSceneIndex(int index);
    /// The build index of the active scene.
    int GetBuildIndexSceneActive() const;
    /// One more than the last bank world, so "world n + 1 exists" reads
    /// n + 1 < GetNumberWorld().
    int GetNumberWorld() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mh
