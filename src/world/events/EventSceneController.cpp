/*
 * Shows the tree look for a rank, sways the tree, and moves the camera and popups when the gift
 * machine is opened or closed. Closing ends in OnCloseBox, where the derived scene puts its prize
 * away. The money roll joins a bonus drawn through Draw() with the machine level saved in
 * PlayerInfo.
 */
#include "events/EventSceneController.h"

#include <algorithm>

#include "core/CardDraw.h"
#include "core/EventSceneRules.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "events/IEMachine.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {

DrawSource& EventSceneController::Draw() {
    return m_source ? *m_source : DrawSource::Game();
}

int EventSceneController::SavedMachineLevel() {
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    // A missing manager or player counts as level 0, and so does a negative saved level.
    return p ? std::max(p->m_IngameEvent.m_RNGMachineLevel, 0) : 0;
}

void EventSceneController::ShowTreeLook(int rank) {
    const int look = scenerules::LookIndex(rank, static_cast<int>(m_listTreeLevel.size()));
    for (size_t i = 0; i < m_listTreeLevel.size(); ++i)
        ShowObject(m_listTreeLevel[i], static_cast<int>(i) == look);
}

void EventSceneController::Wiggle() {
    m_lastTreeState = "Wiggle";
    if (!m_Tree) return;
    // Upright first, so the sway swings from zero; four yoyo loops of 0.12 s end back there after
    // 0.48 s.
    m_Tree->SetLocalEulerAngles(plat::Vec3(0, 0, 0));
    plat::Tweens::LocalRotate(m_Tree, plat::Vec3(0, 0, 4), 0.12f).SetLoops(4, plat::LoopType::Yoyo);
}

void EventSceneController::PlayAnimTree() {
    Wiggle();
}

void EventSceneController::PlayEffectUpgrade() {
    // Entry 0 gives the burst its place whichever look is showing, so without it nothing plays.
    if (m_listTreeLevel.empty() || !m_listTreeLevel[0]) return;
    if (plat::GameObject* fx = plat::ObjectPool::Spawn(
            "FxUpgrade", m_listTreeLevel[0]->transform()->position(), plat::Quat::identity()))
        fx->transform()->SetLocalScale(plat::Vec3(3, 3, 3));
}

void EventSceneController::OnChooseIEMachine() {
    // A tap stores its machine before coming here; the search covers a call made without one.
    if (!IngameEventManager::m_IEMachine)
        IngameEventManager::m_IEMachine = plat::Engine::Get().FindObjectOfType<IEMachine>();
    CameraHandler* cam = CameraHandler::Instance();
    if (cam && m_Tree)
        cam->LookAtTarget(m_Tree->position(), cam->ZoomBounds[0] * 1.5f, false, false, 8, 1);
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->HidePopup(PopupName::PopupMainMenu, true);
        ui->ShowPopup(PopupName::PopupIEMachine);
    }
}

void EventSceneController::OnClosePopup() {
    // Back to the event bank's overview, as closing a room's popup does.
    if (CameraHandler* cam = CameraHandler::Instance()) cam->ShowOverview();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupMainMenu);
    OnCloseBox();
}

double EventSceneController::GetMoneyBonus() {
    const auto& c = IngameEventManager::m_CurrentEventConfig;
    // Without an event config the bonus is 1.0 and nothing is drawn from the source.
    if (!c) return 1.0;
    return scenerules::MoneyBonus(c->m_MachineRNGMoneyRate, c->m_MachineRNGMoneyValue, Draw());
}

BigNumber EventSceneController::GetMoneyRoll() {
    return scenerules::MoneyRoll(GetMoneyBonus(), SavedMachineLevel());
}

}  // namespace mh
