#pragma once
// The player's state: the loaded world's economy, quests and records, plus
// what all worlds share (light, diamonds, chest keys, research, identity).
//
// Write-through: every change operation updates its field and at once writes
// the affected preference keys (SaveKeys.h lists the families). The store
// commits them at the end of the frame. Load fills the state when the world
// starts; SaveToLocal writes a whole restored cloud copy. The public fields
// below m_TotalMoney .. m_UserAvatar, then m_idScene, in this order, are the
// cloud document (ToJsonString).
//
// PlayerInfo is the only writer of its records, quest progress and research
// state: other code reads the fields below and changes them through the
// methods (the fields stay public because they are the cloud document, and a
// restored copy is written into them before SaveToLocal).
//
// All money passes through SaveMoney, reached only through Wallet::Change
// (core/Wallet.h), the game's one entry for cash changes. It applies double
// earnings (Wallet::Credited), keeps the lifetime income, the day's income
// per earning kind and the money-based random-quest counters, never lets
// cash fall below zero and keeps it in normal form. Light, diamonds, chest
// keys and pity counters have no floor: callers test first.
//
// One PlayerInfo per world scene, reached through GameManager::m_PlayerInfo.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseStatsSource.h"
#include "core/BigNumber.h"
#include "core/CardInfo.h"
#include "core/CloudDocument.h"
#include "core/EconomyEnums.h"
#include "core/IngameEventData.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "core/SaveRecords.h"
#include "platform/Object.h"
#include "services/CloudDatabase.h"

namespace mh {

/// The earning kind of a room's own income; none for a room that earns
/// nothing itself (security, the intern room, the parking lot, VIP loans).
std::optional<TypeEarning> EarningOfRoom(ROOM_TYPE type);

class PlayerInfo : public plat::Component, public ICloudUserHandler {
  public:
    static constexpr int kEarningKinds = 16;
    static constexpr int kTechLevels = 28;  ///< research ids 0 to 27

    // ---- the cloud document, in declaration order ------------------------------------
    double m_TotalMoney = 0;  ///< mirror of m_BTotalMoney
    int m_TotalMoneyUnit = 0;
    double m_TotalMoneyIncome = 0;  ///< mirror of m_BTotalMoneyIncome
    int m_TotalMoneyIncomeUnit = 0;
    int m_TotalLight = 0;    ///< research currency, all worlds
    int m_TotalDiamond = 0;  ///< premium currency, all worlds
    int m_Day = 1;
    int m_RobberLevel = 0;
    int m_ThiefLevel = 0;
    int m_currIdInfoLoan = 0;    ///< next VIP-loan offer index
    double m_lastDayIncome = 0;  ///< mirror of m_BLastDayIncome
    int m_lastDayIncomeUnit = 0;
    int m_KeyEpic = 0, m_KeyLegend = 0;
    int m_NumReachEpic = 0, m_NumReachLegend = 0;  ///< chests left before a sure card (10)
    int m_LastLoginDay = 0;        ///< day of the month of the last daily reset; -1 before
    int m_FreeChestAvailable = 0;  ///< free chests left today
    std::vector<UpgradeObjectData> m_UpgradeObjects;
    std::vector<RoomData> m_Rooms;
    std::vector<EmployeeData> m_Employees;
    std::vector<int> m_TechLevels;  ///< by research id, kTechLevels entries after Load
    int m_TechUpgrading = -1;       ///< research being researched, -1 none
    std::string m_TechUpgradingTime;
    std::vector<int> m_QuestInfos;        ///< linear: claimed flags, by table row
    std::vector<int> m_QuestProgress;     ///< linear: counters
    std::vector<int> m_QuestRandomInfos;  ///< random quest 0 to 14: level (from 1)
    std::vector<QuestData> m_CurrentQuests;
    std::vector<double> m_QuestRandomProgress;  ///< random quest 0 to 14: progress mantissa
    std::vector<int> m_QuestRandomProgressUnit;
    std::vector<LoanData> m_LoanAccepts;  ///< loans of worlds 0 to 4
    std::vector<CardInfo> m_CardInfos;    ///< card id n at n - 1
    WorldData m_World2Data, m_World3Data, m_World4Data;
    IngameEventData m_IngameEvent;
    std::string m_UserName;
    int m_UserAvatar = 2;

    // ---- working values (not in the document) -----------------------------------------
    BigNumber m_BTotalMoney;
    BigNumber m_BTotalMoneyIncome;
    const BigNumber m_BNumberZero;
    BigNumber m_BLastDayIncome;
    BaseStatsArray m_arrBaseStats{};
    std::array<BigNumber, kEarningKinds> m_arrDayIncomeByRoom{};       ///< today, by kind
    std::array<BigNumber, kEarningKinds> m_arrDayIncomeByRoomSaved{};  ///< last finished day
    int m_idScene = 1;  ///< 1 to 4, 101 in the event world (in the document, last)
    /// The cloud copy is in step: pushes are made only while it is set. Set
    /// by a found copy, a registration, or the start-up outside world 1.
    std::atomic<bool> m_FetchedSuccess{false};

    // ---- money and currencies ------------------------------------------------------------
    /// Writes a cash change; positive earns, negative spends. Game code calls
    /// Wallet::Change, never this (tests drive a player state directly).
    /// Dropped without trace while the VIP-loan offer is open. Writes
    /// "TotalMoney", "TotalMoneyUnit", "TotalMoneyIncome", "TotalMoneyIncomeUnit"
    /// (and for room incomes the quest slot's "QRP"/"QRPU") and fires
    /// "UpdateTextCoin" (room incomes first "UpdateTaskComplete").
    void SaveMoney(BigNumber valueEarn, TypeEarning typeEarning);
    /// Told of every cash change SaveMoney makes: its kind and the amount as
    /// credited (doubled while double earnings run; spends negative), before
    /// the cash is held at zero. One observer (the run report); null removes it.
    using MoneyObserver = std::function<void(TypeEarning kind, const BigNumber& credited)>;
    static void SetMoneyObserver(MoneyObserver observer);
    void SaveLight(int value);
    void SaveDiamond(int value);
    /// Told of every diamond change SaveDiamond makes (spends negative). One
    /// observer (the run report); null removes it.
    using DiamondObserver = std::function<void(int change)>;
    static void SetDiamondObserver(DiamondObserver observer);
    /// The world's base value, a zero for a member without a row.
    BigNumber GetBaseStats(BaseStats type) const;
    /// Today's running total of a kind (a zero for a kind outside the array).
    const BigNumber& GetDayIncomeByRoom(TypeEarning type) const;
    /// The last finished day's income of the room's earning kind (zero for
    /// kinds that earn nothing).
    BigNumber GetRoomIncome(ROOM_TYPE type) const;
    /// The last finished day's wages (zero or negative).
    BigNumber GetLastDayWageCost() const;
    /// Last day's income plus its wages.
    BigNumber GetLastDayProfit() const;
    /// Any world's last finished day's income, from its keys.
    BigNumber GetDayEarnMoneyInScene(int idScene) const;
    int GetTotalEmployees() const { return 0; }

    // ---- day ---------------------------------------------------------------------------
    /// Day + 1, saved, then the cloud push.
    void SaveDay();
    /// Closes the day: the nine room incomes' buckets become the saved figures
    /// and their sum the last day's income; wages are kept apart; the running
    /// buckets restart at zero.
    void SaveDailyInfo();
    void SaveAssitantManager(int num);

    // ---- chest keys and pity counters -------------------------------------------------
    int GetKey(CARD_RARITY rarity) const;
    /// Negative amounts add keys. RARE with a positive amount takes one free chest.
    void UseKey(CARD_RARITY rarity, int amount);
    int GetNumReach(CARD_RARITY rarity) const;
    /// On a new local calendar date (not only a new day of the month: the
    /// same day number a month later is a new date too) today's free chests
    /// start again at the cap. A save from before the full date was kept
    /// compares its day of the month once. True when it reset.
    bool ResetFreeChestsOnNewDay();
    void ResetNumReach(CARD_RARITY rarity);
    void ConsumeNumReach(CARD_RARITY rarity);

    // ---- cards --------------------------------------------------------------------------
    /// The record of card `id`: the event copy inside an event when it holds
    /// one, else m_CardInfos[id - 1]. An id without a record gives a fresh
    /// default record (changes to it are not kept).
    CardInfo& GetCardInfo(int id);
    int IsReadyForRankUp();
    bool IsOwnedOneCard() const;
    bool IsOwned2StarsCard() const;
    int GetAmountCardOwned() const;
    /// The bonus card `cardId` gives a room of that kind for that ability, in
    /// per cent (20 means +20 %); the room's own GetCardStat is a fraction.
    double GetCardStat(ROOM_TYPE roomType, int cardId, CARD_ABILITY ability);

    // ---- rooms and manager cards ------------------------------------------------------------
    int GetRoomUnlocked(ROOM_TYPE type, int scene, int unlockedDefault) const;
    void SetRoomUnlocked(ROOM_TYPE type, int scene, int unlocked);
    int GetAssignedCardFromRoom(ROOM_TYPE type, int scene, int cardDefault) const;
    /// The kind of the first room of that world holding the card, DEFAULT for none.
    ROOM_TYPE GetRoomAssiningCard(int scene, int cardId) const;
    /// Moves the card to that room (from any other room of the world); nothing
    /// when the room has no record.
    void AssignCardToRoom(ROOM_TYPE type, int scene, int cardId);
    void UnAssignCard(int scene, int cardId);

    // ---- staff and upgradeable objects ---------------------------------------------------------
    int GetEmployeeData(Employees_Type type, int id, int scene) const;
    void SetEmployeeData(Employees_Type type, int id, int scene, int hire);
    int GetUpgradeObjectLevel(UPGRADE_NAME name, int id, int scene, int startLevel) const;
    void SetUpgradeObjectLevel(UPGRADE_NAME name, int id, int scene, int level);

    // ---- research ---------------------------------------------------------------------------
    int GetTechLevel(int id) const;
    void SetTechLevel(int id, int level);
    /// The research being researched (-1 none), saved under "TechUpgrading".
    void SetTechUpgrading(int id);
    /// The running research's end: writes "TechUpgradingTime" (date text of
    /// `utcMs`, milliseconds of UTC) and keeps the document's copy of that text.
    void SetTechUpgradingTime(std::int64_t utcMs);

    // ---- quests -----------------------------------------------------------------------------
    /// The record of slot `pos` (a default record for a slot that does not exist).
    QuestData GetQuestData(int pos) const;
    /// Replaces slot `pos` (0 to 2) and writes it; other positions are ignored.
    void SetQuestData(int pos, QuestData data);
    /// +1 on the counter of every slot's linear quest of that type; then
    /// fires "UpdateTaskComplete".
    void SetQuestProgress(QuestType questType);
    /// Stores random quest `id`'s progress (id 0 to 14; others ignored).
    void SetRandomQuestProgress(int id, BigNumber progress);
    /// Adds `amount` to random quest `id`'s progress (BigNumber::Add: at the
    /// larger unit, normalised up) and stores it; ids outside 0 to 14 are
    /// ignored. A quest without a stored progress starts from zero.
    void AddRandomQuestProgress(QuestRandomId id, const BigNumber& amount);
    /// One more on a counting random quest (customers served): +1 on the
    /// stored mantissa, its unit kept and nothing normalised, so a count stays
    /// a whole number in the mantissa. Stored as AddRandomQuestProgress does.
    void AddRandomQuestCount(QuestRandomId id);

    // ---- loans ------------------------------------------------------------------------------
    /// Updates every record of the loaded world with day `_oldDay`, or
    /// appends one under `_day`; `_idInfo` -1 frees a record.
    void SetLoanData(int _oldDay, int _idInfo, int _day, BigNumber _amount, int _period,
                     float _risk, BigNumber _payout, int _checkFail);

    // ---- identity ---------------------------------------------------------------------------
    /// "Player#" + the last 6 characters of the device id.
    std::string GetDefaultUserName() const;
    /// The player's id: the signed-in account's ("FacebookID") unless that is
    /// "none", else the device id. It keys the cloud document.
    std::string GetUniqueID() const;
    /// The device id (kept in the data folder, outside the preferences).
    std::string GetDefaultUniqueID() const;
    /// Signed in ("FacebookID" is not "none"), or the social service says so.
    bool IsFacebookLogedIn() const;
    std::string GetFacebookName() const;
    const std::string& GetUserName() const { return m_UserName; }
    /// The avatar index (card id - 1, 0 to 32; 2 by default), as the
    /// settings and the leaderboard entry show it.
    int GetUserAvatar() const { return m_UserAvatar; }
    /// Stores the name, cut to SaveIO::kMaxNameChars; shown as plain text.
    void UpdateUserName(const std::string& name);
    /// Stores avatar `index`; an index that names no card is ignored.
    void UpdateUserAvatar(int index);
    /// The sign-in button: nothing without the service, a sign-out when
    /// signed in, else the sign-in with the waiting popup.
    void LoginFacebook();
    void LogoutFacebook();
    /// The end of a sign-in: `error` empty on success.
    void FBLoginCallback(const std::string& error);
    /// The end of a platform sign-in; the id is cleaned (CleanAppleId).
    void AppleLoginCallback(const std::string& userId, const std::string& userName);
    /// `userId` without ". # $ [ ] / @", or `current` when nothing is left.
    static std::string CleanAppleId(std::string_view userId, const std::string& current);

    // ---- loading and bulk saving --------------------------------------------------------------
    /// Fills the state for the loaded world (GameManager::m_idScene), then
    /// continues the start-up (InitCallback).
    void Load();
    void StartLoadDayIncome();
    void GetAllRoomData();
    void GetAllUpgradeObjectLevel();
    void GetAllEmployeeData();
    /// Loans of worlds 0 to 4, up to the later of day 199 and the latest day
    /// a saved world has reached.
    void GetAllLoanData();
    void GetAllCardData();
    /// (Re)builds m_IngameEvent for the current event, if any.
    void LoadIngameEvent();
    /// Writes the whole model after a cloud restore. The copy's top level is
    /// world 1. Its room, object, staff and loan records replace the stored
    /// ones: those of worlds 0 to 4 are deleted first.
    void SaveToLocal();
    /// Writes one world's record under world `scene`, linear-quest counters included.
    void SaveWorldToLocal(const WorldData& worldData, int scene);

    // ---- cloud ------------------------------------------------------------------------------
    // The start-up fetch: at the end of the first frame the game is shown;
    // without internet nothing is fetched or pushed in this scene; with it
    // world 1 asks for the copy of GetUniqueID() once the database is ready
    // (other worlds only set m_FetchedSuccess). A found copy
    // goes to SyncData, none registers the phone's state, a failure shows the
    // game with no pushes. The answers arrive through CloudCallBack on the
    // main thread.
    //
    // A copy further ahead is offered for restore (ShouldOfferRestore). An
    // answer that comes before the game is shown is kept and offered right
    // after it appears ("GameAppear"); while an offer is undecided nothing
    // is pushed, so the copy is never overwritten before the player chose.

    /// The end of Load: starts the fetch (or shows the game when inactive).
    void InitCallback();
    /// Asks for the player's copy (world 1), else sets m_FetchedSuccess.
    void GetCloudUser();
    void OnGetCloudUserSuccess(const std::string& data) override;
    void OnRegisterNewUser() override;
    void OnGetCloudUserFailed() override;
    void OnCreateCloudUserSuccess() override;
    /// The restore decision for a found copy (main thread).
    void SyncData(const std::string& data);
    /// Whether `cloud` is offered over the phone's state: world 1, nothing
    /// earned in world 2 yet, and both the lifetime income and the day of
    /// the copy strictly bigger.
    static bool ShouldOfferRestore(const UserData& cloud, int world, const BigNumber& phoneIncome,
                                   int phoneDay, double phoneWorld2Income);
    /// After a sign-in in worlds 2 to 4: whether the account's `copy` is
    /// further ahead than the `phone`'s copy as it would be pushed: the
    /// furthest world with income (CheckWorld) first, then in that world
    /// both the lifetime income and the day strictly bigger.
    static bool IsFurtherAhead(const UserData& copy, const UserData& phone);
    /// The world a restore opens: 4, 3 or 2, the first with income, else 1.
    static int CheckWorld(const UserData& info);
    /// The copy offered and not yet answered (the document's text and the
    /// world to open), shown through popup PopupSyncData once the game is.
    struct RestoreOffer {
        std::string document;
        int world = 1;
    };
    const std::optional<RestoreOffer>& PendingRestore() const { return m_RestoreOffer; }
    /// The offer taken: OnSyncData with its copy. False when there is none
    /// or the copy was refused (the local state stays).
    bool AcceptRestore();
    /// The offer declined: pushes resume.
    void DeclineRestore();
    /// The restore: the copy (checked whole first; a refused one changes
    /// nothing) replaces the state, the robber and thief levels, the chest
    /// counters and, unless its name matches the running event's, the event
    /// record staying the phone's; "CheckTutWorldMap"+n for n < scene; the
    /// store is written, then world `scene` loads after 1 s. Returns the
    /// reason of a refusal, or empty.
    std::string OnSyncData(const std::string& document, int scene);
    /// Writes a new copy from the phone's state.
    void RegisterNewCloudUser();
    /// Pushes the copy: only while m_FetchedSuccess, online, the database
    /// ready and no restore undecided. From worlds 2 to 4 the top level is
    /// world 1's saved state and the live world goes into m_World<n>Data;
    /// the live state is not touched. The event world writes nothing: it
    /// copies the live economy into m_IngameEvent (CopyEconomyToEvent).
    void SaveUserDataToCloud();
    /// m_IngameEvent takes the live money, lifetime and last-day income with
    /// their units, day, robber and thief levels, loan id, the linear quests
    /// with their progress, the current slots and the object, room and staff
    /// records; the rest of the event record stays.
    void CopyEconomyToEvent();
    /// The copy as pushed from the loaded world (see SaveUserDataToCloud).
    std::string CloudCopyToPush() const;
    /// The player id changed (a sign-in or sign-out): nothing is pushed
    /// until the copy of the new id was fetched (and offered) again.
    void OnUniqueIdChanged();
    /// The cloud document (see CloudDocument.h).
    std::string ToJsonString() const;
    /// Restores a cloud copy (the document's text): checked whole by
    /// RestoredCopyProblem before anything changes, then taken into this state
    /// and written by SaveToLocal (the caller reloads the world). A copy that
    /// fails is refused with a warning in the log, and the local state and
    /// store stay as they were. Returns the reason of a refusal, or empty.
    /// `keep` runs after the copy was taken in and before it is written (to
    /// put back what stays the phone's).
    std::string RestoreCopy(std::string_view text, const std::function<void()>& keep = {});

    /// Quitting in world 1 on days 1 to 4 closes the day once more.
    void OnApplicationQuit() override;

    void OnDestroy() override;

  private:
    plat::Routine coGetCloudUser();
    plat::Routine OnWaitingSyncData();
    plat::Routine CoLoadScene(int scene);
    /// Opens the kept offer once the game is shown.
    void OfferRestoreWhenShown();
    std::optional<RestoreOffer> m_RestoreOffer;
    bool m_AccountRead = false;  ///< the fetch under way reads a new id's copy (worlds 2 to 4)
    bool m_GameShown = false;
    bool m_OfferOpened = false;
    /// The integer part of a base stat (robber and thief defaults).
    int BaseStatInt(BaseStats type) const;
    /// Random quest `id`'s stored progress; zero for an id without one.
    BigNumber RandomQuestProgress(int id) const;
    int LoadedWorld() const { return m_idScene; }
};

}  // namespace mh
