#pragma once
// The cloud document of the player: one JSON object whose members are
// PlayerInfo's saved fields in declaration order (m_TotalMoney to
// m_UserAvatar, then m_idScene). Numbers are JSON numbers, enumerations their
// integer values, lists arrays and records nested objects; the working
// BigNumbers, the day-income arrays, m_FetchedSuccess and the event record's
// scene, dates and card list are not in it. Its top level always describes
// world 1 (the cloud service swaps world 1's values in before it sends from
// worlds 2 to 4).
//
// It is read back as UserData: members matched by name in any order, any JSON
// number form accepted, unknown members ignored, missing ones left at their
// defaults. The card records are always the 33 of the catalogue in id order
// (CardInfo::InIdOrder), whatever the document's list holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CardInfo.h"
#include "core/IngameEventData.h"
#include "core/SaveRecords.h"
#include "nlohmann/json.hpp"
#include "services/CloudBackend.h"

namespace mh {

class PlayerInfo;

/// The cloud document as read back (no m_idScene).
struct UserData : WorldEconomy {
    int m_KeyEpic = 0, m_KeyLegend = 0, m_NumReachEpic = 0, m_NumReachLegend = 0;
    int m_LastLoginDay = 0, m_FreeChestAvailable = 0;
    std::vector<UpgradeObjectData> m_UpgradeObjects;
    std::vector<RoomData> m_Rooms;
    std::vector<EmployeeData> m_Employees;
    std::vector<int> m_QuestInfos, m_QuestProgress, m_QuestRandomInfos;
    std::vector<QuestData> m_CurrentQuests;
    std::vector<double> m_QuestRandomProgress;
    std::vector<int> m_QuestRandomProgressUnit;
    std::vector<LoanData> m_LoanAccepts;
    std::vector<CardInfo> m_CardInfos;
    int m_TotalLight = 0, m_TotalDiamond = 0;
    std::vector<int> m_TechLevels;
    int m_TechUpgrading = 0;
    std::string m_TechUpgradingTime;
    WorldData m_World2Data, m_World3Data, m_World4Data;
    IngameEventData m_IngameEvent;
    std::string m_UserName;
    int m_UserAvatar = 0;
    /// The bought non-consumables (1 owned): ads removed, the assistant.
    /// Optional in a document (older copies have neither: not owned).
    int m_RemoveAds = 0, m_AssitantManager = 0;

    /// Reads a document; nothing for text that is not a JSON object.
    static std::optional<UserData> FromJson(std::string_view text);
};

void from_json(const nlohmann::json& j, UserData& r);

/// The document of the player's state, members in declaration order.
nlohmann::ordered_json CloudDocument(const PlayerInfo& p);

/// Largest document text a restore reads: the largest a cloud write carries.
inline constexpr size_t kMaxCopyBytes = kMaxCloudTextBytes;

/// Why `copy` cannot replace the local state, or empty when it can. Unlike
/// UserData::FromJson, which reads leniently, a copy that is about to replace
/// everything stored is checked whole first:
///   - every member the document writes is present, in every record too, with
///     its kind (a number that fits its field, text, list or record);
///   - lists hold no more entries than the game can hold (records per world
///     and kind, quests per world, cards in the catalogue, research ids);
///   - values are in range: days from 1 to SaveIO::kMaxDay (0 for another
///     world never visited), amounts not
///     negative with units from 0 to SaveIO::kMaxMoneyUnits, record keys
///     (worlds, room kinds, object names and ids, staff kinds and slots,
///     loan days) within the save format's, levels not negative.
/// The reason names the member path ("m_World2Data.m_Day").
std::string RestoredCopyProblem(const nlohmann::json& copy);

}  // namespace mh
