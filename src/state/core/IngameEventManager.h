#pragma once
// The seasonal in-game events: whether one is being played, which one is
// current, and the configuration of every event of the build.
//
// Each event is one JSON file under data/Events/ (IngameEventConfig: its
// dates, scene, pictures by icon name, cards by id, milestones, the gift
// machine's tables and music). The file's name without ".json" is the
// event's key: it keys the joined and claimed flags, the event's saved
// record, its leaderboard node and its tutorial and offer flags.
// m_EventName is a second name, the stem of the event's localisation ids
// ("Event_" + stem + "_Name"), shown as is on the HUD button.
//
// The manager sits in the scene of the managers kept across loads and reads
// its configurations when it starts. Its selection then waits three frames
// and for network time, and takes the first configuration, in list order,
// that runs now or was joined and not yet claimed (ierules::SelectEvent);
// the player state then loads that event's record. Each frame it rebuilds
// the two countdown texts and advances the free-token refill counter.
//
// Joining (JoinEvent) and leaving (OnLeaveEvent) go through scene loads 0.3 s
// later: the event's scene (its build index maps to world 101, whose keys
// are the event's own economy) and back to the bank world of
// "CurrentIdScene". m_Playing is never saved: every run starts in a bank
// world. The bank's keys are never written inside the event, so leaving
// finds the bank exactly as it was.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BigNumber.h"
#include "core/CardManager.h"
#include "core/EnumUtil.h"
#include "core/IngameEventScene.h"
#include "core/TimeRefillUnit.h"
#include "platform/JsonFile.h"
#include "platform/Object.h"

namespace mh {

/// 00:00 of a calendar date, without a time zone (compared with network
/// time in universal time).
struct IE_Datetime {
    int m_Day = 1;    ///< 1 to the month's length
    int m_Month = 1;  ///< 1 to 12
    int m_Year = 1970;
    /// The date names a real day of a year from 1970.
    bool IsValid() const;
    /// Milliseconds of UTC at 00:00 of the date.
    std::int64_t DayStart() const;
};

/// What a milestone pays.
MH_ENUM(IE_Milestone_Reward, EPIC_CV = 0, LEGEND_CV = 1, DIAMOND = 2, LIGHT = 3)
/// The reward kinds of the gift machine.
MH_ENUM(IE_RNG_REWARD_TYPE, MONEY = 0, CARD = 1, LIGHT = 2, DIAMOND = 3)

/// An income milestone of an event.
struct IE_Milestone {
    BigNumber m_Required;  ///< event lifetime income to reach
    IE_Milestone_Reward m_Reward = IE_Milestone_Reward::EPIC_CV;
    int m_RewardAmount = 0;
};

/// The weight of one reward kind of the gift machine.
struct IE_RNG_RATE {
    IE_RNG_REWARD_TYPE m_Reward = IE_RNG_REWARD_TYPE::MONEY;
    int m_Rate = 0;  ///< weight, 0 or more
};

/// The configuration of one seasonal event (authored data).
struct IngameEventConfig {
    /// The event's key: the configuration file's name (not in the file).
    std::string m_Name;

    std::string m_EventName;    ///< stem of the localisation ids; shown on the HUD button
    std::string m_MachineName;  ///< read by nothing
    std::string m_SceneName;    ///< the event scene loaded on join
    std::string m_EventButtonIcon, m_EventButtonIconWaiting, m_TokenIcon;  ///< icon names
    std::string m_Description;               ///< fallback description text
    IE_Datetime m_StartDate;                 ///< first day of the event
    IE_Datetime m_JoinDate;                  ///< first day joining is allowed
    IE_Datetime m_EndDate;                   ///< the event ends at 00:00 of this day
    std::vector<Card> m_CardAvailable;       ///< the event's cards (their ids are its card list)
    std::vector<IE_Milestone> m_Milestones;  ///< ascending requirements
    int m_ChampionRewardDiamond = 0;         ///< ranks 1 to 3
    Card m_ChampionRewardCard1;              ///< ranks 1 and 2
    Card m_ChampionRewardCard2;              ///< rank 1
    int m_Top50Diamond = 0;                  ///< ranks 4 to 49
    int m_Top100Diamond = 0;                 ///< ranks 50 to 100
    std::vector<IE_RNG_RATE> m_MachineRNGRate;
    std::vector<int> m_MachineRNGMoneyRate;      ///< weights of the money multipliers
    std::vector<double> m_MachineRNGMoneyValue;  ///< the money multipliers, as many
    std::vector<int> m_MachineRNGLightRate;      ///< weights of the light multipliers
    std::vector<double> m_MachineRNGLightValue;  ///< the light multipliers, as many
    int m_MachineRNGLightPerRank = 0;
    int m_MachineRNGCardPerRank = 0;
    int m_MachineRNGDiamond = 0;
    std::string m_BgEvent;  ///< the music: a sound file under the data root

    /// Reads one configuration; `key` becomes m_Name. Cards are given by id
    /// (1 to 33) and copied from `catalogue` when it holds them. The dates
    /// must be real days with start <= join < end, milestones must rise
    /// strictly, and each value list must be as long as its weight list. On
    /// a fault nothing is returned and `error` names the field and the fix.
    static std::optional<IngameEventConfig> FromJson(const plat::Json& doc, std::string key,
                                                     const std::vector<Card>& catalogue,
                                                     std::string& error);
};

class PlayerInfo;

class IngameEventManager : public plat::Component {
  public:
    /// The manager of the run, or null when none exists.
    static IngameEventManager* Instance();

    /// The free-token refill counter: one token claim every 3 h, at most one
    /// stored, saved under "refill_free_token".
    TimeRefillUnit m_RefillFreeToken{10800, 1, 1, "refill_free_token"};
    /// Countdown to the end day ("Ended" once over) and to the join day,
    /// kept current every frame while an event is current (written again
    /// only when the whole seconds they show change).
    std::string m_TimeEndEvent, m_TimeStartEvent;
    /// Told when a join or leave has loaded its scene (the music restarts).
    static inline std::function<void()> m_OnSceneSwitched;

    // ---- what the rest of the game reads ---------------------------------------------
    /// The current event's configuration, or null.
    static const IngameEventConfig* CurrentEvent();
    /// The current event's key (its file name), empty when there is none.
    static std::string CurrentEventKey();
    /// The current event was joined (its "key_ie_joined" flag).
    static bool IsJoined();
    /// Network time (UTC ms), or nothing before the time client has it.
    static std::optional<std::int64_t> Now();
    /// 00:00 of the current event's end day (UTC ms); 0 without an event.
    static std::int64_t EndTimeMs();
    /// The join day has come (false without an event or time).
    static bool IsEventStarted();
    /// The end day has come (false without an event or time).
    static bool IsEventEnded();
    /// 00:00 of the end day minus now, in ms (negative after the end).
    static std::int64_t GetEndTime();
    /// The event's lifetime income, its score: the live figure inside the
    /// event world, else the event record's.
    static BigNumber EventScore(const PlayerInfo& player);

    // ---- selection, joining and leaving -------------------------------------------------
    /// Clears the current event and selects again.
    void CheckEventAvailable();
    /// Selections finished since the start (tests wait on it).
    int m_Selections = 0;
    /// Joins the current event: 0.3 s later the joined flag, m_Playing and
    /// the event's scene. Nothing without a current event.
    void JoinEvent();
    /// Leaves the event: m_Playing off, the manager's routines stop, and
    /// 0.3 s later the bank world of "CurrentIdScene" loads.
    void OnLeaveEvent();

    // ---- the free-token counter ------------------------------------------------------------
    int GetFreeToken() const { return m_RefillFreeToken.m_CurrentValue; }
    /// "x1" while a claim is ready, else the wait as h:mm:ss.
    std::string GetTimeRefillFreeToken() const {
        return m_RefillFreeToken.GetTimeToNextAdd(3, "x1");
    }
    void ConsumeFreeToken() { m_RefillFreeToken.Consume(); }
    void SkipWaitFreeToken() { m_RefillFreeToken.Reset(); }

    /// An in-game event world is being played.
    static inline bool m_Playing = false;
    /// The event selected by date, if any.
    static inline std::optional<IngameEventConfig> m_CurrentEventConfig;
    /// Every event of the build, in priority order.
    static inline std::vector<IngameEventConfig> m_Configs;
    /// The gift machine the player tapped last (null before any, or once gone).
    static inline plat::Ref<IEMachineBase> m_IEMachine;

    /// The configuration files under the data root, by key ("Events/IE_Christmas"
    /// without ".json"), in priority order.
    std::vector<std::string> m_ConfigFiles;

    /// Reads m_ConfigFiles into m_Configs. A faulty file is left out and
    /// logged; the others load. Returns the number of faulty files.
    int LoadConfigs();
    /// Reads the configuration file at `resourcePath` (its last path part is the key).
    static std::optional<IngameEventConfig> LoadConfigFile(std::string_view resourcePath,
                                                           const std::vector<Card>& catalogue,
                                                           std::string& error);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// The whole seconds the countdown texts were made from (-1: none yet).
    std::int64_t m_endShownSeconds = -1, m_startShownSeconds = -1;
    plat::Routine CoSelect();
    plat::Routine CoJoin();
    plat::Routine CoLeave();
};

}  // namespace mh
