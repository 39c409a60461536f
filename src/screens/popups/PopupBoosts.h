#pragma once
// The boosts sold for videos and diamonds:
//   - PopupDoubleEarnings (41) shows the time control's double-income boost
//     as a countdown and a fill over a 4 h cap. Its video button (the HUD
//     action Button_AdsX2Earnings) asks for a DOUBLE_PROFIT video, whose
//     reward adds 5 minutes (AddMinues); its diamond button fills the boost
//     to the cap.
//   - PopupTimewarp (PopupTimeWarp 44) sells minutes of yesterday's income at
//     once; a running research moves forward by the same minutes, never past
//     its end. The shop's ButtonBuyTimewarp buttons open it, each with its
//     own minutes and diamond price (scene data).

#include <cstdint>
#include <string>

#include "core/BigNumber.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "services/RewardVideos.h"
#include "ui/HudTargets.h"

namespace mh {

/// Seconds a double-earnings extension adds with `remainingMs` of boost
/// left (0 or less: none): 300, or the rest up to 4 h when less is missing or
/// `isFullFill`; negative (back to exactly 4 h from now) above the cap.
int DoubleEarningsAddSeconds(std::int64_t remainingMs, bool isFullFill);
/// Diamonds for the full fill: a third of the missing minutes, 1 to 80
/// (1 when a minute or less is missing).
int DoubleEarningsFillPrice(std::int64_t remainingMs);
/// "h:mm:ss" of a span ("3:07:05"); 0:00:00 for none.
std::string BoostCountdown(std::int64_t remainingMs);
/// The money of a `minute` time warp: yesterday's income (at least 500) times
/// whole 5-minute periods.
BigNumber TimewarpValue(BigNumber lastDayIncome, int minute);

class PopupDoubleEarnings : public plat::Component,
                            public IDoubleEarningsReward,
                            public IDoubleEarningsPopup {
  public:
    static constexpr int m_maxHours = 4;
    static PopupDoubleEarnings* Instance();

    plat::Button* m_btnDiamondFullFill = nullptr;  ///< its UIButtonBuy's button
    plat::Button* m_btnAds = nullptr;              ///< the video button
    plat::GameObject* m_imgLoading = nullptr;
    plat::Text* m_txtMinutes = nullptr;  ///< the countdown
    plat::Image* m_imgFill = nullptr;    ///< time left over the cap
    plat::Text* m_txtShowMaxHours = nullptr;

    int m_priceDiamond = 80;
    std::string m_countdown = "0:00:00";  ///< what the countdown shows
    float m_fill = 0;

    /// Extends the boost (a video's reward with false).
    void AddMinues(bool isFullFill) override;
    /// The diamond button after it took the diamonds.
    bool OnClickFullFill() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
};

class PopupTimewarp : public plat::Component, public ITimewarpPopup {
  public:
    static PopupTimewarp* Instance();

    plat::Text* m_txtTitle = nullptr;
    plat::Text* m_txtMoney = nullptr;
    plat::Button* m_btnBuyTimeWarp = nullptr;  ///< its UIButtonBuy's button

    int m_id = 0;
    int m_minute = 15;
    BigNumber m_valueMoneyTimewarp;
    bool m_getMoney = false;

    /// Sets up offer `id`: `minute` minutes of income for `price` diamonds.
    void OnSetup(int id, int minute, int price);
    /// Pays the warp once (the buy button took the diamonds); false when
    /// this offer was already paid.
    bool GetMoney() override;
    /// The doubled warp: paid once per offer, from a copy, like GetMoney.
    void RewardMoney_X2() override;

    void Awake() override;
    void OnDestroy() override;
};

/// A time-warp offer of the shop: opens the time-warp popup with its own
/// minutes and price.
class ButtonBuyTimewarp : public plat::Component {
  public:
    int m_id = 0;
    int m_minute = 15;
    int m_price = 15;
    plat::Text* m_txtPrice = nullptr;

    void OnBuy();
    void Awake() override;
    void OnEnable() override;
};

}  // namespace mh
