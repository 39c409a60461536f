#pragma once
// The play canvas of a world scene: the popup canvas in use, the main menu,
// the loading cover, the player's identity, and showing the world once.
//
// At creation: 60 frames a second, the instance, the popup registry, the
// device id and the saved social id. Once the player's state is loaded,
// GameAppear shows the world: loading cover off, the top bar or the event
// milestones bar, every controller's start-of-play step in the fixed order
// (GameAppearSteps), "GameAppear" on the bus, and `isAppear` set, which lets
// the game clock run from the next frame.

#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "ui/UICanvas.h"

namespace mh {

class PlayScene : public UICanvas {
  public:
    /// The loaded world's play scene; a bare one is made when the scene has
    /// none, so callers never see null (its isAppear is then false).
    static PlayScene* Instance();
    /// The loaded world's play scene, or null.
    static PlayScene* Find();

    /// The world of the current scene has been shown; cleared whenever a
    /// play scene is created or destroyed, so each world shows once. The
    /// clock's flag (GameScreen::isAppear) under the play scene's name.
    static inline bool& isAppear = GameScreen::isAppear;
    /// Shows the world once (see the header comment); later calls do nothing.
    static void GameAppear();

    /// The device's unique identifier, read at creation.
    std::string uniqueId;
    /// The preference "FacebookID" ("none" when unset), read at creation.
    std::string facebookId = "none";
    /// The loading cover shown until the world is shown.
    plat::GameObject* m_Loading = nullptr;
    /// The HUD objects that make up the main menu.
    std::vector<plat::GameObject*> m_MainMenuObjects;

    void ShowMainMenu();
    void HideMainMenu();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mh
