/*
 * Answers the rooms' questions about saved state by passing them on to the player state, its event
 * record, the wallet or the timestamp store. A caller goes through Get, which picks the installed
 * object or the built-in one, and the chosen method then looks the player up afresh, so no pointer
 * outlives a scene change here. Research is the exception to the rule that nothing is kept without
 * a player: its node id falls back to PlayerPrefs and its end time to TimeControl.
 */
#include "rooms/RoomRecords.h"

#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "core/Wallet.h"
#include "platform/PlayerPrefs.h"

#include <utility>
#include <vector>

namespace mh {
namespace {

// One slot shared by Get and Install, handed out by reference so that Install can assign through
// it. Being a function-local static, it is null before its first use, whatever the order in which
// other statics start up.
RoomRecords*& Installed() {
    static RoomRecords* r = nullptr;
    return r;
}

bool InEvent() {
    return IngameEventManager::m_Playing;
}

}  // namespace

// The choice is made on each call, so a reference kept from before an Install still points at the
// earlier object. An installed object must outlive its installation, because only its address is
// held.
RoomRecords& RoomRecords::Get() {
    static RoomRecords standard;
    return Installed() ? *Installed() : standard;
}

void RoomRecords::Install(RoomRecords* records) {
    Installed() = records;
}

// World numbers start at 1, so the fallback without a game manager is the first world and not 0.
int RoomRecords::World() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_idScene : 1;
}

PlayerInfo* RoomRecords::Player() {
    return Wallet::Player();
}

int RoomRecords::GetRoomUnlocked(ROOM_TYPE type, int world, int unlockedDefault) {
    PlayerInfo* p = Player();
    return p ? p->GetRoomUnlocked(type, world, unlockedDefault) : unlockedDefault;
}

void RoomRecords::SetRoomUnlocked(ROOM_TYPE type, int world, int unlocked) {
    if (PlayerInfo* p = Player()) p->SetRoomUnlocked(type, world, unlocked);
}

int RoomRecords::GetAssignedCardFromRoom(ROOM_TYPE type, int world, int cardDefault) {
    PlayerInfo* p = Player();
    return p ? p->GetAssignedCardFromRoom(type, world, cardDefault) : cardDefault;
}

double RoomRecords::GetCardStat(ROOM_TYPE type, int cardId, CARD_ABILITY ability) {
    PlayerInfo* p = Player();
    return p ? p->GetCardStat(type, cardId, ability) : 0.0;
}

int RoomRecords::GetEmployeeData(Employees_Type type, int id, int world) {
    PlayerInfo* p = Player();
    return p ? p->GetEmployeeData(type, id, world) : 0;
}

void RoomRecords::SetEmployeeData(Employees_Type type, int id, int world, int hire) {
    if (PlayerInfo* p = Player()) p->SetEmployeeData(type, id, world, hire);
}

int RoomRecords::GetUpgradeObjectLevel(UPGRADE_NAME name, int id, int world, int startLevel) {
    PlayerInfo* p = Player();
    return p ? p->GetUpgradeObjectLevel(name, id, world, startLevel) : startLevel;
}

void RoomRecords::SetUpgradeObjectLevel(UPGRADE_NAME name, int id, int world, int level) {
    if (PlayerInfo* p = Player()) p->SetUpgradeObjectLevel(name, id, world, level);
}

int RoomRecords::GetTechLevel(int id) {
    PlayerInfo* p = Player();
    // The range test comes before the player is asked: id 27 is looked up, while 28 and -1 give 0.
    // SetTechLevel uses the same bounds, so an id that cannot be saved also never reads back a
    // level.
    return p && id >= 0 && id < kTechSlots ? p->GetTechLevel(id) : 0;
}

void RoomRecords::SetTechLevel(int id, int level) {
    if (PlayerInfo* p = Player(); p && id >= 0 && id < kTechSlots) p->SetTechLevel(id, level);
}

int RoomRecords::GetEventTechLevel(int id) {
    PlayerInfo* p = Player();
    return p && id >= 0 && id < kEventTechSlots ? p->m_IngameEvent.GetTechLevel(id) : 0;
}

void RoomRecords::SetEventTechLevel(int id, int level) {
    if (PlayerInfo* p = Player(); p && id >= 0 && id < kEventTechSlots)
        p->m_IngameEvent.SetTechLevel(id, level);
}

int RoomRecords::GetTechUpgrading() {
    PlayerInfo* p = Player();
    return p ? p->m_TechUpgrading : plat::PlayerPrefs::GetInt("TechUpgrading", -1);
}

// The fallback uses the same key as GetTechUpgrading, so an id written without a player is read
// back without one. Change both together.
void RoomRecords::SetTechUpgrading(int id) {
    if (PlayerInfo* p = Player())
        p->SetTechUpgrading(id);
    else
        plat::PlayerPrefs::SetInt("TechUpgrading", id);
}

// Reads skip the player state for all keys, even the research end that WriteTimestamp hands to it.
std::int64_t RoomRecords::ReadTimestamp(std::string_view key, std::int64_t def) {
    return TimeControl::ReadTimestamp(key, def);
}

void RoomRecords::WriteTimestamp(std::string_view key, std::int64_t utcMs) {
    // The player state keeps a copy of the research end for its document.
    if (PlayerInfo* p = Player(); p && key == "TechUpgradingTime")
        p->SetTechUpgradingTime(utcMs);
    else
        TimeControl::WriteTimestamp(key, utcMs);
}

void RoomRecords::AddRandomQuestProgress(QuestRandomId slot, const BigNumber& amount) {
    if (PlayerInfo* p = Player()) p->AddRandomQuestProgress(slot, amount);
}

BigNumber RoomRecords::GetBaseStats(BaseStats type) {
    PlayerInfo* p = Player();
    return p ? p->GetBaseStats(type) : BigNumber(0, 0);
}

// Must branch on the same flag as SaveLight, so that the balance a caller tests is the one it then
// spends from.
int RoomRecords::TotalLight() {
    PlayerInfo* p = Player();
    if (!p) return 0;
    return InEvent() ? p->m_IngameEvent.m_Light : p->m_TotalLight;
}

void RoomRecords::SaveLight(int amount) {
    PlayerInfo* p = Player();
    if (!p) return;
    if (InEvent())
        p->m_IngameEvent.AddLight(amount);
    else
        p->SaveLight(amount);
}

BigNumber RoomRecords::TotalMoney() {
    return Wallet::Cash();
}

// While changes are held this only queues the amount, so do not count on TotalMoney showing it
// straight after the call.
void RoomRecords::SaveMoney(const BigNumber& amount, TypeEarning type) {
    Wallet::Change(amount, type);
}

// The hold functions are static and act on the wallet itself, so an installed replacement that
// overrides SaveMoney does not intercept them.
void RoomRecords::HoldCashChanges() {
    Wallet::Hold();
}

void RoomRecords::ReleaseCashChanges() {
    Wallet::Release();
}

bool RoomRecords::CashChangesHeld() {
    return Wallet::Held();
}

int RoomRecords::CashChangesWaiting() {
    return Wallet::Waiting();
}

}  // namespace mh
