#pragma once
// The research popup: the research tree of TechnologyControl in two tabs.
//
// The light tab lays the light nodes out in columns, one per column holder
// (the first table columns, as many as there are holders); each node is a
// pooled "ItemButtonUpgradeTech" built at the first opening and linked to
// the node above it. The selected node shows in the light panel
// (UIInfoUpgradeTech), which starts a timed research paid in light, speeds
// the running one up (a SKIP_TECH video takes 900 s off, diamonds finish it,
// the last five minutes are free) and claims it. The diamond tab holds the
// further columns' items ("ItemButtonUpgradeTechDiamond", one per holder),
// bought at once with diamonds in their own panel (UIInfoUpgradeTechDiamond).
// While an in-game event is played the diamond tab is hidden, prices are
// compared with the event's light and a start applies the level at once.
//
// The rules (prices, times, levels, the running research) are
// TechnologyControl's; the popup shows them and forwards the taps. Every
// widget field may be null: the nodes and panels also keep the plain values
// they show (texts, flags), which tests and the autoplayer read.

#include <array>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "rooms/RoomPopups.h"
#include "ui/HudTargets.h"

namespace mh {

struct ResearchInfo;
class Room;
class UIButtonBuy;

// ---- rules the popup shows ---------------------------------------------------------------------

namespace research {

/// Diamonds to finish a research with `minutes` left (with fraction): the
/// minutes beyond five times `delta`, truncated, at least 1; 0 at five
/// minutes or less (the free finish).
int SkipPrice(float minutes, float delta);
/// The vertical scroll position (1 top, 0 bottom) that shows the node at
/// `index` of a column of `count`: 1 - (index + 1) / count, the top for the
/// first node, a missing one (index < 0) or an empty column.
float ScrollTarget(int index, int count);
/// The running fill, 0 to 1: the part of `totalSeconds` gone by. A research
/// without duration is full.
float ResearchFill(float totalSeconds, float remainingSeconds);
/// A duration of `minutes` as "HH:MM:SS" in total hours (25 h shows 25).
std::string FormatDuration(float minutes);

/// The one action a light panel offers.
enum class Action {
    None,           ///< at the cap or the room is closed: nothing to do
    Start,          ///< start, enabled
    StartDisabled,  ///< start, shown but not tappable
    Accelerate,     ///< this node's research runs: the skip options
    Claim,          ///< this node's research finished: claim it
};
/// The action for node `id` with the tree's state; `canResearch` is the
/// node's rules and light price (used only while nothing runs or waits).
Action ActionFor(bool running, bool finished, int currentId, int id, bool canResearch);

}  // namespace research

// ---- light nodes -------------------------------------------------------------------------------

/// One light node of the tree (pooled template "ItemButtonUpgradeTech").
class ItemButtonUpgradeTech : public plat::Component {
  public:
    // ---- widgets (editor data) ----------------------------------------------------------
    plat::Text* m_txtLevel = nullptr;
    plat::Image* m_imgIcon = nullptr;
    plat::GameObject* m_imgSelected = nullptr;
    plat::Image* m_imgFill = nullptr;  ///< research progress, 0 to 1
    plat::GameObject* m_imgOverlay = nullptr;
    plat::Image* m_imgLink = nullptr;  ///< the connector to the node above
    plat::Button* m_btnSelected = nullptr;
    plat::Image* m_imgGround = nullptr;  ///< the button background
    plat::GameObject* m_imgNoti = nullptr;
    plat::GameObject* m_animNotiCanResearh = nullptr;
    std::array<plat::Color, 2> m_arrColorIcon{plat::Color{1, 1, 1, 1},
                                              plat::Color{1.0f, 0.92f, 0.55f, 1}};
    std::array<std::string, 2> m_arrSpriteGround{"tech_node", "tech_node_locked"};
    std::array<std::string, 2> m_arrSpriteLink{"tech_link", "tech_link_locked"};

    // ---- state -----------------------------------------------------------------------------
    int m_id = -1;          ///< the node's research id (m_TechInfo re-read by id)
    float m_totalTime = 0;  ///< the running research's duration, seconds
    Room* m_room = nullptr;
    /// What the node shows, with or without widgets.
    std::string m_levelText;
    bool m_lockedByParent = false, m_overlayShown = false, m_hintShown = false;
    bool m_linkShown = false, m_notiShown = false, m_highlighted = false;
    float m_fill = 0;

    /// The node as the table has it now; null when the tree lacks it.
    ResearchInfo* Info() const;
    /// Binds the button, reads the node, and shows the connector for every
    /// node but the first of its column (`theLast` false).
    void OnStartSetupInfo(ResearchInfo* info, bool theLast);
    /// The look by the rules: parent researched, room open, affordable and
    /// below the cap.
    void OnSetInfo(ResearchInfo* info);
    /// A tap: the popup selects this node.
    void OnSelected();
    void OnHighLight();
    void OffHighLight();
    /// Stores the duration of the running research for the fill.
    void OnReseach();
    void ProgressImg(float v);
    /// The finished notice with a full fill.
    void ShowComplete();
    float GetPrice() const;
    std::string GetTime() const;
    bool IsReseachFull() const;
    /// Parent, cap and room rules, and the light price.
    bool IsCanReseach() const;
    bool CheckCanUpgradeByLink() const;
    bool CheckCanUpgradeByRoom() const;
    bool CheckCanUpgradeByPrice() const;

    void Update() override;

  private:
    bool m_wired = false;
};

/// One diamond research item (pooled template "ItemButtonUpgradeTechDiamond").
class ItemButtonUpgradeTechDiamond : public plat::Component {
  public:
    std::vector<plat::GameObject*> m_listStars;
    plat::Image* m_imgIcon = nullptr;
    plat::Text* m_txtTitle = nullptr;
    plat::GameObject* m_imgSelected = nullptr;
    plat::Button* m_btnSelected = nullptr;
    std::array<plat::Color, 2> m_arrColorIcon{plat::Color{1, 1, 1, 1},
                                              plat::Color{1.0f, 0.92f, 0.55f, 1}};

    int m_id = -1;
    int m_starsShown = 0;
    bool m_highlighted = false;

    ResearchInfo* Info() const;
    void OnStartSetupInfo(ResearchInfo* info);
    void OnSetInfo(ResearchInfo* info);
    void OnSelected();
    void OnHighLight();
    void OffHighLight();
    float GetPrice() const;
    bool IsReseachFull() const;

  private:
    bool m_wired = false;
};

// ---- detail panels -----------------------------------------------------------------------------

/// The light panel: the selected node's bonus now and next, its price and
/// duration, and exactly one action by the research state.
class UIInfoUpgradeTech : public plat::Component, public IResearchFinish {
  public:
    // ---- widgets (editor data) ----------------------------------------------------------
    plat::Text* m_title = nullptr;
    plat::Text* m_des = nullptr;  ///< rich text with colour tags
    plat::Text* m_txtShowLv = nullptr;
    plat::Text* m_price = nullptr;
    plat::Text* m_txtTimer = nullptr;
    plat::GameObject* m_groupTime = nullptr;  ///< the timer's group (the text's parent)
    plat::Image* m_icon = nullptr;
    plat::Button* m_btnReseach = nullptr;
    plat::Button* m_btnAccelerate = nullptr;
    plat::Button* m_btnClaim = nullptr;
    plat::Button* m_btnfree = nullptr;
    plat::GameObject* m_groupBtnSkip = nullptr;
    plat::Button* m_btnAdsSkipResearch = nullptr;  ///< a UIButton of Button_Reward_SkipResearch
    plat::GameObject* m_imgLoading = nullptr;
    UIButtonBuy* m_btnFinishDiamond = nullptr;  ///< Diamond_SkipTech
    plat::GameObject* m_maxUpgrade = nullptr;
    std::array<plat::Color, 2> m_arrColorText{plat::Color{0.2f, 0.22f, 0.3f, 1},
                                              plat::Color{0.1f, 0.55f, 0.2f, 1}};
    std::array<plat::Color, 2> m_arrColorGround{plat::Color{0.86f, 0.88f, 0.93f, 1},
                                                plat::Color{0.8f, 0.95f, 0.8f, 1}};
    plat::Image* m_imgIconTime = nullptr;
    plat::Image* m_imgGroundTime = nullptr;
    /// The start button's look: [0] it takes a tap, [1] it does not.
    std::array<std::string, 2> m_arrSpriteStart{"btn_buy", "btn_grey"};
    /// Diamonds per remaining minute beyond five.
    float delta = 0.6666667f;

    // ---- state -----------------------------------------------------------------------------
    ItemButtonUpgradeTech* m_ItemUpgrade = nullptr;
    int m_priceDiamond = 0;
    /// What the panel shows, with or without widgets.
    std::string m_titleText, m_desText, m_levelText, m_priceText, m_timerText;
    research::Action m_action = research::Action::None;
    bool m_skipShown = false, m_freeShown = false, m_maxShown = false, m_timeShown = true;
    bool m_videoReady = false;
    bool m_researching = false;  ///< the researching colours
    int m_refreshes = 0;         ///< UpdatePrice calls (tests)

    /// The node shown (null: nothing).
    void SetupItem(ItemButtonUpgradeTech* node);
    /// Level, price, duration and the one action.
    void UpdatePrice();
    void OnSetDescription(ItemButtonUpgradeTech* node);
    void SetColorTime(bool isResearch);
    /// The skip price of the remaining time, or the free finish in the last
    /// five minutes.
    void SetPriceDiamond();
    /// The video button takes a tap only with a video loaded.
    void CheckInteractable();
    /// The id of the node shown, -1 for none.
    int ShownId() const;

    // ---- taps --------------------------------------------------------------------------------
    /// Start: pays the light; inside an event the level applies at once,
    /// else the timed research starts. Nothing when the light falls short.
    void OnClickReseach();
    void OnClickAccelerate();
    void OnClickClaimReseach();
    void OnClickFree();
    /// After the diamonds were taken: finish and claim now; false when no
    /// research runs (the diamonds are then not taken).
    bool OnClickFinishByDiamond() override;
    /// The tree claimed node `id` (a skip): the shown node refreshes if it
    /// is that one.
    void OnClaimed(int id);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    /// The refresh after a level went up: the node, every node, the burst,
    /// the panel.
    void AfterLevelUp();
    bool m_wired = false;
};

/// The diamond panel: buys the next level of a diamond item at once.
class UIInfoUpgradeTechDiamond : public plat::Component, public IResearchVip {
  public:
    plat::Text* m_title = nullptr;
    plat::Text* m_des = nullptr;
    plat::Text* m_txtShowLv = nullptr;
    plat::Image* m_icon = nullptr;
    plat::GameObject* m_maxUpgrade = nullptr;
    UIButtonBuy* m_btnResearch = nullptr;  ///< Diamond_ResearchTechVip

    ItemButtonUpgradeTechDiamond* m_ItemUpgrade = nullptr;
    std::string m_titleText, m_desText, m_levelText;
    int m_priceValue = 0;
    bool m_maxShown = false;

    void SetupItem(ItemButtonUpgradeTechDiamond* item);
    void UpdatePrice();
    void OnSetDescription(ItemButtonUpgradeTechDiamond* item);
    /// After the diamonds were taken: the next level at once; false at the cap.
    bool OnClickReseach() override;
};

// ---- the popup ---------------------------------------------------------------------------------

class PopupTechnology : public plat::Component, public IResearchPopup {
  public:
    /// The scene's research popup, or null.
    static PopupTechnology* Instance();

    // ---- widgets (editor data) ----------------------------------------------------------
    plat::Ref<UIInfoUpgradeTech> m_infoUpgrade;
    plat::Ref<UIInfoUpgradeTechDiamond> m_infoUpgradeVip;
    /// The light tab's column holders, left to right: their count is the
    /// number of table columns in the light tree.
    std::vector<plat::Transform*> m_arrContent;
    /// The diamond tab's holders, one per item slot.
    std::vector<plat::Transform*> m_arrContentTechVip;
    plat::LayoutGroup* m_horizontalLayout = nullptr;
    plat::LayoutGroup* m_horizontalLayoutVip = nullptr;
    plat::ScrollRect* m_scrollRect = nullptr;
    plat::GameObject* m_groupTechLight = nullptr;
    plat::GameObject* m_groupTechVip = nullptr;
    plat::Button* m_btnTechLight = nullptr;
    plat::Button* m_btnTechVip = nullptr;
    /// Tab sprites: [0] light not chosen, [1] light chosen, [2] diamond not
    /// chosen, [3] diamond chosen.
    std::array<std::string, 4> m_arrSpriteBtnChooseTech{"tab", "tab_highlight", "tab",
                                                        "tab_highlight"};

    // ---- state -----------------------------------------------------------------------------
    std::vector<ItemButtonUpgradeTech*> m_itemButtonUpgradeTeches;
    std::vector<ItemButtonUpgradeTechDiamond*> m_itemButtonUpgradeTechesVip;
    bool m_vipTabShown = false;    ///< the diamond tab is open
    bool m_vipButtonShown = true;  ///< the diamond tab's button (hidden in events)
    float m_scrollTarget = 1;      ///< where the last scroll ends

    void OpenTechLight();
    void OpenTechVip();
    void OnSelectIem(ResearchInfo* info, bool isAuto);
    void OnSelectItemTechVip(ResearchInfo* info);
    void OnSetupReseach();
    void OnSetupResearchTechVip();
    /// "CompleteReseach": refresh, and the finished node's notice.
    void OnCompleteReseach();
    /// The light node of research `id`, or null.
    ItemButtonUpgradeTech* NodeOf(int id) const;
    void OnResearchClaimed(int id) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoEnableLayout();
    /// One layout pass of the shown trees' layout groups, which are switched
    /// off after it (the nodes never move once laid out).
    plat::Routine CoLayOutOnce();
    plat::Routine CoScroll(float target);
    plat::Coroutine m_scroll{};
    bool m_tabsWired = false;
};

}  // namespace mh
