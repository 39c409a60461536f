#pragma once
// The cloud database as the game uses it: a store of JSON texts under three
// kinds of path, and nothing else (no general tree):
//
//   UserData/UserProfile/{playerId}             the player's document
//   Leaderboard/LeagueCount                     the newest league, a JSON number
//   Leaderboard/{eventKey}/League{n}[/{playerId}]  one league's entries, or one entry
//
// A `CloudBackend` serves them. Implementations: the embedded store
// (EmbeddedCloudBackend.h, a file in the player's data folder, the default)
// and a remote server. Every backend passes the contract tests in
// tests/services/CloudBackendContract.h.
//
// Contract of every backend:
//   - every request completes exactly once, with Completed, Faulted (the
//     server or the connection failed) or Cancelled (the request timed out);
//   - the completion runs on a worker thread of the backend, never inside the
//     call that issued it and never on the caller's thread;
//   - requests may be issued from any thread, also from inside a completion;
//     requests issued from one thread are served in issue order;
//   - reads: a missing node, an empty text or a league without entries is
//     Completed with exists == false; otherwise exists == true and rawJson is
//     exactly the text written (a player document, the league count), or for
//     a whole league a JSON object whose member names are the player ids and
//     whose values are the entries as written;
//   - writes overwrite the whole value at the path (no merge); a write or a
//     removal of a whole league is refused as Faulted; removing a missing
//     value is Completed;
//   - the priority argument is ignored;
//   - GoOnline and GoOffline are hints: no request is held back or dropped
//     by them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mh {

/// Whether `part` may be one component of a path: 1 to kMaxPathComponent
/// characters, each of A-Z, a-z, 0-9, '_', '.', '-'. Ids and event keys pass
/// this before they become a path, a database key or a file name, so no id
/// ever splits or escapes one.
bool IsSafePathComponent(std::string_view part);
inline constexpr size_t kMaxPathComponent = 128;
/// Longest text a write may carry: the game's own documents are a few
/// kilobytes, a full one well under a megabyte. A longer one is refused like
/// text that is not JSON (a corrupt name or record would otherwise be copied
/// to every device the player signs in on).
inline constexpr size_t kMaxCloudTextBytes = 4u << 20;

enum class CloudPathKind {
    PlayerDocument,  ///< UserData/UserProfile/{playerId}
    LeagueCount,     ///< Leaderboard/LeagueCount
    League,          ///< Leaderboard/{eventKey}/League{n}: every entry, read only
    LeagueEntry,     ///< Leaderboard/{eventKey}/League{n}/{playerId}
};

/// One path of the three shapes. Made only through the factories, which
/// refuse (nothing) any component that is not IsSafePathComponent.
class CloudPath {
  public:
    static std::optional<CloudPath> PlayerDocument(std::string_view playerId);
    static CloudPath LeagueCount();
    static std::optional<CloudPath> League(std::string_view eventKey, int league);
    static std::optional<CloudPath> LeagueEntry(std::string_view eventKey, int league,
                                                std::string_view playerId);

    CloudPathKind kind() const { return m_kind; }
    /// The player id (PlayerDocument, LeagueEntry), else empty.
    const std::string& playerId() const { return m_playerId; }
    /// The event key (League, LeagueEntry), else empty.
    const std::string& eventKey() const { return m_eventKey; }
    /// The league number (League, LeagueEntry), else 0.
    int league() const { return m_league; }
    /// The league path of a LeagueEntry, or the path itself.
    CloudPath LeagueNode() const;

    /// The logical path, components joined by '/' ("UserData/UserProfile/abc").
    std::string Text() const;
    /// The same joined by `sep` (a remote server's key: "UserData:UserProfile:abc").
    std::string Joined(char sep) const;
    /// "League" + n.
    std::string LeagueName() const { return "League" + std::to_string(m_league); }

    bool operator==(const CloudPath&) const = default;

  private:
    CloudPath() = default;
    CloudPathKind m_kind = CloudPathKind::LeagueCount;
    std::string m_playerId, m_eventKey;
    int m_league = 0;
};

/// Entries a top read lists.
inline constexpr int kLeagueTop = 100;

/// The top-read text (see CloudBackend::GetTop) of a whole league's text,
/// or empty when `leagueJson` is not a JSON object.
std::string LeagueTopOfWhole(const std::string& leagueJson, const std::string& playerId);

/// How a request ended.
enum class CloudCompletion { Completed, Faulted, Cancelled };

struct CloudResult {
    CloudCompletion completion = CloudCompletion::Faulted;
    /// Reads only: the node holds a non-empty value.
    bool exists = false;
    /// Reads only: the value's text when it exists.
    std::string rawJson;
    /// Faulted: what failed, for the log (never credentials).
    std::string fault;

    static CloudResult Done() { return {CloudCompletion::Completed, false, {}, {}}; }
    static CloudResult Found(std::string text) {
        return {CloudCompletion::Completed, true, std::move(text), {}};
    }
    static CloudResult Fault(std::string why) {
        return {CloudCompletion::Faulted, false, {}, std::move(why)};
    }
    static CloudResult Cancel() { return {CloudCompletion::Cancelled, false, {}, "timed out"}; }
};

/// Runs on a backend's worker thread, once per request.
using CloudDone = std::function<void(CloudResult)>;

class CloudBackend {
  public:
    virtual ~CloudBackend() = default;

    /// Reads a node; see the contract above for what exists means.
    virtual void Get(const CloudPath& path, CloudDone done) = 0;
    /// Writes `json` (raw JSON text) over the value at `path`. `priority` is
    /// accepted for the callers' sake and ignored.
    virtual void SetRaw(const CloudPath& path, std::string json, std::optional<int> priority,
                        CloudDone done) = 0;
    /// Removes the value at `path` (a document, the league count or one entry).
    virtual void Remove(const CloudPath& path, CloudDone done) = 0;
    /// Reads the top of the league `league` (a League path) for `playerId`:
    /// Completed with the text {"count": entries, "rank": the player's place
    /// from 1 (0: no entry), "top": [the first kLeagueTop entries as written]},
    /// ranked by money (units, then mantissa, normalised) highest first, ties
    /// by player id; without data when the league has no entries. This one
    /// reads the whole league and ranks it here (entries whose money is not
    /// {"number", "units"} rank as none); a server ranks it itself.
    virtual void GetTop(const CloudPath& league, const std::string& playerId, CloudDone done);
    /// Whether the store is shared with other players (a server), rather
    /// than this device's own.
    virtual bool IsShared() const { return false; }

    /// Hints; no request waits for or is dropped by them.
    virtual void GoOnline() {}
    virtual void GoOffline() {}
    /// The client keeps no offline copy of its own; backends have none, so
    /// this only records the wish.
    virtual void SetPersistence(bool /*enabled*/) {}
};

}  // namespace mh
