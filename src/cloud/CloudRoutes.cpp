// The cloud service's routes: the table, then one handler per route. Each
// handler runs after the table's checks (CloudService::Dispatch): the caller
// is known and owns what the path names, and the body is read and parsed.
#include <algorithm>
#include <cstdio>

#include "CloudCall.h"

namespace mh::cloud {

using nlohmann::json;

namespace {

// Handed to the entry PUT row as its own body cap: a body of 4097 bytes is answered 413 by
// Dispatch, long before PutEntry runs.
constexpr std::size_t kMaxEntryBytes = 4096;
// The error texts of PutLeagueCount and kBadLeague spell this number out, so a change here has to
// be made there too.
constexpr long long kMaxLeague = 999999999;
/// Entries a top read lists.
constexpr int kTopEntries = 100;

// Moves the league count KEYS[1] on to ARGV[1] when that is the count + 1 (a
// missing count is 0) and league <count> is in the set of full leagues
// KEYS[2] (or the count is 0): {2, new count}; {0, count} when ARGV[1] is not
// the next number; {1, count} when the league is not full.
constexpr const char* kAdvanceScript = R"(
local current = tonumber(redis.call('GET', KEYS[1]) or '0') or 0
if tonumber(ARGV[1]) ~= current + 1 then return {0, current} end
if current > 0 and redis.call('SISMEMBER', KEYS[2], tostring(current)) == 0 then
  return {1, current}
end
redis.call('SET', KEYS[1], ARGV[1])
return {2, current + 1})";

// Writes the entry ARGV[2] of player ARGV[1] into league KEYS[1] and its
// score ARGV[3] into the league's ranking KEYS[2]; returns the league's size.
constexpr const char* kEntryScript = R"(
redis.call('HSET', KEYS[1], ARGV[1], ARGV[2])
redis.call('ZADD', KEYS[2], ARGV[3], ARGV[1])
return redis.call('HLEN', KEYS[1]))";

// Removes player ARGV[1] from league KEYS[1] and its ranking KEYS[2].
constexpr const char* kRemoveScript = R"(
redis.call('ZREM', KEYS[2], ARGV[1])
return redis.call('HDEL', KEYS[1], ARGV[1]))";

// The top ARGV[2] of league KEYS[1] by its ranking KEYS[2], and the place of
// player ARGV[1]: {size, place from 0 or -1, {id, entry, id, entry, ...}}.
constexpr const char* kTopScript = R"(
local size = redis.call('HLEN', KEYS[1])
local place = redis.call('ZRANK', KEYS[2], ARGV[1])
if not place then place = -1 end
local ids = redis.call('ZRANGE', KEYS[2], 0, tonumber(ARGV[2]) - 1)
local out = {}
if #ids > 0 then
  local entries = redis.call('HMGET', KEYS[1], unpack(ids))
  for i = 1, #ids do
    if entries[i] then
      out[#out + 1] = ids[i]
      out[#out + 1] = entries[i]
    end
  end
end
return {size, place, out})";

// Replaces the credential KEYS[1] by ARGV[2] while it still holds ARGV[1].
constexpr const char* kSwapScript = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then
  redis.call('SET', KEYS[1], ARGV[2])
  return 1
end
return 0)";

// The plain secret leaves the service only in this answer. The store holds its SHA-256, so a
// client that loses the answer cannot get the same token again.
void Created(httplib::Response& res, int status, const std::string& player,
             const std::string& secret) {
    res.status = status;
    res.set_content(json{{"playerId", player}, {"token", player + "." + secret}}.dump(),
                    "application/json");
}

}  // namespace

// Called by Start before anything is served: worker threads read routes_ without a lock, and
// Dispatch keeps a pointer into it, so the table must not change afterwards.
void CloudService::InstallRoutes() {
    const std::string document = "/v1/players/*/document";
    const std::string token = "/v1/players/*/token";
    // The stars fill Call::params from left to right: event at 0, league number at 1 and, for an
    // entry, player at 2. League, GetEntry and PutEntry index by these positions.
    const std::string league = "/v1/leaderboard/*/leagues/*";
    const std::string entry = league + "/entries/*";
    const std::string top = league + "/top";
    const std::string count = "/v1/leaderboard/league-count";
    using A = Access;
    using B = Body;
    // After the handler come two numbers that Dispatch reads. The first names the star, counted
    // from 1, that must equal the caller, so 3 on the entry rows means params[2], and 0 means no
    // such check. The second is the body cap, where 0 means config_.maxBodyBytes. The entry GET
    // has no owner, because players may read each other's entries.
    routes_ = {
        {"GET", "/v1/health", A::Probe, B::None, &CloudService::Health},
        {"POST", "/v1/players", A::Public, B::Json, &CloudService::RegisterPlayer, 0, 4096},
        {"POST", token, A::Player, B::None, &CloudService::RotateToken, 1},
        {"DELETE", token, A::Player, B::None, &CloudService::RevokeToken, 1},
        {"GET", document, A::Player, B::None, &CloudService::GetDocument, 1},
        {"PUT", document, A::Player, B::Json, &CloudService::PutDocument, 1},
        {"DELETE", document, A::Player, B::None, &CloudService::DeleteDocument, 1},
        {"GET", count, A::Player, B::None, &CloudService::GetLeagueCount},
        {"PUT", count, A::Player, B::Json, &CloudService::PutLeagueCount, 0, 64},
        {"GET", league, A::Player, B::None, &CloudService::GetLeague},
        {"GET", top, A::Player, B::None, &CloudService::GetTop},
        {"GET", entry, A::Player, B::None, &CloudService::GetEntry},
        {"PUT", entry, A::Player, B::Json, &CloudService::PutEntry, 3, kMaxEntryBytes},
        {"DELETE", entry, A::Player, B::None, &CloudService::DeleteEntry, 3},
    };

    auto& http = *http_;
    // Headers stay out of the line, since the Authorization header carries the token.
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        log_(req.method + " " + req.path + " " + std::to_string(res.status));
    });
    const std::size_t maxBody = config_.maxBodyBytes;
    // The library calls this for error statuses in general, those set by the handlers included,
    // not just for its own failures.
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [maxBody](const httplib::Request&, httplib::Response& res) {
            // An answer made by Fail already has its JSON body and must keep its message; only a
            // bare status gets a text here.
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
    // The exception's text goes to the log alone, and the client gets a fixed message.
    http.set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            try {
                // An exception_ptr can only be looked into by throwing it again.
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                log_(std::string("error: ") + e.what());
            } catch (...) {
            }
            // Reached for exceptions of other types too, and it replaces whatever status and body
            // the handler had set before it threw.
            Fail(res, 500, "internal error");
        });
    // Every request goes through Dispatch; the library reads no body itself.
    auto plain = [this](const httplib::Request& req, httplib::Response& res) {
        // The null reader tells Dispatch that no body can be read on this path, so a request that
        // announces one is refused.
        Dispatch(req, res, nullptr);
    };
    auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { Dispatch(req, res, &reader); };
    // The catch-all patterns leave matching to MatchPath, so unknown paths and wrong methods get
    // the service's own 404 and 405.
    http.Get(".*", plain);
    http.Delete(".*", plain);
    http.Post(".*", withBody);
    http.Put(".*", withBody);
    // No row takes PATCH; it is registered so that Dispatch answers it, with 405 on a known path
    // and 404 elsewhere.
    http.Patch(".*", withBody);
    // DELETE is registered with and without a reader, so Dispatch gets it whichever way the
    // library hands it over.
    http.Delete(".*", withBody);
}

// A Probe route, so it passes neither the rate limits nor the token check. PING names no key,
// which is why it does not go through Run.
void CloudService::Health(Call& call) {
    auto pong = redis_->RunAnywhere({"PING"});
    if (!pong.ok || pong.reply.IsError()) return Unavailable(call.res);
    call.res.set_content(R"({"redis":"ok"})", "application/json");
}

// Claims an id, chosen by the client or drawn at random, by storing the hash of a fresh secret
// under it. The hourly limit is counted first, so an attempt that ends in a bad or taken id uses
// up the allowance too.
void CloudService::RegisterPlayer(Call& call) {
    // This comes on top of the address limit in Dispatch and has its own key and one-hour window.
    // The key holds part of a hash, not the address itself.
    if (!WithinLimit(call, keys_.Limit("register", Sha256Hex(call.address).substr(0, 32)),
                     config_.registrationsPerHour, 3600)) {
        return;
    }
    std::string player;
    // Dispatch does not parse an empty body, so no body and {} both mean that the service picks
    // the id.
    if (!call.body.empty()) {
        if (!call.json.is_object()) return Fail(call.res, 400, "the body must be a JSON object");
        if (call.json.contains("playerId")) {
            if (!call.json["playerId"].is_string()) return Fail(call.res, 400, kBadPlayer);
            player = call.json["playerId"].get<std::string>();
            if (!IsValidName(player, kMaxPlayerId)) return Fail(call.res, 400, kBadPlayer);
        }
    }
    if (player.empty()) player = RandomHex(16);
    const std::string secret = RandomHex(32);
    const std::string key = keys_.Credential(player);
    RedisReply reply;
    // NX makes the test and the claim one step: of two registrations of one id at the same moment,
    // one is stored and the other gets nil. A separate GET would let the second overwrite the
    // first.
    if (!Run(call, key, {"SET", key, Sha256Hex(secret), "NX"}, reply)) return;
    if (reply.IsNil()) return Fail(call.res, 409, "this player id is already registered");
    Created(call.res, 201, player, secret);
}

// Replaces the credential only while it is still the hash that Authenticate checked for this
// request. If two rotations with the same token overlap, the first wins and the second gets 0 and
// a 401, rather than silently ending the token just handed out.
void CloudService::RotateToken(Call& call) {
    const std::string secret = RandomHex(32);
    const std::string key = keys_.Credential(call.caller);
    RedisReply swapped;
    if (!Run(call, key, {"EVAL", kSwapScript, "1", key, call.credential, Sha256Hex(secret)},
             swapped)) {
        return;
    }
    if (swapped.integer != 1) return Fail(call.res, 401, "the token is not valid");
    Created(call.res, 200, call.caller, secret);
}

// Stores a marker in place of the hash and does not delete the key. RegisterPlayer's SET NX still
// finds the key, so nobody can register the id anew. The swap keeps a late revocation from hitting
// a token that was rotated in between.
void CloudService::RevokeToken(Call& call) {
    const std::string key = keys_.Credential(call.caller);
    RedisReply swapped;
    if (!Run(call, key, {"EVAL", kSwapScript, "1", key, call.credential, kRevoked}, swapped)) {
        return;
    }
    if (swapped.integer != 1) return Fail(call.res, 401, "the token is not valid");
    call.res.status = 204;
}

void CloudService::GetDocument(Call& call) {
    const std::string key = keys_.Document(call.caller);
    RedisReply reply;
    if (!Run(call, key, {"GET", key}, reply)) return;
    // Empty text can stand for "none" because PutDocument never stores an empty body.
    if (Text(reply).empty()) return Fail(call.res, 404, "no document");
    call.res.set_content(reply.text, "application/json");
}

// The received bytes are stored, not a dump of call.json, so spacing, key order and the spelling
// of numbers come back unchanged.
void CloudService::PutDocument(Call& call) {
    // Dispatch skips the parser for an empty body, so this case has to be caught here.
    if (call.body.empty()) return Fail(call.res, 400, "the document is not JSON text");
    const std::string key = keys_.Document(call.caller);
    RedisReply reply;
    if (!Run(call, key, {"SET", key, call.body}, reply)) return;
    call.res.status = 204;
}

// The number of deleted keys is ignored: deleting a document that does not exist also answers 204,
// and a client can repeat the call.
void CloudService::DeleteDocument(Call& call) {
    const std::string key = keys_.Document(call.caller);
    RedisReply reply;
    if (!Run(call, key, {"DEL", key}, reply)) return;
    call.res.status = 204;
}

void CloudService::GetLeagueCount(Call& call) {
    const std::string key = keys_.LeagueCount();
    RedisReply reply;
    if (!Run(call, key, {"GET", key}, reply)) return;
    long long count = 0;
    if (!Text(reply).empty()) {
        // With exceptions switched off, text that is not JSON yields a discarded value, which is
        // no integer; the count then stays 0 and the answer is 404.
        auto parsed = json::parse(reply.text, nullptr, false);
        if (parsed.is_number_integer()) count = parsed.get<long long>();
    }
    if (count <= 0) return Fail(call.res, 404, "no league count yet");
    call.res.set_content(std::to_string(count), "application/json");
}

// The script compares and sets in one step, so two clients cannot both move the count. With the
// count at 4 and league 4 marked full, a body of 5 gives {2, 5}, while 6 gives {0, 4} and a 409.
void CloudService::PutLeagueCount(Call& call) {
    const json& body = call.json;
    // The type test must come first: an empty body leaves the JSON null, and get would throw on
    // it. A value written as 5.0 is a float and is refused.
    if (!body.is_number_integer() || body.get<long long>() < 1 ||
        body.get<long long>() > kMaxLeague) {
        return Fail(call.res, 400, "the league count is a whole number from 1 to 999999999");
    }
    const std::string wanted = std::to_string(body.get<long long>());
    const std::string key = keys_.LeagueCount();
    RedisReply moved;
    // Redis Cluster runs a script only when all its keys lie in one hash slot, so the two keys
    // have to share one.
    if (!Run(call, key, {"EVAL", kAdvanceScript, "2", key, keys_.FullLeagues(), wanted}, moved)) {
        return;
    }
    // The elements are indexed below, so a reply of another shape ends here as a 503.
    if (moved.elements.size() != 2) return Unavailable(call.res);
    const std::string current = std::to_string(moved.elements[1].integer);
    switch (moved.elements[0].integer) {
        case 2:
            return call.res.set_content(wanted, "application/json");
        case 1:
            return Fail(call.res, 409,
                        "league " + current + " is not full yet (" +
                            std::to_string(config_.leagueSize) + " entries)");
        default:
            return Fail(call.res, 409, "the league count moves on by one: it is " + current);
    }
}

// The league of the path, or none after the answer was set.
bool CloudService::League(Call& call, std::string& key, long& number) {
    // Each route that calls this has the event and the league number as its first two stars, so
    // both elements exist.
    const std::string& event = call.params[0];
    if (!IsValidName(event, kMaxEventKey)) {
        Fail(call.res, 400, kBadEvent);
        return false;
    }
    // Without this a PUT could open leagues under any well-formed name.
    if (std::find(config_.events.begin(), config_.events.end(), event) == config_.events.end()) {
        Fail(call.res, 404, "there is no event \"" + event + "\"");
        return false;
    }
    if (!ParseLeague(call.params[1], number)) {
        Fail(call.res, 400, kBadLeague);
        return false;
    }
    key = keys_.League(event, number);
    return true;
}

// HGETALL returns one flat list in which ids and entries alternate.
void CloudService::GetLeague(Call& call) {
    std::string key;
    long number = 0;
    if (!League(call, key, number)) return;
    RedisReply reply;
    if (!Run(call, key, {"HGETALL", key}, reply)) return;
    if (reply.elements.empty()) return Fail(call.res, 404, "no entries in this league");
    // Entries were checked to be whole JSON objects when written and ids hold
    // no character JSON escapes, so the league is put together as text.
    std::string entries = "{";
    // Two steps per entry: a list of a, {..}, b, {..} is read at i = 0 and 2. The bound i + 1
    // keeps the read of the entry inside the list.
    for (std::size_t i = 0; i + 1 < reply.elements.size(); i += 2) {
        if (i > 0) entries += ',';
        entries += '"' + reply.elements[i].text + "\":" + reply.elements[i + 1].text;
    }
    entries += '}';
    call.res.set_content(entries, "application/json");
}

void CloudService::GetEntry(Call& call) {
    std::string key;
    long number = 0;
    if (!League(call, key, number)) return;
    const std::string& player = call.params[2];
    // Dispatch checks an id only on routes with an owner, and this one has none.
    if (!IsValidName(player, kMaxPlayerId)) return Fail(call.res, 400, kBadPlayer);
    RedisReply reply;
    if (!Run(call, key, {"HGET", key, player}, reply)) return;
    if (Text(reply).empty()) return Fail(call.res, 404, "no such entry");
    call.res.set_content(reply.text, "application/json");
}

// Checks everything before it writes anything. The owner rule has already made the path's player
// the caller, so call.caller is the id written.
void CloudService::PutEntry(Call& call) {
    std::string key;
    long number = 0;
    if (!League(call, key, number)) return;
    const json& body = call.json;
    if (call.body.empty() || !body.is_object()) {
        return Fail(call.res, 400, "an entry is a JSON object");
    }
    // The object check above is needed first, as the lookups by name work on objects only.
    if (body.contains("uniqueId") &&
        (!body["uniqueId"].is_string() || body["uniqueId"].get<std::string>() != call.caller)) {
        return Fail(call.res, 400, "the entry's uniqueId must be the player's own id");
    }
    double score = 0;
    // Redis ranks from the lowest score up, so GetTop's order, highest money first, depends on
    // what this puts into the score.
    if (!RankingScore(body, score)) {
        return Fail(call.res, 400,
                    "an entry's money is {\"number\": a finite number of 0 or more, \"units\": a "
                    "whole number from 0 to 100000}");
    }
    char scoreText[40];
    // 17 significant digits are enough to read back exactly the same double. The longest such text
    // has 24 characters, so it fits the buffer.
    std::snprintf(scoreText, sizeof scoreText, "%.17g", score);
    RedisReply size;
    // One script writes the entry and its score, so no reader sees one without the other. The size
    // is taken after the write, and a player who replaces an entry does not raise it.
    if (!Run(call, key,
             {"EVAL", kEntryScript, "2", key, keys_.LeagueRanking(call.params[0], number),
              call.caller, call.body, scoreText},
             size)) {
        return;
    }
    // The mark lets PutLeagueCount move on. It holds the number without the event, so a full
    // league of one event counts for that number. DeleteEntry does not take it back.
    if (size.integer >= config_.leagueSize) {
        RedisReply added;
        const std::string full = keys_.FullLeagues();
        // If this fails the client gets a 503 although the entry is stored. Sending the same PUT
        // again is harmless, and it sets the mark.
        if (!Run(call, full, {"SADD", full, std::to_string(number)}, added)) return;
    }
    call.res.status = 204;
}

// Takes the player out of the league and the ranking together, and answers 204 whether or not
// there was an entry.
void CloudService::DeleteEntry(Call& call) {
    std::string key;
    long number = 0;
    if (!League(call, key, number)) return;
    RedisReply reply;
    if (!Run(call, key,
             {"EVAL", kRemoveScript, "2", key, keys_.LeagueRanking(call.params[0], number),
              call.caller},
             reply)) {
        return;
    }
    call.res.status = 204;
}

void CloudService::GetTop(Call& call) {
    std::string key;
    long number = 0;
    if (!League(call, key, number)) return;
    RedisReply reply;
    // Size, place and entries come from one script run, so no write can fall between them and make
    // them disagree.
    if (!Run(call, key,
             {"EVAL", kTopScript, "2", key, keys_.LeagueRanking(call.params[0], number),
              call.caller, std::to_string(kTopEntries)},
             reply)) {
        return;
    }
    if (reply.elements.size() != 3) return Unavailable(call.res);
    // Counts the whole league, not just the entries listed: with 250 entries the count is 250 and
    // the list has at most 100.
    const long long size = reply.elements[0].integer;
    if (size <= 0) return Fail(call.res, 404, "no entries in this league");
    // Counted from 0, with -1 for a caller who has no entry. The answer shifts it by one: place 0
    // becomes rank 1, and -1 becomes rank 0.
    const long long place = reply.elements[1].integer;
    // As in GetLeague, the entries were whole JSON objects when written.
    std::string text = "{\"count\":" + std::to_string(size) +
                       ",\"rank\":" + std::to_string(place < 0 ? 0 : place + 1) + ",\"top\":[";
    const auto& pairs = reply.elements[2].elements;
    // The script returns id and entry in pairs; only the entry at i + 1 is sent.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (i > 0) text += ',';
        text += pairs[i + 1].text;
    }
    text += "]}";
    call.res.set_content(text, "application/json");
}

}  // namespace mh::cloud
