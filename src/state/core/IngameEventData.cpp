/*
 * Holds the state of the event world and moves it between memory and the player preferences. Init
 * gives the record its event and starting values, and Load then lets stored values replace them,
 * so Init has to come first. The small setters write their own key at once, while SaveToLocal
 * writes the whole record and ResetData removes the keys and puts memory back to the start. Keys
 * come in three kinds: by world number, by event name, and plain ones shared by successive events,
 * which is why a reset is needed between events.
 */
#include "core/IngameEventData.h"

#include <algorithm>
#include <string_view>

#include "core/EventManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/JsonFields.h"
#include "core/KeyString.h"
#include "core/SaveIO.h"
#include "core/SaveKeys.h"
#include "platform/DateText.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"

namespace mh {

using plat::PlayerPrefs;
using SaveKeys::Key;

namespace {

constexpr int kStartCash = 500;
constexpr int kStartTokens = 30;

// The per-world keys of one world that hold no record: economy, quest
// counters, incident and offer flags, timers, the map target and safe boxes.
// "CheckTutWorldMap" + n is a tutorial flag and stays.
void DeleteWorldScalars(int n) {
    // A new per-world key has to be listed here too, or its value outlives ResetData. The names
    // must be spelled as they are where the values are written, because deleting a name that
    // differs removes nothing useful.
    static constexpr std::string_view kWorldKeys[] = {"TotalMoney",
                                                      "TotalMoneyUnit",
                                                      "TotalMoneyIncome",
                                                      "TotalMoneyIncomeUnit",
                                                      "Day",
                                                      "LoanInfoID",
                                                      "LastDayIncome",
                                                      "LastDayIncomeUnit",
                                                      "Robber",
                                                      "Thief",
                                                      "m_DayWage",
                                                      "m_DayWageUnit",
                                                      "TimeQuit",
                                                      "CheckVipLoan",
                                                      "CheckRobbery",
                                                      "NumRobbery",
                                                      "NumRobberyLose",
                                                      "watch_ads_at_",
                                                      "SaleOff",
                                                      "ManagerPack",
                                                      "StarterPack",
                                                      "TimeSaleOff",
                                                      "TimeManagerPack",
                                                      "TimeStarterPack",
                                                      "MaxTarget",
                                                      "MaxTargetUnit",
                                                      "CurUpgrade",
                                                      "MaxUpgrade"};
    for (std::string_view k : kWorldKeys) PlayerPrefs::DeleteKey(Key(k, n));
    // Each income source has two keys, the amount and its unit; leaving one behind would pair an
    // old unit with a new amount.
    for (const auto& src : SaveKeys::kDayIncomeSources) {
        PlayerPrefs::DeleteKey(Key("dayIncomeBy", src.source, n));
        PlayerPrefs::DeleteKey(Key("dayIncomeBy", src.source, "Unit", n));
    }
    for (int i = 0; i < GlobalConfig::MAX_QUEST_RANDOM_TYPE; ++i)
        for (std::string_view k : {"QR", "QRP", "QRPU", "TargetQuestRd", "TargetQuestRdUnit"})
            PlayerPrefs::DeleteKey(Key(k, i, n));
    for (int box = 0; box < SaveRanges::kSafeBoxes; ++box) {
        PlayerPrefs::DeleteKey(Key("SaveEmpty", box, n));
        PlayerPrefs::DeleteKey(Key("SaveDay", box, n));
    }
}

}  // namespace

// Sets memory and touches no stored value. The scene and event name given here form the keys that
// Load, Join and ResetData use, and the card list decides which cards Load takes in.
void IngameEventData::Init(int scene, std::string eventName, std::int64_t startDate,
                           std::int64_t endDate, std::vector<int> cards) {
    m_Scene = scene;
    m_EventName = std::move(eventName);
    m_StartDate = startDate;
    m_EndDate = endDate;
    m_CardForEvent = std::move(cards);
    SetStartingValues();
}

// Covers the values that Init and ResetData share. Total income, last day's income, robber and
// thief levels, card pieces and free tokens are not among them; ResetData sets those itself.
void IngameEventData::SetStartingValues() {
    m_TotalMoney = kStartCash;
    m_TotalMoneyUnit = 0;
    m_Day = 1;
    m_Light = 0;
    m_Joined = 0;
    m_RewardClaimed = 0;
    m_RNGMachineLevel = 1;
    m_Token = kStartTokens;
}

void IngameEventData::Load() {
    const int n = m_Scene;
    // The amount already in the record is handed over as the fallback, so right after Init a world
    // with no stored cash begins with 500.
    BigNumber cash = SaveIO::ReadCash(Key("TotalMoney", n), Key("TotalMoneyUnit", n),
                                      BigNumber(m_TotalMoney, m_TotalMoneyUnit));
    BigNumber income = SaveIO::ReadCash(Key("TotalMoneyIncome", n), Key("TotalMoneyIncomeUnit", n));
    BigNumber last = SaveIO::ReadMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n));
    m_TotalMoney = cash.number;
    m_TotalMoneyUnit = cash.units;
    m_TotalMoneyIncome = income.number;
    m_TotalMoneyIncomeUnit = income.units;
    // The day is held between 1 and kMaxDay, whatever number was stored.
    m_Day = SaveIO::ReadIntInRange(Key("Day", n), m_Day, 1, SaveIO::kMaxDay);
    m_LastDayIncome = last.number;
    m_LastDayIncomeUnit = last.units;
    m_RobberLevel = PlayerPrefs::GetInt(Key("Robber", n), m_BaseRobberLevel);
    m_ThiefLevel = PlayerPrefs::GetInt(Key("Thief", n), m_BaseThiefLevel);

    // These two flags are stored per event name, so an event with another name does not inherit
    // them.
    m_Joined = PlayerPrefs::GetInt(Key(KeyString::KEY_IE_JOINED, m_EventName), m_Joined);
    m_RewardClaimed =
        PlayerPrefs::GetInt(Key(KeyString::KEY_IE_REWARD_CLAIMED, m_EventName), m_RewardClaimed);
    m_CardPiece = PlayerPrefs::GetInt(KeyString::KEY_IE_CARD_PIECE, m_CardPiece);
    m_RNGMachineLevel = PlayerPrefs::GetInt(KeyString::KEY_IE_RNG_MACHINE_LEVEL, m_RNGMachineLevel);
    m_Token = PlayerPrefs::GetInt(KeyString::KEY_IE_TOKEN, m_Token);
    // With no stored count the full allowance is given, not the value held in memory.
    m_FreeTokenAvailable = PlayerPrefs::GetInt(KeyString::KEY_IE_FREE_TOKEN_AVAILABLE,
                                               GlobalConfig::IE_FREE_TOKEN_CAP);
    m_Light = PlayerPrefs::GetInt(KeyString::KEY_IE_LIGHT, m_Light);

    // Rebuilt with exactly IE_TECH_COUNT entries, 0 for a level that was not stored. GetTechLevel
    // and SetTechLevel take their valid ids from this size, so before Load no id is valid.
    m_TechLevels.clear();
    for (int i = 0; i < GlobalConfig::IE_TECH_COUNT; ++i)
        m_TechLevels.push_back(PlayerPrefs::GetInt(Key(KeyString::KEY_IE_TECH_LEVEL, i), 0));
    LoadLinearQuests(n, GlobalConfig::IE_MAX_QUEST, m_QuestInfos, m_QuestProgress);
    m_CurrentQuests = LoadQuestSlots(n, IngameEventManager::m_Playing, GlobalConfig::IE_MAX_QUEST,
                                     MissingQuestSlot::LeaveOut);

    m_CardInfos.clear();
    // Walking the ids instead of the event's list puts the cards in rising order, once each, and
    // drops ids out of range: a list of 7, 3, 3, 0 gives cards 3 and 7 when MAX_CARD_ID is at
    // least 7.
    for (int id = 1; id <= GlobalConfig::MAX_CARD_ID; ++id) {
        if (std::find(m_CardForEvent.begin(), m_CardForEvent.end(), id) == m_CardForEvent.end())
            continue;
        IECardInfo card;
        // The id must be set before Load, because the card's key is built from it.
        card.m_Id = id;
        card.Load();
        m_CardInfos.push_back(card);
    }

    // Emptied first, so that a second Load cannot leave rows of the one before.
    m_UpgradeObjects.clear();
    m_Rooms.clear();
    m_Employees.clear();
    LoadUpgradeObjectRecords(n, m_UpgradeObjects);
    LoadRoomRecords(n, m_Rooms);
    LoadEmployeeRecords(n, m_Employees);
}

void IngameEventData::Join() {
    m_Joined = 1;
    PlayerPrefs::SetInt(Key(KeyString::KEY_IE_JOINED, m_EventName), 1);
}

void IngameEventData::ClaimReward() {
    m_RewardClaimed = 1;
    PlayerPrefs::SetInt(Key(KeyString::KEY_IE_REWARD_CLAIMED, m_EventName), 1);
}

// A negative num spends: 30 tokens with -10 leaves 20. The balance is for the caller to check
// beforehand. The new amount is stored before the event fires, so a listener finds memory and
// preferences in agreement; AddLight and AddCardPiece keep the same order.
void IngameEventData::AddToken(int num) {
    m_Token += num;
    PlayerPrefs::SetInt(KeyString::KEY_IE_TOKEN, m_Token);
    EventManager::TriggerEvent(GameEvents::UpdateTextIEToken);
}

void IngameEventData::AddLight(int num) {
    m_Light += num;
    PlayerPrefs::SetInt(KeyString::KEY_IE_LIGHT, m_Light);
    EventManager::TriggerEvent(GameEvents::UpdateTextLight);
}

void IngameEventData::AddCardPiece(int num) {
    m_CardPiece += num;
    PlayerPrefs::SetInt(KeyString::KEY_IE_CARD_PIECE, m_CardPiece);
    EventManager::TriggerEvent(GameEvents::UpdateTextCardPiece);
}

// The caller must first see that m_FreeTokenAvailable is above 0. Unlike AddToken, this fires no
// event, so a display has to be refreshed by whoever calls it.
void IngameEventData::ConsumeFreeToken() {
    --m_FreeTokenAvailable;
    PlayerPrefs::SetInt(KeyString::KEY_IE_FREE_TOKEN_AVAILABLE, m_FreeTokenAvailable);
}

bool IngameEventData::ResetFreeTokensOnNewDate() {
    const auto d = plat::DateText::ToCivil(plat::WallClock::LocalNowMs());
    // Packs the local date into one number that differs for each day: year 2000, month 3, day 7
    // gives 20000307.
    const int today = d.year * 10000 + d.month * 100 + d.day;
    // A date that was never stored reads as 0, which no real day equals, so the first call grants
    // the tokens.
    if (PlayerPrefs::GetInt(KeyString::KEY_IE_FREE_TOKEN_DATE, 0) == today) return false;
    PlayerPrefs::SetInt(KeyString::KEY_IE_FREE_TOKEN_DATE, today);
    // Set to the cap, not added to, so tokens left from the day before do not pile up.
    m_FreeTokenAvailable = GlobalConfig::IE_FREE_TOKEN_CAP;
    PlayerPrefs::SetInt(KeyString::KEY_IE_FREE_TOKEN_AVAILABLE, m_FreeTokenAvailable);
    return true;
}

void IngameEventData::LevelUpMachine(int num) {
    m_RNGMachineLevel += num;
    PlayerPrefs::SetInt(KeyString::KEY_IE_RNG_MACHINE_LEVEL, m_RNGMachineLevel);
    // Announces task progress, not a changed text as the token, light and piece setters do.
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
}

int IngameEventData::GetTechLevel(int id) const {
    // An unknown id, or a list not loaded yet, counts as level 0.
    return id >= 0 && id < static_cast<int>(m_TechLevels.size()) ? m_TechLevels[id] : 0;
}

void IngameEventData::SetTechLevel(int id, int level) {
    // An id outside the list is ignored and stores nothing, which keeps out keys that Load would
    // not read back. After ResetData the list is empty, so Load must run again before a level can
    // be set.
    if (id < 0 || id >= static_cast<int>(m_TechLevels.size())) return;
    m_TechLevels[id] = level;
    PlayerPrefs::SetInt(Key(KeyString::KEY_IE_TECH_LEVEL, id), level);
}

// Clears the stored keys and the matching memory together; if old values stayed in memory, the
// next SaveToLocal would write them back. Scene, event name, dates and card list are kept, since
// the keys to delete are built from the first two. The stored day of the last free-token refill
// stays as well.
void IngameEventData::ResetData() {
    const int n = m_Scene;
    // Every per-world key of the event world goes, not only those the record
    // holds: a quit time, a robbery day or a quest target left behind would
    // carry into the next event.
    DeleteWorldScalars(n);
    for (std::string_view k : {KeyString::KEY_IE_JOINED, KeyString::KEY_IE_REWARD_CLAIMED})
        PlayerPrefs::DeleteKey(Key(k, m_EventName));
    for (std::string_view k :
         {KeyString::KEY_IE_CARD_PIECE, KeyString::KEY_IE_RNG_MACHINE_LEVEL,
          KeyString::KEY_IE_TOKEN, KeyString::KEY_IE_FREE_TOKEN_AVAILABLE, KeyString::KEY_IE_LIGHT})
        PlayerPrefs::DeleteKey(k);

    SetStartingValues();
    m_TotalMoneyIncome = 0;
    m_TotalMoneyIncomeUnit = 0;
    m_LastDayIncome = 0;
    m_LastDayIncomeUnit = 0;
    // The same base levels that Load falls back to when the keys are gone, so memory and a fresh
    // Load agree.
    m_RobberLevel = m_BaseRobberLevel;
    m_ThiefLevel = m_BaseThiefLevel;
    m_CardPiece = 0;
    m_FreeTokenAvailable = GlobalConfig::IE_FREE_TOKEN_CAP;

    for (int i = 0; i < GlobalConfig::IE_TECH_COUNT; ++i)
        PlayerPrefs::DeleteKey(Key(KeyString::KEY_IE_TECH_LEVEL, i));
    // Left empty rather than filled with zeros; the next Load builds the entries again.
    m_TechLevels.clear();
    for (int i = 0; i < GlobalConfig::IE_MAX_QUEST; ++i) {
        PlayerPrefs::DeleteKey(Key("Q", i, n));
        PlayerPrefs::DeleteKey(Key("QP", i, n));
    }
    m_QuestInfos.clear();
    // A quest slot is spread over three keys, which have to go together so that no half-filled
    // slot is left to load.
    for (int slot = 0; slot < GlobalConfig::MAX_CURRENT_QUEST; ++slot)
        for (std::string_view k : {"Id", "IsRandom", "Type"})
            PlayerPrefs::DeleteKey(Key("CQ", slot, n, k));
    m_CurrentQuests.clear();
    // Goes through every id up to MAX_CARD_ID, not just this event's cards, so a rank stored for a
    // card outside the present list is removed too.
    for (int id = 1; id <= GlobalConfig::MAX_CARD_ID; ++id)
        PlayerPrefs::DeleteKey(Key(KeyString::KEY_IE_CARD_DATA, id));
    m_CardInfos.clear();
    DeleteRecordKeys(n);
    DeleteLoanKeys(n, GlobalConfig::MAX_DAY);
    m_UpgradeObjects.clear();
    m_Rooms.clear();
    m_Employees.clear();
}

void IngameEventData::SaveToLocal() const {
    // A record without an event (none was selected) would write a day 0 and
    // no tokens over the next event's defaults.
    if (m_EventName.empty()) return;
    // The world number is the constant here, while Load uses m_Scene; Load finds these values when
    // m_Scene holds that same number.
    const int n = GlobalConfig::IE_SCENE_ID;
    SaveIO::WriteMoney(Key("TotalMoney", n), Key("TotalMoneyUnit", n), m_TotalMoney,
                       m_TotalMoneyUnit);
    SaveIO::WriteMoney(Key("TotalMoneyIncome", n), Key("TotalMoneyIncomeUnit", n),
                       m_TotalMoneyIncome, m_TotalMoneyIncomeUnit);
    PlayerPrefs::SetInt(Key("Day", n), m_Day);
    SaveIO::WriteMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n), m_LastDayIncome,
                       m_LastDayIncomeUnit);
    PlayerPrefs::SetInt(Key("Robber", n), m_RobberLevel);
    PlayerPrefs::SetInt(Key("Thief", n), m_ThiefLevel);

    PlayerPrefs::SetInt(Key(KeyString::KEY_IE_JOINED, m_EventName), m_Joined);
    PlayerPrefs::SetInt(Key(KeyString::KEY_IE_REWARD_CLAIMED, m_EventName), m_RewardClaimed);
    PlayerPrefs::SetInt(KeyString::KEY_IE_CARD_PIECE, m_CardPiece);
    PlayerPrefs::SetInt(KeyString::KEY_IE_RNG_MACHINE_LEVEL, m_RNGMachineLevel);
    PlayerPrefs::SetInt(KeyString::KEY_IE_TOKEN, m_Token);
    PlayerPrefs::SetInt(KeyString::KEY_IE_FREE_TOKEN_AVAILABLE, m_FreeTokenAvailable);
    PlayerPrefs::SetInt(KeyString::KEY_IE_LIGHT, m_Light);
    // Writes as many levels as the list holds. An empty list leaves the stored levels as they are.
    for (size_t i = 0; i < m_TechLevels.size(); ++i)
        PlayerPrefs::SetInt(Key(KeyString::KEY_IE_TECH_LEVEL, i), m_TechLevels[i]);

    // The records replace the event world's, as the copy's lists replace the
    // phone's.
    DeleteRecordKeys(n);
    // Runs after the old record keys are deleted, so an object, room or employee without a row
    // here ends up with no stored record. Each row is rebuilt with world n, the same number the
    // deletion used.
    for (const auto& r : m_UpgradeObjects)
        UpgradeObjectData{r.m_UpgradeName, r.m_Id, n, r.m_Level}.Save();
    for (const auto& r : m_Rooms) RoomData{r.m_RoomType, n, r.m_Unlocked, r.m_AssignedCard}.Save();
    for (const auto& r : m_Employees) EmployeeData{r.m_Type, r.m_Id, n, r.m_Hire}.Save();

    SaveLinearQuests(n, m_QuestInfos, &m_QuestProgress);
    SaveQuestSlots(n, m_CurrentQuests);
    // Ids outside 1 to MAX_CARD_ID are passed over, because neither Load nor ResetData would reach
    // the keys they would create.
    for (IECardInfo card : m_CardInfos)
        if (card.m_Id >= 1 && card.m_Id <= GlobalConfig::MAX_CARD_ID) card.Save();
}

// ---- JSON -----------------------------------------------------------------------------

void to_json(nlohmann::ordered_json& j, const IngameEventData& r) {
    // Fields are kept in the order they are written, as ordered_json does not sort its keys.
    j = JsonFields::WriteFields(r);
}

void from_json(const nlohmann::json& j, IngameEventData& r) {
    // Fills the record in memory alone; SaveToLocal has to follow before the preferences hold the
    // values.
    JsonFields::ReadFields(j, r);
}

}  // namespace mh
