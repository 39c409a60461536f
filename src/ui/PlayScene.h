#pragma once
// The play canvas of a world scene: shows the world once its state is loaded.

namespace mh {

class PlayScene {
  public:
    /// The world has been shown; the clock runs only from then on.
    static bool isAppear;
    /// Shows the world once: the game manager starts play and "GameAppear" fires.
    static void GameAppear();
};

}  // namespace mh
