/*
 * Gathers the settings file and the environment into one map of texts keyed by setting name, then
 * checks that map field by field into a local CloudConfig. Because both sources pass through the
 * same checks as text, a JSON number and the digits in a variable behave alike. The first check
 * that fails fills the error message and returns false, leaving the caller's CloudConfig
 * untouched. ProcessEnvironment gathers the variables, and LoadCloudConfig takes them as a plain
 * map, so it can run on made-up ones.
 */
#include "CloudConfig.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

#include "Keys.h"

extern char** environ;

namespace mh::cloud {

namespace {

// The whole text must be the number: "60s", " 60", "+60" and an empty text all fail, and so does a
// value too large for long long. A number outside low to high is still written to out, so callers
// must ignore out on false.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && out >= low && out <= high;
}

// Splits at the last colon, so "[::1]:8080" gives host "[::1]", brackets kept, and port 8080. Port
// 0 passes here; a caller that needs a real port must refuse it. The outputs change only on
// success.
bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    long long p = 0;
    if (!ParseInt(text.substr(colon + 1), 0, 65535, p)) return false;
    host = text.substr(0, colon);
    port = static_cast<int>(p);
    return true;
}

}  // namespace

// Compares the text alone, with no name lookup. The bracketed form is listed because SplitHostPort
// leaves the brackets on.
bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

std::map<std::string, std::string> ProcessEnvironment() {
    std::map<std::string, std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        // Cuts at the first "=", so a value, such as a password, may itself contain "=".
        auto eq = entry.find('=');
        if (eq == std::string::npos || entry.rfind("MONEYHALL_", 0) != 0) continue;
        env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return env;
}

bool LoadCloudConfig(const std::string& path, const std::map<std::string, std::string>& env,
                     CloudConfig& out, std::string& error) {
    // Every setting as text, the file's first and the environment's over them.
    std::map<std::string, std::string> values;
    if (!path.empty()) {
        std::ifstream in(path);
        if (!in) {
            error = "cannot read the settings file " + path;
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object either, so one test covers both cases.
        auto json = nlohmann::json::parse(text.str(), nullptr, false);
        if (!json.is_object()) {
            error = "the settings file " + path + " is not a JSON object";
            return false;
        }
        // Integers become text to share the later checks; fractions, booleans, nulls and nested
        // values are refused. An unknown name is stored but not read.
        for (const auto& [name, value] : json.items()) {
            if (value.is_string()) {
                values[name] = value.get<std::string>();
            } else if (value.is_number_integer()) {
                values[name] = std::to_string(value.get<long long>());
            } else {
                error = "setting \"" + name + "\" in " + path + " must be a string or an integer";
                return false;
            }
        }
    }
    static const std::pair<const char*, const char*> kEnvironment[] = {
        {"MONEYHALL_CLOUD_LISTEN", "listen"},
        {"MONEYHALL_REDIS_ADDR", "redis"},
        {"MONEYHALL_REDIS_USER", "redis_user"},
        {"MONEYHALL_REDIS_PASSWORD", "redis_password"},
        {"MONEYHALL_CLOUD_KEY_PREFIX", "key_prefix"},
        {"MONEYHALL_CLOUD_THREADS", "threads"},
        {"MONEYHALL_CLOUD_MAX_BODY", "max_body_bytes"},
        {"MONEYHALL_CLOUD_LEAGUE_SIZE", "league_size"},
        {"MONEYHALL_CLOUD_EVENTS", "events"},
        {"MONEYHALL_CLOUD_ADDRESS_HEADER", "address_header"},
        {"MONEYHALL_CLOUD_RATE_WINDOW", "rate_window"},
        {"MONEYHALL_CLOUD_PLAYER_REQUESTS", "player_requests"},
        {"MONEYHALL_CLOUD_ADDRESS_REQUESTS", "address_requests"},
        {"MONEYHALL_CLOUD_REGISTRATIONS", "registrations"},
        {"MONEYHALL_CLOUD_TLS_CERT", "tls_cert"},
        {"MONEYHALL_CLOUD_TLS_KEY", "tls_key"},
    };
    for (const auto& [variable, setting] : kEnvironment) {
        auto it = env.find(variable);
        // A variable that is set but empty still replaces the file's value. An empty
        // MONEYHALL_CLOUD_THREADS over a file's 8 therefore ends at the default 64, not 8.
        if (it != env.end()) values[setting] = it->second;
    }
    // A missing setting and an empty one look the same through this; code that must tell them
    // apart asks the map directly.
    auto get = [&](const char* name) {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    };

    CloudConfig config;
    if (!SplitHostPort(get("listen"), config.listenHost, config.listenPort)) {
        error = "set \"listen\" (or MONEYHALL_CLOUD_LISTEN) to host:port";
        return false;
    }
    if (!IsLoopbackHost(config.listenHost)) {
        error =
            "\"listen\" (or MONEYHALL_CLOUD_LISTEN) must be a loopback address: clients reach "
            "the service through the proxy in front of it";
        return false;
    }
    std::stringstream seeds(get("redis"));
    for (std::string seed; std::getline(seeds, seed, ',');) {
        std::string host;
        int port = 0;
        // Host and port are split out only to check them; the seed is kept as its original text.
        // "a:1,,b:2" fails on the empty middle entry.
        if (!SplitHostPort(seed, host, port) || port == 0) {
            error = "\"redis\" (or MONEYHALL_REDIS_ADDR) must be host:port[,host:port...]";
            return false;
        }
        config.redis.seeds.push_back(seed);
    }
    // An empty setting gives the loop no entries at all, so it has to be caught here.
    if (config.redis.seeds.empty()) {
        error = "set \"redis\" (or MONEYHALL_REDIS_ADDR) to the Redis server's host:port";
        return false;
    }
    config.redis.user = get("redis_user");
    config.redis.password = get("redis_password");
    if (config.redis.password.empty()) {
        error =
            "set \"redis_password\" (or MONEYHALL_REDIS_PASSWORD): the service uses only a "
            "Redis that requires a password";
        return false;
    }
    config.keyPrefix = get("key_prefix");
    if (!config.keyPrefix.empty() && !IsValidName(config.keyPrefix, 64)) {
        error = "\"key_prefix\" may hold only A-Z a-z 0-9 _ . - (at most 64)";
        return false;
    }
    // Tests for presence, not for text: an absent setting keeps the default events, while one
    // given as empty clears them and leaves no event keys.
    if (values.count("events")) {
        config.events.clear();
        std::stringstream list(get("events"));
        for (std::string event; std::getline(list, event, ',');) {
            if (!IsValidName(event, kMaxEventKey)) {
                error =
                    "\"events\" (or MONEYHALL_CLOUD_EVENTS) is a comma-separated list of event "
                    "keys of A-Z a-z 0-9 _ . - (at most 64 each)";
                return false;
            }
            config.events.push_back(event);
        }
    }
    config.addressHeader = get("address_header");
    struct Bound {
        const char* name;
        long long low, high;
        long long* into;
    };
    // Wide copies let one loop parse every number through the same pointer type. They start at the
    // defaults, which stay when a setting is absent or empty.
    long long threads = config.threads, body = static_cast<long long>(config.maxBodyBytes),
              league = config.leagueSize, window = config.rateWindowSeconds,
              player = config.playerRequests, address = config.addressRequests,
              registrations = config.registrationsPerHour;
    // The limits are inclusive, and max_body_bytes tops out at 64 MiB (67108864). Keep each upper
    // limit within int, since most of these values are narrowed to it after the loop.
    for (Bound b :
         {Bound{"threads", 1, 1024, &threads}, Bound{"max_body_bytes", 1024, 64LL << 20, &body},
          Bound{"league_size", 1, 1000000, &league}, Bound{"rate_window", 1, 3600, &window},
          Bound{"player_requests", 1, 100000000, &player},
          Bound{"address_requests", 1, 100000000, &address},
          Bound{"registrations", 1, 100000000, &registrations}}) {
        std::string text = get(b.name);
        if (text.empty()) continue;
        if (!ParseInt(text, b.low, b.high, *b.into)) {
            error = "\"" + std::string(b.name) + "\" must be a whole number from " +
                    std::to_string(b.low) + " to " + std::to_string(b.high);
            return false;
        }
    }
    config.threads = static_cast<int>(threads);
    config.maxBodyBytes = static_cast<std::size_t>(body);
    config.leagueSize = static_cast<int>(league);
    config.rateWindowSeconds = static_cast<int>(window);
    config.playerRequests = static_cast<int>(player);
    config.addressRequests = static_cast<int>(address);
    config.registrationsPerHour = static_cast<int>(registrations);
    config.tlsCert = get("tls_cert");
    config.tlsKey = get("tls_key");
    // True when exactly one of the two is given.
    if (config.tlsCert.empty() != config.tlsKey.empty()) {
        error = "set both \"tls_cert\" and \"tls_key\", or neither";
        return false;
    }
    out = std::move(config);
    return true;
}

}  // namespace mh::cloud
