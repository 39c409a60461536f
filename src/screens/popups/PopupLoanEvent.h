#pragma once
// The VIP loan offer popup: the visitor, what he asks (amount, days, risk,
// payout) and three answers. Accepting pays the amount from the cash (the
// pay button takes taps while the cash covers it); accepting by a rewarded
// video costs nothing; declining pays nothing. Either way the clock runs
// again and the visit ends (LoanControl::EndEvent). Closing the popup without
// an answer declines, so the clock never stays stopped.
//
// While the offer is open the cash stands still: every cash change waits
// (RoomRecords::HoldCashChanges) and lands, in order, when the offer closes.
// A paid acceptance lets the waiting changes land first and tests the cash
// again: when it no longer covers the amount the offer stays open, its pay
// button off. An answer while no offer is open (a late video reward after
// the offer was settled) is ignored.
//
// The free answer asks the ad controller for an ACCEPT_LOAN video (one request per showing, its
// button enabled while a video is loaded); the controller's dispatch pays the watched video to
// OnAccept(true), two frames later on the main thread. A video still running when the popup
// closes pays nothing: the visit has ended by then.

#include <string>

#include "core/GameManager.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "services/RewardVideos.h"
#include "ui/HudTargets.h"

namespace mh {

class PopupLoanEvent : public plat::Component, public ILoanOffer, public IAcceptLoanReward {
  public:
    /// The loan offer is open: the game state's flag (GameManager), which
    /// holds the come-back popup meanwhile.
    static inline bool& m_LoanOpening = GameManager::m_LoanOpening;

    plat::Text* m_txtName = nullptr;
    plat::Text* m_txtInfo = nullptr;
    plat::Text* m_txtAmount = nullptr;
    plat::Text* m_txtPeriod = nullptr;
    plat::Text* m_txtRisk = nullptr;
    plat::Text* m_txtPayout = nullptr;
    plat::GameObject* m_txtNotEnough = nullptr;  ///< the cash does not cover the amount
    plat::GameObject* m_imgLoading = nullptr;    ///< no video ready yet
    plat::Image* m_imgFillTime = nullptr;
    plat::Button* m_btnAccept = nullptr;
    plat::Button* m_btnAcceptAds = nullptr;
    plat::Button* m_btnDeny = nullptr;
    /// The offer as shown: visitor, amount, days, risk and payout.
    std::string m_offerText;
    /// The free answer's video was asked for in this showing.
    bool m_videoAsked = false;

    /// The player's cash covers the offer's amount.
    static bool CanAfford();

    /// The answer (ILoanOffer) and the ACCEPT_LOAN reward (IAcceptLoanReward).
    void OnAccept(bool byAds) override;
    void OnAcceptAds() override;
    void OnDeny() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Answer(bool accept, bool pay);
    static bool OfferOpen();
};

}  // namespace mh
