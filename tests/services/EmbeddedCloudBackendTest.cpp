// The embedded store: the contract, and what only a store in a file does.

#include "services/EmbeddedCloudBackend.h"

#include <filesystem>
#include <fstream>

#include "services/CloudBackendContract.h"

namespace mh::test {
namespace {

// Gives the contract suite its name and two factories: one for a store that works and one for a
// store that can never write its file.
CloudBackendMaker EmbeddedMaker() {
    return {"Embedded",
            [](const std::string& dir) {
                // The cloud folder does not exist yet, so the store has to make it.
                return std::make_unique<EmbeddedCloudBackend>(dir + "/cloud/db.json");
            },
            [](const std::string& dir) {
                // A folder that cannot be made: its parent is a file.
                std::ofstream(dir + "/blocker") << "x";
                // Since blocker is a regular file, no folder can be made below it, whatever rights
                // the test runs with.
                return std::make_unique<EmbeddedCloudBackend>(dir + "/blocker/cloud/db.json");
            }};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Embedded, CloudBackendContract, testing::Values(EmbeddedMaker()),
                         CloudBackendContract::Name);

// Holds one open store. Tests that open the same file a second time reset this one first, so that
// two stores do not share it.
class EmbeddedCloudStore : public testing::Test {
  protected:
    std::string File() const { return scratch.path() + "/cloud/db.json"; }
    CloudAnswer Get(const CloudPath& p) { return CloudGet(*backend, p); }
    CloudAnswer Set(const CloudPath& p, const std::string& text) {
        return CloudSet(*backend, p, text);
    }

    TempDir scratch;
    // Declared after scratch, since File() needs the folder's path, and so also destroyed before
    // the folder is.
    std::unique_ptr<EmbeddedCloudBackend> backend = std::make_unique<EmbeddedCloudBackend>(File());
};

// Each id goes through three factories, as a player, as a league entry and as an event name, and
// must be judged alike in each. Two dots are allowed as a whole component, while anything with a
// slash is refused.
TEST(CloudPathTest, OnlySafeComponentsMakeAPath) {
    struct Case {
        const char* id;
        bool ok;
    } cases[] = {{"A-z_0.9", true},   {"", false},     {"a/b", false}, {"a:b", false},
                 {"..", true},        {"../x", false}, {"a b", false}, {"a\\b", false},
                 {"\xc3\xa9", false}, {"a#b", false},  {"$", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CloudPath::PlayerDocument(c.id).has_value(), c.ok) << c.id;
        EXPECT_EQ(CloudPath::LeagueEntry("ev", 1, c.id).has_value(), c.ok) << c.id;
        EXPECT_EQ(CloudPath::League(c.id, 1).has_value(), c.ok) << c.id;
    }
    // The limit is inclusive: kMaxPathComponent characters pass and one more does not.
    EXPECT_FALSE(CloudPath::PlayerDocument(std::string(kMaxPathComponent + 1, 'a')));
    EXPECT_TRUE(CloudPath::PlayerDocument(std::string(kMaxPathComponent, 'a')));
    // The length is given because a plain literal would end at the zero byte and be read as the
    // valid id "a".
    EXPECT_FALSE(CloudPath::PlayerDocument(std::string_view("a\0b", 3)));

    EXPECT_EQ(CloudPath::PlayerDocument("dev-1")->Text(), "UserData/UserProfile/dev-1");
    EXPECT_EQ(CloudPath::LeagueCount().Joined(':'), "Leaderboard:LeagueCount");
    // The league number becomes part of a component, so 3 gives League3. LeagueNode() is the same
    // path without its last component, the player.
    auto entry = CloudPath::LeagueEntry("Xmas", 3, "p1");
    EXPECT_EQ(entry->Text(), "Leaderboard/Xmas/League3/p1");
    EXPECT_EQ(entry->LeagueNode().Joined(':'), "Leaderboard:Xmas:League3");
}

TEST_F(EmbeddedCloudStore, WritesOutliveTheBackendInItsFile) {
    ASSERT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{\"m_Day\":9}").result.completion,
              CloudCompletion::Completed);
    ASSERT_EQ(Set(*CloudPath::LeagueEntry("ev", 2, "dev-1"), "{\"avatar\":1}").result.completion,
              CloudCompletion::Completed);
    // The first store is gone before the second opens the file, so what is read below can only
    // come from disk.
    backend.reset();
    EmbeddedCloudBackend again(File());
    EXPECT_EQ(CloudGet(again, *CloudPath::PlayerDocument("dev-1")).result.rawJson, "{\"m_Day\":9}");
    // A league is read as one object with its entries under their player ids.
    EXPECT_EQ(CloudGet(again, *CloudPath::League("ev", 2)).result.rawJson,
              "{\"dev-1\":{\"avatar\":1}}");
}

TEST_F(EmbeddedCloudStore, TextThatIsNotJsonIsRefusedAndChangesNothing) {
    ASSERT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{}").result.completion,
              CloudCompletion::Completed);
    // An object cut short, bare words, and a complete object with text after it: the whole text
    // must be JSON, not just its beginning.
    for (const char* bad : {"{", "not json", "{\"a\":1} trailing"}) {
        EXPECT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), bad).result.completion,
                  CloudCompletion::Faulted)
            << bad;
        EXPECT_EQ(Set(*CloudPath::LeagueEntry("ev", 1, "dev-1"), bad).result.completion,
                  CloudCompletion::Faulted)
            << bad;
    }
    EXPECT_EQ(Get(*CloudPath::PlayerDocument("dev-1")).result.rawJson, "{}");
    // A refused entry must not leave an empty league behind.
    EXPECT_FALSE(Get(*CloudPath::League("ev", 1)).result.exists);
}

TEST_F(EmbeddedCloudStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    backend.reset();
    std::filesystem::create_directories(scratch.path() + "/cloud");
    // In turn: an id that is not a valid path component, an array where an object belongs, a file
    // cut short, and a document held as a number instead of text. The first, second and fourth are
    // valid JSON, so parsing alone does not find them.
    for (const char* damaged : {"{\"UserProfile\": {\"a/b\": \"{}\"}}", "[1,2]", "{\"Leag",
                                "{\"UserProfile\": {\"a\": 3}}"}) {
        // Opening the stream truncates the file, which from the second round on holds the sound
        // store written at the end of the round before.
        std::ofstream(File()) << damaged;
        EmbeddedCloudBackend store(File());
        CloudAnswer a = CloudGet(store, *CloudPath::PlayerDocument("a"));
        EXPECT_EQ(a.result.completion, CloudCompletion::Completed) << damaged;
        EXPECT_FALSE(a.result.exists) << damaged;
        EXPECT_TRUE(std::filesystem::exists(File() + ".corrupt")) << damaged;
        EXPECT_EQ(CloudSet(store, *CloudPath::PlayerDocument("a"), "{}").result.completion,
                  CloudCompletion::Completed);
    }
}

TEST_F(EmbeddedCloudStore, AWriteThatCannotBeStoredFaultsAndKeepsTheOldValue) {
    ASSERT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{\"v\":1}").result.completion,
              CloudCompletion::Completed);
    // Something that is not a file now stands where the store is renamed to.
    std::filesystem::remove(File());
    // The folder is not empty, so renaming a file onto it fails.
    std::filesystem::create_directories(File() + "/in-the-way");
    EXPECT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{\"v\":2}").result.completion,
              CloudCompletion::Faulted);
    // The failed write must not stay visible in the running store either: reads still give 1, not
    // 2.
    EXPECT_EQ(Get(*CloudPath::PlayerDocument("dev-1")).result.rawJson, "{\"v\":1}");
    EXPECT_FALSE(std::filesystem::exists(File() + ".writing"));
}

TEST_F(EmbeddedCloudStore, AFullDiskLeavesNoHalfWrittenFileAndTheNextWriteCatchesUp) {
    ASSERT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{\"v\":1}").result.completion,
              CloudCompletion::Completed);
    // The next file written lands on a device that is always full.
    std::filesystem::create_symlink("/dev/full", File() + ".writing");
    // The store writes through the link to /dev/full, where each write fails for lack of space.
    CloudAnswer full = Set(*CloudPath::PlayerDocument("dev-1"), "{\"v\":2}");
    EXPECT_EQ(full.result.completion, CloudCompletion::Faulted);
    EXPECT_NE(full.result.fault.find("cannot be written"), std::string::npos) << full.result.fault;
    // symlink_status looks at the link itself. A plain exists() would follow it to /dev/full and
    // find that even if the link pointed there rightly or not.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File() + ".writing")));
    EXPECT_EQ(Get(*CloudPath::PlayerDocument("dev-1")).result.rawJson, "{\"v\":1}");

    EXPECT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{\"v\":3}").result.completion,
              CloudCompletion::Completed);
    // Reading through a new store shows that version 3 reached the file and not just memory.
    backend.reset();
    EmbeddedCloudBackend again(File());
    EXPECT_EQ(CloudGet(again, *CloudPath::PlayerDocument("dev-1")).result.rawJson, "{\"v\":3}");
}

TEST_F(EmbeddedCloudStore, ADocumentPastTheLongestWriteIsRefusedLikeTextThatIsNotJson) {
    ASSERT_EQ(Set(*CloudPath::PlayerDocument("dev-1"), "{}").result.completion,
              CloudCompletion::Completed);
    // The name alone is as long as the limit, and the JSON around it adds 17 bytes. The text is
    // valid JSON, so only its length can be the reason for the refusal.
    const std::string name(kMaxCloudTextBytes, 'n');
    CloudAnswer a = Set(*CloudPath::PlayerDocument("dev-1"), "{\"m_UserName\":\"" + name + "\"}");
    EXPECT_EQ(a.result.completion, CloudCompletion::Faulted);
    EXPECT_NE(a.result.fault.find("too long"), std::string::npos) << a.result.fault;
    EXPECT_EQ(Get(*CloudPath::PlayerDocument("dev-1")).result.rawJson, "{}");
}

}  // namespace mh::test
