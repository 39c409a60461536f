/*
 * Drives the popup stack of a small canvas built from JSON and checks which popups stay open, and
 * in which order, after shows, hides, waits and back key presses. The fixture registers the canvas
 * as a scene, loads it and steps one frame, which opens the base popup at the bottom of the stack.
 * Popups with an animator leave the stack when their closing animation ends, the others at once,
 * so many checks first let time run. Further tests cover the back key rules, the idle state, the
 * message strips, the day and night banners and a pooled particle effect.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiTestWorld.h"
#include "platform/Particles.h"
#include "ui/PopupMessage.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

// A canvas of a few popups: the base popup and the tutorial without an
// animator, the others with the popup animator; the room popup has a close
// button.
const char* kCanvas = R"({ "objects": [ { "name": "Canvas", "components": [
    { "type": "Canvas" }, { "type": "PlayScene" },
    { "type": "UIManager", "m_CurrentCanvas": "Canvas", "m_popupMessage": "Canvas/Message" } ],
  "children": [
    { "name": "Message", "components": [ { "type": "UIPopup", "m_PopUpName": "PopupMessage" },
        { "type": "PopupMessage", "m_Top": "Canvas/Message/Top",
          "m_txtMessageTop": "Canvas/Message/Top", "m_Mid": "Canvas/Message/Mid" } ],
      "children": [ { "name": "Top", "components": [ { "type": "Image" }, { "type": "Text" } ] },
                    { "name": "Mid", "active": false } ] },
    { "name": "Shop", "active": false, "components": [
        { "type": "UIPopup", "m_PopUpName": "PopupShop" }, { "type": "Animator", "m_Controller": "Popup" } ] },
    { "name": "Quest", "active": false, "components": [
        { "type": "UIPopup", "m_PopUpName": "PopupQuest" }, { "type": "Animator", "m_Controller": "Popup" } ] },
    { "name": "Tutorial", "active": false, "components": [ { "type": "UIPopup", "m_PopUpName": "PopupTutorial" } ] },
    { "name": "Loan", "active": false, "components": [
        { "type": "UIPopup", "m_PopUpName": "PopupLoanEvent" }, { "type": "Animator", "m_Controller": "Popup" } ] },
    { "name": "Sync", "active": false, "components": [
        { "type": "UIPopup", "m_PopUpName": "PopupSyncData" }, { "type": "Animator", "m_Controller": "Popup" } ] },
    { "name": "Rate", "active": false, "components": [
        { "type": "UIPopup", "m_PopUpName": "PopupRateUs" }, { "type": "Animator", "m_Controller": "Popup" } ] },
    { "name": "Room", "active": false, "components": [
        { "type": "UIPopup", "m_PopUpName": "PopupUpgradeRoom", "m_btnClose": "Canvas/Room/Close" },
        { "type": "Animator", "m_Controller": "Popup" } ],
      "children": [ { "name": "Close", "components": [ { "type": "Button" } ] } ] } ] } ] })";

using P = PopupName;

class PopupStackTest : public ::testing::Test {
  protected:
    // Registers and loads the scene afresh and fetches the manager again, so it can be called more
    // than once in one test. The manager exists right after LoadScene, but the base popup is
    // stacked only by the first Step.
    void SetUp() override {
        plat::Engine::Get().RegisterScene(1, "Popups", [](plat::Scene& s) {
            plat::SceneFile::Build(plat::Json::parse(kCanvas), "popups", s);
        });
        plat::Engine::Get().LoadScene(1);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        plat::Engine::Get().Step();  // Start opens the base popup
        // The streamed front() is evaluated only when the expectation fails, which means the list
        // has an entry; it is not reached on an empty list.
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
    plat::GameObject* Obj(const char* name) {
        return plat::Engine::Get().activeScene()->Find(std::string("Canvas/") + name);
    }
    test::UiTestWorld world;
    UIManager* ui = nullptr;
};

// One step of a table case. For Show, Hide and HideNow the id is the popup acted on, for HideAll
// it is the popup to spare, and Wait and Back ignore it. Only Wait uses the seconds.
struct Op {
    enum Kind { Show, Hide, HideNow, HideAll, Wait, Back } kind;
    P id = P::PopupMainMenu;
    float seconds = 0;
};
Op Show(P id) {
    return {Op::Show, id};
}
Op Hide(P id) {
    return {Op::Hide, id};
}
Op HideNow(P id) {
    return {Op::HideNow, id};
}
// Passing PopupMainMenu spares nothing extra, because the main menu never enters the stack.
Op HideAll(P except) {
    return {Op::HideAll, except};
}
Op Wait(float s) {
    return {Op::Wait, P::PopupMainMenu, s};
}
Op Back() {
    return {Op::Back};
}

// The expected stack is written bottom first, so its last entry is the popup on top.
struct StackCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<P> stack;
};

TEST_F(PopupStackTest, OperationsGiveTheseStacks) {
    // Timing decides many cases. A closing popup is still stacked 0.1 s after Hide and gone after
    // 1 s. In the first "hide all" case the stack is Message, LoanEvent, Tutorial, Shop, Quest;
    // the tutorial has no animator and drops at once, the shop goes during the wait, and Message,
    // LoanEvent and Quest remain. Showing a popup that is closing cancels the close and moves it
    // to the top.
    const std::vector<StackCase> cases = {
        {"the base popup is open from the start", {}, {P::PopupMessage}},
        {"showing twice stacks once",
         {Show(P::PopupShop), Show(P::PopupShop)},
         {P::PopupMessage, P::PopupShop}},
        {"the last shown is the top",
         {Show(P::PopupShop), Show(P::PopupQuest)},
         {P::PopupMessage, P::PopupShop, P::PopupQuest}},
        {"an animated hide stays stacked until the animation ends",
         {Show(P::PopupShop), Wait(0.5f), Hide(P::PopupShop), Wait(0.1f)},
         {P::PopupMessage, P::PopupShop}},
        {"and leaves at its End",
         {Show(P::PopupShop), Wait(0.5f), Hide(P::PopupShop), Wait(1)},
         {P::PopupMessage}},
        {"a hide without animation leaves at once",
         {Show(P::PopupShop), HideNow(P::PopupShop)},
         {P::PopupMessage}},
        {"a popup without animator closes at once",
         {Show(P::PopupTutorial), Hide(P::PopupTutorial)},
         {P::PopupMessage}},
        {"hide all keeps the loan offer, the base popup and the exception",
         {Show(P::PopupLoanEvent), Show(P::PopupTutorial), Show(P::PopupShop), Show(P::PopupQuest),
          HideAll(P::PopupQuest), Wait(1)},
         {P::PopupMessage, P::PopupLoanEvent, P::PopupQuest}},
        {"hide all keeps the cloud sync prompt",
         {Show(P::PopupSyncData), Show(P::PopupShop), HideAll(P::PopupMainMenu), Wait(1)},
         {P::PopupMessage, P::PopupSyncData}},
        {"hide all with the main menu: only the shop closes",
         {Show(P::PopupLoanEvent), Show(P::PopupShop), HideAll(P::PopupMainMenu), Wait(1)},
         {P::PopupMessage, P::PopupLoanEvent}},
        {"a show during the closing animation opens it again",
         {Show(P::PopupShop), Wait(0.5f), Hide(P::PopupShop), Wait(0.1f), Show(P::PopupShop),
          Wait(1)},
         {P::PopupMessage, P::PopupShop}},
        {"and brings it to the top",
         {Show(P::PopupShop), Show(P::PopupQuest), Hide(P::PopupShop), Show(P::PopupShop)},
         {P::PopupMessage, P::PopupQuest, P::PopupShop}},
        {"hide all then show in the same frame ends open",
         {Show(P::PopupShop), Wait(0.5f), HideAll(P::PopupMainMenu), Show(P::PopupShop), Wait(1)},
         {P::PopupMessage, P::PopupShop}},
        {"hiding the base popup keeps it",
         {HideNow(P::PopupMessage), Hide(P::PopupMessage)},
         {P::PopupMessage}},
        {"the main menu never enters the stack", {Show(P::PopupMainMenu)}, {P::PopupMessage}},
        {"an id with no popup does nothing", {Show(P::PopupTechnologies)}, {P::PopupMessage}},
        {"the back key closes an allowed top",
         {Show(P::PopupShop), Show(P::PopupQuest), Back(), Wait(1)},
         {P::PopupMessage, P::PopupShop}},
        {"the back key leaves the loan offer",
         {Show(P::PopupLoanEvent), Back(), Wait(1)},
         {P::PopupMessage, P::PopupLoanEvent}},
        {"the back key leaves the tutorial",
         {Show(P::PopupTutorial), Back(), Wait(1)},
         {P::PopupMessage, P::PopupTutorial}},
        {"the back key leaves the rate prompt",
         {Show(P::PopupRateUs), Back(), Wait(1)},
         {P::PopupMessage, P::PopupRateUs}},
        {"the back key leaves the base popup", {Back(), Wait(1)}, {P::PopupMessage}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh canvas, or popups of the case before would still be stacked.
        // TearDown is not overridden in this fixture, so the reset comes from SetUp loading the
        // scene again; it also replaces ui, which pointed into the earlier scene.
        TearDown();
        SetUp();
        // The switch is the whole loop body, so each break ends one operation and the loop goes on
        // with the next.
        for (const Op& op : c.ops) switch (op.kind) {
                case Op::Show:
                    ui->ShowPopup(op.id);
                    break;
                case Op::Hide:
                    ui->HidePopup(op.id);
                    break;
                case Op::HideNow:
                    ui->HidePopup(op.id, true);
                    break;
                case Op::HideAll:
                    ui->HideAll(op.id);
                    break;
                case Op::Wait:
                    test::UiTestWorld::RunSeconds(op.seconds);
                    break;
                case Op::Back:
                    // The key release is only recorded here; the Step after it lets the canvas
                    // react to it.
                    plat::Input::ReleaseKey(plat::KeyCode::Escape);
                    plat::Engine::Get().Step();
                    break;
            }
        EXPECT_EQ(ui->OpenPopups(), c.stack);
        // Once animations are done, every stacked popup is shown and every other one hidden.
        for (const auto& p : PlayScene::Find()->m_ListUIPopup)
            EXPECT_EQ(p->gameObject()->activeSelf(), ui->IsOpen(p->m_PopUpName))
                << EnumUtil::ToString(p->m_PopUpName);
    }
}

// Needs no scene, because CanBack is static and decides by the id alone.
TEST(PopupBackKey, LeavesExactlyTheBlockedPopups) {
    // The popups the back key must not close: menus and results it would
    // skip, prompts that need an answer, and the base popup.
    const std::set<P> blocked = {P::PopupMainMenu,  P::PopupResult,       P::PopupIngame,
                                 P::PopupMessage,   P::PopupWaiting,      P::PopupPreplay,
                                 P::PopupPreresult, P::PopupHeart,        P::PopupRateUs,
                                 P::PopupOpenChest, P::PopupDailyGift,    P::PopupTutorialBoost,
                                 P::PopupTutorial,  P::PopupLoanEvent,    P::PopupSyncData,
                                 P::PopupRemoveAds, P::PopupBuyAssistant, P::PopupSaleOff,
                                 P::PopupCardOpen,  P::PopupIEMachine,    P::PopupIEEnded};
    // Walks the numeric ids from 0 up to PopupEventPack, so ids above that are not reached. A new
    // id inside the range counts as closable until it is added to the set.
    for (int v = 0; v <= ToInt(P::PopupEventPack); ++v) {
        const P id = static_cast<P>(v);
        EXPECT_EQ(UICanvas::CanBack(id), !blocked.contains(id)) << EnumUtil::ToString(id);
    }
}

TEST_F(PopupStackTest, TheBackKeyOnTheRoomPopupPressesItsCloseButtonFirst) {
    int closes = 0;
    bool stackedWhenPressed = false;
    auto* close = Obj("Room/Close")->GetComponent<plat::Button>();
    // The listener notes whether the popup is still stacked at the moment of the press. This
    // proves the order: the button is pressed first and the popup leaves afterwards, so whatever
    // hangs on the button still runs.
    close->onClick.AddListener([&] {
        ++closes;
        stackedWhenPressed = ui->IsOpen(P::PopupUpgradeRoom);
    });
    ui->ShowPopup(P::PopupUpgradeRoom);
    plat::Input::ReleaseKey(plat::KeyCode::Escape);
    test::UiTestWorld::RunSeconds(1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(stackedWhenPressed);
    EXPECT_FALSE(ui->IsOpen(P::PopupUpgradeRoom));
}

TEST_F(PopupStackTest, IdleMeansOnlyTheBasePopupIsOpen) {
    EXPECT_TRUE(ui->IsIdle());
    ui->ShowPopup(P::PopupShop);
    EXPECT_FALSE(ui->IsIdle());
    ui->HidePopup(P::PopupShop);
    EXPECT_FALSE(ui->IsIdle());  // still closing in front of the game
    test::UiTestWorld::RunSeconds(1);
    EXPECT_TRUE(ui->IsIdle());
    // Without its base entry the stack is not idle, even when it holds one popup.
    PlayScene::Find()->RemoveFromStack(PlayScene::Find()->GetPopup(P::PopupMessage));
    // The quest popup is now the sole entry, so a test by count alone would call the stack idle.
    // The check shows that the entry has to be the base popup.
    ui->ShowPopup(P::PopupQuest);
    EXPECT_EQ(ui->OpenPopups().size(), 1u);
    EXPECT_FALSE(ui->IsIdle());
}

TEST_F(PopupStackTest, HidingTheBasePopupClearsItsStrips) {
    auto* msg = Obj("Message")->GetComponent<PopupMessage>();
    msg->SetText("Tap the teller", true, true);
    EXPECT_TRUE(Obj("Message/Top")->activeSelf());
    EXPECT_EQ(Obj("Message/Top")->GetComponent<plat::Image>()->color.a, 0);
    // The base popup cannot be closed, so hiding it means something else: its top strip is
    // switched off and its text emptied while the popup stays stacked, which keeps the manager
    // idle.
    ui->HidePopup(P::PopupMessage);
    EXPECT_FALSE(Obj("Message/Top")->activeSelf());
    EXPECT_EQ(msg->m_txtMessageTop->text, "");
    EXPECT_TRUE(ui->IsIdle());

    msg->ShowTextMid(true);
    EXPECT_TRUE(Obj("Message/Mid")->activeSelf());
    // The middle strip hides itself after about three seconds; 3.1 s steps just past that.
    test::UiTestWorld::RunSeconds(3.1f);
    EXPECT_FALSE(Obj("Message/Mid")->activeSelf());
    EXPECT_TRUE(ui->IsOpen(P::PopupMessage));
}

}  // namespace
}  // namespace mh

namespace mh {
namespace {

TEST_F(PopupStackTest, DayAndNightBannersShowForThreeSeconds) {
    auto* root = plat::Engine::Get().activeScene()->Find("Canvas");
    ui->m_objDayTime = plat::Engine::Get().CreateObject("Day", root->transform());
    ui->m_objSleepingTime = plat::Engine::Get().CreateObject("Night", root->transform());
    ui->ShowMessage(false);
    EXPECT_FALSE(ui->m_objDayTime->activeSelf());
    EXPECT_TRUE(ui->m_objSleepingTime->activeSelf());
    test::UiTestWorld::RunSeconds(2);
    ui->ShowMessage(true);  // a new banner gets its own 3 s
    // Now 4 s have passed since the first banner and 2 s since the second. If the first banner's
    // timer still ran, it would have hidden the day banner at 3 s. The 1.1 s further down bring
    // the second banner to 3.1 s.
    test::UiTestWorld::RunSeconds(2);
    EXPECT_TRUE(ui->m_objDayTime->activeSelf());
    EXPECT_FALSE(ui->m_objSleepingTime->activeSelf());
    test::UiTestWorld::RunSeconds(1.1f);
    EXPECT_FALSE(ui->m_objDayTime->activeSelf());
}

TEST_F(PopupStackTest, TheQuestBurstPlaysUnderTheHubAndGoesBackToItsPool) {
    ui->PlayEffectGetQuestOrTech({10, 20, 0});
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("EffectGetQuest"), 1);
    // Lets the effect run for two frames before its state is read.
    plat::Engine::Get().Run(2);
    plat::ParticleSystem* ps = plat::Engine::Get().FindObjectOfType<plat::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->transform()->parent(), ui->transform());
    EXPECT_EQ(ps->transform()->localScale(), plat::Vec3(150, 150, 150));
    EXPECT_EQ(ps->transform()->position(), plat::Vec3(10, 20, 0));
    EXPECT_TRUE(ps->isPlaying());
    // By now the effect has played out and returned itself, so the pool counts no spawned
    // instance.
    test::UiTestWorld::RunSeconds(1.5f);
    EXPECT_EQ(plat::ObjectPool::SpawnedCount("EffectGetQuest"), 0);
}

}  // namespace
}  // namespace mh
