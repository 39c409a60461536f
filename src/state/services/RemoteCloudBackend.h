#pragma once
// The cloud database on the shared moneyhall-cloud service (src/cloud), over
// HTTP or HTTPS. The service lets a player write only their own document and
// league entries, so this backend keeps a credential per player id: the first
// request for an id registers it (the service binds the id to a fresh secret
// token) and the token is kept in a file of its own in the data folder, next
// to the device id and outside the preferences store (owner-only, written
// beside the file and renamed over it). Reads of a league or of the league
// count use any credential held, registering an anonymous reader when none is.
//
// Mapping (CloudBackend.h's contract holds, with the service's rules):
//   - a missing value (HTTP 404) is Completed without data; an empty text
//     written is a removal, so it reads as no data too;
//   - the league count only moves on by one, when a league of the current
//     number is full: another value, or a removal of the count, is Faulted;
//   - an entry is a JSON object whose "uniqueId", when present, is its id;
//   - an id registered by another device (its token not held here), a
//     refused request and a connection failure are Faulted; a request that
//     gets no answer within the timeout is Cancelled.
// One worker thread serves the requests in issue order and runs their
// completions. Faults name what failed, never a token.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/CloudBackend.h"

namespace httplib {
class Client;
}

namespace mh {

class RemoteCloudBackend : public CloudBackend {
  public:
    struct Options {
        /// "http://host:port" or "https://host:port" (certificates checked).
        std::string url;
        /// Where the player credentials are kept.
        std::string credentialsFile;
        std::chrono::milliseconds timeout{5000};
    };
    static constexpr const char* kCredentialsFile = "cloud-credentials.json";

    /// Options from MONEYHALL_CLOUD_URL, credentials in the data folder;
    /// an empty url when the variable is not set (the embedded store serves).
    static Options FromEnvironment();

    explicit RemoteCloudBackend(Options options);
    /// Completes every request issued so far, then stops the worker.
    ~RemoteCloudBackend() override;

    void Get(const CloudPath& path, CloudDone done) override;
    void SetRaw(const CloudPath& path, std::string json, std::optional<int> priority,
                CloudDone done) override;
    void Remove(const CloudPath& path, CloudDone done) override;
    /// The service ranks the league itself (its top route).
    void GetTop(const CloudPath& league, const std::string& playerId, CloudDone done) override;
    bool IsShared() const override { return true; }

  private:
    struct Answer;
    void Post(std::function<void()> job);
    void Run();
    /// Worker thread: one HTTP exchange with `token` (empty: none).
    Answer Send(const std::string& method, const std::string& target, const std::string& body,
                const std::string& token);
    /// Worker thread: the token of `player`, registering the id when none is
    /// held; empty with `fault` set when there is none.
    std::string TokenFor(const std::string& player, CloudResult& fault);
    /// Worker thread: any token held, or an anonymous reader's.
    std::string ReaderToken(CloudResult& fault);
    void LoadCredentials();
    bool StoreCredentials(std::string& why) const;

    CloudResult DoGet(const CloudPath& path);
    CloudResult DoSet(const CloudPath& path, const std::string& json);
    CloudResult DoRemove(const CloudPath& path);
    CloudResult DoGetTop(const CloudPath& league, const std::string& playerId);

    Options m_options;
    std::unique_ptr<httplib::Client> m_client;    ///< worker thread only
    std::map<std::string, std::string> m_tokens;  ///< player id -> token; worker thread only
    std::string m_reader;                         ///< id used for reads, when any
    bool m_loaded = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;  ///< last: starts after the members it uses
};

}  // namespace mh
