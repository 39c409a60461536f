/*
 * Shows the loan offer held in LoanControl's m_currLoan and passes the player's answer back.
 * Paying in cash, accepting by video, denying and closing the popup all end in Answer, which does
 * nothing unless m_offerShown is set. Cash changes held back while the offer is open are released
 * before the amount is booked, and LoanControl::EndEvent comes last. Update keeps both accept
 * buttons in step with the cash and the ad's state.
 */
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
    // Published under two interfaces, one for the offer and one for the video's reward, and both
    // are withdrawn in OnDestroy.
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
    const std::string amount = BigNumber(l.m_Amount, l.m_AmountUnit).To3LengthString();
    const std::string days =
        std::to_string(l.m_Period) + " " + PopupText("UI_PopUp_Negotiation_Room_Lbl_Days", "days");
    const std::string risk = NumberFormat::FormatShortest(l.m_Risk) + "%";
    const std::string payout = BigNumber(l.m_Payout, l.m_PayoutUnit).To3LengthString();
    SetWidgetText(m_txtName, info.m_VipName);
    SetWidgetText(m_txtInfo, loan->GetDescriptionVIPLocalize(info));
    SetWidgetText(m_txtAmount, amount);
    SetWidgetText(m_txtPeriod, days);
    SetWidgetText(m_txtRisk, risk);
    SetWidgetText(m_txtPayout, payout);
    if (m_imgFillTime) m_imgFillTime->SetFillAmount(1);
    m_offerText =
        info.m_VipName + ": " + amount + " for " + days + ", risk " + risk + ", payout " + payout;
    // Each showing allows one video again; the Update call then sets the buttons at once instead
    // of a frame later.
    m_videoAsked = false;
    Update();
}

void PopupLoanEvent::Update() {
    // Tested every frame, both ways: the cash may rise (an earlier change)
    // or, after a re-test at the tap, fall short.
    const bool afford = CanAfford();
    if (m_btnAccept) m_btnAccept->interactable = afford;
    ShowWidget(m_txtNotEnough, !afford);
    const AdsController* ads = AdsController::Instance();
    const bool ready = ads && ads->IsRewardVideoLoaded();
    // The button goes dead once a video was asked for, while the loading image follows the ad's
    // state alone.
    if (m_btnAcceptAds) m_btnAcceptAds->interactable = !m_videoAsked && ready;
    ShowWidget(m_imgLoading, !ready);
}

bool PopupLoanEvent::OfferOpen() {
    LoanControl* loan = LoanControl::Find();
    return loan && loan->m_offerShown;
}

void PopupLoanEvent::OnAcceptAds() {
    if (m_videoAsked || !OfferOpen()) return;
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

// Answers false when the game manager, player record or loan controller is missing, which also
// keeps OnAccept from booking a cash deal without them.
bool PopupLoanEvent::CanAfford() {
    GameManager* gm = GameManager::Instance();
    LoanControl* loan = LoanControl::Find();
    if (!gm || !gm->m_PlayerInfo || !loan) return false;
    const LoanData& l = loan->m_currLoan;
    return RoomRecords::Get().TotalMoney().IsBiggerThan(BigNumber(l.m_Amount, l.m_AmountUnit));
}

void PopupLoanEvent::OnAccept(bool byAds) {
    // The video route skips the cash tests below but not this one.
    if (!OfferOpen()) return;  // settled already: a late reward books nothing
    if (!byAds) {
        if (!CanAfford()) return;
        // The waiting changes land first; the cash is tested again on them.
        RoomRecords::ReleaseCashChanges();
        if (!CanAfford()) {
            // The offer stays open after a failed second test, so the hold is put back and the
            // buttons are refreshed at once.
            RoomRecords::HoldCashChanges();
            Update();
            return;
        }
    }
    Answer(true, !byAds);
}

void PopupLoanEvent::OnDeny() {
    Answer(false, false);
}

void PopupLoanEvent::OnDisable() {
    // Closing the popup with the offer unanswered counts as a refusal.
    if (OfferOpen()) Answer(false, false);
}

void PopupLoanEvent::Answer(bool accept, bool pay) {
    LoanControl* loan = LoanControl::Find();
    if (!loan || !loan->m_offerShown) return;
    GameManager* gm = GameManager::Instance();
    m_LoanOpening = false;
    // Done for every answer, refusals included, and before the payment so that the waiting changes
    // are booked first.
    RoomRecords::ReleaseCashChanges();
    if (pay && gm && gm->m_PlayerInfo) {
        BigNumber amount(loan->m_currLoan.m_Amount, loan->m_currLoan.m_AmountUnit);
        // Spending is booked as a negative amount: a loan of 500 is saved as -500. It is read from
        // m_currLoan before EndEvent ends the offer.
        amount.Times(-1);
        RoomRecords::Get().SaveMoney(amount, TypeEarning::UseMoney);
    }
    // An accepted deal that was not paid for came by video; a refusal also has pay false, so
    // accept is tested too.
    if (accept && !pay) ++loan->m_loansByVideo;
    if (gm) gm->m_deltatime = gm->m_startDeltatime;
    loan->EndEvent(accept);
}

}  // namespace mh
