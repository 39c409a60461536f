/*
 * Reads and writes what the rooms save: unlocks, staff, upgrade levels, research, timestamps,
 * light and money. Most values go straight to PlayerPrefs under a short prefix followed by
 * numbers, while event research stays in a static array and money belongs to PlayerInfo. Callers
 * reach it through Get, which returns the installed object or a built-in one. The current world
 * and player come from GameManager at each call, with fallbacks when there is none.
 */
#include "rooms/RoomRecords.h"

#include <array>
#include <string>

#include "core/EventManager.h"
#include "core/FileManagers.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IngameEventManager.h"
#include "platform/DateText.h"
#include "platform/PlayerPrefs.h"
#include "progression/Card.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

RoomRecords*& Installed() {
    static RoomRecords* r = nullptr;
    return r;
}

// Appends the numbers in order with no separator: prefix "UE" with 3, 0 and 1 gives "UE301". The
// order of the parts is thus part of the save format, and changing it would lose stored values.
template <typename... Parts>
std::string Key(std::string_view prefix, Parts... parts) {
    std::string k(prefix);
    ((k += std::to_string(parts)), ...);
    return k;
}

// Event research levels live with the event's record, which the player state
// owns; until it does they last as long as the process.
std::array<int, RoomRecords::kEventTechSlots>& EventTechLevels() {
    static std::array<int, RoomRecords::kEventTechSlots> levels{};
    return levels;
}

}  // namespace

// Get can return a reference even before Install or after Install(nullptr), because the static
// object then takes over. The installed pointer is only stored here, so its owner must keep it
// alive while it is installed.
RoomRecords& RoomRecords::Get() {
    static RoomRecords standIn;
    return Installed() ? *Installed() : standIn;
}

void RoomRecords::Install(RoomRecords* records) {
    Installed() = records;
}

int RoomRecords::World() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the records are those of world 1.
    return gm ? gm->m_idScene : 1;
}

PlayerInfo* RoomRecords::Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

int RoomRecords::GetRoomUnlocked(ROOM_TYPE type, int world, int unlockedDefault) {
    return PlayerPrefs::GetInt(Key("UR", ToInt(type), world), unlockedDefault);
}

void RoomRecords::SetRoomUnlocked(ROOM_TYPE type, int world, int unlocked) {
    PlayerPrefs::SetInt(Key("UR", ToInt(type), world), unlocked);
}

int RoomRecords::GetAssignedCardFromRoom(ROOM_TYPE type, int world, int cardDefault) {
    return PlayerPrefs::GetInt(Key("UR_C", ToInt(type), world), cardDefault);
}

double RoomRecords::GetCardStat(ROOM_TYPE type, int cardId, CARD_ABILITY ability) {
    CardManager* cm = CardManager::Instance();
    const Card* card = cm ? cm->GetCard(cardId) : nullptr;
    // A card gives its bonus only in a room of its own kind; elsewhere, or for an unknown id, the
    // stat is 0.
    if (!card || card->m_Room != CardManager::GetCardRoomByRoom(type)) return 0;
    double sum = 0;
    // Abilities and stats are paired by index up to the shorter list. An ability listed twice adds
    // up: stats 5 and 10 give 15.
    for (size_t i = 0; i < card->m_Abilities.size() && i < card->m_AbilityStats.size(); ++i)
        if (card->m_Abilities[i] == ability) sum += card->m_AbilityStats[i];
    return sum;
}

int RoomRecords::GetEmployeeData(Employees_Type type, int id, int world) {
    int hire = PlayerPrefs::GetInt(Key("UE", ToInt(type), id, world), -1);
    // The missing-key default of -1 and any negative stored value both come out as 0 hired.
    return hire < 0 ? 0 : hire;
}

void RoomRecords::SetEmployeeData(Employees_Type type, int id, int world, int hire) {
    PlayerPrefs::SetInt(Key("UE", ToInt(type), id, world), hire);
}

int RoomRecords::GetUpgradeObjectLevel(UPGRADE_NAME name, int id, int world, int startLevel) {
    return PlayerPrefs::GetInt(Key("UO", ToInt(name), id, world), startLevel);
}

void RoomRecords::SetUpgradeObjectLevel(UPGRADE_NAME name, int id, int world, int level) {
    PlayerPrefs::SetInt(Key("UO", ToInt(name), id, world), level);
}

int RoomRecords::GetTechLevel(int id) {
    // Ids outside 0 to kTechSlots - 1 read as level 0, and SetTechLevel ignores them.
    if (id < 0 || id >= kTechSlots) return 0;
    return PlayerPrefs::GetInt(Key("UpgradeTech", id), 0);
}

void RoomRecords::SetTechLevel(int id, int level) {
    if (id < 0 || id >= kTechSlots) return;
    PlayerPrefs::SetInt(Key("UpgradeTech", id), level);
}

int RoomRecords::GetEventTechLevel(int id) {
    // This check also guards the array access below.
    if (id < 0 || id >= kEventTechSlots) return 0;
    return EventTechLevels()[id];
}

void RoomRecords::SetEventTechLevel(int id, int level) {
    if (id < 0 || id >= kEventTechSlots) return;
    EventTechLevels()[id] = level;
}

int RoomRecords::GetTechUpgrading() {
    // -1 is what a store without the key answers; ids start at 0, so it can't be mistaken for one.
    return PlayerPrefs::GetInt("TechUpgrading", -1);
}

void RoomRecords::SetTechUpgrading(int id) {
    PlayerPrefs::SetInt("TechUpgrading", id);
}

std::optional<std::int64_t> RoomRecords::ReadTimestamp(std::string_view key) {
    // A missing key is told apart from a stored text, which goes to the parser.
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    return plat::DateText::Parse(PlayerPrefs::GetString(key, ""));
}

void RoomRecords::WriteTimestamp(std::string_view key, std::int64_t utcMs) {
    PlayerPrefs::SetString(key, plat::DateText::Format(utcMs));
}

// Adds to the random quest's progress in the current world. The number and its units are stored
// under two keys, "QRP" and "QRPU", with the same suffix, and must be read and written as a pair.
void RoomRecords::AddRandomQuestProgress(QuestRandomId slot, const BigNumber& amount) {
    int s = ToInt(slot), w = World();
    BigNumber progress(PlayerPrefs::GetFloat(Key("QRP", s, w), 0),
                       PlayerPrefs::GetInt(Key("QRPU", s, w), 0));
    progress.Add(amount);
    // Runs after the addition and before the split into two keys, so the stored pair is the
    // adjusted one.
    progress.FixNumber();
    PlayerPrefs::SetFloat(Key("QRP", s, w), static_cast<float>(progress.number));
    PlayerPrefs::SetInt(Key("QRPU", s, w), progress.units);
}

BigNumber RoomRecords::GetBaseStats(BaseStats type) {
    std::vector<BigNumber> stats = FileManagers::GetBaseStats();
    int i = ToInt(type);
    // A stat outside the table reads as zero.
    if (i < 0 || i >= static_cast<int>(stats.size())) return BigNumber(0, 0);
    return stats[i];
}

// Light has two separate totals. During an event the event's own key counts; otherwise the
// player's field does, with the stored value as fallback when there is no player.
int RoomRecords::TotalLight() {
    if (IngameEventManager::m_Playing) return PlayerPrefs::GetInt("key_ie_light", 0);
    PlayerInfo* p = Player();
    return p ? p->m_TotalLight : PlayerPrefs::GetInt("TotalLight", 0);
}

// Adds to the total now in use; a negative amount takes light away, so 10 with -3 becomes 7.
void RoomRecords::SaveLight(int amount) {
    if (IngameEventManager::m_Playing) {
        PlayerPrefs::SetInt("key_ie_light", PlayerPrefs::GetInt("key_ie_light", 0) + amount);
    } else {
        // m_Playing is false in this branch, so TotalLight reads the ordinary total.
        int total = TotalLight() + amount;
        // The field and the stored key are set to the same total, as TotalLight may read either
        // one.
        if (PlayerInfo* p = Player()) p->m_TotalLight = total;
        PlayerPrefs::SetInt("TotalLight", total);
    }
    // Sent after storing, so listeners that ask for the total get the new one.
    EventManager::TriggerEvent("UpdateTextLight");
}

BigNumber RoomRecords::TotalMoney() {
    PlayerInfo* p = Player();
    return p ? p->m_BTotalMoney : BigNumber(0, 0);
}

// Money is kept by the player object; without one the amount is dropped.
void RoomRecords::SaveMoney(const BigNumber& amount, TypeEarning type) {
    if (PlayerInfo* p = Player()) p->SaveMoney(amount, type);
}

}  // namespace mh
