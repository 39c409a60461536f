#pragma once
// The cloud database client: the only code that talks to the cloud database.
// Each operation is one request to the process's CloudBackend (the embedded
// store unless another is installed), for the player's document under
// "UserData" and the event leaderboard under "Leaderboard".
//
// Threads. Operations are called on the main thread. A request's continuation
// runs on a worker thread (the backend's, or the request timer's) and only
// writes debug lines and reports through CloudCallBack, whose receivers run
// later on the main thread, through the main-thread dispatch queue. The
// client's own state (the document write in flight, the newest pending
// document) is changed on the main thread alone; its flags are atomic so any
// thread may read them.
//
// Every request completes: a request the backend has not answered within the
// request timeout (kRequestTimeoutSeconds) reports cancelled, which readers
// see as OnException; a late answer is ignored. Online and offline are only
// hints to the backend, so an operation that ends offline never stalls
// another still pending.
//
// Player ids and event keys are checked (IsSafePathComponent) before they
// become a path: a read with a bad id reports OnException, a write or
// removal with one is refused with an error line.
//
// Document writes are coalesced: while one is in flight, a newer push
// replaces the waiting text, and the newest is written when the running
// write completes, so the last push always reaches the cloud.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/CloudBackend.h"
#include "services/RemoteCloudBackend.h"
#include "services/ServiceEnums.h"

namespace mh {

class PlayerInfo;

/// What the player state does with the answers of its requests. Runs on the
/// main thread. The published one (plat::SceneSingleton) at that moment
/// receives them; with none published the answer is only logged.
class ICloudUserHandler {
  public:
    virtual ~ICloudUserHandler() = default;
    /// RQ_GETUSER found a document (its text).
    virtual void OnGetCloudUserSuccess(const std::string& data) = 0;
    /// RQ_GETUSER found none: register the phone's state.
    virtual void OnRegisterNewUser() = 0;
    /// RQ_GETUSER faulted or timed out.
    virtual void OnGetCloudUserFailed() = 0;
    /// RQ_CREATEUSER wrote the document (m_FetchedSuccess).
    virtual void OnCreateCloudUserSuccess() = 0;
};

/// What the event leaderboard does with its answers; main thread, the
/// published one at that moment.
class ICloudLeaderboardHandler {
  public:
    virtual ~ICloudLeaderboardHandler() = default;
    virtual void OnFetchLeaderboardSuccess(const std::string& data) = 0;
    virtual void OnFetchLeaderboardSuccessButNoData() = 0;
    virtual void OnFetchLeaderboardFailed() = 0;
    virtual void OnFetchCurrentLeagueSuccess(const std::string& data) = 0;
    /// The league count was never written / could not be read.
    virtual void OnFetchCurrentLeagueNoData() {}
    virtual void OnFetchCurrentLeagueFailed() {}
};

/// The outcome of one request of kind m_RequestID. The three reports may be
/// called on any thread: each writes its debug line ("Get User Success", ...)
/// and queues the receiver's work for the main thread.
class CloudCallBack {
  public:
    explicit CloudCallBack(RequestID id) : m_RequestID(id) {}
    RequestID m_RequestID;

    void OnSuccess(std::string data) const;
    void OnSuccessButNoData() const;
    void OnException() const;
};

class CloudDatabase {
  public:
    static constexpr std::string_view USER_DATA_URL = "UserData";
    static constexpr std::string_view LEADERBOARD_URL = "Leaderboard";
    static constexpr double kRequestTimeoutSeconds = 20;

    CloudDatabase();
    ~CloudDatabase();
    CloudDatabase(const CloudDatabase&) = delete;
    CloudDatabase& operator=(const CloudDatabase&) = delete;

    /// Takes the process's backend, persistence off; then IsInitializeCloud.
    void InitializeDatabase();
    /// True once InitializeDatabase ran; callers test it first.
    std::atomic<bool> IsInitializeCloud{false};
    /// A document write is in flight (a newer one may be waiting).
    bool savingData() const;
    /// On the main thread, before the process ends: runs the main thread's
    /// queue until the write in flight and the newer copy waiting behind it
    /// are written, or `seconds` pass. False when one was still unwritten.
    bool FinishSaves(double seconds);

    // ---- the player's document ---------------------------------------------------------
    /// Reads the document of `id` (RQ_GETUSER receivers); ends offline.
    void GetUserData(std::string_view id, const CloudCallBack& callback);
    /// Writes the player's document (priority 1): OnSuccess(text) when
    /// written, OnException when faulted, nothing when cancelled.
    void RegisterNewUser(const PlayerInfo& userData, const CloudCallBack& callback);
    void RegisterNewUser(std::string_view id, std::string text, const CloudCallBack& callback);
    /// Overwrites the player's document; coalesced (see above). No callback.
    void SaveUserDataToCloud(const PlayerInfo& userData);
    void SaveUserDataToCloud(std::string_view id, std::string text);
    /// Removes a document; `callback(removed)` on the main thread, none when
    /// cancelled. No caller in the game.
    void DeleteUserData(std::string_view uid, std::function<void(bool)> callback);

    // ---- the leaderboard ---------------------------------------------------------------
    void GetLeagueCountData(const CloudCallBack& callback);
    /// Stores the decimal text of `league`.
    void SetLeagueCountData(int league);
    /// Reads league `league` of event `leaderboardName` whole: an object keyed
    /// by player id (RQ_LEADERBOARD receivers).
    void GetLeaderboardData(const CloudCallBack& callback, std::string_view leaderboardName,
                            int league);
    /// Reads the top of league `league` of event `leaderboardName` with the
    /// place of `uid` (CloudBackend::GetTop's text; RQ_LEADERBOARD receivers).
    void GetLeaderboardTop(const CloudCallBack& callback, std::string_view leaderboardName,
                           int league, std::string_view uid);
    /// The leagues are shared with other players (a server, not this
    /// device's embedded store). False before InitializeDatabase.
    bool IsSharedLeaderboard() const;
    /// Writes one entry (the entry's JSON text) under its player id.
    void SubmitScoreToLeaderboard(std::string_view leaderboardName, int league,
                                  std::string_view uid, std::string entryJson);
    void DeleteScoreFromLeaderboard(std::string_view leaderboardName, int league,
                                    std::string_view uid);

    /// Takes the connection offline (the cloud start-up's disable).
    void Disable();

    // ---- the process's backend -----------------------------------------------------------
    /// The installed backend; made on first use by MakeDefaultBackend from
    /// the environment (RemoteCloudBackend::FromEnvironment).
    static std::shared_ptr<CloudBackend> Backend();
    /// The moneyhall-cloud service at `remote.url` when it is set, else the
    /// embedded store in the player's data folder. Logs which, naming the
    /// service by its scheme, host and port only (never what else the
    /// address carries, such as a user or a query).
    static std::shared_ptr<CloudBackend> MakeDefaultBackend(RemoteCloudBackend::Options remote);
    /// Installs `backend` for the clients initialised from now on; null
    /// drops the installed one (finishing its requests) and the next use
    /// makes the default again. Main thread.
    static void InstallBackend(std::shared_ptr<CloudBackend> backend);
    /// Seconds after which an unanswered request reports cancelled.
    static void SetRequestTimeout(double seconds);
    static double RequestTimeout();

    struct State;

  private:
    void Read(const CloudPath& path, const CloudCallBack& callback, bool endOffline);
    void Read(const std::function<void(CloudBackend&, CloudDone)>& start, const std::string& what,
              const CloudCallBack& callback, bool endOffline);
    void Write(const CloudPath& path, std::string text, const char* what, bool endOffline);
    void Delete(const CloudPath& path, const char* what, bool endOffline,
                std::function<void(bool)> callback);

    std::shared_ptr<State> m_state;
};

}  // namespace mh
