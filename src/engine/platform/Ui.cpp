/*
 * Computes widget rects from anchors, runs the button, text field, scroll and layout widgets, and
 * turns screen points into presses, drags and clicks. Rects are worked out on demand: a widget's
 * rect asks for its parent's, up to the root canvas, so nothing is cached and a changed anchor
 * shows at the next query. Hit testing gathers a canvas's graphics in drawing order and reads them
 * from the back of the list. A press goes from PointerDown through PointerMove to PointerUp, which
 * share one static record of the press. FollowTouches feeds them from one finger, and typed text
 * goes to the focused input field.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace plat {
namespace {

/// The rect an object's children are placed in when it has no RectTransform
/// of its own: its nearest ancestor's, or the root canvas's.
Rect ParentRectOf(const GameObject* o) {
    for (const Transform* t = o->transform()->parent(); t; t = t->parent()) {
        // The canvas test comes first: a root canvas's rect follows from the screen size, so a
        // RectTransform on the same object has no say.
        const GameObject* p = t->gameObject();
        if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
        if (auto* r = p->GetComponent<RectTransform>()) return r->rect();
    }
    return {};
}

Rect OwnRectOf(const GameObject* o) {
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    if (auto* r = o->GetComponent<RectTransform>()) return r->rect();
    return ParentRectOf(o);
}

template <typename T>
T* InSelfOrParents(GameObject* o) {
    for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

/// A graphic and the rect it takes taps in: the view of the scroll views
/// around it (everywhere when none).
struct Clipped {
    Graphic* graphic;
    // Meaningful only while clipped is true; otherwise it is left empty and must not be tested.
    Rect clip;
    bool clipped;
};

// Rects that do not overlap give zero size instead of a negative one: x spans 0 to 100 and 150 to
// 200 give x0 = 150, x1 = 100 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Appends in drawing order, parent before children. An inactive object, or an enabled group that
// does not block raycasts, drops its whole subtree. The clip is passed by value, so narrowing it
// for one branch leaves the siblings' clip alone.
void CollectGraphics(GameObject* o, std::vector<Clipped>& out, Rect clip = {},
                     bool clipped = false) {
    if (!o->activeSelf()) return;
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
    for (Graphic* g : o->GetComponents<Graphic>()) out.push_back({g, clip, clipped});
    // Done after the object's own graphics are added, so a scroll view's background is held to the
    // outer clip and its descendants to the view as well. Nested views intersect.
    if (auto* s = o->GetComponent<ScrollRect>(); s && s->enabled()) {
        clip = clipped ? Intersect(clip, s->ViewRect()) : s->ViewRect();
        clipped = true;
    }
    for (Transform* c : o->transform()->children())
        CollectGraphics(c->gameObject(), out, clip, clipped);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per code
// point.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

/// The first `count` code points of `s`.
std::string Utf8Prefix(const std::string& s, size_t count) {
    size_t n = 0;
    // Stops at the lead byte of the code point after the wanted ones, so a character is never
    // split. For "aéb" and count 2 the cut falls at byte 3, keeping "a" and both bytes of "é".
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == count)
            return s.substr(0, i);
    return s;
}

/// The finger that is the pointer, -1 when none is down.
int& Pointer() {
    static int finger = -1;
    return finger;
}

// The current or last press. PointerUp clears just the down flag, so overUI still answers for the
// gesture after the finger has lifted.
struct PointerState {
    bool down = false;
    bool overUI = false;
    bool dragging = false;
    Vec2 downAt, lastAt;
    Ref<PointerTarget> pressed;
    Ref<ScrollRect> scroll;
};

PointerState& P() {
    static PointerState s;
    return s;
}

float ScaleOf(const Component* c) {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* cv = t->gameObject()->GetComponent<Canvas>(); cv && cv->isRootCanvas())
            return cv->scaleFactor();
    return 1;
}

}  // namespace

// ---- rects ---------------------------------------------------------------------

Rect RectTransform::rect() const {
    // Example: in a 1000 x 2000 parent at the origin, anchors (0, 0.5) to (1, 0.5), pivot (0.5,
    // 0.5), sizeDelta (-100, 80) and anchoredPosition (0, 10) give size 900 x 80, the pivot at
    // (500, 1010) and the lower left corner at (50, 970).
    if (auto* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    Rect p = ParentRectOf(gameObject());
    Vec2 aMin = p.min() + Vec2::Scale(anchorMin, p.size());
    Vec2 aMax = p.min() + Vec2::Scale(anchorMax, p.size());
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotAt = aMin + Vec2::Scale(aMax - aMin, pivot) + anchoredPosition;
    Vec2 lo = pivotAt - Vec2::Scale(size, pivot);
    return {lo.x, lo.y, size.x, size.y};
}

// Solves rect() for sizeDelta by taking off the anchors' span. The parent is measured now: with
// anchors apart, a later change of the parent's size changes this one too.
void RectTransform::SetSize(Vec2 size) {
    Rect p = ParentRectOf(gameObject());
    sizeDelta = size - Vec2::Scale(anchorMax - anchorMin, p.size());
}

// The pivot can stay as it is: with the size equal to the anchors' span its terms cancel out in
// rect().
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

float Canvas::scaleFactor() const {
    // Keeps zero and negative sizes out of the division and the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0)
        return 1;
    // Blending logarithms gives a geometric mean: a screen twice the reference width and equal in
    // height gives lw = 1, lh = 0 and, at match 0.5, a scale of 2^0.5, about 1.41.
    float lw = std::log2(screenSize.x / referenceResolution.x);
    float lh = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Rect Canvas::rect() const {
    float s = scaleFactor();
    return {0, 0, screenSize.x / s, screenSize.y / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Rect Graphic::rect() const {
    return OwnRectOf(gameObject());
}

// ---- widgets -------------------------------------------------------------------

bool PointerTarget::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk goes on to the top, so an inner group cannot lift a ban set by an outer one.
    // Disabled groups do not count.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0 && Utf8Length(value) > static_cast<size_t>(characterLimit))
        value = Utf8Prefix(value, static_cast<size_t>(characterLimit));
    // Written even when the value is unchanged, so the shown text is brought back in line with the
    // field.
    if (textComponent) textComponent->text = value;
    if (value == text) return;
    // Stored before the event, so listeners that read the field see the new text.
    text = std::move(value);
    onValueChanged.Invoke(text);
}

void InputField::Append(std::string_view chars) {
    if (m_focused && IsInteractable()) SetText(text + std::string(chars));
}

void InputField::Backspace() {
    if (!m_focused || text.empty()) return;
    // Counted in code points, so one press removes a whole multi-byte character.
    size_t len = Utf8Length(text);
    SetText(Utf8Prefix(text, len - 1));
}

void InputField::Submit() {
    if (!m_focused) return;
    // Focus goes first: a listener that calls Submit again returns at once and does not end the
    // edit twice.
    m_focused = false;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick() {
    if (IsInteractable()) m_focused = true;
}

Rect ScrollRect::ViewRect() const {
    return viewport ? viewport->rect() : OwnRectOf(gameObject());
}

void ScrollRect::Apply() {
    if (!content) return;
    // Works from where the content lies now, so it can be repeated without drift. Content smaller
    // than the view has nothing hidden and is held at the left or top edge.
    Rect view = ViewRect(), c = content->rect();
    float hiddenX = std::max(0.0f, c.width - view.width);
    float hiddenY = std::max(0.0f, c.height - view.height);
    Vec2 move;
    // x 0 puts the content's left edge on the view's; y 1 puts the tops together.
    if (horizontal) move.x = (view.x - hiddenX * m_normalized.x) - c.x;
    if (vertical) {
        // With a view 500 high at y 0 and content 800 high, 300 are hidden: y = 1 puts the
        // content's top at 500, y = 0 at 800, which brings its bottom to the view's.
        float top = view.y + view.height + hiddenY * (1 - m_normalized.y);
        move.y = top - (c.y + c.height);
    }
    content->anchoredPosition = content->anchoredPosition + move;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    p = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    m_normalized = p;
    // The content moves before listeners hear of it. They are told on every call, even when the
    // clamped position is the same.
    Apply();
    onValueChanged.Invoke(p);
}

void ScrollRect::Drag(Vec2 delta) {
    if (!content) return;
    Rect view = ViewRect(), c = content->rect();
    float hiddenX = c.width - view.width, hiddenY = c.height - view.height;
    Vec2 n = m_normalized;
    // Subtracting makes the content follow the finger: with 300 units hidden, a drag of 30 up
    // takes y from 1 to 0.9, and Apply then sets the top 30 higher. The test on the hidden size
    // also avoids dividing by zero.
    if (horizontal && hiddenX > 0) n.x -= delta.x / hiddenX;
    if (vertical && hiddenY > 0) n.y -= delta.y / hiddenY;
    SetNormalizedPosition(n);
}

// Takes the children's sizes, places them by their top left corners, fits its own rect if asked,
// then converts the corners to anchored positions.
void LayoutGroup::Rebuild() {
    std::vector<RectTransform*> kids;
    for (Transform* t : transform()->children())
        if (t->gameObject()->activeSelf())
            if (auto* r = t->gameObject()->GetComponent<RectTransform>()) kids.push_back(r);
    // Children hang from the top-left corner, keeping their current size.
    std::vector<Vec2> sizes;
    for (RectTransform* k : kids) {
        // The size must be read before the anchors change, since rect() depends on them. With both
        // anchors on one point the span is zero and sizeDelta is the whole size.
        Vec2 size = kind == "Grid" ? cellSize : k->rect().size();
        sizes.push_back(size);
        k->anchorMin = k->anchorMax = {0, 1};
        k->sizeDelta = size;
    }
    const Rect own = OwnRectOf(gameObject());
    int cols = 1;
    if (kind == "Grid") {
        // n columns have n - 1 gaps, so one spacing is added to the width before dividing: width
        // 340, cells 100 and spacing 20 give 360 / 120 = 3. At least 1 keeps the remainder below
        // from dividing by zero.
        cols =
            constraintCount > 0
                ? constraintCount
                : std::max(1, static_cast<int>((own.width - paddingLeft - paddingRight + spacing) /
                                               (cellSize.x + spacing)));
    }
    // Top left corners, measured right and down from this rect's top left, padding included.
    std::vector<Vec2> at(kids.size());
    float extentX = paddingLeft, extentY = paddingTop;
    float x = paddingLeft, y = paddingTop;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (kind == "Horizontal") {
            at[i] = {x, paddingTop};
            x += sizes[i].x + spacing;
            extentX = x - spacing;
            extentY = std::max(extentY, paddingTop + sizes[i].y);
        } else if (kind == "Grid") {
            int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            at[i] = {paddingLeft + col * (cellSize.x + spacing),
                     paddingTop + row * (cellSize.y + spacing)};
            extentX = std::max(extentX, at[i].x + cellSize.x);
            extentY = std::max(extentY, at[i].y + cellSize.y);
        } else {
            at[i] = {paddingLeft, y};
            y += sizes[i].y + spacing;
            // Takes off the gap after the last child. Three children 50 high with spacing 10 and
            // top padding 5 end at 175.
            extentY = y - spacing;
            extentX = std::max(extentX, paddingLeft + sizes[i].x);
        }
    }
    if (fitContent)
        if (auto* self = GetComponent<RectTransform>()) {
            // Only the axis the children run along is fitted; the other keeps its size. With no
            // children the extent is the leading padding, so the paddings alone remain.
            Vec2 size = own.size();
            if (kind == "Vertical" || kind == "Grid") size.y = extentY + paddingBottom;
            if (kind == "Horizontal") size.x = extentX + paddingRight;
            self->SetSize(size);
        }
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        // Moves from the corner to the pivot and flips y, as canvas y points up: a 100 x 50 child
        // at (10, 20) with a centred pivot gets (60, -45).
        k->anchoredPosition = {at[i].x + sizes[i].x * k->pivot.x,
                               -(at[i].y + sizes[i].y * (1 - k->pivot.y))};
    }
}

// ---- pointer input ---------------------------------------------------------------

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<Canvas*> roots;
    for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Front first: higher sorting order, then the one drawn later.
    std::reverse(roots.begin(), roots.end());
    // The sort must be stable, or canvases of equal order would lose the reversed sequence made
    // above.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    std::vector<Graphic*> hits;
    for (Canvas* c : roots) {
        Vec2 p = c->ScreenToCanvas(screen);
        std::vector<Clipped> drawn;
        CollectGraphics(c->gameObject(), drawn);
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            Graphic* g = it->graphic;
            if (g->raycastTarget && g->isActiveAndEnabled() && g->rect().Contains(p) &&
                (!it->clipped || it->clip.Contains(p)))
                hits.push_back(g);
        }
    }
    return hits;
}

void EventSystem::PointerDown(Vec2 screen) {
    PointerState& s = P();
    auto hits = RaycastAll(screen);
    s = PointerState{};
    s.down = true;
    s.downAt = s.lastAt = screen;
    s.overUI = !hits.empty();
    PointerTarget* target =
        hits.empty() ? nullptr : InSelfOrParents<PointerTarget>(hits[0]->gameObject());
    // Runs before the return for an empty hit list, so a press on bare screen also ends an edit.
    // Pressing the focused field itself keeps it focused.
    for (InputField* f : Engine::Get().FindObjectsOfType<InputField>())
        if (f->isFocused() && f != target) f->Submit();
    if (hits.empty()) return;
    s.pressed = target;
    s.scroll = InSelfOrParents<ScrollRect>(hits[0]->gameObject());
    if (target && target->IsInteractable()) target->OnPointerDown();
}

void EventSystem::PointerMove(Vec2 screen) {
    PointerState& s = P();
    if (!s.down) return;
    Vec2 moved = screen - s.downAt;
    // Without a scroll view around it a press never becomes a drag, and may still click however
    // far it strayed. Once begun, a drag lasts until release, even if the finger comes back.
    if (!s.dragging && s.scroll && std::hypot(moved.x, moved.y) > kDragThreshold) s.dragging = true;
    if (s.dragging && s.scroll) s.scroll->Drag((screen - s.lastAt) / ScaleOf(s.scroll.get()));
    s.lastAt = screen;
}

void EventSystem::PointerUp(Vec2 screen) {
    PointerState& s = P();
    if (!s.down) return;
    // The release point counts as a last move, so a jump past the threshold in the final step
    // still turns the press into a drag.
    PointerMove(screen);
    s.down = false;
    PointerTarget* pressed = s.pressed.get();
    if (!pressed) return;
    // Sent after a drag or a release elsewhere too, so a target that was told of the press also
    // hears of its end.
    if (pressed->IsInteractable()) pressed->OnPointerUp();
    if (s.dragging) return;
    auto hits = RaycastAll(screen);
    PointerTarget* under =
        hits.empty() ? nullptr : InSelfOrParents<PointerTarget>(hits[0]->gameObject());
    // Asked again because OnPointerUp listeners may have disabled the target.
    if (under == pressed && pressed->IsInteractable()) pressed->OnPointerClick();
}

bool EventSystem::GestureBeganOverUI() {
    return P().overUI;
}

bool EventSystem::IsPointerDown() {
    return P().down;
}

void EventSystem::Reset() {
    P() = PointerState{};
    // A finger left recorded here would make FollowTouches ignore new touches.
    Pointer() = -1;
}

void EventSystem::FollowTouches() {
    int& finger = Pointer();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // Taken at its beginning only: a second finger already down is not adopted when the first
        // lifts.
        if (finger < 0 && t.phase == TouchPhase::Began) {
            finger = t.fingerId;
            PointerDown(t.position);
            continue;
        }
        if (t.fingerId != finger) continue;
        switch (t.phase) {
            case TouchPhase::Moved:
                PointerMove(t.position);
                break;
            case TouchPhase::Ended:
                PointerUp(t.position);
                finger = -1;
                break;
            case TouchPhase::Canceled: {
                // Let go without a click, but remember where the gesture began.
                const bool over = P().overUI;
                // Drops the pressed target and scroll view, so no OnPointerUp is sent either.
                P() = PointerState{};
                P().overUI = over;
                finger = -1;
                break;
            }
            default:
                break;
        }
    }
}

// A focused field that is not interactable is passed over but keeps its focus.
InputField* EventSystem::FocusedInputField() {
    for (InputField* f : Engine::Get().FindObjectsOfType<InputField>())
        if (f->isFocused() && f->IsInteractable()) return f;
    return nullptr;
}

// True means a field was there to take the text, even if its character limit cut all of it.
bool EventSystem::TypeText(std::string_view chars) {
    InputField* f = FocusedInputField();
    if (!f) return false;
    f->Append(chars);
    return true;
}

bool EventSystem::TypeBackspace() {
    InputField* f = FocusedInputField();
    if (!f) return false;
    f->Backspace();
    return true;
}

bool EventSystem::TypeReturn() {
    InputField* f = FocusedInputField();
    if (!f) return false;
    f->Submit();
    return true;
}

}  // namespace plat
