#pragma once
// Draws the scenes' View components through the main camera with OpenGL 3.3
// (flat-coloured primitive shapes, one directional light), then their labels
// and fill bars with Dear ImGui's draw lists.

#include <memory>

#include "platform/Geometry.h"

struct ImDrawList;
struct ImFont;

namespace plat {
class Camera;
}

namespace app {

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the shader and builds the meshes; false (with a message on
    /// stderr) when the context cannot.
    bool Init();
    /// Draws the world into `view` (pixels from the drawable's bottom-left
    /// corner), clearing it to the camera's background first.
    void DrawWorld(const plat::Rect& view);
    /// Labels, icons and fill bars above the objects, in window pixels
    /// (top-left origin) of a drawable `drawableHeight` pixels tall.
    void DrawLabels(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font);

  private:
    /// Sprites (coins, fill bars) and text meshes in the world.
    void DrawWorldSprites(ImDrawList* list, const plat::Camera& cam, const plat::Rect& view,
                          float drawableHeight);
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace app
