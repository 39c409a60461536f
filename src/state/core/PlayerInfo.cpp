/*
 * Keeps the player's progress in memory and writes changes through to the preferences, under keys
 * that carry the world number where the value belongs to one world. Earnings and spending run
 * through SaveMoney, which updates the balance, the running day's table and the random-quest
 * counters; SaveDailyInfo later closes the day by moving that table into the saved one, from which
 * the last-day getters answer. Rooms, staff, upgraded objects and loans are lists searched by a
 * compound key, and their setters append a record when none matches. Events are fired after the
 * new values are in place.
 */
#include "core/PlayerInfo.h"

#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/KeyString.h"
#include "core/QuestControl.h"
#include "core/SaveIO.h"
#include "core/SaveKeys.h"
#include "core/TimeControl.h"
#include "core/Wallet.h"
#include "platform/Application.h"
#include "platform/DateText.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"

namespace mh {

using plat::PlayerPrefs;
using SaveKeys::Key;

namespace {

// The random-quest counter an earning kind feeds, or -1.
int QuestSlotOf(TypeEarning type) {
    // Income_ByRoom has no counter and gives -1 like an unknown kind, so SaveMoney has to name it
    // to tell the two apart.
    switch (type) {
        case TypeEarning::Income_ByMoneyPrint:
            return ToInt(QuestRandomId::MoneyPrint);
        case TypeEarning::Income_ByCustomer:
            return ToInt(QuestRandomId::MoneyOffice);
        case TypeEarning::Income_ByFileAssessment:
            return ToInt(QuestRandomId::MoneyFile);
        case TypeEarning::Income_ByObjectEvaluation:
            return ToInt(QuestRandomId::MoneyObject);
        case TypeEarning::Income_ByVault:
            return ToInt(QuestRandomId::MoneyVault);
        case TypeEarning::Income_ByMoneyLaundry:
            return ToInt(QuestRandomId::MoneyLaundry);
        case TypeEarning::Income_ByOilRig:
            return ToInt(QuestRandomId::MoneyOilRig);
        case TypeEarning::Income_ByOilComplex:
            return ToInt(QuestRandomId::MoneyOilComplex);
        case TypeEarning::Income_ByCruise:
            return ToInt(QuestRandomId::MoneyCruise);
        default:
            return -1;
    }
}

// Guards the per-kind day tables wherever the index comes from a caller's kind.
bool InKindRange(int k) {
    return k >= 0 && k < PlayerInfo::kEarningKinds;
}

// Per-rarity field of the chest keys and pity counters (null for RARE and
// values outside the enumeration).
template <typename Self>
auto* RarityField(Self& self, CARD_RARITY r, bool pity) {
    // Self is deduced as const or not, so one body serves getters (const int*) and setters (int*).
    // The cast on the null gives all returns the one pointer type that auto* requires.
    if (r == CARD_RARITY::EPIC) return pity ? &self.m_NumReachEpic : &self.m_KeyEpic;
    if (r == CARD_RARITY::LEGEND) return pity ? &self.m_NumReachLegend : &self.m_KeyLegend;
    return static_cast<decltype(&self.m_KeyEpic)>(nullptr);
}

// Every rarity other than EPIC gets the LEGEND key, so call this only after RarityField has
// returned a field for the same rarity.
std::string_view RarityKey(CARD_RARITY r, bool pity) {
    if (r == CARD_RARITY::EPIC) return pity ? KeyString::KEY_REACH_EPIC : KeyString::KEY_KEY_EPIC;
    return pity ? KeyString::KEY_REACH_LEGEND : KeyString::KEY_KEY_LEGEND;
}

// The pointer leads into the list and is invalid once the list grows. An empty list is fine:
// front() stands inside decltype and is never run.
template <typename List, typename Match>
auto* FirstOf(List& list, Match match) {
    for (auto& r : list)
        if (match(r)) return &r;
    return static_cast<decltype(&list.front())>(nullptr);
}

}  // namespace

// The cast cuts toward zero, so a stat of 2.9 counts as 2.
int PlayerInfo::BaseStatInt(BaseStats type) const {
    return static_cast<int>(GetBaseStats(type).GetDoubleValue());
}

// ---- money and currencies ----------------------------------------------------------------

namespace {
PlayerInfo::MoneyObserver& TheMoneyObserver() {
    static PlayerInfo::MoneyObserver observer;
    return observer;
}
}  // namespace

// There is one observer at a time: a new one replaces the old, and an empty one turns the reports
// off, as SaveMoney tests it before the call.
void PlayerInfo::SetMoneyObserver(MoneyObserver observer) {
    TheMoneyObserver() = std::move(observer);
}

void PlayerInfo::SaveMoney(BigNumber valueEarn, TypeEarning typeEarning) {
    BigNumber credited = valueEarn;
    const int slot = QuestSlotOf(typeEarning);
    // Three groups: the first counts as lifetime income at face value, the second moves only the
    // balance and the day's table, and the default group is first put through Wallet::Credited.
    // Amounts are added throughout, so spending has to come in negative.
    switch (typeEarning) {
        case TypeEarning::Income_VipLoan:
        case TypeEarning::Income_ByIEMachine:
            m_BTotalMoneyIncome.Add(credited);
            break;
        case TypeEarning::UseMoney_Wage:
        case TypeEarning::Income_ByAds:
        case TypeEarning::Income_X2Money_ByAds:
        case TypeEarning::UseMoney:
            break;
        default:
            if (typeEarning != TypeEarning::Income_ByRoom && slot < 0) {
                credited = BigNumber();  // a kind outside the enumeration credits nothing
                break;
            }
            // From here on the credited amount replaces the raw one, so the balance, lifetime
            // income, day table, quest counter and observer agree on one figure.
            credited = Wallet::Credited(valueEarn, typeEarning);
            m_BTotalMoneyIncome.Add(credited);
            if (slot >= 0) {
                AddRandomQuestProgress(static_cast<QuestRandomId>(slot), credited);
                EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
            }
            break;
    }
    // Spending and wages are booked here too; SaveDailyInfo later takes the day's wage from this
    // table.
    if (InKindRange(ToInt(typeEarning))) m_arrDayIncomeByRoom[ToInt(typeEarning)].Add(credited);
    // Called before the balance moves, with the amount as credited, not as later cut at zero. An
    // observer that reads the balance sees the old one.
    if (const MoneyObserver& observe = TheMoneyObserver()) observe(typeEarning, credited);
    m_BTotalMoney.Add(credited);
    // The balance never goes below zero: 3 in cash and -5 spent leaves 0, not -2.
    if (!m_BTotalMoney.IsBiggerThan(m_BNumberZero)) m_BTotalMoney = BigNumber(0, 0);
    // The cash is kept in normal form here, by its writer, so no reader (the
    // money label) has to normalise it.
    m_BTotalMoney.FixNumber();
    // The keys carry the loaded world, so each world has its own cash and lifetime income.
    const int n = LoadedWorld();
    SaveIO::WriteMoney(Key("TotalMoney", n), Key("TotalMoneyUnit", n), m_BTotalMoney.number,
                       m_BTotalMoney.units);
    SaveIO::WriteMoney(Key("TotalMoneyIncome", n), Key("TotalMoneyIncomeUnit", n),
                       m_BTotalMoneyIncome.number, m_BTotalMoneyIncome.units);
    // These plain fields repeat the two big numbers as mantissa and unit. They are copied after
    // FixNumber so that they equal what was just stored.
    m_TotalMoney = m_BTotalMoney.number;
    m_TotalMoneyUnit = m_BTotalMoney.units;
    m_TotalMoneyIncome = m_BTotalMoneyIncome.number;
    m_TotalMoneyIncomeUnit = m_BTotalMoneyIncome.units;
    EventManager::TriggerEvent(GameEvents::UpdateTextCoin);
}

// The value is a change, not a new total, and is negative when light is spent. The key has no
// world number, so the worlds share one total.
void PlayerInfo::SaveLight(int value) {
    m_TotalLight += value;
    PlayerPrefs::SetInt("TotalLight", m_TotalLight);
    EventManager::TriggerEvent(GameEvents::UpdateTextLight);
}

namespace {

PlayerInfo::DiamondObserver& TheDiamondObserver() {
    static PlayerInfo::DiamondObserver observer;
    return observer;
}

}  // namespace

void PlayerInfo::SetDiamondObserver(DiamondObserver observer) {
    TheDiamondObserver() = std::move(observer);
}

// The value is a change here too. The observer gets that change after the total has moved, whereas
// the money observer is called before.
void PlayerInfo::SaveDiamond(int value) {
    m_TotalDiamond += value;
    if (const DiamondObserver& observe = TheDiamondObserver()) observe(value);
    PlayerPrefs::SetInt("TotalDiamond", m_TotalDiamond);
    EventManager::TriggerEvent(GameEvents::UpdateTextDiamond);
}

BigNumber PlayerInfo::GetBaseStats(BaseStats type) const {
    const int i = ToInt(type);
    if (i < 0 || i >= static_cast<int>(m_arrBaseStats.size())) return BigNumber();
    return m_arrBaseStats[static_cast<size_t>(i)];
}

// Returns a reference, so a kind out of range needs a zero that outlives the call. The table read
// is the running day's, which SaveDailyInfo clears.
const BigNumber& PlayerInfo::GetDayIncomeByRoom(TypeEarning type) const {
    static const BigNumber kZero;
    return InKindRange(ToInt(type)) ? m_arrDayIncomeByRoom[ToInt(type)] : kZero;
}

// The nine kinds here are the same nine that QuestSlotOf maps, so a new earning room needs a case
// in both. Rooms that earn nothing give no kind.
std::optional<TypeEarning> EarningOfRoom(ROOM_TYPE type) {
    switch (type) {
        case ROOM_TYPE::MoneyPrint:
            return TypeEarning::Income_ByMoneyPrint;
        case ROOM_TYPE::Customers:
            return TypeEarning::Income_ByCustomer;
        case ROOM_TYPE::FileAssessment:
            return TypeEarning::Income_ByFileAssessment;
        case ROOM_TYPE::ObjectEvaluation:
            return TypeEarning::Income_ByObjectEvaluation;
        case ROOM_TYPE::Vault:
            return TypeEarning::Income_ByVault;
        case ROOM_TYPE::MoneyLaundry:
            return TypeEarning::Income_ByMoneyLaundry;
        case ROOM_TYPE::OilRig:
            return TypeEarning::Income_ByOilRig;
        case ROOM_TYPE::OilComplex:
            return TypeEarning::Income_ByOilComplex;
        case ROOM_TYPE::Cruise:
            return TypeEarning::Income_ByCruise;
        default:
            return std::nullopt;
    }
}

// Reads the saved table, so this is the income of the last closed day; GetDayIncomeByRoom gives
// the day still running.
BigNumber PlayerInfo::GetRoomIncome(ROOM_TYPE type) const {
    const std::optional<TypeEarning> kind = EarningOfRoom(type);
    return kind ? m_arrDayIncomeByRoomSaved[ToInt(*kind)] : BigNumber();
}

BigNumber PlayerInfo::GetLastDayWageCost() const {
    return m_arrDayIncomeByRoomSaved[ToInt(TypeEarning::UseMoney_Wage)];
}

// The wage is added because it is booked with its own sign: an income of 100 and a wage of -30
// give a profit of 70.
BigNumber PlayerInfo::GetLastDayProfit() const {
    BigNumber profit = m_BLastDayIncome;
    profit.Add(GetLastDayWageCost());
    return profit;
}

// Reads the stored keys and not the members, so it also answers for a world that is not loaded.
BigNumber PlayerInfo::GetDayEarnMoneyInScene(int idScene) const {
    BigNumber b = SaveIO::ReadMoney(Key("LastDayIncome", idScene),
                                    Key("LastDayIncomeUnit", idScene), {}, true);
    b.FixNumber();
    return b;
}

// ---- day --------------------------------------------------------------------------------

void PlayerInfo::SaveDay() {
    // The day stops at its cap rather than wrapping to a negative day.
    if (m_Day < SaveIO::kMaxDay) ++m_Day;
    PlayerPrefs::SetInt(Key("Day", LoadedWorld()), m_Day);
    SaveUserDataToCloud();
}

// Closes the running day: copies its table to memory and preferences as the last day, then starts
// an empty one.
void PlayerInfo::SaveDailyInfo() {
    const int n = LoadedWorld();
    BigNumber sum;
    for (const auto& src : SaveKeys::kDayIncomeSources) {
        const BigNumber& today = m_arrDayIncomeByRoom[ToInt(src.kind)];
        m_arrDayIncomeByRoomSaved[ToInt(src.kind)] = today;
        // Only the kinds in kDayIncomeSources enter the day's income; money booked under other
        // kinds is cleared below without being counted.
        sum.Add(today);
        SaveIO::WriteMoney(Key("dayIncomeBy", src.source, n),
                           Key("dayIncomeBy", src.source, "Unit", n), today.number, today.units);
    }
    // The wage is stored beside the sum and not added to it here, since GetLastDayProfit combines
    // the two.
    const BigNumber& wage = m_arrDayIncomeByRoom[ToInt(TypeEarning::UseMoney_Wage)];
    m_arrDayIncomeByRoomSaved[ToInt(TypeEarning::UseMoney_Wage)] = wage;
    SaveIO::WriteMoney(Key("m_DayWage", n), Key("m_DayWageUnit", n), wage.number, wage.units);
    SaveIO::WriteMoney(Key("LastDayIncome", n), Key("LastDayIncomeUnit", n), sum.number, sum.units);
    m_BLastDayIncome = sum;
    m_lastDayIncome = sum.number;
    m_lastDayIncomeUnit = sum.units;
    // Must stay last, because the references above read this table. It also means that a second
    // call with no earnings in between stores a day of zeros.
    for (BigNumber& b : m_arrDayIncomeByRoom) b = BigNumber(0, 0);
}

void PlayerInfo::SaveAssitantManager(int num) {
    PlayerPrefs::SetInt("AssitantManager", num);
}

// ---- chest keys and pity counters ----------------------------------------------------------

int PlayerInfo::GetKey(CARD_RARITY rarity) const {
    // RARE has no key field: its keys are the free chests, which the card manager counts. Without
    // a manager there are none.
    if (rarity == CARD_RARITY::RARE) {
        CardManager* cm = CardManager::Instance();
        return cm ? cm->GetFreeChest() : 0;
    }
    const int* f = RarityField(*this, rarity, false);
    return f ? *f : 0;
}

void PlayerInfo::UseKey(CARD_RARITY rarity, int amount) {
    if (int* f = RarityField(*this, rarity, false)) {
        *f -= amount;
        PlayerPrefs::SetInt(RarityKey(rarity, false), *f);
        return;
    }
    // For RARE the amount only has to be positive; one call uses one free chest, whatever the
    // number.
    if (rarity != CARD_RARITY::RARE || amount <= 0) return;
    if (CardManager* cm = CardManager::Instance()) cm->ConsumeFreeChest();
    --m_FreeChestAvailable;
    PlayerPrefs::SetInt(KeyString::KEY_FREE_CHEST_AVAILABLE, m_FreeChestAvailable);
}

bool PlayerInfo::ResetFreeChestsOnNewDay() {
    const plat::DateText::Civil today = plat::DateText::ToCivil(plat::WallClock::LocalNowMs());
    // Year, month and day get separate digits, so two different days never give the same number.
    const int date = today.year * 10000 + today.month * 100 + today.day;
    // The default of -1 marks a save without a full date and sends the test below to the day of
    // the month. With a full date, any difference counts as a new day.
    const int last = PlayerPrefs::GetInt(KeyString::KEY_LAST_LOGIN_DATE, -1);
    // Without the full date only the day of the month is known.
    const bool newDay = last > 0 ? last != date : m_LastLoginDay != today.day;
    if (newDay) {
        m_FreeChestAvailable = GlobalConfig::FREE_CHEST_CAP;
        PlayerPrefs::SetInt(KeyString::KEY_FREE_CHEST_AVAILABLE, m_FreeChestAvailable);
    }
    // The second half covers a save without a full date whose day of the month matches: no chests
    // are given, but the date is stored so that the next check can use it.
    if (newDay || last != date) {
        m_LastLoginDay = today.day;
        PlayerPrefs::SetInt(KeyString::KEY_LAST_LOGIN_DAY, m_LastLoginDay);
        PlayerPrefs::SetInt(KeyString::KEY_LAST_LOGIN_DATE, date);
    }
    return newDay;
}

int PlayerInfo::GetNumReach(CARD_RARITY rarity) const {
    const int* f = RarityField(*this, rarity, true);
    return f ? *f : 0;
}

// Restarts the count at 10, from which ConsumeNumReach steps down by one. Nothing in either method
// acts on reaching zero. RARE has no counter and is ignored.
void PlayerInfo::ResetNumReach(CARD_RARITY rarity) {
    if (int* f = RarityField(*this, rarity, true)) {
        *f = 10;
        PlayerPrefs::SetInt(RarityKey(rarity, true), *f);
    }
}

void PlayerInfo::ConsumeNumReach(CARD_RARITY rarity) {
    if (int* f = RarityField(*this, rarity, true)) {
        --*f;
        PlayerPrefs::SetInt(RarityKey(rarity, true), *f);
    }
}

// ---- cards ------------------------------------------------------------------------------

CardInfo& PlayerInfo::GetCardInfo(int id) {
    // During an event its own cards are searched first; an id not found among them falls through
    // to the regular list.
    if (IngameEventManager::m_Playing)
        for (IECardInfo& c : m_IngameEvent.m_CardInfos)
            if (c.m_Id == id) return c;
    // The usual case without a search: card 5 stands at index 4. The id is compared as well, so a
    // list out of order falls to the scan below.
    if (id >= 1 && id <= static_cast<int>(m_CardInfos.size()) && m_CardInfos[id - 1].m_Id == id)
        return m_CardInfos[id - 1];
    // A restored list can be short or out of order until the scene reloads.
    for (CardInfo& c : m_CardInfos)
        if (c.m_Id == id) return c;
    // One shared object for all misses, reset on each: a reference kept from an earlier miss
    // changes with the next one, and what is written to it is lost.
    static CardInfo fallback;
    fallback = CardInfo{};
    fallback.m_Id = id;
    fallback.m_Level = 1;
    fallback.m_Rank = 1;
    return fallback;
}

// Returns how many cards are ready, not a yes or no, and counts either the event's cards or the
// regular ones, never both.
int PlayerInfo::IsReadyForRankUp() {
    int n = 0;
    if (IngameEventManager::m_Playing) {
        for (const IECardInfo& c : m_IngameEvent.m_CardInfos) n += c.IsReadyForRankUp() ? 1 : 0;
    } else {
        for (const CardInfo& c : m_CardInfos) n += c.IsReadyForRankUp() ? 1 : 0;
    }
    return n;
}

// An event counts as owning a card without looking at any list.
bool PlayerInfo::IsOwnedOneCard() const {
    if (IngameEventManager::m_Playing) return true;
    return GetAmountCardOwned() > 0;
}

// Looks at the regular cards even during an event, and goes by rank alone, without asking whether
// the card is unlocked.
bool PlayerInfo::IsOwned2StarsCard() const {
    for (const CardInfo& c : m_CardInfos)
        if (c.m_Rank > 1) return true;
    return false;
}

int PlayerInfo::GetAmountCardOwned() const {
    int n = 0;
    for (const CardInfo& c : m_CardInfos) n += c.m_Unlocked == 1 ? 1 : 0;
    return n;
}

double PlayerInfo::GetCardStat(ROOM_TYPE roomType, int cardId, CARD_ABILITY ability) {
    CardManager* cm = CardManager::Instance();
    const Card* card = cm ? cm->GetCard(cardId) : nullptr;
    if (!card) return 0;
    const float r = static_cast<float>(CardManager::IncresedStatByRank(GetCardInfo(cardId).m_Rank));
    const float rankFactor = r / 100.0f;  // single precision, as the rank tables are
    double sum = 0;
    // Abilities count only when the card belongs to the room asked about. With a stat of 50 and a
    // rank bonus of 20 percent, one match adds 50 + 10 = 60.
    if (card->m_Room == CardManager::GetCardRoomByRoom(roomType)) {
        // Abilities and stats are paired by index, up to the shorter list; an ability listed twice
        // is summed twice.
        for (size_t i = 0; i < card->m_Abilities.size() && i < card->m_AbilityStats.size(); ++i)
            if (card->m_Abilities[i] == ability) {
                const double s = card->m_AbilityStats[i];
                sum += s + s * rankFactor;
            }
    }
    // The income by rarity comes on top and does not depend on the room: a base of 10 with a 20
    // percent bonus adds 12, even where no ability matched.
    if (ability == CARD_ABILITY::INCOME_INCREASED) {
        const double b = CardManager::GetBaseIncomeByRarity(card->m_CardRarity);
        sum += b * rankFactor + b;
    }
    return sum;
}

// ---- rooms and manager cards ------------------------------------------------------------

int PlayerInfo::GetRoomUnlocked(ROOM_TYPE type, int scene, int unlockedDefault) const {
    auto* r = FirstOf(m_Rooms, [&](auto& d) { return d.m_RoomType == type && d.m_Scene == scene; });
    return r ? r->m_Unlocked : unlockedDefault;
}

// The loop does not stop at the first match, so records with the same room and scene stay equal. A
// new record starts with card 0, meaning none.
void PlayerInfo::SetRoomUnlocked(ROOM_TYPE type, int scene, int unlocked) {
    bool found = false;
    for (RoomData& d : m_Rooms)
        if (d.m_RoomType == type && d.m_Scene == scene) {
            d.m_Unlocked = unlocked;
            found = true;
        }
    if (!found) m_Rooms.push_back({type, scene, unlocked, 0});
    PlayerPrefs::SetInt(Key("UR", type, scene), unlocked);
}

int PlayerInfo::GetAssignedCardFromRoom(ROOM_TYPE type, int scene, int cardDefault) const {
    auto* r = FirstOf(m_Rooms, [&](auto& d) { return d.m_RoomType == type && d.m_Scene == scene; });
    return r ? r->m_AssignedCard : cardDefault;
}

// Since 0 stands for no card, asking for card 0 finds the scene's first empty room; DEFAULT means
// that no record matched.
ROOM_TYPE PlayerInfo::GetRoomAssiningCard(int scene, int cardId) const {
    auto* r =
        FirstOf(m_Rooms, [&](auto& d) { return d.m_Scene == scene && d.m_AssignedCard == cardId; });
    return r ? r->m_RoomType : ROOM_TYPE::DEFAULT;
}

// Needs an existing room record; for an unknown room it does nothing and creates none.
void PlayerInfo::AssignCardToRoom(ROOM_TYPE type, int scene, int cardId) {
    auto match = [&](auto& d) { return d.m_RoomType == type && d.m_Scene == scene; };
    if (!FirstOf(m_Rooms, match)) return;
    // Takes the card out of the room that holds it in this scene, so that it serves one room at a
    // time. If that is the target room itself, the room gets OnUnAssign and then OnAssign.
    UnAssignCard(scene, cardId);
    // Unassigning appends nothing, so the record found above still stands.
    RoomData* rec = FirstOf(m_Rooms, match);
    CardManager* cm = CardManager::Instance();
    const Card* card = cm ? cm->GetCard(cardId) : nullptr;
    GameManager* gm = GameManager::Instance();
    RoomBase* room = gm ? gm->GetRoom<RoomBase>(rec->m_RoomType) : nullptr;
    rec->m_AssignedCard = cardId;
    PlayerPrefs::SetInt(Key("UR_C", type, scene), cardId);
    // Called after the record and the preference hold the new card, so a room that reads them back
    // sees it. The card pointer is null when the card is unknown or there is no manager.
    if (room) room->OnAssign(card);
}

void PlayerInfo::UnAssignCard(int scene, int cardId) {
    RoomData* rec =
        FirstOf(m_Rooms, [&](auto& d) { return d.m_Scene == scene && d.m_AssignedCard == cardId; });
    if (!rec) return;
    GameManager* gm = GameManager::Instance();
    // Runs before the record is cleared, so during the call the room can still be looked up by its
    // card.
    if (RoomBase* room = gm ? gm->GetRoom<RoomBase>(rec->m_RoomType) : nullptr) room->OnUnAssign();
    rec->m_AssignedCard = 0;
    PlayerPrefs::SetInt(Key("UR_C", rec->m_RoomType, scene), 0);
}

// ---- staff and upgradeable objects -----------------------------------------------------------

int PlayerInfo::GetEmployeeData(Employees_Type type, int id, int scene) const {
    auto* r = FirstOf(m_Employees, [&](auto& d) {
        return d.m_Type == type && d.m_Id == id && d.m_Scene == scene;
    });
    return r ? r->m_Hire : 0;
}

// A staff member is identified by type, id and scene together, so the same id may recur in another
// scene. The first call for a new combination creates the record.
void PlayerInfo::SetEmployeeData(Employees_Type type, int id, int scene, int hire) {
    bool found = false;
    for (EmployeeData& d : m_Employees)
        if (d.m_Type == type && d.m_Id == id && d.m_Scene == scene) {
            d.m_Hire = hire;
            found = true;
        }
    if (!found) m_Employees.push_back({type, id, scene, hire});
    PlayerPrefs::SetInt(Key("UE", type, id, scene), hire);
}

// The start level is only returned, not stored; an object gets a record from
// SetUpgradeObjectLevel.
int PlayerInfo::GetUpgradeObjectLevel(UPGRADE_NAME name, int id, int scene, int startLevel) const {
    auto* r = FirstOf(m_UpgradeObjects, [&](auto& d) {
        return d.m_UpgradeName == name && d.m_Id == id && d.m_Scene == scene;
    });
    return r ? r->m_Level : startLevel;
}

void PlayerInfo::SetUpgradeObjectLevel(UPGRADE_NAME name, int id, int scene, int level) {
    bool found = false;
    for (UpgradeObjectData& d : m_UpgradeObjects)
        if (d.m_UpgradeName == name && d.m_Id == id && d.m_Scene == scene) {
            d.m_Level = level;
            found = true;
        }
    if (!found) m_UpgradeObjects.push_back({name, id, scene, level});
    PlayerPrefs::SetInt(Key("UO", name, id, scene), level);
}

// ---- research ---------------------------------------------------------------------------

int PlayerInfo::GetTechLevel(int id) const {
    return id >= 0 && id < static_cast<int>(m_TechLevels.size()) ? m_TechLevels[id] : 0;
}

void PlayerInfo::SetTechLevel(int id, int level) {
    // Unlike the quest setters, this does not grow the list: a level for an id beyond it is
    // neither kept nor stored.
    if (id < 0 || id >= static_cast<int>(m_TechLevels.size())) return;
    m_TechLevels[id] = level;
    PlayerPrefs::SetInt(Key("UpgradeTech", id), level);
}

void PlayerInfo::SetTechUpgrading(int id) {
    m_TechUpgrading = id;
    PlayerPrefs::SetInt("TechUpgrading", id);
}

void PlayerInfo::SetTechUpgradingTime(std::int64_t utcMs) {
    TimeControl::WriteTimestamp("TechUpgradingTime", utcMs);
    // Read back from the preference, so the member holds the very text that WriteTimestamp stored.
    m_TechUpgradingTime = PlayerPrefs::GetString("TechUpgradingTime", "0");
}

// ---- quests -----------------------------------------------------------------------------

QuestData PlayerInfo::GetQuestData(int pos) const {
    if (pos < 0 || pos >= static_cast<int>(m_CurrentQuests.size())) return QuestData{};
    return m_CurrentQuests[pos];
}

void PlayerInfo::SetQuestData(int pos, QuestData data) {
    if (pos < 0 || pos >= GlobalConfig::MAX_CURRENT_QUEST) return;
    // Grows just far enough, filling any gap with default quests: position 2 on an empty list
    // creates 0 and 1 as well. Only the given position is saved.
    if (pos >= static_cast<int>(m_CurrentQuests.size())) m_CurrentQuests.resize(pos + 1);
    m_CurrentQuests[pos] = data;
    data.SaveToPrep(pos, LoadedWorld());
}

// Adds one step to each current, non-random quest of this type, so two quests of the same type
// advance together.
void PlayerInfo::SetQuestProgress(QuestType questType) {
    QuestControl* qc = QuestControl::Instance();
    for (const QuestData& q : m_CurrentQuests) {
        if (q.m_IsRandom != 0 || !qc) continue;
        const int id = q.m_Id;
        // The quest id indexes both the quest table and the progress list, so it must lie inside
        // both.
        if (id < 0 || id >= static_cast<int>(qc->m_listQuestInfo.size()) ||
            id >= static_cast<int>(m_QuestProgress.size()))
            continue;
        const auto& row = qc->m_listQuestInfo[id];
        if (!row || row->m_QuestType != questType) continue;
        ++m_QuestProgress[id];
        PlayerPrefs::SetInt(Key("QP", id, LoadedWorld()), m_QuestProgress[id]);
    }
    // Fired even when no quest advanced or there is no quest control.
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
}

void PlayerInfo::SetRandomQuestProgress(int id, BigNumber progress) {
    if (id < 0 || id >= GlobalConfig::MAX_QUEST_RANDOM_TYPE) return;
    // Mantissas and units live in two parallel lists, and both are brought to full length before
    // either is written at this index.
    if (m_QuestRandomProgress.size() < GlobalConfig::MAX_QUEST_RANDOM_TYPE)
        m_QuestRandomProgress.resize(GlobalConfig::MAX_QUEST_RANDOM_TYPE, 0.0);
    if (m_QuestRandomProgressUnit.size() < GlobalConfig::MAX_QUEST_RANDOM_TYPE)
        m_QuestRandomProgressUnit.resize(GlobalConfig::MAX_QUEST_RANDOM_TYPE, 0);
    m_QuestRandomProgress[id] = progress.number;
    m_QuestRandomProgressUnit[id] = progress.units;
    SaveIO::WriteMoney(Key("QRP", id, LoadedWorld()), Key("QRPU", id, LoadedWorld()),
                       progress.number, progress.units);
}

// An id missing from either list reads as zero, so the first Add for a counter needs no set-up.
BigNumber PlayerInfo::RandomQuestProgress(int id) const {
    if (id < 0 || id >= static_cast<int>(m_QuestRandomProgress.size()) ||
        id >= static_cast<int>(m_QuestRandomProgressUnit.size()))
        return BigNumber();
    return BigNumber(m_QuestRandomProgress[id], m_QuestRandomProgressUnit[id]);
}

void PlayerInfo::AddRandomQuestProgress(QuestRandomId id, const BigNumber& amount) {
    BigNumber progress = RandomQuestProgress(ToInt(id));
    progress.Add(amount);
    SetRandomQuestProgress(ToInt(id), progress);
}

void PlayerInfo::AddRandomQuestCount(QuestRandomId id) {
    // A count adds to the mantissa alone: Add would normalise 1000 into 1K
    // and then count in thousandths.
    BigNumber progress = RandomQuestProgress(ToInt(id));
    progress.number += 1;
    SetRandomQuestProgress(ToInt(id), progress);
}

// ---- loans ------------------------------------------------------------------------------

void PlayerInfo::SetLoanData(int _oldDay, int _idInfo, int _day, BigNumber _amount, int _period,
                             float _risk, BigNumber _payout, int _checkFail) {
    // Brought to normal form first, so the mantissa and unit copied into the loan are the
    // normalised pair.
    _amount.FixNumber();
    _payout.FixNumber();
    const int n = LoadedWorld();
    // Sets everything except m_day, so an updated loan keeps its day. It saves at the end, which
    // is why a new loan needs its day before this runs.
    auto fill = [&](LoanData& l) {
        l.m_idInfo = _idInfo;
        l.m_Amount = _amount.number;
        l.m_AmountUnit = _amount.units;
        l.m_Risk = _risk;
        l.m_Period = _period;
        l.m_Payout = _payout.number;
        l.m_PayoutUnit = _payout.units;
        l.m_checkFail = _checkFail;
        l.m_idScene = n;
        l.SaveToPrep();
    };
    // The old day and the loaded world identify a loan. With _oldDay 5 and _day 8, a loan of day 5
    // is updated and stays on day 5; if there is none, a new one is made for day 8.
    bool found = false;
    for (LoanData& l : m_LoanAccepts)
        if (l.m_idScene == n && l.m_day == _oldDay) {
            fill(l);
            found = true;
        }
    if (found) return;
    LoanData l;
    l.m_day = _day;
    fill(l);
    m_LoanAccepts.push_back(l);
}

// ---- identity ---------------------------------------------------------------------------

std::string PlayerInfo::GetDefaultUserName() const {
    std::string id = plat::Application::deviceUniqueIdentifier();
    // Ids of up to five characters are used whole, longer ones by their last six: "ab12cd34" gives
    // "Player#12cd34".
    return "Player#" + (id.size() <= 5 ? id : id.substr(id.size() - 6));
}

void PlayerInfo::OnApplicationQuit() {
    // Quitting closes the running day only in world 1 and up to day 4; otherwise this handler
    // stores nothing.
    if (m_idScene == 1 && m_Day <= 4) SaveDailyInfo();
}

}  // namespace mh
