#pragma once
// The event leaderboard: the player's league, the entry written while the
// player is inside the event, and the league's top read back.
//
// League choice. The league is kept in "key_ie_current_league" (0: none).
// While it is 0 and an event is current, the manager reads the newest league
// number ("LeagueCount") and joins it; a count never written is written as 1
// (a fresh store). A failed read is tried again kRetrySeconds later. The end
// claim sets the league back to 0, so the next event chooses again.
//
// Loops, once a league is chosen (seconds of real time, Tick):
//   - one read of the league's top at once;
//   - a submit every kSubmitSeconds while inside the event and before its end;
//   - a read at kFirstFetchSeconds, then every kFetchSeconds, while inside.
// A read fills m_LeaderboardFromServer (what the end claim ranks by); while
// inside the event it also becomes m_LeaderboardData with the player's live
// entry merged in, is submitted and fires "LeaderboardChanged". A read of an
// empty league writes the player's entry, which creates it.
//
// Roll-over: a read of a league of IE_USER_PER_LEAGUE entries or more, while
// the player sits in the newest league known and a whole day is left, asks
// the store to move the count on by one. On the shared server that is one
// compare-and-set (only from the count this client holds), so clients
// racing it open one league and a stale client never lowers the count.
//
// A flagged player ("Cheater") is never written and their own listed entry
// is removed; a signed-in player's device-id entry is removed from the cloud
// and the list.
//
// With this device's own store (no server) the league holds the player
// alone: the list shows only the player's row, m_Local is set (the list says
// the league is local) and the end claim pays no rank reward.
//
// Every cloud answer reaches the manager on the main thread (CloudDatabase's
// dispatch), so its fields are only ever touched there.

#include <functional>
#include <string>

#include "core/BigNumber.h"
#include "core/LeaderboardData.h"
#include "platform/Object.h"
#include "services/CloudDatabase.h"

namespace mh {

/// What the leaderboard needs of the current event.
struct LeaderboardEventView {
    bool current = false;  ///< an event is selected
    std::string key;       ///< its configuration's key (the league's node)
    bool inside = false;   ///< the event world is being played
    bool ended = false;    ///< past the event's end
    double secondsLeft = 0;
};

/// What the leaderboard writes for the player.
struct LeaderboardPlayerView {
    std::string id;        ///< GetUniqueID()
    std::string deviceId;  ///< GetDefaultUniqueID()
    std::string name;
    int avatar = 0;
    BigNumber income;  ///< the current world's lifetime income
};

class IELeaderboardManager : public plat::Component, public ICloudLeaderboardHandler {
  public:
    static constexpr const char* kLeaguePref = "key_ie_current_league";
    static constexpr const char* kCheaterPref = "Cheater";
    static constexpr double kSubmitSeconds = 30;
    static constexpr double kFirstFetchSeconds = 45;
    static constexpr double kFetchSeconds = 30;
    static constexpr double kRetrySeconds = 30;

    /// The player was caught with an impossible boost; kept in "Cheater".
    static inline bool m_Cheater = false;

    /// The manager of the run, or null.
    static IELeaderboardManager* Instance();

    LeaderboardData m_LeaderboardData;
    LeaderboardData m_LeaderboardFromServer;
    int m_Rank = 101;
    int m_RankFromServer = 101;
    int m_UserCount = 0;
    int m_CurrentLeague = 0;
    int m_CurrentLeagueServer = 0;
    bool m_Fetched = false;
    bool m_Synced = false;
    bool m_StartedLeaderboard = false;
    /// The league lives in this device's own store (see above).
    bool m_Local = false;

    /// Where the event and the player come from, and the database; by
    /// default the game's (IngameEventManager, PlayerInfo, CloudManager).
    std::function<LeaderboardEventView()> m_EventSource;
    std::function<LeaderboardPlayerView()> m_PlayerSource;
    std::function<CloudDatabase*()> m_DatabaseSource;
    /// Avatars an entry may name.
    int m_AvatarCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Advances the loops by `seconds` of real time.
    void Tick(double seconds);
    /// Merges the player's live entry into the list, ranks it and writes it.
    void SubmitScoreAndSortData();
    /// The end claim's rank: -1 while no league with entries was read, else
    /// the place in the last read (101 when not in its top).
    int GetMyRankFromLeaderboard();
    void FetchLeaderboard();
    void FetchCurrentLeague();
    /// The end claim: the league is forgotten (0, saved) and the loops stop
    /// until the next event chooses one.
    void ForgetLeague();
    /// HUD text: "#" + rank once a read was synced, else empty.
    std::string RankText() const;

    // Cloud answers (main thread).
    void OnFetchLeaderboardSuccess(const std::string& data) override;
    void OnFetchLeaderboardSuccessButNoData() override;
    void OnFetchLeaderboardFailed() override;
    void OnFetchCurrentLeagueSuccess(const std::string& data) override;
    void OnFetchCurrentLeagueNoData() override;
    void OnFetchCurrentLeagueFailed() override;

  private:
    CloudDatabase* ReadyDatabase() const;
    LeaderboardEventView Event() const;
    LeaderboardPlayerView Me() const;
    LeaderboardInfo MyEntry() const;
    void StartLoops();
    void JoinLeague(int league);
    void CheckRollOver(const LeaderboardEventView& ev);

    double m_submitIn = kSubmitSeconds;
    double m_fetchIn = kFirstFetchSeconds;
    double m_countIn = 0;  ///< until the next league-count read while none is chosen
    bool m_countPending = false;
    bool m_readWanted = false;  ///< the loops' first read waits for the database and an event
    std::string m_readEvent;    ///< the event of the read in flight
};

}  // namespace mh
