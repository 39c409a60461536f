// The player's id: device id, signed-in account, sign-out, platform ids,
// and the copy of a new id read before anything is pushed under it.

#include "nlohmann/json.hpp"
#include "platform/Dispatcher.h"
#include "services/CloudBackendContract.h"
#include "services/CloudManager.h"
#include "services/EmbeddedCloudBackend.h"
#include "services/SocialSignIn.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace mh::test {
namespace {

// Runs the player against an embedded cloud store kept in a temporary file and a development
// sign-in that answers as account "fb-123" named Ann.
class PlayerIdentity : public WorldFixture {
  protected:
    // Both services are installed before a test calls LoadWorld, so the player loaded there starts
    // with them in place.
    void SetUp() override {
        CloudDatabase::InstallBackend(store);
        ISocialSignIn::Install(social);
    }
    // The world is torn down while its services are still installed. The dispatcher is cleared
    // last, so callbacks queued along the way cannot run in a later test.
    void TearDown() override {
        WorldFixture::TearDown();
        ISocialSignIn::Install(nullptr);
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
    }
    // Reads the store directly, past the player, so a test sees what was really pushed. A missing
    // document gives an empty string.
    std::string Stored(const std::string& id) {
        CloudAnswer a = CloudGet(*store, *CloudPath::PlayerDocument(id));
        return a.result.exists ? a.result.rawJson : std::string();
    }

    // Must stay declared above the store: members are built in this order and destroyed in
    // reverse, so the directory exists before the store takes its path and outlives it.
    TempDir dir;
    std::shared_ptr<EmbeddedCloudBackend> store =
        std::make_shared<EmbeddedCloudBackend>(dir.file("cloud.json"));
    std::shared_ptr<DevSocialSignIn> social = std::make_shared<DevSocialSignIn>("fb-123", "Ann");
};

}  // namespace

// The second argument is the fallback when cleaning leaves nothing, as with "./#" or an empty id.
TEST(PlayerIdentityIds, PlatformIdsLoseTheCharactersThatWouldSplitAPath) {
    struct Case {
        const char* id;
        const char* cleaned;
    } cases[] = {{"a.b#c", "abc"},
                 {"./#", "current"},
                 {"", "current"},
                 {"x$[y]/z@w", "xyzw"},
                 {"001.abc#d", "001abcd"}};
    for (const Case& c : cases) EXPECT_EQ(PlayerInfo::CleanAppleId(c.id, "current"), c.cleaned);
}

TEST_F(PlayerIdentity, TheIdIsTheDeviceIdThenTheAccountsThenTheDeviceIdAgain) {
    LoadWorld(1);
    const std::string device = player->GetDefaultUniqueID();
    EXPECT_EQ(player->GetUniqueID(), device);
    EXPECT_FALSE(player->IsFacebookLogedIn());

    player->LoginFacebook();
    // The sign-in answers over later steps, so the id is read only after stepping. Signing out
    // below takes effect at once.
    Step(2);
    EXPECT_EQ(player->GetUniqueID(), "fb-123");
    EXPECT_EQ(player->GetFacebookName(), "Ann");
    EXPECT_TRUE(player->IsFacebookLogedIn());
    EXPECT_EQ(plat::PlayerPrefs::GetInt("key_first_time_login", 0), 1);

    // The same button signs out while signed in.
    player->LoginFacebook();
    EXPECT_EQ(player->GetUniqueID(), device);
    EXPECT_EQ(player->GetFacebookName(), "Guess");
    EXPECT_FALSE(player->IsFacebookLogedIn());

    // The id is cleaned before use, and one that cleans to nothing, like "./", leaves the current
    // id in force.
    player->AppleLoginCallback("001.abc#d", "Guess");
    EXPECT_EQ(player->GetUniqueID(), "001abcd");
    player->AppleLoginCallback("./", "Guess");
    EXPECT_EQ(player->GetUniqueID(), "001abcd");
}

TEST_F(PlayerIdentity, ASignInOutsideWorldOneReadsTheAccountsCopyBeforeAnyPush) {
    // The account already has a copy, from another device.
    ASSERT_EQ(CloudSet(*store, *CloudPath::PlayerDocument("fb-123"), R"({"m_Day": 50})")
                  .result.completion,
              CloudCompletion::Completed);
    LoadWorld(2);
    // Waits for the first read to finish, so that the flag found false below can only come from
    // the change of id.
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    player->LoginFacebook();
    Step();  // the sign-in answers
    EXPECT_FALSE(player->m_FetchedSuccess);
    // The new id's copy has not been read yet, so this save must hold back. A push here would
    // overwrite the account's own document with this device's state.
    player->SaveUserDataToCloud();
    Step(3);
    EXPECT_EQ(Stored("fb-123"), R"({"m_Day": 50})");
    // Once read, the copy of the new id is in step again.
    EXPECT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
}

TEST_F(PlayerIdentity, ASignInOutsideWorldOneOffersTheAccountsCopyWhenItIsFurtherAhead) {
    LoadWorld(2);
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    // The account's copy, from another device that reached world 3.
    nlohmann::json other = nlohmann::json::parse(player->CloudCopyToPush());
    other["m_World3Data"]["m_TotalMoneyIncome"] = 2.5;
    other["m_World3Data"]["m_Day"] = 11;
    ASSERT_EQ(
        CloudSet(*store, *CloudPath::PlayerDocument("fb-123"), other.dump()).result.completion,
        CloudCompletion::Completed);
    // World 1's level lives in storage while the player object holds world 2's. Different numbers
    // make it visible if accepting the restore saves the live level under world 1's key.
    plat::PlayerPrefs::SetInt("Robber1", 3);
    player->m_RobberLevel = 7;  // world 2's

    player->LoginFacebook();
    // The offer appears only once the account's copy has been read and compared, so the test steps
    // until it is there.
    ASSERT_TRUE(StepUntilAnswered([&] { return player->PendingRestore().has_value(); }));
    EXPECT_EQ(player->PendingRestore()->world, 3);
    player->SaveUserDataToCloud();
    Step(3);
    EXPECT_EQ(Stored("fb-123"), other.dump()) << "nothing pushed while the offer is open";

    // Accepting writes the account's values to local storage, which is why day 11 can be read back
    // under "Day3".
    ASSERT_TRUE(player->AcceptRestore());
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Day3", 0), 11);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("Robber1", 0), 3) << "world 1's level, not world 2's";
}

}  // namespace mh::test
