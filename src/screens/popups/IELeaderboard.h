#pragma once
// The event leaderboard's screens, each building its widgets in code:
//   - IELeaderboard: the league list on the leaderboard page of the
//     milestones popup: the league's top 100 a page of kRowsPerPage rows at
//     a time (medals and reward tiers), the player's own row under them, and
//     whether the league is shared or this device's own;
//   - IEButonLeaderboard: the HUD button's "#rank" (a loading sign until a
//     league read was synced inside the event);
//   - PopupIEEndedClaim (69): the ended event's place and rewards, and the
//     claim (EventEndClaim.h).
// Names from other players are shown as plain text: the text widgets
// interpret no markup.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

/// One row of the list.
struct IELeaderboardItem {
    plat::Image* m_Bg = nullptr;
    plat::Text* m_TextRank = nullptr;
    plat::Image* m_ImageAvatar = nullptr;
    plat::Text* m_TextName = nullptr;
    plat::Text* m_TextMoney = nullptr;
    plat::Text* m_TextReward = nullptr;  ///< the rank's reward tier

    /// Shows place `rank` of `uniqueId`; the player's own row is highlighted
    /// and shows the player's current name.
    void Setup(int rank, const std::string& uniqueId, const std::string& name, BigNumber income,
               int avatar);
};

class IELeaderboard : public plat::Component {
  public:
    static constexpr int kRowsPerPage = 10;

    std::vector<IELeaderboardItem> m_Ranks;  ///< kRowsPerPage rows
    IELeaderboardItem m_MyRank;
    plat::GameObject* m_FetchedGO = nullptr;
    plat::GameObject* m_LoadingGO = nullptr;
    plat::Text* m_TextLeague = nullptr;
    plat::Text* m_TextPage = nullptr;
    plat::Button* m_BtnPrev = nullptr;
    plat::Button* m_BtnNext = nullptr;
    int m_Page = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    /// Shows the list when a league read was synced, else the loading sign.
    void Reload();
    void ShowPage(int page);

  private:
    void Build();
    bool m_built = false;
};

class IEButonLeaderboard : public plat::Component {
  public:
    plat::Text* m_TextRank = nullptr;
    plat::GameObject* m_Loading = nullptr;
    void Awake() override;
    void Update() override;
};

class PopupIEEndedClaim : public plat::Component {
  public:
    /// Seconds between rank checks while no league was read.
    static constexpr double kRetrySeconds = 5;
    /// After this long without a league the claim pays without a rank.
    static constexpr double kGiveUpSeconds = 60;

    plat::Text* m_TextEventName = nullptr;
    plat::Text* m_TextYouGot = nullptr;
    plat::Text* m_TextRewards = nullptr;
    plat::Text* m_TextNoChampion = nullptr;
    plat::GameObject* m_Loading = nullptr;
    plat::Button* m_ButtonClaim = nullptr;
    bool m_Clicked = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Refresh();
    void OnClaim();
    /// The rank the claim pays by: -1 while waiting.
    int Rank() const;

  private:
    void Build();
    double m_waited = 0;
    double m_nextCheck = 0;
};

}  // namespace mh
