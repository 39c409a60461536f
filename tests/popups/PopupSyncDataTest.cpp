// The cloud-restore prompt: its sentence, and its answers.

#include <gtest/gtest.h>

#include "core/GameScreen.h"
#include "nlohmann/json.hpp"
#include "platform/PlayerPrefs.h"
#include "popups/PopupSyncData.h"
#include "support/WorldFixture.h"

namespace mh::test {
namespace {

// Both tests need LoadWorld first, because the offer is built from the loaded player.
class SyncPrompt : public WorldFixture {
  protected:
    /// The phone's state twenty days further on, offered for restore.
    void OfferACopyAhead() {
        // The copy starts as the player's own JSON, so only the day and the income differ from
        // this device. SyncData is what puts it on offer and opens the prompt.
        nlohmann::json ahead = nlohmann::json::parse(player->ToJsonString());
        ahead["m_Day"] = 20;
        ahead["m_TotalMoneyIncome"] = 4.5;
        ahead["m_TotalMoneyIncomeUnit"] = 3;
        player->SyncData(ahead.dump());
    }
    bool PromptOpen() { return GameScreen::Get().IsPopupOpen(PopupName::PopupSyncData); }
};

TEST_F(SyncPrompt, TheSentenceCarriesTheCopysDayAndNormalisedIncome) {
    LoadWorld(1);
    PopupSyncData* prompt = PopupSyncData::Instance();
    ASSERT_TRUE(prompt);
    struct Case {
        int day;
        double income;
        int unit;
        // An income is an amount and a power of 1,000: 1500 at unit 1 equals 1.5 at unit 2, so
        // both rows must read 1.50M. The last row goes the other way, as 0.5 at unit 2 drops a
        // unit to 500K.
        const char* shown;
    } cases[] = {
        {12, 1.5, 2, "day 12 with 1.50M income"},
        {12, 1500, 1, "day 12 with 1.50M income"},
        {3, 999, 0, "day 3 with 999 income"},
        {40, 0.5, 2, "day 40 with 500K income"},
    };
    for (const Case& c : cases) {
        UserData u;
        u.m_Day = c.day;
        u.m_TotalMoneyIncome = c.income;
        u.m_TotalMoneyIncomeUnit = c.unit;
        prompt->Show(u, 2);
        EXPECT_NE(prompt->m_descText.find(c.shown), std::string::npos) << prompt->m_descText;
        EXPECT_EQ(prompt->m_WorldReached, 2);
        EXPECT_NE(prompt->m_compareText.find("This device: day 1,"), std::string::npos)
            << prompt->m_compareText;
    }
}

TEST_F(SyncPrompt, EveryAnswerEndsTheOfferAndOnlyLoadTakesTheCopy) {
    struct Case {
        const char* answer;
        void (*press)(PopupSyncData&);
        bool restored;
    } cases[] = {
        {"load", [](PopupSyncData& p) { p.m_btnSync->Click(); }, true},
        {"keep", [](PopupSyncData& p) { p.m_btnKeep->Click(); }, false},
        {"close",
         [](PopupSyncData& p) {
             // A failed ASSERT in here leaves just the lambda, and the checks after the press
             // still run.
             plat::Transform* close = p.gameObject()->transform()->Find("Panel/BtnClose");
             ASSERT_TRUE(close);
             close->gameObject()->GetComponent<plat::Button>()->Click();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The load row leaves day 20 stored, and the later rows expect another day, so they depend
        // on a newly loaded world.
        LoadWorld(1);
        OfferACopyAhead();
        ASSERT_TRUE(player->PendingRestore().has_value());
        ASSERT_TRUE(PromptOpen());
        PopupSyncData* prompt = PopupSyncData::Instance();
        EXPECT_NE(prompt->m_descText.find("day 20 with 4.50B income"), std::string::npos)
            << prompt->m_descText;
        Step(40);  // the buttons take taps after half a second
        c.press(*prompt);
        Step(30);
        EXPECT_FALSE(player->PendingRestore().has_value());
        EXPECT_FALSE(PromptOpen());
        // Compared with the expected flag, this checks both ways: load must write day 20, while
        // keep and close must not.
        EXPECT_EQ(plat::PlayerPrefs::GetInt("Day1", 0) == 20, c.restored);
    }
}

}  // namespace
}  // namespace mh::test
