/*
 * Runs the boat's trip as a chain of flags and one routine. MoveInCruise sets the inbound flag,
 * Update sails until the berth is reached and starts coInCruise, and that routine ends by setting
 * the outbound flag. m_isActive stays set from the request until the boat has sailed out, which
 * keeps runs from overlapping.
 */
#include "characters/AICruiseSmall.h"

#include <cmath>

#include "characters/StepToward.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "rooms/CruiseControl.h"

namespace mh {

void AICruiseSmall::Start() {
    if (m_started) return;
    m_started = true;
    // A run asked for before the boat's first frame keeps its state.
    if (!m_isActive && m_gateSupport) m_gateSupport->SetActive(false);
}

void AICruiseSmall::MoveInCruise() {
    if (m_isActive) return;
    m_isActive = true;
    ++m_runs;
    gameObject()->SetActive(true);
    if (m_posStart) transform()->SetPosition(m_posStart->position());
    m_movingOut = false;
    m_movingIn = true;
}

void AICruiseSmall::MoveOutCruise() {
    m_movingOut = true;
    m_movingIn = false;
}

bool AICruiseSmall::Sail(plat::Transform* target) {
    // A missing target counts as reached, so the run goes on instead of hanging.
    if (!target) return true;
    const plat::Vec3 d = target->position() - transform()->position();
    // Keeps the old heading when almost no horizontal way is left, where the angle would mean
    // nothing. An offset of (1, 0, 0) gives 90 degrees.
    if (d.x * d.x + d.z * d.z > 1e-6f)
        transform()->SetLocalEulerAngles(plat::Vec3(0, std::atan2(d.x, d.z) * 57.29578f, 0));
    return StepToward(transform(), target->position(), m_speed, kArrive);
}

void AICruiseSmall::Update() {
    if (m_movingOut && Sail(m_posOut)) {
        m_movingOut = false;
        m_isActive = false;
    }
    if (m_movingIn && Sail(m_posIn)) {
        // Cleared before the routine starts, so it starts once per run.
        m_movingIn = false;
        StartCoroutine(coInCruise());
    }
}

plat::Routine AICruiseSmall::coInCruise() {
    if (m_gateSupport) m_gateSupport->SetActive(true);
    if (m_posIn) {
        transform()->SetPosition(m_posIn->position());
        plat::Tweens::LocalRotate(transform(), m_posIn->localEulerAngles(), kTurnSeconds);
    }
    co_await plat::WaitForSeconds(kTurnSeconds);
    for (int i = 0; i < m_numCustomer; ++i) {
        CruiseControl* ship = CruiseControl::Instance();
        ship->SpawnCustomerOnSmallCruise(true);
        ship->SpawnCustomerOnSmallCruise(false);
        co_await plat::WaitForSeconds(plat::Random::Range(1.0f, 2.0f));
    }
    co_await plat::WaitForSeconds(kWaitBeforeLeaving);
    if (m_gateSupport) m_gateSupport->SetActive(false);
    MoveOutCruise();
}

}  // namespace mh
