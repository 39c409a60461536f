#include "popups/PopupLoanEvent.h"

#include "core/NumberFormat.h"
#include "core/PlayerInfo.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "rooms/LoanControl.h"
#include "rooms/RoomRecords.h"
#include "services/AdsController.h"
#include "ui/UIManager.h"

namespace mh {

void PopupLoanEvent::Awake() {
    plat::SceneSingleton<ILoanOffer>::Publish(this, this);
    plat::SceneSingleton<IAcceptLoanReward>::Publish(this, this);
    plat::Ref<PopupLoanEvent> self(this);
    auto wire = [self](plat::Button* b, auto fn) {
        if (b)
            b->onClick.AddListener([self, fn] {
                if (self) fn(*self.get());
            });
    };
    wire(m_btnAccept, [](PopupLoanEvent& p) { p.OnAccept(false); });
    wire(m_btnAcceptAds, [](PopupLoanEvent& p) { p.OnAcceptAds(); });
    wire(m_btnDeny, [](PopupLoanEvent& p) { p.OnDeny(); });
}

void PopupLoanEvent::OnEnable() {
    LoanControl* loan = LoanControl::Find();
    if (!loan) return;
    LoanData l = loan->m_currLoan;
    const VIPInfo& info = loan->InfoOf(l.m_idInfo);
    m_offerText = info.m_VipName + "\n\nLoan " +
                  BigNumber(l.m_Amount, l.m_AmountUnit).To3LengthString() + " for " +
                  std::to_string(l.m_Period) + " days\nRisk " +
                  NumberFormat::FormatShortest(l.m_Risk) + "%\nPayout " +
                  BigNumber(l.m_Payout, l.m_PayoutUnit).To3LengthString();
    SetWidgetText(m_txtOffer, m_offerText);
    if (m_btnAccept) m_btnAccept->interactable = CanAfford();
    m_videoAsked = false;
    Update();
}

void PopupLoanEvent::Update() {
    const AdsController* ads = AdsController::Instance();
    if (m_btnAcceptAds)
        m_btnAcceptAds->interactable = !m_videoAsked && ads && ads->IsRewardVideoLoaded();
}

void PopupLoanEvent::OnAcceptAds() {
    LoanControl* loan = LoanControl::Find();
    if (m_videoAsked || !loan || !loan->m_offerShown) return;
    AdsController* ads = AdsController::Instance();
    if (!ads) return;
    // Without a loaded video the request shows nothing, so it may be repeated.
    if (ads->IsRewardVideoLoaded()) m_videoAsked = true;
    ads->ShowRewardVideo(RewardVideoType::ACCEPT_LOAN, gameObject());
}

void PopupLoanEvent::OnDestroy() {
    plat::SceneSingleton<ILoanOffer>::Withdraw(this);
    plat::SceneSingleton<IAcceptLoanReward>::Withdraw(this);
}

bool PopupLoanEvent::CanAfford() {
    GameManager* gm = GameManager::Instance();
    LoanControl* loan = LoanControl::Find();
    if (!gm || !gm->m_PlayerInfo || !loan) return false;
    const LoanData& l = loan->m_currLoan;
    return RoomRecords::Get().TotalMoney().IsBiggerThan(BigNumber(l.m_Amount, l.m_AmountUnit));
}

void PopupLoanEvent::OnAccept(bool byAds) {
    // The accept button is only enabled while the cash covers the amount.
    if (!byAds && !CanAfford()) return;
    Answer(true, !byAds);
}

void PopupLoanEvent::OnDeny() {
    Answer(false, false);
}

void PopupLoanEvent::OnDisable() {
    LoanControl* loan = LoanControl::Find();
    if (loan && loan->m_offerShown) Answer(false, false);
}

void PopupLoanEvent::Answer(bool accept, bool pay) {
    LoanControl* loan = LoanControl::Find();
    if (!loan || !loan->m_offerShown) return;
    GameManager* gm = GameManager::Instance();
    // The flag goes first: while it stands, money changes are dropped.
    m_LoanOpening = false;
    if (pay && gm && gm->m_PlayerInfo) {
        BigNumber amount(loan->m_currLoan.m_Amount, loan->m_currLoan.m_AmountUnit);
        amount.Times(-1);
        RoomRecords::Get().SaveMoney(amount, TypeEarning::UseMoney);
    }
    if (gm) gm->m_deltatime = gm->m_startDeltatime;
    loan->EndEvent(accept);
}

}  // namespace mh
