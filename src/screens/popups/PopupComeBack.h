#pragma once
// The come-back offer (PopupComeBack 40) and the assistant offer shown in
// front of it once (PopupBuyAssistant 48).
//
// The game manager opens the come-back popup when the player was away from
// the world 15 minutes or more (TimeControl::AwayMs, the trusted clock). Each
// opening computes the offline money (OfflineOffer) and pays it one of three
// ways, once: plain (close), twice for a DOUBLE_OFFLINE video, five times for
// diamonds. Every grant restarts the clock the popup stopped and stamps the
// world's quit time anew; later grants of the same opening (a second tap, a
// late video reward) pay nothing.
//
// The first absence of 6 h or more ("ShowBuyAssistant" still 0, no
// assistant owned) arms the assistant offer: the first choice then shows
// popup 48 first, whose answer continues the choice; taking the assistant
// raises the money to its 144-period ceiling before the multiplier.
//
// The close and collect buttons are the popup's own (not a UIButtonClose):
// closing is the plain grant, or the assistant offer first.

#include <cstdint>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "services/RewardVideos.h"
#include "ui/HudTargets.h"

namespace mh {

class UIButtonBuy;

/// The offline money of one absence.
struct OfflineOffer {
    int periods = 0;       ///< 5-minute periods paid: 3 to 24, or to 144 with the assistant
    BigNumber value;       ///< the money of those periods (normalised)
    BigNumber max;         ///< the money of 144 periods, the assistant's ceiling
    int priceDiamond = 0;  ///< price of the five-fold grant: 15 to 60
};

/// The offline money of an absence of `awayMs`: `base` is yesterday's income
/// (below 500 it is replaced by a draw of 500..699 from the seeded source),
/// `rate` the world's RateOfflineMoneyOnday, `bonus` the research fraction
/// Increase_Offline_Time_Limit. A span of zero or less (a clock set back)
/// earns nothing: periods 0, value 0, max 0.
OfflineOffer ComputeOfflineOffer(std::int64_t awayMs, BigNumber base, float rate, bool assistant,
                                 float bonus);

/// Figures of the boosts since the process started, for the day report.
struct BoostCounts {
    static inline BigNumber offlineMoney{0, 0};  ///< paid by come-back grants
    static inline int offlineGrants = 0;         ///< come-back grants (one per opening)
    static inline int doubledByVideo = 0;        ///< of which doubled by a video
    static inline int boostsByVideo = 0;         ///< double-earnings videos taken
    static inline int boostsFilled = 0;          ///< double-earnings full fills for diamonds
    static inline int timeWarps = 0;             ///< time warps paid
    static inline BigNumber timeWarpMoney{0, 0};
};

class PopupComeBack : public plat::Component, public IComeBackPopup, public IComeBackReward {
  public:
    /// The choice waiting behind the assistant offer.
    enum class TypeClick { Close = 0, X5 = 1, X2 = 2 };

    /// The scene's popup, or null.
    static PopupComeBack* Instance();

    plat::Text* m_txtMoney = nullptr;          ///< "+" and the offer's short text
    plat::Button* m_btnX5 = nullptr;           ///< the five-fold UIButtonBuy's button
    plat::Button* m_btnAdsX2 = nullptr;        ///< the video button
    plat::GameObject* m_imgLoading = nullptr;  ///< shown while no video is ready
    plat::Button* m_btnClose = nullptr;        ///< takes the money plain
    plat::Button* m_btnCollect = nullptr;      ///< the same, as a labelled button

    BigNumber m_valueMoneyOffline;  ///< the offer of this opening
    BigNumber m_maxMoneyOffline;    ///< the same for 144 periods
    int m_priceDiamond = 15;
    int m_periods = 0;
    bool m_getMoney = true;  ///< this opening has paid (or none is open)
    TypeClick m_currClick = TypeClick::Close;
    bool checkShowAssistant = false;
    /// The assistant offer is shown and its answer continues the choice.
    bool m_waitingAssistant = false;
    /// The doubling video was asked for; its reward pays this opening.
    bool m_videoAsked = false;

    /// The plain grant.
    void GetMoney() override;
    /// The five-fold grant.
    void X5Money() override;
    /// The doubled grant (the DOUBLE_OFFLINE video's reward).
    void RewardMoney() override;
    /// The five-fold button after it took the diamonds: false (nothing
    /// charged) when this opening already paid.
    bool OnClickDiamondX5() override;
    /// The close and collect buttons: the plain grant, or the assistant offer first.
    void OnClickClose();
    /// The video button: the video, or the assistant offer first.
    void OnClickAdsX2();
    /// Continues the waiting choice; `isbuy`: the assistant was taken.
    void CallBack(bool isbuy);
    /// The video button is interactable exactly while a video is ready.
    void RefreshVideoButton();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    /// Hidden without a grant, the assistant offer or a video to wait for:
    /// the opening ends, so a late grant pays nothing.
    void OnDisable() override;
    void Update() override { RefreshVideoButton(); }

  private:
    /// Pays `amount` once per opening; false when this opening already paid.
    bool Grant(const BigNumber& amount, TypeEarning type);
    void ShowAssistantOffer(TypeClick click);
};

class PopupBuyAssistant : public plat::Component {
  public:
    static PopupBuyAssistant* Instance();

    plat::Text* m_TxtMoney_old = nullptr;  ///< the pending grant without the assistant
    plat::Text* m_TxtMoney_buy = nullptr;  ///< and with it
    plat::Button* m_btnClose = nullptr;
    plat::Button* m_btnBuy = nullptr;

    /// Fills both texts from the come-back popup's waiting choice.
    void SetupBuy();
    /// "ShopRefresh" while shown: continues with the assistant once it is owned.
    void Refresh();
    void OnClickBuy();
    void OnClickClose();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override { SetupBuy(); }
};

}  // namespace mh
