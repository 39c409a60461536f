#pragma once
// The Redis key layout and the player credentials of the cloud service.
//
// Every key carries a hash tag, so each command touches one cluster slot and
// the keys of one player (credential, document) share a slot, as do the
// entries of one league:
//   <prefix>Players:{<player>}                    STRING  SHA-256 of the player's secret (hex)
//   <prefix>UserData:UserProfile:{<player>}       STRING  the player's document, as written
//   <prefix>Leaderboard:LeagueCount               STRING  the newest league number (decimal)
//   {<prefix>Leaderboard:LeagueCount}:Full        SET     league numbers that were once full
//                                                         (the count's own slot)
//   <prefix>Leaderboard:{<event>:League<n>}       HASH    player id -> entry JSON
//   <prefix>Leaderboard:{<event>:League<n>}:Rank  ZSET    player id, score -(units*1000 +
//                                                         mantissa) of the entry's money, so
//                                                         the ascending order is the ranking,
//                                                         ties by player id
//   <prefix>Limits:<kind>:{<who>}                 STRING  requests in the current rate window
//                                                         (expires with it); <who> is a player
//                                                         id (the player's slot) or a digest
//                                                         of an address
// A revoked player's credential holds kRevoked, which no secret hashes to.
// Names are checked (IsValidName) before they reach a key, so no name holds a
// brace, a colon or a separator.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace mh::cloud {

constexpr std::size_t kMaxPlayerId = 128;
constexpr std::size_t kMaxEventKey = 64;

/// 1 to `maxLength` characters of A-Z a-z 0-9 _ . -
bool IsValidName(std::string_view name, std::size_t maxLength);
/// A league number: 1 to 9 decimal digits (0 included); `out` gets its value.
bool ParseLeague(std::string_view text, long& out);

struct KeyLayout {
    std::string prefix;

    std::string Credential(std::string_view player) const;
    std::string Document(std::string_view player) const;
    std::string LeagueCount() const;
    std::string FullLeagues() const;
    std::string Limit(std::string_view kind, std::string_view who) const;
    std::string League(std::string_view event, long league) const;
    /// The ranking beside a league (the league's slot).
    std::string LeagueRanking(std::string_view event, long league) const;
};

/// The ranking score of an entry's money {"number": mantissa, "units": power of
/// 1000}, normalised so the mantissa is below 1000: lower scores rank higher.
/// An entry without money scores as none. False when the money is there but
/// not a finite mantissa of 0 or more and whole units from 0 to 100000.
bool RankingScore(const nlohmann::json& entry, double& score);

/// The credential of a player whose tokens were revoked.
constexpr const char* kRevoked = "revoked";

/// `bytes` random bytes from the system's generator, in lower-case hex.
std::string RandomHex(std::size_t bytes);
/// SHA-256 of `text`, in lower-case hex.
std::string Sha256Hex(std::string_view text);

/// A token is "<player id>.<secret>"; the secret is 64 hex digits. False when
/// `token` has not that shape.
bool SplitToken(std::string_view token, std::string& player, std::string& secret);

}  // namespace mh::cloud
