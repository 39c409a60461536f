#pragma once
// The VIP loan offer popup, as a stand-in until its panel is built: it shows
// the offer as one text and holds the answer's rules. Accepting pays the amount from the cash (or,
// by a rewarded video, nothing), declining pays nothing; either way the clock runs again and the
// visit ends (LoanControl::EndEvent). Closing the popup without an answer declines, so the clock
// never stays stopped.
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
    /// drops money changes and holds the come-back popup meanwhile.
    static inline bool& m_LoanOpening = GameManager::m_LoanOpening;

    plat::Text* m_txtOffer = nullptr;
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
};

}  // namespace mh
