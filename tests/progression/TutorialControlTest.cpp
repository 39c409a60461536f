// The tutorial's shared mechanics on a bank built in code: the typewriter,
// taps and the arrow's ray, the watched buttons, the top bar's highlight,
// one tutorial at a time and the once-only keys.

#include <gtest/gtest.h>

#include "../support/WorldFixture.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/IngameEventManager.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/PlayerPrefs.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "progression/WorldMap.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// Runs `r` and raises `done` when it ends.
plat::Routine Then(plat::Routine r, bool& done) {
    co_await std::move(r);
    done = true;
}

class Tutorial : public test::WorldFixture {
  protected:
    void SetUp() override {
        plat::LayerMask::Define("Arrow");
        // Bank 2: no day script runs at start, so each test drives its own.
        LoadWorld(2);
        tut = dynamic_cast<TutorialControl*>(gm->m_tutorial);
        ASSERT_TRUE(tut);
        gm->m_onTutorial = true;
    }

    /// A camera 20 units south of the origin looking north, and the arrow
    /// `distance` units in front of it.
    void PlaceArrow(float distance) {
        plat::Scene* scene = plat::Engine::Get().activeScene();
        plat::GameObject* camObj = scene->CreateObject("Camera");
        camObj->transform()->SetPosition({0, 0, -20});
        cam = camObj->AddComponent<plat::Camera>();
        cam->orthographic = false;
        plat::GameObject* arrow = scene->CreateObject("Arrow");
        arrow->SetLayer(plat::LayerMask::NameToLayer("Arrow"));
        arrow->AddComponent<plat::BoxCollider>()->size = {2, 2, 2};
        arrow->SetActive(false);
        tut->m_arrow = arrow;
        tut->m_arrow->transform()->SetPosition({0, 0, -20 + distance});
    }

    /// A press of the primary button at a screen point, seen the next frame.
    void TapAt(plat::Vec2 at) {
        plat::Input::FeedMouseMove(at);
        plat::Input::FeedMouseButton(0, true);
        plat::Input::FeedMouseButton(0, false);
        Step(2);
    }
    void Tap() { TapAt({5, 5}); }
    plat::Vec2 ArrowOnScreen() const {
        const plat::Vec3 p = cam->WorldToScreenPoint(tut->m_arrow->transform()->position());
        return {p.x, p.y};
    }

    TutorialControl* tut = nullptr;
    plat::Camera* cam = nullptr;
};

TEST_F(Tutorial, TheTypewriterShowsOneCharacterAFrameAndIsDoneAfterLengthMinusOneFrames) {
    struct Case {
        std::string text;
        int frames;  ///< frames until the text is complete
    };
    for (const Case& c : {Case{"", 0}, Case{"A", 0}, Case{"Hello", 4}, Case{"h\xC3\xA9llo", 4}}) {
        SCOPED_TRACE(c.text);
        tut->StartCoroutine(tut->CoWriteText(c.text, true, false));
        int frames = 0;
        while (tut->m_writeText && frames < 50) {
            // Whole characters only: never half of a two-byte letter.
            EXPECT_EQ(tut->m_shownText.size(),
                      frames == 0 || c.text[1] != '\xC3' ? frames + 1u : frames + 2u);
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(tut->m_shownText, c.text);
    }
}

TEST_F(Tutorial, ATapWhileTypingHurriesTheTextButOnlyALaterTapDismissesIt) {
    bool done = false;
    tut->StartCoroutine(
        Then(tut->TextStep("a text of a good many characters to type", true), done));
    Step(3);
    Tap();
    EXPECT_EQ(tut->m_coTime, TutorialControl::kFastTyping);
    for (int f = 0; f < 20 && tut->m_writeText; ++f) Step();
    ASSERT_FALSE(tut->m_writeText);
    Step();
    EXPECT_FALSE(done) << "the hurrying tap dismissed the text";
    Tap();
    EXPECT_TRUE(done);
    // The next text starts at one character a frame again.
    tut->StartCoroutine(tut->CoWriteText("again", false, false));
    EXPECT_EQ(tut->m_coTime, 1);
}

TEST_F(Tutorial, TheArrowStepWaitsForATapOnTheArrowWithinReach) {
    PlaceArrow(10);
    bool done = false;
    tut->StartCoroutine(Then(tut->ArrowStep({0, 0, -10}, "Tap it", false), done));
    Step(10);
    ASSERT_FALSE(tut->m_writeText);
    TapAt({1, 1});  // a corner of the screen: the text is dismissed, the arrow missed
    EXPECT_TRUE(tut->m_canChooseRoom);
    EXPECT_FALSE(done);
    TapAt(ArrowOnScreen());
    EXPECT_FALSE(tut->m_canChooseRoom);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tut->m_arrow->activeSelf());
}

TEST_F(Tutorial, AnArrowBeyondReachOrOnAnotherLayerIsNotHit) {
    PlaceArrow(600);
    tut->m_arrow->SetActive(true);
    tut->m_canChooseRoom = true;
    TapAt(ArrowOnScreen());
    EXPECT_TRUE(tut->m_canChooseRoom) << "hit beyond 500 units";
    tut->m_arrow->transform()->SetPosition({0, 0, -10});
    tut->m_arrow->SetLayer(0);
    TapAt(ArrowOnScreen());
    EXPECT_TRUE(tut->m_canChooseRoom) << "hit on the default layer";
}

TEST_F(Tutorial, ATapOnTheArrowDuringTheTypingCountsAndTheNextTapEndsTheStep) {
    PlaceArrow(10);
    bool done = false;
    tut->StartCoroutine(
        Then(tut->ArrowStep({0, 0, -10}, "a text long enough to be still typing", false), done));
    Step();
    TapAt(ArrowOnScreen());
    EXPECT_TRUE(tut->m_writeText);
    EXPECT_FALSE(tut->m_canChooseRoom);
    for (int f = 0; f < 20 && tut->m_writeText; ++f) Step();
    Step();
    EXPECT_FALSE(done);
    Tap();
    EXPECT_TRUE(done);
}

TEST_F(Tutorial, EachWatchedButtonEventEndsAClickWait) {
    for (BusEvent e :
         {GameEvents::OnUpgrade, GameEvents::ClickButtonSelect, GameEvents::UnlockRoom}) {
        SCOPED_TRACE(e.Name());
        bool done = false;
        tut->StartCoroutine(Then(tut->ClickWait(), done));
        Step(2);
        EXPECT_FALSE(done);
        EventManager::TriggerEvent(e);
        Step();
        EXPECT_TRUE(done);
    }
}

TEST_F(Tutorial, TheTapHandlerSleepsOutsideTheTutorial) {
    gm->m_onTutorial = false;
    tut->m_isTouch = false;
    Tap();
    EXPECT_FALSE(tut->m_isTouch);
    gm->m_onTutorial = true;
    Tap();
    EXPECT_TRUE(tut->m_isTouch);
}

TEST_F(Tutorial, EndingTheTopBarHighlightShowsEveryGroupWhateverTheirStateBefore) {
    plat::Scene* scene = plat::Engine::Get().activeScene();
    TopTutorial* top = scene->CreateObject("Top")->AddComponent<TopTutorial>();
    std::vector<plat::GameObject**> groups = {
        &top->m_Money,     &top->m_Diamond, &top->m_Light,        &top->m_Time,
        &top->m_CardPiece, &top->m_Cookies, &top->m_ProgressEvent};
    for (size_t i = 0; i < groups.size(); ++i) {
        *groups[i] = scene->CreateObject("Group" + std::to_string(i));
        (*groups[i])->SetActive(i % 2 == 0);
    }
    top->m_imgGround = scene->CreateObject("Ground");
    top->ShowCardPieceTut();
    for (plat::GameObject** g : groups) EXPECT_EQ((*g)->activeSelf(), *g == top->m_CardPiece);
    EXPECT_TRUE(top->m_imgGround->activeSelf());
    top->EndCardPieceTut();
    for (plat::GameObject** g : groups) EXPECT_TRUE((*g)->activeSelf());
    top->ShowCookiesTut();
    for (plat::GameObject** g : groups) EXPECT_EQ((*g)->activeSelf(), *g == top->m_Cookies);
    (*groups[0])->SetActive(false);
    top->EndCookiesTut();
    for (plat::GameObject** g : groups) EXPECT_TRUE((*g)->activeSelf());
    EXPECT_FALSE(top->m_imgGround->activeSelf());
}

TEST_F(Tutorial, ASideTutorialDueWhileAnotherRunsWaitsForItAndTheFlagComesBack) {
    gm->m_onTutorial = false;
    tut->OnTutCardPiece();
    Step(2);
    EXPECT_EQ(tut->Running(), "card pieces");
    EXPECT_TRUE(gm->m_onTutorial);
    tut->OnTutOpenIntern();
    EXPECT_EQ(tut->Queued(), 1);
    EXPECT_EQ(tut->Running(), "card pieces");
    for (int f = 0; f < 200 && tut->m_writeText; ++f) Step();
    Step();
    Tap();
    EXPECT_EQ(tut->Running(), "intern room");
    EXPECT_EQ(tut->Queued(), 0);
    ASSERT_EQ(tut->m_finished.size(), 1u);
    EXPECT_EQ(tut->m_finished[0], "card pieces");
}

TEST_F(Tutorial, TheCardPieceHintRunsOncePerInstallation) {
    // Keyed by the event chosen (none, or one an earlier test chose).
    const std::string key = "TutCardPiece" + IngameEventManager::CurrentEventKey();
    tut->OnTutCardPiece();
    EXPECT_EQ(plat::PlayerPrefs::GetInt(key, 0), 1);
    Step(2);
    for (int f = 0; f < 200 && tut->m_writeText; ++f) Step();
    Step();
    Tap();
    EXPECT_EQ(tut->Running(), "");
    tut->OnTutCardPiece();
    EXPECT_EQ(tut->Running(), "");
    EXPECT_EQ(tut->Queued(), 0);
}

TEST_F(Tutorial, TheFreeChestHintNeedsAFreeChest) {
    ASSERT_EQ(player->GetKey(CARD_RARITY::RARE), 0);
    tut->OnTutOpenCard();
    EXPECT_EQ(tut->Running(), "");
}

TEST_F(Tutorial, TheGoalBarStartsTheWorldMapHintOnceWhenEveryLevelUpOfTheBankIsBought) {
    ProgressTarget* bar = ProgressTarget::Instance();
    ASSERT_TRUE(bar);
    auto countAgain = [&] {
        bar->GameAppear();  // the count runs half a second after the bar is set up
        for (int f = 0; f < 60; ++f) Step();
    };
    // The bank's one object, with two of its levels left to buy: nothing starts.
    auto* room = static_cast<Room*>(gm->m_listRoom.at(0));
    UpgradeObject* object = plat::Engine::Get()
                                .activeScene()
                                ->CreateObject("Object", room->transform())
                                ->AddComponent<UpgradeObject>();
    object->m_BPrice.assign(3, BigNumber(1, 0));
    object->m_CurLevel = 1;
    room->m_ArrObjUpgrade = {object};
    countAgain();
    EXPECT_EQ(tut->Running(), "");
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CheckTutWorldMap2", 0), 0);
    // Bought to its last level.
    object->m_CurLevel = 3;
    countAgain();
    EXPECT_EQ(tut->Running(), "world map");
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CheckTutWorldMap2", 0), 1) << "written as it starts";
    EXPECT_TRUE(UIManager::Instance()->m_NotiWorldMap->activeSelf());
    // Its key spent, a later count starts nothing more.
    tut->Cancel();
    countAgain();
    EXPECT_EQ(tut->Running(), "");
    EXPECT_EQ(tut->Queued(), 0);
}

}  // namespace
}  // namespace mh