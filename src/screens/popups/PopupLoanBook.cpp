/*
 * Builds the loan book's rows from the player's accepted loans and carries each row from running
 * to finished to removed. Opening the book starts CoSetup, which returns the old rows to the pool
 * and fills new ones through SetupItem. From then on FillRow passes progress to the row whose
 * m_idDay matches, and a value of 1 or a granted speed-up switches it to its result. Tapping the
 * result settles the deal with LoanControl, then shrinks the row and gives it back to the pool.
 * Rows are reused, so SetupItem must reset whatever a finished row left behind.
 */
#include "popups/PopupLoanBook.h"

#include "core/GameManager.h"
#include "core/LocalizeManager.h"
#include "core/NumberFormat.h"
#include "core/PlayerInfo.h"
#include "platform/Particles.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "platform/Utf8.h"
#include "popups/PopupTexts.h"
#include "services/AdsController.h"
#include "ui/HudTargets.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

constexpr const char* kRowTemplate = "ItemLoanBook";

std::string UpperText(std::string_view id, std::string_view fallback) {
    return LocalizeManager::UpperCase(PopupText(id, fallback));
}

// The listener holds a Ref and tests it at the tap, so a button that outlives its row calls
// nothing.
void Wire(plat::Button* b, plat::Ref<ItemLoanBook> self, void (ItemLoanBook::*fn)()) {
    if (!b) return;
    b->onClick.AddListener([self, fn] {
        if (self) (self.get()->*fn)();
    });
}

}  // namespace

// ---- a row ----------------------------------------------------------------------------------

void ItemLoanBook::Awake() {
    // Stands before the guard below, so a background image assigned in the editor is kept and a
    // missing one is looked up on the row's own object.
    if (!m_imageGround) m_imageGround = GetComponent<plat::Image>();
    // A second set of listeners would run each handler twice per tap.
    if (m_wired) return;
    m_wired = true;
    plat::Ref<ItemLoanBook> self(this);
    Wire(m_btnSpeedAds, self, &ItemLoanBook::OnclickSpeedAds);
    Wire(m_btnResult, self, &ItemLoanBook::OnclickResult);
}

// m_resultShown is also the lock OnclickResult tests, so hiding the result makes further taps do
// nothing.
void ItemLoanBook::ShowResult(bool on) {
    m_resultShown = on;
    ShowWidget(m_btnResult, on);
    ShowWidget(m_txtStatus, on);
    ShowWidget(m_iconStatus, on);
}

void ItemLoanBook::ShowAds(bool on) {
    m_adsShown = on;
    ShowWidget(m_btnSpeedAds, on);
    // Only switching off touches the loading image; while the ad button is shown, Update decides
    // on it from the ad's state.
    if (!on) ShowWidget(m_imgLoading, false);
}

void ItemLoanBook::SetupItem(const LoanData& loanSave) {
    LoanControl* loan = LoanControl::Instance();
    m_idDay = loanSave.m_day;
    const VIPInfo& info = loan->InfoOf(loanSave.m_idInfo);
    m_name = info.m_VipName;
    if (m_icon) m_icon->sprite = info.m_Icon;
    SetWidgetText(m_txtName, m_name);
    m_risk = NumberFormat::FormatShortest(loanSave.m_Risk) + "%";
    SetWidgetText(m_txtRisk, m_risk);
    m_payout = BigNumber(loanSave.m_Payout, loanSave.m_PayoutUnit).To3LengthString();
    SetWidgetText(m_txtPayout, m_payout);
    m_maxCount = loan->LengthOf(loanSave);
    // A negative elapsed time counts as 0.
    m_curCount = std::max(0, loan->ElapsedOf(loanSave));
    // Despite the field's name, 1 marks a deal that pays out; with another value the finished row
    // shows a failure. This must be set before OnFillComplete, which picks the texts, icon and
    // colour by it.
    m_isDone = loanSave.m_checkFail == 1;
    if (loan->IsComplete(loanSave)) {
        OnFillComplete();
        return;
    }
    // A reused row may still carry the success or fail colour of its last deal.
    if (m_ImgProgress) m_ImgProgress->color = m_colorNormal;
    // OnFill ignores values while m_canFill is false and Update reads the flag ShowAds sets, so
    // both come before the calls that depend on them.
    m_canFill = true;
    ShowAds(true);
    ShowResult(false);
    Update();
    OnFill(LoanRules::Progress(m_curCount, m_maxCount));
}

void ItemLoanBook::Update() {
    if (!m_adsShown) {
        ShowWidget(m_imgLoading, false);
        return;
    }
    const AdsController* ads = AdsController::Instance();
    // Having no ad controller counts as not loaded: the button stays disabled and the loading
    // image shows.
    const bool loaded = ads && ads->IsRewardVideoLoaded();
    if (m_btnSpeedAds) m_btnSpeedAds->interactable = loaded;
    ShowWidget(m_imgLoading, !loaded);
}

// Takes a share of the loan's time: -0.2 shows as 0, 0.4 moves the bar to 0.4, and 1 or more
// finishes the row. Once finished, m_canFill is false and later values are dropped.
void ItemLoanBook::OnFill(float value) {
    if (!m_canFill) return;
    if (value >= 1) {
        OnFillComplete();
        return;
    }
    m_fill = std::max(0.0f, value);
    if (m_ImgProgress) m_ImgProgress->SetFillAmount(m_fill);
}

// The outcome comes from m_isDone as SetupItem or the speed-up left it; the loan record is not
// read again here.
void ItemLoanBook::OnFillComplete() {
    ShowResult(true);
    ShowAds(false);
    m_canFill = false;
    m_fill = 1;
    if (m_ImgProgress) m_ImgProgress->SetFillAmount(1);
    if (m_isDone) {
        m_resultTitle = UpperText("UI_PopUp_LoanBook_Btn_Get", "Get");
        m_resultShadow = m_resultTitle;
        m_status = UpperText("UI_Label_Complete", "Complete");
        if (m_iconStatus) m_iconStatus->sprite = m_spStatusSuccess;
        if (m_ImgProgress) m_ImgProgress->color = m_colorSuccess;
    } else {
        m_resultTitle =
            std::string(1, 'X');  // not a literal: GCC 12 misreads its copy (-Wrestrict)
        m_resultShadow = UpperText("UI_PopUp_LoanBook_Btn_Del", "Del");
        m_status = UpperText("UI_Label_Fail", "Fail");
        if (m_iconStatus) m_iconStatus->sprite = m_spStatusFail;
        if (m_ImgProgress) m_ImgProgress->color = m_colorFail;
    }
    SetWidgetText(m_titleBtnResult, m_resultTitle);
    SetWidgetText(m_titleShadowBtnResult, m_resultShadow);
    SetWidgetText(m_txtStatus, m_status);
}

void ItemLoanBook::OnclickSpeedAds() {
    PlayClick();
    if (IRewardVideos* ads = FindTarget<IRewardVideos>())
        ads->ShowRewardVideo(RewardVideoType::SKIP_LOAN, gameObject());
}

void ItemLoanBook::OnSpeedUpCompleted() {
    if (!m_adsShown) return;  // finished meanwhile: nothing to speed up
    LoanControl* loan = LoanControl::Instance();
    // If the controller refuses, the row stays as it is and goes on running.
    if (!loan->FinishLoanEarly(m_idDay)) return;
    m_curCount = m_maxCount;
    // Set before OnFillComplete, so a sped-up deal shows as a success whatever the record said
    // when the row was filled.
    m_isDone = true;
    OnFillComplete();
}

void ItemLoanBook::OnclickResult() {
    if (!m_resultShown) return;
    PlayClick();
    // Clears m_resultShown before the deal is settled, so a second tap during the half-second
    // removal cannot collect again.
    ShowResult(false);
    LoanControl* loan = LoanControl::Instance();
    // The controller pays a successful deal once and frees the record.
    loan->CollectLoan(m_idDay);
    if (m_isDone) {
        if (plat::GameObject* fx =
                plat::ObjectPool::Spawn("EffectGetMoney", transform()->position())) {
            if (UIManager* ui = UIManager::Instance()) fx->transform()->SetParent(ui->transform());
            fx->transform()->SetLocalScale(plat::Vec3(200, 200, 200));
        }
    }
    StartCoroutine(CoRemove());
}

// The wait matches the tween's 0.5 s, so the row is flat when it goes. The empty-book message is
// tested after CollectLoan has run, and the despawn comes last because it hands this object back
// to the pool.
plat::Routine ItemLoanBook::CoRemove() {
    plat::Tweens::ScaleAxis(transform(), 1, 0, 0.5f).SetEase(plat::Ease::InOutQuint);
    co_await plat::WaitForSeconds(0.5f);
    if (auto* book = plat::SceneSingleton<PopupLoanBook>::Get()) book->CheckNoItem();
    plat::ObjectPool::Despawn(gameObject());
}

// ---- the book ---------------------------------------------------------------------------------

void PopupLoanBook::Awake() {
    // Published under two types: the rows find the book by its class in CoRemove, while
    // ILoanBookRows offers FillRow to callers that know only the interface.
    plat::SceneSingleton<PopupLoanBook>::Publish(this, this);
    plat::SceneSingleton<ILoanBookRows>::Publish(this, this);
}

void PopupLoanBook::OnDestroy() {
    plat::SceneSingleton<PopupLoanBook>::Withdraw(this);
    plat::SceneSingleton<ILoanBookRows>::Withdraw(this);
}

void PopupLoanBook::CheckNoItem() {
    LoanControl* loan = LoanControl::Find();
    // Without a loan controller the book counts as empty.
    m_noItemShown = !loan || loan->LiveLoans().empty();
    ShowWidget(m_NoItem, m_noItemShown);
}

void PopupLoanBook::OnEnable() {
    CheckNoItem();
    // An empty book is still set up when rows are left from an earlier opening, since CoSetup is
    // what clears them.
    if (!m_noItemShown || !m_listItemLoanBook.empty()) StartCoroutine(CoSetup());
}

std::vector<ItemLoanBook*> PopupLoanBook::Rows() const {
    std::vector<ItemLoanBook*> out;
    // Drops references whose row no longer exists, so callers get no null.
    for (const auto& r : m_listItemLoanBook)
        if (r) out.push_back(r.get());
    return out;
}

void PopupLoanBook::FillRow(int day, float value) {
    for (ItemLoanBook* row : Rows())
        if (row->m_idDay == day && row->gameObject()->activeSelf()) row->OnFill(value);
}

plat::Routine PopupLoanBook::CoSetup() {
    for (ItemLoanBook* row : Rows()) {
        // Detached before it is pooled, so the old row no longer sits under the layout that the
        // new rows join.
        row->transform()->SetParent(nullptr);
        plat::ObjectPool::Despawn(row->gameObject());
    }
    m_listItemLoanBook.clear();
    // The layout stays off while rows are swapped and is turned on once at the end, when they are
    // all in place.
    if (m_verticalLayout) m_verticalLayout->SetEnabled(false);
    co_await plat::EndOfFrame();
    // Read after the wait, so the rows reflect the player's loans at the end of the frame and not
    // at the moment of opening.
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    if (p) {
        const int world = gm->m_idScene;
        plat::Transform* parent = m_verticalLayout ? m_verticalLayout->transform() : transform();
        for (size_t i = 0; i < p->m_LoanAccepts.size(); ++i) {
            const LoanData& l = p->m_LoanAccepts[i];
            // Entries with a negative m_idInfo and loans of other worlds get no row.
            if (l.m_idInfo < 0 || l.m_idScene != world) continue;
            plat::GameObject* o = plat::ObjectPool::Spawn(kRowTemplate, plat::Vec3());
            ItemLoanBook* row = o ? o->GetComponent<ItemLoanBook>() : nullptr;
            if (!row) {
                // An object without the row component goes straight back to the pool, and that
                // loan is left out.
                if (o) plat::ObjectPool::Despawn(o);
                continue;
            }
            row->SetupItem(l);
            o->transform()->SetParent(parent);
            // Also undoes the shrinking in CoRemove, which leaves a removed row with one axis at
            // 0.
            o->transform()->SetLocalScale(plat::Vec3(1, 1, 1));
            // The shade follows the entry's index in m_LoanAccepts: index 0 takes colour 1, index
            // 3 takes colour 0.
            if (row->m_imageGround) row->m_imageGround->color = m_arrColorItem[i % 2 == 0 ? 1 : 0];
            m_listItemLoanBook.emplace_back(row);
        }
    }
    if (m_verticalLayout) m_verticalLayout->SetEnabled(true);
}

}  // namespace mh
