/*
 * Turns a click on a HUD button into the action its ButtonName stands for. Start hooks the click
 * to OnClick, which searches two tables, one of popups to open and one of videos to request, and
 * falls back to a switch for names that need more than one step or a call into another part. Those
 * parts are looked up by interface at the moment of the click, and an absent one makes the action
 * do nothing. OnEnable rearms the tap guard and refreshes the buttons whose look depends on state,
 * provided both managers exist.
 */
#include "ui/UIButton.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KeyString.h"
#include "platform/PlayerPrefs.h"
#include "services/Store.h"
#include "ui/HudTargets.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace mh {
namespace {

void Show(PopupName id) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(id);
}

void HideAllButMainMenu() {
    if (UIManager* ui = UIManager::Instance()) ui->HideAll(PopupName::PopupMainMenu);
}

/// The tutorial waits for the quest and loan-book buttons.
void TellTutorial() {
    // Outside the tutorial, or without a game manager, nothing is sent, so callers need no test of
    // their own.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_onTutorial) EventManager::TriggerEvent(GameEvents::ClickButtonSelect);
}

// The shop is shown before it is looked up and told where to scroll, so both settings reach the
// popup after it has been asked to open. The plain shop button uses section 0; the add-life button
// uses section 3 with assistantFirst set.
void OpenShop(int section, bool assistantFirst) {
    Show(PopupName::PopupShop);
    if (IShopPopup* shop = FindTarget<IShopPopup>()) {
        shop->coAutoSrcoll(section);
        shop->SetIndexAssitant(assistantFirst);
    }
}

/// Buttons whose whole action is to open one popup.
struct OpensPopup {
    ButtonName button;
    PopupName popup;
};
// Searched before the video table and the switch, so a name listed here never reaches a case of
// the switch. A button that needs any extra step belongs in the switch instead.
constexpr OpensPopup kOpensPopup[] = {
    {ButtonName::ButtonSetting, PopupName::PopupSetting},
    {ButtonName::Button_DoubleEarnings, PopupName::PopupDoubleEarnings},
    {ButtonName::ButtonWorldMap, PopupName::PopupWorldMap},
    {ButtonName::ButtonInfo, PopupName::PopupInfo},
    {ButtonName::ButtonShowSaleOff, PopupName::PopupSaleOff},
    {ButtonName::ButtonCardCollection, PopupName::PopupCardCollection},
    {ButtonName::ButtonShowStarterPack, PopupName::PopupStarterPack},
    {ButtonName::ButtonShowManagerPack, PopupName::PopupManagerPack},
    {ButtonName::ButtonShowEventPack, PopupName::PopupEventPack},
    {ButtonName::ButtonLeaveIE, PopupName::PopupLeaveIE},
};

/// Buttons that ask for a rewarded video. A guarded one takes a single tap
/// per showing, so a double tap cannot start two videos.
struct AsksVideo {
    ButtonName button;
    RewardVideoType type;
    bool guarded;
};
constexpr AsksVideo kAsksVideo[] = {
    {ButtonName::ButtonRewardCoin, RewardVideoType::MONEY, true},
    {ButtonName::ButtonReward_AcceptLoan, RewardVideoType::ACCEPT_LOAN, true},
    {ButtonName::Button_Reward_SkipResearch, RewardVideoType::SKIP_TECH, false},
    {ButtonName::Button_RewardX2_MoneyOffline, RewardVideoType::DOUBLE_OFFLINE, false},
    {ButtonName::Button_AdsX2Earnings, RewardVideoType::DOUBLE_PROFIT, false},
};

/// Calls an action of the part that implements `I`, when there is one.
template <typename I, typename R>
void Call(R (I::*action)()) {
    if (I* target = FindTarget<I>()) (target->*action)();
}

}  // namespace

void UIButton::Start() {
    auto* btn = GetComponent<plat::Button>();
    if (!btn) return;
    // The listener holds a Ref and tests it at click time. A captured this could dangle if the
    // button outlived this component.
    plat::Ref<UIButton> self(this);
    btn->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void UIButton::OnEnable() {
    // Both managers must exist past this point, because SetWatchAdsLook uses them without a test.
    // When one is missing, m_canClick also keeps its value.
    if (!GameManager::Instance() || !UIManager::Instance()) return;
    m_canClick = true;
    SoundManager* sm = SoundManager::Instance();
    auto* image = GetComponent<plat::Image>();
    // The sound and music switches may have changed while this button was disabled, so the icon is
    // set again from the stored preference.
    switch (m_ButtonName) {
        case ButtonName::ButtonSound:
            if (sm)
                sm->SetSprite(
                    SoundManager::IsSoundOn() ? SoundManager::kSoundOn : SoundManager::kSoundOff,
                    image);
            break;
        case ButtonName::ButtonMusic:
            if (sm)
                sm->SetSprite(
                    SoundManager::IsMusicOn() ? SoundManager::kMusicOn : SoundManager::kMusicOff,
                    image);
            break;
        case ButtonName::ButtonShowPopupWatchAds:
            SetWatchAdsLook();
            break;
        default:
            break;
    }
}

void UIButton::SetWatchAdsLook() {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    // Counts 0, 4 and 8 give look 1; counts such as 1, 2, 3 and 5 give look 0.
    const size_t look = gm->m_countAds % 4 == 0 ? 1 : 0;
    auto* image = GetComponent<plat::Image>();
    // With fewer sprites than looks, the image keeps the sprite it has.
    if (image && look < ui->m_arrSpriteBtnAds.size()) image->sprite = ui->m_arrSpriteBtnAds[look];
    // One effect belongs to each look, so at most two entries are touched. For look 1, effect 0 is
    // switched off and effect 1 on.
    for (size_t i = 0; i < ui->m_arrEffectAds.size() && i < 2; ++i)
        if (plat::GameObject* effect = ui->m_arrEffectAds[i]) effect->SetActive(i == look);
}

void UIButton::ShowRewardVideo(RewardVideoType type) {
    // The button's own object goes along with the request, so the video part knows which button
    // asked.
    if (IRewardVideos* ads = FindTarget<IRewardVideos>()) ads->ShowRewardVideo(type, gameObject());
}

void UIButton::OnClick() {
    SoundManager* sm = SoundManager::Instance();
    // Played before the action, so the old switch state decides: the tap that turns sound off is
    // still heard, and the tap that turns it on is silent.
    if (sm) sm->PlaySoundFx(SoundName::ButtonClick);
    for (const OpensPopup& o : kOpensPopup)
        if (o.button == m_ButtonName) return Show(o.popup);
    for (const AsksVideo& v : kAsksVideo)
        if (v.button == m_ButtonName) {
            // The first tap clears the flag and asks for the video; a second one returns here
            // until OnEnable sets the flag again. Unguarded rows neither read nor change it.
            if (v.guarded && !m_canClick) return;
            if (v.guarded) m_canClick = false;
            return ShowRewardVideo(v.type);
        }
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    switch (m_ButtonName) {
        case ButtonName::ButtonSound:
            // This overload toggles the switch and then sets the icon. A button without an image
            // still toggles, because SetSprite skips null.
            if (sm) sm->SoundClick(GetComponent<plat::Image>());
            break;
        case ButtonName::ButtonMusic:
            if (sm) sm->MusicClick(GetComponent<plat::Image>());
            break;
        case ButtonName::ButtonLeaderboard:
            // The tab is chosen before the popup is asked to open, so it is already set by then.
            if (auto* milestones = FindTarget<IMilestonesPopup>()) milestones->SetDestinationTab(1);
            Show(PopupName::PopupIEMilestones);
            break;
        case ButtonName::ButtonRemoveAds:
            UIManager::BuyFromStore({StoreProduct::Kind::RemoveAds});
            break;
        case ButtonName::ButtonShop:
            OpenShop(0, false);
            break;
        case ButtonName::ButtonAddLife:
            HideAllButMainMenu();
            OpenShop(3, true);
            break;
        case ButtonName::ButtonFacebook:
            Call(&ISignInButtons::LoginFacebook);
            break;
        case ButtonName::ButtonFacebookLogout:
            Call(&ISignInButtons::LogoutFacebook);
            break;
        case ButtonName::ButtonQuest:
            // The tutorial is told before any popup is hidden or shown, so its listeners run
            // against the screen as it was at the tap.
            TellTutorial();
            HideAllButMainMenu();
            // Shown before the top bar is moved, since the bar takes its place from the popup's
            // sibling index: a popup at 4 puts the bar at 5, and later siblings are drawn on top.
            Show(PopupName::PopupQuest);
            // The top bar is drawn over the quest list.
            if (ui && ui->m_GroupTop && ui->m_popupQuest)
                ui->m_GroupTop->transform()->SetSiblingIndex(
                    ui->m_popupQuest->transform()->GetSiblingIndex() + 1);
            break;
        case ButtonName::ButtonLoanEventYes:
            if (auto* loan = FindTarget<ILoanOffer>()) loan->OnAccept(false);
            break;
        case ButtonName::ButtonLoanEventNo:
            Call(&ILoanOffer::OnDeny);
            break;
        case ButtonName::ButtonUnlockRoomFree:
            EventManager::TriggerEvent(GameEvents::UnlockRoom);
            break;
        case ButtonName::ButtonLoanBook:
            TellTutorial();
            Show(PopupName::PopupLoanBook);
            break;
        case ButtonName::ButtonShowPopupWatchAds:
            if (gm && gm->m_btnAds) gm->m_btnAds->SetActive(false);
            Show(PopupName::PopupWatchAds);
            break;
        case ButtonName::Button_Tech:
            HideAllButMainMenu();
            Show(PopupName::PopupTechnologies);
            break;
        case ButtonName::Button_GetMoneyOffline:
            Call(&IComeBackPopup::GetMoney);
            break;
        case ButtonName::Button_x5MoneyByDiamond:
            Call(&IComeBackPopup::X5Money);
            break;
        case ButtonName::ButtonIAP_Assistant_Manager:
            UIManager::BuyFromStore({StoreProduct::Kind::Assistant});
            break;
        case ButtonName::ButtonGetMoneyTimewarp:
            if (auto* warp = FindTarget<ITimewarpPopup>()) warp->GetMoney();
            break;
        case ButtonName::ButtonGetMoneyTimewarp_X2:
            Call(&ITimewarpPopup::RewardMoney_X2);
            break;
        case ButtonName::ButtonShowIE: {
            IIngameEvents* events = FindTarget<IIngameEvents>();
            // The claim popup needs a positive answer that the event has ended; with no event part
            // present the normal event popup opens.
            Show(events && events->IsEventEnded() ? PopupName::PopupIEEndedClaim
                                                  : PopupName::PopupIE);
            break;
        }
        case ButtonName::ButtonLeaveIEConfirm:
            Call(&IIngameEvents::OnLeaveEvent);
            break;
        default:  // the names that only click
            break;
    }
}

}  // namespace mh
