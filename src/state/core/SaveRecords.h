#pragma once
// The plain saved records of the player state: quest slots, accepted loans,
// room, upgrade-object and staff records, and the saved economy of worlds 2
// to 4. Field order is declaration order and is the member order of the
// cloud document; every record has its to_json (that order) and from_json
// (members by name, see JsonFields).
//
// The record-family helpers below are shared by the player state and the
// event record: they probe every possible key of a family in one world.

#include <vector>

#include "core/BigNumber.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "nlohmann/json_fwd.hpp"

namespace mh {

/// Counts of the probed key ranges.
namespace SaveRanges {
inline constexpr int kRoomTypes = 15;      ///< ROOM_TYPE 0 to 14
inline constexpr int kUpgradeNames = 101;  ///< UPGRADE_NAME 0 to 100
inline constexpr int kEmployeeTypes = 17;  ///< Employees_Type 0 to 16
inline constexpr int kQuestTypes = 12;     ///< QuestType 0 to 11
inline constexpr int kSafeBoxes = 100;     ///< safe boxes probed per world
}  // namespace SaveRanges

/// Member groups shared by records of the cloud document, in their
/// document order (records list their members for JSON as JsonFields.h
/// describes): a world's cash and lifetime income...
template <typename Self, typename V>
void VisitCash(Self& r, V& v) {
    v("m_TotalMoney", r.m_TotalMoney);
    v("m_TotalMoneyUnit", r.m_TotalMoneyUnit);
    v("m_TotalMoneyIncome", r.m_TotalMoneyIncome);
    v("m_TotalMoneyIncomeUnit", r.m_TotalMoneyIncomeUnit);
}
/// ...its day and incident levels...
template <typename Self, typename V>
void VisitDayAndLevels(Self& r, V& v) {
    v("m_Day", r.m_Day);
    v("m_RobberLevel", r.m_RobberLevel);
    v("m_ThiefLevel", r.m_ThiefLevel);
}
/// ...and its loan offer index and last day's income (as the banks name them).
template <typename Self, typename V>
void VisitLoanAndLastDay(Self& r, V& v) {
    v("m_currIdInfoLoan", r.m_currIdInfoLoan);
    v("m_lastDayIncome", r.m_lastDayIncome);
    v("m_lastDayIncomeUnit", r.m_lastDayIncomeUnit);
}

/// One quest slot.
struct QuestData {
    int m_IsRandom = 0;                     ///< 1 = random quest, 0 = linear
    QuestType m_Type = QuestType::UPGRADE;  ///< random quests' type; DEFAULT for linear ones
    int m_Id = 0;                           ///< linear row index, or random-quest id 0 to 14

    /// Writes "CQ" + pos + scene + "IsRandom", then "Id", then "Type".
    void SaveToPrep(int pos, int scene) const;
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        v("m_IsRandom", r.m_IsRandom);
        v("m_Type", r.m_Type);
        v("m_Id", r.m_Id);
    }
    bool operator==(const QuestData&) const = default;
};

/// One accepted VIP loan; with m_idScene, m_day is the record's key.
struct LoanData {
    int m_idInfo = 0;  ///< offer index in the loan room's list; -1 marks a freed record
    int m_day = 0;     ///< game day the loan was taken
    double m_Amount = 0;
    int m_AmountUnit = 0;
    int m_Period = 0;  ///< days
    float m_Risk = 0;  ///< per cent
    double m_Payout = 0;
    int m_PayoutUnit = 0;
    int m_checkFail = 0;
    int m_idScene = 0;  ///< world of the loan

    /// Writes the ten keys n + tag + day (n = m_idScene, day = m_day) in the
    /// order LS, LD, LID, LAM, LAMU, LP, LPU, LR, LPE, LCF.
    void SaveToPrep() const;
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        v("m_idInfo", r.m_idInfo);
        v("m_day", r.m_day);
        v("m_Amount", r.m_Amount);
        v("m_AmountUnit", r.m_AmountUnit);
        v("m_Period", r.m_Period);
        v("m_Risk", r.m_Risk);
        v("m_Payout", r.m_Payout);
        v("m_PayoutUnit", r.m_PayoutUnit);
        v("m_checkFail", r.m_checkFail);
        v("m_idScene", r.m_idScene);
    }
    bool operator==(const LoanData&) const = default;
};

struct RoomData {
    ROOM_TYPE m_RoomType = ROOM_TYPE::MoneyPrint;
    int m_Scene = 0;
    int m_Unlocked = 0;      ///< 1 = unlocked
    int m_AssignedCard = 0;  ///< manager card id, 0 = none
    /// "UR" + type + scene and "UR_C" + type + scene.
    void Save() const;
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        v("m_RoomType", r.m_RoomType);
        v("m_Scene", r.m_Scene);
        v("m_Unlocked", r.m_Unlocked);
        v("m_AssignedCard", r.m_AssignedCard);
    }
    bool operator==(const RoomData&) const = default;
};

struct UpgradeObjectData {
    UPGRADE_NAME m_UpgradeName = UPGRADE_NAME::MoneyPrint_FolkLift;
    int m_Id = 0;  ///< index among the room's objects of that name
    int m_Scene = 0;
    int m_Level = 0;  ///< only levels above 1 are kept as records
    /// "UO" + name + id + scene.
    void Save() const;
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        v("m_UpgradeName", r.m_UpgradeName);
        v("m_Id", r.m_Id);
        v("m_Scene", r.m_Scene);
        v("m_Level", r.m_Level);
    }
    bool operator==(const UpgradeObjectData&) const = default;
};

struct EmployeeData {
    Employees_Type m_Type = Employees_Type::MoneyPrint_Drive;
    int m_Id = 0;  ///< staff slot
    int m_Scene = 0;
    int m_Hire = 0;  ///< -1 no record, 0 and up as the room model sets it
    /// "UE" + staff + id + scene.
    void Save() const;
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        v("m_Type", r.m_Type);
        v("m_Id", r.m_Id);
        v("m_Scene", r.m_Scene);
        v("m_Hire", r.m_Hire);
    }
    bool operator==(const EmployeeData&) const = default;
};

/// The economy of a bank world as the cloud document carries it: the first
/// members of WorldData and of the document read back (UserData).
struct WorldEconomy {
    double m_TotalMoney = 0;
    int m_TotalMoneyUnit = 0;
    double m_TotalMoneyIncome = 0;
    int m_TotalMoneyIncomeUnit = 0;
    int m_Day = 0, m_RobberLevel = 0, m_ThiefLevel = 0, m_currIdInfoLoan = 0;
    double m_lastDayIncome = 0;
    int m_lastDayIncomeUnit = 0;
    bool operator==(const WorldEconomy&) const = default;
};

/// The saved economy of one of worlds 2 to 4.
struct WorldData : WorldEconomy {
    std::vector<int> m_QuestInfos, m_QuestProgress, m_QuestRandomInfos;
    std::vector<double> m_QuestRandomProgress;
    std::vector<int> m_QuestRandomProgressUnit;
    std::vector<QuestData> m_CurrentQuests;

    /// Fills the record from world `scene`'s keys. The robber and thief
    /// levels default to the given base levels (the loaded world's base
    /// stats). A world without a full set of quest slots gets the three
    /// starting slots, written under its number.
    void Load(int scene, int robberDefault, int thiefDefault);
    /// Cash 400 and day 1 (not used by loading).
    void Init();
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        VisitCash(r, v);
        VisitDayAndLevels(r, v);
        VisitLoanAndLastDay(r, v);
        v("m_QuestInfos", r.m_QuestInfos);
        v("m_QuestProgress", r.m_QuestProgress);
        v("m_QuestRandomInfos", r.m_QuestRandomInfos);
        v("m_QuestRandomProgress", r.m_QuestRandomProgress);
        v("m_QuestRandomProgressUnit", r.m_QuestRandomProgressUnit);
        v("m_CurrentQuests", r.m_CurrentQuests);
    }
    bool operator==(const WorldData&) const = default;
};

// ---- quests ------------------------------------------------------------------

/// The number of linear quests WorldData keeps for a world: 134 for world 4,
/// 123 for 3, 94 for 2, 85 for any other.
int LinearQuestCount(int scene);

/// What a slot without a valid id means while reading the quest slots.
enum class MissingQuestSlot {
    StartingSlots,  ///< drop what was read, install and write the three starting slots
    LeaveOut,       ///< leave the slot out
};
/// The three starting quest slots.
std::vector<QuestData> StartingQuestSlots();
/// Reads quest slots 0 to 2 of `world`. Inside an in-game event a missing id
/// becomes the slot number and is written back. An id out of range (a random
/// id outside 0 to 14, a linear one not below `linearCount` when that is
/// above 0) counts as missing; a random type outside QuestType is 0.
std::vector<QuestData> LoadQuestSlots(int world, bool inEvent, int linearCount,
                                      MissingQuestSlot missing);
/// "Q" + i + world and "QP" + i + world for i below `count`.
void LoadLinearQuests(int world, int count, std::vector<int>& infos, std::vector<int>& progress);
/// "QR", "QRP" and "QRPU" + i + world for the 15 random quests.
void LoadRandomQuests(int world, std::vector<int>& levels, std::vector<double>& progress,
                      std::vector<int>& units);
/// Writes the random-quest lists (levels, progress, units) under `world`.
void SaveRandomQuests(int world, const std::vector<int>& levels,
                      const std::vector<double>& progress, const std::vector<int>& units);
/// Writes "Q" (and with `progress` "QP") for every linear entry, under `world`.
void SaveLinearQuests(int world, const std::vector<int>& infos, const std::vector<int>* progress);
/// Writes every slot with SaveToPrep under `world`.
void SaveQuestSlots(int world, const std::vector<QuestData>& slots);

// ---- record families of one world -----------------------------------------------

/// Appends a record for every room kind whose "UR" key is 1.
void LoadRoomRecords(int world, std::vector<RoomData>& out);
/// Appends a record for every object whose "UO" level is above 1.
void LoadUpgradeObjectRecords(int world, std::vector<UpgradeObjectData>& out);
/// Appends a record for every staff slot whose "UE" value is 0 or more.
void LoadEmployeeRecords(int world, std::vector<EmployeeData>& out);
/// Appends a record for every loan day below `dayLimit` whose "LID" is 0 or more.
void LoadLoanRecords(int world, int dayLimit, std::vector<LoanData>& out);
/// Deletes every room, object and staff key of `world`.
void DeleteRecordKeys(int world);
/// Deletes the ten keys of every loan day below `dayLimit` of `world`.
void DeleteLoanKeys(int world, int dayLimit);
/// The loan days to probe: GlobalConfig::MAX_DAY, or more when a saved world
/// (worlds 1 to 4) has reached a later day, so that late loans are found.
int LoanDayLimit(int currentDay);

// ---- JSON -----------------------------------------------------------------------

void to_json(nlohmann::ordered_json& j, const QuestData& r);
void to_json(nlohmann::ordered_json& j, const LoanData& r);
void to_json(nlohmann::ordered_json& j, const RoomData& r);
void to_json(nlohmann::ordered_json& j, const UpgradeObjectData& r);
void to_json(nlohmann::ordered_json& j, const EmployeeData& r);
void to_json(nlohmann::ordered_json& j, const WorldData& r);
void from_json(const nlohmann::json& j, QuestData& r);
void from_json(const nlohmann::json& j, LoanData& r);
void from_json(const nlohmann::json& j, RoomData& r);
void from_json(const nlohmann::json& j, UpgradeObjectData& r);
void from_json(const nlohmann::json& j, EmployeeData& r);
void from_json(const nlohmann::json& j, WorldData& r);

}  // namespace mh
