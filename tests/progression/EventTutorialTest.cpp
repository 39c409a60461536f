// The first visit of each event scene plays its tutorial, followed by the
// autoplayer's taps; a later visit does not play it again.

#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/UiTestWorld.h"
#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/DateText.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "services/NetworkTimeClient.h"
#include "ui/CameraHandler.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace {

/// Steps until the event world is shown (at most 10 s of frames).
mh::TutorialControl* ArriveInEvent() {
    for (int f = 0; f < 600; ++f) {
        plat::Engine::Get().Step();
        mh::GameManager* gm = mh::GameManager::Instance();
        if (gm && gm->m_idScene == mh::GlobalConfig::IE_SCENE_ID && gm->m_PlayerInfo &&
            mh::PlayScene::isAppear)
            break;
    }
    plat::Engine::Get().Step();
    return mh::PlayScene::isAppear ? mh::TutorialControl::Find() : nullptr;
}

bool Finished(const mh::TutorialControl* t, const std::string& name) {
    return std::find(t->m_finished.begin(), t->m_finished.end(), name) != t->m_finished.end();
}

TEST(EventTutorial, EachEventScenesFirstVisitPlaysItsTutorialToTheEndAndALaterVisitDoesNot) {
    struct Case {
        plat::DateText::Civil date;
        const char* key;
        const char* script;
        const char* guard;
        bool cardsFirst;  ///< the first roll pays card pieces
    };
    const std::vector<Case> cases = {
        {{2026, 12, 10, 12, 0, 0},
         "IE_Christmas",
         "event christmas",
         "CheckTutEventIE_Christmas",
         false},
        {{2026, 12, 10, 12, 0, 0},
         "IE_Christmas",
         "event christmas",
         "CheckTutEventIE_Christmas",
         true},
        {{2027, 4, 10, 12, 0, 0}, "IE_Heaven", "event heaven", "CheckTutHeavenIE_Heaven", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardsFirst ? "the first roll pays card pieces" : "");
        SCOPED_TRACE(c.key);
        mh::test::UiTestWorld scene;
        plat::Random::InitState(2);
        mh::NetworkTimeClient::SetStartOverride(plat::DateText::FromCivil(c.date));
        // A bank past its own tutorial.
        plat::PlayerPrefs::SetInt("CurrentIdScene", 1);
        plat::PlayerPrefs::SetInt("Day1", 8);
        mh::BootGame();
        // The event is chosen again by this date (the manager outlives scenes).
        for (int f = 0; f < 600 && !mh::IngameEventManager::Instance(); ++f)
            plat::Engine::Get().Step();
        ASSERT_TRUE(mh::IngameEventManager::Instance());
        mh::IngameEventManager::Instance()->CheckEventAvailable();
        for (int f = 0; f < 600 && !mh::IngameEventManager::CurrentEvent(); ++f)
            plat::Engine::Get().Step();
        ASSERT_EQ(mh::IngameEventManager::CurrentEventKey(), c.key);
        std::vector<mh::IE_RNG_RATE> rates =
            mh::IngameEventManager::m_CurrentEventConfig->m_MachineRNGRate;
        // Rolls pay card pieces always, or never: the event bank's rooms earn
        // tokens for more rolls while the tutorial runs.
        for (mh::IE_RNG_RATE& r : mh::IngameEventManager::m_CurrentEventConfig->m_MachineRNGRate)
            if (c.cardsFirst)
                r.m_Rate = r.m_Reward == mh::IE_RNG_REWARD_TYPE::CARD ? 1 : 0;
            else if (r.m_Reward == mh::IE_RNG_REWARD_TYPE::CARD)
                r.m_Rate = 0;
        mh::IngameEventManager::Instance()->JoinEvent();
        mh::TutorialControl* tut = ArriveInEvent();
        ASSERT_TRUE(tut);
        EXPECT_EQ(tut->Running(), c.script);
        EXPECT_EQ(plat::PlayerPrefs::GetInt(c.guard, 0), 1) << "spent as it starts";

        mh::GameManager* gm = mh::GameManager::Instance();
        mh::UIManager* ui = mh::UIManager::Instance();
        app::AutoPlayer player;
        bool milestonesShown = false, piecesShown = false;
        auto* top = ui->m_topTutorial->GetComponent<mh::TopTutorial>();
        for (int f = 0; f < 17280 && !Finished(tut, c.script); ++f) {
            plat::Engine::Get().Step();
            player.Tick();
            milestonesShown |= ui->IsOpen(mh::PopupName::PopupIEMilestones);
            piecesShown |= top->m_arrowCardPiece->activeInHierarchy();
        }
        ASSERT_TRUE(Finished(tut, c.script))
            << "running '" << tut->Running() << "', text '" << tut->m_shownText << "'";
        milestonesShown |= ui->IsOpen(mh::PopupName::PopupIEMilestones);
        EXPECT_TRUE(milestonesShown) << "it ends on the milestones";
        // Card pieces from its roll: their hint plays inside it, once.
        EXPECT_EQ(piecesShown, c.cardsFirst);
        EXPECT_EQ(plat::PlayerPrefs::GetInt(std::string("TutCardPiece") + c.key, 0),
                  c.cardsFirst ? 1 : 0);
        EXPECT_EQ(tut->Queued(), 0);
        // The game is the player's again.
        EXPECT_FALSE(gm->m_onTutorial);
        EXPECT_NE(gm->m_deltatime, 0);
        EXPECT_TRUE(mh::CameraHandler::Find()->m_CanTouch);
        EXPECT_TRUE(ui->m_btnShopOnTop->interactable);
        EXPECT_FALSE(tut->m_arrow && tut->m_arrow->activeSelf());
        const int day = gm->m_PlayerInfo->m_Day;

        // Back in the event scene on the same event day: nothing plays.
        plat::Engine::Get().LoadScene(mh::IngameEventManager::CurrentEvent()->m_SceneName);
        tut = ArriveInEvent();
        ASSERT_TRUE(tut);
        ASSERT_LE(mh::GameManager::Instance()->m_PlayerInfo->m_Day, std::max(day, 1));
        EXPECT_EQ(tut->Running(), "");
        EXPECT_EQ(tut->Queued(), 0);
        mh::IngameEventManager::m_CurrentEventConfig->m_MachineRNGRate = rates;
        mh::NetworkTimeClient::SetStartOverride(std::nullopt);
    }
}

}  // namespace
