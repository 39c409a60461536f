// The settings popup and profile, reached from the HUD: what it shows, the
// name editor as a player types, the avatar choice, the sign-in buttons; the
// rate prompt's days and answers; the restore prompt from each way in.

#include <gtest/gtest.h>

#include "core/CardManager.h"
#include "core/GameScreen.h"
#include "core/KeyString.h"
#include "core/LocalizeManager.h"
#include "nlohmann/json.hpp"
#include "platform/Application.h"
#include "platform/Dispatcher.h"
#include "platform/PlayerPrefs.h"
#include "popups/PopupRateUs.h"
#include "popups/PopupSetting.h"
#include "popups/PopupSyncData.h"
#include "services/CloudBackendContract.h"
#include "services/CloudManager.h"
#include "services/EmbeddedCloudBackend.h"
#include "services/SocialSignIn.h"
#include "support/EndTutorial.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace mh::test {
namespace {

using plat::PlayerPrefs;

class Settings : public WorldFixture {
  protected:
    // Installed before any world loads, so the player's first cloud fetch already goes to this
    // store.
    void SetUp() override { CloudDatabase::InstallBackend(store); }
    void TearDown() override {
        WorldFixture::TearDown();
        ISocialSignIn::Install(nullptr);
        CloudDatabase::InstallBackend(nullptr);
        plat::MainThreadDispatcher::Clear();
    }

    /// World `w` with the shipped card catalogue.
    void Load(int w) {
        // May be called again within a test to start over. Popup pointers from before such a call
        // belong to the old world and have to be fetched anew.
        LoadWorld(w);
        test::EndTutorial();  // about the settings, not bank 1's tutorial
        // What the boot scene keeps for every world: texts and sound.
        plat::Engine::Get().CreateObject("Texts")->AddComponent<LocalizeManager>();
        plat::Engine::Get().CreateObject("Sound")->AddComponent<SoundManager>();
        auto* cards = plat::Engine::Get().CreateObject("Cards")->AddComponent<CardManager>();
        cards->m_CatalogueFile = "Cards/Cards";
        // A fatal assertion in a helper leaves only the helper, so after a failure here the test
        // itself still goes on.
        ASSERT_TRUE(cards->LoadCatalogueFile());
        ASSERT_TRUE(player);
    }

    /// Taps the HUD's settings button, as a player would.
    PopupSetting* OpenFromHud() {
        // Looks for the button by its m_ButtonName below the UI manager, so the test does not
        // depend on where the HUD keeps it.
        UIManager* ui = UIManager::Instance();
        plat::Button* button = nullptr;
        for (UIButton* b : ui->gameObject()->GetComponentsInChildren<UIButton>())
            if (b->m_ButtonName == ButtonName::ButtonSetting)
                button = b->GetComponent<plat::Button>();
        // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(button && button->Click()) << "the HUD has a settings button that takes taps";
        Step(40);  // shown, and its buttons take taps
        return PopupSetting::Instance();
    }

    bool Open(PopupName id) { return GameScreen::Get().IsPopupOpen(id); }
    // Looks at the whole chain of parents, so an active object inside a hidden panel counts as
    // hidden. Null counts as hidden too.
    static bool Shown(plat::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    /// Types `text` into the name editor's field, as the keyboard does.
    static void Type(PopupSetting& s, const std::string& text) {
        // The click gives the field the focus, and the text then arrives one byte at a time, so
        // the filter meets each character as it would from a keyboard. This also means `text` has
        // to be plain ASCII.
        plat::InputField* field = s.m_UIChangeName->m_InputField;
        field->OnPointerClick();
        for (char c : text) plat::EventSystem::TypeText(std::string(1, c));
    }

    std::string Stored(const std::string& id) {
        // Gives an empty string when the store has no document for `id`. Callers that parse the
        // result have to allow for that.
        CloudAnswer a = CloudGet(*store, *CloudPath::PlayerDocument(id));
        return a.result.exists ? a.result.rawJson : std::string();
    }

    /// This device's state `days` further on, as a copy another device left.
    std::string CopyAhead(int days) {
        // Starts from the live state and changes only the day and the total income, so the copy
        // stays complete and readable for the game.
        nlohmann::json ahead = nlohmann::json::parse(player->ToJsonString());
        ahead["m_Day"] = player->m_Day + days;
        ahead["m_TotalMoneyIncome"] = 4.5;
        ahead["m_TotalMoneyIncomeUnit"] = 3;
        return ahead.dump();
    }

    // Has to be declared before `store`: members are built in order, and the store's path comes
    // from this directory. It also outlives this fixture's own hold on the store.
    TempDir dir;
    std::shared_ptr<EmbeddedCloudBackend> store =
        std::make_shared<EmbeddedCloudBackend>(dir.file("cloud.json"));
};

TEST_F(Settings, TheHudButtonOpensTheProfileWithVersionIdManagersBestBankAndSwitches) {
    Load(1);
    // The number at the end of the key is the bank. An income above 0 there makes bank 3, Desert
    // Bank, the best one reached.
    PlayerPrefs::SetFloat("TotalMoneyIncome3", 2.0f);  // bank 3 was reached
    player->GetCardInfo(5).m_Unlocked = 1;
    player->GetCardInfo(9).m_Unlocked = 1;
    PopupSetting* s = OpenFromHud();
    ASSERT_TRUE(s && Open(PopupName::PopupSetting));
    EXPECT_EQ(s->m_txtVer->text, "Ver:" + plat::Application::version());
    EXPECT_EQ(s->m_txtId->text, "ID:" + player->GetDefaultUniqueID());
    EXPECT_EQ(s->m_TextCountManager->text, "Managers: 2/33");
    EXPECT_EQ(s->m_TextBankReached->text, "Best bank: Desert Bank");
    EXPECT_EQ(s->m_TextUserName->text, player->GetUserName());
    EXPECT_FALSE(s->m_TextUserName->richText) << "a name is drawn as typed, never as markup";
    // Only the beginning is compared, as the language that follows is left open here.
    EXPECT_EQ(s->m_TextLanguage->text.rfind("Language: ", 0), 0u);
    EXPECT_EQ(s->m_TextSound->text, "Sound on");

    // The sound switch persists and its word follows.
    plat::Transform* sound = s->transform()->Find("Panel/BtnSound");
    // Found by its path in the popup, so renaming or moving the button breaks this test.
    ASSERT_TRUE(sound);
    sound->gameObject()->GetComponent<plat::Button>()->Click();
    Step();
    // The default is 1, so reading 0 proves that the switch was written and not just missing.
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_SETTING_SOUND, 1), 0);
    EXPECT_EQ(s->m_TextSound->text, "Sound off");
}

// Two checks follow each other: typing drops characters such as _ < > and stops at 30, while
// confirming judges the whole name. "Classic" passes the first and fails the second, and the
// player is then given a substitute name, not the old one. An empty field is the case that keeps
// the old name.
TEST_F(Settings, ATypedNameIsFilteredAsItIsTypedAndConfirmedWithItsMessage) {
    struct Case {
        const char* typed;
        const char* field;   ///< what the field holds after typing
        const char* stored;  ///< the name afterwards; null: the old one stays
        const char* said;
    } cases[] = {
        {"Bank_7", "Bank7", "Bank7", "Your name is now Bank7"},
        {"Classic", "Classic", "The polite user",
         "That name is not allowed: you are The polite user"},
        {"<i>", "i", "i", "Your name is now i"},
        {"", "", nullptr, "No name typed: your name stays"},
        {"0123456789012345678901234567890123", "012345678901234567890123456789",
         "012345678901234567890123456789", "Your name is now 012345678901234567890123456789"},
    };
    Load(1);
    PopupSetting* s = OpenFromHud();
    ASSERT_TRUE(s);
    // The cases run in order on one player, so each starts with the name the last one left. For
    // the empty case that is "i".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string before = player->GetUserName();
        // The editor has to open with an empty field each time, or the typed text would follow the
        // previous name.
        s->m_btnEditName->Click();
        ASSERT_TRUE(Shown(s->m_UIChangeName));
        Type(*s, c.typed);
        EXPECT_EQ(s->m_UIChangeName->m_InputField->text, c.field);
        s->m_UIChangeName->m_btnConfirm->Click();
        EXPECT_FALSE(Shown(s->m_UIChangeName)) << "the panel closes in every case";
        // The profile, the saved preference and the label all have to agree on this name.
        const std::string expected = c.stored ? c.stored : before;
        EXPECT_EQ(player->GetUserName(), expected);
        EXPECT_EQ(PlayerPrefs::GetString(KeyString::KEY_USER_NAME), expected);
        EXPECT_EQ(s->m_TextUserName->text, expected);
        EXPECT_EQ(s->m_TextNameResult->text, c.said);
    }
}

TEST_F(Settings, OnlyAnOwnedCardsAvatarCanBeChosenAndItIsSavedRestoredAndInTheCloudCopy) {
    Load(1);
    // Lets the first cloud fetch finish before the profile is changed, so its answer cannot arrive
    // in the middle of the test.
    ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
    CardManager* cards = CardManager::Instance();
    // Owned: card 1 (rare, rank 2) and a legendary one of rank 1; the rest locked.
    int legend = 0;
    // Takes the first legendary card by id; 0 means that none was found.
    for (int id = 1; id <= 33 && !legend; ++id)
        if (cards->GetCard(id)->m_CardRarity == CARD_RARITY::LEGEND) legend = id;
    // Rules out 0 and also card 1, which has to be a different card, since it serves as the rare
    // one below.
    ASSERT_GT(legend, 1);
    player->GetCardInfo(1).m_Unlocked = 1;
    player->GetCardInfo(1).m_Rank = 2;
    player->GetCardInfo(legend).m_Unlocked = 1;
    player->GetCardInfo(legend).m_Rank = 1;

    PopupSetting* s = OpenFromHud();
    ASSERT_TRUE(s);
    s->m_btnEditAvatar->Click();
    UIChangeAvatar* panel = s->m_UIChangeAvatar;
    ASSERT_TRUE(Shown(panel));
    // The owned legendary tile first, then the rare one, the locked ones after.
    plat::Transform* grid = panel->m_Grid;
    ASSERT_EQ(grid->childCount(), 33);
    auto tileAt = [&](int i) {
        return grid->GetChild(i)->gameObject()->GetComponent<UIAvatarChoosen>();
    };
    // Avatar ids start at 0 and card ids at 1, so card 1 has avatar 0. The legendary card of rank
    // 1 stands before the rare one of rank 2: rarity counts before rank.
    EXPECT_EQ(tileAt(0)->m_Id, legend - 1);
    EXPECT_EQ(tileAt(1)->m_Id, 0);
    for (int i = 2; i < 33; ++i) EXPECT_TRUE(tileAt(i)->m_bLocked);

    const int before = player->GetUserAvatar();
    // A tap on a locked tile has to leave the choice as it was.
    tileAt(2)->m_Button->Click();  // locked
    EXPECT_EQ(player->GetUserAvatar(), before);
    tileAt(0)->m_Button->Click();
    EXPECT_EQ(player->GetUserAvatar(), legend - 1);
    // The default is -1 because 0 is a real avatar.
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_USER_AVATAR, -1), legend - 1);
    // GetCardAvatar takes the card id, not the avatar id, so there is no minus 1 here.
    EXPECT_EQ(s->m_ImageUserAvatar->sprite, "icon:" + cards->GetCardAvatar(legend));
    // There is a single tick mark, and it moves by becoming a child of the chosen tile.
    EXPECT_EQ(panel->m_Tick->transform()->parent(), tileAt(0)->transform());
    // The copy is written some time after the tap, so the store is read again until it holds the
    // new avatar. With exceptions switched off, the parser turns an empty or broken text into a
    // value that is not an object, and the wait goes on.
    ASSERT_TRUE(StepUntilAnswered([&] {
        auto doc = nlohmann::json::parse(Stored(player->GetUniqueID()), nullptr, false);
        return doc.is_object() && doc.value("m_UserAvatar", -1) == legend - 1;
    })) << "the profile reaches the cloud copy";

    // A new start reads it back.
    Step(2);
    // Written out before the scene loads again, so the new start has the choice to read.
    PlayerPrefs::Save();
    plat::Engine::Get().LoadScene(1);
    Step(2);
    // Read through the new game manager, because `player` was taken from the scene before.
    EXPECT_EQ(GameManager::Instance()->m_PlayerInfo->GetUserAvatar(), legend - 1);
}

TEST_F(Settings, TheSignInButtonSignsInThroughTheStandInAndTheSignOutButtonBack) {
    // No sign-in on this computer: the button says so and takes no tap.
    Load(1);
    PopupSetting* s = OpenFromHud();
    ASSERT_TRUE(s);
    EXPECT_TRUE(Shown(s->m_btnLoginFb));
    // The button stays visible without a sign-in service, so that the text beside it has something
    // to explain.
    EXPECT_FALSE(s->m_btnLoginFb->IsInteractable());
    EXPECT_EQ(s->m_TextLoginDesc->text, "Sign-in is not available on this computer.");
    EXPECT_EQ(s->m_btnLoginFb->GetComponent<plat::Image>()->sprite, "btn")
        << "a sign-in button, not the sound switch its action component first painted";

    ISocialSignIn::Install(std::make_shared<DevSocialSignIn>("fb-123", "Ann"));
    Load(1);
    s = OpenFromHud();
    ASSERT_TRUE(s && s->m_btnLoginFb->IsInteractable());
    s->m_btnLoginFb->Click();
    Step(3);
    // Signing in replaces the player's id with the account's, and signing out brings back the
    // device's default id.
    EXPECT_EQ(player->GetUniqueID(), "fb-123");
    EXPECT_FALSE(Shown(s->m_btnLoginFb));
    EXPECT_TRUE(Shown(s->m_btnLogOutFb));
    EXPECT_EQ(s->m_txtId->text, "ID:fb-123");
    s->m_btnLogOutFb->Click();
    Step();
    EXPECT_EQ(player->GetUniqueID(), player->GetDefaultUniqueID());
    EXPECT_TRUE(Shown(s->m_btnLoginFb));
    EXPECT_FALSE(Shown(s->m_btnLogOutFb));
}

// Each case puts a copy that is further on into the cloud, comes in by one way, waits for the
// restore prompt and answers it. A case with neither flag set means the plain start of the game.
// Both answers have to settle the question, but only "load" may change the saved day.
TEST_F(Settings, TheRestorePromptOpensFromEachWayInAndItsAnswersHold) {
    struct Case {
        const char* way;
        int world;
        bool signIn;    ///< through the settings' sign-in button
        bool platform;  ///< through the platform sign-in's answer
        bool load;      ///< the answer: load, else keep
    } cases[] = {
        {"the start of world 1", 1, false, false, true},
        {"a sign-in in world 1", 1, true, false, false},
        {"a sign-in in world 2", 2, true, false, true},
        {"a platform sign-in in world 1", 1, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // A cloud of its own for each way in.
        store = std::make_shared<EmbeddedCloudBackend>(
            dir.file("cloud" + std::to_string(++n) + ".json"));
        // The game still holds the store of the case before, so the new one has to be installed
        // before Load.
        CloudDatabase::InstallBackend(store);
        ISocialSignIn::Install(std::make_shared<DevSocialSignIn>("fb-123", "Ann"));
        Load(c.world);
        // The first fetch has to end while the cloud is still empty. A copy saved earlier could
        // bring up the prompt before the way under test is taken.
        ASSERT_TRUE(StepUntilAnswered([&] { return player->m_FetchedSuccess.load(); }));
        // The id the copy is stored under has to be the one the player will have after signing in.
        // The platform answer "apple.42" turns into "apple42", without the dot.
        const std::string account = c.platform ? "apple42"
                                    : c.signIn ? "fb-123"
                                               : player->GetUniqueID();
        // Twenty days ahead in the same world; the case of world 2 replaces this with a copy that
        // has reached world 3.
        std::string copy = CopyAhead(20);
        if (c.world == 2) {
            // Another device reached world 3 under the account.
            auto doc = nlohmann::json::parse(player->CloudCopyToPush());
            doc["m_World3Data"]["m_TotalMoneyIncome"] = 2.5;
            doc["m_World3Data"]["m_Day"] = 11;
            copy = doc.dump();
        }
        ASSERT_EQ(CloudSet(*store, *CloudPath::PlayerDocument(account), copy).result.completion,
                  CloudCompletion::Completed);
        // At the start: a fresh install on this device finds the copy.
        if (!c.signIn && !c.platform) Load(c.world);
        // Before a sign-in the prompt must not be open yet. At the plain start it may be, since
        // the second Load has already fetched the copy.
        EXPECT_FALSE(Open(PopupName::PopupSyncData) && (c.signIn || c.platform));
        if (c.signIn) {
            PopupSetting* s = OpenFromHud();
            ASSERT_TRUE(s);
            s->m_btnLoginFb->Click();
        }
        if (c.platform) player->AppleLoginCallback("apple.42", "Guess");
        ASSERT_TRUE(StepUntilAnswered([&] { return Open(PopupName::PopupSyncData); }));
        PopupSyncData* prompt = PopupSyncData::Instance();
        // Half a second is 30 steps at 60 a second, so 40 leave some room.
        Step(40);  // its buttons take taps after half a second
        (c.load ? prompt->m_btnSync : prompt->m_btnKeep)->Click();
        Step(40);  // its closing animation
        EXPECT_FALSE(Open(PopupName::PopupSyncData));
        // Keeping clears the waiting copy just as loading does, so the question does not stay
        // open.
        EXPECT_FALSE(player->PendingRestore().has_value());
        // The key ends in the number of the world the copy restores: world 3 for the case that
        // starts in world 2, otherwise world 1.
        const std::string dayKey = c.world == 2 ? "Day3" : "Day1";
        const int restoredDay = c.world == 2 ? 11 : nlohmann::json::parse(copy)["m_Day"].get<int>();
        // Holds in both directions: after "load" the saved day is the copy's, after "keep" it must
        // be another one.
        EXPECT_EQ(PlayerPrefs::GetInt(dayKey, 0) == restoredDay, c.load);
    }
}

// ---- the rate prompt ------------------------------------------------------------------------

class RatePrompt : public Settings {
  protected:
    /// Starts game days until day `last`, answering each prompt with
    /// `answer`; the days it opened on.
    std::vector<int> PlayDays(int last, void (*answer)(PopupRateUs&)) {
        // `answer` is a plain function pointer, so the lambdas passed in cannot capture anything.
        std::vector<int> days;
        while (player->m_Day < last) {
            // The clock a minute before daybreak (05:30), then on to the new day.
            const int day = player->m_Day;
            // The clock counts minutes: 5 * 60 + 29 = 329, and the day begins at 330.
            gm->m_TimeCount = 329;
            // Steps only until the day changes, and 200 times at most.
            for (int i = 0; i < 200 && player->m_Day == day; ++i) Step();
            EXPECT_EQ(player->m_Day, day + 1);
            if (!Open(PopupName::PopupRateUs)) continue;
            days.push_back(player->m_Day);
            // Gives the prompt time to start taking taps before it is answered.
            Step(40);
            answer(*PopupRateUs::Instance());
            Step(40);  // its closing animation
            EXPECT_FALSE(Open(PopupName::PopupRateUs));
        }
        return days;
    }
};

TEST_F(RatePrompt, FiveStarsOnDaySixEndsThePromptForGoodAndOpensTheStorePage) {
    Load(1);
    LoggedAnalytics().logged.clear();
    // The stars are numbered from 0, so this is the fifth. Playing on to day 40 shows that the
    // prompt does not return after day 6.
    const auto days = PlayDays(40, [](PopupRateUs& p) { p.m_Stars[4]->Click(); });
    EXPECT_EQ(days, (std::vector<int>{6}));
    // This saved mark is what tells a finished prompt from one that comes back: it is 1 after five
    // stars and stays 0 after the other answers.
    EXPECT_EQ(PlayerPrefs::GetInt("key_rate_us", 0), 1);
    EXPECT_EQ(plat::Application::lastOpenedURL(),
              "https://play.google.com/store/apps/details?id=" + plat::Application::identifier());
    EXPECT_EQ(PopupRateUs::StoreLink(), plat::Application::lastOpenedURL());
}

// The prompt returns every ten days from day 6 on. Play stops at day 40, before 46 would be due,
// so four days are expected, whichever of these answers is given.
TEST_F(RatePrompt, ALowerRatingOrLaterOrTheCloseButtonBringsItBackOnEachOfItsDays) {
    struct Case {
        const char* answer;
        void (*press)(PopupRateUs&);
    } cases[] = {
        {"four stars", [](PopupRateUs& p) { p.m_Stars[3]->Click(); }},
        {"one star", [](PopupRateUs& p) { p.m_Stars[0]->Click(); }},
        {"later", [](PopupRateUs& p) { p.m_btnLater->Click(); }},
        {"close",
         [](PopupRateUs& p) {
             // The close button is reached by its path in the popup, so that path has to stay as
             // it is.
             p.transform()
                 ->Find("Panel/BtnClose")
                 ->gameObject()
                 ->GetComponent<plat::Button>()
                 ->Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh world for each answer, so the days count from the start again.
        Load(1);
        EXPECT_EQ(PlayDays(40, c.press), (std::vector<int>{6, 16, 26, 36}));
        EXPECT_EQ(PlayerPrefs::GetInt("key_rate_us", 0), 0);
    }
}

}  // namespace
}  // namespace mh::test
