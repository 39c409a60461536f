#pragma once
// What the rooms, their objects, locks and the research tree read and write of
// the player's saved state, in one small interface that tests can replace.
//
// By default every call goes to the scene's player state (PlayerInfo, its
// event record for an in-game event, TimeControl for timestamps), which owns
// the records and their keys; without a player state the getters answer
// the save format's defaults and the setters do nothing. The research tree's
// own keys, written through here:
//
// | key                 | type      | default | meaning                            |
// |---------------------|-----------|---------|------------------------------------|
// | "TechUpgrading"     | int       | -1      | node being researched, -1 none     |
// | "TechUpgradingTime" | date text | "0"     | end of the running research        |
// | "unbiasedTimer"     | date text | now     | the same end, kept over pauses     |

#include <cstdint>
#include <string>
#include <string_view>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"

namespace mh {

class PlayerInfo;

class RoomRecords {
  public:
    virtual ~RoomRecords() = default;

    /// The installed records, or the default over the player state.
    static RoomRecords& Get();
    /// Installs `records` (not owned); null goes back to the default.
    static void Install(RoomRecords* records);

    /// Bank research levels: node ids 0 to 27 are saved; others read 0.
    static constexpr int kTechSlots = 28;
    /// Event-world research levels: ids 0 to 9 (the event's record).
    static constexpr int kEventTechSlots = 10;

    // ---- rooms and cards -----------------------------------------------------------
    virtual int GetRoomUnlocked(ROOM_TYPE type, int world, int unlockedDefault);
    virtual void SetRoomUnlocked(ROOM_TYPE type, int world, int unlocked);
    /// Card id assigned to the room (0 = none), `cardDefault` without a record.
    virtual int GetAssignedCardFromRoom(ROOM_TYPE type, int world, int cardDefault);
    /// The bonus, in per cent, card `cardId` gives a room of that kind.
    virtual double GetCardStat(ROOM_TYPE type, int cardId, CARD_ABILITY ability);

    // ---- staff and objects ---------------------------------------------------------
    /// 1 hired, 0 fired, 0 also without a record.
    virtual int GetEmployeeData(Employees_Type type, int id, int world);
    virtual void SetEmployeeData(Employees_Type type, int id, int world, int hire);
    virtual int GetUpgradeObjectLevel(UPGRADE_NAME name, int id, int world, int startLevel);
    virtual void SetUpgradeObjectLevel(UPGRADE_NAME name, int id, int world, int level);

    // ---- research --------------------------------------------------------------------
    /// 0 for an id outside 0..kTechSlots-1.
    virtual int GetTechLevel(int id);
    /// Ignored for an id outside 0..kTechSlots-1.
    virtual void SetTechLevel(int id, int level);
    virtual int GetEventTechLevel(int id);
    virtual void SetEventTechLevel(int id, int level);
    /// The node being researched, -1 for none.
    virtual int GetTechUpgrading();
    virtual void SetTechUpgrading(int id);
    /// A saved moment (milliseconds of UTC) stored as date text; `def` when
    /// the key is missing or unreadable.
    virtual std::int64_t ReadTimestamp(std::string_view key, std::int64_t def);
    virtual void WriteTimestamp(std::string_view key, std::int64_t utcMs);
    /// Adds `amount` to the progress of random-quest slot `slot` of the
    /// loaded world.
    virtual void AddRandomQuestProgress(QuestRandomId slot, const BigNumber& amount);

    // ---- the world and the wallet ----------------------------------------------------
    /// The world's base value of that member (a copy); zero without a row.
    virtual BigNumber GetBaseStats(BaseStats type);
    /// The player's light; inside an in-game event the event's own light.
    virtual int TotalLight();
    /// Adds `amount` (negative to spend) to that light and fires
    /// "UpdateTextLight". No floor: callers test affordability first.
    virtual void SaveLight(int amount);
    /// The player's cash (Wallet::Cash, a copy).
    virtual BigNumber TotalMoney();
    /// The entry for cash changes of the rooms, their objects, locks and the
    /// popups: by default Wallet::Change (core/Wallet.h), the game's one way
    /// onto the cash record. Tests replace it to watch what these pay. Never
    /// call PlayerInfo::SaveMoney or write the cash any other way.
    virtual void SaveMoney(const BigNumber& amount, TypeEarning type);

    // ---- cash changes that wait --------------------------------------------------
    // While the VIP loan offer is open the cash stands still: every change
    // through SaveMoney (and the coin's and the game manager's, which go
    // through the same wallet) is queued in order and applied when the offer
    // closes. Anything that pays while an offer may be open (a shop pack, a
    // reward) just calls SaveMoney; it lands after the offer. The offer holds
    // and releases; others only read.
    /// Cash changes wait from now on, until ReleaseCashChanges.
    static void HoldCashChanges();
    /// Applies the waiting changes in order; changes go straight on again.
    static void ReleaseCashChanges();
    /// Changes wait now (an offer is open).
    static bool CashChangesHeld();
    /// Changes waiting to be applied.
    static int CashChangesWaiting();

    /// The loaded world's number (GameManager.m_idScene; 1 without one).
    static int World();
    /// The scene's player state, or null.
    static PlayerInfo* Player();
};

}  // namespace mh
