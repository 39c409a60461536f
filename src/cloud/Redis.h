#pragma once
// A small Redis client for the cloud service: a pool of blocking hiredis
// connections per server, commands sent as argument vectors (never formatted
// from text), and Redis Cluster routing. Every command names the one key it
// touches; on a cluster the key's slot picks the node, and MOVED, ASK and
// TRYAGAIN answers are followed, so a resharded or failed-over slot is found
// again. The slot map is learnt from the first MOVED (CLUSTER SLOTS on the
// node that sent it) and again after any redirect or a node's failure.
// Safe to use from many threads at once.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;

namespace mh::cloud {

/// Where and how to reach Redis. Addresses and credentials come from the
/// service's settings or environment; nothing here has a built-in value.
struct RedisOptions {
    std::vector<std::string> seeds;  ///< "host:port"; on a cluster, any of its nodes
    std::string user;                ///< ACL user; empty for the default user
    std::string password;            ///< empty when the server needs none
    std::chrono::milliseconds connectTimeout{1000};
    std::chrono::milliseconds commandTimeout{2000};
};

/// One answer, copied out of hiredis.
struct RedisReply {
    enum class Kind { Nil, String, Integer, Array, Status, Error };
    Kind kind = Kind::Nil;
    std::string text;  ///< String, Status and Error
    long long integer = 0;
    std::vector<RedisReply> elements;

    bool IsError() const { return kind == Kind::Error; }
    bool IsNil() const { return kind == Kind::Nil; }
};

/// The outcome of a command: a reply from Redis, or a failure to get one
/// (connection refused or lost, a timeout, a cluster that kept redirecting).
struct RedisResult {
    bool ok = false;
    RedisReply reply;
    std::string failure;  ///< why there is no reply; never holds a credential or an address
};

/// The cluster hash slot of `key` (CRC16 of the key, or of its hash tag: the
/// text between the first "{" and the next "}" when that text is not empty).
std::uint16_t KeySlot(std::string_view key);

class Redis {
  public:
    explicit Redis(RedisOptions options);
    ~Redis();
    Redis(const Redis&) = delete;
    Redis& operator=(const Redis&) = delete;

    /// Connects to the first seed that answers and learns whether it is a
    /// cluster. False (with `failure` set) when none answers.
    bool Connect(std::string& failure);
    bool IsCluster() const { return cluster_; }

    /// Runs one command touching `key` (which must be one of `args`).
    RedisResult Run(std::string_view key, const std::vector<std::string>& args);
    /// Runs a command that touches no key (PING, CONFIG GET) on the first seed.
    RedisResult RunAnywhere(const std::vector<std::string>& args);

    /// True when the first seed answers PING on a connection that did not
    /// authenticate (a Redis anyone on the machine could use).
    bool AnswersWithoutPassword();

    /// Redirects followed since start (MOVED and ASK); tests read it.
    std::uint64_t Redirects() const { return redirects_.load(); }

  private:
    struct Connection;
    struct Node;
    Node& NodeFor(const std::string& address);
    int NodeIndexOf(const std::string& address);
    void RefreshSlots(Node& via);
    RedisResult RunOn(Node& node, const std::vector<std::string>& args, bool asking);
    std::unique_ptr<Connection> Open(Node& node, bool authenticate, RedisResult& result);

    RedisOptions options_;
    bool cluster_ = false;
    std::mutex nodesMutex_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::shared_mutex slotsMutex_;
    std::array<int, 16384> slots_{};  ///< node index per slot; -1 unknown (the seed is asked)
    std::atomic<std::uint64_t> redirects_{0};
};

}  // namespace mh::cloud
