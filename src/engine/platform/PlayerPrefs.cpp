#include "platform/PlayerPrefs.h"

#include <sqlite3.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace plat {
namespace {

using Value = std::variant<int, float, std::string>;
// Type tags of the database rows; the variant index of Value.
enum Tag : int { kInt = 0, kFloat = 1, kString = 2 };

// Finalizes a statement when it goes out of scope.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { reset(); }
    void reset() {
        if (s) sqlite3_finalize(s);
        s = nullptr;
    }
};

struct State {
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last commit; nullopt marks a delete.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool clearAll = false;  // DeleteAll since the last commit
    sqlite3* db = nullptr;
    std::string path;
    Stmt upsert, erase, wipe;
    bool hooked = false;        // commit hooked into the current engine
    bool commitFailed = false;  // last commit failed (logged once until it succeeds)
    bool atexitRegistered = false;
    PlayerPrefs::Status status = PlayerPrefs::Status::MemoryOnly;
};

// Never destroyed: engine hooks may run during static destruction.
State& S() {
    static State* s = new State;
    return *s;
}

// Lives as long as the engine's copies of the hooks; its end means the engine
// that ran them is gone.
struct HookToken {
    ~HookToken() { S().hooked = false; }
};

void Commit();

void Hook() {
    State& s = S();
    if (!s.db || s.hooked) return;
    s.hooked = true;
    auto token = std::make_shared<HookToken>();
    Engine& e = Engine::Get();
    e.AddSystem(SystemPhase::EndOfFrame, [token] { Commit(); });
    e.AddSceneUnloadListener([token](Scene&) { Commit(); });
}

void Queue(std::string_view key, std::optional<Value> v) {
    State& s = S();
    if (!s.db) return;
    s.pending.insert_or_assign(std::string(key), std::move(v));
    if (!s.hooked) Hook();
}

template <typename T>
T Read(std::string_view key, T def) {
    auto& m = S().values;
    auto it = m.find(key);
    if (it == m.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

template <typename T>
void Write(std::string_view key, T v) {
    S().values.insert_or_assign(std::string(key), Value(v));
    Queue(key, Value(std::move(v)));
}

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::Error(std::string("preferences store: ") + sql + ": " + (err ? err : DbError(db)));
    sqlite3_free(err);
    return false;
}

bool Prepare(sqlite3* db, const char* sql, Stmt& out) {
    out.reset();
    if (sqlite3_prepare_v2(db, sql, -1, &out.s, nullptr) == SQLITE_OK) return true;
    Log::Error(std::string("preferences store: cannot prepare ") + sql + ": " + DbError(db));
    return false;
}

bool BindValue(sqlite3_stmt* st, const Value& v) {
    sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
    switch (v.index()) {
        case kInt:
            return sqlite3_bind_int(st, 3, std::get<int>(v)) == SQLITE_OK;
        case kFloat:
            return sqlite3_bind_double(st, 3, static_cast<double>(std::get<float>(v))) == SQLITE_OK;
        default: {
            const std::string& t = std::get<std::string>(v);
            return sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
    }
}

bool Run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

void Commit() {
    State& s = S();
    if (!s.db || (s.pending.empty() && !s.clearAll)) return;
    bool ok = Exec(s.db, "BEGIN IMMEDIATE");
    if (ok && s.clearAll) ok = Run(s.wipe.s);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* st = it->second ? s.upsert.s : s.erase.s;
        ok = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
             SQLITE_OK;
        if (ok && it->second) ok = BindValue(st, *it->second);
        ok = ok && Run(st);
    }
    if (ok) ok = Exec(s.db, "COMMIT");
    if (!ok) {
        // Keep the queue: the next frame tries again with everything since.
        if (!s.commitFailed)
            Log::Error("preferences store: commit to " + s.path + " failed (" + DbError(s.db) +
                       "); changes are kept in memory and retried every frame");
        s.commitFailed = true;
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    if (s.commitFailed) Log::Info("preferences store: commits to " + s.path + " work again");
    s.commitFailed = false;
    s.pending.clear();
    s.clearAll = false;
}

// Reads rows into memory in key order, ascending or descending. Returns false
// when reading failed part-way; `out` holds every row read until then.
bool ScanRows(sqlite3* db, bool descending, std::map<std::string, Value, std::less<>>& out) {
    Stmt q;
    if (!Prepare(db,
                 descending ? "SELECT key, type, value FROM prefs ORDER BY key DESC"
                            : "SELECT key, type, value FROM prefs ORDER BY key",
                 q))
        return false;
    int rc;
    int skipped = 0;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        if (!k) continue;
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(q.s, 0)));
        int tag = sqlite3_column_int(q.s, 1);
        int kind = sqlite3_column_type(q.s, 2);
        if (tag == kInt && kind == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(q.s, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
                continue;
            }
        } else if (tag == kFloat && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
            double v = sqlite3_column_double(q.s, 2);
            if (std::isfinite(static_cast<float>(v))) {
                out.insert_or_assign(std::move(key), Value(static_cast<float>(v)));
                continue;
            }
        } else if (tag == kString && kind == SQLITE_TEXT) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
            out.insert_or_assign(
                std::move(key),
                Value(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(q.s, 2)))));
            continue;
        }
        if (skipped++ < 20)
            Log::Warning("preferences store: key \"" + key +
                         "\" holds an unreadable value; it reads as its default");
    }
    return rc == SQLITE_DONE;
}

// Reads every row into memory. Returns false when the file is not a usable
// database (reading it failed part-way); `out` then holds what still read:
// the rows before the first damaged page and, read from the other end, those
// after the last.
bool LoadRows(sqlite3* db, std::map<std::string, Value, std::less<>>& out) {
    if (ScanRows(db, false, out)) return true;
    ScanRows(db, true, out);
    return false;
}

// The first problem `PRAGMA integrity_check` reports, or empty when the file
// is sound. A file whose pages are damaged can still answer queries, wrongly
// (rows missed or read twice), so a clean read alone proves nothing.
std::string IntegrityProblem(sqlite3* db) {
    Stmt q;
    if (!Prepare(db, "PRAGMA integrity_check(1)", q)) return DbError(db);
    const int rc = sqlite3_step(q.s);
    if (rc != SQLITE_ROW) return DbError(db);
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
    std::string result = t ? t : "";
    return result == "ok" ? std::string() : result;
}

// Reads what still reads from a file that cannot be written: first honouring
// its write-ahead log, else the main file alone (a log needs a writable
// folder). Returns false when nothing could be read.
bool LoadReadOnly(const std::string& file, std::map<std::string, Value, std::less<>>& rows) {
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + file + query;
        const int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        rows.clear();
        // Probe quietly: the first way fails whenever the folder is read-only.
        const bool ok = rc == SQLITE_OK &&
                        sqlite3_exec(db, "SELECT 1 FROM prefs LIMIT 1", nullptr, nullptr,
                                     nullptr) == SQLITE_OK &&
                        LoadRows(db, rows);
        sqlite3_close(db);
        if (ok) return true;
    }
    rows.clear();
    return false;
}

// Opens and prepares the database at `file`; on success `s` holds it and its
// rows. Returns an SQLite result code: SQLITE_CORRUPT as well for a file that
// reads but fails its integrity check (`rows` then holds what still read),
// SQLITE_READONLY for one that opens but cannot be written.
int OpenFile(const std::string& file, State& s, std::map<std::string, Value, std::less<>>& rows,
             std::string& problem) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        Stmt* all[] = {&s.upsert, &s.erase, &s.wipe};
        for (Stmt* st : all) st->reset();
        sqlite3_close(db);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);
    sqlite3_busy_timeout(db, 2000);
    // A file that is not a database fails on its first read: the journal mode.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL") ||
        !Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
              "type INTEGER NOT NULL, value) WITHOUT ROWID"))
        return fail(sqlite3_errcode(db));
    if (!LoadRows(db, rows)) {
        problem = DbError(db);
        return fail(sqlite3_errcode(db));
    }
    problem = IntegrityProblem(db);
    if (!problem.empty()) return fail(SQLITE_CORRUPT);
    if (!Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                 s.upsert) ||
        !Prepare(db, "DELETE FROM prefs WHERE key = ?1", s.erase) ||
        !Prepare(db, "DELETE FROM prefs", s.wipe))
        return fail(sqlite3_errcode(db));
    s.db = db;
    return SQLITE_OK;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int d) {
    return Read<int>(key, d);
}
float PlayerPrefs::GetFloat(std::string_view key, float d) {
    return Read<float>(key, d);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return Read<std::string>(key, std::string(d));
}
void PlayerPrefs::SetInt(std::string_view key, int v) {
    Write(key, v);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
    Write(key, std::isfinite(v) ? v : 0.0f);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    Write(key, std::string(v));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& m = S().values;
    auto it = m.find(key);
    if (it == m.end()) return;
    m.erase(it);
    Queue(key, std::nullopt);
}
void PlayerPrefs::DeleteAll() {
    State& s = S();
    s.values.clear();
    s.pending.clear();
    if (!s.db) return;
    s.clearAll = true;
    if (!s.hooked) Hook();
}
std::vector<std::string> PlayerPrefs::KeysWithPrefix(std::string_view prefix) {
    std::vector<std::string> out;
    auto& m = S().values;
    for (auto it = m.lower_bound(prefix); it != m.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}
int PlayerPrefs::Count() {
    return static_cast<int>(S().values.size());
}
int PlayerPrefs::PendingChanges() {
    return static_cast<int>(S().pending.size()) + (S().clearAll ? 1 : 0);
}

void PlayerPrefs::Save() {
    Commit();
}

bool PlayerPrefs::Open(const std::string& folder) {
    namespace fs = std::filesystem;
    Close();
    State& s = S();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string file = (fs::path(folder) / kFileName).string();
    std::map<std::string, Value, std::less<>> rows;
    std::string problem;
    s.status = Status::MemoryOnly;
    int rc = OpenFile(file, s, rows, problem);
    bool repaired = false;
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        // Keep the damaged file for inspection and start afresh with the rows
        // that still read, rather than writing on into broken pages (which
        // loses and doubles keys) or refusing to save anything.
        const std::string aside = file + ".corrupt";
        fs::remove(aside, ec);
        fs::rename(file, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(file + suffix, ec);
        Log::Error("preferences store: " + file + " is damaged (" +
                   (problem.empty() ? std::string(sqlite3_errstr(rc)) : problem) + "); moved to " +
                   aside + ", " + std::to_string(rows.size()) +
                   " keys that still read are kept in a fresh store");
        std::map<std::string, Value, std::less<>> none;
        rc = OpenFile(file, s, none, problem);
        repaired = true;
    }
    if (rc != SQLITE_OK && !repaired) {
        // A file that reads but cannot be written (a read-only folder or
        // file): play from it, and say that nothing will be kept.
        std::map<std::string, Value, std::less<>> readable;
        if (fs::exists(file, ec) && LoadReadOnly(file, readable)) {
            s.values = std::move(readable);
            s.pending.clear();
            s.clearAll = false;
            s.status = Status::ReadOnly;
            Log::Error("preferences store: " + file +
                       " can be read but not written; the game is loaded from it, and progress "
                       "will not be kept");
            return false;
        }
    }
    if (rc != SQLITE_OK) {
        Log::Error("preferences store: cannot open " + file + " (" + sqlite3_errstr(rc) +
                   "); the game keeps its state in memory only");
        if (repaired) s.values = std::move(rows);
        return false;
    }
    s.path = file;
    s.values = std::move(rows);
    s.pending.clear();
    s.clearAll = false;
    s.commitFailed = false;
    s.status = repaired ? Status::Repaired : Status::Open;
    Hook();
    if (repaired) {
        // Every kept key goes into the fresh file at once.
        for (const auto& [key, value] : s.values) s.pending.emplace(key, value);
        Commit();
    }
    if (!s.atexitRegistered) {
        s.atexitRegistered = true;
        std::atexit([] { PlayerPrefs::Close(); });
    }
    return true;
}

bool PlayerPrefs::OpenDefault() {
    return Open(Application::persistentDataPath());
}

void PlayerPrefs::Close() {
    State& s = S();
    if (!s.db) return;
    Commit();
    s.upsert.reset();
    s.erase.reset();
    s.wipe.reset();
    sqlite3_close(s.db);
    s.db = nullptr;
    s.status = Status::MemoryOnly;
    s.path.clear();
    s.pending.clear();
    s.clearAll = false;
}

PlayerPrefs::Status PlayerPrefs::OpenStatus() {
    return S().status;
}

bool PlayerPrefs::IsOpen() {
    return S().db != nullptr;
}

const std::string& PlayerPrefs::OpenPath() {
    return S().path;
}

}  // namespace plat
