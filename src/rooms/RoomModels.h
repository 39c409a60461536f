#pragma once
// What the rooms' scene effects need of a model, until the engine layer has
// its own: the mesh a model shows (by name), the materials it is drawn with,
// a floating text label, and scale tweens.
//
// The window draws a MeshFilter's mesh by name and tints it with the first
// colour of its MeshRenderer; headless runs ignore all three.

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

    bool HasProperty(std::string_view property) const {
        return property == "_Color" ? hasColor : false;
    }
};

class MeshRenderer : public plat::Component {
  public:
    std::vector<Material> materials{Material{}};
    bool WantsUpdate() const override { return false; }
};

/// A text label floating in the scene (a lock's price).
class TextMesh : public plat::Component {
  public:
    std::string text;
    bool WantsUpdate() const override { return false; }
};

enum class Ease { Linear, InOutElastic, InOutBack };
/// The eased fraction of `t` (0 to 1); elastic and back overshoot in between
/// and end exactly at 0 and 1.
float Evaluate(Ease ease, float t);

/// Scale tweens on an object's local scale, run by a component on that object
/// so that stopping the routines of whoever started them does not freeze a
/// tween half way. A new tween on an object replaces the running one; an
/// object hidden mid-tween is set to the tween's last target.
class ScaleTween : public plat::Component {
  public:
    struct Step {
        plat::Vec3 to;
        float duration = 0;  ///< seconds of scaled time
        float delay = 0;     ///< seconds before the step starts
        Ease ease = Ease::Linear;
    };
    /// Runs the steps in order on `target`; nothing for a null or hidden object.
    static void Play(plat::GameObject* target, std::vector<Step> steps);
    static void To(plat::GameObject* target, plat::Vec3 to, float duration, float delay = 0,
                   Ease ease = Ease::Linear) {
        Play(target, {Step{to, duration, delay, ease}});
    }
    /// A tween runs on the object.
    static bool IsPlaying(const plat::GameObject* target);

    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    plat::Routine Run(std::vector<Step> steps);
    plat::Vec3 m_finalScale;
    bool m_running = false;
};

}  // namespace mh
