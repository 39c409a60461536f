#pragma once
// The cloud service's settings: an optional JSON settings file, then the
// environment, which wins. Nothing has a built-in address or credential: the
// Redis address must be given, the password only where Redis requires one.
//
//   setting            environment                      meaning
//   listen             MONEYHALL_CLOUD_LISTEN           "host:port" of the HTTP service (port 0:
//   any free one) redis              MONEYHALL_REDIS_ADDR             "host:port[,host:port...]";
//   any cluster node will do redis_user         MONEYHALL_REDIS_USER             ACL user
//   (optional) redis_password     MONEYHALL_REDIS_PASSWORD         Redis password (optional)
//   key_prefix         MONEYHALL_CLOUD_KEY_PREFIX       prefix of every key, [A-Za-z0-9_.-]*
//   (default none) threads            MONEYHALL_CLOUD_THREADS          HTTP worker threads (default
//   32, 1 to 1024) max_body_bytes     MONEYHALL_CLOUD_MAX_BODY         largest request body
//   (default 1 MiB) league_size        MONEYHALL_CLOUD_LEAGUE_SIZE      entries at which a league
//   is full (default 2000) tls_cert, tls_key  MONEYHALL_CLOUD_TLS_CERT/_KEY    PEM files: serve
//   HTTPS instead of HTTP

#include <cstddef>
#include <map>
#include <string>

#include "Redis.h"

namespace mh::cloud {

struct CloudConfig {
    std::string listenHost;
    int listenPort = -1;
    RedisOptions redis;
    std::string keyPrefix;
    int threads = 32;
    std::size_t maxBodyBytes = 1 << 20;
    int leagueSize = 2000;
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

}  // namespace mh::cloud
