/*
 * Runs the robbery's fight bar, the intruder's bar and the popup that tells how an incident ended.
 * The fight bar and the result popup publish themselves under an interface in Awake and withdraw
 * in OnDestroy. ShowResult chooses the panel, has GameManager book a loss where one is due, adds
 * it to the event's total and then reads it back for the text. That order matters, because
 * GameManager's LoseMoney is the shared source of the amount shown. Opening the result popup also
 * starts a timer that closes it and brings back the main menu.
 */
#include "popups/PopupIncidents.h"

#include <algorithm>

#include "core/GameManager.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// The loss last booked, as a positive amount in short form.
std::string LostAmount(const GameManager* gm) {
    BigNumber lost = gm ? gm->LoseMoney() : BigNumber();
    lost.Times(-1);  // the loss is booked as a negative sum
    return lost.To3LengthString();
}

/// Puts `o` at local x `x`: a UI element by its anchored position, which its
/// layout places it by.
void MoveX(plat::GameObject* o, float x) {
    // A missing object is ignored, so a bar without its effect still fills.
    if (!o) return;
    if (auto* rect = o->GetComponent<plat::RectTransform>()) {
        rect->anchoredPosition.x = x;
        return;
    }
    // The position is a copy, so it has to be written back; y and z stay as they were.
    plat::Vec3 p = o->transform()->localPosition();
    p.x = x;
    o->transform()->SetLocalPosition(p);
}

/// Adds the loss just booked to an incident's total.
void Book(BigNumber& total, const GameManager* gm) {
    // Needs a non-null gm and must follow GetLoseMoney, or it would add an earlier loss. A booked
    // -500 raises the total by 500.
    BigNumber lost = gm->LoseMoney();
    lost.Times(-1);
    total.Add(lost);
    total.FixNumber();
}

}  // namespace

// ---- the robbery's fight bar ------------------------------------------------------------------

void PopupRobberyEvent::Awake() {
    plat::SceneSingleton<IRobberyFightView>::Publish(this, this);
    if (m_imgShake) {
        const auto* rect = m_imgShake->GetComponent<plat::RectTransform>();
        m_tempPos = rect ? plat::Vec3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0}
                         : m_imgShake->transform()->localPosition();
    }
    // Set once the rest position is stored; until then ShakeImage does nothing.
    m_rested = true;
}

void PopupRobberyEvent::OnDestroy() {
    plat::SceneSingleton<IRobberyFightView>::Withdraw(this);
}

void PopupRobberyEvent::ImageFill(float value) {
    // Keeps the bar from looking quite empty or quite full: 0 becomes 0.01 and 1 becomes 0.99.
    m_fill = std::clamp(value, 0.01f, 0.99f);
    if (m_ImageFill) m_ImageFill->SetFillAmount(m_fill);
    // Maps the fill to a bar centred on x = 0: 0.5 gives 0, and 0.75 gives half of kBarHalfWidth.
    MoveX(m_effect, m_fill * 2 * kBarHalfWidth - kBarHalfWidth);
    ShakeImage(kShake);
}

void PopupRobberyEvent::ShakeImage(float magnitude) {
    if (!m_imgShake || !m_rested) return;
    // The offset starts from the rest position, not the current one, so repeated shakes do not add
    // up to a drift.
    MoveX(m_imgShake, m_tempPos.x + plat::Random::Range(-1.0f, 1.0f) * magnitude);
}

void PopupRobberyEvent::ShowHand(bool on) {
    ShowWidget(m_hand, on);
}

// ---- the intruder's popup -------------------------------------------------------------------

void PopupIntruderEvent::OnEnable() {
    SetWidgetText(m_txtInfo,
                  PopupText("UI_PopUp_Intruder_Info", "An intruder! He is heading for the vault."));
}

void PopupIntruderEvent::ImageFill(float value) {
    // Unlike the robbery's bar, this one may reach both ends.
    value = std::clamp(value, 0.0f, 1.0f);
    if (m_ImageFill) m_ImageFill->SetFillAmount(value);
    MoveX(m_effect, value * 2 * kBarHalfWidth - kBarHalfWidth);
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
    // Touch comes back unless a tutorial is running; without a GameManager it counts as not
    // running.
    if (!(gm && gm->m_onTutorial))
        if (CameraHandler* camera = CameraHandler::Find()) camera->OnCanTouch();
    if (ui) ui->ShowPopup(PopupName::PopupMainMenu);
}

void PopupResultEvent::ShowResult(EventName eventName) {
    GameManager* gm = GameManager::Instance();
    // Other events leave the panels and m_resultText untouched.
    if (eventName != EventName::ROBBERY && eventName != EventName::INTRUDER) return;
    const bool robberyShown = eventName == EventName::ROBBERY;
    ShowWidget(m_Robbery, robberyShown);
    ShowWidget(m_Intruder, !robberyShown);
    if (robberyShown) {
        // A missing event, or one of another type, gives null and is shown as a lost robbery.
        auto* robbery = gm ? dynamic_cast<RobberyEvent*>(gm->m_RobberyEvent) : nullptr;
        const bool won = robbery && robbery->m_successfullyDefend;
        ShowWidget(m_RobberySuccessed, won);
        ShowWidget(m_RobberyFailed, !won);
        if (won) {
            BigNumber earned = robbery->m_moneyEarn;
            SetWidgetText(m_txtMoneyEarn, earned.To3LengthString());
            m_resultText = PopupText("UI_PopUp_Robbery_Won", "Robbery stopped!") + "\n" +
                           PopupText("UI_PopUp_Incident_Reward", "Reward") + " " +
                           earned.To3LengthString();
            return;
        }
        // The loss is taken once per robbery, however often it is shown.
        if (gm && (!robbery || robbery->TakeResult())) {
            // Must run before Book and LostAmount, which both read the amount it books.
            gm->GetLoseMoney(EventName::ROBBERY);
            if (robbery) Book(robbery->m_losses, gm);
        }
        SetWidgetText(m_txtLoseRobbery, "-" + LostAmount(gm));
        m_resultText = PopupText("UI_PopUp_Robbery_Lost", "The robbers got away.") + "\n" +
                       PopupText("UI_PopUp_Incident_Lost", "Lost") + " " + LostAmount(gm);
        return;
    }
    IntruderEvent* night = IntruderEvent::Find();
    // Without an intruder event the vault counts as broken.
    const bool held = night && night->IsProtected();
    ShowWidget(m_IntruderSuccessed, held);
    ShowWidget(m_IntruderFailed, !held);
    if (held) {
        m_resultText = PopupText("UI_PopUp_Intruder_Held", "The vault held!") + "\n" +
                       PopupText("UI_PopUp_Intruder_Held_Info", "The intruder left empty-handed.");
        return;
    }
    if (gm && (!night || night->TakeResult())) {
        // TakeResult is asked only when gm exists, so a result is not used up while nothing can be
        // booked.
        gm->GetLoseMoney(EventName::INTRUDER);
        if (night) Book(night->m_losses, gm);
    }
    SetWidgetText(m_txtLoseIntruder, "-" + LostAmount(gm));
    m_resultText = PopupText("UI_PopUp_Intruder_Broken", "The intruder broke the vault.") + "\n" +
                   PopupText("UI_PopUp_Incident_Lost", "Lost") + " " + LostAmount(gm);
}

}  // namespace mh
