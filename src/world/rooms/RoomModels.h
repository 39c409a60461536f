#pragma once
// What the rooms' scene effects need of a model, until the engine layer has
// its own: the mesh a model shows (by name) and the colours it is drawn with.
//
// The window draws a MeshFilter's mesh by name and tints it with the first
// colour of its MeshRenderer; headless runs ignore both. The bank scenes name
// a level model's mesh "<Room>_<Item>_L<level>" and a level variant
// "<Room>_<Item>_V<k>" (tools/room_scenes.py).

#include <functional>
#include <map>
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
};

/// One material instance of a renderer. Each renderer holds its own copies,
/// so changing one never changes another object.
/// The window multiplies the parts of a View on the renderer's object by the
/// first material's "_Color"; a material with "_DepthGradientShallow" (water)
/// is drawn in that colour instead.
struct Material {
    Material() = default;
    Material(bool hasColorProperty, plat::Color colorValue)
        : hasColor(hasColorProperty), color(colorValue) {}

    /// The material has the colour property "_Color".
    bool hasColor = true;
    plat::Color color = plat::Color::white();
    /// The shader's other colour properties by name (the water shader's
    /// "_DepthGradientShallow").
    std::map<std::string, plat::Color, std::less<>> colors;
    /// The shader's float properties by name (the water shader's "_EdgeBlend"
    /// and "_HQFoam", 0 or 1).
    std::map<std::string, float, std::less<>> floats;
    /// The main texture's offset ("_MainTex"), scrolled by belts.
    plat::Vec2 textureOffset{};

    bool HasProperty(std::string_view property) const {
        if (property == "_Color") return hasColor;
        return colors.contains(property) || floats.contains(property);
    }
    /// The colour property; "_Color" is `color`. White when the material has none.
    plat::Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, plat::Color value);
    /// The float property, or 0 when the material has none.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
};

class MeshRenderer : public plat::Component {
  public:
    std::vector<Material> materials{Material{}};
};

/// One material of one renderer, safe to keep: null once the renderer is
/// gone or has fewer materials.
struct MaterialRef {
    plat::Ref<MeshRenderer> renderer;
    int index = 0;
    Material* get() const;
};

/// Routine: moves the colour property `property` of the material from its
/// value now to `target` over `time` seconds of scaled time (each frame
/// start + (target - start) x elapsed / time), then sets the target at the
/// end of the frame; a time of 0.1 s or less only sets it at the end of the
/// frame. Nothing when the material is gone or lacks the property.
plat::Routine FadeMaterialColor(MaterialRef material, std::string property, float time,
                                plat::Color target);

/// Routine: the same fade for any colour reached through `get` and `set`
/// (a particle system's start colour).
plat::Routine FadeColor(std::function<plat::Color()> get, std::function<void(plat::Color)> set,
                        float time, plat::Color target);

/// a + (b - a) x k on every channel.
plat::Color BlendColor(const plat::Color& a, const plat::Color& b, float k);

/// Returns its pooled object to the pool `m_seconds` of scaled time after it
/// was placed (the rooms' one-shot effects "FxUpgrade" and "FxConfetti").
class DespawnAfter : public plat::Component {
  public:
    float m_seconds = 1;
    void OnEnable() override;

  private:
    plat::Routine Run();
};

}  // namespace mh
