/*
 * Turns taps on open rooms and on locks into popup changes, and keeps a room's lock visible
 * exactly while the room is closed. The managers are looked up on each tap and may be absent.
 */
#include "rooms/Room.h"

#include "core/GameManager.h"
#include "rooms/LockRoom.h"
#include "ui/UIManager.h"

namespace mh {

void Room::SetCanSelect(bool open) {
    m_isOpen = open;
    if (m_lock) m_lock->gameObject()->SetActive(!open);
}

void Room::OnSelected() {
    if (GameManager* gm = GameManager::Instance()) gm->m_currentRoomSelected = this;
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        // HideAll is given the main menu as its exception, so the menu needs a call of its own.
        ui->HidePopup(PopupName::PopupMainMenu);
        ui->ShowPopup(PopupName::PopupUpgradeRoom);
    }
}

void LockRoom::OnSelected() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->ShowPopup(PopupName::PopupUnlockRoom);
    }
}

}  // namespace mh
