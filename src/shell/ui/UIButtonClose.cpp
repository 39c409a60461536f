#include "ui/UIButtonClose.h"

#include "core/GameManager.h"
#include "core/RoomBase.h"
#include "core/Yielders.h"
#include "ui/HudTargets.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace mh {

void UIButtonClose::Awake() {
    if (!m_btn) m_btn = GetComponent<plat::Button>();
    if (!m_btn) return;
    plat::Ref<UIButtonClose> self(this);
    m_btn->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void UIButtonClose::OnEnable() {
    if (!m_btn) return;
    m_btn->interactable = false;
    StartCoroutine(CoUnlock());
}

plat::Routine UIButtonClose::CoUnlock() {
    co_await Yielders::Get(kLockSeconds);
    if (m_btn) m_btn->interactable = true;
}

void UIButtonClose::OnClick() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundFx(SoundName::ButtonClick);
    if (m_btn) m_btn->interactable = false;
    ICameraControl* camera = FindTarget<ICameraControl>();
    if (camera) camera->OnCanTouch();
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->ShowPopup(PopupName::PopupMainMenu);
        ui->HidePopup(m_PopupName);
    }
    switch (m_PopupName) {
        case PopupName::PopupUpgradeRoom: {
            GameManager* gm = GameManager::Instance();
            RoomBase* room = gm ? gm->m_currentRoomSelected : nullptr;
            if (room) {
                // The flight's end gives touch back; a second OnCanTouch here
                // would stop the flight in a scene without a tutorial and
                // leave the camera at the popup's closer zoom.
                if (camera) camera->LookAtRoom(*room);
                if (auto* highlight = dynamic_cast<IRoomHighlight*>(room))
                    highlight->PlayEffectChooseRoom();
            } else if (m_btn) {
                m_btn->interactable = true;
            }
            break;
        }
        case PopupName::PopupUnlockRoom:
            // The lock's offer was opened from a closer look at its room.
            if (camera) camera->ShowOverview();
            break;
        case PopupName::PopupQuest:
            if (ui && ui->m_GroupTop) ui->m_GroupTop->transform()->SetSiblingIndex(1);
            break;
        case PopupName::PopupComeBack:
            // Closing the come-back offer takes it plain: the clock it
            // stopped runs again.
            if (GameManager* gm = GameManager::Instance()) gm->RestoreDeltatime();
            break;
        case PopupName::PopupIEMachine:
            for (IEventSceneControl* scene :
                 plat::Engine::Get().FindObjectsOfType<IEventSceneControl>(true))
                scene->OnClosePopup();
            break;
        default:
            break;
    }
}

}  // namespace mh
