/*
 * Works out the money earned during an absence and pays it once per opening, plain or multiplied.
 * OnEnable computes the offer and resets the flags; every button then ends in Grant, which refuses
 * a second payment. When the assistant offer is armed, a button only stores its choice in
 * m_currClick and shows PopupBuyAssistant, whose answer returns through CallBack and carries the
 * choice on. Until then m_waitingAssistant, or m_videoAsked for a video, keeps the opening payable
 * even if the popup is hidden.
 */
#include "popups/PopupComeBack.h"

#include <algorithm>
#include "services/Store.h"
#include "ui/UIManager.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "services/AdsController.h"
#include "services/Analytics.h"
#include "ui/UIButtonBuy.h"

namespace mh {
namespace {

constexpr std::int64_t kAssistantAfterMs = 6LL * 3600 * 1000;
// Counted in 5-minute periods: at least 15 minutes are paid, at most 2 hours, or 12 hours with the
// assistant.
constexpr int kMinPeriods = 3, kMaxPeriods = 24, kAssistantPeriods = 144;

bool AssistantOwned() {
    // The key's spelling is part of the saved data; with another spelling an owned assistant would
    // no longer be found.
    return plat::PlayerPrefs::GetInt("AssitantManager", 0) == 1;
}

bool VideoReady() {
    const AdsController* ads = AdsController::Instance();
    return ads && ads->IsRewardVideoLoaded();
}

// Only starts the video; the doubled money is paid later, when the reward calls
// PopupComeBack::RewardMoney.
void AskVideo() {
    if (IRewardVideos* ads = AdsController::Instance()) {
        ads->ShowRewardVideo(RewardVideoType::DOUBLE_OFFLINE, nullptr);
    }
}

// Skips a button that is not set. The captured reference is tested on each click, so a click that
// outlives the component is ignored.
template <typename T>
void Wire(plat::Button* b, T* self, void (T::*fn)()) {
    if (!b) return;
    plat::Ref<T> ref(self);
    b->onClick.AddListener([ref, fn] {
        if (ref) (ref.get()->*fn)();
    });
}

// Works on its own copy, so the stored offer keeps its plain amount for a later choice.
BigNumber Multiplied(BigNumber v, double factor) {
    v.Times(factor);
    v.FixNumber();
    return v;
}

}  // namespace

// Example: 47 minutes away, income 1,000, rate 0.5, bonus 0.2 and no assistant give 9 periods. The
// value is 1,000 × 4.5 × 1.2 = 5,400, the ceiling 1,000 × 72 × 1.2 = 86,400, and the price 23
// diamonds. Value and ceiling start from the same base, even when that base was drawn at random.
OfflineOffer ComputeOfflineOffer(std::int64_t awayMs, BigNumber base, float rate, bool assistant,
                                 float bonus) {
    OfflineOffer o;
    if (awayMs <= 0) return o;
    const std::int64_t minutes = awayMs / 60000;
    // The amount decides, not its mantissa: 0 at a high unit is below 500.
    if (!base.IsBiggerThan(BigNumber(500, 0))) base = BigNumber(plat::Random::Range(500, 700), 0);
    o.periods = static_cast<int>(std::max<std::int64_t>(minutes / 5, kMinPeriods));
    // After 150 minutes, 30 periods have passed: 24 are paid without the assistant, all 30 with
    // it.
    o.periods = std::min(o.periods, assistant ? kAssistantPeriods : kMaxPeriods);
    // The research bonus raises both amounts; it does not lengthen the time that is paid.
    const float factor = 1.0f + bonus;
    o.value = base;
    o.value.Times(static_cast<float>(o.periods) * rate);
    o.max = base;
    o.max.Times(rate * static_cast<float>(kAssistantPeriods));
    o.value.Times(factor);
    o.max.Times(factor);
    o.value.FixNumber();
    o.max.FixNumber();
    // Half a diamond per minute away: 15 up to 31 minutes, 60 from two hours on. The price follows
    // the absence, not the money.
    o.priceDiamond = static_cast<int>(std::clamp<std::int64_t>(minutes / 2, 15, 60));
    return o;
}

// ---- the come-back popup ------------------------------------------------------------

PopupComeBack* PopupComeBack::Instance() {
    return plat::SceneSingleton<PopupComeBack>::GetOrFindInactive();
}

void PopupComeBack::Awake() {
    plat::SceneSingleton<PopupComeBack>::Publish(this, this);
    plat::SceneSingleton<IComeBackPopup>::Publish(this, this);
    plat::SceneSingleton<IComeBackReward>::Publish(this, this);
    Wire(m_btnClose, this, &PopupComeBack::OnClickClose);
    Wire(m_btnCollect, this, &PopupComeBack::OnClickClose);
    Wire(m_btnAdsX2, this, &PopupComeBack::OnClickAdsX2);
}

void PopupComeBack::OnDestroy() {
    plat::SceneSingleton<PopupComeBack>::Withdraw(this);
    plat::SceneSingleton<IComeBackPopup>::Withdraw(this);
    plat::SceneSingleton<IComeBackReward>::Withdraw(this);
}

// Each opening starts unpaid and computes its offer anew. The flags are reset first because
// RefreshVideoButton reads m_getMoney.
void PopupComeBack::OnEnable() {
    m_getMoney = false;
    m_waitingAssistant = false;
    m_videoAsked = false;
    PlayerInfo* player = RoomRecords::Player();
    const TimeControl* time = TimeControl::Instance();
    const std::int64_t away = time->AwayMs();
    const float rate = static_cast<float>(
        RoomRecords::Get().GetBaseStats(BaseStats::RateOfflineMoneyOnday).GetDoubleValue());
    const OfflineOffer offer = ComputeOfflineOffer(
        away, player ? player->m_BLastDayIncome : BigNumber(0, 0), rate, AssistantOwned(),
        TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Offline_Time_Limit));
    m_valueMoneyOffline = offer.value;
    m_maxMoneyOffline = offer.max;
    m_priceDiamond = offer.priceDiamond;
    m_periods = offer.periods;
    SetWidgetText(m_txtMoney, "+" + m_valueMoneyOffline.To3LengthString());
    if (m_btnX5)
        if (auto* buy = m_btnX5->GetComponent<UIButtonBuy>()) buy->SetPrice(m_priceDiamond);
    RefreshVideoButton();
    checkShowAssistant = false;
    if (away >= kAssistantAfterMs && plat::PlayerPrefs::GetInt("ShowBuyAssistant", 0) == 0 &&
        !AssistantOwned()) {
        checkShowAssistant = true;
        // Saved when the offer is armed, not when it is answered, so a later opening does not arm
        // it again.
        plat::PlayerPrefs::SetInt("ShowBuyAssistant", 1);
    }
}

void PopupComeBack::OnDisable() {
    // The assistant offer and the doubling video answer this opening later.
    if (!m_waitingAssistant && !m_videoAsked) m_getMoney = true;
}

// Also runs every frame from Update, so the button wakes up when a video finishes loading while
// the popup is open.
void PopupComeBack::RefreshVideoButton() {
    if (!m_btnAdsX2 || !m_btnAdsX2->gameObject()->activeInHierarchy()) return;
    const bool ready = VideoReady();
    ShowWidget(m_imgLoading, !ready);
    m_btnAdsX2->interactable = ready && !m_getMoney;
}

// Both fields are set before the popup is shown: its SetupBuy reads m_currClick as it is enabled,
// and OnDisable here must see m_waitingAssistant if this popup gets hidden.
void PopupComeBack::ShowAssistantOffer(TypeClick click) {
    m_currClick = click;
    m_waitingAssistant = true;
    GameScreen::Get().ShowPopup(PopupName::PopupBuyAssistant);
}

void PopupComeBack::OnClickClose() {
    PlayClick();
    if (checkShowAssistant && !m_getMoney) {
        ShowAssistantOffer(TypeClick::Close);
        return;
    }
    // Also reached when this opening has already paid; Grant then does nothing.
    GetMoney();
}

void PopupComeBack::OnClickAdsX2() {
    if (m_getMoney) return;
    if (checkShowAssistant) {
        ShowAssistantOffer(TypeClick::X2);
        return;
    }
    // Set before the video is requested, so that hiding the popup meanwhile does not end the
    // opening and lose the reward.
    m_videoAsked = true;
    AskVideo();
}

bool PopupComeBack::OnClickDiamondX5() {
    if (m_getMoney) return false;
    if (checkShowAssistant) {
        ShowAssistantOffer(TypeClick::X5);
        // True although nothing is paid yet: the diamonds are spent, and CallBack pays the
        // five-fold amount whether or not the assistant is bought.
        return true;
    }
    X5Money();
    return true;
}

bool PopupComeBack::Grant(const BigNumber& amount, TypeEarning type) {
    if (m_getMoney) return false;
    // Set before the money is saved and popups change, so a call that comes back in from those
    // steps pays nothing.
    m_getMoney = true;
    checkShowAssistant = false;
    m_waitingAssistant = false;
    RoomRecords::Get().SaveMoney(amount, type);
    BoostCounts::offlineMoney.Add(amount);
    BoostCounts::offlineMoney.FixNumber();
    ++BoostCounts::offlineGrants;
    GameScreen::Get().ShowPopup(PopupName::PopupMainMenu);
    if (GameManager* gm = GameManager::Instance()) {
        gm->RestoreDeltatime();
        // The next absence counts from this moment, so the one just paid is not measured again.
        TimeControl::Instance()->StampQuitTime(gm->m_idScene);
    }
    GameScreen::Get().HideAll(PopupName::PopupMainMenu);
    return true;
}

void PopupComeBack::GetMoney() {
    Grant(m_valueMoneyOffline, TypeEarning::Income_ByAds);
}

void PopupComeBack::X5Money() {
    // The event is logged only when Grant really paid, as is the video count in RewardMoney.
    if (Grant(Multiplied(m_valueMoneyOffline, 5), TypeEarning::Income_X2Money_ByAds))
        Analytics::LogEvent("diamond_used", "placement", "offline_x5");
}

void PopupComeBack::RewardMoney() {
    if (Grant(Multiplied(m_valueMoneyOffline, 2), TypeEarning::Income_X2Money_ByAds))
        ++BoostCounts::doubledByVideo;
}

// Continues the stored choice. With an offer of 5,400 and a ceiling of 86,400, the five-fold
// choice pays 27,000 after a refusal and 432,000 after a purchase.
void PopupComeBack::CallBack(bool isbuy) {
    m_waitingAssistant = false;
    if (m_getMoney) return;
    // Disarms the offer, so if the video brings no reward the next tap goes straight to its
    // choice.
    checkShowAssistant = false;
    if (isbuy) m_valueMoneyOffline = m_maxMoneyOffline;
    switch (m_currClick) {
        case TypeClick::X2:
            // A buyer gets the doubling without a video, and so does a player for whom no video is
            // ready; otherwise the video is asked for and pays through RewardMoney.
            if (isbuy || !VideoReady()) {
                RewardMoney();
            } else {
                m_videoAsked = true;
                AskVideo();
            }
            break;
        case TypeClick::X5:
            X5Money();
            break;
        case TypeClick::Close:
            GetMoney();
            break;
    }
}

// ---- the assistant offer -------------------------------------------------------------

PopupBuyAssistant* PopupBuyAssistant::Instance() {
    return plat::SceneSingleton<PopupBuyAssistant>::GetOrFindInactive();
}

void PopupBuyAssistant::Awake() {
    plat::SceneSingleton<PopupBuyAssistant>::Publish(this, this);
    Wire(m_btnClose, this, &PopupBuyAssistant::OnClickClose);
    Wire(m_btnBuy, this, &PopupBuyAssistant::OnClickBuy);
}

// The purchase result arrives through this event, not from OnClickBuy.
void PopupBuyAssistant::Start() {
    EventManager::StartListening(GameEvents::ShopRefresh, this, [this] { Refresh(); });
}

void PopupBuyAssistant::OnDestroy() {
    plat::SceneSingleton<PopupBuyAssistant>::Withdraw(this);
}

void PopupBuyAssistant::SetupBuy() {
    const PopupComeBack* comeBack = PopupComeBack::Instance();
    if (!comeBack) return;
    // These factors must match what CallBack pays for each choice, or the texts would promise a
    // different amount.
    const double factor = comeBack->m_currClick == PopupComeBack::TypeClick::X2   ? 2
                          : comeBack->m_currClick == PopupComeBack::TypeClick::X5 ? 5
                                                                                  : 1;
    SetWidgetText(m_TxtMoney_old,
                  Multiplied(comeBack->m_valueMoneyOffline, factor).To3LengthString());
    SetWidgetText(m_TxtMoney_buy,
                  Multiplied(comeBack->m_maxMoneyOffline, factor).To3LengthString());
}

void PopupBuyAssistant::OnClickClose() {
    PlayClick();
    // Hidden before the answer is passed on, because CallBack may pay at once and switch popups
    // itself.
    GameScreen::Get().HidePopup(PopupName::PopupBuyAssistant);
    if (PopupComeBack* comeBack = PopupComeBack::Instance()) comeBack->CallBack(false);
}

// Only starts the purchase; the popup stays open until Refresh finds the assistant owned.
void PopupBuyAssistant::OnClickBuy() {
    PlayClick();
    UIManager::BuyFromStore({StoreProduct::Kind::Assistant});
}

void PopupBuyAssistant::Refresh() {
    // "ShopRefresh" also follows other purchases (removing ads): only an
    // owned assistant answers the offer.
    if (!gameObject()->activeInHierarchy() || !AssistantOwned()) return;
    Analytics::LogEvent("accept_assistant");
    // Once hidden, the popup fails the visibility check above, so a further ShopRefresh does not
    // answer twice.
    GameScreen::Get().HidePopup(PopupName::PopupBuyAssistant);
    if (PopupComeBack* comeBack = PopupComeBack::Instance()) comeBack->CallBack(true);
}

}  // namespace mh
