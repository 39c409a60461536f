/*
 * Builds small widget trees under a 1080 x 1920 canvas and checks their layout, pointer hits,
 * scrolling and text entry, then checks separately how a key release reaches a component. A UI
 * test creates objects through the global engine, feeds pointer positions to the static
 * EventSystem, and reads back rects or counters that listeners raise. None of the UI tests steps a
 * frame, so layout and events have to answer within the call itself. Engine, EventSystem and Input
 * are process-wide, so the tests reset the ones they rely on.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Ui.h"

namespace plat {
namespace {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        EventSystem::Reset();
        root = Engine::Get().CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }
    void TearDown() override {
        EventSystem::Reset();
        Engine::Reset();
    }
    /// A widget at `pos` (its centre, canvas units, the parent's centre as
    /// the anchor) of `size`.
    GameObject* Widget(std::string name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o =
            Engine::Get().CreateObject(std::move(name), (parent ? parent : root)->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return o;
    }
    Button* AddButton(GameObject* o, int* clicks) {
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter has to outlive the last tap. Several
        // buttons may share one counter, as the scroll items do.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, RectsFollowAnchorsPivotAndTheCanvasScale) {
    EXPECT_EQ(root->GetComponent<RectTransform>()->rect().size(), Vec2(1080, 1920));
    GameObject* bar = Widget("Bar", {0, -100}, {0, 200});
    auto* r = bar->GetComponent<RectTransform>();
    // With both anchors on the parent's top edge, the width is 1080 + 0 and the pivot sits at y =
    // 1920 - 100 = 1820. The pivot at the bottom makes 1820 the rect's lower edge.
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 0};
    Rect bar_rect = r->rect();
    EXPECT_FLOAT_EQ(bar_rect.x, 0);
    EXPECT_FLOAT_EQ(bar_rect.width, 1080);
    EXPECT_FLOAT_EQ(bar_rect.y, 1820);
    EXPECT_FLOAT_EQ(bar_rect.height, 200);
    GameObject* icon = Widget("Icon", {10, 0}, {50, 50}, bar);
    // The bar's centre is (540, 1820 + 100), and the icon's offset of 10 gives (550, 1920).
    EXPECT_EQ(icon->GetComponent<RectTransform>()->rect().center(), Vec2(550, 1920));

    // A screen of half the width and height keeps 1080 x 1920 canvas units.
    canvas->screenSize = {540, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->ScreenToCanvas({270, 480}), Vec2(540, 960));
}

TEST_F(UiTest, TheFrontWidgetTakesTheTap) {
    int back = 0, front = 0;
    AddButton(Widget("Back", {0, 0}, {400, 400}), &back);
    Button* f = AddButton(Widget("Front", {100, 0}, {400, 400}), &front);
    // Front covers x from 440 to 840 and Back from 340 to 740, so 690 hits both and 390 hits only
    // Back.
    EventSystem::Tap({540 + 150, 960});  // inside both
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    EXPECT_TRUE(EventSystem::GestureBeganOverUI());
    EventSystem::Tap({540 - 150, 960});  // only the back one
    EXPECT_EQ(back, 1);
    // A label in front of a button still clicks the button under it.
    GameObject* label = Widget("Label", {0, 0}, {100, 100}, f->gameObject());
    label->AddComponent<Text>()->raycastTarget = true;
    EventSystem::Tap({540 + 100, 960});
    EXPECT_EQ(front, 2);
    // Nothing under the pointer: the gesture is the game's.
    EventSystem::Tap({10, 10});
    EXPECT_FALSE(EventSystem::GestureBeganOverUI());
    EXPECT_EQ(back + front, 3);
}

TEST_F(UiTest, HiddenBlockedAndNonInteractableWidgetsTakeNoClick) {
    int back = 0, front = 0;
    AddButton(Widget("Back", {0, 0}, {400, 400}), &back);
    Button* f = AddButton(Widget("Front", {0, 0}, {400, 400}), &front);
    f->interactable = false;
    EventSystem::Tap({540, 960});
    EXPECT_EQ(front + back, 0);  // the front one swallows the tap
    EXPECT_FALSE(f->Click());

    f->interactable = true;
    f->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EventSystem::Tap({540, 960});
    EXPECT_EQ(back, 1);
    // Blocking is restored before the object is hidden, so the second click on Back can only come
    // from the inactive object being passed over.
    f->gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    f->gameObject()->SetActive(false);
    EventSystem::Tap({540, 960});
    EXPECT_EQ(back, 2);
    EXPECT_EQ(front, 0);
}

TEST_F(UiTest, AClickNeedsThePressAndReleaseOnTheSameButton) {
    int a = 0, b = 0, downs = 0, ups = 0;
    Button* ba = AddButton(Widget("A", {-300, 0}, {200, 200}), &a);
    AddButton(Widget("B", {300, 0}, {200, 200}), &b);
    ba->onPointerDown.AddListener([&] { ++downs; });
    ba->onPointerUp.AddListener([&] { ++ups; });
    EventSystem::PointerDown({240, 960});
    EXPECT_TRUE(EventSystem::IsPointerDown());
    // A covers x from 140 to 340 and B from 740 to 940. A still gets its pointer-up although the
    // release lands on B, so its down and up stay paired.
    EventSystem::PointerUp({840, 960});
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(EventSystem::IsPointerDown());
}

TEST_F(UiTest, ScrollViewsMoveTheirContentByNormalisedPositionAndDrag) {
    GameObject* view = Widget("View", {0, 0}, {400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Widget("Content", {0, 0}, {400, 100}, view);
    auto* cr = content->GetComponent<RectTransform>();
    // The content hangs by its top edge from the view's top edge, so the height that fitContent
    // gives it extends downwards.
    cr->anchorMin = cr->anchorMax = {0.5f, 1};
    cr->pivot = {0.5f, 1};
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->spacing = 10;
    layout->fitContent = true;
    int clicks = 0;
    for (int i = 0; i < 5; ++i)
        AddButton(Widget("Item" + std::to_string(i), {}, {400, 200}, content), &clicks);
    layout->Rebuild();
    EXPECT_FLOAT_EQ(cr->rect().height, 5 * 200 + 4 * 10);
    EXPECT_FLOAT_EQ(FindWidget<RectTransform>(content, "Item1")->rect().y,
                    cr->rect().max().y - 210 - 200);

    scroll->content = cr;
    scroll->SetNormalizedPosition({0, 1});  // top
    const float viewTop = view->GetComponent<RectTransform>()->rect().max().y;
    EXPECT_FLOAT_EQ(cr->rect().max().y, viewTop);
    scroll->SetNormalizedPosition({0, 0});  // bottom
    EXPECT_FLOAT_EQ(cr->rect().y, view->GetComponent<RectTransform>()->rect().y);
    // A position out of range is clamped to 1, which also leaves the content at the top for the
    // drag below.
    scroll->SetNormalizedPosition({0, 3});
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);

    // A press that moves past the threshold scrolls and clicks nothing.
    EventSystem::PointerDown({540, 960});
    EventSystem::PointerMove({540, 1010});
    EventSystem::PointerUp({540, 1060});
    EXPECT_EQ(clicks, 0);
    // The scroll range is 1040 - 400 = 640, so 100 units upwards take the position from 1 to
    // 0.84375. The whole way from press to release counts, including the last 50 units, which only
    // PointerUp reports.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 100.0f / (1040 - 400), 1e-4);

    // Only what shows through the view takes a tap: at the top, the third
    // item lies below the view, though its button is there.
    scroll->SetNormalizedPosition({0, 1});
    // With the content's top at 1160, this item spans y from 540 to 740, while the view ends at
    // 760.
    const Rect third = FindWidget<RectTransform>(content, "Item2")->rect();
    const Vec2 below = {third.center().x, third.center().y};  // canvas = screen at 1080 x 1920
    ASSERT_LT(below.y, view->GetComponent<RectTransform>()->rect().y);
    EventSystem::Tap(below);
    EXPECT_EQ(clicks, 0);
    EventSystem::Tap({540, viewTop - 100});  // the first item, in the view
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InputFieldsCutToTheirLimitAndEndEditingOnAPressElsewhere) {
    GameObject* o = Widget("Name", {0, 0}, {400, 100});
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    field->characterLimit = 4;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    field->Append("ignored");  // not focused yet
    EXPECT_EQ(field->text, "");
    EventSystem::Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    field->Append("Zoë");
    field->Append("xyz");
    // The limit counts characters, not bytes: "Zoë" is three characters but four bytes in UTF-8,
    // so "x" still fits and "yz" is dropped.
    EXPECT_EQ(field->text, "Zoëx");
    field->Backspace();
    EXPECT_EQ(field->text, "Zoë");
    EventSystem::Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "Zoë");
}

TEST(InputTest, AKeyReleaseShowsDuringExactlyTheNextFrame) {
    Engine::Reset();
    Input::Reset();
    int seenUp = 0, seenHeld = 0;
    GameObject* o = Engine::Get().CreateObject("Probe");
    struct Probe : Component {
        int* up;
        int* held;
        void Update() override {
            if (Input::GetKeyUp(KeyCode::Escape)) ++*up;
            if (Input::GetKey(KeyCode::Escape)) ++*held;
        }
    };
    auto* p = o->AddComponent<Probe>();
    // Probe is created without arguments, so its pointers are filled in here, before the first
    // frame's Update can write through them.
    p->up = &seenUp;
    p->held = &seenHeld;
    Input::PressKey(KeyCode::Escape);
    Engine::Get().Run(3);
    Input::ReleaseKey(KeyCode::Escape);
    Engine::Get().Run(3);
    // The release falls between frames: frames 1 to 3 see the key held, frame 4 sees only the
    // release, and frames 5 and 6 see neither.
    EXPECT_EQ(seenHeld, 3);
    EXPECT_EQ(seenUp, 1);
    Input::Reset();
    Engine::Reset();
}

}  // namespace
}  // namespace plat
