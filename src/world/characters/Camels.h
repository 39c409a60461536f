#pragma once
// The camel rig of world 4's customer "car": the camel and its rider, each
// with an animator, the rider's skins and the torch the rider carries after
// dark.
//
// PlayAnim plays a camel clip and a rider clip together, each only when its
// animator is not in that state already; a running rider shows the torch
// exactly after dark and then plays sit_on_camel_run_at_night instead of
// sit_on_camel_run. Each time the rig is enabled it draws its rider's skin
// and sets the torch for the hour.

#include <vector>

#include "characters/AICustomer.h"
#include "characters/CharacterEnums.h"
#include "core/EnumUtil.h"
#include "platform/Object.h"

namespace plat {
class Animator;
}

namespace mh {

/// The camel's clips, played by member name.
MH_ENUM(CamelAnimClip, Camel_default = 0, Camel_run = 1, Camel_idle = 2)

class Camels : public plat::Component {
  public:
    plat::Animator* m_CamelAnim = nullptr;  ///< editor
    plat::Animator* m_HumanAnim = nullptr;  ///< the rider's; editor
    /// The rider's interchangeable parts; editor.
    std::vector<CustomerSkin> m_listSkin;
    plat::GameObject* m_torch = nullptr;        ///< editor
    plat::GameObject* m_effectTorch = nullptr;  ///< its flame's glow; editor

    void PlayAnim(CamelAnimClip camel, HUMAN_CLIP human);
    /// A uniform skin with a uniform head and hat of it; body 1 on one rider
    /// in five, else body 0; no hat on one rider in five.
    void RandomSkin();
    /// The torch and its glow are shown exactly after dark.
    void ShowTorch();
    bool TorchShown() const;

    void OnEnable() override;
};

}  // namespace mh
