#pragma once
// The key-value preferences store: integers, 32-bit floats and strings by key.
//
// Each key holds one type at a time. A read with another type gets the value
// when it converts exactly (the float 6.0 or the text "12" through GetInt, a
// whole number through GetFloat, a number through GetString as its decimal
// text); any other value gives the caller's default, and the first such read
// of a key logs the key, what it holds and what was asked.
//
// Storage. Until Open is called the store lives in memory only. Open loads
// an SQLite database (one table: key, type tag, value) in the given folder
// wholly into memory; from then on
//   - every read is served from memory (a world start probes thousands of keys);
//   - every write changes memory at once and is queued;
//   - the queue is committed to disk in one transaction at the end of each
//     engine frame, before a scene is unloaded, and by Save and Close.
// The database runs in write-ahead-log mode: a process killed at any moment
// loses at most the changes of the frame it was in, and the file always
// opens with every transaction committed before that. (A power cut may also
// lose the last few commits, never the file's consistency.)
//
// The engine knows nothing of the store: Open hooks the commit into the
// current engine's end-of-frame systems and scene unloads, and hooks itself
// again after Engine::Reset on the next write. Focus loss and quit are the
// application's to report: call Save after Engine::SetFocus(false) (the
// window stops stepping frames while unfocused) and Close after Engine::Quit.
//
// Keys and values are always bound as statement parameters: player names and
// event names never become SQL text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// The value under `key` as the kind asked for, by the rules above;
    /// nullopt when the key is missing or its value does not convert (logged).
    static std::optional<int> TryGetInt(std::string_view key);
    static std::optional<float> TryGetFloat(std::string_view key);
    static std::optional<std::string> TryGetString(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    /// A NaN or infinite value is stored as 0 (it would not survive the database).
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    /// Whether `key` holds a whole number (as written by SetInt).
    static bool HoldsInt(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Every key that starts with `prefix`, sorted.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
    /// Number of keys held.
    static int Count();

    /// Commits queued changes to disk now (no-op for the memory store), also
    /// while failed commits wait for their next attempt.
    static void Save();
    /// Whether the last commit failed (a full disk, a folder made read-only):
    /// the changes since the last good commit wait in memory and are retried,
    /// first after 250 ms, then after twice the last wait, at most every 8 s.
    /// The failure and the recovery are logged once each.
    static bool CommitsFailing();
    /// Caps the open database file at `pages` pages (0 lifts the cap): a
    /// commit that would grow it further fails as on a full disk. A fault
    /// switch for tests and runs that need a full disk without filling one.
    static void LimitFilePages(int pages);

    /// File name of the database inside the data folder.
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    /// What the last Open found.
    enum class Status {
        MemoryOnly,  ///< not open (never opened, closed, or the file could not be made)
        Open,        ///< open, sound
        Repaired,    ///< the file was damaged: set aside, its readable rows kept in a fresh one
        ReadOnly,    ///< the file reads but cannot be written: loaded, nothing will be kept
    };

    /// Opens (creating when missing) the database in `folder`, which is
    /// created too, and replaces the memory contents with the file's. An open
    /// database is closed first (its queue committed). The file's integrity is
    /// checked: a file that is not a database, or is damaged inside its pages,
    /// is moved aside to "<file>.corrupt" with an error in the log, and a fresh
    /// one is started holding every row that still read (Status::Repaired).
    /// A row whose value has another kind than its type tag is read as the
    /// tagged kind when it converts exactly; rows with an unknown type tag or
    /// a value that does not convert are skipped with a warning. Returns false when the store stays
    /// in memory, with a logged error naming the path: when the folder or the database cannot be
    /// created, or when the file reads but cannot be written (its rows are
    /// loaded then, Status::ReadOnly).
    static bool Open(const std::string& folder);
    /// Open in Application::persistentDataPath().
    static bool OpenDefault();
    /// Commits and closes the database; the memory contents stay.
    static void Close();
    static bool IsOpen();
    /// What the last Open found (MemoryOnly once an open store is closed).
    static Status OpenStatus();
    /// Path of the open database, or empty.
    static const std::string& OpenPath();
    /// Changes waiting for the next commit.
    static int PendingChanges();
};

}  // namespace plat
