#include "CloudService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <iostream>

namespace mh::cloud {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxEntryBytes = 4096;
constexpr long long kMaxLeague = 999999999;

// Moves the league count from ARGV[1] to ARGV[2] when it still holds ARGV[1]
// (a missing count is 0), so two players filling a league at once move it once.
constexpr const char* kAdvanceScript = R"(
local current = tonumber(redis.call('GET', KEYS[1]) or '0')
if current == tonumber(ARGV[1]) then
  redis.call('SET', KEYS[1], ARGV[2])
  return 1
end
return 0)";

void Fail(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", message}}.dump(), "application/json");
}

// The library listens with a backlog of 5, which drops connections when a few
// hundred clients arrive at once; listen() again on the bound socket raises it.
template <class Base>
class Listening : public Base {
  public:
    using Base::Base;
    void RaiseBacklog() { ::listen(this->svr_sock_, 1024); }
};

void Unavailable(httplib::Response& res) {
    Fail(res, 503, "the store is unavailable; try again");
}

std::string Text(const RedisReply& reply) {
    return reply.kind == RedisReply::Kind::String ? reply.text : std::string();
}

const std::string kBadPlayer =
    "a player id is 1 to 128 characters of A-Z a-z 0-9 _ . - (no other character)";
const std::string kBadEvent =
    "an event key is 1 to 64 characters of A-Z a-z 0-9 _ . - (no other character)";
const std::string kBadLeague = "a league number is 0 to 999999999, in decimal digits";

}  // namespace

CloudService::CloudService(CloudConfig config, std::function<void(const std::string&)> log)
    : config_(std::move(config)), log_(std::move(log)) {
    if (!log_) log_ = [](const std::string& line) { std::cerr << line << std::endl; };
    keys_.prefix = config_.keyPrefix;
    redis_ = std::make_unique<Redis>(config_.redis);
    if (!config_.tlsCert.empty()) {
        auto https = std::make_unique<Listening<httplib::SSLServer>>(config_.tlsCert.c_str(),
                                                                     config_.tlsKey.c_str());
        raiseBacklog_ = [server = https.get()] { server->RaiseBacklog(); };
        http_ = std::move(https);
    } else {
        auto http = std::make_unique<Listening<httplib::Server>>();
        raiseBacklog_ = [server = http.get()] { server->RaiseBacklog(); };
        http_ = std::move(http);
    }
}

CloudService::~CloudService() {
    Stop();
}

bool CloudService::Start(std::string& error) {
    if (!http_->is_valid()) {
        error = "the TLS certificate or key cannot be read";
        return false;
    }
    if (!redis_->Connect(error)) return false;
    auto aof = redis_->RunAnywhere({"CONFIG", "GET", "appendonly"});
    if (aof.ok && aof.reply.elements.size() == 2 && aof.reply.elements[1].text != "yes") {
        log_(
            "warning: Redis runs without its append-only file; a Redis restart can lose "
            "acknowledged writes (start it with appendonly yes)");
    }
    Routes();
    const int threads = config_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(config_.maxBodyBytes);
    http_->set_keep_alive_timeout(2);
    http_->set_keep_alive_max_count(1000);
    // Answers go out in pieces; without this each waits for the peer's delayed ACK.
    http_->set_tcp_nodelay(true);
    if (config_.listenPort == 0) {
        port_ = http_->bind_to_any_port(config_.listenHost);
    } else {
        port_ =
            http_->bind_to_port(config_.listenHost, config_.listenPort) ? config_.listenPort : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on the configured port";
        return false;
    }
    raiseBacklog_();
    log_(std::string("moneyhall-cloud: listening on port ") + std::to_string(port_) + " (" +
         (redis_->IsCluster() ? "Redis Cluster" : "Redis") + ")");
    return true;
}

void CloudService::Serve() {
    http_->listen_after_bind();
}

void CloudService::ServeInBackground() {
    thread_ = std::thread([this] { Serve(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CloudService::Stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

void CloudService::Routes() {
    auto& http = *http_;
    Redis* redis = redis_.get();
    const KeyLayout* keys = &keys_;
    const int leagueSize = config_.leagueSize;
    const std::size_t maxBody = config_.maxBodyBytes;

    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        log_(req.method + " " + req.path + " " + std::to_string(res.status));
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [maxBody](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (res.status == 413) {
                Fail(res, 413, "the body is larger than " + std::to_string(maxBody) + " bytes");
            } else if (res.status == 404) {
                Fail(res, 404, "no such resource");
            } else {
                Fail(res, res.status,
                     "the request cannot be served (HTTP " + std::to_string(res.status) + ")");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                log_(std::string("error: ") + e.what());
            } catch (...) {
            }
            Fail(res, 500, "internal error");
        });

    // The player a valid token names, or none after the answer was set.
    auto authenticate = [redis, keys](const httplib::Request& req, httplib::Response& res,
                                      std::string& player) {
        const std::string header = req.get_header_value("Authorization");
        std::string secret;
        if (header.rfind("Bearer ", 0) != 0 || !SplitToken(header.substr(7), player, secret)) {
            res.set_header("WWW-Authenticate", "Bearer");
            Fail(res, 401, "send the token of a registered player as Authorization: Bearer");
            return false;
        }
        const std::string key = keys->Credential(player);
        auto stored = redis->Run(key, {"GET", key});
        if (!stored.ok || stored.reply.IsError()) {
            Unavailable(res);
            return false;
        }
        if (!SameSecret(Text(stored.reply), Sha256Hex(secret))) {
            res.set_header("WWW-Authenticate", "Bearer");
            Fail(res, 401, "the token is not valid");
            return false;
        }
        return true;
    };
    // The player of the path: valid, and the caller's own.
    auto owns = [](const std::string& caller, const std::string& player, httplib::Response& res) {
        if (!IsValidName(player, kMaxPlayerId)) {
            Fail(res, 400, kBadPlayer);
            return false;
        }
        if (player != caller) {
            Fail(res, 403, "a player reads and writes only their own document and entries");
            return false;
        }
        return true;
    };
    auto run = [redis](httplib::Response& res, const std::string& key,
                       const std::vector<std::string>& args, RedisReply& reply) {
        auto result = redis->Run(key, args);
        if (!result.ok || result.reply.IsError()) {
            Unavailable(res);
            return false;
        }
        reply = std::move(result.reply);
        return true;
    };

    http.Get("/v1/health", [redis](const httplib::Request&, httplib::Response& res) {
        auto pong = redis->RunAnywhere({"PING"});
        if (!pong.ok || pong.reply.IsError()) return Unavailable(res);
        res.set_content(R"({"redis":"ok"})", "application/json");
    });

    http.Post("/v1/players", [=](const httplib::Request& req, httplib::Response& res) {
        std::string player;
        if (!req.body.empty()) {
            auto body = json::parse(req.body, nullptr, false);
            if (!body.is_object()) return Fail(res, 400, "the body must be a JSON object");
            if (body.contains("playerId")) {
                if (!body["playerId"].is_string()) return Fail(res, 400, kBadPlayer);
                player = body["playerId"].get<std::string>();
                if (!IsValidName(player, kMaxPlayerId)) return Fail(res, 400, kBadPlayer);
            }
        }
        if (player.empty()) player = RandomHex(16);
        const std::string secret = RandomHex(32);
        const std::string key = keys->Credential(player);
        RedisReply reply;
        if (!run(res, key, {"SET", key, Sha256Hex(secret), "NX"}, reply)) return;
        if (reply.IsNil()) return Fail(res, 409, "this player id is already registered");
        res.status = 201;
        res.set_content(json{{"playerId", player}, {"token", player + "." + secret}}.dump(),
                        "application/json");
    });

    const std::string document = R"(/v1/players/([^/]+)/document)";
    http.Get(document, [=](const httplib::Request& req, httplib::Response& res) {
        std::string caller;
        if (!authenticate(req, res, caller) || !owns(caller, req.matches[1], res)) return;
        const std::string key = keys->Document(caller);
        RedisReply reply;
        if (!run(res, key, {"GET", key}, reply)) return;
        if (Text(reply).empty()) return Fail(res, 404, "no document");
        res.set_content(reply.text, "application/json");
    });
    http.Put(document, [=](const httplib::Request& req, httplib::Response& res) {
        std::string caller;
        if (!authenticate(req, res, caller) || !owns(caller, req.matches[1], res)) return;
        if (!json::accept(req.body)) return Fail(res, 400, "the document is not JSON text");
        const std::string key = keys->Document(caller);
        RedisReply reply;
        if (!run(res, key, {"SET", key, req.body}, reply)) return;
        res.status = 204;
    });
    http.Delete(document, [=](const httplib::Request& req, httplib::Response& res) {
        std::string caller;
        if (!authenticate(req, res, caller) || !owns(caller, req.matches[1], res)) return;
        const std::string key = keys->Document(caller);
        RedisReply reply;
        if (!run(res, key, {"DEL", key}, reply)) return;
        res.status = 204;
    });

    // The league count, and whether league `current` of some event is full.
    auto readCount = [=](httplib::Response& res, long long& count) {
        const std::string key = keys->LeagueCount();
        RedisReply reply;
        if (!run(res, key, {"GET", key}, reply)) return false;
        count = 0;
        if (!Text(reply).empty()) {
            auto parsed = json::parse(reply.text, nullptr, false);
            if (parsed.is_number_integer()) count = parsed.get<long long>();
        }
        return true;
    };
    http.Get("/v1/leaderboard/league-count",
             [=](const httplib::Request& req, httplib::Response& res) {
                 std::string caller;
                 if (!authenticate(req, res, caller)) return;
                 long long count = 0;
                 if (!readCount(res, count)) return;
                 if (count <= 0) return Fail(res, 404, "no league count yet");
                 res.set_content(std::to_string(count), "application/json");
             });
    http.Put(
        "/v1/leaderboard/league-count", [=](const httplib::Request& req, httplib::Response& res) {
            std::string caller;
            if (!authenticate(req, res, caller)) return;
            auto body = json::parse(req.body, nullptr, false);
            if (!body.is_number_integer() || body.get<long long>() < 1 ||
                body.get<long long>() > kMaxLeague) {
                return Fail(res, 400, "the league count is a whole number from 1 to 999999999");
            }
            const long long wanted = body.get<long long>();
            long long current = 0;
            if (!readCount(res, current)) return;
            if (wanted != current + 1) {
                return Fail(res, 409,
                            "the league count moves on by one: it is " + std::to_string(current));
            }
            if (current > 0) {
                RedisReply events;
                if (!run(res, keys->Events(), {"SMEMBERS", keys->Events()}, events)) return;
                bool full = false;
                for (const auto& event : events.elements) {
                    const std::string league = keys->League(event.text, static_cast<long>(current));
                    RedisReply size;
                    if (!run(res, league, {"HLEN", league}, size)) return;
                    if (size.integer >= leagueSize) {
                        full = true;
                        break;
                    }
                }
                if (!full) {
                    return Fail(res, 409,
                                "league " + std::to_string(current) + " is not full yet (" +
                                    std::to_string(leagueSize) + " entries)");
                }
            }
            const std::string key = keys->LeagueCount();
            RedisReply moved;
            if (!run(res, key,
                     {"EVAL", kAdvanceScript, "1", key, std::to_string(current),
                      std::to_string(wanted)},
                     moved)) {
                return;
            }
            if (moved.integer != 1) return Fail(res, 409, "the league count has just moved on");
            res.set_content(std::to_string(wanted), "application/json");
        });

    // The league of the path, or none after the answer was set.
    auto league = [keys](const httplib::Request& req, httplib::Response& res, std::string& key,
                         std::string& event) {
        event = req.matches[1];
        long number = 0;
        if (!IsValidName(event, kMaxEventKey)) {
            Fail(res, 400, kBadEvent);
            return false;
        }
        if (!ParseLeague(req.matches[2].str(), number)) {
            Fail(res, 400, kBadLeague);
            return false;
        }
        key = keys->League(event, number);
        return true;
    };
    http.Get(R"(/v1/leaderboard/([^/]+)/leagues/([^/]+))",
             [=](const httplib::Request& req, httplib::Response& res) {
                 std::string caller, key, event;
                 if (!authenticate(req, res, caller) || !league(req, res, key, event)) return;
                 RedisReply reply;
                 if (!run(res, key, {"HGETALL", key}, reply)) return;
                 if (reply.elements.empty()) return Fail(res, 404, "no entries in this league");
                 // Entries were checked to be JSON objects when written and ids hold
                 // no character JSON escapes, so the league is put together as text.
                 std::string entries = "{";
                 for (size_t i = 0; i + 1 < reply.elements.size(); i += 2) {
                     if (i > 0) entries += ',';
                     entries += '"' + reply.elements[i].text + "\":" + reply.elements[i + 1].text;
                 }
                 entries += '}';
                 res.set_content(entries, "application/json");
             });
    const std::string entry = R"(/v1/leaderboard/([^/]+)/leagues/([^/]+)/entries/([^/]+))";
    http.Get(entry, [=](const httplib::Request& req, httplib::Response& res) {
        std::string caller, key, event;
        if (!authenticate(req, res, caller) || !league(req, res, key, event)) return;
        const std::string player = req.matches[3];
        if (!IsValidName(player, kMaxPlayerId)) return Fail(res, 400, kBadPlayer);
        RedisReply reply;
        if (!run(res, key, {"HGET", key, player}, reply)) return;
        if (Text(reply).empty()) return Fail(res, 404, "no such entry");
        res.set_content(reply.text, "application/json");
    });
    http.Put(entry, [=](const httplib::Request& req, httplib::Response& res) {
        std::string caller, key, event;
        if (!authenticate(req, res, caller) || !league(req, res, key, event) ||
            !owns(caller, req.matches[3], res)) {
            return;
        }
        if (req.body.size() > kMaxEntryBytes) {
            return Fail(res, 413,
                        "an entry is at most " + std::to_string(kMaxEntryBytes) + " bytes");
        }
        auto body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return Fail(res, 400, "an entry is a JSON object");
        if (body.contains("uniqueId") &&
            (!body["uniqueId"].is_string() || body["uniqueId"].get<std::string>() != caller)) {
            return Fail(res, 400, "the entry's uniqueId must be the player's own id");
        }
        RedisReply reply;
        if (!run(res, key, {"HSET", key, caller, req.body}, reply)) return;
        if (!run(res, keys->Events(), {"SADD", keys->Events(), event}, reply)) return;
        res.status = 204;
    });
    http.Delete(entry, [=](const httplib::Request& req, httplib::Response& res) {
        std::string caller, key, event;
        if (!authenticate(req, res, caller) || !league(req, res, key, event) ||
            !owns(caller, req.matches[3], res)) {
            return;
        }
        RedisReply reply;
        if (!run(res, key, {"HDEL", key, caller}, reply)) return;
        res.status = 204;
    });
}

}  // namespace mh::cloud
