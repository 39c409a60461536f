#pragma once
// The seasonal event's screens, each a component on its object of the play
// canvas that builds its widgets in code under the popup's "Panel":
//   - IngameEventHud (the canvas): the HUD's bank and event modes, the event
//     button's icon, name and countdown, and the leave (IIngameEvents);
//   - PopupIngameEvent (62): the event's name, description, countdown,
//     milestone rewards and champion prize, the join requirements, Join / Go;
//   - PopupLeaveIE (63) and PopupIEEnded (68): the leave confirmation;
//   - PopupBuyIEToken (64) with ButtonBuyToken: the free claim (3 h refill,
//     eight a day), its video, and the two diamond packs;
//   - PopupIEMachine (66): the gift machine's level-up and roll;
//   - PopupIEMilestones (67) and the HUD bar UIIEMilestones.
//
// A roll spends its tokens, draws and credits its reward at once; the 2.2 s
// wait only delays showing it, so closing the popup never loses a reward.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/IngameEventManager.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "services/RewardVideos.h"
#include "ui/HudTargets.h"

namespace mh {

class UIManager;

/// What the event's screens did since the start (the run report).
struct EventScreenStats {
    int joins = 0, leaves = 0;
    int rolls = 0, tokensSpent = 0, tokensGained = 0;
    int machineLevelUps = 0;             ///< levels bought
    std::array<int, 4> rewardsByKind{};  ///< by IE_RNG_REWARD_TYPE
    BigNumber moneyWon;
    int lightWon = 0, piecesWon = 0, diamondsWon = 0;
    static EventScreenStats& Get();
};

/// The sprite (icon name) of a milestone reward kind.
std::string MilestoneRewardSprite(IE_Milestone_Reward reward);
/// The sprite of a gift-machine reward kind.
std::string MachineRewardSprite(IE_RNG_REWARD_TYPE type);

/// A small reward tile: picture, "x" + amount, and a tick once reached.
struct IEMilestoneRewardView {
    plat::Image* m_Avatar = nullptr;
    plat::Text* m_Amount = nullptr;
    plat::GameObject* m_Tick = nullptr;
    void Setup(const std::string& avatar, int amount);
};

class IngameEventHud : public plat::Component, public IIngameEvents {
  public:
    static IngameEventHud* Instance();
    plat::Text *m_TextEventName = nullptr, *m_TextCountTime = nullptr;
    plat::Image* m_AvatarEvent = nullptr;

    bool IsEventEnded() const override { return IngameEventManager::IsEventEnded(); }
    /// Shows the loading cover and leaves through the manager.
    void OnLeaveEvent() override;

    void Awake() override;
    void Update() override;

  private:
    bool m_statisticsMoved = false;
    bool m_hidWorldButton = false;
    plat::Ref<UIManager> m_ui;
};

class PopupIngameEvent : public plat::Component {
  public:
    static PopupIngameEvent* Instance();
    plat::Text *m_TextEventName = nullptr, *m_TextDesctiption = nullptr, *m_TextCountTime = nullptr,
               *m_TextDiamond = nullptr, *m_TextCards = nullptr;
    std::vector<IEMilestoneRewardView> m_Rewards;
    plat::Button* m_ButtonGo = nullptr;
    plat::Text* m_TextButtonGo = nullptr;
    plat::GameObject* m_Requirements = nullptr;
    std::vector<plat::Text*> m_TextRequirements;  ///< income, card, date
    plat::Color m_MissingColor{0.95f, 0.35f, 0.3f, 1}, m_PassedColor{0.4f, 0.85f, 0.45f, 1};
    bool m_CallOneTime = false;
    std::string m_strCountDown;

    /// Fills the popup and decides between the requirements and the button.
    void Check();
    /// Joins the event, or goes back into a joined one.
    void OnGoToEvent();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

/// The leave confirmation (63) and the "event ended" notice (68): a text
/// and the leave button.
class PopupLeaveIE : public plat::Component {
  public:
    bool m_Ended = false;  ///< the notice of the event's end
    plat::Text* m_Text = nullptr;
    plat::Button* m_ButtonLeave = nullptr;
    void Awake() override;
};

class PopupBuyIEToken : public plat::Component, public IFreeTokenReward {
  public:
    static PopupBuyIEToken* Instance();
    plat::Text* m_TextTitle = nullptr;
    plat::Button *m_ButtonBuy = nullptr, *m_ButtonFree = nullptr, *m_ButtonWatch = nullptr;
    plat::GameObject* m_IconLoadAd = nullptr;
    plat::Text *m_TextPrice = nullptr, *m_TextValue = nullptr, *m_TextCap = nullptr,
               *m_TextWait = nullptr;
    int m_Price = 0, m_Value = 0;
    int m_Id = 0;
    bool m_Clicked = false;
    std::string m_strLocalWait;

    /// Prepares the popup for offer `id` (0 free claim, 1 small pack, 2 large pack).
    void Setup(int id);
    void OnBuy();
    void OnFree();
    void OnWatch();
    void OnWatchComp() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void VideoCheck();
};

/// One token offer of the shop: opens PopupBuyIEToken for its offer.
class ButtonBuyToken : public plat::Component {
  public:
    int m_Id = 0;
    plat::Button* m_btn = nullptr;
    plat::Text *m_TextPrice = nullptr, *m_TextCount = nullptr;
    void Refresh();
    void OnBuy();
    void Start() override;
    void OnEnable() override;
    void Update() override { Refresh(); }
};

class PopupIEMachine : public plat::Component {
  public:
    static PopupIEMachine* Instance();
    plat::Text *m_MachineName = nullptr, *m_TextLevel = nullptr, *m_TextPrice = nullptr,
               *m_TextRoll = nullptr, *m_TextLevelUp = nullptr, *m_TextRates = nullptr,
               *m_TextTokens = nullptr;
    plat::Image *m_ProgressFill = nullptr, *m_ProgressFillFuture = nullptr;
    std::vector<plat::GameObject*> m_Stars;
    plat::Button *m_ButtonLevelUp = nullptr, *m_ButtonRoll = nullptr, *m_ButtonMax = nullptr,
                 *m_ButtonInfo = nullptr, *m_ButtonCloseReward = nullptr;
    plat::GameObject *m_RewardPanel = nullptr, *m_PanelRate = nullptr;
    plat::Image* m_RewardIcon = nullptr;
    plat::Text* m_RewardAmount = nullptr;
    plat::GameObject* m_RewardView = nullptr;
    std::vector<plat::Text*> m_StatusInfos;  ///< money, light, card pieces, diamonds
    bool m_Rolling = false, m_CanCloseReward = false, m_IsMax = false;
    float m_TimeHideRate = 7;
    BigNumber m_PriceUpgrade, m_PriceUpgradeMax;
    IE_RNG_REWARD_TYPE m_typeReward = IE_RNG_REWARD_TYPE::MONEY;
    int m_numReward = 0;
    /// Told when a card-piece reward is closed (the one-time card-piece hint).
    static inline std::function<void()> m_OnTutCardPiece;

    void Refresh();
    /// Levels bought by the max step from the current level.
    int CalculateUpgradeMax();
    void UpdateButtonUpgradeStatus();
    void OnLevelUp();
    /// Spends the tokens and credits the drawn reward at once; shows it 2.2 s later.
    void OnRoll();
    void OnCloseReward();
    void OnSwtichMax();
    void OnShowInfo();
    IE_RNG_REWARD_TYPE RandomRewardType() const;
    double GetMoneyBonus() const;
    double GetLightBonus() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    plat::Routine CoShowReward(std::string text);
    plat::Routine CoFly(IE_RNG_REWARD_TYPE type, int count);
    std::string m_rewardText;
};

class PopupIEMilestones : public plat::Component, public IMilestonesPopup {
  public:
    static PopupIEMilestones* Instance();
    std::vector<plat::Button*> m_arrBtnMenu;
    std::vector<plat::Text*> m_arrTextMenu;
    std::vector<plat::GameObject*> m_arrTab;
    IEMilestoneRewardView m_NextReward;
    std::vector<IEMilestoneRewardView> m_Rewards;
    plat::Text *m_TextDiamond = nullptr, *m_TextProgress = nullptr, *m_TextCountdown = nullptr,
               *m_TextCards = nullptr;
    plat::Image* m_ImageProgress = nullptr;
    plat::Color m_SelectColor{0.6f, 0.6f, 0.65f, 1};
    int m_DestinationTab = 0;
    int m_Tab = 0;

    void SetDestinationTab(int tab) override { m_DestinationTab = tab; }
    void OnSelectTab(int index);
    void OnSelectBtn(int index);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

/// The HUD's milestones bar inside the event: a tick per milestone reached
/// and the countdown; a tap opens PopupIEMilestones.
class UIIEMilestones : public plat::Component {
  public:
    std::vector<plat::GameObject*> m_Ticks;
    plat::Text* m_TextCountdown = nullptr;
    std::string m_strCountDown;
    void OnClick();
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

/// The pooled reward flyer ("CollectGiftBox"): flies from where it was
/// spawned to the HUD counter of its kind and goes back to the pool.
class CollectGiftBox : public plat::Component {
  public:
    plat::Image* m_imgIconReward = nullptr;
    /// Flights finished since the start (tests, the run report).
    static inline int s_Landed = 0;
    /// Flies from `from` (canvas units from the canvas's corner, as
    /// CollectQuest::CentreOf gives) to the counter of that kind.
    void Fly(IE_RNG_REWARD_TYPE type, plat::Vec2 from);
    /// The HUD counter a reward of that kind flies to (null: the origin).
    static plat::GameObject* TargetOf(IE_RNG_REWARD_TYPE type);

  private:
    plat::Routine CoFly(IE_RNG_REWARD_TYPE type, plat::Vec2 from);
};

}  // namespace mh
