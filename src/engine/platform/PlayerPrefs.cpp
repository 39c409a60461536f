#include "platform/PlayerPrefs.h"

#include <sqlite3.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    // While commits fail, the next attempt waits until retryAt; the wait
    // doubles with each failure up to kLongestRetry.
    std::chrono::steady_clock::time_point retryAt;
    std::chrono::milliseconds retryWait{0};
    // Keys whose stored value could not be read as asked, already logged.
    std::set<std::string, std::less<>> warned;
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

// A failed commit is first retried after kFirstRetry, then after twice the
// last wait, at most kLongestRetry: a full disk costs a few attempts a
// minute, not one a frame, and a freed one is written to soon after.
constexpr std::chrono::milliseconds kFirstRetry{250};
constexpr std::chrono::milliseconds kLongestRetry{8000};

enum class When { Due, Now };
void Commit(When when);

void Hook() {
    State& s = S();
    if (!s.db || s.hooked) return;
    s.hooked = true;
    auto token = std::make_shared<HookToken>();
    Engine& e = Engine::Get();
    e.AddSystem(SystemPhase::EndOfFrame, [token] { Commit(When::Due); });
    e.AddSceneUnloadListener([token](Scene&) { Commit(When::Due); });
}

void Queue(std::string_view key, std::optional<Value> v) {
    State& s = S();
    if (!s.db) return;
    s.pending.insert_or_assign(std::string(key), std::move(v));
    if (!s.hooked) Hook();
}

// A whole decimal number filling all of `t`.
template <typename N>
std::optional<N> ParseWhole(std::string_view t) {
    N v{};
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

std::optional<int> IntOfDouble(double d) {
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(d);
}

// A stored value as another kind, when it converts without loss: the float
// 6.0 or the text "12" as a whole number, a whole number a float holds
// exactly, the text "75.3" as a float, a number as its decimal text.
template <typename T>
std::optional<T> Convert(const Value& v) {
    if (auto* same = std::get_if<T>(&v)) return *same;
    if constexpr (std::is_same_v<T, int>) {
        if (auto* f = std::get_if<float>(&v)) return IntOfDouble(*f);
        const std::string& t = std::get<std::string>(v);
        if (auto i = ParseWhole<int>(t)) return i;
        if (auto d = ParseWhole<double>(t)) return IntOfDouble(*d);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* i = std::get_if<int>(&v)) {
            const auto f = static_cast<float>(*i);
            if (static_cast<double>(f) == static_cast<double>(*i)) return f;
            return std::nullopt;
        }
        auto f = ParseWhole<float>(std::get<std::string>(v));
        if (f && std::isfinite(*f)) return f;
        return std::nullopt;
    } else {
        if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(v));
        return std::string(buf, r.ptr);
    }
}

const char* KindName(const Value& v) {
    switch (v.index()) {
        case kInt:
            return "whole number";
        case kFloat:
            return "float";
        default:
            return "text";
    }
}

std::string Preview(const Value& v) {
    if (auto* t = std::get_if<std::string>(&v)) {
        constexpr size_t kShown = 40;
        return "\"" + t->substr(0, kShown) + (t->size() > kShown ? "...\"" : "\"");
    }
    return *Convert<std::string>(v);
}

// The value under `key` as T; nullopt when there is none, or when it holds
// another kind that does not convert (logged once per key).
template <typename T>
std::optional<T> TryRead(std::string_view key) {
    State& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (auto v = Convert<T>(it->second)) return v;
    if (s.warned.insert(std::string(key)).second) {
        const Value wanted{T{}};
        Log::Warning("preferences store: key \"" + std::string(key) + "\" holds the " +
                     KindName(it->second) + " " + Preview(it->second) + ", not a " +
                     KindName(wanted) + "; it reads as its default");
    }
    return std::nullopt;
}

template <typename T>
T Read(std::string_view key, T def) {
    if (auto v = TryRead<T>(key)) return *v;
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

// For the commit, which words its own failure once for the whole outage.
bool ExecQuiet(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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

void Commit(When when) {
    State& s = S();
    if (!s.db || (s.pending.empty() && !s.clearAll)) return;
    const auto now = std::chrono::steady_clock::now();
    if (when == When::Due && s.commitFailed && now < s.retryAt) return;
    bool ok = ExecQuiet(s.db, "BEGIN IMMEDIATE");
    if (ok && s.clearAll) ok = Run(s.wipe.s);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* st = it->second ? s.upsert.s : s.erase.s;
        ok = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
             SQLITE_OK;
        if (ok && it->second) ok = BindValue(st, *it->second);
        ok = ok && Run(st);
    }
    if (ok) ok = ExecQuiet(s.db, "COMMIT");
    if (!ok) {
        // Keep the queue: a later attempt writes everything since the last
        // good commit, which stays on disk as it was.
        if (!s.commitFailed)
            Log::Error("preferences store: commit to " + s.path + " failed (" + DbError(s.db) +
                       "); changes are kept in memory and retried until they can be written");
        s.retryWait = s.commitFailed ? std::min(s.retryWait * 2, kLongestRetry) : kFirstRetry;
        s.retryAt = now + s.retryWait;
        s.commitFailed = true;
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    if (s.commitFailed) Log::Info("preferences store: commits to " + s.path + " work again");
    s.commitFailed = false;
    s.pending.clear();
    s.clearAll = false;
}

// A row whose value's kind is not its tag's (an int tag over the text "12"
// or the real 6.0, a float tag over the text "75.3") as the tagged kind, when
// it converts exactly.
std::optional<Value> StoredAsTagged(sqlite3_stmt* st, int tag, int kind) {
    std::optional<Value> stored;
    if (kind == SQLITE_TEXT) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        stored = Value(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2))));
    } else if (kind == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(st, 2);
        if (auto i = IntOfDouble(d); i && tag == kInt) return Value(*i);
        if (std::isfinite(static_cast<float>(d))) stored = Value(static_cast<float>(d));
    } else if (kind == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v >= INT32_MIN && v <= INT32_MAX) stored = Value(static_cast<int>(v));
    }
    if (!stored) return std::nullopt;
    switch (tag) {
        case kInt:
            if (auto i = Convert<int>(*stored)) return Value(*i);
            return std::nullopt;
        case kFloat:
            if (auto f = Convert<float>(*stored)) return Value(*f);
            return std::nullopt;
        case kString:
            if (auto t = Convert<std::string>(*stored)) return Value(std::move(*t));
            return std::nullopt;
        default:
            return std::nullopt;
    }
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
        } else if (auto v = StoredAsTagged(q.s, tag, kind)) {
            // Written by another tool with another kind; it converts exactly.
            out.insert_or_assign(std::move(key), std::move(*v));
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
bool PlayerPrefs::HoldsInt(std::string_view key) {
    auto it = S().values.find(key);
    return it != S().values.end() && std::holds_alternative<int>(it->second);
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

std::optional<int> PlayerPrefs::TryGetInt(std::string_view key) {
    return TryRead<int>(key);
}
std::optional<float> PlayerPrefs::TryGetFloat(std::string_view key) {
    return TryRead<float>(key);
}
std::optional<std::string> PlayerPrefs::TryGetString(std::string_view key) {
    return TryRead<std::string>(key);
}

void PlayerPrefs::Save() {
    Commit(When::Now);
}

bool PlayerPrefs::CommitsFailing() {
    return S().commitFailed;
}

void PlayerPrefs::LimitFilePages(int pages) {
    State& s = S();
    if (!s.db) return;
    // SQLite's own largest page count lifts the cap.
    const std::string sql =
        "PRAGMA max_page_count=" +
        std::to_string(pages > 0 ? static_cast<long long>(pages) : 4294967294LL);
    ExecQuiet(s.db, sql.c_str());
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
    s.warned.clear();
    s.status = repaired ? Status::Repaired : Status::Open;
    Hook();
    if (repaired) {
        // Every kept key goes into the fresh file at once.
        for (const auto& [key, value] : s.values) s.pending.emplace(key, value);
        Commit(When::Now);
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
    Commit(When::Now);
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
