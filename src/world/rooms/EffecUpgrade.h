#pragma once
// The colour blink that marks a part of the bank: every material with a
// colour under the object fades back and forth between two colours and then
// returns to its own colour. Upgrade objects blink the parts of their next
// level while the room popup shows them (Play); rooms blink as a whole when
// chosen (PlayEffectRoom), optionally ending in a night tint.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "rooms/RoomModels.h"

namespace mh {

class UpgradeObject;

class EffecUpgrade : public plat::Component {
  public:
    /// One material of one renderer under the object.
    using MaterialRef = mh::MaterialRef;

    /// Every renderer in the object and its children, found at creation.
    std::vector<MeshRenderer*> m_arrMesh;
    plat::Color m_colorEffect_1 = plat::Color::white();
    plat::Color m_colorEffect_2 = plat::Color::white();
    float m_timeW = 0.25f;  ///< seconds of one fade
    bool m_checkTest = false;
    plat::Color m_colorNight{41 / 255.0f, 118 / 255.0f, 154 / 255.0f, 1};
    /// After the room highlight, tint the materials at night.
    bool m_canChangeColorNight = false;
    static constexpr const char* m_propertyColorName = "_Color";
    /// The materials with a colour, in renderer and material order, and each
    /// one's colour at creation (same index).
    std::vector<MaterialRef> m_listMat;
    std::vector<plat::Color> m_listStartColor;

    /// The material exists and has the colour property.
    static bool CanChange(const Material* material);
    /// Routine: fades one material to `target` over `time` seconds (see the
    /// source); a time of 0.1 s or less sets it at the end of the frame.
    plat::Routine SmoothChangeColor(MaterialRef material, float time, plat::Color target);
    /// Cuts any running blink, then blinks while the room popup shows `obj`.
    void Play(UpgradeObject* obj);
    /// Cuts any running blink, then plays the 1.25 s room highlight.
    void PlayEffectRoom();

    /// Collects the renderers and materials (again, for objects built in code).
    void CollectMaterials();
    void Awake() override;

  private:
    plat::Routine CoPlay(plat::Ref<UpgradeObject> obj);
    plat::Routine coPlayEffectRoom();
    void FadeAll(plat::Color target, float time);
    void RestoreStartColors();
};

}  // namespace mh
