#include "rooms/EffecUpgrade.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "rooms/RoomPopups.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

plat::Color Blend(const plat::Color& a, const plat::Color& b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

}  // namespace

Material* EffecUpgrade::MaterialRef::get() const {
    MeshRenderer* r = renderer.get();
    if (!r || index < 0 || index >= static_cast<int>(r->materials.size())) return nullptr;
    return &r->materials[index];
}

void EffecUpgrade::Awake() {
    CollectMaterials();
}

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
    if (!CanChange(material.get())) co_return;
    plat::Color start = material.get()->color;
    if (time > 0.1f) {
        float remaining = time;
        while (remaining > 0) {
            remaining -= plat::Time::deltaTime();
            float k = std::clamp((time - remaining) / time, 0.0f, 1.0f);
            if (Material* m = material.get()) m->color = Blend(start, target, k);
            co_await plat::NextFrame();
        }
    }
    co_await plat::EndOfFrame();
    if (Material* m = material.get()) m->color = target;
}

void EffecUpgrade::FadeAll(plat::Color target, float time) {
    for (const MaterialRef& m : m_listMat) StartCoroutine(SmoothChangeColor(m, time, target));
}

void EffecUpgrade::RestoreStartColors() {
    for (size_t i = 0; i < m_listMat.size() && i < m_listStartColor.size(); ++i)
        StartCoroutine(SmoothChangeColor(m_listMat[i], 0, m_listStartColor[i]));
}

void EffecUpgrade::Play(UpgradeObject* obj) {
    StopAllCoroutines();
    StartCoroutine(CoPlay(obj));
}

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
        co_await plat::EndOfFrame();
        for (size_t i = 0; i < m_listMat.size() && i < m_listStartColor.size(); ++i)
            StartCoroutine(SmoothChangeColor(m_listMat[i], 0, m_colorNight));
    }
}

}  // namespace mh
