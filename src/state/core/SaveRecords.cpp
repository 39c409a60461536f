/*
 * Moves a world's saved state between the preferences store and plain records: quests, loans,
 * rooms, upgrade objects, staff and the world's economy. There is no index of what exists, so
 * loaders probe each possible key in a fixed range and treat a default value as "no record"; the
 * delete functions walk the same ranges. Savers and loaders therefore have to agree on key pieces,
 * their order and the defaults. WorldData::Load combines the money and quest readers, and the JSON
 * functions at the end convert the same records for text copies.
 */
#include "core/SaveRecords.h"

#include <algorithm>

#include "core/GlobalConfig.h"
#include "core/JsonFields.h"
#include "core/SaveIO.h"
#include "core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace mh {

using plat::PlayerPrefs;
using SaveKeys::Key;

// ---- records -------------------------------------------------------------------

void QuestData::SaveToPrep(int pos, int scene) const {
    // The slot comes before the world in the key: slot 2 of world 1 stores its id under "CQ21Id".
    PlayerPrefs::SetInt(Key("CQ", pos, scene, "IsRandom"), m_IsRandom);
    PlayerPrefs::SetInt(Key("CQ", pos, scene, "Id"), m_Id);
    PlayerPrefs::SetInt(Key("CQ", pos, scene, "Type"), ToInt(m_Type));
}

void LoanData::SaveToPrep() const {
    // Loan keys start with the world and end with the day, so the amount of day 12 in world 1 is
    // "1LAM12". Every tag written here must also be in SaveKeys::kLoanTags, since DeleteLoanKeys
    // removes only those.
    const int n = m_idScene, d = m_day;
    PlayerPrefs::SetInt(Key(n, "LS", d), m_idScene);
    PlayerPrefs::SetInt(Key(n, "LD", d), m_day);
    PlayerPrefs::SetInt(Key(n, "LID", d), m_idInfo);
    PlayerPrefs::SetFloat(Key(n, "LAM", d), static_cast<float>(m_Amount));
    PlayerPrefs::SetInt(Key(n, "LAMU", d), m_AmountUnit);
    PlayerPrefs::SetFloat(Key(n, "LP", d), static_cast<float>(m_Payout));
    PlayerPrefs::SetInt(Key(n, "LPU", d), m_PayoutUnit);
    PlayerPrefs::SetFloat(Key(n, "LR", d), m_Risk);
    PlayerPrefs::SetInt(Key(n, "LPE", d), m_Period);
    PlayerPrefs::SetInt(Key(n, "LCF", d), m_checkFail);
}

void RoomData::Save() const {
    // LoadRoomRecords accepts only the value 1 here; a room saved with any other value is not
    // loaded, and its assigned card is then not read either.
    PlayerPrefs::SetInt(Key("UR", m_RoomType, m_Scene), m_Unlocked);
    PlayerPrefs::SetInt(Key("UR_C", m_RoomType, m_Scene), m_AssignedCard);
}

void UpgradeObjectData::Save() const {
    // Level 1 is also the default for a missing key, so an object saved at level 1 comes back as
    // no record at all.
    PlayerPrefs::SetInt(Key("UO", m_UpgradeName, m_Id, m_Scene), m_Level);
}

void EmployeeData::Save() const {
    PlayerPrefs::SetInt(Key("UE", m_Type, m_Id, m_Scene), m_Hire);
}

// ---- quests ----------------------------------------------------------------------

int LinearQuestCount(int scene) {
    // Any world other than 2, 3 and 4 takes the count of world 1.
    switch (scene) {
        case 4:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W4;
        case 3:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W3;
        case 2:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W2;
        default:
            return GlobalConfig::MAX_QUEST_LINEAR_TYPE_W1;
    }
}

std::vector<QuestData> StartingQuestSlots() {
    return {{0, QuestType::UPGRADE, 0}, {1, QuestType::INCOME, 0}, {1, QuestType::COUNT, 1}};
}

std::vector<QuestData> LoadQuestSlots(int world, bool inEvent, int linearCount,
                                      MissingQuestSlot missing) {
    // Slots are judged one at a time, and one bad slot can decide the whole result: it is filled
    // in (event), skipped (LeaveOut), or replaces the full list with the starting slots. A
    // linearCount of 0 turns off the upper check on linear ids, while random ids are still checked
    // against their own maximum.
    std::vector<QuestData> slots;
    for (int slot = 0; slot < GlobalConfig::MAX_CURRENT_QUEST; ++slot) {
        int id = PlayerPrefs::GetInt(Key("CQ", slot, world, "Id"), -1);
        const int isRandom = PlayerPrefs::GetInt(Key("CQ", slot, world, "IsRandom"), 0);
        // An id that indexes nothing (a corrupt or foreign save) is no slot.
        const bool outOfRange = isRandom == 1 ? id >= GlobalConfig::MAX_QUEST_RANDOM_TYPE
                                              : linearCount > 0 && id >= linearCount;
        if (outOfRange) id = -1;
        // In an event an empty slot takes its own number as quest id and is stored at once, so
        // `missing` has no effect there. The random flag stays as it was read.
        if (id < 0 && inEvent) {
            id = slot;
            PlayerPrefs::SetInt(Key("CQ", slot, world, "Id"), id);
        }
        if (id < 0) {
            // Skipping closes the gap: if slot 1 is missing, slot 2 lands at index 1 of the
            // result. Passing that list to SaveQuestSlots would store it under slot 1.
            if (missing == MissingQuestSlot::LeaveOut) continue;
            // Slots already read in this call are dropped, because the starting set replaces the
            // list as a whole. It is saved immediately, so the next load finds valid ids.
            slots = StartingQuestSlots();
            SaveQuestSlots(world, slots);
            return slots;
        }
        QuestData q;
        q.m_IsRandom = isRandom;
        q.m_Id = id;
        q.m_Type = QuestType::DEFAULT;
        // Only random quests read their stored type, and a number outside the enumeration falls
        // back to 0 before the cast. Linear quests keep DEFAULT whatever the store holds.
        if (isRandom == 1) {
            int type = PlayerPrefs::GetInt(Key("CQ", slot, world, "Type"), 0);
            q.m_Type =
                static_cast<QuestType>(type >= 0 && type < SaveRanges::kQuestTypes ? type : 0);
        }
        slots.push_back(q);
    }
    return slots;
}

// Both vectors end up with exactly `count` entries, index i being quest i, because missing keys
// add a 0 instead of being skipped.
void LoadLinearQuests(int world, int count, std::vector<int>& infos, std::vector<int>& progress) {
    infos.clear();
    progress.clear();
    for (int i = 0; i < count; ++i) {
        infos.push_back(PlayerPrefs::GetInt(Key("Q", i, world), 0));
        progress.push_back(PlayerPrefs::GetInt(Key("QP", i, world), 0));
    }
}

// Fills three parallel vectors indexed by random quest type. Levels start at 1, and each progress
// value is a mantissa that means something only together with the unit at the same index.
void LoadRandomQuests(int world, std::vector<int>& levels, std::vector<double>& progress,
                      std::vector<int>& units) {
    levels.clear();
    progress.clear();
    units.clear();
    for (int i = 0; i < GlobalConfig::MAX_QUEST_RANDOM_TYPE; ++i)
        levels.push_back(PlayerPrefs::GetInt(Key("QR", i, world), 1));
    for (int i = 0; i < GlobalConfig::MAX_QUEST_RANDOM_TYPE; ++i) {
        progress.push_back(PlayerPrefs::GetFloat(Key("QRP", i, world), 0));
        units.push_back(PlayerPrefs::GetInt(Key("QRPU", i, world), 0));
    }
}

void SaveRandomQuests(int world, const std::vector<int>& levels,
                      const std::vector<double>& progress, const std::vector<int>& units) {
    // Each vector is written over its own length, so a shorter or empty one leaves the remaining
    // stored keys untouched.
    for (size_t i = 0; i < levels.size(); ++i) PlayerPrefs::SetInt(Key("QR", i, world), levels[i]);
    for (size_t i = 0; i < progress.size(); ++i)
        PlayerPrefs::SetFloat(Key("QRP", i, world), static_cast<float>(progress[i]));
    for (size_t i = 0; i < units.size(); ++i) PlayerPrefs::SetInt(Key("QRPU", i, world), units[i]);
}

void SaveLinearQuests(int world, const std::vector<int>& infos, const std::vector<int>* progress) {
    for (size_t i = 0; i < infos.size(); ++i) PlayerPrefs::SetInt(Key("Q", i, world), infos[i]);
    // A null `progress` stores the infos alone and keeps the "QP" keys already there.
    if (progress)
        for (size_t i = 0; i < progress->size(); ++i)
            PlayerPrefs::SetInt(Key("QP", i, world), (*progress)[i]);
}

void SaveQuestSlots(int world, const std::vector<QuestData>& slots) {
    // The position in the vector becomes the slot number. Stored slots past the end of the vector
    // are not cleared.
    for (size_t i = 0; i < slots.size(); ++i) slots[i].SaveToPrep(static_cast<int>(i), world);
}

// ---- WorldData -------------------------------------------------------------------

void WorldData::Load(int scene, int robberDefault, int thiefDefault) {
    const int n = scene;
    // Cash and lifetime income go through ReadCash, so neither can load as negative.
    BigNumber cash = SaveIO::ReadCash(Key("TotalMoney", n), Key("TotalMoneyUnit", n));
    BigNumber income = SaveIO::ReadCash(Key("TotalMoneyIncome", n), Key("TotalMoneyIncomeUnit", n));
    m_TotalMoney = cash.number;
    m_TotalMoneyUnit = cash.units;
    m_TotalMoneyIncome = income.number;
    m_TotalMoneyIncomeUnit = income.units;
    // A stored day below 1 or above kMaxDay reads as day 1, not as the nearest edge.
    m_Day = SaveIO::ReadIntInRange(Key("Day", n), 1, 1, SaveIO::kMaxDay);
    m_currIdInfoLoan = std::max(0, PlayerPrefs::GetInt(Key("LoanInfoID", n), 0));
    // Read with ReadMoney and not ReadCash so that a day closed at a loss keeps its sign; the last
    // argument accepts an integer mantissa.
    BigNumber last =
        SaveIO::ReadMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n), {}, true);
    m_lastDayIncome = last.number;
    m_lastDayIncomeUnit = last.units;
    m_RobberLevel = PlayerPrefs::GetInt(Key("Robber", n), robberDefault);
    m_ThiefLevel = PlayerPrefs::GetInt(Key("Thief", n), thiefDefault);
    LoadLinearQuests(n, LinearQuestCount(n), m_QuestInfos, m_QuestProgress);
    LoadRandomQuests(n, m_QuestRandomInfos, m_QuestRandomProgress, m_QuestRandomProgressUnit);
    // This load can also write: a world lacking a valid slot gets the starting slots stored on the
    // spot.
    m_CurrentQuests =
        LoadQuestSlots(n, false, LinearQuestCount(n), MissingQuestSlot::StartingSlots);
}

// Sets the cash mantissa and the day only; the money unit and all other fields keep the values the
// record already has.
void WorldData::Init() {
    m_TotalMoney = 400;
    m_Day = 1;
}

// ---- record families ---------------------------------------------------------------

void LoadRoomRecords(int world, std::vector<RoomData>& out) {
    // Records are appended to `out` without clearing it, so several worlds can be collected into
    // one vector. The other record loaders below do the same.
    for (int type = 0; type < SaveRanges::kRoomTypes; ++type) {
        if (PlayerPrefs::GetInt(Key("UR", type, world), 0) != 1) continue;
        out.push_back({static_cast<ROOM_TYPE>(type), world, 1,
                       PlayerPrefs::GetInt(Key("UR_C", type, world), 0)});
    }
}

void LoadUpgradeObjectRecords(int world, std::vector<UpgradeObjectData>& out) {
    for (int name = 0; name < SaveRanges::kUpgradeNames; ++name)
        for (int id = 0; id < GlobalConfig::MAX_UPGRADE_ID; ++id) {
            const std::string key = Key("UO", name, id, world);
            // Levels above 1 become records; exactly 1 is the state of an object with no key, and
            // adds nothing.
            const int level = PlayerPrefs::GetInt(key, 1);
            if (level > 1) out.push_back({static_cast<UPGRADE_NAME>(name), id, world, level});
            // Levels start at 1: anything below is a corrupt record, taken as
            // never bought, which the player should hear of.
            else if (level < 1)
                plat::Log::Warning("saved " + key + " " + std::to_string(level) +
                                   " is below the first level 1; the object reads as never bought");
        }
}

void LoadEmployeeRecords(int world, std::vector<EmployeeData>& out) {
    for (int type = 0; type < SaveRanges::kEmployeeTypes; ++type)
        for (int id = 0; id < GlobalConfig::MAX_EMPLOYEE_ID; ++id) {
            int hire = PlayerPrefs::GetInt(Key("UE", type, id, world), -1);
            // A stored 0 is a real record and is kept; only negative values, such as the default
            // -1, mean there is none.
            if (hire >= 0) out.push_back({static_cast<Employees_Type>(type), id, world, hire});
        }
}

void LoadLoanRecords(int world, int dayLimit, std::vector<LoanData>& out) {
    const int w = world;
    // The "LID" key decides whether a day has a loan, so days without one cost a single lookup.
    // `d` is the day in the key, while m_day comes from the stored "LD" value, so the two are read
    // independently.
    for (int d = 0; d < dayLimit; ++d) {
        int idInfo = PlayerPrefs::GetInt(Key(w, "LID", d), -1);
        if (idInfo < 0) continue;
        LoanData l;
        l.m_idInfo = idInfo;
        l.m_day = PlayerPrefs::GetInt(Key(w, "LD", d), 0);
        // Amount and payout may be integers in old saves, hence the reader that accepts both
        // types.
        l.m_Amount = SaveIO::ReadFloatOrInt(Key(w, "LAM", d));
        l.m_AmountUnit = PlayerPrefs::GetInt(Key(w, "LAMU", d), 0);
        l.m_Payout = SaveIO::ReadFloatOrInt(Key(w, "LP", d));
        l.m_PayoutUnit = PlayerPrefs::GetInt(Key(w, "LPU", d), 0);
        l.m_Risk = PlayerPrefs::GetFloat(Key(w, "LR", d), 0);
        l.m_Period = PlayerPrefs::GetInt(Key(w, "LPE", d), 0);
        l.m_checkFail = PlayerPrefs::GetInt(Key(w, "LCF", d), 0);
        l.m_idScene = PlayerPrefs::GetInt(Key(w, "LS", d), 1);
        // A world the store cannot hold loans for is the world it was found in.
        if (l.m_idScene < 0 || l.m_idScene >= GlobalConfig::MAX_SCENE) l.m_idScene = w;
        out.push_back(l);
    }
}

// Covers the same types, names and ids as the room, object and staff loaders, so a record they
// could find cannot survive. If a loader's range grows, this one must grow with it. Loan keys have
// their own function because their range depends on the day.
void DeleteRecordKeys(int world) {
    for (int type = 0; type < SaveRanges::kRoomTypes; ++type) {
        PlayerPrefs::DeleteKey(Key("UR", type, world));
        PlayerPrefs::DeleteKey(Key("UR_C", type, world));
    }
    for (int name = 0; name < SaveRanges::kUpgradeNames; ++name)
        for (int id = 0; id < GlobalConfig::MAX_UPGRADE_ID; ++id)
            PlayerPrefs::DeleteKey(Key("UO", name, id, world));
    for (int type = 0; type < SaveRanges::kEmployeeTypes; ++type)
        for (int id = 0; id < GlobalConfig::MAX_EMPLOYEE_ID; ++id)
            PlayerPrefs::DeleteKey(Key("UE", type, id, world));
}

// `dayLimit` is exclusive, as in LoadLoanRecords: a smaller limit here than at load leaves later
// loans in the store.
void DeleteLoanKeys(int world, int dayLimit) {
    for (int d = 0; d < dayLimit; ++d)
        for (std::string_view tag : SaveKeys::kLoanTags) PlayerPrefs::DeleteKey(Key(world, tag, d));
}

int LoanDayLimit(int currentDay) {
    // A corrupt day must not turn a world start into a scan of millions of
    // keys, nor overflow on the way.
    constexpr int kLimit = 100000;
    // The cap is applied before adding 1, so even the largest int cannot overflow. The result is
    // an exclusive bound: on day 250 the value is at least 251, which includes a loan keyed to day
    // 250.
    int limit = std::max(GlobalConfig::MAX_DAY, std::min(currentDay, kLimit - 1) + 1);
    // The furthest day of any regular world sets the limit, so one bound serves all of them. A
    // stored day of 5000000 is clamped to 99999 and gives 100000.
    for (int w = 1; w < GlobalConfig::MAX_SCENE; ++w)
        limit =
            std::max(limit, std::clamp(PlayerPrefs::GetInt(Key("Day", w), 1), 0, kLimit - 1) + 1);
    return std::min(limit, kLimit);
}

// ---- JSON ----------------------------------------------------------------------------

#define MH_RECORD_JSON(T)                                 \
    void to_json(nlohmann::ordered_json& j, const T& r) { \
        j = JsonFields::WriteFields(r);                   \
    }                                                     \
    void from_json(const nlohmann::json& j, T& r) {       \
        JsonFields::ReadFields(j, r);                     \
    }
// Each line defines the to_json and from_json pair that nlohmann::json finds by argument-dependent
// lookup, which is why they stand in the records' own namespace. Writing into ordered_json keeps
// fields in the order they were inserted.
MH_RECORD_JSON(QuestData)
MH_RECORD_JSON(LoanData)
MH_RECORD_JSON(RoomData)
MH_RECORD_JSON(UpgradeObjectData)
MH_RECORD_JSON(EmployeeData)
MH_RECORD_JSON(WorldData)
#undef MH_RECORD_JSON

}  // namespace mh
