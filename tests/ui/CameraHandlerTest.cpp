/*
 * Drives the camera rig with fed touches and direct calls, then checks where the camera ends up,
 * how far it is zoomed and which room or lock was selected. The tests share a fixture: BuildRig
 * sets the screen and makes the camera with its scaler and handler, and a Step lets them start
 * before limits are read. AddRoom places tappable rooms, ScreenOf turns a world point into the
 * pixel to touch, and Drag plays a whole gesture, a frame for each phase. Flights are timed in
 * frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include "app/SceneRegistry.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/Ui.h"
#include "progression/TutorialControl.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "support/WorldFixture.h"
#include "ui/CameraHandler.h"
#include "ui/CameraScaler.h"
#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using plat::Vec2;
using plat::Vec3;

// Does not call Room::OnSelected, so a tap on the room adds to the count and the room's own
// reaction stays out.
struct CountingRoom : Room {
    int selected = 0;
    void OnSelected() override { ++selected; }
};

struct CountingLock : LockRoom {
    int selected = 0;
    void OnSelected() override { ++selected; }
};

/// A bare scene with the camera rig: the camera 50 units above the rig's
/// origin looking straight down, so screen right is +x and screen up is +z.
class CameraHandlerTest : public ::testing::Test {
  protected:
    // The two layers must have their names before AddRoom looks them up. isAppear is static and
    // outlives a test, so TearDown puts it back. The first test also calls SetUp and TearDown
    // itself for each screen shape, so both must bear being repeated.
    void SetUp() override {
        test::ResetGameState();
        plat::LayerMask::Define("Room");
        plat::LayerMask::Define("Lock");
        PlayScene::isAppear = true;
    }
    void TearDown() override {
        PlayScene::isAppear = false;
        plat::Time::SetTimeScale(1);
        plat::Engine::Reset();
    }

    // The default screen has the shape at which the zoom limits are a plain 10 to 85. The
    // components start only when a frame runs, so a test can still wire up more, such as the
    // scaler's canvas, between this call and its first Step.
    CameraHandler* BuildRig(int screenW = 1080, int screenH = 1920) {
        plat::Screen::SetSize(screenW, screenH);
        auto& e = plat::Engine::Get();
        plat::GameObject* rig = e.CreateObject("CameraRig");
        camObj = e.CreateObject("Main Camera", rig->transform());
        camObj->SetTag("MainCamera");
        camObj->transform()->SetLocalPosition({0, 50, -10});  // inside the pan bounds
        camObj->transform()->SetLocalRotation(plat::Quat::Euler(90, 0, 0));
        cam = camObj->AddComponent<plat::Camera>();
        // The upper zoom limit replaces this size once the rig starts, but the shift expected of
        // the Up object still rests on it: 9.6 x 0.09375 = 0.9 at 1080 x 2100.
        cam->orthographicSize = 9.6f;
        scaler = camObj->AddComponent<CameraScaler>();
        handler = camObj->AddComponent<CameraHandler>();
        return handler;
    }

    // The room's box is 2 high about the floor; the lock's, 4 high and centred at height 3, spans
    // 1 to 5 and so lies between the room and the camera. A tap at the room's centre passes
    // through both, so nearness alone cannot explain why an open room is picked before its lock.
    CountingRoom* AddRoom(Vec3 at, bool open) {
        auto& e = plat::Engine::Get();
        plat::GameObject* o = e.CreateObject("Room");
        o->transform()->SetPosition(at);
        o->SetLayer(plat::LayerMask::NameToLayer("Room"));
        o->AddComponent<plat::BoxCollider>()->size = {10, 2, 10};
        auto* room = o->AddComponent<CountingRoom>();
        room->m_isOpen = open;
        plat::GameObject* l = e.CreateObject("Lock", o->transform());
        l->SetLayer(plat::LayerMask::NameToLayer("Lock"));
        l->transform()->SetLocalPosition({0, 3, 0});
        l->AddComponent<plat::BoxCollider>()->size = {4, 4, 4};
        room->m_lock = l->AddComponent<CountingLock>();
        return room;
    }

    void Step(int n = 1) { plat::Engine::Get().Run(n); }
    // Holds only for the camera's present place and size; take the point again after anything that
    // moves or zooms it.
    Vec2 ScreenOf(Vec3 world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// One finger down at `from`, moved through `path`, lifted at the last point.
    void Drag(Vec2 from, std::initializer_list<Vec2> path) {
        // A frame runs after each feed so that the handler meets the phases one at a time. With an
        // empty path the finger lifts where it went down, which makes a plain tap.
        plat::Input::FeedTouch(0, plat::TouchPhase::Began, from);
        Step();
        Vec2 last = from;
        for (Vec2 p : path) {
            plat::Input::FeedTouch(0, plat::TouchPhase::Moved, p);
            Step();
            last = p;
        }
        plat::Input::FeedTouch(0, plat::TouchPhase::Ended, last);
        Step();
    }
    Vec3 Local() const { return camObj->transform()->localPosition(); }
    /// The camera's place over the floor (a flight's arc may change its height).
    Vec2 Flat() const { return {Local().x, Local().z}; }

    plat::GameObject* camObj = nullptr;
    plat::Camera* cam = nullptr;
    CameraScaler* scaler = nullptr;
    CameraHandler* handler = nullptr;
};

// The limits grow with the height over that of a 9:16 screen: 2400 / 1920 = 1.25 turns 10 and 85
// into 12.5 and 106.25. Of the three shapes, only the tallest moves the bars, 100 inward, and only
// 1080 x 2100 lifts the Up object.
TEST_F(CameraHandlerTest, TheZoomLimitsAndTheHudFollowTheScreensShape) {
    struct Case {
        const char* name;
        int w, h;
        float zoomMin, zoomMax, match, barShift, upShift;
    } cases[] = {
        {"1080x2400", 1080, 2400, 12.5f, 106.25f, 0, 100, 0},
        {"1080x1920", 1080, 1920, 10, 85, 1, 0, 0},
        {"1080x2100", 1080, 2100, 10 * 1.09375f, 85 * 1.09375f, 0, 0, 9.6f * 0.09375f},
    };
    for (const auto& c : cases) {
        SetUp();
        BuildRig(c.w, c.h);
        auto& e = plat::Engine::Get();
        plat::GameObject* canvas = e.CreateObject("Canvas");
        scaler->m_Canvas = canvas->AddComponent<plat::Canvas>();
        plat::GameObject* top = e.CreateObject("Top", canvas->transform());
        plat::GameObject* bottom = e.CreateObject("Bottom", canvas->transform());
        plat::GameObject* up = e.CreateObject("Up", canvas->transform());
        for (auto* o : {top, bottom, up}) o->AddComponent<plat::RectTransform>();
        scaler->m_TopBar = {top};
        scaler->m_BotBar = {bottom};
        scaler->m_UpObjects = {up};
        Step();
        EXPECT_NEAR(handler->ZoomBounds[0], c.zoomMin, 1e-3f) << c.name;
        EXPECT_NEAR(handler->ZoomBounds[1], c.zoomMax, 1e-3f) << c.name;
        EXPECT_NEAR(cam->orthographicSize, c.zoomMax, 1e-3f) << c.name;  // starts zoomed out
        EXPECT_EQ(scaler->m_Canvas->matchWidthOrHeight, c.match) << c.name;
        EXPECT_FLOAT_EQ(top->GetComponent<plat::RectTransform>()->anchoredPosition.y, -c.barShift)
            << c.name;
        EXPECT_FLOAT_EQ(bottom->GetComponent<plat::RectTransform>()->anchoredPosition.y, c.barShift)
            << c.name;
        EXPECT_NEAR(up->GetComponent<plat::RectTransform>()->anchoredPosition.y, c.upShift, 1e-3f)
            << c.name;
        TearDown();
    }
}

TEST_F(CameraHandlerTest, ALandscapeWindowStillGivesTheFullZoomRange) {
    // The window draws the world in a portrait view whatever its own shape;
    // a 1920 x 1080 screen as such would cut the limits to a third.
    plat::Rect view = plat::Screen::FitPortrait(1920, 1080);
    // The casts drop any fraction of a pixel, so the view may be slightly off 9:16; the tolerances
    // below leave room for that.
    BuildRig(static_cast<int>(view.width), static_cast<int>(view.height));
    Step();
    EXPECT_NEAR(handler->ZoomBounds[0], 10, 0.02f);
    EXPECT_NEAR(handler->ZoomBounds[1], 85, 0.1f);
}

TEST_F(CameraHandlerTest, FifteenPixelsIsATapAndTwentyFiveAPan) {
    BuildRig();
    Step();
    CountingRoom* room = AddRoom({0, 0, 0}, true);
    const Vec2 centre = ScreenOf({0, 0, 0});

    Drag(centre, {{centre.x + 15, centre.y}});
    EXPECT_EQ(room->selected, 1);
    EXPECT_FLOAT_EQ(Local().x, 0);

    handler->OnCanTouch();  // ends the look at the room, which took the touch
    cam->orthographicSize = 85;
    camObj->transform()->SetLocalPosition({0, 50, -10});
    Drag({100, 300}, {{125, 300}});
    EXPECT_EQ(room->selected, 1);
    EXPECT_FLOAT_EQ(Local().x, 0);  // the swipe began; its first step is still

    // Once swiping, 20 more pixels to the right pan the view left:
    // 20 / 1080 of the view x size 85 / (85 / 25).
    plat::Input::FeedTouch(0, plat::TouchPhase::Began, {100, 300});
    // Fed by hand, since Drag would lift the finger before m_isSwipe could be read.
    Step();
    plat::Input::FeedTouch(0, plat::TouchPhase::Moved, {125, 300});
    Step();
    EXPECT_TRUE(handler->m_isSwipe);
    plat::Input::FeedTouch(0, plat::TouchPhase::Moved, {145, 300});
    Step();
    // The size of 85 cancels out and leaves about 0.46 units, negative because the view goes
    // against the finger.
    EXPECT_NEAR(Local().x, -20.f / 1080 * 25, 1e-4f);
    EXPECT_NEAR(Local().z, -10, 1e-5f);
    plat::Input::FeedTouch(0, plat::TouchPhase::Ended, {145, 300});
    Step();
    EXPECT_EQ(room->selected, 1);
    EXPECT_FALSE(handler->m_isSwipe);
}

// The expected counts add up over the cases, so a row differs from the one before only by what its
// own tap selected: the open room, the closed room's lock, the lock of the room without a
// collider, and finally nothing.
TEST_F(CameraHandlerTest, ATapPicksTheRoomUnderTheFingerElseItsLock) {
    BuildRig();
    Step();
    CountingRoom* open = AddRoom({-25, 0, 0}, true);
    CountingRoom* closed = AddRoom({0, 0, 0}, false);
    CountingRoom* bare = AddRoom({25, 0, 0}, false);
    bare->GetComponent<plat::BoxCollider>()->SetEnabled(false);  // only its lock is tappable

    struct Case {
        Vec3 at;
        int open, closed, closedLock, bareRoom, bareLock;
    } cases[] = {
        {{-25, 0, 0}, 1, 0, 0, 0, 0},
        {{0, 0, 0}, 1, 0, 1, 0, 0},
        {{25, 0, 0}, 1, 0, 1, 0, 1},
        {{0, 0, 30}, 1, 0, 1, 0, 1},  // bare ground
    };
    for (const auto& c : cases) {
        handler->OnCanTouch();  // ends the last look at a room
        // Taken anew for each case, because the look that a selection started may have moved the
        // camera.
        Vec2 p = ScreenOf(c.at);
        Drag(p, {});
        EXPECT_EQ(open->selected, c.open);
        EXPECT_EQ(closed->selected, c.closed);
        EXPECT_EQ(static_cast<CountingLock*>(closed->m_lock.get())->selected, c.closedLock);
        EXPECT_EQ(bare->selected, c.bareRoom);
        EXPECT_EQ(static_cast<CountingLock*>(bare->m_lock.get())->selected, c.bareLock);
    }
}

TEST_F(CameraHandlerTest, NoGestureRunsWhileTouchIsOffOrItBeganOverUI) {
    BuildRig();
    Step();
    CountingRoom* room = AddRoom({0, 0, 0}, true);
    const Vec2 centre = ScreenOf({0, 0, 0});
    handler->m_CanTouch = false;
    Drag(centre, {});
    EXPECT_EQ(room->selected, 0);

    handler->m_CanTouch = true;
    // Covers just the row of pixels the tap lands on. The exact comparison of floats holds because
    // Drag feeds the very same value.
    plat::Input::SetOverUIQuery([centre](Vec2 p) { return p.y == centre.y; });
    Drag(centre, {});
    EXPECT_EQ(room->selected, 0);
    plat::Input::SetOverUIQuery(nullptr);
    Drag(centre, {});
    EXPECT_EQ(room->selected, 1);
}

// At size 45 the bounds are x -30 to 25 and z -38 to 16. Without the extra 20 units, x -10 to 5
// and z -18 to -4 remain at the widest zoom, so the rig's start at (0, -10) is inside even then.
// The last case is within bounds and must come back unchanged.
TEST_F(CameraHandlerTest, PanBoundsWidenAsTheCameraZoomsIn) {
    BuildRig();
    Step();
    cam->orthographicSize = 45;  // limits 10 to 85: 20 units more each way
    struct Case {
        Vec3 from, to;
    } cases[] = {
        {{-100, 50, 100}, {-30, 50, 16}},
        {{100, 50, -100}, {25, 50, -38}},
        {{0, 50, -10}, {0, 50, -10}},
    };
    for (const auto& c : cases) {
        camObj->transform()->SetLocalPosition(c.from);
        handler->LimitMove();
        EXPECT_EQ(Local(), c.to);
    }
}

TEST_F(CameraHandlerTest, APinchZoomsWithinTheLimits) {
    BuildRig();
    Step();
    auto pinch = [&](float from, float to) {
        plat::Input::FeedTouch(1, plat::TouchPhase::Began, {500 - from / 2, 900});
        plat::Input::FeedTouch(2, plat::TouchPhase::Began, {500 + from / 2, 900});
        Step();
        plat::Input::FeedTouch(1, plat::TouchPhase::Moved, {500 - to / 2, 900});
        plat::Input::FeedTouch(2, plat::TouchPhase::Moved, {500 + to / 2, 900});
        Step();
        plat::Input::FeedTouch(1, plat::TouchPhase::Ended, {500 - to / 2, 900});
        plat::Input::FeedTouch(2, plat::TouchPhase::Ended, {500 + to / 2, 900});
        Step(2);
    };
    pinch(200, 400);  // 200 pixels apart more: 20 units closer
    EXPECT_NEAR(cam->orthographicSize, 65, 1e-4f);
    // Goes on from 65: 1000 pixels would take off 100 units, so the size stops at 10. The next
    // pinch closes by 1100 pixels, which would add 110, and stops at 85.
    pinch(200, 1200);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
    pinch(1200, 100);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 85);
}

TEST_F(CameraHandlerTest, ALookAtDuringAnEventLookIsIgnored) {
    BuildRig();
    Step();
    handler->LookAtTarget({30, 0, 20}, 40, true, false, 0, 1);
    handler->LookAtTarget({-30, 0, -20}, 60, false, false, 0, 1);
    Step(70);
    // Only the target's x and z are used; the camera ends at its own height of 50. The size of 40,
    // not 60, shows that the second look was dropped and not queued.
    EXPECT_EQ(Local(), (Vec3{30, 50, 20}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 40);
    EXPECT_FALSE(handler->m_isEvent);
    handler->LookAtTarget({-30, 0, -20}, 60, false, false, 0, 1);
    Step(70);
    EXPECT_EQ(Local(), (Vec3{-30, 50, -20}));
}

TEST_F(CameraHandlerTest, APopupThatStopsAnEventLookFreesLaterLookAts) {
    // A popup resets the pan; without a tutorial in the scene that stops
    // every camera routine, the event look among them.
    BuildRig();
    Step();
    handler->LookAtTarget({30, 0, 20}, 40, true, false, 0, 1);
    Step(10);
    handler->OnResetpan();
    // The flag has to fall together with the routine: a stopped look can no longer clear it, and
    // while it stands later looks are ignored.
    EXPECT_FALSE(handler->m_isEvent);
    handler->LookAtTarget({-30, 0, -20}, 60, false, false, 0, 1);
    Step(70);
    EXPECT_EQ(Flat(), (Vec2{-30, -20}));

    // With a tutorial the reset leaves the event look running, and it still
    // holds off others until it ends.
    plat::Engine::Get().CreateObject("Tutorial")->AddComponent<TutorialControl>();
    handler->LookAtTarget({30, 0, 20}, 40, true, false, 0, 1);
    Step(10);
    handler->OnResetpan();
    EXPECT_TRUE(handler->m_isEvent);
    handler->LookAtTarget({0, 0, 0}, 60, false, false, 0, 1);
    Step(70);
    EXPECT_EQ(Flat(), (Vec2{30, 20}));
}

// In scaled time the flight at double speed would end after about 30 frames, so equal counts show
// that it runs on real time. The second flight is also longer, 40 units against about 22, and must
// still take as many frames: the duration is fixed, not the pace.
TEST_F(CameraHandlerTest, ALookAtTakesItsTimeInRealSecondsAtAnyGameSpeed) {
    PlayScene::isAppear = false;  // the clock stays still; the camera flies all the same
    BuildRig();
    auto* gm = plat::Engine::Get().CreateObject("GameManager")->AddComponent<GameManager>();
    Step();
    int framesAtNormalSpeed = 0;
    for (float speed : {1.f, 2.f}) {
        plat::Time::SetTimeScale(speed);
        gm->m_CurrentTimeScale = speed;
        const Vec3 target = speed == 1 ? Vec3{20, 0, 0} : Vec3{-20, 0, 0};
        handler->LookAtTarget(target, 40, false, false, 0, 1);
        int frames = 1;
        while (handler->RunningCoroutines() > 0 && frames < 500) {
            Step();
            ++frames;
        }
        EXPECT_NEAR(frames, 60, 3) << "speed " << speed;  // 1 s at 60 frames a second
        if (speed == 1) framesAtNormalSpeed = frames;
        EXPECT_EQ(frames, framesAtNormalSpeed);
        EXPECT_EQ(Flat(), (Vec2{target.x, 0}));
    }
}

TEST_F(CameraHandlerTest, ASwipeCoastsOnWhileTheMainMenuShows) {
    BuildRig();
    RegisterGameComponents();
    plat::SceneFile::Instantiate("PlayCanvas", *plat::Engine::Get().activeScene());
    PlayScene::isAppear = true;                      // a new play canvas starts unshown
    PlayScene::Find()->m_Loading->SetActive(false);  // as the world's showing does
    Step();
    ASSERT_TRUE(UIManager::Instance()->IsIdle());
    // The first 30 pixels begin the swipe without moving the camera; the next 30 pan it. The
    // finger goes right, so x falls, and coasting must lower it further.
    Drag({500, 900}, {{530, 900}, {560, 900}});
    const float afterDrag = Local().x;
    Step(30);
    EXPECT_LT(Local().x, afterDrag);  // kept moving the same way
    Step(200);
    const float coasted = Local().x;
    Step(30);
    EXPECT_FLOAT_EQ(Local().x, coasted);  // and stopped
}

}  // namespace
}  // namespace mh
