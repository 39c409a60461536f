#pragma once
// What the rooms' scene effects need of a model, until the engine layer has
// its own: the mesh a model shows (by name) and the colours it is drawn with.
//
// The window draws a MeshFilter's mesh by name and tints it with the first
// colour of its MeshRenderer; headless runs ignore both. The bank scenes name
// a level model's mesh "<Room>_<Item>_L<level>" and a level variant
// "<Room>_<Item>_V<k>" (tools/room_scenes.py).

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace mh {

/// The shape a model shows. Meshes are named ("Counter_L2"); swapping the
/// name swaps the shape.
class MeshFilter : public plat::Component {
  public:
    std::string mesh;
    bool WantsUpdate() const override { return false; }
};

/// One material instance of a renderer. Each renderer holds its own copies,
/// so changing one never changes another object.
struct Material {
    /// The material has the colour property "_Color".
    bool hasColor = true;
    plat::Color color = plat::Color::white();
    /// The main texture's offset ("_MainTex"), scrolled by belts.
    plat::Vec2 textureOffset{};

    bool HasProperty(std::string_view property) const {
        return property == "_Color" ? hasColor : false;
    }
};

class MeshRenderer : public plat::Component {
  public:
    std::vector<Material> materials{Material{}};
    bool WantsUpdate() const override { return false; }
};

/// Returns its pooled object to the pool `m_seconds` of scaled time after it
/// was placed (the rooms' one-shot effects "FxUpgrade" and "FxConfetti").
class DespawnAfter : public plat::Component {
  public:
    float m_seconds = 1;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

  private:
    plat::Routine Run();
};

}  // namespace mh
