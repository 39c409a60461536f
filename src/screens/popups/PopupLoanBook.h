#pragma once
// The loan book: one pooled row ("ItemLoanBook") per live deal of this world,
// rebuilt each time the popup opens. A row shows the visitor, the risk, the
// payout and a bar the loan office moves each game minute; a finished row
// collects its payout (or deletes a failed deal), a running one can be
// finished at once by a rewarded video (SKIP_LOAN): the row asks the ad
// controller with itself as the sender, and the controller's dispatch pays the
// watched video to the sender's OnSpeedUpCompleted (two frames later, on the
// main thread) while the row still exists. Without an ad controller the
// speed-up does nothing.
//
// Every widget field may be null: the row keeps the plain values it shows.

#include <array>
#include <string>
#include <vector>

#include "core/SaveRecords.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "rooms/LoanControl.h"
#include "services/RewardVideos.h"

namespace mh {

class ItemLoanBook : public plat::Component, public ILoanSpeedUpReward {
  public:
    // ---- widgets (editor data) ------------------------------------------------------
    plat::Image* m_icon = nullptr;
    plat::Text* m_txtName = nullptr;
    plat::Text* m_txtRisk = nullptr;
    plat::Text* m_txtPayout = nullptr;
    plat::Text* m_txtStatus = nullptr;
    plat::Image* m_iconStatus = nullptr;
    plat::Image* m_ImgProgress = nullptr;
    plat::Text* m_titleBtnResult = nullptr;
    plat::Text* m_titleShadowBtnResult = nullptr;
    std::string m_spStatusSuccess = "icon_success", m_spStatusFail = "icon_fail";
    plat::Color m_colorSuccess{0.3f, 0.8f, 0.3f, 1}, m_colorFail{0.85f, 0.25f, 0.2f, 1},
        m_colorNormal{0.95f, 0.75f, 0.2f, 1};
    plat::Button* m_btnSpeedAds = nullptr;
    plat::Button* m_btnResult = nullptr;
    plat::GameObject* m_imgLoading = nullptr;
    plat::Image* m_imageGround = nullptr;

    // ---- state --------------------------------------------------------------------------
    int m_idDay = 0;
    int m_maxCount = 0, m_curCount = 0;
    bool m_canFill = false;
    bool m_isDone = false;
    /// What the row shows, with or without widgets.
    std::string m_name, m_risk, m_payout, m_status, m_resultTitle, m_resultShadow;
    float m_fill = 0;
    bool m_adsShown = false, m_resultShown = false;

    void SetupItem(const LoanData& loanSave);
    void OnFill(float value);
    void OnFillComplete();
    void OnclickSpeedAds();
    /// The rewarded video's reward: the deal finishes now and pays out.
    void OnSpeedUpCompleted() override;
    void OnclickResult();

    void Awake() override;
    void Update() override;

  private:
    void ShowResult(bool on);
    void ShowAds(bool on);
    plat::Routine CoRemove();
    bool m_wired = false;
};

class PopupLoanBook : public plat::Component, public ILoanBookRows {
  public:
    plat::LayoutGroup* m_verticalLayout = nullptr;
    std::array<plat::Color, 2> m_arrColorItem{plat::Color{0.93f, 0.93f, 0.96f, 1},
                                              plat::Color{0.85f, 0.87f, 0.93f, 1}};
    plat::GameObject* m_NoItem = nullptr;
    std::vector<plat::Ref<ItemLoanBook>> m_listItemLoanBook;
    /// The empty-book message is shown (with or without its widget).
    bool m_noItemShown = false;

    /// Shows the empty-book message unless this world has a live deal.
    void CheckNoItem();
    /// The rows now, in loan-list order (removed ones included until the next opening).
    std::vector<ItemLoanBook*> Rows() const;
    void FillRow(int day, float value) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoSetup();
};

}  // namespace mh
