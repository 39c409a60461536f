/*
 * Moves a pointing hand around the canvas and strips the top bar down to one counter while a
 * tutorial runs. The overlay publishes itself as a scene singleton for Find(); enabling it clears
 * both hands and the target, so a position has to be set after it is shown. Later queries look for
 * whichever hand is active, not at the stored target. The top bar part borrows unset counters from
 * UIManager in Awake, and its paired start and end calls then switch one shared set of widgets.
 */
#include "progression/TutorialHud.h"

#include "platform/SceneSingleton.h"
#include "platform/Ui.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

plat::Vec2 Centre(const plat::Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Climbs from the object through its parents to the first canvas flagged as root, passing over
// nested ones. A null object, or a chain without a root canvas, gives null.
const plat::Canvas* RootCanvas(const plat::GameObject* obj) {
    for (const plat::Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<plat::Canvas>(); c && c->isRootCanvas())
            return c;
    return nullptr;
}

void Show(plat::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

PopupTutorial* PopupTutorial::Find() {
    return plat::SceneSingleton<PopupTutorial>::Get();
}

void PopupTutorial::Awake() {
    plat::SceneSingleton<PopupTutorial>::Publish(this, this);
}

void PopupTutorial::OnDestroy() {
    plat::SceneSingleton<PopupTutorial>::Withdraw(this);
}

void PopupTutorial::OnEnable() {
    Show(m_handBtnChoose, false);
    Show(m_handBtnBuy, false);
    m_target = nullptr;
}

void PopupTutorial::SetHandPos(plat::GameObject* target, bool ischoose) {
    plat::GameObject* hand = ischoose ? m_handBtnChoose : m_handBtnBuy;
    Show(ischoose ? m_handBtnBuy : m_handBtnChoose, false);
    // Recorded before the null check, so Target() is up to date even when the wanted hand isn't
    // wired.
    m_target = target;
    if (!hand) return;
    Show(hand, true);
    auto* rt = hand->GetComponent<plat::RectTransform>();
    auto* parent =
        hand->transform()->parent()
            ? hand->transform()->parent()->gameObject()->GetComponent<plat::RectTransform>()
            : nullptr;
    if (!rt || !parent) return;
    const plat::Vec2 origin = Centre(parent->rect());
    const auto* at = target ? target->GetComponent<plat::RectTransform>() : nullptr;
    const plat::Vec2 point =
        at ? Centre(at->rect())
           : Centre(RootCanvas(hand) ? RootCanvas(hand)->rect() : parent->rect());
    // With both anchors at the parent's middle, anchoredPosition is an offset from that middle: a
    // parent centred at (500, 1000) and a target centred at (200, 250) give (-300, -750).
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = point - origin;
}

plat::GameObject* PopupTutorial::ShownHand() const {
    for (plat::GameObject* h : {m_handBtnChoose, m_handBtnBuy})
        if (h && h->activeInHierarchy()) return h;
    return nullptr;
}

bool PopupTutorial::HandScreenPoint(plat::Vec2& out) const {
    plat::GameObject* hand = ShownHand();
    const auto* rt = hand ? hand->GetComponent<plat::RectTransform>() : nullptr;
    const plat::Canvas* canvas = RootCanvas(hand);
    if (!rt || !canvas) return false;
    // The canvas scale factor turns the centre into pixels: (200, 250) at a factor of 1.5 gives
    // (300, 375).
    out = Centre(rt->rect()) * canvas->scaleFactor();
    return true;
}

// ---- the top bar's highlight --------------------------------------------------------------------

void TopTutorial::Awake() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The counters are the HUD's own; the scene may name others.
    if (!m_Money) m_Money = ui->m_TopMoney;
    if (!m_Diamond) m_Diamond = ui->m_TopDiamond;
    if (!m_Light) m_Light = ui->m_TopLight;
    if (!m_CardPiece) m_CardPiece = ui->m_TopCardPiece;
    if (!m_Cookies) m_Cookies = ui->m_TopToken;
    if (!m_ProgressEvent) m_ProgressEvent = ui->m_UIIEMilestones;
    Show(m_imgGround, false);
    Show(m_arrowCookies, false);
    Show(m_arrowCardPiece, false);
}

std::vector<plat::GameObject*> TopTutorial::Groups() const {
    return {m_Money, m_Diamond, m_Light, m_Time, m_CardPiece, m_Cookies, m_ProgressEvent};
}

void TopTutorial::Only(plat::GameObject* shown, plat::GameObject* arrow) {
    Show(m_arrowCookies, arrow == m_arrowCookies);
    Show(m_arrowCardPiece, arrow == m_arrowCardPiece);
    Show(m_imgGround, true);
    // Compares pointers, so a null `shown` hides every wired group.
    for (plat::GameObject* g : Groups()) Show(g, g == shown);
}

void TopTutorial::All() {
    Show(m_arrowCookies, false);
    Show(m_arrowCardPiece, false);
    Show(m_imgGround, false);
    // Turns on every wired counter, whatever its state was before the highlight.
    for (plat::GameObject* g : Groups()) Show(g, true);
}

void TopTutorial::ShowCookiesTut() {
    Only(m_Cookies, m_arrowCookies);
}

void TopTutorial::EndCookiesTut() {
    All();
}

void TopTutorial::ShowCardPieceTut() {
    Only(m_CardPiece, m_arrowCardPiece);
}

void TopTutorial::EndCardPieceTut() {
    All();
}

}  // namespace mh
