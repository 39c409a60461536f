#include "popups/PopupLoanEvent.h"

#include "core/PlayerInfo.h"
#include "platform/SceneSingleton.h"
#include "rooms/LoanControl.h"
#include "ui/UIManager.h"

namespace mh {

void PopupLoanEvent::Awake() {
    plat::SceneSingleton<ILoanOffer>::Publish(this, this);
}

void PopupLoanEvent::OnDestroy() {
    plat::SceneSingleton<ILoanOffer>::Withdraw(this);
}

bool PopupLoanEvent::CanAfford() {
    GameManager* gm = GameManager::Instance();
    LoanControl* loan = LoanControl::Find();
    if (!gm || !gm->m_PlayerInfo || !loan) return false;
    const LoanData& l = loan->m_currLoan;
    return gm->m_PlayerInfo->m_BTotalMoney.IsBiggerThan(BigNumber(l.m_Amount, l.m_AmountUnit));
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
        gm->m_PlayerInfo->SaveMoney(amount, TypeEarning::UseMoney);
    }
    if (gm) gm->m_deltatime = gm->m_startDeltatime;
    loan->EndEvent(accept);
}

}  // namespace mh
