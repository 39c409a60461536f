// The seasonal events' configuration files: the shipped ones, and what a
// faulty one is refused for.

#include <gtest/gtest.h>

#include <functional>

#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/TextAsset.h"
#include "support/TempDataRoot.h"

namespace mh {
namespace {

// Loads the shipped card list through a real CardManager and returns a copy, so the cards outlive
// the manager. EXPECT does not stop the run: a failed load marks the test as failed and still
// returns whatever the manager holds.
std::vector<Card> Catalogue() {
    CardManager cm;
    std::string error;
    auto doc = plat::ReadJsonFile(plat::Application::dataRoot() + "/Cards/Cards.json", error);
    EXPECT_TRUE(doc && cm.LoadCatalogue(*doc, error)) << error;
    return cm.m_Cards;
}

// Parses the file anew on each call, so a caller may change its document without touching anyone
// else's. A failed read marks the test as failed and gives a default Json, which keeps the empty
// optional from being dereferenced.
plat::Json ShippedDoc(const char* key) {
    std::string error;
    auto doc =
        plat::ReadJsonFile(plat::Application::dataRoot() + "/Events/" + key + ".json", error);
    EXPECT_TRUE(doc) << error;
    return doc ? *doc : plat::Json();
}

TEST(EventConfig, TheShippedEventsLoadWithTheirKeysStemsAndTables) {
    const std::vector<Card> catalogue = Catalogue();
    // A missing language file becomes an empty text, so it shows up as failed Event_ lookups below
    // and not as a bad optional access.
    const auto texts = LocalizeManager::ParseLanguageFile(
        plat::TextAsset::Load("Translated/EN/LocalizationText").value_or(""));
    struct Case {
        const char* key;
        const char* stem;
        const char* scene;
    } cases[] = {{"IE_Christmas", "Christmas", "EventChristmas"},
                 {"IE_Heaven", "Heaven Bank", "EventHeaven"}};
    for (const Case& c : cases) {
        std::string error;
        auto config =
            IngameEventManager::LoadConfigFile(std::string("Events/") + c.key, catalogue, error);
        // ASSERT and not EXPECT, because every later check in the loop dereferences config.
        ASSERT_TRUE(config) << error;
        EXPECT_EQ(config->m_Name, c.key) << "the key is the file's name";
        EXPECT_EQ(config->m_EventName, c.stem);
        EXPECT_EQ(config->m_SceneName, c.scene);
        // Texts are found by the stem, never by the key.
        EXPECT_TRUE(texts.count("Event_" + config->m_EventName + "_Name")) << c.key;
        EXPECT_FALSE(texts.count("Event_" + config->m_Name + "_Name")) << c.key;
        EXPECT_GE(config->m_Milestones.size(), 5u);
        EXPECT_LE(config->m_Milestones.size(), 10u);
        EXPECT_EQ(config->m_MachineRNGRate.size(), 4u);
        EXPECT_FALSE(config->m_MachineRNGMoneyValue.empty());
        EXPECT_FALSE(config->m_CardAvailable.empty());
        // Card ids start at 1 while the vector starts at 0, so card 1 is catalogue[0]. This holds
        // only while the catalogue lists its cards by id without a gap.
        for (const Card& card : config->m_CardAvailable)
            EXPECT_EQ(card.m_CardName, catalogue[card.m_Id - 1].m_CardName)
                << "the card's definition is copied from the catalogue";
        EXPECT_EQ(config->m_ChampionRewardCard1.m_CardRarity, CARD_RARITY::LEGEND);
        EXPECT_TRUE(plat::Audio::LoadClip(config->m_BgEvent)) << config->m_BgEvent;
        EXPECT_LT(config->m_StartDate.DayStart(), config->m_EndDate.DayStart());
    }
}

TEST(EventConfig, AFaultyConfigurationIsRefusedWithTheFieldNamed) {
    using J = plat::Json;
    // Each case spoils one thing in a document that is otherwise valid. The message is only a
    // fragment, searched for anywhere in the error, so wording around it may change but the field
    // name may not.
    struct Case {
        const char* what;
        std::function<void(J&)> spoil;
        const char* message;
    } cases[] = {
        {"a money value short", [](J& d) { d["m_MachineRNGMoneyValue"].erase(0); },
         "m_MachineRNGMoneyValue: expected as many values as m_MachineRNGMoneyRate weights"},
        {"a light weight too many", [](J& d) { d["m_MachineRNGLightRate"].push_back(1); },
         "m_MachineRNGLightValue: expected as many values"},
        {"a milestone lower than the one before",
         [](J& d) {
             // 5 at units 1 is 5 x 1000 = 5000. The message names the index of the later milestone
             // of the offending pair.
             d["m_Milestones"][2]["m_Required"] = {{"number", 5}, {"units", 1}};
         },
         "m_Milestones[2]: requirements must rise"},
        {"two equal milestones (1000 units 1 is 1 units 2)",
         [](J& d) {
             // 10000 x 1000 and 10 x 1000000 are both ten million. The rise must therefore be
             // strict, and it must be judged by value, not by comparing the number or units fields
             // alone.
             d["m_Milestones"][0]["m_Required"] = {{"number", 10000}, {"units", 1}};
             d["m_Milestones"][1]["m_Required"] = {{"number", 10}, {"units", 2}};
         },
         "m_Milestones[1]: requirements must rise"},
        {"no 30 February",
         [](J& d) {
             // Day 30 and month 2 are each within their own range, so only a check against the
             // length of that month can refuse this date.
             d["m_JoinDate"] = {{"m_Day", 30}, {"m_Month", 2}, {"m_Year", 2027}};
         },
         "m_JoinDate: no such day 30/2/2027"},
        {"a month 13", [](J& d) { d["m_EndDate"]["m_Month"] = 13; }, "m_EndDate: no such day"},
        {"a date without its year", [](J& d) { d["m_StartDate"].erase("m_Year"); },
         "m_StartDate: m_Year: expected a whole number"},
        {"an end before the join",
         [](J& d) {
             // This is a real calendar day, so the date itself passes and only the order of the
             // three dates can be refused.
             d["m_EndDate"] = {{"m_Day", 1}, {"m_Month", 11}, {"m_Year", 2026}};
         },
         "expected start <= join < end"},
        {"an unknown milestone reward", [](J& d) { d["m_Milestones"][0]["m_Reward"] = "GOLD"; },
         "m_Milestones[0].m_Reward: expected a member name of IE_Milestone_Reward"},
        {"a card outside the catalogue", [](J& d) { d["m_CardAvailable"].push_back(34); },
         "m_CardAvailable: 34 is not a card id"},
        {"a number as the scene name", [](J& d) { d["m_SceneName"] = 5; },
         "m_SceneName: expected a text"},
    };
    for (const Case& c : cases) {
        J doc = ShippedDoc("IE_Christmas");
        c.spoil(doc);
        std::string error;
        EXPECT_FALSE(IngameEventConfig::FromJson(doc, "IE_Christmas", {}, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // The untouched document passes with the same empty catalogue argument, which shows that the
    // refusals above come from the spoiling. The last check covers a root that is an array and not
    // an object.
    std::string error;
    EXPECT_TRUE(IngameEventConfig::FromJson(ShippedDoc("IE_Christmas"), "k", {}, error)) << error;
    EXPECT_FALSE(IngameEventConfig::FromJson(J::array(), "k", {}, error));
}

TEST(EventConfig, TheManagerLoadsItsFilesInOrderLeavesAFaultyOneOutAndPlaysNothing) {
    plat::Engine::Reset();
    // Read before the temporary data root takes over, since the shipped file is not among those
    // written there.
    plat::Json good = ShippedDoc("IE_Heaven");
    test::TempDataRoot root;
    root.Write("Events/B.json", good.dump());
    root.Write("Events/A.json", good.dump());
    // Changed only after B and A have been written, so Bad.json alone carries one money weight
    // more than it has values.
    good["m_MachineRNGMoneyRate"].push_back(1);
    root.Write("Events/Bad.json", good.dump());
    auto* m = plat::Engine::Get().CreateObject("Events")->AddComponent<IngameEventManager>();
    // B stands before A so that list order can be told from alphabetical order, and both failures
    // stand between them to show that neither ends the loading.
    m->m_ConfigFiles = {"Events/B", "Events/Bad", "Events/Missing", "Events/A"};
    EXPECT_EQ(m->LoadConfigs(), 2);
    ASSERT_EQ(IngameEventManager::m_Configs.size(), 2u);
    EXPECT_EQ(IngameEventManager::m_Configs[0].m_Name, "B");
    EXPECT_EQ(IngameEventManager::m_Configs[1].m_Name, "A");
    EXPECT_EQ(IngameEventManager::Instance(), m);
    EXPECT_FALSE(IngameEventManager::m_Playing);
    EXPECT_FALSE(IngameEventManager::m_CurrentEventConfig);
    // The list is static and would otherwise carry these two events into later tests.
    IngameEventManager::m_Configs.clear();
    plat::Engine::Reset();
}

}  // namespace
}  // namespace mh
