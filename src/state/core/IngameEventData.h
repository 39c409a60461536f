#pragma once
// The state of the current in-game event: the event world's economy (world
// 101, GlobalConfig::IE_SCENE_ID), its quests, records and research, and the
// event's own counters (tokens, light, card pieces, gift-machine level).
//
// While the event world is loaded the same keys are also the player state's
// top level, so both views read one stored state; the adders here write the
// event keys directly. None of the counters has a floor: callers test before
// spending.
//
// Keys (n = 101; "event" is the configuration's name, m_EventName):
//   per-world families of SaveKeys.h with n, plus "key_ie_token",
//   "key_ie_free_token_available" (8), "key_ie_rng_machine_level",
//   "key_ie_light", "key_ie_card_piece", "key_ie_joined" + event,
//   "key_ie_reward_claimed" + event, "key_ie_tech_level" + i (i 0 to 9),
//   "key_ie_card_data" + id. Kept across events: "EventPack" + event and the
//   tutorial flags "CheckTutEvent", "CheckTutHeaven", "TutCardPiece" + event.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IECardInfo.h"
#include "core/SaveRecords.h"
#include "nlohmann/json_fwd.hpp"

namespace mh {

struct IngameEventData {
    // ---- serialised, in document order ------------------------------------------
    double m_TotalMoney = 0;
    int m_TotalMoneyUnit = 0;
    double m_TotalMoneyIncome = 0;  ///< the event leaderboard score
    int m_TotalMoneyIncomeUnit = 0;
    int m_Day = 0, m_RobberLevel = 0, m_ThiefLevel = 0, m_CurrentIdInfoLoan = 0;
    double m_LastDayIncome = 0;
    int m_LastDayIncomeUnit = 0;
    std::vector<int> m_QuestInfos;     ///< up to GlobalConfig::IE_MAX_QUEST (135)
    std::vector<int> m_QuestProgress;  ///< as m_QuestInfos
    std::vector<QuestData> m_CurrentQuests;
    int m_RNGMachineLevel = 0;
    int m_Token = 0;
    int m_FreeTokenAvailable = 0;
    int m_Light = 0;
    std::vector<int> m_TechLevels;  ///< GlobalConfig::IE_TECH_COUNT (10) entries
    std::vector<UpgradeObjectData> m_UpgradeObjects;
    std::vector<RoomData> m_Rooms;
    std::vector<EmployeeData> m_Employees;
    int m_CardPiece = 0;  ///< the event's pool of card pieces
    std::vector<IECardInfo> m_CardInfos;
    int m_Joined = 0, m_RewardClaimed = 0;
    std::string m_EventName;

    // ---- not serialised ---------------------------------------------------------
    int m_Scene = 0;                  ///< the event world, 101
    std::int64_t m_StartDate = 0;     ///< first day, ms of UTC (midnight)
    std::int64_t m_EndDate = 0;       ///< end day, ms of UTC (midnight)
    std::vector<int> m_CardForEvent;  ///< ids of the event's cards
    /// The loaded world's base robber and thief levels: the defaults of Load
    /// and the values ResetData starts from.
    int m_BaseRobberLevel = 0, m_BaseThiefLevel = 0;

    /// The event's starting values: world, name, dates, card ids, cash 500
    /// unit 0, day 1, light 0, joined 0, claimed 0, machine level 1, tokens 30.
    void Init(int scene, std::string eventName, std::int64_t startDate, std::int64_t endDate,
              std::vector<int> cards);
    /// Fills the record from the event world's keys, the current values
    /// standing in for missing keys where the save format says so.
    void Load();
    void Join();
    void ClaimReward();
    /// Tokens += num; fires "UpdateTextIEToken".
    void AddToken(int num);
    /// Event light += num; fires "UpdateTextLight".
    void AddLight(int num);
    /// Card pieces += num; fires "UpdateTextCardPiece".
    void AddCardPiece(int num);
    void ConsumeFreeToken();
    /// On a new local date (not only a new day of the month) the day's free
    /// claims come back (IE_FREE_TOKEN_CAP); the date is kept under its own
    /// key, apart from the free chests' day. Returns whether it reset.
    bool ResetFreeTokensOnNewDate();
    /// Machine level += num; fires "UpdateTaskComplete".
    void LevelUpMachine(int num);
    /// 0 for an id outside the list.
    int GetTechLevel(int id) const;
    /// Ignored for an id outside the list.
    void SetTechLevel(int id, int level);
    /// Wipes the event: every per-world key of the event world and every event
    /// key goes, except the event pack and tutorial flags, and the fields go
    /// back to a fresh event's values. A following Load gives a fresh event.
    void ResetData();
    /// The serialised members, in document order (JsonFields.h).
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        VisitCash(r, v);
        VisitDayAndLevels(r, v);
        v("m_CurrentIdInfoLoan", r.m_CurrentIdInfoLoan);
        v("m_LastDayIncome", r.m_LastDayIncome);
        v("m_LastDayIncomeUnit", r.m_LastDayIncomeUnit);
        v("m_QuestInfos", r.m_QuestInfos);
        v("m_QuestProgress", r.m_QuestProgress);
        v("m_CurrentQuests", r.m_CurrentQuests);
        v("m_RNGMachineLevel", r.m_RNGMachineLevel);
        v("m_Token", r.m_Token);
        v("m_FreeTokenAvailable", r.m_FreeTokenAvailable);
        v("m_Light", r.m_Light);
        v("m_TechLevels", r.m_TechLevels);
        v("m_UpgradeObjects", r.m_UpgradeObjects);
        v("m_Rooms", r.m_Rooms);
        v("m_Employees", r.m_Employees);
        v("m_CardPiece", r.m_CardPiece);
        v("m_CardInfos", r.m_CardInfos);
        v("m_Joined", r.m_Joined);
        v("m_RewardClaimed", r.m_RewardClaimed);
        v("m_EventName", r.m_EventName);
    }

    /// Writes the whole record under the event world id, its record keys
    /// replacing whatever the event world held. A record that holds no event
    /// (no name) writes nothing.
    void SaveToLocal() const;

  private:
    /// Cash 500 unit 0, day 1, light 0, joined 0, claimed 0, machine 1, tokens 30.
    void SetStartingValues();
};

void to_json(nlohmann::ordered_json& j, const IngameEventData& r);
void from_json(const nlohmann::json& j, IngameEventData& r);

}  // namespace mh
