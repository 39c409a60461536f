/*
 * Forwards the game's screen requests to PlayScene and to the UIManager instance. Nothing is
 * cached: each call looks its target up again, so calls made while no UIManager exists do nothing,
 * and queries then answer false or null. The three boost timer methods share the text
 * m_txtShowTimeX2, two of them through TimerObject.
 */
#include "ui/HudScreen.h"

#include "core/CardManager.h"
#include "platform/Ui.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// The object the HUD shows the boost timer with: the timer text's parent.
plat::GameObject* TimerObject() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->m_txtShowTimeX2) return nullptr;
    // A text without a parent stands for itself, so the timer can still be shown and hidden.
    plat::Transform* parent = ui->m_txtShowTimeX2->transform()->parent();
    return parent ? parent->gameObject() : ui->m_txtShowTimeX2->gameObject();
}

}  // namespace

void HudScreen::Install() {
    // A function-local static lives until the process ends, so the pointer handed over outlasts
    // every scene.
    static HudScreen hud;
    GameScreen::Install(&hud);
}

void HudScreen::ShowGame() {
    PlayScene::GameAppear();
}

void HudScreen::ShowLoading() {
    PlayScene* scene = PlayScene::Find();
    // Only switches the loading object on; nothing in this class switches it off again.
    if (scene && scene->m_Loading) scene->m_Loading->SetActive(true);
}

void HudScreen::ShowPopup(PopupName id) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(id);
}

bool HudScreen::IsPopupOpen(PopupName id) const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsOpen(id);
}

void HudScreen::HidePopup(PopupName id) {
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(id);
}

void HudScreen::HideAll(PopupName exception) {
    if (UIManager* ui = UIManager::Instance()) ui->HideAll(exception);
}

void HudScreen::ShowMessage(bool isDay) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessage(isDay);
}

plat::GameObject* HudScreen::AdsButton() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->m_Ads : nullptr;
}

void HudScreen::ShowBoostTimer(bool shown) {
    if (plat::GameObject* timer = TimerObject()) timer->SetActive(shown);
}

bool HudScreen::BoostTimerShown() const {
    plat::GameObject* timer = TimerObject();
    // Tests the object's own flag, the one ShowBoostTimer sets, so a hidden ancestor does not
    // change the answer.
    return timer && timer->activeSelf();
}

void HudScreen::SetBoostTimerText(std::string_view text) {
    // Writes to the text itself, whether or not the timer object is shown, so the text can be set
    // before showing it.
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_txtShowTimeX2)
        ui->m_txtShowTimeX2->text = std::string(text);
}

void HudScreen::ShowBoostNotice(bool shown) {
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_NotiX2Income)
        ui->m_NotiX2Income->SetActive(shown);
}

void HudScreen::ShowCardBadges(const CardBadges& b) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Shows a count only above zero: 3 shows the badge with "3", while 0 hides it and leaves the
    // old text in place. Object and label are tested apart, so either may be unset.
    auto badge = [](plat::GameObject* o, plat::Text* text, int n) {
        if (o) o->SetActive(n > 0);
        if (text && n > 0) text->text = std::to_string(n);
    };
    badge(ui->m_NotiCard, ui->m_NotiCardText, b.m_RankUpReady);
    // During an event only the rank-up badge is refreshed; the shop badge and the manager button
    // keep their last state.
    if (b.m_InEvent) return;
    badge(ui->m_NotiShop, ui->m_NotiShopText, b.m_Shop);
    if (ui->m_ButtonManagerGO) ui->m_ButtonManagerGO->SetActive(b.m_ManagerButton);
}

}  // namespace mh
