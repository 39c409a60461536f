/*
 * Runs the game's cloud requests against one backend shared by the process and brings their
 * answers back to the main thread. A public call checks its id or event key, then Issue wraps the
 * completion, arms the request timer and starts the backend; whichever of answer and timer comes
 * first wins. Reads and registrations report through CloudCallBack, which queues the call to the
 * scene's handler. InitializeDatabase has to come first, as requests without a backend fail or do
 * nothing. Copies of the player's document are written one at a time, with a single waiting place
 * for the newest.
 */
#include "services/CloudDatabase.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "core/DebugLog.h"
#include "core/PlayerInfo.h"
#include "platform/Dispatcher.h"
#include "platform/Log.h"
#include "platform/SceneSingleton.h"
#include "services/EmbeddedCloudBackend.h"

namespace mh {
namespace {

using Clock = std::chrono::steady_clock;

/// "scheme://host:port" of a service address: a user and password before
/// the host, the path, the query and the fragment are left out.
std::string ServiceOrigin(std::string_view url) {
    const std::size_t scheme = url.find("://");
    const std::size_t hostAt = scheme == std::string_view::npos ? 0 : scheme + 3;
    std::string_view rest = url.substr(hostAt);
    // The path, query and fragment go before the '@' is looked for, so an '@' in them is not taken
    // for the end of the user part. The last '@' counts, as a password may hold one too.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    return std::string(url.substr(0, hostAt)) + std::string(rest);
}

/// One request's completion, taken by whichever comes first: the backend's
/// answer or the request timer.
struct Once {
    explicit Once(CloudDone f) : done(std::move(f)) {}
    std::atomic<bool> taken{false};
    CloudDone done;
    void Finish(CloudResult r);
};

/// Set once the process is ending: answers that come later are dropped, as
/// the dispatch queue they would post to is being destroyed.
std::atomic<bool> g_exiting{false};

void Once::Finish(CloudResult r) {
    // The exchange lets one caller through, so the backend and the timer may race on two threads
    // and done still runs at most once.
    if (!taken.exchange(true) && !g_exiting) done(std::move(r));
}

/// Cancels requests that outlive their deadline, on a thread of its own. It
/// lives as long as the process (never destroyed), so a request armed at any
/// moment, also during exit, finds it.
class RequestTimer {
  public:
    static RequestTimer& Get() {
        static RequestTimer* timer = new RequestTimer();
        return *timer;
    }

    // The request is held weakly: when the backend has answered and let go of the completion,
    // nothing is left to cancel, and the entry merely stays in the map until its deadline.
    void Arm(Clock::time_point deadline, std::weak_ptr<Once> request) {
        {
            std::lock_guard lock(m_mutex);
            m_armed.emplace(deadline, std::move(request));
        }
        m_wake.notify_one();
    }

  private:
    // The thread is the last member, so the mutex, the condition variable and the map are built
    // before Run uses them. Keep it last.
    RequestTimer() : m_thread([this] { Run(); }) { m_thread.detach(); }

    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_armed.empty()) {
                m_wake.wait(lock);
                continue;
            }
            auto first = m_armed.begin();
            // The map is sorted by deadline, so the first entry is the next one due. Each wake-up
            // goes back to the top, because a request with an earlier deadline may have been armed
            // meanwhile. The entry stays valid during the wait, as only this thread erases and
            // inserting into a multimap moves nothing.
            if (Clock::now() < first->first) {
                m_wake.wait_until(lock, first->first);
                continue;
            }
            std::weak_ptr<Once> due = std::move(first->second);
            m_armed.erase(first);
            // Finish runs the completion, which may issue another request and so call Arm; holding
            // the mutex here would deadlock.
            lock.unlock();
            if (auto request = due.lock()) request->Finish(CloudResult::Cancel());
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, std::weak_ptr<Once>> m_armed;
    std::thread m_thread;
};

// The mutex guards the backend pointer only. The time limit is atomic, as each request reads it
// without the lock.
struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<CloudBackend> backend;
    std::atomic<double> timeoutSeconds{CloudDatabase::kRequestTimeoutSeconds};
};

BackendSlot& Slot() {
    // Never destroyed: a backend's worker may still answer during exit.
    static BackendSlot* slot = new BackendSlot();
    return *slot;
}

/// Drops the installed backend outside the lock (an embedded store finishes
/// its requests first).
void ReleaseBackend(std::shared_ptr<CloudBackend> next) {
    std::shared_ptr<CloudBackend> old;
    {
        std::lock_guard lock(Slot().mutex);
        // The old backend is destroyed at the end of the function only if this was its last
        // reference; a client that was initialised with it keeps it alive in its state.
        old = std::move(Slot().backend);
        Slot().backend = std::move(next);
    }
}

/// Finishes the requests in flight when the process ends, before the
/// dispatch queue their answers post to is destroyed: made after that queue
/// (which its constructor makes sure of), so destroyed before it.
struct ExitFlush {
    ExitFlush() { plat::MainThreadDispatcher::Pending(); }
    ~ExitFlush() {
        // The release comes before the flag, so answers given while the backend finishes its work
        // still pass Once::Finish; only those after it are dropped.
        ReleaseBackend(nullptr);
        g_exiting = true;
    }
};

// Runs ahead of each place that makes or installs a backend, so no backend gets into the slot
// without the flush being set up. Calls after the first do nothing.
void FlushAtExit() {
    static ExitFlush flush;
}

/// Issues one request through `start`, with its deadline.
void Issue(const std::function<void(CloudDone)>& start, CloudDone done) {
    auto request = std::make_shared<Once>(std::move(done));
    auto seconds = std::chrono::duration<double>(CloudDatabase::RequestTimeout());
    // Armed before the start, so the time the backend spends inside the call counts towards the
    // limit. The timer gets a weak reference; the backend's completion holds the strong one.
    RequestTimer::Get().Arm(Clock::now() + std::chrono::duration_cast<Clock::duration>(seconds),
                            request);
    start([request](CloudResult r) { request->Finish(std::move(r)); });
}

// The handler is looked up when the queued work runs, not when the answer arrives. After a scene
// change in between, the answer goes to the handler present by then, or nowhere if there is none.
template <typename Handler>
void Deliver(std::function<void(Handler&)> work) {
    plat::MainThreadDispatcher::Enqueue([work = std::move(work)] {
        if (Handler* h = plat::SceneSingleton<Handler>::Get()) work(*h);
    });
}

void ToUser(std::function<void(ICloudUserHandler&)> work) {
    Deliver<ICloudUserHandler>(std::move(work));
}
void ToLeaderboard(std::function<void(ICloudLeaderboardHandler&)> work) {
    Deliver<ICloudLeaderboardHandler>(std::move(work));
}

}  // namespace

// ---- CloudCallBack -----------------------------------------------------------------------------

void CloudCallBack::OnSuccess(std::string data) const {
    // Called on the thread that finished the request, so each case only logs and queues. The text
    // is copied into the queued work, since the argument is gone when it runs. RQ_CREATEUSER
    // passes no text on.
    switch (m_RequestID) {
        case RequestID::RQ_GETUSER:
            DebugLog::Log("Get User Success");
            ToUser([data](ICloudUserHandler& h) { h.OnGetCloudUserSuccess(data); });
            break;
        case RequestID::RQ_CREATEUSER:
            DebugLog::Log("Create User Success");
            ToUser([](ICloudUserHandler& h) { h.OnCreateCloudUserSuccess(); });
            break;
        case RequestID::RQ_LEADERBOARD:
            DebugLog::Log("Fetch Leaderboard Success");
            ToLeaderboard(
                [data](ICloudLeaderboardHandler& h) { h.OnFetchLeaderboardSuccess(data); });
            break;
        case RequestID::RQ_LEAGUE_COUNT:
            DebugLog::Log("Fetch League Count Success");
            ToLeaderboard(
                [data](ICloudLeaderboardHandler& h) { h.OnFetchCurrentLeagueSuccess(data); });
            break;
    }
}

void CloudCallBack::OnSuccessButNoData() const {
    // A missing document is no failure: it leads to OnRegisterNewUser, while faults and time-outs
    // go to OnGetCloudUserFailed. Merging the two would treat a lost connection as a new player.
    switch (m_RequestID) {
        case RequestID::RQ_GETUSER:
            DebugLog::Log("Get User Success But No Data");
            ToUser([](ICloudUserHandler& h) { h.OnRegisterNewUser(); });
            break;
        // RegisterNewUser does not end here, as its completed write calls OnSuccess with the text
        // it wrote.
        case RequestID::RQ_CREATEUSER:
            DebugLog::Log("Create User Success But No Data");
            break;
        case RequestID::RQ_LEADERBOARD:
            DebugLog::Log("Fetch Leaderboard Success But No Data");
            ToLeaderboard(
                [](ICloudLeaderboardHandler& h) { h.OnFetchLeaderboardSuccessButNoData(); });
            break;
        case RequestID::RQ_LEAGUE_COUNT:
            DebugLog::Log("Fetch League Count Success But No Data");
            ToLeaderboard([](ICloudLeaderboardHandler& h) { h.OnFetchCurrentLeagueNoData(); });
            break;
    }
}

void CloudCallBack::OnException() const {
    switch (m_RequestID) {
        case RequestID::RQ_GETUSER:
            DebugLog::Log("Get User Fail");
            ToUser([](ICloudUserHandler& h) { h.OnGetCloudUserFailed(); });
            break;
        // A failed registration is logged and reaches no handler, so scene code cannot wait for
        // word of it.
        case RequestID::RQ_CREATEUSER:
            DebugLog::Log("Create User Fail");
            break;
        case RequestID::RQ_LEADERBOARD:
            DebugLog::Log("Fetch Leaderboard Fail");
            ToLeaderboard([](ICloudLeaderboardHandler& h) { h.OnFetchLeaderboardFailed(); });
            break;
        case RequestID::RQ_LEAGUE_COUNT:
            DebugLog::Log("Fetch League Count Fail");
            ToLeaderboard([](ICloudLeaderboardHandler& h) { h.OnFetchCurrentLeagueFailed(); });
            break;
    }
}

// ---- CloudDatabase -----------------------------------------------------------------------------

/// Shared with the work the continuations queue; changed on the main thread
/// only. Continuations hold it weakly: a client gone with its scene leaves
/// their queued work with nothing to do, and the state is never released on
/// a worker thread.
struct CloudDatabase::State {
    // Null until InitializeDatabase. The client stays on this backend even when InstallBackend
    // later puts another in the slot.
    std::shared_ptr<CloudBackend> backend;
    // True from the start of a write until one ends with no newer document waiting. Atomic,
    // because savingData() reads it outside the queued work.
    std::atomic<bool> savingData{false};
    bool saveFailing = false;  ///< the last copy write faulted (main thread)
    /// The newest document pushed while one was being written.
    std::optional<std::pair<CloudPath, std::string>> pendingSave;
};

namespace {

using StateRef = std::weak_ptr<CloudDatabase::State>;

/// Queues `work` with the client's state for the main thread.
void OnMain(StateRef weak, std::function<void(CloudDatabase::State&)> work) {
    plat::MainThreadDispatcher::Enqueue([weak = std::move(weak), work = std::move(work)] {
        if (auto s = weak.lock()) work(*s);
    });
}

// Completions call this from a worker thread; the detour through the queue keeps the access to the
// state's backend on the main thread.
void GoOfflineLater(StateRef weak) {
    OnMain(std::move(weak), [](CloudDatabase::State& s) {
        if (s.backend) s.backend->GoOffline();
    });
}

// A failing copy write (a full disk, a read-only data folder, a refused
// document) is said once until a write succeeds again, not once a push.
// Main thread only.
void ReportSaveOutcome(CloudDatabase::State& s, const CloudResult& r) {
    // A time-out touches neither branch: the sequence faulted, cancelled, faulted warns once, and
    // a cancelled write does not count as recovery.
    bool& failing = s.saveFailing;
    if (r.completion == CloudCompletion::Faulted) {
        if (!failing)
            plat::Log::Warning("cloud: the player's copy cannot be written (" + r.fault +
                               "); the local save is kept and later copies are tried");
        failing = true;
    } else if (r.completion == CloudCompletion::Completed && failing) {
        plat::Log::Info("cloud: the player's copy is written again");
        failing = false;
    }
}

// Writes one document, then whatever waits when the answer is handled. If B and C are pushed while
// A is being written, C replaces B, and the backend receives A and C. Needs the main thread and a
// backend in the state.
void StartSave(const std::shared_ptr<CloudDatabase::State>& s, CloudPath path, std::string text) {
    s->savingData = true;
    s->backend->GoOnline();
    DebugLog::Log("Save Data To Cloud");
    StateRef weak = s;
    std::shared_ptr<CloudBackend> backend = s->backend;
    Issue([&](CloudDone d) { backend->SetRaw(path, std::move(text), std::nullopt, std::move(d)); },
          [weak](CloudResult r) {
              DebugLog::Log("Save Data To Cloud Finished");
              if (r.completion == CloudCompletion::Faulted)
                  DebugLog::Log("Save Data To Cloud Failed : " + r.fault);
              else if (r.completion == CloudCompletion::Completed)
                  DebugLog::Log("Save Data To Cloud Succeed");
              else
                  DebugLog::Log("Save Data To Cloud Failed");
              // The next write, if a newer push came meanwhile, starts on the
              // main thread, where the waiting text lives.
              plat::MainThreadDispatcher::Enqueue([weak, r] {
                  // When the client is gone, a waiting document is gone with its state.
                  // FinishSaves is the means to get it written before that.
                  auto s = weak.lock();
                  if (!s) return;
                  ReportSaveOutcome(*s, r);
                  if (s->pendingSave) {
                      // The place is emptied before the next write starts, so a push during that
                      // write can wait in turn. savingData stays true across the whole chain,
                      // which keeps a second write from starting beside it. Each round begins from
                      // a new queued call, so a long chain does not deepen the stack.
                      auto next = std::move(*s->pendingSave);
                      s->pendingSave.reset();
                      StartSave(s, std::move(next.first), std::move(next.second));
                      return;
                  }
                  s->savingData = false;
                  s->backend->GoOffline();
              });
          });
}

}  // namespace

CloudDatabase::CloudDatabase() : m_state(std::make_shared<State>()) {}

CloudDatabase::~CloudDatabase() = default;

bool CloudDatabase::savingData() const {
    return m_state->savingData;
}

bool CloudDatabase::FinishSaves(double seconds) {
    // The newer copy starts from the write's answer, which comes through
    // the main thread's queue; a run that ends first would keep only the
    // older copy in the cloud.
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(seconds));
    // Belongs on the main thread, because it runs the dispatch queue itself, including work that
    // has nothing to do with saves. A drain may start the waiting write, which keeps savingData
    // true and the loop going. With 0 seconds nothing is drained and the result just tells whether
    // a write is running.
    while (m_state->savingData && Clock::now() < until) {
        plat::MainThreadDispatcher::Drain();
        if (m_state->savingData) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !m_state->savingData;
}

std::shared_ptr<CloudBackend> CloudDatabase::Backend() {
    FlushAtExit();
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // Made at the first call that finds the slot empty, and under the lock, so two threads asking
    // at once share one backend instead of opening the store twice.
    if (!slot.backend) slot.backend = MakeDefaultBackend(RemoteCloudBackend::FromEnvironment());
    return slot.backend;
}

std::shared_ptr<CloudBackend> CloudDatabase::MakeDefaultBackend(
    RemoteCloudBackend::Options remote) {
    // The address alone decides: empty means the embedded store, anything else the remote service.
    // Only its origin is logged, as a full address can carry a password.
    if (remote.url.empty()) {
        std::string file = EmbeddedCloudBackend::DefaultPath();
        plat::Log::Info("Cloud database: the embedded store in " + file);
        return std::make_shared<EmbeddedCloudBackend>(std::move(file));
    }
    plat::Log::Info("Cloud database: the moneyhall-cloud service at " + ServiceOrigin(remote.url));
    return std::make_shared<RemoteCloudBackend>(std::move(remote));
}

// Null empties the slot, and the next Backend() call makes the default again. Clients already
// initialised are not switched over.
void CloudDatabase::InstallBackend(std::shared_ptr<CloudBackend> backend) {
    FlushAtExit();
    ReleaseBackend(std::move(backend));
}

void CloudDatabase::SetRequestTimeout(double seconds) {
    // Zero, a negative number and NaN all fail the comparison and bring the default back. Requests
    // already issued keep the deadline they were armed with.
    Slot().timeoutSeconds = seconds > 0 ? seconds : kRequestTimeoutSeconds;
}

double CloudDatabase::RequestTimeout() {
    return Slot().timeoutSeconds;
}

void CloudDatabase::InitializeDatabase() {
    DebugLog::Log("Initialize Cloud Database");
    // Until this is set, a read answers with OnException, while Write, Delete and the saves return
    // without doing anything.
    m_state->backend = Backend();
    m_state->backend->SetPersistence(false);
    m_state->backend->GoOffline();
    m_state->backend->GoOnline();
    IsInitializeCloud = true;
}

// Get is one way to fill the general form below; GetLeaderboardTop passes GetTop instead and
// shares the same handling of the answer.
void CloudDatabase::Read(const CloudPath& path, const CloudCallBack& callback, bool endOffline) {
    Read([path](CloudBackend& b, CloudDone d) { b.Get(path, std::move(d)); }, path.Text(), callback,
         endOffline);
}

void CloudDatabase::Read(const std::function<void(CloudBackend&, CloudDone)>& start,
                         const std::string& what, const CloudCallBack& callback, bool endOffline) {
    if (!m_state->backend) {
        plat::Log::Warning("cloud: a read before the database started: " + what);
        // The callback is told even though nothing was sent, so a scene waiting for the read moves
        // on.
        callback.OnException();
        return;
    }
    m_state->backend->GoOnline();
    StateRef weak = m_state;
    std::shared_ptr<CloudBackend> backend = m_state->backend;
    Issue([&](CloudDone d) { start(*backend, std::move(d)); },
          [callback, weak, endOffline](CloudResult r) {
              DebugLog::Log(
                  std::string("TASK Faulted:") +
                  (r.completion == CloudCompletion::Faulted ? "True" : "False") +
                  "- TASK C:" + (r.completion == CloudCompletion::Completed ? "True" : "False"));
              // A time-out counts as a failure for reads: Cancelled takes the same way as Faulted.
              // Only a completed read may tell whether the node exists.
              if (r.completion != CloudCompletion::Completed)
                  callback.OnException();
              else if (r.exists)
                  callback.OnSuccess(std::move(r.rawJson));
              else
                  callback.OnSuccessButNoData();
              if (endOffline) GoOfflineLater(weak);
          });
}

// The outcome goes to the log only. Callers that must know whether a value was stored cannot learn
// it here.
void CloudDatabase::Write(const CloudPath& path, std::string text, const char* what,
                          bool endOffline) {
    if (!m_state->backend) return;
    m_state->backend->GoOnline();
    StateRef weak = m_state;
    std::shared_ptr<CloudBackend> backend = m_state->backend;
    // Copied, because the completion runs later on another thread and must not depend on the
    // caller's pointer.
    std::string name = what;
    Issue([&](CloudDone d) { backend->SetRaw(path, std::move(text), std::nullopt, std::move(d)); },
          [weak, name, endOffline](CloudResult r) {
              if (r.completion == CloudCompletion::Completed)
                  DebugLog::Log(name + " Succeed");
              else
                  DebugLog::Log(name + " Failed" + (r.fault.empty() ? "" : " : " + r.fault));
              if (endOffline) GoOfflineLater(weak);
          });
}

void CloudDatabase::Delete(const CloudPath& path, const char* what, bool endOffline,
                           std::function<void(bool)> callback) {
    if (!m_state->backend) return;
    m_state->backend->GoOnline();
    StateRef weak = m_state;
    std::shared_ptr<CloudBackend> backend = m_state->backend;
    std::string name = what;
    Issue([&](CloudDone d) { backend->Remove(path, std::move(d)); },
          [weak, name, endOffline, callback = std::move(callback)](CloudResult r) {
              if (r.completion == CloudCompletion::Faulted) DebugLog::Log(name + " Fault");
              // The callback gets true for a completed removal, which by the backend contract
              // includes a value that was not there, and false for a fault. After a time-out it is
              // not called, so a caller must not depend on it alone to go on.
              if (callback && r.completion != CloudCompletion::Cancelled) {
                  bool removed = r.completion == CloudCompletion::Completed;
                  plat::MainThreadDispatcher::Enqueue([callback, removed] { callback(removed); });
              }
              if (endOffline) GoOfflineLater(weak);
          });
}

void CloudDatabase::GetUserData(std::string_view id, const CloudCallBack& callback) {
    auto path = CloudPath::PlayerDocument(id);
    // A refused id is answered like a failed read, and no request goes out.
    if (!path) {
        plat::Log::Error("cloud: refused the player id \"" + std::string(id) +
                         "\": ids hold only A-Z, a-z, 0-9, '_', '.', '-'");
        callback.OnException();
        return;
    }
    Read(*path, callback, true);
}

void CloudDatabase::RegisterNewUser(const PlayerInfo& userData, const CloudCallBack& callback) {
    RegisterNewUser(userData.GetUniqueID(), userData.ToJsonString(), callback);
}

void CloudDatabase::RegisterNewUser(std::string_view id, std::string text,
                                    const CloudCallBack& callback) {
    DebugLog::Log("Register New Cloud User");
    auto path = CloudPath::PlayerDocument(id);
    // A refused id and a missing backend share one answer, OnException, before anything is sent.
    if (!path || !m_state->backend) {
        plat::Log::Error("cloud: refused to register the player id \"" + std::string(id) + "\"");
        callback.OnException();
        return;
    }
    m_state->backend->GoOnline();
    StateRef weak = m_state;
    std::shared_ptr<CloudBackend> backend = m_state->backend;
    // The text is copied into the write, not moved, because the completion hands the same text to
    // OnSuccess.
    Issue([&](CloudDone d) { backend->SetRaw(*path, text, 1, std::move(d)); },
          [callback, weak, text](CloudResult r) {
              if (r.completion == CloudCompletion::Faulted) {
                  DebugLog::Log("Register New Cloud User Failed : " + r.fault);
                  callback.OnException();
              } else if (r.completion == CloudCompletion::Completed) {
                  DebugLog::Log("Register New Cloud User Succeed");
                  callback.OnSuccess(text);
              } else {
                  // A timed-out registration is only logged: neither OnSuccess nor OnException is
                  // called, unlike a read, where a time-out is an exception.
                  DebugLog::Log("Register New Cloud User Failed");
              }
              GoOfflineLater(weak);
          });
}

void CloudDatabase::SaveUserDataToCloud(const PlayerInfo& userData) {
    SaveUserDataToCloud(userData.GetUniqueID(), userData.ToJsonString());
}

void CloudDatabase::SaveUserDataToCloud(std::string_view id, std::string text) {
    auto path = CloudPath::PlayerDocument(id);
    if (!path) {
        plat::Log::Error("cloud: refused to save under the player id \"" + std::string(id) + "\"");
        return;
    }
    if (!m_state->backend) return;
    // The flag is tested and cleared on the main thread, so no push can fall between the check for
    // a waiting document and the end of the chain. Calling this from another thread would open
    // that gap.
    if (m_state->savingData) {
        // Written when the running write completes; a later push replaces it.
        m_state->pendingSave.emplace(std::move(*path), std::move(text));
        return;
    }
    StartSave(m_state, std::move(*path), std::move(text));
}

void CloudDatabase::DeleteUserData(std::string_view uid, std::function<void(bool)> callback) {
    auto path = CloudPath::PlayerDocument(uid);
    if (!path) {
        plat::Log::Error("cloud: refused to remove the player id \"" + std::string(uid) + "\"");
        // Queued, not called directly, so the caller gets a refusal the same way as a real answer:
        // on the main thread, after this call has returned.
        if (callback) plat::MainThreadDispatcher::Enqueue([callback] { callback(false); });
        return;
    }
    Delete(*path, "Get Data", true, std::move(callback));
}

void CloudDatabase::GetLeagueCountData(const CloudCallBack& callback) {
    Read(CloudPath::LeagueCount(), callback, false);
}

void CloudDatabase::SetLeagueCountData(int league) {
    DebugLog::Log("Submit LeagueCount");
    // The number's decimal text is itself valid JSON: league 12 is stored as 12. The write
    // replaces the stored count without comparing the two.
    Write(CloudPath::LeagueCount(), std::to_string(league), "Submit LeagueCount", false);
}

// Fetches every entry of the league as one object keyed by player id. GetLeaderboardTop answers
// with an object of count, rank and top instead. With RQ_LEADERBOARD both arrive at
// OnFetchLeaderboardSuccess, so the handler has to know which of the two it asked for.
void CloudDatabase::GetLeaderboardData(const CloudCallBack& callback,
                                       std::string_view leaderboardName, int league) {
    auto path = CloudPath::League(leaderboardName, league);
    if (!path) {
        plat::Log::Error("cloud: refused the event key \"" + std::string(leaderboardName) + "\"");
        callback.OnException();
        return;
    }
    Read(*path, callback, false);
}

void CloudDatabase::GetLeaderboardTop(const CloudCallBack& callback,
                                      std::string_view leaderboardName, int league,
                                      std::string_view uid) {
    auto path = CloudPath::League(leaderboardName, league);
    if (!path) {
        plat::Log::Error("cloud: refused the event key \"" + std::string(leaderboardName) + "\"");
        callback.OnException();
        return;
    }
    // The id is no part of the path; it only picks out the player's own place. With the default
    // ranking, an id without an entry gives rank 0 and the top list still comes. Path and id are
    // copied into the request.
    Read([path = *path, id = std::string(uid)](CloudBackend& b,
                                               CloudDone d) { b.GetTop(path, id, std::move(d)); },
         path->Text(), callback, false);
}

bool CloudDatabase::IsSharedLeaderboard() const {
    // False also before InitializeDatabase, when no backend is known yet.
    return m_state->backend && m_state->backend->IsShared();
}

void CloudDatabase::SubmitScoreToLeaderboard(std::string_view leaderboardName, int league,
                                             std::string_view uid, std::string entryJson) {
    // The player id is the last part of the path, so a new score overwrites the player's earlier
    // entry and a league holds one entry a player. The entry's text goes out unchanged; for the
    // default ranking its money needs "number" and "units".
    auto path = CloudPath::LeagueEntry(leaderboardName, league, uid);
    if (!path) {
        plat::Log::Error("cloud: refused the leaderboard entry \"" + std::string(leaderboardName) +
                         "\" / \"" + std::string(uid) + "\"");
        return;
    }
    DebugLog::Log("Submit Score to Leaderboard " + std::string(leaderboardName));
    Write(*path, std::move(entryJson), "Submit Score to Leaderboard", false);
}

void CloudDatabase::DeleteScoreFromLeaderboard(std::string_view leaderboardName, int league,
                                               std::string_view uid) {
    auto path = CloudPath::LeagueEntry(leaderboardName, league, uid);
    if (!path) {
        plat::Log::Error("cloud: refused to remove the leaderboard entry \"" +
                         std::string(leaderboardName) + "\" / \"" + std::string(uid) + "\"");
        return;
    }
    // Without a callback the outcome shows only in the log. Unlike a submitted score, the removal
    // ends with the offline hint.
    Delete(*path, "Delete Score", true, nullptr);
}

void CloudDatabase::Disable() {
    // A hint only: the backend stays in the state, a write under way goes on, and the next request
    // sends GoOnline again.
    if (m_state->backend) m_state->backend->GoOffline();
}

}  // namespace mh
