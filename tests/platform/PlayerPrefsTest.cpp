#include "platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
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
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = std::to_string(sqlite3_column_int(st, 0)) + ":" +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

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
        m_oldSink = Log::SetSink([this](LogLevel l, std::string_view m) {
            if (l != LogLevel::Info) m_log.emplace_back(m);
        });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        Log::SetSink(m_oldSink);
    }
    std::string DbFile() const { return m_dir.file(std::string(PlayerPrefs::kFileName)); }
    mh::test::TempDir m_dir;
    std::vector<std::string> m_log;
    Log::Sink m_oldSink;
};

TEST_F(PlayerPrefsTest, AReadOfAnotherTypeGivesTheCallersDefault) {
    PlayerPrefs::SetInt("i", 1234);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 1234);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 0), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    // Writing another type replaces the key's type.
    PlayerPrefs::SetFloat("i", 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
}

TEST_F(PlayerPrefsTest, KeysAreDeletedAndListedByPrefix) {
    for (const char* k : {"UR61", "UR_C61", "UO1301", "UR0"}) PlayerPrefs::SetInt(k, 1);
    EXPECT_EQ(PlayerPrefs::KeysWithPrefix("UR"),
              (std::vector<std::string>{"UR0", "UR61", "UR_C61"}));
    PlayerPrefs::DeleteKey("UR61");
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("UR61"));
    EXPECT_EQ(PlayerPrefs::Count(), 3);
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileAtTheEndOfTheFrameAndReadBackTyped) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    PlayerPrefs::SetInt("Day1", 7);
    PlayerPrefs::SetFloat("TotalMoney1", 1.0f / 3.0f);
    PlayerPrefs::SetString("key_user_name", "Player#abc123");
    EXPECT_FALSE(RowOnDisk(DbFile(), "Day1")) << "written before the frame ended";
    Engine::Get().Step();
    EXPECT_EQ(RowOnDisk(DbFile(), "Day1"), "0:7");
    EXPECT_EQ(PlayerPrefs::PendingChanges(), 0);

    PlayerPrefs::DeleteKey("Day1");
    Engine::Get().Step();
    EXPECT_FALSE(RowOnDisk(DbFile(), "Day1"));

    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_FALSE(PlayerPrefs::HasKey("Day1"));
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalMoney1", 0), 1.0f / 3.0f) << "the same 32-bit float";
    EXPECT_EQ(PlayerPrefs::GetInt("TotalMoney1", -1), -1) << "the type survives";
    EXPECT_EQ(PlayerPrefs::GetString("key_user_name"), "Player#abc123");
}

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
    Engine::Reset();
    PlayerPrefs::SetInt("after-reset", 5);
    Engine::Get().Step();
    EXPECT_EQ(RowOnDisk(DbFile(), "after-reset"), "0:5");
}

TEST_F(PlayerPrefsTest, KeysAndValuesWithSqlTextAreStoredAsTheyStand) {
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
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
    ExecOnDisk(DbFile(),
               "INSERT INTO prefs VALUES ('int-as-text', 0, 'abc'), ('huge', 0, 99999999999), "
               "('tag', 7, 1), ('float-null', 1, NULL)");
    ASSERT_TRUE(PlayerPrefs::Open(m_dir.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    for (const char* k : {"int-as-text", "huge", "tag", "float-null"}) {
        EXPECT_EQ(PlayerPrefs::GetInt(k, -7), -7) << k;
        EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    }
    EXPECT_EQ(m_log.size(), 4u);
}

TEST_F(PlayerPrefsTest, AFileThatIsNoDatabaseIsSetAsideAndAFreshStoreStarts) {
    {
        std::ofstream junk(DbFile(), std::ios::binary);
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

TEST_F(PlayerPrefsTest, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
    {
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
