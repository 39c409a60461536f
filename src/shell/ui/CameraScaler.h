#pragma once
// Adapts the camera and the HUD once, at start, to screens taller than 16:9
// (height over width above 1.8): a larger view, the canvases matched by
// width, and some HUD objects moved or scaled; from 2.05 the top and bottom
// bars move in to clear a notch and a gesture bar.
//
// Put it before CameraHandler on the camera object: it then starts first and
// scales the size the scene gave the camera.

#include <vector>

#include "platform/Object.h"

namespace plat {
class Canvas;
}

namespace mh {

class CameraScaler : public plat::Component {
  public:
    static constexpr float kTallAspect = 1.8f;
    static constexpr float kNotchAspect = 2.05f;
    /// Canvas units the bars move in on screens with a notch.
    static constexpr float kBarShift = 100;

    /// The HUD canvas (from UIManager when not set) and the tutorial's.
    plat::Canvas* m_Canvas = nullptr;
    plat::Canvas* m_CanvasTut = nullptr;
    /// The HUD's top and bottom bars (from UIManager when empty).
    std::vector<plat::GameObject*> m_TopBar, m_BotBar;
    std::vector<plat::GameObject*> m_ScaleObjects, m_UpObjects, m_DownObjects;

    void Start() override;
};

}  // namespace mh
