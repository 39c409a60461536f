#pragma once
// The cloud service's settings: an optional JSON settings file, then the
// environment, which wins. Nothing has a built-in address or credential: the
// Redis address and password must be given (a Redis without a password is
// refused).
//
// setting / environment variable / meaning:
// - listen, MONEYHALL_CLOUD_LISTEN: "host:port" of the HTTP service, a
//   loopback host only (the proxy in front takes the clients); port 0: any.
// - redis, MONEYHALL_REDIS_ADDR: "host:port[,host:port...]"; any cluster node.
// - redis_user, MONEYHALL_REDIS_USER: ACL user (optional).
// - redis_password, MONEYHALL_REDIS_PASSWORD: the Redis password (required).
// - key_prefix, MONEYHALL_CLOUD_KEY_PREFIX: prefix of every key,
//   [A-Za-z0-9_.-]* (default none).
// - events, MONEYHALL_CLOUD_EVENTS: the event keys that have leagues,
//   comma-separated (default "Christmas,Heaven"); no other key makes a key.
// - threads, MONEYHALL_CLOUD_THREADS: HTTP worker threads (default 64: twice
//   the proxy's pool of 32 kept-alive connections; 1 to 1024).
// - max_body_bytes, MONEYHALL_CLOUD_MAX_BODY: largest request body, chunked
//   too (default 1 MiB).
// - league_size, MONEYHALL_CLOUD_LEAGUE_SIZE: entries at which a league is
//   full (default 2000).
// - address_header, MONEYHALL_CLOUD_ADDRESS_HEADER: the header the proxy puts
//   the client's address in (e.g. X-Real-IP); empty: the peer's address.
// - rate_window, MONEYHALL_CLOUD_RATE_WINDOW: seconds of one rate window (60).
// - player_requests, MONEYHALL_CLOUD_PLAYER_REQUESTS: requests of one player
//   per window (600).
// - address_requests, MONEYHALL_CLOUD_ADDRESS_REQUESTS: requests from one
//   address per window (6000).
// - registrations, MONEYHALL_CLOUD_REGISTRATIONS: registrations from one
//   address per hour (20).
// - tls_cert, tls_key, MONEYHALL_CLOUD_TLS_CERT/_KEY: PEM files: serve HTTPS.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Redis.h"

namespace mh::cloud {

struct CloudConfig {
    std::string listenHost;
    int listenPort = -1;
    RedisOptions redis;
    std::string keyPrefix;
    std::vector<std::string> events{"Christmas", "Heaven"};
    int threads = 64;
    std::size_t maxBodyBytes = 1 << 20;
    int leagueSize = 2000;
    std::string addressHeader;
    int rateWindowSeconds = 60;
    int playerRequests = 600;
    int addressRequests = 6000;
    int registrationsPerHour = 20;
    std::string tlsCert;
    std::string tlsKey;
};

/// Reads the settings file (none when `path` is empty), then `env` (name to
/// value; the process environment in the service). Returns false with a
/// message naming the setting when one is missing or out of range.
bool LoadCloudConfig(const std::string& path, const std::map<std::string, std::string>& env,
                     CloudConfig& out, std::string& error);

/// The MONEYHALL_* variables of the process environment.
std::map<std::string, std::string> ProcessEnvironment();

/// "127.x.y.z", "::1" and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace mh::cloud
