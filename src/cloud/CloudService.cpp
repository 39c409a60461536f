/*
 * Takes each HTTP request through a fixed row of checks and hands those that pass to a route's
 * handler, with Redis as the store behind both. The constructor builds the server and the Redis
 * client, Start checks Redis, installs the routes and binds the port, and only then may Serve or
 * ServeInBackground run. Dispatch finds the route, judges the announced body, counts the request,
 * checks token and owner, and reads and parses the body last. A Call carries what these steps
 * learn, and a step that returns false has already written the answer. Rate counts are kept in
 * Redis, not in the process.
 */
#include "CloudService.h"

#include <sys/socket.h>

#include <strings.h>
#include <algorithm>
#include <charconv>
#include <iostream>

#include "CloudCall.h"
#include "StrictJson.h"

namespace mh::cloud {

using nlohmann::json;

// Only fills in the answer and does not end the request, so callers must return right after it.
// Building the body as JSON escapes quotes in the message, such as those around an event's name.
void Fail(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", message}}.dump(), "application/json");
}

// Stands for failed commands and for replies of an unexpected shape alike, and keeps Redis's own
// error text from the client.
void Unavailable(httplib::Response& res) {
    Fail(res, 503, "the store is unavailable; try again");
}

// Nil, numbers and errors all become empty text, so a caller cannot tell a missing value from an
// empty one.
std::string Text(const RedisReply& reply) {
    return reply.kind == RedisReply::Kind::String ? reply.text : std::string();
}

// The text states the limit in words and has to follow kMaxPlayerId when that changes.
const std::string kBadPlayer =
    "a player id is 1 to 128 characters of A-Z a-z 0-9 _ . - (no other character)";
const std::string kBadEvent =
    "an event key is 1 to 64 characters of A-Z a-z 0-9 _ . - (no other character)";
const std::string kBadLeague = "a league number is 0 to 999999999, in decimal digits";

namespace {

// Counts one request in KEYS[1], whose count expires ARGV[1] ms after the
// window's first request. Returns 0 while the count is at most ARGV[2], else
// the ms until the window ends.
constexpr const char* kLimitScript = R"(
local n = redis.call('INCR', KEYS[1])
local ttl = redis.call('PTTL', KEYS[1])
if n == 1 or ttl < 0 then
  redis.call('PEXPIRE', KEYS[1], ARGV[1])
  ttl = tonumber(ARGV[1])
end
if n > tonumber(ARGV[2]) then return ttl end
return 0)";

// Checks the token's hash ARGV[1] against the credential KEYS[1]: {0, 0}
// when it differs. Otherwise counts the request in KEYS[2] as the limit
// script does (window ARGV[2] ms, ARGV[3] allowed): {1, 0} within the limit,
// else {1, ms until the window ends}. Comparing digests of secrets in Lua
// tells a timing observer nothing about a secret.
constexpr const char* kAuthenticateScript = R"(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return {0, 0} end
local n = redis.call('INCR', KEYS[2])
local ttl = redis.call('PTTL', KEYS[2])
if n == 1 or ttl < 0 then
  redis.call('PEXPIRE', KEYS[2], ARGV[2])
  ttl = tonumber(ARGV[2])
end
if n > tonumber(ARGV[3]) then return {1, ttl} end
return {1, 0})";

// Whether `path` has the segments of `pattern`, a "*" segment standing for
// any one non-empty segment; `params` gets those segments in order.
bool MatchPath(const std::string& pattern, const std::string& path,
               std::vector<std::string>& params) {
    params.clear();
    std::size_t p = 0, q = 0;
    while (p < pattern.size() && q < path.size()) {
        if (pattern[p] == '*') {
            // On the last segment find gives npos, which min turns into the end of the path.
            const std::size_t end = std::min(path.find('/', q), path.size());
            // Refuses an empty segment, as in /v1/players//token.
            if (end == q) return false;
            params.push_back(path.substr(q, end - q));
            q = end;
            ++p;
        } else if (pattern[p++] != path[q++]) {
            return false;
        }
    }
    // Both must be used up: a trailing slash or a further segment in the path is no match, nor is
    // a path that stops early.
    return p == pattern.size() && q == path.size();
}

// The library listens with a backlog of 5, which drops connections when a few
// hundred clients arrive at once; listen() again on the bound socket raises it.
template <class Base>
class Listening : public Base {
  public:
    using Base::Base;
    // Needs a socket that is already bound, so Start calls it after binding. The kernel may cap
    // the value at its own limit.
    void RaiseBacklog() { ::listen(this->svr_sock_, 1024); }
};

// The whole text must be digits: a sign, a space, a list such as "12, 12" or a number too large
// for the type is refused.
bool ParseLength(const std::string& text, unsigned long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Contacts nothing yet; connecting and binding are left to Start, which can report an error.
CloudService::CloudService(CloudConfig config, std::function<void(const std::string&)> log)
    : config_(std::move(config)), log_(std::move(log)) {
    if (!log_) log_ = [](const std::string& line) { std::cerr << line << std::endl; };
    keys_.prefix = config_.keyPrefix;
    redis_ = std::make_unique<Redis>(config_.redis);
    if (!config_.tlsCert.empty()) {
        // The pointer is taken before the move because http_ knows only the base type, which lacks
        // RaiseBacklog. It stays valid as long as http_ owns the server.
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

// A thread that is still joinable when destroyed ends the program, and the serving thread uses the
// other members, so it is joined first.
CloudService::~CloudService() {
    Stop();
}

// Redis is checked before the port is bound, so a refused setup never accepts a connection. The
// memory policy stops the start; the two later settings only log a warning.
bool CloudService::Start(std::string& error) {
    if (!http_->is_valid()) {
        error = "cannot read the TLS certificate or key";
        return false;
    }
    if (!redis_->Connect(error)) return false;
    if (redis_->AnswersWithoutPassword()) {
        error =
            "Redis answers without a password, so any local account could read and change every "
            "player's data: start it with requirepass (scripts/cloud-redis.sh does)";
        return false;
    }
    // The reply is a name and its value, hence size 2 and element 1. If Redis does not answer in
    // that form, the check is passed over.
    auto policy = redis_->RunAnywhere({"CONFIG", "GET", "maxmemory-policy"});
    if (policy.ok && policy.reply.elements.size() == 2 &&
        policy.reply.elements[1].text != "noeviction") {
        error = "Redis evicts keys when its memory is full (maxmemory-policy " +
                policy.reply.elements[1].text +
                "), which would drop players' credentials and documents: use noeviction";
        return false;
    }
    auto memory = redis_->RunAnywhere({"CONFIG", "GET", "maxmemory"});
    if (memory.ok && memory.reply.elements.size() == 2 && memory.reply.elements[1].text == "0") {
        log_(
            "warning: Redis has no maxmemory; a flood of writes can take all of the machine's "
            "memory (set maxmemory)");
    }
    auto aof = redis_->RunAnywhere({"CONFIG", "GET", "appendonly"});
    if (aof.ok && aof.reply.elements.size() == 2 && aof.reply.elements[1].text != "yes") {
        log_(
            "warning: Redis runs without its append-only file; a Redis restart can lose "
            "acknowledged writes (start it with appendonly yes)");
    }
    // Must come before serving starts, as a request that met an empty table would get a 404.
    InstallRoutes();
    const int threads = config_.threads;
    // The library owns the pool returned here and deletes it.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(config_.maxBodyBytes);
    // Longer than the proxy keeps an idle connection to the service (4 s), so
    // the proxy, not the service, ends an idle connection: never one the
    // proxy is just sending a request on.
    http_->set_keep_alive_timeout(5);
    http_->set_keep_alive_max_count(1000);
    // Answers go out in pieces; without this each waits for the peer's delayed ACK.
    http_->set_tcp_nodelay(true);
    // With port 0 the system picks a free port, and port_ keeps the one it chose.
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
    // Returns only once the server runs, so the caller can connect at once and a Stop that follows
    // directly finds a running server to stop.
    thread_ = std::thread([this] { Serve(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// May be called more than once, as the destructor does after an explicit Stop: once joined, the
// thread is no longer joinable.
void CloudService::Stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

// The checks run from cheap to costly, and the body, the largest part, is read only for a caller
// who may send it. Each refusal returns at once, so a handler can rely on all of the checks.
void CloudService::Dispatch(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader* reader) {
    const Route* route = nullptr;
    bool pathKnown = false;
    std::vector<std::string> params;
    // A path can have several rows, one per method, so a match with the wrong method goes on
    // searching. pathKnown then tells a 405 from a 404.
    for (const auto& r : routes_) {
        if (!MatchPath(r.pattern, req.path, params)) continue;
        pathKnown = true;
        if (req.method == r.method) {
            route = &r;
            break;
        }
    }
    // How the body comes, known before any of it is read. An answer that
    // leaves a body unread ends the connection, whose next bytes are that body.
    const std::string transfer = req.get_header_value("Transfer-Encoding");
    const bool hasLength = req.has_header("Content-Length");
    unsigned long long length = 0;
    const bool lengthOk = !hasLength || ParseLength(req.get_header_value("Content-Length"), length);
    const bool chunked = !transfer.empty();
    if (chunked || length > 0) res.set_header("Connection", "close");
    // A request with both a length and a transfer encoding could be cut at two different places,
    // so it is refused, as is any encoding other than plain chunked.
    if (!lengthOk || (chunked && (hasLength || strcasecmp(transfer.c_str(), "chunked") != 0))) {
        return Fail(res, 400, "a body has one Content-Length, or is sent chunked");
    }
    if (!route) {
        return pathKnown ? Fail(res, 405, "this resource does not take " + req.method)
                         : Fail(res, 404, "no such resource");
    }
    Call call{req, res, std::move(params), {}, {}, {}, {}, {}};
    // Behind a proxy the socket's address is the proxy's, and all clients would share one limit;
    // the configured header supplies the client's own.
    if (!config_.addressHeader.empty()) call.address = req.get_header_value(config_.addressHeader);
    if (call.address.empty()) call.address = req.remote_addr;

    const std::size_t maxBody = route->maxBody ? route->maxBody : config_.maxBodyBytes;
    if ((chunked || length > 0) && (route->body == Body::None || reader == nullptr)) {
        return Fail(res, 400, "this request takes no body");
    }
    // Catches a declared length only. A chunked body has length 0 here and is measured by ReadBody
    // as it arrives.
    if (length > maxBody) {
        return Fail(res, 413, "the body is larger than " + std::to_string(maxBody) + " bytes");
    }
    // Comes before the token check, so requests with a wrong token count against their address
    // too.
    if (route->access != Access::Probe &&
        !WithinLimit(call, keys_.Limit("address", Sha256Hex(call.address).substr(0, 32)),
                     config_.addressRequests, config_.rateWindowSeconds)) {
        return;
    }
    if (route->access == Access::Player) {
        if (!Authenticate(call)) return;
        if (route->owner > 0) {
            // The owner counts from 1: for an entry it is 3, which gives params[2].
            const std::string& player = call.params[static_cast<std::size_t>(route->owner - 1)];
            if (!IsValidName(player, kMaxPlayerId)) return Fail(res, 400, kBadPlayer);
            if (player != call.caller) {
                return Fail(res, 403,
                            "a player reads and writes only their own document and entries");
            }
        }
    }
    if ((chunked || length > 0) && !ReadBody(call, *route, reader)) return;
    // The body has been read to its end, so the next bytes are a new request and the connection
    // can stay open.
    res.headers.erase("Connection");
    // An empty body leaves call.json null, and handlers that need a body have to check for that
    // themselves.
    if (route->body == Body::Json && !call.body.empty()) {
        std::string why;
        if (!ParseStrictJson(call.body, call.json, why)) return Fail(res, 400, why);
    }
    (this->*route->handle)(call);
}

// Tests the size before it appends, so no more than maxBody bytes are ever held. With a cap of 64
// and 60 bytes held, a piece of 10 stops the read.
bool CloudService::ReadBody(Call& call, const Route& route, const httplib::ContentReader* reader) {
    const std::size_t maxBody = route.maxBody ? route.maxBody : config_.maxBodyBytes;
    bool tooLarge = false;
    // Returning false makes the reader fail as a broken connection would; tooLarge tells the two
    // apart.
    const bool read = (*reader)([&](const char* data, std::size_t size) {
        if (call.body.size() + size > maxBody) {
            tooLarge = true;
            return false;
        }
        call.body.append(data, size);
        return true;
    });
    if (tooLarge) {
        Fail(call.res, 413, "the body is larger than " + std::to_string(maxBody) + " bytes");
        return false;
    }
    if (!read) {
        Fail(call.res, 400, "the body could not be read whole");
        return false;
    }
    return true;
}

bool CloudService::Authenticate(Call& call) {
    const std::string header = call.req.get_header_value("Authorization");
    std::string secret;
    // The scheme is matched exactly, with its capital B and one space; those 7 characters are cut
    // off before the token is split.
    if (header.rfind("Bearer ", 0) != 0 || !SplitToken(header.substr(7), call.caller, secret)) {
        call.res.set_header("WWW-Authenticate", "Bearer");
        Fail(call.res, 401, "send the token of a registered player as Authorization: Bearer");
        return false;
    }
    // The check and the player's rate count in one round trip (both keys
    // carry the player's hash tag); only a valid token counts, so nobody can
    // use up another player's requests.
    const std::string key = keys_.Credential(call.caller);
    const std::string hash = Sha256Hex(secret);
    RedisReply reply;
    if (!Run(call, key,
             {"EVAL", kAuthenticateScript, "2", key, keys_.Limit("player", call.caller), hash,
              std::to_string(config_.rateWindowSeconds * 1000LL),
              std::to_string(config_.playerRequests)},
             reply)) {
        return false;
    }
    if (reply.elements.size() != 2) {
        Unavailable(call.res);
        return false;
    }
    // An id that was never registered has no credential to equal the hash, so it gets the same
    // answer as a wrong secret.
    if (reply.elements[0].integer != 1) {
        call.res.set_header("WWW-Authenticate", "Bearer");
        Fail(call.res, 401, "the token is not valid");
        return false;
    }
    // RotateToken and RevokeToken swap the credential only while it still equals this hash.
    call.credential = hash;
    return Admitted(call, reply.elements[1].integer);
}

// False means the answer is already set: 429 over the limit, or 503 when the count could not be
// made, so a request is never let through uncounted.
bool CloudService::WithinLimit(Call& call, const std::string& key, int allowed, int windowSeconds) {
    RedisReply reply;
    if (!Run(call, key,
             {"EVAL", kLimitScript, "1", key, std::to_string(windowSeconds * 1000LL),
              std::to_string(allowed)},
             reply)) {
        return false;
    }
    return Admitted(call, reply.integer);
}

bool CloudService::Admitted(Call& call, long long waitMs) {
    if (waitMs <= 0) return true;
    // Rounds up, so a client that waits as told does not come back too early: 1 ms gives 1 s, 1500
    // ms gives 2 s and 2000 ms gives 2 s.
    const long long seconds = (waitMs + 999) / 1000;
    call.res.set_header("Retry-After", std::to_string(seconds));
    Fail(call.res, 429, "too many requests; try again in " + std::to_string(seconds) + " s");
    return false;
}

// On failure the 503 is written and reply is left as it was. A nil reply counts as success, so
// callers have to tell "not there" from a value themselves.
bool CloudService::Run(Call& call, const std::string& key, const std::vector<std::string>& args,
                       RedisReply& reply) {
    auto result = redis_->Run(key, args);
    if (!result.ok || result.reply.IsError()) {
        Unavailable(call.res);
        return false;
    }
    reply = std::move(result.reply);
    return true;
}

}  // namespace mh::cloud
