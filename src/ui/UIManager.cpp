/*
 * Tracks open popups as a list of ids, with the main menu kept apart as a flag, so the game still
 * counts as idle while only the menu shows.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "ui/CameraHandler.h"

namespace mh {
namespace {
plat::Ref<UIManager>& Slot() {
    static plat::Ref<UIManager> r;
    return r;
}
}  // namespace

UIManager* UIManager::Instance() {
    if (UIManager* m = Slot().get()) return m;
    UIManager* m = plat::Engine::Get().FindObjectOfType<UIManager>(true);
    Slot() = m;
    return m;
}

void UIManager::Awake() {
    Slot() = this;
}

void UIManager::ShowPopup(PopupName id) {
    if (CameraHandler* cam = CameraHandler::Instance()) cam->OnResetpan();
    if (id == PopupName::PopupMainMenu) {
        m_mainMenu = true;
        return;
    }
    // An id is held once; showing an open popup again does not move it to the end.
    if (!IsOpen(id)) m_open.push_back(id);
}

void UIManager::HidePopup(PopupName id) {
    if (id == PopupName::PopupMainMenu) {
        m_mainMenu = false;
        return;
    }
    std::erase(m_open, id);
}

// Does not open `except` if it was closed, and leaves the main menu flag alone.
void UIManager::HideAll(PopupName except) {
    std::erase_if(m_open, [except](PopupName p) { return p != except; });
}

void UIManager::ShowMessage(bool) {}

bool UIManager::IsOpen(PopupName id) const {
    return std::find(m_open.begin(), m_open.end(), id) != m_open.end();
}

}  // namespace mh
