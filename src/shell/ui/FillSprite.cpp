/*
 * Drives a pooled bar's shader fraction from 0 to 1 in a coroutine, then parks the bar and hands
 * it back to the pool. Awake takes the material that SetFrac and Fraction use, and OnEnable clears
 * what the last use left. A finished fill and an aborted one both end in Finish.
 */
#include "ui/FillSprite.h"

#include <algorithm>

#include "core/Yielders.h"
#include "platform/Engine.h"
#include "ui/WorldFeedback.h"

namespace mh {
namespace {
constexpr float kParkedScale = 0.1f;
}

void FillSprite::Awake() {
    if (!m_spFill) m_spFill = GetComponent<plat::SpriteRenderer>();
    if (m_spFill) m_mat = &m_spFill->material;
}

void FillSprite::OnEnable() {
    m_speed = 1;
    StopAllCoroutines();
    SetFrac(0);
    WorldFeedback::FaceMainCamera(transform());
    transform()->SetLocalScale({kParkedScale, kParkedScale, kParkedScale});
}

void FillSprite::SetFrac(float f) {
    if (m_mat) m_mat->SetFloat(kFracProperty, f);
}

float FillSprite::Fraction() const {
    return m_mat ? m_mat->GetFloat(kFracProperty) : 0;
}

void FillSprite::Fill(float time) {
    StartCoroutine(coFill(time));
}

plat::Routine FillSprite::coFill(float time) {
    float r = time;
    SetFrac(0);
    co_await Yielders::EndOfFrame();
    // With time 2, speed 5 and frames of 0.1 s, r drops by 0.5 a frame: 0, 0.25, 0.5, 0.75, then
    // full. A time of 0 skips the loop and so the division.
    while (r > 0) {
        SetFrac(std::clamp((time - r) / time, 0.0f, 1.0f));
        r -= plat::Time::deltaTime() * static_cast<float>(m_speed);
        co_await plat::NextFrame();
    }
    SetFrac(1);
    co_await Yielders::EndOfFrame();
    Finish();
}

void FillSprite::StartEventRobbery() {
    // Stopped first, so that coFill cannot go on to call Finish a second time.
    StopAllCoroutines();
    Finish();
}

void FillSprite::Finish() {
    transform()->SetLocalScale({kParkedScale, kParkedScale, kParkedScale});
    WorldFeedback::ReturnToPool(gameObject());
}

}  // namespace mh
