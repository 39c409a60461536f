/*
 * Leaves the strolling to the Wander member: enabling copies the scene's points into it and begins
 * the loop, Update ticks it and disabling stops it. AICruiseSailor adds the choice of skin on top
 * of the base Init.
 */
#include "characters/AIWanderer.h"

namespace mh {

void AIWanderer::Init() {
    m_wander.InitCount();
}

void AIWanderer::StartGame() {
    m_wander.m_listTargetTranform = m_listTargetTranform;
    m_wander.m_roomPoint = m_roomPoint;
    m_wander.m_PointOutBank = m_PointOutBank;
    m_wander.m_onOutReached = [this] { gameObject()->SetActive(false); };
    m_wander.Begin();
}

void AIWanderer::OnMoveOutBank() {
    m_wander.MoveOut();
}

void AIWanderer::OnNavigate() {
    AIControl::OnNavigate();
    PlayClip(HUMAN_CLIP::move);
}

void AIWanderer::OnEnable() {
    StartGame();
}

void AIWanderer::OnDisable() {
    m_wander.Stop();
}

void AIWanderer::Update() {
    m_wander.Update();
}

void AICruiseSailor::Init() {
    AIWanderer::Init();
    // Hides them all first, so at most one skin shows whatever the scene had switched on.
    for (plat::GameObject* skin : m_listSkin)
        if (skin) skin->SetActive(false);
    const size_t shown = m_isCaptain ? 0 : 1;
    if (shown < m_listSkin.size() && m_listSkin[shown]) m_listSkin[shown]->SetActive(true);
}

}  // namespace mh
