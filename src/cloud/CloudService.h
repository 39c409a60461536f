#pragma once
// moneyhall-cloud: the shared service in front of Redis that holds the
// players' documents, the league count and the event leagues, and lets each
// player write only what is theirs.
//
// HTTP API (JSON; every error is {"error": "<what is wrong>"}):
//   POST   /v1/players                          register; body {} or {"playerId": id}
//                                               -> 201 {"playerId", "token"}; 409 id taken
//   POST   /v1/players/{id}/token               a new token for the own id -> 200
//                                               {"playerId", "token"}; the old one stops working
//   DELETE /v1/players/{id}/token               revokes the own tokens for good (the id stays
//                                               taken)
//   GET    /v1/players/{id}/document            own document as written; 404 none
//   PUT    /v1/players/{id}/document            body: any JSON value, stored exactly
//   DELETE /v1/players/{id}/document
//   GET    /v1/leaderboard/league-count         the newest league as a JSON number; 404 none
//   PUT    /v1/leaderboard/league-count         body n: only the current count + 1, and only
//                                               when a league of the current number was full
//   GET    /v1/leaderboard/{event}/leagues/{n}  {player id: entry, ...}; 404 empty
//   GET    /v1/leaderboard/{event}/leagues/{n}/top   {"count": entries, "rank": the
//                                               caller's place from 1 (0: no entry), "top":
//                                               [the first 100 entries]}, ranked by money
//                                               (units, then mantissa) highest first, ties by
//                                               player id; 404 empty
//   GET    /v1/leaderboard/{event}/leagues/{n}/entries/{id}   one entry; 404 none
//   PUT    /v1/leaderboard/{event}/leagues/{n}/entries/{id}   own entry (a JSON object whose
//                                               "uniqueId", when present, is the own id, and
//                                               whose "money", when present, is {"number":
//                                               finite >= 0, "units": 0 to 100000})
//   DELETE /v1/leaderboard/{event}/leagues/{n}/entries/{id}
//   GET    /v1/health                           200 when Redis answers (no token needed)
// Every other request carries "Authorization: Bearer <token>": 401 without a
// valid token, 403 for another player's document or entry. A player id or an
// event key is 1 to 128 (event: 64) of A-Z a-z 0-9 _ . -; anything else is
// 400; an event the settings do not name is 404.
//
// Before a body is read, the route is known, the request is within the rate
// limits and authenticated, and its length (chunked too) is within the limit;
// a body is one strict JSON value (StrictJson.h). Too many requests answer
// 429 with Retry-After; the counts live in Redis, so they hold across
// service instances.
// The token is "<player id>.<secret>"; the service keeps only the secret's
// SHA-256, and never logs a token, a credential or an address.
//
// Each connection holds a worker thread while it is kept alive (5 s idle at
// most): the service is meant to sit behind a proxy that holds the clients'
// connections and keeps a small pool of its own to the service, and
// `threads` follows that pool (see the README's cloud section).

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CloudConfig.h"
#include "Keys.h"
#include "Redis.h"

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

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
    /// set when either fails, or when Redis answers without a password or
    /// evicts keys when full.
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
    struct Call;
    using Handler = void (CloudService::*)(Call&);
    enum class Access { Probe, Public, Player };  // no limits; address limits; and a token
    enum class Body { None, Json };
    struct Route;

    void InstallRoutes();
    void Dispatch(const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader* reader);
    bool ReadBody(Call& call, const Route& route, const httplib::ContentReader* reader);
    bool Authenticate(Call& call);
    bool WithinLimit(Call& call, const std::string& key, int allowed, int windowSeconds);
    /// True when `waitMs` is 0; else answers 429 with Retry-After.
    bool Admitted(Call& call, long long waitMs);
    bool Run(Call& call, const std::string& key, const std::vector<std::string>& args,
             RedisReply& reply);
    bool League(Call& call, std::string& key, long& number);

    // The routes (CloudRoutes.cpp).
    void Health(Call& call);
    void RegisterPlayer(Call& call);
    void RotateToken(Call& call);
    void RevokeToken(Call& call);
    void GetDocument(Call& call);
    void PutDocument(Call& call);
    void DeleteDocument(Call& call);
    void GetLeagueCount(Call& call);
    void PutLeagueCount(Call& call);
    void GetLeague(Call& call);
    void GetTop(Call& call);
    void GetEntry(Call& call);
    void PutEntry(Call& call);
    void DeleteEntry(Call& call);

    CloudConfig config_;
    std::function<void(const std::string&)> log_;
    KeyLayout keys_;
    std::unique_ptr<Redis> redis_;
    std::unique_ptr<httplib::Server> http_;
    std::function<void()> raiseBacklog_;
    std::vector<Route> routes_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace mh::cloud
