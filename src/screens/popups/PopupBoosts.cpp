/*
 * Runs two paid boosts: doubled earnings for a stretch of time, and a lump sum standing for some
 * minutes of income. The doubled stretch lives in TimeControl as an end time; its popup redraws
 * countdown, fill and price from that each frame, and AddMinues moves the end. For the lump sum, a
 * shop button hands its offer to OnSetup, which fixes the amount and clears the paid flag, and
 * then shows the popup. GetMoney and RewardMoney_X2 share that flag, so one offer pays once.
 */
#include "popups/PopupBoosts.h"

#include <algorithm>
#include <cmath>

#include "core/GameScreen.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "platform/SceneSingleton.h"
#include "platform/WallClock.h"
#include "popups/PopupComeBack.h"
#include "popups/PopupTexts.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "services/AdsController.h"
#include "services/Analytics.h"
#include "ui/UIButtonBuy.h"

namespace mh {
namespace {

// 14,400 seconds, derived from the popup's hour limit so that the cap, the fill and the price stay
// in step.
constexpr int kCapSeconds = PopupDoubleEarnings::m_maxHours * 3600;
constexpr int kVideoSeconds = 300;
/// Diamonds per missing minute of the full fill.
constexpr float kDelta = 1.0f / 3.0f;

void SetBuyPrice(plat::Button* b, int price) {
    if (b)
        if (auto* buy = b->GetComponent<UIButtonBuy>()) buy->SetPrice(price);
}

/// The boost's time left as of now, not as of the time control's last frame.
std::int64_t BoostLeftMs() {
    const TimeControl* time = TimeControl::Instance();
    // m_TimeX2Earnings is an end time in UTC milliseconds. It can already lie in the past while
    // m_isX2Earning is still set, hence the floor at 0.
    return time->m_isX2Earning
               ? std::max<std::int64_t>(time->m_TimeX2Earnings - plat::WallClock::UtcNowMs(), 0)
               : 0;
}

}  // namespace

// With 3,600 s left a video adds 300 and a full fill 10,800. With 14,200 s left the room is 200,
// so a video adds 200 as well.
int DoubleEarningsAddSeconds(std::int64_t remainingMs, bool isFullFill) {
    const int remaining = static_cast<int>(std::max<std::int64_t>(remainingMs / 1000, 0));
    const int room = kCapSeconds - remaining;
    return isFullFill || room < kVideoSeconds ? room : kVideoSeconds;
}

// With no boost left 240 minutes are missing and the price is 80; with one hour left it is 60;
// with 3 h 50 min left, 10 missing minutes cost 3.
int DoubleEarningsFillPrice(std::int64_t remainingMs) {
    const float remainingMinutes =
        static_cast<float>(std::max<std::int64_t>(remainingMs, 0)) / 60000.0f;
    const float missing = PopupDoubleEarnings::m_maxHours * 60.0f - remainingMinutes;
    if (missing <= 1.0f) return 1;
    // The cast drops the fraction, so 2 missing minutes come to 0 and the lower bound lifts that
    // to 1.
    return std::clamp(static_cast<int>(missing * kDelta), 1, 80);
}

std::string BoostCountdown(std::int64_t remainingMs) {
    return TimeControl::CountdownText(remainingMs);
}

// An income of 1,000 and 60 minutes give 12 periods, so 12,000. The cast drops a started period:
// 14 minutes count as 2 periods, and fewer than 5 minutes as none, which makes the result 0.
BigNumber TimewarpValue(BigNumber base, int minute) {
    if (!base.IsBiggerThan(BigNumber(500, 0))) base = BigNumber(500, 0);
    base.Times(static_cast<int>(static_cast<float>(minute) / 5.0f));
    base.FixNumber();
    return base;
}

// ---- double earnings ------------------------------------------------------------------

PopupDoubleEarnings* PopupDoubleEarnings::Instance() {
    return plat::SceneSingleton<PopupDoubleEarnings>::GetOrFindInactive();
}

// Published under its own class and under both interfaces, so callers can look it up by each of
// them; OnDestroy must withdraw the same three.
void PopupDoubleEarnings::Awake() {
    plat::SceneSingleton<PopupDoubleEarnings>::Publish(this, this);
    plat::SceneSingleton<IDoubleEarningsReward>::Publish(this, this);
    plat::SceneSingleton<IDoubleEarningsPopup>::Publish(this, this);
}

void PopupDoubleEarnings::Start() {
    SetWidgetText(m_txtShowMaxHours,
                  PopupText("UI_PopUp_Double_Earnings_Fullfill", "Stack up to 4 hours"));
}

void PopupDoubleEarnings::OnDestroy() {
    plat::SceneSingleton<PopupDoubleEarnings>::Withdraw(this);
    plat::SceneSingleton<IDoubleEarningsReward>::Withdraw(this);
    plat::SceneSingleton<IDoubleEarningsPopup>::Withdraw(this);
}

void PopupDoubleEarnings::Refresh() {
    // Video readiness is looked up only while the button is on screen; the boost figures below are
    // refreshed either way.
    if (m_btnAds && m_btnAds->gameObject()->activeInHierarchy()) {
        const AdsController* ads = AdsController::Instance();
        const bool ready = ads && ads->IsRewardVideoLoaded();
        m_btnAds->interactable = ready;
        ShowWidget(m_imgLoading, !ready);
    }
    const std::int64_t left = BoostLeftMs();
    m_priceDiamond = DoubleEarningsFillPrice(left);
    SetBuyPrice(m_btnDiamondFullFill, m_priceDiamond);
    m_fill = static_cast<float>(left) / 1000.0f / static_cast<float>(kCapSeconds);
    m_countdown = BoostCountdown(left);
    if (m_imgFill) m_imgFill->SetFillAmount(m_fill);
    SetWidgetText(m_txtMinutes, m_countdown);
}

// A video's reward can arrive while the popup is hidden, so the boost is extended regardless and
// only the redraw depends on visibility.
void PopupDoubleEarnings::AddMinues(bool isFullFill) {
    TimeControl* time = TimeControl::Instance();
    // The time left as of now, not as of the last frame's refresh.
    const std::int64_t left =
        time->m_isX2Earning ? time->m_TimeX2Earnings - plat::WallClock::UtcNowMs() : 0;
    const int seconds = DoubleEarningsAddSeconds(left, isFullFill);
    if (left <= 0) time->m_isX2Earning = false;  // an ended boost starts afresh from now
    time->AddTimeX2Earning(seconds);
    // Brings the time control's stored span in line with the moved end at once.
    time->m_DeltaTimeX2 = time->m_TimeX2Earnings - plat::WallClock::UtcNowMs();
    ++(isFullFill ? BoostCounts::boostsFilled : BoostCounts::boostsByVideo);
    if (gameObject()->activeInHierarchy()) Refresh();
}

bool PopupDoubleEarnings::OnClickFullFill() {
    Analytics::LogEvent("diamond_used", "placement", "income_x2");
    AddMinues(true);
    return true;
}

// ---- time warp ----------------------------------------------------------------------

PopupTimewarp* PopupTimewarp::Instance() {
    return plat::SceneSingleton<PopupTimewarp>::GetOrFindInactive();
}

void PopupTimewarp::Awake() {
    plat::SceneSingleton<PopupTimewarp>::Publish(this, this);
    plat::SceneSingleton<ITimewarpPopup>::Publish(this, this);
}

void PopupTimewarp::OnDestroy() {
    plat::SceneSingleton<PopupTimewarp>::Withdraw(this);
    plat::SceneSingleton<ITimewarpPopup>::Withdraw(this);
}

// Starts a fresh offer: clearing m_getMoney allows one payment, and the amount is fixed here, so
// the figure shown is the one GetMoney pays.
void PopupTimewarp::OnSetup(int id, int minute, int price) {
    m_minute = minute;
    m_id = id;
    m_getMoney = false;
    const PlayerInfo* player = RoomRecords::Player();
    // Without a player record the income counts as 0, which TimewarpValue raises to 500; a
    // 15-minute offer then pays 1,500.
    m_valueMoneyTimewarp =
        TimewarpValue(player ? player->m_BLastDayIncome : BigNumber(0, 0), minute);
    SetWidgetText(m_txtMoney, "+" + m_valueMoneyTimewarp.To3LengthString());
    SetWidgetText(
        m_txtTitle,
        minute < 60
            ? std::to_string(minute) + PopupText("UI_TimeWarp_MinutesMoney", " minutes of money")
            : std::to_string(minute / 60) + PopupText("UI_TimeWarp_HoursMoney", " hours of money"));
    SetBuyPrice(m_btnBuyTimeWarp, price);
}

bool PopupTimewarp::GetMoney() {
    if (m_getMoney) return false;
    // Set before anything is paid, so a repeated call stops at the check above.
    m_getMoney = true;
    if (TechnologyControl* tech = TechnologyControl::Instance(); tech && tech->m_isReseach) {
        // Forward by the warp's minutes, but never past the research's end:
        // it completes by its own timer, not here.
        const std::int64_t leftMs = tech->m_timeCountUpdate - plat::WallClock::UtcNowMs();
        const int leftSeconds = static_cast<int>(std::max<std::int64_t>(leftMs / 1000, 0));
        // A 15-minute warp with 600 s of research left skips 600 s, not 900.
        tech->OnSkipReseach(false, std::min(m_minute * 60, leftSeconds), false);
    }
    RoomRecords::Get().SaveMoney(m_valueMoneyTimewarp, TypeEarning::Income_ByAds);
    ++BoostCounts::timeWarps;
    BoostCounts::timeWarpMoney.Add(m_valueMoneyTimewarp);
    BoostCounts::timeWarpMoney.FixNumber();
    Analytics::LogEvent("diamond_used", "placement", "time_warp_" + std::to_string(m_id));
    GameScreen::Get().HidePopup(PopupName::PopupTimeWarp);
    return true;
}

// Uses the same flag as GetMoney, so an offer pays either the plain or the doubled amount. It does
// not move the research forward.
void PopupTimewarp::RewardMoney_X2() {
    if (m_getMoney) return;
    m_getMoney = true;
    BigNumber doubled = m_valueMoneyTimewarp;
    doubled.Times(2);
    doubled.FixNumber();
    RoomRecords::Get().SaveMoney(doubled, TypeEarning::Income_X2Money_ByAds);
    GameScreen::Get().ShowPopup(PopupName::PopupMainMenu);
    GameScreen::Get().HidePopup(PopupName::PopupTimeWarp);
}

// ---- the shop's time-warp buttons --------------------------------------------------------

void ButtonBuyTimewarp::Awake() {
    if (auto* b = GetComponent<plat::Button>()) {
        // The listener tests this reference before the call, so a click after the component is
        // gone does nothing.
        plat::Ref<ButtonBuyTimewarp> self(this);
        b->onClick.AddListener([self] {
            if (self) self->OnBuy();
        });
    }
}

void ButtonBuyTimewarp::OnEnable() {
    SetWidgetText(m_txtPrice, std::to_string(m_price));
}

// Takes no diamonds itself; the popup's own buy button does. OnSetup comes before ShowPopup so
// that the popup opens with this offer's texts and price.
void ButtonBuyTimewarp::OnBuy() {
    PlayClick();
    PopupTimewarp* warp = PopupTimewarp::Instance();
    if (!warp) return;
    warp->OnSetup(m_id, m_minute, m_price);
    GameScreen::Get().ShowPopup(PopupName::PopupTimeWarp);
}

}  // namespace mh
