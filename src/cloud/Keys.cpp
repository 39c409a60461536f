/*
 * Builds the Redis keys of the cloud service, checks the names and numbers that go into them, and
 * makes and takes apart player credentials. KeyLayout only joins strings and checks nothing, so a
 * name has to pass IsValidName and a league number ParseLeague before it gets there. SplitToken
 * divides a token into player and secret, and the secret's Sha256Hex digest is what the Credential
 * key holds. No function keeps state between calls.
 */
#include "Keys.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace mh::cloud {

namespace {

std::string ToHex(const unsigned char* data, std::size_t size) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first, so the byte 0xAF becomes "af".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

// The length RandomHex(32) returns, at two digits a byte.
constexpr std::size_t kSecretHexDigits = 64;

}  // namespace

bool IsValidName(std::string_view name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool ParseLeague(std::string_view text, long& out) {
    // Nine digits keep the value at 999999999 or less, which fits even a 32-bit long, so the loop
    // cannot overflow. Leading zeros pass: "007" gives 7. `out` is left alone on failure.
    if (text.empty() || text.size() > 9) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

std::string KeyLayout::Credential(std::string_view player) const {
    return prefix + "Players:{" + std::string(player) + "}";
}
std::string KeyLayout::Document(std::string_view player) const {
    return prefix + "UserData:UserProfile:{" + std::string(player) + "}";
}
std::string KeyLayout::LeagueCount() const {
    return prefix + "Leaderboard:LeagueCount";
}
std::string KeyLayout::FullLeagues() const {
    // The count's whole name as the hash tag: the same slot as the count.
    return "{" + LeagueCount() + "}:Full";
}
std::string KeyLayout::Limit(std::string_view kind, std::string_view who) const {
    return prefix + "Limits:" + std::string(kind) + ":{" + std::string(who) + "}";
}
std::string KeyLayout::League(std::string_view event, long league) const {
    return prefix + "Leaderboard:{" + std::string(event) + ":League" + std::to_string(league) + "}";
}

std::string KeyLayout::LeagueRanking(std::string_view event, long league) const {
    // Redis hashes only the text inside the braces, so a suffix after the closing brace keeps the
    // slot.
    return League(event, league) + ":Rank";
}

bool RankingScore(const nlohmann::json& entry, double& score) {
    score = 0;
    if (!entry.contains("money")) return true;
    const auto& money = entry["money"];
    if (!money.is_object() || !money.contains("number") || !money.contains("units")) return false;
    const auto& number = money["number"];
    const auto& units = money["units"];
    if (!number.is_number() || !units.is_number_integer()) return false;
    double mantissa = number.get<double>();
    long long unit = units.get<long long>();
    if (!std::isfinite(mantissa) || mantissa < 0 || unit < 0 || unit > 100000) return false;
    // The two loops bring an amount to one form, so equal amounts score alike: 1500 at unit 0
    // becomes 1.5 at unit 1 and scores -1001.5, while 0.5 at unit 1 becomes 500 at unit 0 and
    // scores -500.
    while (mantissa >= 1000) {
        mantissa /= 1000;
        ++unit;
    }
    while (mantissa > 0 && mantissa < 1 && unit > 0) {
        mantissa *= 1000;
        --unit;
    }
    // Without this, 0 at unit 5 would score -5000 and outrank 999 at unit 0.
    if (mantissa == 0) unit = 0;
    score = -(static_cast<double>(unit) * 1000 + mantissa);
    return true;
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    if (RAND_bytes(data.data(), static_cast<int>(bytes)) != 1) {
        // No secret at all is better than a guessable one.
        throw std::runtime_error("the system's random generator failed");
    }
    return ToHex(data.data(), bytes);
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return ToHex(digest, size);
}

bool SplitToken(std::string_view token, std::string& player, std::string& secret) {
    // The last dot splits, since a player id may hold dots and the hex secret cannot.
    auto dot = token.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view id = token.substr(0, dot);
    std::string_view rest = token.substr(dot + 1);
    if (!IsValidName(id, kMaxPlayerId) || rest.size() != kSecretHexDigits) return false;
    for (char c : rest) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    player = id;
    secret = rest;
    return true;
}

}  // namespace mh::cloud
