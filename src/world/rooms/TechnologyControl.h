#pragma once
// The research tree: nodes in columns, each raising one bonus (RESEARCH_NAME)
// per level. The light tree is researched with light and takes real time;
// diamond columns apply at once; an in-game event's own tree is bought with
// the event's light and applies at once.
//
// The scene's one instance loads the tree and the levels, prices nodes, runs
// the single timed research against the device clock, and keeps the bonus
// table every formula reads through GetValueTech:
//
// | bonus (value)                           | read by                                  |
// |-----------------------------------------|------------------------------------------|
// | Increase_Income_Office (1)              | teller income (room income rule)         |
// | Increase_Income_MoneyPrint (2)          | print room income (room income rule)     |
// | Increase_Income_VipLoan (3)             | VIP loan bonus rate                      |
// | Increase_Income_SafeKeeping (4)         | vault income (room income rule)          |
// | Increase_CustommerSpeed (5)             | customers' speed                         |
// | Increase_EmployeesSpeed (6)             | staff speed, intern speed value          |
// | Decrease_LoanTime (7)                   | a loan's duration                        |
// | Increase_NumberCustomers (8)            | customers per car                        |
// | Increase_MoneyAds (9)                   | the free-money ad                        |
// | Increase_Customers_Serving_Speed (10)   | teller serving time (cycle-time rule)    |
// | Increase_Truck_Speed (11)               | forklift speed                           |
// | Increase_Offline_Time_Limit (12)        | offline earnings and their cap           |
// | Increase_Speed_MoneyPrint (13)          | print speed                              |
// | Increase_Income_FileAssessment (14)     | file assessment income                   |
// | Increase_Income_ObjectEvaluation (15)   | object evaluation income                 |
// | Increase_Customers_Special_Rate (16)    | chance of a customer leaving an item     |
// | Increase_GlobalIncome (17)              | every room income, the loan rate, robbery|
// | NightTime_Speedup (18)                  | engine time scale at night               |
// | Decrease_PriceTech (19)                 | light price of research (here)           |
// | Decrease_PriceUpgrade (20)              | upgrade prices                           |
// | Decrease_PriceUnLock (21)               | room unlock prices                       |
// | Increase_Income_MoneyLaundry (22)       | laundry income                           |
// | Increase_Income_Resource_Exploitation   | oil rig and oil complex income           |
// |   (23)                                  |                                          |
// | Increase_Income_Entertainment (25)      | cruise income                            |
// | Increase_Income_Tree (26)               | the event gift machine's daily income    |
// | Decrease_Cost_Tree (27)                 | the event gift machine's level-up price  |
// | Increase_Income_Security (28)           | the robbery win reward                   |
// Default (0) and Tech_ComingSoon (24) feed nothing.
//
// Saved: levels "UpgradeTech" + id (ids 0 to 27, shared by the banks; event
// worlds keep ids 0 to 9 of their own), the running node "TechUpgrading"
// (-1 none) and its end "TechUpgradingTime"; "unbiasedTimer" holds the end
// over pauses. Skips write the moved end to both, so a reload keeps them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/ResearchInfo.h"
#include "core/RoomEnums.h"
#include "core/WorldSeams.h"
#include "platform/Object.h"
#include "services/RewardVideos.h"

namespace mh {

class Room;

class TechnologyControl : public plat::Component,
                          public IResearchBonuses,
                          public IResearchSkipReward {
  public:
    /// Entries of the bonus table: one per RESEARCH_NAME value, 0 to 28.
    static constexpr int kBonusCount = 29;

    /// The scene's research tree, or null before the scene created it.
    static TechnologyControl* Instance();
    /// The bonus of `name` as a fraction (0.05 = +5 %); 0 without a tree
    /// or for a name past the table.
    static float GetValueTech(RESEARCH_NAME name);
    /// This tree's bonus (what GetValueTech reads), for the clock.
    float ValueOfTech(RESEARCH_NAME name) const override;

    plat::Ref<plat::GameObject> m_objNoti;  ///< the HUD's research notice
    std::vector<ResearchSpriteList> m_listSpriteTech;
    std::vector<ResearchInfoList> m_arrResearchInfoList;
    int m_curIdReseach = -1;
    bool m_isReseach = false;          ///< a timed research runs
    bool m_isCompleteReseach = false;  ///< it finished and waits for its claim
    std::string m_strTimer;            ///< remaining time, "H:MM:SS" in total hours
    ResearchInfo* m_curtechReseach = nullptr;
    std::vector<float> m_arrValueTech = std::vector<float>(kBonusCount, 0.0f);
    std::int64_t m_timeCountUpdate = 0;    ///< end of the running research, ms of UTC
    std::int64_t m_delaTimeRemaining = 0;  ///< ms, refreshed every frame
    /// Timed researches started, skips (each video or finish) and claims
    /// (the claim button or a finishing skip) since the tree was made; the
    /// day report takes their differences.
    int m_countStarted = 0, m_countSkipped = 0, m_countClaimed = 0;

    // ---- loading ----------------------------------------------------------------
    /// Start of play: loads the tree, the levels and the running research.
    void GameAppear();
    /// Runs GameAppear on the scene's tree when it has not run yet.
    static void EnsureLoaded();
    void OnStartLoadInfo();
    void LoadResearchInfoFromFile();
    /// Rebuilds the bonus table: (base + per level × level) ÷ 100, the last
    /// node of a name deciding. Every cached room income rebuilds after it.
    void OnUpdateValue();

    // ---- prices and rules ------------------------------------------------------------
    /// Per cent (not divided) of the first node of that name; 0 when none.
    float GetTotalValue(RESEARCH_NAME name) const;
    /// Diamonds: base + increase × L, unrounded. Light: round(base +
    /// increase × L + round(0.1 × L²)) × (1 - Decrease_PriceTech), rounding
    /// halves to even in single precision.
    float GetPrice(const ResearchInfo* node, bool isVip) const;
    /// Minutes of the next level.
    float GetTime(const ResearchInfo* node) const;
    bool IsReseachMax(const ResearchInfo* node) const;
    /// Parent researched, below the cap, and the room rule.
    bool CheckCanUpgrade(const ResearchInfo* node) const;
    bool CheckCanResearchByRoom(const ResearchInfo* node) const;
    /// The room of this world a bonus belongs to; null for a global bonus or
    /// a room the world lacks.
    static Room* GetRoomReferences(RESEARCH_NAME name);
    /// The room kind looked up in the other worlds.
    static ROOM_TYPE GetRoomType(RESEARCH_NAME name);
    /// The node the research popup highlights; null when none.
    ResearchInfo* GetIDCanResearch();
    /// Shows the notice when some node can be researched with the light.
    void CheckCanResearch();
    bool IsNoticeShown() const { return m_notiShown; }

    // ---- research ---------------------------------------------------------------------
    /// Starts a timed research of `node` (the light was paid by the caller).
    void OnStartReseach(ResearchInfo* node);
    void OnCompleteReSeach();
    /// Applies the finished research; nothing when none runs.
    void OnClaimTechReseached();
    /// A diamond level: applied at once.
    void OnClaimTechVip(ResearchInfo* node);
    /// An in-game event's level: applied at once.
    void OnClaimTechEvent(ResearchInfo* node);
    /// Shortens the running research by `second` seconds, or finishes and
    /// claims it (isFinish, or autoClaim with no more than that left).
    /// Nothing when no research runs.
    void OnSkipReseach(bool isFinish, int second, bool autoClaim) override;

    /// The first node with that id, else an empty node.
    ResearchInfo* GetTechReseach(int id);
    std::string GetIcon(RESEARCH_NAME name) const;
    /// "H:MM:SS" with total hours.
    static std::string FormatRemaining(std::int64_t ms);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void SetNotice(bool show);
    /// Raises every node with `id` by one level and saves it (event records
    /// inside an in-game event).
    void RaiseLevel(int id, bool eventRecords);
    ResearchInfo* FindNode(int id);
    const ResearchInfo* FindNode(int id) const;
    void WriteEnd(bool alsoStart);

    bool m_notiShown = false;
    bool m_loaded = false;
    ResearchInfo m_emptyNode;
};

}  // namespace mh
