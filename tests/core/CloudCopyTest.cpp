// The player's cloud copy: the restore decision, the start-up fetch and
// registration, the pushes, and a restore after the preferences were wiped.

#include <fstream>

#include "nlohmann/json.hpp"
#include "platform/Dispatcher.h"
#include "services/CloudBackendContract.h"
#include "services/CloudManager.h"
#include "services/EmbeddedCloudBackend.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace mh::test {
namespace {

// Income is an amount plus a unit step, so (5, 1) is 5K, and a higher unit outweighs a bigger
// amount. The top level of the record describes world 1; the fields not set here keep their
// defaults.
UserData Copy(double income, int incomeUnit, int day) {
    UserData u;
    u.m_TotalMoneyIncome = income;
    u.m_TotalMoneyIncomeUnit = incomeUnit;
    u.m_Day = day;
    return u;
}

class CloudCopy : public WorldFixture {
  protected:
    // The backend must be in place before a test loads a world, because the load starts the first
    // fetch.
    void SetUp() override {
        CloudDatabase::InstallBackend(store);
        CloudManager::SetInternetReachable(true);
    }
    // The world is taken down while the backend is still installed. Afterwards the backend is
    // removed and the dispatcher emptied, so that a late answer does not run in the next test.
    // Reachability is shared between tests and is therefore set back as well.
    void TearDown() override {
        CloudManager::SetInternetReachable(true);
        WorldFixture::TearDown();
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
    }
    /// The stored copy of the player, or empty.
    std::string StoredCopy() {
        CloudAnswer a = CloudGet(*store, *CloudPath::PlayerDocument(player->GetUniqueID()));
        return a.result.exists ? a.result.rawJson : std::string();
    }
    // A push is answered some steps later, so tests poll this before they read the stored copy.
    bool PushDone() { return !CloudManager::Instance()->CloudDatabaseManager().savingData(); }

    // Must stay above store: members are built in this order and the store's path comes from dir.
    // They are destroyed in reverse, so the folder outlives this reference to the store.
    TempDir dir;
    std::shared_ptr<EmbeddedCloudBackend> store =
        std::make_shared<EmbeddedCloudBackend>(dir.file("cloud.json"));
};

}  // namespace

// Four conditions must hold together: more income, a later day, the question asked from world 1,
// and no income yet in the phone's world 2. Equal income or an equal day is not enough.
TEST(CloudCopyDecision, ARestoreIsOfferedOnlyForACopyAheadInIncomeAndDayFromWorldOne) {
    // The phone stands at 5K on day 12 in each case, so (6, 1) on day 13 is just ahead in both.
    const BigNumber phoneIncome(5, 1);
    struct Case {
        const char* what;
        UserData cloud;
        int world, phoneDay;
        double phoneWorld2Income;
        bool offered;
    } cases[] = {
        {"ahead in both", Copy(6, 1, 13), 1, 12, 0, true},
        {"more income, day 10 against 12", Copy(9, 2, 10), 1, 12, 0, false},
        {"same day", Copy(9, 2, 12), 1, 12, 0, false},
        {"equal income, bigger day", Copy(5, 1, 20), 1, 12, 0, false},
        {"less income, bigger day", Copy(4, 1, 20), 1, 12, 0, false},
        {"world 2 has income", Copy(9, 2, 20), 1, 12, 1, false},
        {"asked from world 2", Copy(9, 2, 20), 2, 12, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerInfo::ShouldOfferRestore(c.cloud, c.world, phoneIncome, c.phoneDay,
                                                 c.phoneWorld2Income),
                  c.offered)
            << c.what;

    // One record is filled step by step: CheckWorld gives the furthest world that has income, and
    // a world 4 income of 0 does not count as reached.
    UserData u;
    EXPECT_EQ(PlayerInfo::CheckWorld(u), 1);
    u.m_World2Data.m_TotalMoneyIncome = 1;
    EXPECT_EQ(PlayerInfo::CheckWorld(u), 2);
    u.m_World3Data.m_TotalMoneyIncome = 1;
    EXPECT_EQ(PlayerInfo::CheckWorld(u), 3);
    u.m_World4Data.m_TotalMoneyIncome = 0;
    EXPECT_EQ(PlayerInfo::CheckWorld(u), 3);
}

TEST(CloudCopyDecision, AnAccountsCopyIsFurtherAheadByItsFurthestWorldThenThatWorldsIncomeAndDay) {
    // The phone as it would push from world 2: world 2 at 5K income on day 8,
    // world 1 far ahead at the top level.
    UserData phone = Copy(9, 3, 60);
    phone.m_World2Data.m_TotalMoneyIncome = 5;
    phone.m_World2Data.m_TotalMoneyIncomeUnit = 1;
    phone.m_World2Data.m_Day = 8;
    // These copies share the phone's top level and differ only in world 2, so the result cannot
    // come from world 1's numbers.
    auto world2 = [](double income, int day) {
        UserData u = Copy(9, 3, 60);
        u.m_World2Data.m_TotalMoneyIncome = income;
        u.m_World2Data.m_TotalMoneyIncomeUnit = 1;
        u.m_World2Data.m_Day = day;
        return u;
    };
    // Tiny numbers throughout, yet ahead: the furthest world is compared first, and income and day
    // only decide between copies that reached the same world.
    UserData world3 = Copy(1, 0, 2);
    world3.m_World3Data.m_TotalMoneyIncome = 1;
    struct Case {
        const char* what;
        UserData copy;
        bool ahead;
    } cases[] = {
        {"reached world 3", world3, true},
        {"world 1 only, however far", Copy(9, 5, 900), false},
        {"world 2 ahead in both", world2(6, 9), true},
        {"world 2, same day", world2(6, 8), false},
        {"world 2, equal income", world2(5, 20), false},
        {"world 2, less income", world2(4, 20), false},
    };
    // Within the same world both values must be strictly greater: 6K on day 9 beats 5K on day 8,
    // but 6K on day 8 does not.
    for (const Case& c : cases)
        EXPECT_EQ(PlayerInfo::IsFurtherAhead(c.copy, phone), c.ahead) << c.what;
}

TEST_F(CloudCopy, ANewPlayerIsRegisteredAndPushesThenReachTheCloud) {
    LoadWorld(1);
    // Pushes are held back until the first fetch has succeeded, so the test has to wait for it
    // before it saves.
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    // No push was asked for yet; this document comes from the registration of the new player.
    nlohmann::json first = nlohmann::json::parse(StoredCopy());
    EXPECT_EQ(first["m_Day"], player->m_Day);
    player->m_Day = 9;
    player->SaveUserDataToCloud();
    ASSERT_TRUE(StepUntilAnswered([&] { return PushDone(); }));
    EXPECT_EQ(nlohmann::json::parse(StoredCopy())["m_Day"], 9);
}

TEST_F(CloudCopy, NoInternetOrAFailedFetchMeansNoPushInThatScene) {
    CloudManager::SetInternetReachable(false);
    LoadWorld(1);
    // A fixed number of steps, since the success flag is expected to stay false and there is
    // nothing to wait for.
    Step(10);
    EXPECT_FALSE(player->m_FetchedSuccess);
    EXPECT_TRUE(PlayScene::isAppear);
    // The connection coming back does not open the way for pushes: this scene's fetch never
    // succeeded, so the cloud might hold a copy the game has not seen.
    CloudManager::SetInternetReachable(true);
    player->SaveUserDataToCloud();
    Step(5);
    EXPECT_EQ(StoredCopy(), "");

    // A backend that cannot be reached: the fetch fails, the game shows.
    std::ofstream(dir.file("blocker")) << "x";
    // "blocker" is an ordinary file, so a path that uses it as a folder cannot be opened.
    CloudDatabase::InstallBackend(
        std::make_shared<EmbeddedCloudBackend>(dir.file("blocker/cloud.json")));
    LoadWorld(1);
    Step(30);
    EXPECT_FALSE(player->m_FetchedSuccess);
    EXPECT_TRUE(PlayScene::isAppear);
}

TEST_F(CloudCopy, APushFromWorldThreeCarriesWorldOneAtTheTopAndLeavesTheLiveStateAlone) {
    LoadWorld(3);
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    // World 1's saved state, as left when the player travelled on.
    plat::PlayerPrefs::SetInt("Day1", 7);
    // 5.5 has an exact binary form, so it survives the way through a float and can be compared for
    // equality below.
    plat::PlayerPrefs::SetFloat("TotalMoney1", 5.5f);
    plat::PlayerPrefs::SetInt("TotalMoneyUnit1", 2);
    // The live day 5 differs from world 1's saved day 7, so each number in the document shows
    // where it was taken from.
    player->m_Day = 5;
    const std::string before = player->ToJsonString();
    const std::string pushed = player->CloudCopyToPush();
    // Building the copy puts world 1 at the top level of the document, and the running world must
    // not notice this.
    EXPECT_EQ(player->ToJsonString(), before);

    nlohmann::json doc = nlohmann::json::parse(pushed), live = nlohmann::json::parse(before);
    // World 1 comes from the preferences, while the live state of world 3 goes under m_World3Data.
    // Swapping the two would make the copy look like a different world 1 to the restore decision.
    EXPECT_EQ(doc["m_Day"], 7);
    EXPECT_EQ(doc["m_TotalMoneyUnit"], 2);
    EXPECT_EQ(doc["m_TotalMoney"], 5.5);
    EXPECT_EQ(doc["m_World3Data"]["m_Day"], 5);
    EXPECT_EQ(doc["m_World3Data"]["m_CurrentQuests"], live["m_CurrentQuests"]);
    EXPECT_EQ(doc["m_World3Data"]["m_TotalMoney"], live["m_TotalMoney"]);
    EXPECT_EQ(doc["m_idScene"], 3);
}

TEST_F(CloudCopy, APushFromTheEventWorldWritesNothingAndCopiesTheEconomyIntoTheEventRecord) {
    LoadWorld(101);
    ASSERT_EQ(player->m_idScene, 101);
    // The fetch has succeeded, so the empty stored copy below is due to the event world and not to
    // a push held back by a failed fetch.
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    // An event record that differs from the live state everywhere, and a
    // live state unlike any default.
    player->m_IngameEvent = IngameEventData();
    player->m_IngameEvent.m_Token = 42;
    player->m_IngameEvent.m_EventName = "Xmas";
    player->m_TotalMoney = 7.5;
    player->m_TotalMoneyUnit = 2;
    player->m_TotalMoneyIncome = 8.5;
    player->m_TotalMoneyIncomeUnit = 3;
    player->m_Day = 6;
    player->m_RobberLevel = 4;
    player->m_ThiefLevel = 5;
    player->m_currIdInfoLoan = 9;
    player->m_lastDayIncome = 1.25;
    player->m_lastDayIncomeUnit = 1;
    // Although nothing reaches the cloud, this call still copies the live economy into
    // m_IngameEvent.
    player->SaveUserDataToCloud();
    Step(3);
    EXPECT_EQ(StoredCopy(), "");

    // Both sides are read from one text made after the call, so they show the same moment.
    nlohmann::json live = nlohmann::json::parse(player->ToJsonString());
    nlohmann::json event = live["m_IngameEvent"];
    // The event's field name comes first and the live one second; some differ in spelling, such as
    // m_CurrentIdInfoLoan and m_currIdInfoLoan.
    const std::pair<const char*, const char*> copied[] = {
        {"m_TotalMoney", "m_TotalMoney"},
        {"m_TotalMoneyUnit", "m_TotalMoneyUnit"},
        {"m_TotalMoneyIncome", "m_TotalMoneyIncome"},
        {"m_TotalMoneyIncomeUnit", "m_TotalMoneyIncomeUnit"},
        {"m_Day", "m_Day"},
        {"m_RobberLevel", "m_RobberLevel"},
        {"m_ThiefLevel", "m_ThiefLevel"},
        {"m_CurrentIdInfoLoan", "m_currIdInfoLoan"},
        {"m_LastDayIncome", "m_lastDayIncome"},
        {"m_LastDayIncomeUnit", "m_lastDayIncomeUnit"},
        {"m_QuestInfos", "m_QuestInfos"},
        {"m_QuestProgress", "m_QuestProgress"},
        {"m_CurrentQuests", "m_CurrentQuests"},
        {"m_UpgradeObjects", "m_UpgradeObjects"},
        {"m_Rooms", "m_Rooms"},
        {"m_Employees", "m_Employees"},
    };
    for (const auto& [inEvent, inLive] : copied) EXPECT_EQ(event[inEvent], live[inLive]) << inEvent;
    // Two empty lists would be equal too, so this makes sure that the comparison of the rooms
    // meant something.
    EXPECT_FALSE(event["m_Rooms"].empty());
    EXPECT_EQ(event["m_Token"], 42) << "what is the event's own stays";
    EXPECT_EQ(event["m_EventName"], "Xmas");
}

TEST_F(CloudCopy, WipedPreferencesGetTheDayMoneyAndRoomsBackThroughTheOffer) {
    LoadWorld(1);
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    // A player further ahead than a fresh install.
    player->m_Day = 14;
    // Income and day must both be above a new install's, or no restore would be offered later.
    player->m_TotalMoneyIncome = 900;
    player->m_TotalMoneyIncomeUnit = 2;
    player->m_TotalMoney = 321;
    player->m_TotalMoneyUnit = 1;
    // Kept as text data, because the player object does not outlast the next load.
    nlohmann::json ahead = nlohmann::json::parse(player->ToJsonString());
    player->SaveUserDataToCloud();
    ASSERT_TRUE(StepUntilAnswered([&] { return PushDone(); }));

    // A new install on this device: the store is wiped, the cloud kept.
    LoadWorld(1);
    // Day 1 shows that the local save is really gone, so a day 14 further down can only come from
    // the cloud.
    ASSERT_EQ(player->m_Day, 1);
    // The offer appears only once the fetch has brought the copy and it was found to be ahead.
    ASSERT_TRUE(StepUntilAnswered([&] { return player->PendingRestore().has_value(); }));
    EXPECT_EQ(player->PendingRestore()->world, 1);
    // Nothing is pushed over the copy while the offer is open.
    player->SaveUserDataToCloud();
    Step(3);
    EXPECT_EQ(nlohmann::json::parse(StoredCopy())["m_Day"], 14);

    // Accepting writes the copy into the preferences at once, before the world reloads; the reload
    // then only has to read them.
    ASSERT_TRUE(player->AcceptRestore());
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Day1", 0), 14);
    // The world reloads after 1 s and reads the restored store.
    Step(90);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CurrentIdScene", 0), 1);
    ASSERT_TRUE(StepUntilAnswered([&] { return GameManager::Instance() && PlayScene::isAppear; }));
    // The reload made a new player, so the old pointer must be replaced before it is used again.
    player = GameManager::Instance()->m_PlayerInfo;
    EXPECT_EQ(player->m_Day, 14);
    nlohmann::json restored = nlohmann::json::parse(player->ToJsonString());
    EXPECT_EQ(restored["m_TotalMoney"], ahead["m_TotalMoney"]);
    EXPECT_EQ(restored["m_TotalMoneyIncomeUnit"], 2);
    EXPECT_EQ(restored["m_Rooms"], ahead["m_Rooms"]);
}

TEST_F(CloudCopy, AMalformedOrShortCopyIsRefusedAndTheLocalSaveStays) {
    LoadWorld(1);
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    player->m_Day = 3;
    // The day is set both in memory and in the store, so the checks can tell a change in either.
    plat::PlayerPrefs::SetInt("Day1", 3);
    const std::string before = player->ToJsonString();
    // Valid JSON with a single list missing. Its day 40 would show up if fields were applied
    // before the whole copy had been checked.
    nlohmann::json shortCopy = nlohmann::json::parse(before);
    shortCopy.erase("m_CurrentQuests");
    shortCopy["m_Day"] = 40;
    for (const std::string& bad :
         {std::string("{\"m_Day\": 40}"), std::string("[1,2"), shortCopy.dump(), std::string()}) {
        // OnSyncData answers with the reason for the refusal, and an empty text means the copy was
        // taken.
        EXPECT_FALSE(player->OnSyncData(bad, 1).empty());
        EXPECT_EQ(player->ToJsonString(), before);
        EXPECT_EQ(plat::PlayerPrefs::GetInt("Day1", 0), 3);
    }
}

TEST_F(CloudCopy, ANameLongerThanTheEditorAllowsIsCutAtTheSettingsAndRefusedInACopy) {
    LoadWorld(1);
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    // 29 letters and two of two bytes each: the cut counts characters.
    player->UpdateUserName(std::string(29, 'a') + "\xc3\xa9\xc3\xa9");
    // The limit is 30 characters: 29 letters and one accented letter, which makes 31 bytes. A cut
    // after 30 bytes would split that letter in two.
    EXPECT_EQ(player->m_UserName, std::string(29, 'a') + "\xc3\xa9");
    EXPECT_EQ(plat::PlayerPrefs::GetString("key_user_name"), player->m_UserName);

    const std::string before = player->ToJsonString();
    nlohmann::json copy = nlohmann::json::parse(before);
    copy["m_Day"] = 40;
    // One character too many, with the rest of the copy valid, so the reason must name m_UserName.
    // Unlike the settings, a copy is not shortened but refused whole, and day 40 is not taken
    // either.
    copy["m_UserName"] = std::string(31, 'b');
    EXPECT_NE(player->OnSyncData(copy.dump(), 1).find("m_UserName"), std::string::npos);
    EXPECT_EQ(player->ToJsonString(), before);
}

}  // namespace mh::test
