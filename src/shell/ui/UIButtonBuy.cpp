/*
 * Ties a button's look and its click to one affordability test. Showing the button, setting a
 * price or the currency's bus event runs UpdatePrice, which picks background and clickability from
 * CheckCanBuy. A click repeats that test, then either runs the popup action chosen by m_buttonName
 * and charges diamonds, or goes to OnNotEnough. The flag m_spent, cleared in OnEnable, blocks a
 * second charge.
 */
#include "ui/UIButtonBuy.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "ui/HudTargets.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

/// Opens the shop on its diamond section, the assistant offer first or last.
void OpenShop(bool assistantFirst) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupShop);
    if (IShopPopup* shop = FindTarget<IShopPopup>()) {
        shop->SetIndexAssitant(assistantFirst);
        shop->coAutoSrcoll(3);
    }
}

/// Runs a paid action of the part that implements `I`; false without one.
template <typename I>
bool Perform(bool (I::*action)()) {
    // A missing target and an action that reports false look the same to OnClickButton: in both
    // cases nothing is charged.
    I* target = FindTarget<I>();
    return target && (target->*action)();
}

}  // namespace

void UIButtonBuy::Awake() {
    if (!m_btn) m_btn = GetComponent<plat::Button>();
    if (!m_btn) return;
    plat::Ref<UIButtonBuy> self(this);
    m_btn->onClick.AddListener([self] {
        if (!self) return;
        if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundFx(SoundName::ButtonClick);
        self->OnClickButton();
    });
}

void UIButtonBuy::Start() {
    // The subscription is chosen once, so m_Type has to be set before Start.
    const BusEvent event = m_Type == Money_Type::Coin    ? GameEvents::UpdateTextCoin
                           : m_Type == Money_Type::Light ? GameEvents::UpdateTextLight
                                                         : GameEvents::UpdateTextDiamond;
    EventManager::StartListening(event, this, [this] { UpdatePrice(); });
}

void UIButtonBuy::OnEnable() {
    // Cleared before UpdatePrice, which reads it to decide whether the button can be clicked.
    m_spent = false;
    UpdatePrice();
}

void UIButtonBuy::SetPrice(int price) {
    // Leaves m_BPrice alone. CheckCanBuy reads m_price for light and diamonds only, so a coin
    // button needs the other overload.
    m_price = price;
    if (m_txtPrice) m_txtPrice->text = std::to_string(price);
    UpdatePrice();
}

void UIButtonBuy::SetPrice(const BigNumber& price) {
    m_BPrice = price;
    if (m_txtPrice) m_txtPrice->text = m_BPrice.To3LengthString();
    UpdatePrice();
}

bool UIButtonBuy::CheckCanBuy() const {
    const PlayerInfo* p = Player();
    if (!p) return false;
    switch (m_Type) {
        case Money_Type::Coin:
            return p->m_BTotalMoney.IsBiggerThan(m_BPrice);
        case Money_Type::Light:
            // Owning exactly the price is enough: 20 light pays a price of 20, 19 does not.
            return p->m_TotalLight >= m_price;
        case Money_Type::Diamond:
            return p->m_TotalDiamond >= m_price;
    }
    return false;
}

void UIButtonBuy::UpdatePrice() {
    const bool can = CheckCanBuy();
    // The sprite follows the balance alone: a spent button still shows [0] while enough diamonds
    // are left, though it cannot be clicked.
    if (auto* image = GetComponent<plat::Image>()) image->sprite = m_arrGround[can ? 0 : 1];
    if (!m_btn) return;
    // Diamond buttons stay clickable, so that a click can lead to the shop.
    m_btn->interactable = !m_spent && (can || m_Type == Money_Type::Diamond);
}

void UIButtonBuy::OnClickButton() {
    if (m_buttonName != BtnBuyName::Default && !m_spent) {
        if (!CheckCanBuy()) {
            OnNotEnough();
        } else {
            const int price = m_price;  // the action may show a new price
            if (PerformPaidAction()) {
                // Set before the charge, so an UpdatePrice that runs during SaveDiamond already
                // finds the button spent.
                m_spent = true;
                // With a price of 30 this passes -30, even if the action has meanwhile set the
                // button to 60.
                if (PlayerInfo* p = Player()) p->SaveDiamond(-price);
            }
        }
    }
    UpdatePrice();
}

bool UIButtonBuy::PerformPaidAction() {
    switch (m_buttonName) {
        case BtnBuyName::Diamond_ButtonX5_ComeBack:
            return Perform(&IComeBackPopup::OnClickDiamondX5);
        case BtnBuyName::Diamond_FullFill_DoubleEarning:
            return Perform(&IDoubleEarningsPopup::OnClickFullFill);
        case BtnBuyName::Diamond_SkipTech:
            return Perform(&IResearchFinish::OnClickFinishByDiamond);
        case BtnBuyName::Diamond_ResearchTechVip:
            return Perform(&IResearchVip::OnClickReseach);
        case BtnBuyName::Diamond_BuyTimeWarp:
            return Perform(&ITimewarpPopup::GetMoney);
        case BtnBuyName::Default:
            return false;
    }
    return false;
}

// The time-warp button closes its popup and reports on the bus; the others open the shop, with the
// assistant flag false for the come-back button and true for the rest.
void UIButtonBuy::OnNotEnough() {
    switch (m_buttonName) {
        case BtnBuyName::Diamond_ButtonX5_ComeBack:
            OpenShop(false);
            break;
        case BtnBuyName::Diamond_BuyTimeWarp:
            if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupTimeWarp);
            EventManager::TriggerEvent(GameEvents::NotEnoughDiamond);
            break;
        default:
            OpenShop(true);
            break;
    }
}

}  // namespace mh
