// The event record and the cloud document.

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "core/CloudDocument.h"
#include "core/GlobalConfig.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;
using Json = nlohmann::json;

// Every test here starts with an event already on offer: December 2024, with cards 2, 5 and 40.
// The config is static state that loading an event reads, so it is in place before any player is
// made.
class EventRecord : public test::SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        IngameEventConfig config;
        config.m_Name = "Xmas2024";
        config.m_StartDate = {.m_Day = 1, .m_Month = 12, .m_Year = 2024};
        config.m_EndDate = {.m_Day = 31, .m_Month = 12, .m_Year = 2024};
        // Card 40 lies outside the catalogue, which has 33 records. A load has to drop it, so
        // three offered ids give two card records.
        for (int id : {2, 5, 40}) {
            Card c;
            c.m_Id = id;
            config.m_CardAvailable.push_back(c);
        }
        IngameEventManager::m_CurrentEventConfig = config;
    }
    // Turns the record into text so that two states can be compared in one step. ordered_json
    // keeps members in the order they were written, so equal text means equal fields in equal
    // order; a field the serialiser leaves out takes no part in the comparison.
    static std::string Doc(const IngameEventData& e) {
        nlohmann::ordered_json j = e;
        return j.dump();
    }
};

TEST_F(EventRecord, AFreshEventStartsFromItsStartingValues) {
    PlayerInfo& p = NewPlayer(1);
    p.LoadIngameEvent();
    const IngameEventData& e = p.m_IngameEvent;
    EXPECT_EQ(e.m_Scene, 101);
    EXPECT_EQ(e.m_EventName, "Xmas2024");
    EXPECT_EQ(e.m_StartDate, test::At(2024, 12, 1));
    EXPECT_EQ(e.m_TotalMoney, 500);
    EXPECT_EQ(e.m_Day, 1);
    EXPECT_EQ(e.m_Token, 30);
    EXPECT_EQ(e.m_FreeTokenAvailable, 8);
    EXPECT_EQ(e.m_RNGMachineLevel, 1);
    EXPECT_EQ(e.m_Light, 0);
    EXPECT_EQ(e.m_RobberLevel, 2);
    EXPECT_EQ(e.m_ThiefLevel, 3);
    EXPECT_EQ(e.m_TechLevels, std::vector<int>(10, 0));
    EXPECT_EQ(e.m_QuestInfos, std::vector<int>(135, 0));
    ASSERT_EQ(e.m_CardInfos.size(), 2u) << "card 40 is not in the catalogue";
    // Index 1 holds id 5, so the surviving cards keep the order of the config.
    EXPECT_EQ(e.m_CardInfos[1].m_Id, 5);
    EXPECT_EQ(e.m_CardInfos[1].m_Unlocked, 1);
    EXPECT_TRUE(e.m_CurrentQuests.empty()) << "outside the event no slot is made up";

    // The same load now runs with the event being played, and that alone makes it fill the three
    // quest slots that stayed empty above.
    IngameEventManager::m_Playing = true;
    p.LoadIngameEvent();
    ASSERT_EQ(p.m_IngameEvent.m_CurrentQuests.size(), 3u);
    EXPECT_EQ(p.m_IngameEvent.m_CurrentQuests[2], (QuestData{0, QuestType::DEFAULT, 2}));
    // The slot index and the scene run together in the key: slot 2 and scene 101 give CQ2101Id.
    // The saved 2 matches the last member of the slot compared above. The default of -1 tells a
    // missing key from a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("CQ2101Id", -1), 2);
}

// Takes the record as text while it is fresh, changes as much as possible, resets and loads again.
// Equal text at the end shows that nothing left in the preferences leaks into the next event.
TEST_F(EventRecord, ResetThenLoadGivesAFreshEventAndKeepsOnlyThePackAndTutorialFlags) {
    IngameEventManager::m_Playing = true;
    PlayerInfo& p = NewPlayer(101);
    p.LoadIngameEvent();
    // Taken with m_Playing already true, so the text includes the filled quest slots. The last
    // load runs under the same flag and can therefore match it.
    const std::string fresh = Doc(p.m_IngameEvent);

    IngameEventData& e = p.m_IngameEvent;
    e.AddToken(5);
    e.AddLight(3);
    e.AddCardPiece(4);
    e.LevelUpMachine(2);
    e.SetTechLevel(3, 2);
    e.Join();
    e.ConsumeFreeToken();
    // This is a copy, so the new rank goes only to the preferences, under the key for card 2. The
    // record in memory sees it at the next Load.
    IECardInfo ranked = e.m_CardInfos[0];
    ranked.m_Rank = 3;
    ranked.Save();
    // One sample key for each kind of record the world stores. The scene number closes each key
    // except the last, where it comes first. An index sits directly before it, as in Q5101 for
    // entry 5 of world 101.
    const char* perWorld[] = {"TotalMoney101",
                              "Day101",
                              "Robber101",
                              "TimeQuit101",
                              "CheckRobbery101",
                              "LoanInfoID101",
                              "QR3101",
                              "QRP3101",
                              "QRPU3101",
                              "TargetQuestRd3101",
                              "TargetQuestRdUnit3101",
                              "dayIncomeByCustomer101",
                              "dayIncomeByCustomerUnit101",
                              "m_DayWage101",
                              "SaveEmpty3101",
                              "SaveDay3101",
                              "UR6101",
                              "UR_C6101",
                              "UO130101",
                              "UE20101",
                              "Q5101",
                              "QP5101",
                              "NumRobbery101",
                              "MaxTarget101",
                              "101LID4"};
    for (const char* k : perWorld) PlayerPrefs::SetInt(k, 3);
    // The loop above stored 3 here. The key needs 1 to count as an unlocked room, which gives the
    // single room expected after the load.
    PlayerPrefs::SetInt("UR6101", 1);
    // Neighbours that a reset could hit by mistake. Q101 is entry 10 of world 1, yet it ends in
    // 101 like the keys above, so matching by the end of the key alone would erase it.
    // CheckTutWorldMap101 really carries the scene number and still has to stay, because it is a
    // tutorial flag.
    const char* kept[] = {"EventPackXmas2024",
                          "CheckTutEventXmas2024",
                          "CheckTutHeavenXmas2024",
                          "TutCardPieceXmas2024",
                          "CheckTutWorldMap101",
                          "Q101",
                          "TimeQuit1",
                          "UR61"};
    for (const char* k : kept) PlayerPrefs::SetInt(k, 1);
    e.Load();
    ASSERT_EQ(e.m_Rooms.size(), 1u);
    // Proves that the changes reached the record before the reset. Without this the final
    // comparison could pass on a record that never changed.
    ASSERT_NE(Doc(e), fresh);

    e.ResetData();
    for (const char* k : perWorld) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    for (const char* k : kept) EXPECT_TRUE(PlayerPrefs::HasKey(k)) << k;
    // The event's own keys follow other patterns than the world's: some end in a tech index or a
    // card id, one in the event name, and some have no ending at all.
    for (const char* k : {"key_ie_token", "key_ie_tech_level3", "key_ie_joinedXmas2024",
                          "key_ie_card_data2", "key_ie_free_token_available"})
        EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    // The comparison is made on what Load builds from the remaining preferences, not on what
    // ResetData leaves in memory.
    e.Load();
    EXPECT_EQ(Doc(e), fresh);
}

TEST_F(EventRecord, CountersHaveNoFloorAndAnnounceTheirChange) {
    IngameEventData e;
    e.m_Token = 3;
    // 3 - 5 gives -2 both in memory and in the preferences: the amount is neither clamped to 0 nor
    // refused. The free token below goes from 0 to -1 in the same way.
    e.AddToken(-5);
    EXPECT_EQ(e.m_Token, -2);
    EXPECT_EQ(PlayerPrefs::GetInt("key_ie_token"), -2);
    e.m_FreeTokenAvailable = 0;
    e.ConsumeFreeToken();
    EXPECT_EQ(PlayerPrefs::GetInt("key_ie_free_token_available"), -1);
    e.LevelUpMachine(1);
    // The fixture logs the events in the order they are raised. The list is exact, so the three
    // calls above may raise these two and no others.
    EXPECT_EQ(m_events, (std::vector<std::string>{"UpdateTextIEToken", "UpdateTaskComplete"}));
    // With an empty research list, reading a level gives 0 instead of indexing the list, and
    // setting one writes no key.
    EXPECT_EQ(e.GetTechLevel(0), 0);
    e.SetTechLevel(0, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("key_ie_tech_level0")) << "no research list loaded";
}

TEST_F(EventRecord, TheBulkWriterReplacesTheEventWorldsRecordsAndSkipsANamelessRecord) {
    // A default record has no event name, and the writer must leave the preferences untouched for
    // it rather than store keys with an empty ending.
    IngameEventData none;
    none.SaveToLocal();
    EXPECT_TRUE(Keys().empty());

    PlayerPrefs::SetInt("UR6101", 1);  // the phone's stale record
    PlayerInfo& p = NewPlayer(1);
    p.LoadIngameEvent();
    IngameEventData e = p.m_IngameEvent;
    e.m_Scene = 0;  // a restored record carries no scene
    // The third member ends up under UR2101 and the fourth under UR_C2101, where 2 is the room
    // kind and 101 the world. The scene of 0 in the record and in the room does not reach the
    // keys, so the writer supplies 101 itself.
    e.m_Rooms = {{ROOM_TYPE::Customers, 0, 1, 5}};
    e.m_Day = 6;
    e.SaveToLocal();
    // Room 6 is not in the record's list, so its old key has to go: saving replaces the world's
    // records and does not merge with them.
    EXPECT_FALSE(PlayerPrefs::HasKey("UR6101"));
    EXPECT_EQ(PlayerPrefs::GetInt("UR2101"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UR_C2101"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Day101"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("key_ie_token"), 30);
}

// ---- the cloud document ------------------------------------------------------------

class Document : public test::SaveFixture {
  protected:
    // A small but complete player state, with every list and record present.
    PlayerInfo& Populated() {
        // Each call makes a new player with the same values, and the golden file mirrors them.
        // Changing a value here means rewriting that file, and the restore test also relies on day
        // 9 and on the single Vault room.
        PlayerInfo& p = NewPlayer(3);
        p.m_TotalMoney = 12.5;
        p.m_TotalMoneyUnit = 2;
        p.m_TotalMoneyIncome = 300.25;
        p.m_TotalMoneyIncomeUnit = 3;
        p.m_TotalLight = 40;
        p.m_TotalDiamond = 55;
        p.m_Day = 9;
        p.m_RobberLevel = 1;
        p.m_ThiefLevel = 3;
        p.m_currIdInfoLoan = 2;
        p.m_lastDayIncome = 7.5;
        p.m_lastDayIncomeUnit = 1;
        p.m_KeyEpic = 3;
        p.m_KeyLegend = 1;
        p.m_NumReachEpic = 4;
        p.m_NumReachLegend = 10;
        p.m_LastLoginDay = 7;
        p.m_FreeChestAvailable = 5;
        p.m_UpgradeObjects = {{UPGRADE_NAME::Customers_ATM, 2, 1, 4}};
        p.m_Rooms = {{ROOM_TYPE::Vault, 1, 1, 7}};
        p.m_Employees = {{Employees_Type::Intern_Intern, 1, 1, 0}};
        p.m_TechLevels = {1, 0, 2};
        p.m_TechUpgrading = 2;
        p.m_TechUpgradingTime = "3/7/2024 1:05:09 PM";
        p.m_QuestInfos = {1, 0};
        p.m_QuestProgress = {3, 2};
        p.m_QuestRandomInfos = {2, 1};
        p.m_CurrentQuests = {{0, QuestType::DEFAULT, 1}, {1, QuestType::INCOME, 0}};
        p.m_QuestRandomProgress = {1.5, 0};
        p.m_QuestRandomProgressUnit = {1, 0};
        // 0.1f is not exactly 0.1: widened to double it would print as 0.10000000149011612. The
        // golden test uses it to check that the document still says 0.1.
        p.m_LoanAccepts = {{0, 8, 3, 1, 2, 0.1f, 4, 1, 0, 1}};
        CardInfo c;
        c.m_Id = 1;
        c.m_Level = 1;
        c.m_Rank = 2;
        c.m_Unlocked = 1;
        c.m_CardPiece = 3;
        // One card is enough here; reading the document back has to supply the other 32 of the
        // catalogue.
        p.m_CardInfos = {c};
        p.m_World2Data.m_Day = 4;
        p.m_World2Data.m_QuestInfos = {0, 1};
        p.m_World2Data.m_CurrentQuests = {{1, QuestType::COUNT, 1}};
        p.m_IngameEvent.m_EventName = "Xmas2024";
        p.m_IngameEvent.m_Token = 30;
        // The scene, start date and card list of the event are set although the document leaves
        // them out. Their absence there is then a choice of the writer and not the result of empty
        // fields.
        p.m_IngameEvent.m_Scene = 101;
        p.m_IngameEvent.m_StartDate = test::At(2024, 12, 1);
        p.m_IngameEvent.m_CardForEvent = {2, 5};
        IECardInfo ec;
        ec.m_Id = 2;
        ec.m_Level = 1;
        ec.m_Rank = 1;
        ec.m_Unlocked = 1;
        p.m_IngameEvent.m_CardInfos = {ec};
        // The quotes inside the name have to be escaped in the document and come back unchanged.
        p.m_UserName = "Banker \"One\"";
        p.m_UserAvatar = 4;
        // Working values, given contents for the same reason as the event's unsaved fields: the
        // golden test expects neither name in the document.
        p.m_BTotalMoney = BigNumber(999, 9);
        p.m_FetchedSuccess = true;
        return p;
    }
    // A file that cannot be opened gives an empty text. The golden comparison then fails, and the
    // tests that parse the text get an exception from the parser.
    static std::string Golden() {
        std::ifstream in(std::string(MH_TEST_FIXTURES) + "/cloud_document.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Document, ThePlayerStateIsWrittenAsTheGoldenDocument) {
    // The comparison is on the exact text, so member order, the two-space indent and the closing
    // newline all count.
    const std::string doc = CloudDocument(Populated()).dump(2) + "\n";
    // Setting the variable to anything, even to nothing, rewrites the file from the current code
    // and skips the test, so the checks below do not run. Compare the new file with the old before
    // keeping it.
    if (std::getenv("MH_UPDATE_GOLDEN")) {
        std::ofstream(std::string(MH_TEST_FIXTURES) + "/cloud_document.json") << doc;
        GTEST_SKIP() << "golden document rewritten";
    }
    EXPECT_EQ(doc, Golden());
    // The working values and the event record's unsaved fields stay out.
    const Json j = Json::parse(Populated().ToJsonString());
    for (const char* m : {"m_BTotalMoney", "m_arrDayIncomeByRoom", "m_arrBaseStats",
                          "m_FetchedSuccess", "m_BLastDayIncome"})
        EXPECT_FALSE(j.contains(m)) << m;
    for (const char* m : {"m_Scene", "m_StartDate", "m_EndDate", "m_CardForEvent"})
        EXPECT_FALSE(j["m_IngameEvent"].contains(m)) << m;
    EXPECT_EQ(j["m_LoanAccepts"][0]["m_Risk"].dump(), "0.1");
}

TEST_F(Document, TheDocumentReadsBackByNameInAnyOrderAndAnyNumberForm) {
    Json j = Json::parse(Golden());  // sorted members: not the written order
    // Members unknown to the game, here and inside a room below, must be passed over without
    // affecting the others.
    j["m_SomethingNewer"] = {{"x", 1}};
    // Whole numbers in floating form must land in int fields: the day is dumped as 9.0 and the
    // unit as 2.0, and they are read as 9 and 2.
    j["m_Day"] = 9.0;
    j["m_TotalMoneyUnit"] = Json::parse("2e0");
    j["m_TotalLight"] = "40";  // not a number: the field keeps its default
    j["m_Rooms"][0]["m_Extra"] = true;
    auto u = UserData::FromJson(j.dump());
    ASSERT_TRUE(u);
    PlayerInfo& p = Populated();
    EXPECT_EQ(u->m_Day, 9);
    EXPECT_EQ(u->m_TotalMoneyUnit, 2);
    EXPECT_EQ(u->m_TotalLight, 0);
    EXPECT_EQ(u->m_TotalMoney, p.m_TotalMoney);
    EXPECT_EQ(u->m_TotalMoneyIncome, p.m_TotalMoneyIncome);
    EXPECT_EQ(u->m_Rooms, p.m_Rooms);
    EXPECT_EQ(u->m_UpgradeObjects, p.m_UpgradeObjects);
    EXPECT_EQ(u->m_Employees, p.m_Employees);
    EXPECT_EQ(u->m_LoanAccepts, p.m_LoanAccepts);
    EXPECT_EQ(u->m_CurrentQuests, p.m_CurrentQuests);
    EXPECT_EQ(u->m_QuestRandomProgress, p.m_QuestRandomProgress);
    EXPECT_EQ(u->m_TechUpgradingTime, p.m_TechUpgradingTime);
    EXPECT_EQ(u->m_World2Data, p.m_World2Data);
    EXPECT_EQ(u->m_UserName, p.m_UserName);
    // The document holds card 1 only. Reading fills the list up to 33, so index 32 is a fresh
    // record with id 33. The event's card list below is not filled up and keeps its one entry.
    ASSERT_EQ(u->m_CardInfos.size(), 33u) << "the catalogue's records, in id order";
    EXPECT_EQ(u->m_CardInfos[0].ToJsonText(), p.m_CardInfos[0].ToJsonText());
    EXPECT_EQ(u->m_CardInfos[32].ToJsonText(), CardInfo::Fresh(33).ToJsonText());
    EXPECT_EQ(u->m_IngameEvent.m_EventName, "Xmas2024");
    ASSERT_EQ(u->m_IngameEvent.m_CardInfos.size(), 1u);
    EXPECT_EQ(u->m_IngameEvent.m_CardInfos[0].m_Id, 2);

    // Text that is no object, or that breaks off, gives no result at all. A single unusable field
    // only falls back to its default: 1e12 does not fit an int, whose limit is 2147483647, so the
    // day becomes 0.
    EXPECT_FALSE(UserData::FromJson("[1, 2]"));
    EXPECT_FALSE(UserData::FromJson("{\"m_Day\": "));
    EXPECT_EQ(UserData::FromJson("{\"m_Day\": 1e12}")->m_Day, 0) << "out of range";
}

// Unlike UserData::FromJson, which replaces a bad field by its default, RestoreCopy refuses the
// whole copy for one fault and returns the reason. An empty string means that the copy was taken.
TEST_F(Document, ARestoredCopyIsCheckedWholeAndAFaultyOneChangesNothing) {
    const Json good = Json::parse(Golden());
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* reason;  // "" for a copy that is taken
    } cases[] = {
        {"the game's own copy", [](Json&) {}, ""},
        {"more quest records than any world has",
         [](Json& j) { j["m_QuestInfos"] = Json(std::vector<int>(1000, 1)); },
         "m_QuestInfos holds 1000 entries, the game at most 135"},
        {"a list past any size", [](Json& j) { j["m_Rooms"] = Json(std::vector<int>(20000, 0)); },
         "m_Rooms holds 20000 entries"},
        {"a day as text", [](Json& j) { j["m_Day"] = "9"; }, "m_Day is not a number"},
        {"only the day",
         [](Json& j) {
             // A braced list holding one pair that starts with a string becomes an object in this
             // library, so the copy shrinks to a lone m_Day. The first member found missing is
             // then the one reported.
             j = Json{{"m_Day", 9}};
         },
         "m_TotalMoney is missing"},
        {"a record without a member", [](Json& j) { j["m_Rooms"][0].erase("m_Scene"); },
         "m_Rooms[0].m_Scene is missing"},
        {"money far below zero", [](Json& j) { j["m_TotalMoney"] = -1e30; },
         "m_TotalMoney -1000000000000000019884624838656.000000 is below 0"},
        {"day 0", [](Json& j) { j["m_Day"] = 0; }, "m_Day 0 is out of its range 1 to 1000000"},
        {"a world's day that overflows",
         [](Json& j) { j["m_World2Data"]["m_Day"] = std::numeric_limits<int>::max(); },
         "m_World2Data.m_Day 2147483647 is out of its range"},
        {"a unit past any amount", [](Json& j) { j["m_TotalMoneyUnit"] = 2147483647; },
         "m_TotalMoneyUnit 2147483647 is out of its range"},
        {"a room kind the game has not", [](Json& j) { j["m_Rooms"][0]["m_RoomType"] = 99; },
         "m_Rooms[0].m_RoomType 99"},
        {"not an object", [](Json& j) { j = Json::array(); }, "not a JSON object"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Day1", 5);
        PlayerPrefs::SetFloat("TotalMoney1", 3);
        PlayerPrefs::SetInt("UR21", 1);  // a room the copy has not unlocked
        // Taken before the player is made, so neither creating the player nor a refused restore
        // may add or remove a key. Only key names are compared here; the value of Day1 is checked
        // separately.
        const auto before = Keys();
        Json copy = good;
        c.spoil(copy);
        PlayerInfo& p = NewPlayer(1);
        p.m_Day = 5;
        const std::string refused = p.RestoreCopy(copy.dump());
        if (!*c.reason) {
            EXPECT_EQ(refused, "") << c.what;
            EXPECT_EQ(PlayerPrefs::GetInt("Day1"), 9) << c.what;
            // UR21 is room kind 2 in world 1. The copy lists only the Vault, kind 6, so UR21
            // disappears and UR61 appears.
            EXPECT_FALSE(PlayerPrefs::HasKey("UR21")) << c.what << ": the copy's records replace";
            EXPECT_EQ(PlayerPrefs::GetInt("UR61"), 1) << c.what;
            continue;
        }
        // The reason only has to occur somewhere in the message, so the wording around it may
        // change, but the path to the faulty member may not.
        EXPECT_NE(refused.find(c.reason), std::string::npos) << c.what << ": " << refused;
        EXPECT_EQ(Keys(), before) << c.what << ": nothing written";
        EXPECT_EQ(PlayerPrefs::GetInt("Day1"), 5) << c.what;
        EXPECT_EQ(p.m_Day, 5) << c.what << ": the local state is kept";
    }
}

}  // namespace
}  // namespace mh
