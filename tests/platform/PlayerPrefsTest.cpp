/*
 * Checks the preference store through its own calls and through separate SQLite connections that
 * read or alter the database file behind its back. The store is static, so the fixture closes and
 * empties it around each test and gives each test its own folder. Tests often call Close and then
 * DeleteAll: the close commits what is pending, the delete then clears memory alone, and the next
 * Open has to load from the file. The later tests damage, fill or lock that file, then check the
 * status, the log lines and the rows that remain.
 */
#include "platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace plat {
namespace {

// Reads one row straight from the database file, as another process would.
std::optional<std::string> RowOnDisk(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Read-only, so a missing file makes the open fail instead of being created by the check
    // itself. The result is then nullopt, the same as for a missing row.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The row comes back as tag, colon, value, so an int 7 reads as "0:7" and a test
            // checks the stored kind along with the value.
            if (sqlite3_step(st) == SQLITE_ROW)
                out = std::to_string(sqlite3_column_int(st, 0)) + ":" +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        // Must come before the close, which SQLite refuses while a statement is live. Finalizing a
        // null statement does nothing, so a failed prepare needs no branch.
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, as SQLite can hand back a handle that still has to be
    // released.
    sqlite3_close(db);
    return out;
}

// Changes the file outside the store; callers close the store first and reopen it to see the
// effect. A failed assertion leaves only this helper, and the calling test runs on with the
// failure recorded.
void ExecOnDisk(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        // Installed after the clean-up above, so m_log starts with nothing from it. Info lines are
        // dropped, which lets tests count the remaining lines exactly. The sink captures this
        // fixture, so TearDown has to put the old one back before the fixture goes.
        m_oldSink = Log::SetSink([this](LogLevel l, std::string_view m) {
            if (l != LogLevel::Info) m_log.emplace_back(m);
        });
    }
    void TearDown() override {
        // Close comes first because DeleteAll on an open store empties its file as well.
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        Log::SetSink(m_oldSink);
    }
    std::string DbFile() const { return m_dir.file(std::string(PlayerPrefs::kFileName)); }
    mh::test::TempDir m_dir;
    std::vector<std::string> m_log;
    Log::Sink m_oldSink;
};

TEST_F(PlayerPrefsTest, AReadOfAnotherTypeGetsTheValueWhenItConvertsExactlyAndElseLogsTheKey) {
    PlayerPrefs::SetInt("i", 1234);
    // This is 2^24 + 1, and a float has 24 significant bits: the nearest ones are 16777216 and
    // 16777218.
    PlayerPrefs::SetInt("big", 16777217);  // no float holds it
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetFloat("whole", 6.0f);
    PlayerPrefs::SetString("twelve", "12");
    PlayerPrefs::SetString("real", "75.3");
    PlayerPrefs::SetString("s", "abc");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 1234);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), 1234.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "1234");
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("twelve", -1), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("real", -1), 75.3f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    EXPECT_TRUE(m_log.empty());

    // Four keys fail to convert, in the order f, big, s, real. The two further reads of s add no
    // line, so the count is 4 and s sits at index 2.
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("real", -1), -1);
    EXPECT_EQ(PlayerPrefs::TryGetInt("s"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    ASSERT_EQ(m_log.size(), 4u) << "once per key";
    EXPECT_NE(m_log[2].find("\"s\" holds the text \"abc\""), std::string::npos) << m_log[2];
}

TEST_F(PlayerPrefsTest, KeysAreDeletedAndListedByPrefix) {
    // Set out of order on purpose: the list must come back sorted by bytes, where '6' precedes
    // '_', and without UO1301, which shares only the first letter.
    for (const char* k : {"UR61", "UR_C61", "UO1301", "UR0"}) PlayerPrefs::SetInt(k, 1);
    EXPECT_EQ(PlayerPrefs::KeysWithPrefix("UR"),
              (std::vector<std::string>{"UR0", "UR61", "UR_C61"}));
    PlayerPrefs::DeleteKey("UR61");
    // Deleting an absent key changes nothing, so 4 keys less UR61 leave 3.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("UR61"));
    EXPECT_EQ(PlayerPrefs::Count(), 3);
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileAtTheEndOfTheFrameAndReadBackTyped) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("Day1", 7);
    // One third has no exact decimal or binary form, so the exact comparison after reopening fails
    // if the file loses even one bit.
    PlayerPrefs::SetFloat("TotalMoney1", 1.0f / 3.0f);
    PlayerPrefs::SetString("key_user_name", "Player#abc123");
    EXPECT_FALSE(RowOnDisk(DbFile(), "Day1")) << "written before the frame ended";
    Engine::Get().Step();
    EXPECT_EQ(RowOnDisk(DbFile(), "Day1"), "0:7");
    EXPECT_EQ(PlayerPrefs::PendingChanges(), 0);

    // A delete waits for the end of the frame just as a set does.
    PlayerPrefs::DeleteKey("Day1");
    Engine::Get().Step();
    EXPECT_FALSE(RowOnDisk(DbFile(), "Day1"));

    PlayerPrefs::Close();
    // Without this the reads below could be answered from memory and prove nothing about the file.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_FALSE(PlayerPrefs::HasKey("Day1"));
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalMoney1", 0), 1.0f / 3.0f) << "the same 32-bit float";
    EXPECT_EQ(PlayerPrefs::GetInt("TotalMoney1", -1), -1) << "the type survives";
    EXPECT_EQ(PlayerPrefs::GetString("key_user_name"), "Player#abc123");
}

// The test steps no frame itself, so each row must have reached the file through the Save,
// LoadScene or Close just before its check.
TEST_F(PlayerPrefsTest, SaveCloseAndSceneUnloadCommitAtOnce) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(RowOnDisk(DbFile(), "a"), "0:1");

    Engine::Get().RegisterScene(1, "World", [](Scene&) {});
    PlayerPrefs::SetInt("b", 2);
    Engine::Get().LoadScene(1);  // outside a frame: unloads at once
    EXPECT_EQ(RowOnDisk(DbFile(), "b"), "0:2");

    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Close();
    EXPECT_EQ(RowOnDisk(DbFile(), "c"), "0:3");
}

TEST_F(PlayerPrefsTest, TheCommitHooksIntoANewEngineAfterAReset) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    // The store stays open while the engine that ran its end-of-frame commit is replaced; the next
    // Step must still write the change.
    Engine::Reset();
    PlayerPrefs::SetInt("after-reset", 5);
    Engine::Get().Step();
    EXPECT_EQ(RowOnDisk(DbFile(), "after-reset"), "0:5");
}

TEST_F(PlayerPrefsTest, KeysAndValuesWithSqlTextAreStoredAsTheyStand) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    // Pasted into a statement, this would end the string and drop the table. It serves as key and
    // as value, so both have to be bound rather than joined into the SQL.
    const std::string evil = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetString(evil, evil + "\"'");
    PlayerPrefs::SetString("key_ie_joined" + evil, "1");
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_EQ(PlayerPrefs::GetString(evil), evil + "\"'");
    EXPECT_TRUE(PlayerPrefs::HasKey("key_ie_joined" + evil));
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesTheFileToo) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    // Set after the clear with no save between, so the clear must not take this key with it when
    // the store closes.
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, RowsWithUnreadableValuesReadAsTheirDefaults) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::Close();
    // The first opening made the table these inserts need. Tag 0 is an int and 1 a float; the rows
    // hold text that is no number, a number above the 32-bit limit of 2147483647, a tag of no
    // known kind, and no value at all.
    ExecOnDisk(DbFile(),
               "INSERT INTO prefs VALUES ('int-as-text', 0, 'abc'), ('huge', 0, 99999999999), "
               "('tag', 7, 1), ('float-null', 1, NULL)");
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    for (const char* k : {"int-as-text", "huge", "tag", "float-null"}) {
        EXPECT_EQ(PlayerPrefs::GetInt(k, -7), -7) << k;
        EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    }
    // One line per bad row, although each key is asked for twice.
    EXPECT_EQ(m_log.size(), 4u);
}

TEST_F(PlayerPrefsTest, RowsWrittenWithAnotherKindReadAsTheirTaggedKindWhenTheyConvertExactly) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::Close();
    // The tag decides the kind, not the form the value was stored in: '12' and 6.0 become the ints
    // 12 and 6, while 6.5 has no exact int and its row is dropped with the single log line.
    ExecOnDisk(DbFile(),
               "INSERT INTO prefs VALUES ('Day1', 0, '12'), ('Day2', 0, 6.0), "
               "('TotalMoneyUnit1', 0, '1'), ('TotalMoney1', 1, '75.3'), ('half', 0, 6.5)");
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Day1"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("Day2"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalMoneyUnit1"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalMoney1"), 75.3f);
    EXPECT_FALSE(PlayerPrefs::HasKey("half"));
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(PlayerPrefsTest, AFullDiskIsLoggedOnceRetriedWithBackOffAndCaughtUpWhenSpaceReturns) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("before", 1);
    Engine::Get().Step();
    PlayerPrefs::LimitFilePages(1);
    const std::string bulk(64 * 1024, 'x');
    int frames = 0;
    for (; frames < 300; ++frames) {
        // Eight keys take turns, so the unsaved text levels off at 8 x 64 KiB = 512 KiB, far
        // beyond the page limit, however many frames run.
        PlayerPrefs::SetString("bulk" + std::to_string(frames % 8), bulk);
        PlayerPrefs::SetInt("frame", frames);
        Engine::Get().Step();
    }
    EXPECT_TRUE(PlayerPrefs::CommitsFailing());
    EXPECT_EQ(m_log.size(), 1u) << "one line for the whole outage";
    EXPECT_EQ(RowOnDisk(DbFile(), "before"), "0:1") << "the last good commit stays";
    // This key was first set during the outage, so its absence shows that no part of a failed
    // commit reached the file.
    EXPECT_FALSE(RowOnDisk(DbFile(), "frame"));

    // Zero lifts the limit. The store doesn't notice by itself: the Step below falls inside the
    // back-off wait, whereas Save tries at once.
    PlayerPrefs::LimitFilePages(0);
    Engine::Get().Step();
    EXPECT_TRUE(PlayerPrefs::CommitsFailing()) << "the next attempt waits for its time";
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::CommitsFailing());
    // The loop leaves frames at 300, so the last value set was 299; the earlier ones were
    // overwritten while they waited.
    EXPECT_EQ(RowOnDisk(DbFile(), "frame"), "0:" + std::to_string(frames - 1));
    EXPECT_EQ(PlayerPrefs::PendingChanges(), 0);
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(PlayerPrefsTest, AFileThatIsNoDatabaseIsSetAsideAndAFreshStoreStarts) {
    {
        std::ofstream junk(DbFile(), std::ios::binary);
        // The block closes the stream, so the bytes are in the file before Open reads it. They
        // lack the header that every SQLite database starts with.
        junk << std::string(4096, 'x');
    }
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_EQ(PlayerPrefs::Count(), 0);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(RowOnDisk(DbFile(), "a"), "0:1");
    EXPECT_TRUE(std::filesystem::exists(DbFile() + ".corrupt"));
    ASSERT_FALSE(m_log.empty());
    EXPECT_NE(m_log.back().find(".corrupt"), std::string::npos) << m_log.back();
}

// Integrity of a file on disk, as `PRAGMA integrity_check` reports it.
std::string IntegrityOnDisk(const std::string& file) {
    sqlite3* db = nullptr;
    // Stays as the answer when the open, prepare or step fails, so no failure can pass for "ok".
    std::string out = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The argument 1 stops the check at the first problem, which is enough to tell a sound
        // file from a damaged one.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class DamagedStore : public PlayerPrefsTest {
  protected:
    static constexpr int kKeys = 3000;
    static std::string KeyOf(int i) { return "key" + std::to_string(i); }
    /// A closed store of kKeys keys, each holding its number; the file's size.
    std::uintmax_t WriteStore() {
        // EXPECT, not ASSERT, since an ASSERT returns without a value and this function has one to
        // return.
        EXPECT_TRUE(PlayerPrefs::Open(m_dir.path()));
        for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt(KeyOf(i), i);
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        return std::filesystem::file_size(DbFile());
    }
    /// Opens the damaged store, writes over every key as a run would, and
    /// checks what a second opening finds.
    void ExpectRepairedAndWritable(const char* what, int minKept) {
        ASSERT_TRUE(PlayerPrefs::Open(m_dir.path())) << what;
        EXPECT_EQ(PlayerPrefs::OpenStatus(), PlayerPrefs::Status::Repaired) << what;
        EXPECT_TRUE(std::filesystem::exists(DbFile() + ".corrupt")) << what;
        ASSERT_FALSE(m_log.empty()) << what;
        EXPECT_NE(m_log.back().find("damaged"), std::string::npos) << m_log.back();
        const int kept = PlayerPrefs::Count();
        EXPECT_GE(kept, minKept) << what << ": the rows that still read are kept";
        // Each kept row must still pair key and number: key42 has to hold 42. A key whose text was
        // damaged falls outside the prefix and is not compared.
        for (const std::string& key : PlayerPrefs::KeysWithPrefix("key"))
            ASSERT_EQ(KeyOf(PlayerPrefs::GetInt(key, -1)), key) << what;
        // The new values differ by one from the old, so the last loop can tell a fresh write from
        // a leftover row.
        for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt(KeyOf(i), i + 1);
        PlayerPrefs::Close();
        EXPECT_EQ(IntegrityOnDisk(DbFile()), "ok") << what;
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Open(m_dir.path())) << what;
        // Open rather than Repaired: the first opening left a sound file that needs no second
        // repair.
        EXPECT_EQ(PlayerPrefs::OpenStatus(), PlayerPrefs::Status::Open) << what;
        EXPECT_EQ(PlayerPrefs::KeysWithPrefix("key").size(), static_cast<size_t>(kKeys))
            << what << ": no key lost or doubled";
        for (int i = 0; i < kKeys; i += 97) EXPECT_EQ(PlayerPrefs::GetInt(KeyOf(i)), i + 1) << what;
    }
};

TEST_F(DamagedStore, AFileCutShortIsSetAsideAndItsReadableRowsKept) {
    const std::uintmax_t size = WriteStore();
    ASSERT_GT(size, 20000u);
    // SQLite pages are powers of two from 512 bytes up, and 16,000 is no multiple of 512, so the
    // cut falls inside a page.
    std::filesystem::resize_file(DbFile(), 16000);
    // The leaves of the table mostly lie past the cut: few rows, if any, read.
    ExpectRepairedAndWritable("cut at 16,000 bytes", 0);
}

TEST_F(DamagedStore, APageThatStillReadsButIsOutOfOrderIsFoundWhenItOpens) {
    WriteStore();
    {
        // One key's text changed in place: every row still reads, but the
        // page is no longer in key order, so lookups and writes go astray.
        std::fstream f(DbFile(), std::ios::in | std::ios::out | std::ios::binary);
        // These iterators work on the stream's buffer and set no end-of-file flag on the stream,
        // so the seek below needs no clear(). That seek is also what allows the switch from
        // reading to writing.
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const size_t at = bytes.find("key1500");
        ASSERT_NE(at, std::string::npos);
        // Offset 2 is the 'y': key1500 becomes kez1500, which sorts after every other key yet
        // keeps its length, so nothing else in the page moves.
        f.seekp(static_cast<std::streamoff>(at + 2));
        f.put('z');
    }
    ASSERT_NE(IntegrityOnDisk(DbFile()), "ok") << "the fixture damages the file";
    // One key may be missing under its old name, so at least 2,999 of the 3,000 rows must be kept.
    ExpectRepairedAndWritable("a key out of order", kKeys - 1);
}

// Sets or clears the file's immutable flag: even root cannot write it then.
bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The other flags are read first and written back unchanged.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

TEST_F(PlayerPrefsTest, AStoreThatReadsButCannotBeWrittenIsLoadedAndSaysProgressIsNotKept) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("day", 12);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // The locked file refuses writes, and the locked folder refuses new files beside it and
    // renames. Setting the flag needs a privilege and a file system that supports it, hence the
    // skip.
    if (!SetImmutable(DbFile(), true) || !SetImmutable(m_dir.path(), true))
        GTEST_SKIP() << "this file system cannot make a file read-only for this user";
    const bool opened = PlayerPrefs::Open(m_dir.path());
    PlayerPrefs::SetInt("day", 13);
    PlayerPrefs::Save();
    // Both flags are cleared before the first assertion, since a failing ASSERT would leave the
    // test with a folder that cannot be removed.
    SetImmutable(m_dir.path(), false);
    SetImmutable(DbFile(), false);
    EXPECT_FALSE(opened);
    EXPECT_EQ(PlayerPrefs::OpenStatus(), PlayerPrefs::Status::ReadOnly);
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 13) << "play goes on in memory";
    ASSERT_FALSE(m_log.empty());
    EXPECT_NE(m_log.front().find("progress will not be kept"), std::string::npos) << m_log.front();
    EXPECT_FALSE(std::filesystem::exists(DbFile() + ".corrupt")) << "a sound file stays";
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    // The 13 lived in memory alone; the file still holds the value from before it was locked.
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 12);
}

TEST_F(PlayerPrefsTest, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
    {
        // A plain file already has the name, so no folder can be made there, even by root, whom
        // permission bits would not stop.
        std::ofstream file(m_dir.file("not-a-folder"));
        file << "x";
    }
    EXPECT_FALSE(PlayerPrefs::Open(m_dir.file("not-a-folder")));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(m_log.empty());
}

}  // namespace
}  // namespace plat
