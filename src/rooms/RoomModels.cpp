/*
 * Computes easing curves and plays scale steps on an object through a ScaleTween component that
 * Play adds on demand. Play records the last target before it starts the coroutine, so that
 * OnDisable can jump there if the object is hidden half way.
 */
#include "rooms/RoomModels.h"

#include <cmath>
#include <numbers>

#include "platform/Engine.h"

namespace mh {

float Evaluate(Ease ease, float t) {
    // The early returns make both ends exact, whatever the curve's formula gives there.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutElastic: {
            const float c5 = 2 * std::numbers::pi_v<float> / 4.5f;
            float s = std::sin((20 * t - 11.125f) * c5);
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2
                            : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
        }
        case Ease::InOutBack: {
            const float c2 = 1.70158f * 1.525f;
            // The two halves meet at t = 0.5: the first gives 1 * ((c2 + 1) - c2) / 2 = 0.5 and
            // the second (-1 + 2) / 2 = 0.5.
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        }
    }
    return t;
}

void ScaleTween::Play(plat::GameObject* target, std::vector<Step> steps) {
    if (!target || !target->activeInHierarchy() || steps.empty()) return;
    auto* tween = target->GetComponent<ScaleTween>();
    if (!tween) tween = target->AddComponent<ScaleTween>();
    // The old run must end first, or two coroutines would write the same scale.
    tween->StopAllCoroutines();
    tween->m_finalScale = steps.back().to;
    tween->m_running = true;
    tween->StartCoroutine(tween->Run(std::move(steps)));
}

bool ScaleTween::IsPlaying(const plat::GameObject* target) {
    auto* tween = target ? target->GetComponent<ScaleTween>() : nullptr;
    return tween && tween->m_running;
}

plat::Routine ScaleTween::Run(std::vector<Step> steps) {
    plat::Transform* t = transform();
    for (const Step& step : steps) {
        if (step.delay > 0) co_await plat::WaitForSeconds(step.delay);
        // Read after the delay, so the step starts from the scale the object has by then.
        plat::Vec3 from = t->localScale();
        float elapsed = 0;
        while (elapsed < step.duration) {
            co_await plat::NextFrame();
            elapsed += plat::Time::deltaTime();
            float k = Evaluate(step.ease, std::min(1.0f, elapsed / step.duration));
            t->SetLocalScale(from + (step.to - from) * k);
        }
        // Lands exactly on the target; a step of zero duration skips the loop and jumps here.
        t->SetLocalScale(step.to);
    }
    m_running = false;
}

void ScaleTween::OnDisable() {
    if (!m_running) return;
    m_running = false;
    transform()->SetLocalScale(m_finalScale);
}

}  // namespace mh
