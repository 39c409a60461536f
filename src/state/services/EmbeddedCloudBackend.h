#pragma once
// The default cloud database: an embedded store that stands for the server,
// kept in one file in the player's data folder (kDefaultFile), so the game
// has a cloud copy and a leaderboard with no network at all. Wiping the
// preferences store while keeping this file is a new device with the same
// cloud account: the start-up finds the copy and offers the restore.
//
// One worker thread serves the requests in issue order and runs their
// completions (CloudBackend.h). Each write is on disk before it completes
// (written beside the file, then renamed over it), so a killed process keeps
// every completed write; a write that cannot be stored is Faulted and changes
// nothing. The file holds the texts exactly as written:
//   {"UserProfile": {id: text}, "LeagueCount": text,
//    "Leagues": {eventKey: {"League<n>": {id: text}}}}
// A file that is not such a document is moved aside to <file>.corrupt and the
// store starts empty; a folder that cannot hold the file makes every request
// Faulted (the server is unreachable). Written texts must be JSON (or empty).

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "services/CloudBackend.h"

namespace mh {

class EmbeddedCloudBackend : public CloudBackend {
  public:
    static constexpr const char* kDefaultFile = "cloud-database.json";

    /// Serves the store in `file` (created with its folder on the first write).
    explicit EmbeddedCloudBackend(std::string file);
    /// The store in the player's data folder.
    static std::string DefaultPath();
    /// Completes every request issued so far, then stops the worker.
    ~EmbeddedCloudBackend() override;

    void Get(const CloudPath& path, CloudDone done) override;
    void SetRaw(const CloudPath& path, std::string json, std::optional<int> priority,
                CloudDone done) override;
    void Remove(const CloudPath& path, CloudDone done) override;

    const std::string& file() const { return m_file; }

  private:
    struct Store {
        std::map<std::string, std::string> documents;  ///< player id -> text
        std::string leagueCount;
        /// "eventKey/League<n>" -> player id -> entry text
        std::map<std::string, std::map<std::string, std::string>> leagues;
    };

    void Post(std::function<void()> job);
    void Run();
    /// Worker thread: loads the file on first use; false when it cannot be read.
    bool Open(std::string& why);
    /// Worker thread: writes the whole store; false (with why) when it failed.
    bool Persist(const Store& s, std::string& why) const;
    CloudResult DoGet(const CloudPath& path);
    CloudResult DoSet(const CloudPath& path, const std::string& json);
    CloudResult DoRemove(const CloudPath& path);
    /// Applies `change` to a copy, stores it, and keeps it when stored.
    CloudResult Change(const std::function<void(Store&)>& change);

    std::string m_file;
    Store m_store;  ///< worker thread only
    bool m_opened = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;  ///< last: starts after the members it uses
};

}  // namespace mh
