#pragma once
// moneyhall-cloud: the shared service in front of Redis that holds the
// players' documents, the league count and the event leagues, and lets each
// player write only what is theirs.
//
// HTTP API (JSON; every error is {"error": "<what is wrong>"}):
//   POST   /v1/players                          register; body {} or {"playerId": id}
//                                               -> 201 {"playerId", "token"}; 409 id taken
//   GET    /v1/players/{id}/document            own document as written; 404 none
//   PUT    /v1/players/{id}/document            body: any JSON text, stored exactly
//   DELETE /v1/players/{id}/document
//   GET    /v1/leaderboard/league-count         the newest league as a JSON number; 404 none
//   PUT    /v1/leaderboard/league-count         body n: only the current count + 1, and only
//                                               when a league of the current number is full
//   GET    /v1/leaderboard/{event}/leagues/{n}  {player id: entry, ...}; 404 empty
//   GET    /v1/leaderboard/{event}/leagues/{n}/entries/{id}   one entry; 404 none
//   PUT    /v1/leaderboard/{event}/leagues/{n}/entries/{id}   own entry (a JSON object whose
//                                               "uniqueId", when present, is the own id)
//   DELETE /v1/leaderboard/{event}/leagues/{n}/entries/{id}
//   GET    /v1/health                           200 when Redis answers (no token needed)
// Every other request carries "Authorization: Bearer <token>": 401 without a
// valid token, 403 for another player's document or entry. A player id or an
// event key is 1 to 128 (event: 64) of A-Z a-z 0-9 _ . -; anything else is 400.
// The token is "<player id>.<secret>"; the service keeps only the secret's
// SHA-256, and never logs a token, a credential or an address.
//
// Each connection holds a worker thread while it is kept alive (2 s idle at
// most), so `threads` should be at least the number of clients expected at
// once.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CloudConfig.h"
#include "Keys.h"
#include "Redis.h"

namespace httplib {
class Server;
}

namespace mh::cloud {

class CloudService {
  public:
    /// `log` receives one line per event (start, each request's method, route
    /// and status); null writes to standard error.
    explicit CloudService(CloudConfig config, std::function<void(const std::string&)> log = {});
    ~CloudService();
    CloudService(const CloudService&) = delete;
    CloudService& operator=(const CloudService&) = delete;

    /// Connects to Redis and binds the listening socket. False with `error`
    /// set when either fails.
    bool Start(std::string& error);
    /// The bound port (useful with port 0).
    int Port() const { return port_; }
    /// Serves until Stop (blocking).
    void Serve();
    /// Serves on a thread of its own until Stop or destruction.
    void ServeInBackground();
    void Stop();

    Redis& RedisClient() { return *redis_; }
    const KeyLayout& Keys() const { return keys_; }

  private:
    void Routes();

    CloudConfig config_;
    std::function<void(const std::string&)> log_;
    KeyLayout keys_;
    std::unique_ptr<Redis> redis_;
    std::unique_ptr<httplib::Server> http_;
    std::function<void()> raiseBacklog_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace mh::cloud
