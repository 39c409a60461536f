#pragma once
// The retained UI widget tree.
//
// A root Canvas spans the screen in canvas units: its reference resolution
// (portrait 1080 x 1920) scaled to the screen size, matching width and height
// by `matchWidthOrHeight` (0 width, 1 height). Widgets are components on the
// canvas's descendants; each RectTransform places its object inside its
// parent's rect by anchors, pivot, anchored position and size delta (the
// parent's rect is that of the nearest ancestor with a RectTransform, or the
// canvas). Canvas space has its origin at the bottom left, y up.
//
// Drawing order is the hierarchy's: root canvases by sorting order, then
// depth first, a parent before its children and earlier siblings first; the
// last drawn is in front. Hit testing walks the same order from the front.
//
// Pointer input (EventSystem) takes screen points (origin bottom left). A
// press goes to the nearest pointer target (button, input field) at or above
// the front graphic under it; releasing over the same target clicks it. A
// press that moves more than the drag threshold becomes a drag of the nearest
// scroll view instead and clicks nothing.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {

/// A list of callbacks, called in the order they were added.
template <typename... Args>
class UiEvent {
  public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        m_fns.emplace_back(++m_next, std::move(fn));
        return m_next;
    }
    void RemoveListener(int id) {
        std::erase_if(m_fns, [id](const auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { m_fns.clear(); }
    int listenerCount() const { return static_cast<int>(m_fns.size()); }
    /// Calls the listeners as they stood when the call began.
    void Invoke(Args... args) const {
        auto copy = m_fns;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

  private:
    std::vector<std::pair<int, Fn>> m_fns;
    int m_next = 0;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< 0 to 1 of the parent rect
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};    ///< 0 to 1 of this rect
    Vec2 anchoredPosition;     ///< pivot offset from the anchors' reference point
    Vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span

    /// The rect in canvas units.
    Rect rect() const;
    /// Sets the size in canvas units, whatever the anchors.
    void SetSize(Vec2 size);
    /// Stretches over the whole parent rect.
    void Stretch();
};

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    /// The screen in pixels; the reference resolution until the window says otherwise.
    Vec2 screenSize{1080, 1920};

    /// Canvas units per screen pixel inverted: screen = canvas x scaleFactor.
    float scaleFactor() const;
    /// The root canvas's rect, (0, 0) to the screen size in canvas units.
    Rect rect() const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    /// Whether no ancestor holds a canvas.
    bool isRootCanvas() const;
};

/// Fades and gates a subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// A drawn widget.
class Graphic : public Component {
  public:
    Color color = Color::white();
    /// Takes part in hit testing.
    bool raycastTarget = true;
    Rect rect() const;
};

class Image : public Graphic {
  public:
    std::string sprite;                     ///< sprite name; empty draws a plain rect
    std::string type = "Simple";            ///< "Simple", "Sliced" or "Filled"
    std::string fillMethod = "Horizontal";  ///< "Horizontal", "Vertical" or "Radial360"
    float fillAmount = 1;                   ///< 0 to 1, for "Filled"
    bool preserveAspect = false;

    void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 36;
    std::string alignment = "MiddleCenter";  ///< "UpperLeft" ... "LowerRight"
    bool bold = false;
    /// Colour tags ("<color=#RRGGBB>") are drawn as colours; off, the text is
    /// shown exactly as it stands (names and other text from players).
    bool richText = true;
    Text() { raycastTarget = false; }
};

/// A widget that takes pointer presses.
class PointerTarget : public Component {
  public:
    bool interactable = true;
    /// Interactable, active and enabled, and no enclosing group forbids it.
    bool IsInteractable() const;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

class Button : public PointerTarget {
  public:
    UiEvent<> onClick;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;

    /// Clicks the button as a tap would: only when interactable.
    bool Click();
    void OnPointerDown() override { onPointerDown.Invoke(); }
    void OnPointerUp() override { onPointerUp.Invoke(); }
    void OnPointerClick() override { Click(); }
};

class InputField : public PointerTarget {
  public:
    std::string text;
    int characterLimit = 0;  ///< 0: no limit
    Text* textComponent = nullptr;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    bool isFocused() const { return m_focused; }
    /// Replaces the text (cut to the limit) and tells onValueChanged.
    void SetText(std::string value);
    /// Typing: adds to the text while focused.
    void Append(std::string_view chars);
    void Backspace();
    /// Ends editing: unfocuses and tells onEndEdit.
    void Submit();
    void OnPointerClick() override;

  private:
    bool m_focused = false;
};

class ScrollRect : public Component {
  public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  ///< null: this object's own rect
    bool horizontal = false;
    bool vertical = true;
    UiEvent<Vec2> onValueChanged;

    /// 0 to 1 on each axis: x 0 shows the left edge, y 1 shows the top.
    Vec2 normalizedPosition() const { return m_normalized; }
    void SetNormalizedPosition(Vec2 p);
    /// Moves the content with a drag of `delta` canvas units.
    void Drag(Vec2 delta);
    /// The rect the content shows through: nothing outside it is drawn or
    /// takes a tap.
    Rect ViewRect() const;

  private:
    void Apply();
    Vec2 m_normalized{0, 1};
};

/// Arranges the active children of its object from the top left.
class LayoutGroup : public Component {
  public:
    std::string kind = "Vertical";  ///< "Vertical", "Horizontal" or "Grid"
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Vec2 cellSize{100, 100};  ///< Grid: every child's size
    int constraintCount = 0;  ///< Grid: columns; 0 fits as many as the width takes
    /// Grows or shrinks this rect to hold the children (a scroll view's content).
    bool fitContent = false;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

/// Pointer input over the UI. Points are screen pixels, origin bottom left.
class EventSystem {
  public:
    static constexpr float kDragThreshold = 10;  ///< screen pixels a press moves before it drags

    /// The raycast targets under the point, front first.
    static std::vector<Graphic*> RaycastAll(Vec2 screen);
    static bool IsPointerOverUI(Vec2 screen) { return !RaycastAll(screen).empty(); }
    static void PointerDown(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static void PointerUp(Vec2 screen);
    /// A press and release at one point.
    static void Tap(Vec2 screen) {
        PointerDown(screen);
        PointerUp(screen);
    }
    /// The current or last press began over a UI graphic; game input that
    /// follows a gesture (camera pans, room taps) ignores it then.
    static bool GestureBeganOverUI();
    static bool IsPointerDown();
    static void Reset();
    /// Once a frame, after input: the first finger down is the pointer (its
    /// press, moves and release go to PointerDown, PointerMove, PointerUp);
    /// a cancelled touch lets go without a click. The engine calls it.
    static void FollowTouches();

    /// The input field being edited, or null.
    static InputField* FocusedInputField();
    /// Keyboard text for the field being edited (UTF-8); false when none is.
    static bool TypeText(std::string_view chars);
    /// The backspace key for the field being edited.
    static bool TypeBackspace();
    /// The return key: the field being edited ends its edit.
    static bool TypeReturn();
};

/// The component of type T on the object at `path` below `root`.
template <typename T>
T* FindWidget(GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace plat
