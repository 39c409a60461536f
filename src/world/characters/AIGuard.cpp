/*
 * Plays a guard's shift as a chain of coroutines. StartWorking, EndShift and OnFireGuard each stop
 * the running chain before starting their own, so a new order replaces the old one wherever it had
 * got to. The walks share m_walk and end with the agent off, which leaves the transform free for
 * the slide and the final pose.
 */
#include "characters/AIGuard.h"

#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "rooms/MoneyPrint.h"

namespace mh {

void AIGuard::Init() {
    m_type = TypeAI::Employee;
    if (m_navmeshAgent) m_navmeshAgent->avoidancePriority = plat::Random::Range(10, 100);
}

plat::Routine AIGuard::WalkTo(plat::Vec3 target) {
    const float speed = m_navmeshAgent ? m_StartSpeed : m_speed;
    m_walk.Begin(*this, target, speed);
    ShowClip(*this, HUMAN_CLIP::move);
    while (!m_walk.Step(*this, speed, kArrive)) co_await plat::NextFrame();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    ShowClip(*this, HUMAN_CLIP::idle_stand);
}

void AIGuard::StartWorking() {
    StopAllCoroutines();
    // A chain cut off midway cannot reset its own flags, so they are cleared here, even for an
    // inactive guard.
    m_atPost = m_isSitting = m_leaving = false;
    if (!isActiveAndEnabled()) return;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    if (m_entrance) transform()->SetPosition(m_entrance->position());
    StartCoroutine(OnInBank());
}

plat::Routine AIGuard::OnInBank() {
    if (m_listPoint.empty() || !m_listPoint[0]) co_return;
    co_await WalkTo(m_listPoint[0]->position());
    if (m_listPoint.size() > 1 && m_listPoint[1]) {
        // Slides into place and sits or stands there.
        const plat::Vec3 from = transform()->position(), to = m_listPoint[1]->position();
        for (float t = 0; t < kSlideSeconds; t += plat::Engine::Get().deltaTime()) {
            // At t = 0.25 of the 0.5 s he is halfway. The loop stops short of the full distance,
            // so the exact point is set after it.
            transform()->SetPosition(from + (to - from) * (t / kSlideSeconds));
            co_await plat::NextFrame();
        }
        transform()->SetPosition(to);
        transform()->SetRotation(m_listPoint[1]->rotation());
        m_isSitting = m_isWatch;
    } else {
        transform()->SetPosition(m_listPoint[0]->position());
        transform()->SetRotation(m_listPoint[0]->rotation());
    }
    ShowClip(*this, m_isSitting ? HUMAN_CLIP::idle_sit_watching : HUMAN_CLIP::idle_stand);
    m_atPost = true;
}

void AIGuard::EndShift() {
    StopAllCoroutines();
    if (!isActiveAndEnabled()) return;
    StartCoroutine(WaitOutBank());
}

plat::Routine AIGuard::WaitOutBank() {
    MoneyPrint* room = MoneyPrint::Find();
    MoneyFactory* factory = room ? room->m_factory : nullptr;
    // The extra pause follows a print run he had to wait for; with the machine idle, or no room,
    // he leaves at once.
    if (factory && factory->m_isWorking) {
        co_await plat::WaitWhile([factory] { return factory->m_isWorking; });
        co_await plat::WaitForSeconds(kAfterPrint);
    }
    co_await CoOutBank(false);
}

void AIGuard::OnFireGuard() {
    StopAllCoroutines();
    if (!isActiveAndEnabled()) return;
    StartCoroutine(CoOutBank(true));
}

plat::Routine AIGuard::CoOutBank(bool hide) {
    m_leaving = true;
    m_atPost = m_isSitting = false;
    if (m_entrance) co_await WalkTo(m_entrance->position());
    m_leaving = false;
    // Hiding comes last, after the walk. StartWorking ignores an inactive guard, so a rehired one
    // must be activated first.
    if (hide) gameObject()->SetActive(false);
}

}  // namespace mh
