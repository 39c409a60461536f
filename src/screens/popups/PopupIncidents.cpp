#include "popups/PopupIncidents.h"

#include <algorithm>

#include "core/GameManager.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/Engine.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {
namespace {
std::string LostText(const GameManager* gm) {
    BigNumber lost = gm ? gm->LoseMoney() : BigNumber();
    lost.Times(-1);  // the loss is booked as a negative sum
    return "Lost " + lost.To3LengthString();
}
}  // namespace

// ---- the intruder's popup -------------------------------------------------------------------

void PopupIntruderEvent::OnEnable() {
    SetWidgetText(m_txtInfo, "An intruder! He is heading for the vault.");
}

void PopupIntruderEvent::ImageFill(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (m_ImageFill) m_ImageFill->SetFillAmount(value);
    if (m_effect) {
        plat::Vec3 p = m_effect->transform()->localPosition();
        p.x = value * 2 * kBarHalfWidth - kBarHalfWidth;
        m_effect->transform()->SetLocalPosition(p);
    }
}

// ---- the result popup -----------------------------------------------------------------------

void PopupResultEvent::Awake() {
    plat::SceneSingleton<IIncidentResult>::Publish(this, this);
}

void PopupResultEvent::OnDestroy() {
    plat::SceneSingleton<IIncidentResult>::Withdraw(this);
}

void PopupResultEvent::OnEnable() {
    StartCoroutine(CoHide());
}

plat::Routine PopupResultEvent::CoHide() {
    co_await plat::WaitForSeconds(kShowSeconds);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->HidePopup(PopupName::PopupResultEvent);
    GameManager* gm = GameManager::Instance();
    if (!(gm && gm->m_onTutorial))
        if (CameraHandler* camera = CameraHandler::Find()) camera->OnCanTouch();
    if (ui) ui->ShowPopup(PopupName::PopupMainMenu);
}

void PopupResultEvent::ShowResult(EventName eventName) {
    GameManager* gm = GameManager::Instance();
    if (eventName == EventName::ROBBERY) {
        const auto* robbery = gm ? dynamic_cast<const RobberyEvent*>(gm->m_RobberyEvent) : nullptr;
        if (robbery && robbery->m_successfullyDefend) {
            m_resultText = "Robbery stopped!\nYour guards sent the robbers running.";
        } else {
            if (gm) gm->GetLoseMoney(EventName::ROBBERY);
            m_resultText = "The robbers got away.\n" + LostText(gm);
        }
    } else if (eventName == EventName::INTRUDER) {
        const IntruderEvent* night = IntruderEvent::Find();
        if (night && night->IsProtected()) {
            m_resultText = "The vault held!\nThe intruder left empty-handed.";
        } else {
            if (gm) gm->GetLoseMoney(EventName::INTRUDER);
            m_resultText = "The intruder broke the vault.\n" + LostText(gm);
        }
    } else {
        return;
    }
    SetWidgetText(m_txtResult, m_resultText);
}

}  // namespace mh
