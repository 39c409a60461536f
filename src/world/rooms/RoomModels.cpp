/*
 * Reads and changes material properties, fades colours over several frames and sends timed effects
 * back to their pool. FadeMaterialColor wraps a MaterialRef in a getter and a setter and leaves
 * the stepping to FadeColor. The reference is resolved again at each access, so a renderer
 * destroyed during a fade turns the remaining steps into no-ops.
 */
#include "rooms/RoomModels.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Pool.h"

namespace mh {

plat::Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    auto it = colors.find(property);
    return it == colors.end() ? plat::Color::white() : it->second;
}

// Setting "_Color" leaves hasColor as it was, while any other name is added and HasProperty then
// finds it.
void Material::SetColor(std::string_view property, plat::Color value) {
    if (property == "_Color")
        color = value;
    else
        colors[std::string(property)] = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

// The pointer leads into the renderer's vector, so resolve it again rather than keep it across
// frames.
Material* MaterialRef::get() const {
    MeshRenderer* r = renderer.get();
    if (!r || index < 0 || index >= static_cast<int>(r->materials.size())) return nullptr;
    return &r->materials[index];
}

// `k` is not clamped here; FadeColor does that.
plat::Color BlendColor(const plat::Color& a, const plat::Color& b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

plat::Routine FadeColor(std::function<plat::Color()> get, std::function<void(plat::Color)> set,
                        float time, plat::Color target) {
    // Every step blends from this fixed start, so the fade is linear.
    const plat::Color start = get();
    if (time > 0.1f) {
        float remaining = time;
        while (remaining > 0) {
            // Time is taken off before the colour is set: with time 1 and frames of 0.25, the
            // steps are 0.25, 0.5, 0.75 and 1.
            remaining -= plat::Time::deltaTime();
            set(BlendColor(start, target, std::clamp((time - remaining) / time, 0.0f, 1.0f)));
            co_await plat::NextFrame();
        }
    }
    co_await plat::EndOfFrame();
    set(target);
}

plat::Routine FadeMaterialColor(MaterialRef material, std::string property, float time,
                                plat::Color target) {
    const Material* m = material.get();
    if (!m || !m->HasProperty(property)) co_return;
    // Named first: a temporary holding a Ref inside the co_await could be
    // destroyed twice (platform/Routine.h).
    plat::Routine fade = FadeColor(
        [material, property] {
            const Material* now = material.get();
            return now ? now->GetColor(property) : plat::Color::white();
        },
        [material, property](plat::Color c) {
            if (Material* now = material.get()) now->SetColor(property, c);
        },
        time, target);
    co_await fade;
}

// Runs at each enabling, so an object reused from the pool gets a new wait.
void DespawnAfter::OnEnable() {
    StartCoroutine(Run());
}

plat::Routine DespawnAfter::Run() {
    co_await plat::WaitForSeconds(m_seconds);
    plat::ObjectPool::Despawn(gameObject());
}

}  // namespace mh
