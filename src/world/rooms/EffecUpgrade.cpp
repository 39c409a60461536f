/*
 * Blinks an object's materials by starting one short fade per material and waiting out its length
 * before the next colour. Awake records the materials and their own colours, and both blinks end
 * by writing those colours back. Play and PlayEffectRoom first stop the running routines, so two
 * blinks never compete for the same materials.
 */
#include "rooms/EffecUpgrade.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "rooms/RoomPopups.h"
#include "rooms/UpgradeObject.h"

namespace mh {
void EffecUpgrade::Awake() {
    CollectMaterials();
}

// Colours are taken as they are now, so calling this during a blink would record a blink colour as
// the one to return to.
void EffecUpgrade::CollectMaterials() {
    m_arrMesh = gameObject()->GetComponentsInChildren<MeshRenderer>(true);
    m_listMat.clear();
    m_listStartColor.clear();
    for (MeshRenderer* r : m_arrMesh)
        for (int i = 0; i < static_cast<int>(r->materials.size()); ++i)
            if (CanChange(&r->materials[i])) {
                m_listMat.push_back({r, i});
                m_listStartColor.push_back(r->materials[i].color);
            }
}

bool EffecUpgrade::CanChange(const Material* material) {
    return material && material->HasProperty(m_propertyColorName);
}

plat::Routine EffecUpgrade::SmoothChangeColor(MaterialRef material, float time,
                                              plat::Color target) {
    return FadeMaterialColor(std::move(material), m_propertyColorName, time, target);
}

// Returns at once while the fades run; callers wait m_timeW themselves before the next colour.
void EffecUpgrade::FadeAll(plat::Color target, float time) {
    for (const MaterialRef& m : m_listMat) StartCoroutine(SmoothChangeColor(m, time, target));
}

void EffecUpgrade::RestoreStartColors() {
    for (size_t i = 0; i < m_listMat.size() && i < m_listStartColor.size(); ++i)
        StartCoroutine(SmoothChangeColor(m_listMat[i], 0, m_listStartColor[i]));
}

// A blink cut halfway leaves mixed colours, but the recorded start colours are untouched, so the
// new blink still ends correctly.
void EffecUpgrade::Play(UpgradeObject* obj) {
    StopAllCoroutines();
    StartCoroutine(CoPlay(obj));
}

// Holds a weak reference because the object may be destroyed during a wait. The popup is tested
// once per round, so with 0.25 s fades a blink can outlast it by about 0.5 s.
plat::Routine EffecUpgrade::CoPlay(plat::Ref<UpgradeObject> obj) {
    auto shown = [&obj] {
        IRoomPopup* popup = IRoomPopup::Find();
        return obj && popup && popup->IsShowingObject(obj.get());
    };
    while (shown()) {
        FadeAll(m_colorEffect_2, m_timeW);
        co_await plat::WaitForSeconds(m_timeW);
        FadeAll(m_colorEffect_1, m_timeW);
        co_await plat::WaitForSeconds(m_timeW);
    }
    co_await plat::EndOfFrame();
    // Stopping from inside: this routine ends at its next wait, and the
    // restoring fades started after it keep running.
    StopAllCoroutines();
    RestoreStartColors();
}

void EffecUpgrade::PlayEffectRoom() {
    StopAllCoroutines();
    StartCoroutine(coPlayEffectRoom());
}

plat::Routine EffecUpgrade::coPlayEffectRoom() {
    // Two rounds of two 0.25 s fades make 1 s; the extra wait after them brings it to 1.25 s.
    for (int i = 0; i < 2; ++i) {
        FadeAll(m_colorEffect_2, m_timeW);
        co_await plat::WaitForSeconds(m_timeW);
        FadeAll(m_colorEffect_1, m_timeW);
        co_await plat::WaitForSeconds(m_timeW);
    }
    co_await plat::WaitForSeconds(m_timeW);
    RestoreStartColors();
    GameManager* gm = GameManager::Instance();
    if (m_canChangeColorNight && gm && !gm->m_isDay) {
        // The wait lets the restored colours land first, so the night tint is what remains.
        co_await plat::EndOfFrame();
        for (size_t i = 0; i < m_listMat.size() && i < m_listStartColor.size(); ++i)
            StartCoroutine(SmoothChangeColor(m_listMat[i], 0, m_colorNight));
    }
}

}  // namespace mh
