#pragma once
// The VIP loan offer popup, as a stand-in until its panel is built: it holds
// the answer's rules. Accepting pays the amount from the cash (or, by a
// rewarded video, nothing), declining pays nothing; either way the clock runs
// again and the visit ends (LoanControl::EndEvent). Closing the popup without
// an answer declines, so the clock never stays stopped.

#include "core/GameManager.h"
#include "platform/Object.h"
#include "ui/HudTargets.h"

namespace mh {

class PopupLoanEvent : public plat::Component, public ILoanOffer {
  public:
    /// The loan offer is open: the game state's flag (GameManager), which
    /// drops money changes and holds the come-back popup meanwhile.
    static inline bool& m_LoanOpening = GameManager::m_LoanOpening;

    /// The player's cash covers the offer's amount.
    static bool CanAfford();

    void OnAccept(bool byAds) override;
    void OnDeny() override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

  private:
    void Answer(bool accept, bool pay);
};

}  // namespace mh
