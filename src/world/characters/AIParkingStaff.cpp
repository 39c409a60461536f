/*
 * Walks an attendant between two scene points, steered by two flags that Update polls. Enabling it
 * places it at m_posStart and, once CoStartMove sets m_movingToPost, sends it towards m_posStand;
 * closer than kReach the flag clears and the waving starts. MoveOutbank sets m_movingOut instead,
 * and arrival back at the start deactivates the object, so the next enabling begins the cycle
 * again.
 */
#include "characters/AIParkingStaff.h"

#include "platform/NavigationAgent.h"

namespace mh {

void AIParkingStaff::OnEnable() {
    m_movingOut = false;
    m_atPost = false;
    StartCoroutine(CoStartMove());
}

plat::Routine AIParkingStaff::CoStartMove() {
    // Placed at the start once the agent is on the mesh.
    co_await plat::EndOfFrame();
    if (m_navmeshAgent && m_posStart) {
        m_navmeshAgent->SetEnabled(true);
        m_navmeshAgent->Warp(m_posStart->position());
    } else if (m_posStart) {
        transform()->SetPosition(m_posStart->position());
    }
    m_movingToPost = true;
    PlayClip(HUMAN_CLIP::move);
    if (m_posStand) Navigate(m_posStand->position());
}

void AIParkingStaff::MoveOutbank() {
    if (!gameObject()->activeInHierarchy()) return;
    // CoStartMove may still be waiting for its end of frame; left running, it would set
    // m_movingToPost and turn the walk out back towards the post.
    StopAllCoroutines();
    m_atPost = false;
    m_movingToPost = false;
    m_movingOut = true;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    PlayClip(HUMAN_CLIP::move);
    if (m_posStart) Navigate(m_posStart->position());
}

void AIParkingStaff::Update() {
    const plat::Vec3 pos = transform()->position();
    if (m_movingToPost && m_posStand &&
        plat::Vec3::Distance(pos, m_posStand->position()) < kReach) {
        m_movingToPost = false;
        m_atPost = true;
        OnSitDown(m_posStand->position(), m_posStand->eulerAngles(), 0.3f);
        PlayClip(HUMAN_CLIP::stand_parking_waving);
    }
    if (m_movingOut && m_posStart && plat::Vec3::Distance(pos, m_posStart->position()) < kReach) {
        m_movingOut = false;
        gameObject()->SetActive(false);
    }
}

}  // namespace mh
