/*
 * Sends Redis commands over pooled blocking connections and, on a cluster, finds the node that
 * holds a key. Connect has to run first: it registers the seeds in nodes_, asks them in turn until
 * one answers and sets cluster_. Run then maps the key to a slot, reads the node index from slots_
 * and hands the command to RunOn, which borrows or opens a connection; redirects and failures lead
 * to another attempt, often with a refreshed map. The mutexes are taken one at a time and released
 * before network traffic, so a slow server does not hold up lookups.
 */
#include "Redis.h"

#include <hiredis.h>

#include <algorithm>
#include <charconv>
#include <thread>

namespace mh::cloud {

namespace {

// CRC16-CCITT (XMODEM), the checksum Redis Cluster hashes keys with.
std::uint16_t Crc16(std::string_view data) {
    // The register starts at 0 and takes each byte into its high half, so bits leave from the top;
    // the text 123456789 gives 0x31C3, and empty input gives 0.
    std::uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= static_cast<std::uint16_t>(c) << 8;
        for (int i = 0; i < 8; ++i) {
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}

timeval ToTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<long>(ms.count() / 1000);
    tv.tv_usec = static_cast<long>((ms.count() % 1000) * 1000);
    return tv;
}

// Copies the whole tree, recursing into arrays, because Send frees the hiredis reply straight
// afterwards. Text is taken by length, so NUL bytes survive, and a type without a case, nil among
// them, stays Kind::Nil.
RedisReply Copy(const redisReply* r) {
    RedisReply out;
    switch (r->type) {
        case REDIS_REPLY_STRING:
            out.kind = RedisReply::Kind::String;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.kind = RedisReply::Kind::Status;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            out.kind = RedisReply::Kind::Error;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_ARRAY:
            out.kind = RedisReply::Kind::Array;
            out.elements.reserve(r->elements);
            for (size_t i = 0; i < r->elements; ++i) out.elements.push_back(Copy(r->element[i]));
            break;
        default:
            break;
    }
    return out;
}

// Splits at the last colon, so a:b:6379 gives a:b and 6379. The port must use up the rest of the
// text and lie in 1 to 65535, which refuses 6379x and 0; host may be overwritten even when this
// returns false.
bool SplitAddress(const std::string& address, std::string& host, int& port) {
    auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = address.substr(0, colon);
    const char* first = address.data() + colon + 1;
    const char* last = address.data() + address.size();
    auto [end, ec] = std::from_chars(first, last, port);
    return ec == std::errc() && end == last && port > 0 && port < 65536;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::uint16_t KeySlot(std::string_view key) {
    auto open = key.find('{');
    if (open != std::string_view::npos) {
        // Takes the first closing brace after the opening one: {user1}.a and {user1}.b both hash
        // user1 and share a slot, while {}.a has an empty tag and is hashed whole.
        auto close = key.find('}', open + 1);
        if (close != std::string_view::npos && close > open + 1) {
            key = key.substr(open + 1, close - open - 1);
        }
    }
    return Crc16(key) & 16383;
}

// One blocking connection; thrown away after any I/O error.
struct Redis::Connection {
    redisContext* ctx = nullptr;
    ~Connection() {
        if (ctx) redisFree(ctx);
    }

    // The reply, or none after an I/O error (the connection is then unusable).
    bool Send(const std::vector<std::string>& args, RedisReply& out) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        argv.reserve(args.size());
        lens.reserve(args.size());
        for (const auto& a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        if (redisAppendCommandArgv(ctx, static_cast<int>(args.size()), argv.data(), lens.data()) !=
            REDIS_OK) {
            return false;
        }
        void* raw = nullptr;
        // Flushes the command and blocks for its reply, up to the timeout Open set. An error reply
        // from Redis still counts as an answer and returns true, so callers have to test IsError.
        if (redisGetReply(ctx, &raw) != REDIS_OK || raw == nullptr) return false;
        out = Copy(static_cast<redisReply*>(raw));
        freeReplyObject(raw);
        return true;
    }
};

// The idle connections to one server.
struct Redis::Node {
    std::string address;
    std::string host;
    int port = 0;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> idle;
};

Redis::Redis(RedisOptions options) : options_(std::move(options)) {
    slots_.fill(-1);
}

Redis::~Redis() = default;

// Finds the address or appends a node for it. Nodes are not removed, and each sits behind its own
// pointer, so a Node reference stays valid without the lock even when the vector grows.
int Redis::NodeIndexOf(const std::string& address) {
    std::lock_guard lock(nodesMutex_);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->address == address) return static_cast<int>(i);
    }
    auto node = std::make_unique<Node>();
    node->address = address;
    if (!SplitAddress(address, node->host, node->port)) return -1;
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size() - 1);
}

// Callers check the address with NodeIndexOf beforehand, since a malformed one would fall back to
// node 0 here.
Redis::Node& Redis::NodeFor(const std::string& address) {
    int index = NodeIndexOf(address);
    std::lock_guard lock(nodesMutex_);
    return *nodes_[static_cast<size_t>(std::max(index, 0))];
}

bool Redis::Connect(std::string& failure) {
    if (options_.seeds.empty()) {
        failure = "no Redis address is configured";
        return false;
    }
    for (const auto& seed : options_.seeds) {
        if (NodeIndexOf(seed) < 0) {
            failure = "a Redis address is not host:port";
            return false;
        }
    }
    for (const auto& seed : options_.seeds) {
        auto info = RunOn(NodeFor(seed), {"INFO", "cluster"}, false);
        if (!info.ok) {
            failure = info.failure;
            continue;
        }
        if (info.reply.IsError()) {
            failure = "Redis refused INFO: " + info.reply.text;
            continue;
        }
        cluster_ = info.reply.text.find("cluster_enabled:1") != std::string::npos;
        // The seed that answered goes first; unknown slots are asked there.
        if (seed != options_.seeds.front()) {
            // The swap changes node indexes, so it has to happen while slots_ still holds -1
            // everywhere.
            std::lock_guard lock(nodesMutex_);
            auto it = std::find_if(nodes_.begin(), nodes_.end(),
                                   [&](const auto& n) { return n->address == seed; });
            std::iter_swap(nodes_.begin(), it);
        }
        return true;
    }
    return false;
}

std::unique_ptr<Redis::Connection> Redis::Open(Node& node, bool authenticate, RedisResult& result) {
    auto conn = std::make_unique<Connection>();
    conn->ctx =
        redisConnectWithTimeout(node.host.c_str(), node.port, ToTimeval(options_.connectTimeout));
    if (conn->ctx == nullptr || conn->ctx->err) {
        result.failure = "cannot connect to Redis";
        return nullptr;
    }
    redisSetTimeout(conn->ctx, ToTimeval(options_.commandTimeout));
    if (authenticate && !options_.password.empty()) {
        std::vector<std::string> auth{"AUTH"};
        if (!options_.user.empty()) auth.push_back(options_.user);
        auth.push_back(options_.password);
        RedisReply reply;
        if (!conn->Send(auth, reply)) {
            result.failure = "the Redis connection was lost during authentication";
            return nullptr;
        }
        if (reply.IsError()) {
            // Redis's own message names no credential.
            result.failure = "Redis refused the credentials: " + reply.text;
            return nullptr;
        }
    }
    return conn;
}

// Opens a connection of its own, because pooled ones may have authenticated, and lets it close at
// the end so it cannot enter the pool. An unreachable server also gives false.
bool Redis::AnswersWithoutPassword() {
    Node* seed;
    {
        std::lock_guard lock(nodesMutex_);
        if (nodes_.empty()) return false;
        seed = nodes_.front().get();
    }
    RedisResult result;
    auto conn = Open(*seed, false, result);
    RedisReply reply;
    return conn && conn->Send({"PING"}, reply) && !reply.IsError();
}

// The node's mutex covers the idle list, not the network traffic. A connection goes back only
// after a full reply; after a timeout it is dropped, because the late answer would be read as the
// reply to the next command.
RedisResult Redis::RunOn(Node& node, const std::vector<std::string>& args, bool asking) {
    RedisResult result;
    std::unique_ptr<Connection> conn;
    {
        std::lock_guard lock(node.mutex);
        if (!node.idle.empty()) {
            conn = std::move(node.idle.back());
            node.idle.pop_back();
        }
    }
    if (!conn) {
        conn = Open(node, true, result);
        if (!conn) return result;
    }
    RedisReply reply;
    if (asking && (!conn->Send({"ASKING"}, reply) || reply.IsError())) {
        result.failure = "the Redis connection was lost";
        return result;
    }
    if (!conn->Send(args, result.reply)) {
        result.failure = "the Redis connection was lost or timed out";
        return result;
    }
    result.ok = true;
    std::lock_guard lock(node.mutex);
    node.idle.push_back(std::move(conn));
    return result;
}

// Each range lists its first slot, its last slot and then its master: 0, 5460 and a master with
// index 2 set slots_[0] to slots_[5460] to 2. Slots in no range keep their old index, and a failed
// query leaves the whole map as it was.
void Redis::RefreshSlots(Node& via) {
    auto slots = RunOn(via, {"CLUSTER", "SLOTS"}, false);
    if (!slots.ok || slots.reply.kind != RedisReply::Kind::Array) return;
    std::vector<std::pair<std::pair<long long, long long>, int>> ranges;
    for (const auto& range : slots.reply.elements) {
        if (range.elements.size() < 3) continue;
        const auto& master = range.elements[2];
        if (master.elements.size() < 2) continue;
        int index =
            NodeIndexOf(master.elements[0].text + ":" + std::to_string(master.elements[1].integer));
        if (index < 0) continue;
        ranges.push_back({{range.elements[0].integer, range.elements[1].integer}, index});
    }
    std::unique_lock lock(slotsMutex_);
    for (const auto& [span, index] : ranges) {
        for (long long s = std::max(0LL, span.first); s <= std::min(16383LL, span.second); ++s) {
            slots_[static_cast<size_t>(s)] = index;
        }
    }
}

RedisResult Redis::RunAnywhere(const std::vector<std::string>& args) {
    Node* seed;
    {
        std::lock_guard lock(nodesMutex_);
        if (nodes_.empty()) return {false, {}, "no Redis address is configured"};
        seed = nodes_.front().get();
    }
    return RunOn(*seed, args, false);
}

RedisResult Redis::Run(std::string_view key, const std::vector<std::string>& args) {
    if (!cluster_) return RunAnywhere(args);
    const std::uint16_t slot = KeySlot(key);
    Node* node = nullptr;
    bool asking = false;
    RedisResult result;
    // Connection failures, redirects and busy answers share these eight attempts. For an unknown
    // slot, attempt 0 goes to node 0; a MOVED reply refreshes the map and attempt 1 goes to the
    // node it named.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (node == nullptr) {
            int index;
            {
                std::shared_lock lock(slotsMutex_);
                index = slots_[slot];
            }
            std::lock_guard lock(nodesMutex_);
            node = nodes_[static_cast<size_t>(std::max(index, 0))].get();
        }
        result = RunOn(*node, args, asking);
        asking = false;
        if (!result.ok) {
            // The node may have failed over: learn the map again from a seed.
            Node* seed;
            {
                std::lock_guard lock(nodesMutex_);
                seed = nodes_.front().get();
            }
            // When the seed itself failed, the old map is kept and tried again after the pause. A
            // lost reply may mean the command already ran, and it is sent again, so commands on a
            // cluster have to bear repetition.
            if (node != seed) RefreshSlots(*seed);
            node = nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * (attempt + 1)));
            continue;
        }
        if (!result.reply.IsError()) return result;
        const std::string& error = result.reply.text;
        const bool moved = StartsWith(error, "MOVED ");
        if (moved || StartsWith(error, "ASK ")) {
            // "MOVED <slot> <host:port>" / "ASK <slot> <host:port>"
            auto space = error.rfind(' ');
            std::string target = error.substr(space + 1);
            // A target that does not parse, such as one with an empty host, hands the redirect
            // itself to the caller with ok true.
            if (NodeIndexOf(target) < 0) return result;
            ++redirects_;
            node = &NodeFor(target);
            if (moved) {
                RefreshSlots(*node);
            } else {
                // ASK holds for this one command while the slot is being moved, so the map keeps
                // its entry.
                asking = true;
            }
            continue;
        }
        // Both states can pass, so the same node is asked again after a pause that grows with the
        // attempt number, from 20 to 160 ms.
        if (StartsWith(error, "TRYAGAIN") || StartsWith(error, "CLUSTERDOWN")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1)));
            continue;
        }
        return result;
    }
    // True here when the last attempt ended in a redirect or a busy answer; the caller then gets
    // that error reply.
    if (result.ok) return result;
    result.failure = "Redis kept failing or redirecting: " + result.failure;
    return result;
}

}  // namespace mh::cloud
