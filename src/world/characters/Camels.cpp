/*
 * Dresses the rider at random when the rig is enabled and plays camel and rider clips as a pair.
 * PlayAnim sets the torch before it picks the rider's clip, because the night clip is chosen by
 * whether the torch is showing.
 */
#include "characters/Camels.h"

#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/Random.h"

namespace mh {
namespace {

void PlayIfNot(plat::Animator* anim, const std::string& state) {
    // Skips a state that is already playing, so repeated calls don't restart its clip.
    if (anim && !anim->GetCurrentAnimatorStateInfo().IsName(state)) anim->Play(state);
}

}  // namespace

void Camels::OnEnable() {
    RandomSkin();
    ShowTorch();
}

bool Camels::TorchShown() const {
    return m_torch && m_torch->activeSelf();
}

void Camels::ShowTorch() {
    GameManager* gm = GameManager::Instance();
    const bool night = gm && !gm->m_isDay;
    if (m_torch) m_torch->SetActive(night);
    // Follows the torch itself, so a rig without a torch shows no glow at night either.
    if (m_effectTorch) m_effectTorch->SetActive(TorchShown());
}

void Camels::PlayAnim(CamelAnimClip camel, HUMAN_CLIP human) {
    if (human == HUMAN_CLIP::sit_on_camel_run) ShowTorch();
    PlayIfNot(m_CamelAnim, EnumUtil::ToString(camel));
    if (human == HUMAN_CLIP::sit_on_camel_run && TorchShown())
        human = HUMAN_CLIP::sit_on_camel_run_at_night;
    PlayIfNot(m_HumanAnim, EnumUtil::ToString(human));
}

void Camels::RandomSkin() {
    if (m_listSkin.empty()) return;
    const int s = plat::Random::Range(0, static_cast<int>(m_listSkin.size()));
    const CustomerSkin& skin = m_listSkin[s];
    const int h = plat::Random::Range(0, static_cast<int>(skin.m_listHead.size()));
    const int t = plat::Random::Range(0, static_cast<int>(skin.m_listHat.size()));
    // The draw gives 0 to 9, and only 8 and 9 pass: two in ten.
    const int b = plat::Random::Range(0, 10) > 7 ? 1 : 0;
    const bool hat = plat::Random::Range(0, 10) <= 7;
    ShowCustomerSkin(m_listSkin, s, h, b, hat ? t : -1);
}

}  // namespace mh
