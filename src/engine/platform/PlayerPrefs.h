#pragma once
// The key-value preferences store: integers, 32-bit floats and strings by key.
//
// Each key holds one type at a time; a read with another type returns the
// caller's default (a key written as an int reads as the default through
// GetFloat), which the save format's integer fallback relies on.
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

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    /// A NaN or infinite value is stored as 0 (it would not survive the database).
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Every key that starts with `prefix`, sorted.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
    /// Number of keys held.
    static int Count();

    /// Commits queued changes to disk now (no-op for the memory store).
    static void Save();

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
    /// Rows with an unknown type tag or a value of the wrong kind are skipped
    /// with a warning. Returns false when the store stays in memory, with a
    /// logged error naming the path: when the folder or the database cannot be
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
