#pragma once
// The quest list: one row (ItemTaskQuest, pooled template "ItemTaskQuest")
// per quest slot, each with its text, "completion/target" in short money
// text, a progress bar, the reward, a go button that takes the player where
// the quest is done and, once complete, a claim button.
//
// A claim pays the reward at once in full (QuestRules::PayReward), books it
// with QuestControl::OnClaimTask (which refills the slot) and plays n reward
// icons (CollectQuest, pooled "CollectQuest") flying from the row to the HUD
// counter, three frames apart. The row's buttons stay off for the whole
// 0.75 s of the claim, so one quest cannot be claimed twice. Money rewards
// pay nothing and fly nothing.
//
// The popup installs the quest controller's hooks for the rows of the open
// list (the HUD hub installs the badge and the completion notice).

#include <array>
#include <string>
#include <vector>

#include "core/QuestInfo.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace mh {

class ItemTaskQuest : public plat::Component {
  public:
    int m_id = 0;  ///< the slot shown (0 to 2)
    plat::Text* m_txtName = nullptr;
    plat::Text* m_txtNumComplete = nullptr;
    plat::Text* m_txtStatus = nullptr;
    plat::Image* m_ImgProgress = nullptr;
    plat::Button* m_btnGoTask = nullptr;
    plat::Button* m_btnClaim = nullptr;
    /// Reward amount texts: light, diamonds, epic keys, legend keys, event
    /// tokens; each sits in a parent that carries the kind's icon.
    std::vector<plat::Text*> m_arrShowValueClaim;
    plat::GameObject* m_empty = nullptr;

    // What the row shows, with or without widgets.
    QuestInfo* m_currentTask = nullptr;
    std::string m_numComplete;
    std::string m_reward;  ///< "5", "x1" for chest keys, "" for none
    float m_fill = 0;
    bool m_claimShown = false;
    bool m_claiming = false;

    void OnSetInfo(QuestInfo& quest);
    void OnFill();
    void OnFillComplete();
    void ClickClaim();
    void ClickGotask();

    void Awake() override;
    void OnEnable() override;
    /// A row hidden while its claim plays out (its slot refilled with no
    /// quest) ends the claim: the reward is paid at its start, and the row's
    /// routines stop with it, so it would otherwise stay "claiming" for good.
    void OnDisable() override;

  private:
    plat::Routine CoClaim();
    plat::Routine CoFly(QuestReward reward, int count, plat::Vec2 from);
    void SetButtons(bool interactable);
    bool m_wired = false;
};

class PopupQuest : public plat::Component {
  public:
    static PopupQuest* Instance();

    /// The row container; the rows are spawned into it when the scene has none.
    plat::Transform* m_rows = nullptr;
    std::vector<ItemTaskQuest*> m_listItemTask;
    /// Shown when every slot holds the placeholder quest.
    plat::GameObject* m_empty = nullptr;

    /// Refreshes every row from the live quests.
    void SetupItem();
    bool IsOpen() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoSetup();
};

/// One reward icon flying to its HUD counter.
class CollectQuest : public plat::Component {
  public:
    plat::Image* m_imgIconQuest = nullptr;
    /// Pictures: light, diamond, epic chest, legend chest.
    std::vector<std::string> m_arrSpriteIcon{"icon_light", "icon_diamond", "icon_chest_epic",
                                             "icon_chest_legend"};
    /// Flights started since the process began (the run report's figure).
    static inline int s_flights = 0;

    /// A widget's centre in canvas units.
    static plat::Vec2 CentreOf(plat::GameObject* o);
    /// Bursts out from `from`, then moves to `target` (canvas units), in
    /// 0.75 s of real time; the picture is that of `reward`.
    void Fly(plat::Vec2 from, plat::Vec2 target, QuestReward reward);

  private:
    plat::Routine CoFly(plat::Vec2 from, plat::Vec2 target);
};

}  // namespace mh
