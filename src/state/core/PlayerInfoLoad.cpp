// PlayerInfo: loading a world's state and writing a restored copy.

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "core/QuestControl.h"
#include "core/SaveIO.h"
#include "core/SaveKeys.h"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"

namespace mh {

using plat::PlayerPrefs;
using SaveKeys::Key;

namespace {

// The worlds whose records the loaders scan: the event world alone while an
// event is played, else the saved worlds 0 to 4.
std::vector<int> RecordWorlds() {
    if (IngameEventManager::m_Playing) return {GlobalConfig::IE_SCENE_ID};
    std::vector<int> w;
    for (int i = 0; i < GlobalConfig::MAX_SCENE; ++i) w.push_back(i);
    return w;
}

// A save that shows play keeps its cash and its day, so a missing one there
// was lost, not a new game, and the player should hear of it. Bought levels or
// a later day show play; the last day's income is written with every day's
// end, so it shows a day that ended (a first day with purchases has no day
// key yet).
void ReportLostKeys(int n, int day, const std::vector<UpgradeObjectData>& objects) {
    const int bought =
        static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                       [n](const UpgradeObjectData& o) { return o.m_Scene == n; }));
    const bool dayEnded = PlayerPrefs::HasKey(Key("LastDayIncome", n));
    const std::string moneyKey = Key("TotalMoney", n), dayKey = Key("Day", n);
    if ((bought > 0 || day > 1 || dayEnded) && !PlayerPrefs::HasKey(moneyKey))
        plat::Log::Warning("saved " + moneyKey + " is missing from a played save (day " +
                           std::to_string(day) + ", " + std::to_string(bought) +
                           " bought levels); the cash reads as the starting amount");
    if (dayEnded && !PlayerPrefs::HasKey(dayKey))
        plat::Log::Warning("saved " + dayKey + " is missing from a save whose days have ended (" +
                           std::to_string(bought) + " bought levels); the world reads as day 1");
}

}  // namespace

void PlayerInfo::Load() {
    // 1. World and base stats.
    if (GameManager* gm = GameManager::Instance()) m_idScene = gm->m_idScene;
    const int n = m_idScene;
    m_arrBaseStats = BaseStatsSource::Get();

    // 2. Cash and lifetime income.
    m_BTotalMoney = SaveIO::ReadCash(Key("TotalMoney", n), Key("TotalMoneyUnit", n),
                                     GetBaseStats(BaseStats::BaseStartingMoney));
    m_BTotalMoney.FixNumber();
    m_BTotalMoneyIncome =
        SaveIO::ReadCash(Key("TotalMoneyIncome", n), Key("TotalMoneyIncomeUnit", n));
    m_BTotalMoneyIncome.FixNumber();
    m_TotalMoney = m_BTotalMoney.number;
    m_TotalMoneyUnit = m_BTotalMoney.units;
    m_TotalMoneyIncome = m_BTotalMoneyIncome.number;
    m_TotalMoneyIncomeUnit = m_BTotalMoneyIncome.units;

    // 3. Shared counters.
    m_TotalLight = PlayerPrefs::GetInt("TotalLight", 0);
    m_TotalDiamond = PlayerPrefs::GetInt("TotalDiamond", 0);
    m_LastLoginDay = PlayerPrefs::GetInt(KeyString::KEY_LAST_LOGIN_DAY, -1);
    m_FreeChestAvailable =
        PlayerPrefs::GetInt(KeyString::KEY_FREE_CHEST_AVAILABLE, GlobalConfig::FREE_CHEST_CAP);

    // 4. Daily reset by the device's local date.
    ResetFreeChestsOnNewDay();

    // 5. Chest keys and pity counters.
    m_KeyEpic = PlayerPrefs::GetInt(KeyString::KEY_KEY_EPIC, 0);
    m_KeyLegend = PlayerPrefs::GetInt(KeyString::KEY_KEY_LEGEND, 0);
    m_NumReachEpic = PlayerPrefs::GetInt(KeyString::KEY_REACH_EPIC, 10);
    m_NumReachLegend = PlayerPrefs::GetInt(KeyString::KEY_REACH_LEGEND, 10);

    // 6. Day, loan offer, last day's income.
    m_Day = SaveIO::ReadIntInRange(Key("Day", n), 1, 1, SaveIO::kMaxDay);
    // The offer index counts up from 0; a negative one indexes nothing.
    m_currIdInfoLoan = std::max(0, PlayerPrefs::GetInt(Key("LoanInfoID", n), 0));
    m_BLastDayIncome =
        SaveIO::ReadMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n), {}, true);
    m_BLastDayIncome.FixNumber();
    m_lastDayIncome = m_BLastDayIncome.number;
    m_lastDayIncomeUnit = m_BLastDayIncome.units;

    // 7. Incident levels.
    m_RobberLevel = PlayerPrefs::GetInt(Key("Robber", n), 0);
    m_ThiefLevel = PlayerPrefs::GetInt(Key("Thief", n), BaseStatInt(BaseStats::BaseThiefStrength));

    // 8, 9. Rooms collect their objects, which the quest table refers to.
    if (GameManager* gm = GameManager::Instance())
        for (RoomBase* r : gm->m_listRoom)
            if (r) r->Init();
    QuestControl* quests = QuestControl::Instance();
    if (quests) quests->StartLoadTask();
    const int linearCount = quests ? static_cast<int>(quests->m_listQuestInfo.size()) : 0;

    // 10. Records.
    StartLoadDayIncome();
    GetAllRoomData();
    GetAllUpgradeObjectLevel();
    GetAllEmployeeData();
    GetAllLoanData();
    GetAllCardData();
    if (!IngameEventManager::m_Playing) ReportLostKeys(n, m_Day, m_UpgradeObjects);

    // 11. Research and quests.
    m_TechUpgrading = PlayerPrefs::GetInt("TechUpgrading", -1);
    m_TechUpgradingTime = PlayerPrefs::GetString("TechUpgradingTime", "0");
    m_TechLevels.clear();
    for (int id = 0; id < kTechLevels; ++id)
        m_TechLevels.push_back(PlayerPrefs::GetInt(Key("UpgradeTech", id), 0));
    LoadLinearQuests(n, linearCount, m_QuestInfos, m_QuestProgress);
    LoadRandomQuests(n, m_QuestRandomInfos, m_QuestRandomProgress, m_QuestRandomProgressUnit);
    m_CurrentQuests = LoadQuestSlots(n, IngameEventManager::m_Playing, linearCount,
                                     MissingQuestSlot::StartingSlots);

    // 12. The other worlds and the event.
    const int robberBase = BaseStatInt(BaseStats::BaseRobberStrength);
    const int thiefBase = BaseStatInt(BaseStats::BaseThiefStrength);
    m_World2Data.Load(2, robberBase, thiefBase);
    m_World3Data.Load(3, robberBase, thiefBase);
    m_World4Data.Load(4, robberBase, thiefBase);
    LoadIngameEvent();
    // The free event tokens keep a date of their own (the whole local date).
    m_IngameEvent.ResetFreeTokensOnNewDate();

    // 13. Identity.
    m_UserAvatar =
        SaveIO::ReadIntInRange(KeyString::KEY_USER_AVATAR, 2, 0, GlobalConfig::MAX_CARD_ID - 1);
    m_UserName = SaveIO::ReadName(KeyString::KEY_USER_NAME, GetDefaultUserName());

    // 14. The cloud start-up.
    InitCallback();
}

void PlayerInfo::StartLoadDayIncome() {
    const int n = m_idScene;
    m_arrDayIncomeByRoom.fill(BigNumber(0, 0));
    m_arrDayIncomeByRoomSaved.fill(BigNumber(0, 0));
    for (const auto& src : SaveKeys::kDayIncomeSources)
        m_arrDayIncomeByRoomSaved[ToInt(src.kind)] = SaveIO::ReadMoney(
            Key("dayIncomeBy", src.source, n), Key("dayIncomeBy", src.source, "Unit", n), {}, true);
    m_arrDayIncomeByRoomSaved[ToInt(TypeEarning::UseMoney_Wage)] =
        SaveIO::ReadMoney(Key("m_DayWage", n), Key("m_DayWageUnit", n), {}, true);
}

void PlayerInfo::GetAllRoomData() {
    m_Rooms.clear();
    for (int w : RecordWorlds()) LoadRoomRecords(w, m_Rooms);
}

void PlayerInfo::GetAllUpgradeObjectLevel() {
    m_UpgradeObjects.clear();
    for (int w : RecordWorlds()) LoadUpgradeObjectRecords(w, m_UpgradeObjects);
}

void PlayerInfo::GetAllEmployeeData() {
    m_Employees.clear();
    for (int w : RecordWorlds()) LoadEmployeeRecords(w, m_Employees);
}

void PlayerInfo::GetAllLoanData() {
    m_LoanAccepts.clear();
    // Loans are taken on the day they are written; a long-played world has
    // days past the old 200-day scan, and those loans were paid for.
    const int limit = LoanDayLimit(m_Day);
    for (int w = 0; w < GlobalConfig::MAX_SCENE; ++w) LoadLoanRecords(w, limit, m_LoanAccepts);
}

void PlayerInfo::GetAllCardData() {
    m_CardInfos = CardInfo::InIdOrder({});
    for (CardInfo& c : m_CardInfos) c.Load();
}

void PlayerInfo::LoadIngameEvent() {
    const auto& config = IngameEventManager::m_CurrentEventConfig;
    if (!config) return;
    std::vector<int> cards;
    for (const Card& c : config->m_CardAvailable) cards.push_back(c.m_Id);
    m_IngameEvent = IngameEventData{};
    m_IngameEvent.m_BaseRobberLevel = BaseStatInt(BaseStats::BaseRobberStrength);
    m_IngameEvent.m_BaseThiefLevel = BaseStatInt(BaseStats::BaseThiefStrength);
    m_IngameEvent.Init(GlobalConfig::IE_SCENE_ID, config->m_Name, config->m_StartDate.DayStart(),
                       config->m_EndDate.DayStart(), std::move(cards));
    m_IngameEvent.Load();
}

void PlayerInfo::SaveToLocal() {
    const int n = 1;
    PlayerPrefs::SetFloat(Key("TotalMoney", n), static_cast<float>(m_TotalMoney));
    PlayerPrefs::SetFloat(Key("TotalMoneyIncome", n), static_cast<float>(m_TotalMoneyIncome));
    PlayerPrefs::SetInt(Key("TotalMoneyUnit", n), m_TotalMoneyUnit);
    PlayerPrefs::SetInt(Key("TotalMoneyIncomeUnit", n), m_TotalMoneyIncomeUnit);
    PlayerPrefs::SetInt("TotalLight", m_TotalLight);
    PlayerPrefs::SetInt("TotalDiamond", m_TotalDiamond);
    PlayerPrefs::SetInt(Key("Day", n), m_Day);
    PlayerPrefs::SetInt(Key("LoanInfoID", n), m_currIdInfoLoan);
    SaveIO::WriteMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n), m_lastDayIncome,
                       m_lastDayIncomeUnit);
    PlayerPrefs::SetInt("TechUpgrading", m_TechUpgrading);
    PlayerPrefs::SetString("TechUpgradingTime", m_TechUpgradingTime);
    PlayerPrefs::SetInt(Key("Robber", n), m_RobberLevel);
    PlayerPrefs::SetInt(Key("Thief", n), m_ThiefLevel);
    PlayerPrefs::SetInt(KeyString::KEY_KEY_EPIC, m_KeyEpic);
    PlayerPrefs::SetInt(KeyString::KEY_KEY_LEGEND, m_KeyLegend);
    PlayerPrefs::SetInt(KeyString::KEY_REACH_EPIC, m_NumReachEpic);
    PlayerPrefs::SetInt(KeyString::KEY_REACH_LEGEND, m_NumReachLegend);
    PlayerPrefs::SetInt(KeyString::KEY_LAST_LOGIN_DAY, m_LastLoginDay);
    PlayerPrefs::SetInt(KeyString::KEY_FREE_CHEST_AVAILABLE, m_FreeChestAvailable);

    // Only card ids of the catalogue have a key.
    for (CardInfo& c : m_CardInfos)
        if (c.m_Id >= 1 && c.m_Id <= GlobalConfig::MAX_CARD_ID) c.Save();

    // The copy's records replace the stored ones. Only levels above 1,
    // unlocked rooms, hired staff and open loans have records, so a stored
    // key the copy has no record for must go, or the two states would mix.
    // Days from a copy are clamped before the step past them, so no sum overflows.
    int loanDays = std::clamp(m_Day, 0, SaveIO::kMaxDay) + 1;
    for (const LoanData& l : m_LoanAccepts)
        loanDays = std::max(loanDays, std::clamp(l.m_day, 0, SaveIO::kMaxDay) + 1);
    const int loanLimit = LoanDayLimit(loanDays);
    for (int w = 0; w < GlobalConfig::MAX_SCENE; ++w) {
        DeleteRecordKeys(w);
        DeleteLoanKeys(w, loanLimit);
    }
    for (const UpgradeObjectData& r : m_UpgradeObjects) r.Save();
    for (const RoomData& r : m_Rooms) r.Save();
    for (const EmployeeData& r : m_Employees) r.Save();

    for (size_t id = 0; id < m_TechLevels.size(); ++id)
        PlayerPrefs::SetInt(Key("UpgradeTech", id), m_TechLevels[id]);
    for (const LoanData& l : m_LoanAccepts) l.SaveToPrep();

    SaveLinearQuests(n, m_QuestInfos, &m_QuestProgress);
    SaveRandomQuests(n, m_QuestRandomInfos, m_QuestRandomProgress, m_QuestRandomProgressUnit);
    SaveQuestSlots(n, m_CurrentQuests);

    SaveWorldToLocal(m_World2Data, 2);
    SaveWorldToLocal(m_World3Data, 3);
    SaveWorldToLocal(m_World4Data, 4);
    m_IngameEvent.SaveToLocal();

    PlayerPrefs::SetString(KeyString::KEY_USER_NAME, m_UserName);
    PlayerPrefs::SetInt(KeyString::KEY_USER_AVATAR, m_UserAvatar);
}

void PlayerInfo::SaveWorldToLocal(const WorldData& worldData, int scene) {
    const WorldData& d = worldData;
    const int n = scene;
    // The counters go too: the copy carries them, and a new device would
    // otherwise restart every linear quest of the world at 0.
    SaveLinearQuests(n, d.m_QuestInfos, &d.m_QuestProgress);
    SaveRandomQuests(n, d.m_QuestRandomInfos, d.m_QuestRandomProgress, d.m_QuestRandomProgressUnit);
    SaveQuestSlots(n, d.m_CurrentQuests);
    PlayerPrefs::SetFloat(Key("TotalMoney", n), static_cast<float>(d.m_TotalMoney));
    PlayerPrefs::SetInt(Key("TotalMoneyUnit", n), d.m_TotalMoneyUnit);
    PlayerPrefs::SetFloat(Key("TotalMoneyIncome", n), static_cast<float>(d.m_TotalMoneyIncome));
    PlayerPrefs::SetInt(Key("TotalMoneyIncomeUnit", n), d.m_TotalMoneyIncomeUnit);
    PlayerPrefs::SetInt(Key("Day", n), d.m_Day);
    PlayerPrefs::SetInt(Key("Robber", n), d.m_RobberLevel);
    PlayerPrefs::SetInt(Key("Thief", n), d.m_ThiefLevel);
    PlayerPrefs::SetInt(Key("LoanInfoID", n), d.m_currIdInfoLoan);
    SaveIO::WriteMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n), d.m_lastDayIncome,
                       d.m_lastDayIncomeUnit);
}

}  // namespace mh
