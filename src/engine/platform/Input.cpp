/*
 * Turns fed events into a snapshot of touches, buttons, keys and wheel that stays fixed for a
 * frame. The Feed functions only append to a queue in the one shared State; BeginFrame clears the
 * last frame's changes and applies events in order until one would hide a change the frame still
 * has to show. That event and those behind it wait for the next BeginFrame. With emulation on,
 * button 0 also drives a finger and the wheel drives a two-finger pinch. The getters just read the
 * snapshot.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Ui.h"

namespace plat {
namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kMouseFinger = 0;
constexpr int kPinchFingerA = 1;
constexpr int kPinchFingerB = 2;
constexpr float kPinchStartSeparation = 200;
// Keeps the two fingers from meeting or swapping sides when the wheel pinches inwards.
constexpr float kPinchMinSeparation = 10;

struct Event {
    enum class Kind { Touch, MouseMove, MouseButton, Scroll, Key, ReleaseAll } kind;
    int id = 0;  // finger, button or key
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    // A position for touches and mouse moves, the notches for Scroll.
    Vec2 pos;
};

struct State {
    std::vector<Touch> touches;
    std::vector<int> changedFingers;  // fingers whose phase changed this frame
    // The plain array is the held state, Down and Up are the changes of this frame, and Changed
    // blocks a second change within the same frame. The key arrays work the same way.
    std::array<bool, kButtons> button{}, buttonDown{}, buttonUp{}, buttonChanged{};
    std::array<bool, kKeys> key{}, keyDown{}, keyUp{}, keyChanged{};
    Vec2 mouse;
    Vec2 scroll;
    std::vector<Event> queue;
    bool emulate = false;
    // When empty, EventSystem is asked instead.
    std::function<bool(Vec2)> overUI;
    // The wheel pinch.
    bool pinchActive = false;
    Vec2 pinchCenter;
    float pinchSeparation = 0;
    // Pixels of spread not yet given to the fingers.
    float pinchPending = 0;
    // Quiet frames left before the pinch lifts.
    int pinchHold = 0;
};

State& S() {
    static State s;
    return s;
}

// The pointer goes into the touches vector, so it is good only until a touch is added or removed.
Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Changed(int finger) {
    auto& c = S().changedFingers;
    return std::find(c.begin(), c.end(), finger) != c.end();
}

/// Whether a touch event could be applied this frame; it is then applied
/// when `apply` is set. Events that make no sense (a move of a finger that is
/// not down) count as applied and are dropped.
bool TouchEvent(int finger, TouchPhase phase, Vec2 pos, bool apply) {
    State& s = S();
    Touch* t = FindTouch(finger);
    if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled))
        return false;  // the finger lifted this frame; a new press waits
    switch (phase) {
        case TouchPhase::Began:
            if (t) {
                // Pressed again without a release in between: a move.
                if (Changed(finger) && t->phase != TouchPhase::Moved) return false;
                phase = TouchPhase::Moved;
                break;
            }
            if (apply) {
                Touch n;
                n.fingerId = finger;
                n.position = pos;
                n.phase = TouchPhase::Began;
                // Decided once at the press and kept with the touch, so dragging onto or off the
                // UI later does not change it.
                n.beganOverUI = s.overUI ? s.overUI(pos) : EventSystem::IsPointerOverUI(pos);
                s.touches.push_back(n);
                s.changedFingers.push_back(finger);
            }
            return true;
        case TouchPhase::Moved:
            if (!t) return true;
            // A move may join earlier moves of the frame but not a press, which has to be seen as
            // Began for one frame.
            if (Changed(finger) && t->phase != TouchPhase::Moved) return false;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t) return true;
            // A release waits behind a press or a move, so Began, Moved and Ended fed together
            // show up over three frames.
            if (Changed(finger)) return false;
            break;
        case TouchPhase::Stationary:
            return true;
    }
    if (!apply) return true;
    // Moves within one frame add up: from x = 10 to 15 and then 22 the delta is 5 + 7 = 12, the
    // whole way since the last frame.
    if (phase == TouchPhase::Moved && t->phase == TouchPhase::Moved) {
        t->deltaPosition = t->deltaPosition + (pos - t->position);
    } else {
        t->deltaPosition = pos - t->position;
    }
    t->position = pos;
    t->phase = phase;
    if (!Changed(finger)) s.changedFingers.push_back(finger);
    return true;
}

// Works like TouchEvent: with `apply` off it only tells whether the event fits into this frame.
bool ButtonEvent(int b, bool down, bool apply) {
    State& s = S();
    // An unknown button or a state it already has is dropped by counting as applied, so it does
    // not hold up the queue.
    if (b < 0 || b >= kButtons || s.button[b] == down) return true;
    if (s.buttonChanged[b]) return false;
    // Asks the emulated finger first, so that button and finger change in the same frame or both
    // wait.
    if (s.emulate && b == 0 &&
        !TouchEvent(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, s.mouse, false))
        return false;
    if (!apply) return true;
    if (s.emulate && b == 0)
        TouchEvent(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, s.mouse, true);
    s.button[b] = down;
    (down ? s.buttonDown : s.buttonUp)[b] = true;
    s.buttonChanged[b] = true;
    return true;
}

/// Applies one queued event; false when it has to wait for the next frame.
bool Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
        case Event::Kind::Touch:
            if (!TouchEvent(e.id, e.phase, e.pos, false)) return false;
            TouchEvent(e.id, e.phase, e.pos, true);
            return true;
        case Event::Kind::MouseMove:
            // A mouse move reaches the finger only while button 0 is held; hovering makes no
            // touch.
            if (s.emulate && s.button[0]) {
                if (!TouchEvent(kMouseFinger, TouchPhase::Moved, e.pos, false)) return false;
                TouchEvent(kMouseFinger, TouchPhase::Moved, e.pos, true);
            }
            // Set only after the finger took the move, so a waiting event leaves the mouse where
            // it was.
            s.mouse = e.pos;
            return true;
        case Event::Kind::MouseButton:
            if (!ButtonEvent(e.id, e.down, false)) return false;
            ButtonEvent(e.id, e.down, true);
            return true;
        case Event::Kind::Scroll:
            // Notches add up over the frame, so scrolling never has to wait.
            s.scroll = s.scroll + e.pos;
            return true;
        case Event::Kind::Key: {
            // A press of a held key repeats and is dropped; a release always
            // shows, even of a key pressed before the window had the focus.
            if (e.id <= 0 || e.id >= kKeys || (e.down && s.key[e.id])) return true;
            // A press and release fed together are split over two frames, so both keyDown and
            // keyUp can be seen.
            if (s.keyChanged[e.id]) return false;
            s.key[e.id] = e.down;
            (e.down ? s.keyDown : s.keyUp)[e.id] = true;
            s.keyChanged[e.id] = true;
            return true;
        }
        case Event::Kind::ReleaseAll: {
            // These three checks run before anything is changed. If a live touch, held button or
            // held key changed this frame, the whole release waits, so nothing is left half
            // released.
            for (auto& t : s.touches)
                if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
                    Changed(t.fingerId))
                    return false;
            for (int b = 0; b < kButtons; ++b)
                if (s.button[b] && s.buttonChanged[b]) return false;
            for (int k = 0; k < kKeys; ++k)
                if (s.key[k] && s.keyChanged[k]) return false;
            for (auto& t : s.touches) {
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
                t.phase = TouchPhase::Canceled;
                t.deltaPosition = {};
                s.changedFingers.push_back(t.fingerId);
            }
            for (int b = 0; b < kButtons; ++b)
                if (s.button[b]) {
                    s.button[b] = false;
                    s.buttonUp[b] = s.buttonChanged[b] = true;
                }
            for (int k = 0; k < kKeys; ++k)
                if (s.key[k]) {
                    s.key[k] = false;
                    s.keyUp[k] = s.keyChanged[k] = true;
                }
            // The pinch fingers were canceled with the other touches above, so only the pinch's
            // own state is left to clear.
            s.pinchActive = false;
            s.pinchPending = 0;
            return true;
        }
    }
    return true;
}

// Puts the fingers left and right of a fixed centre: at x = 500 with a separation of 200 they sit
// at 400 and 600.
void PlacePinchFingers(TouchPhase phase) {
    State& s = S();
    Vec2 half{s.pinchSeparation / 2, 0};
    TouchEvent(kPinchFingerA, phase, s.pinchCenter - half, true);
    TouchEvent(kPinchFingerB, phase, s.pinchCenter + half, true);
}

/// The wheel as a pinch: begins on a notch, spreads on later notches, lifts
/// a few quiet frames after the last one. A finger already down wins.
void StepWheelPinch() {
    State& s = S();
    if (!s.emulate) return;
    const float notches = s.scroll.y;
    if (!s.pinchActive) {
        if (notches == 0 || FindTouch(kMouseFinger) || FindTouch(kPinchFingerA) ||
            FindTouch(kPinchFingerB))
            return;
        s.pinchActive = true;
        s.pinchCenter = s.mouse;
        s.pinchSeparation = kPinchStartSeparation;
        // The first notch is only stored, because a finger cannot show Began and Moved in one
        // frame; the next frame's step spends it.
        s.pinchPending = notches * Input::kPinchPixelsPerNotch;
        s.pinchHold = Input::kPinchHoldFrames;
        PlacePinchFingers(TouchPhase::Began);
        return;
    }
    // Touch events fed under the same finger ids may have removed one of them, and the pinch
    // cannot go on with a single finger.
    if (!FindTouch(kPinchFingerA) || !FindTouch(kPinchFingerB)) {
        s.pinchActive = false;
        return;
    }
    s.pinchPending += notches * Input::kPinchPixelsPerNotch;
    if (s.pinchPending != 0) {
        // Negative notches bring the fingers together: 200 with -250 pending stops at 10.
        s.pinchSeparation = std::max(kPinchMinSeparation, s.pinchSeparation + s.pinchPending);
        s.pinchPending = 0;
        s.pinchHold = Input::kPinchHoldFrames;
        PlacePinchFingers(TouchPhase::Moved);
    } else if (--s.pinchHold <= 0) {
        // Each frame without spread takes one off the hold, so a hold of 3 would lift on the third
        // quiet frame.
        PlacePinchFingers(TouchPhase::Ended);
        s.pinchActive = false;
    }
}

void Queue(Event e) {
    S().queue.push_back(e);
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    // An index out of range gives a default Touch rather than an error.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

Vec2 Input::mousePosition() {
    return S().mouse;
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().button[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().buttonUp[b];
}

Vec2 Input::mouseScrollDelta() {
    return S().scroll;
}

bool Input::GetKey(KeyCode k) {
    int i = static_cast<int>(k);
    // Key value 0 and values from Count up read as not pressed; Apply drops events for them too.
    return i > 0 && i < kKeys && S().key[i];
}
bool Input::GetKeyDown(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && S().keyDown[i];
}
bool Input::GetKeyUp(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && S().keyUp[i];
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    // Stationary is not an event: BeginFrame sets it on each finger that is still down.
    if (phase == TouchPhase::Stationary) return;
    Queue({Event::Kind::Touch, fingerId, phase, false, position});
}

void Input::FeedMouseMove(Vec2 position) {
    Queue({Event::Kind::MouseMove, 0, TouchPhase::Moved, false, position});
}

void Input::FeedMouseButton(int button, bool down) {
    Queue({Event::Kind::MouseButton, button, TouchPhase::Began, down, {}});
}

void Input::FeedScroll(Vec2 notches) {
    // A NaN or infinity would spread through the scroll sum into the pinch separation.
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    Queue({Event::Kind::Scroll, 0, TouchPhase::Began, false, notches});
}

void Input::FeedKey(KeyCode k, bool down) {
    Queue({Event::Kind::Key, static_cast<int>(k), TouchPhase::Began, down, {}});
}

void Input::FeedReleaseAll() {
    Queue({Event::Kind::ReleaseAll, 0, TouchPhase::Canceled, false, {}});
}

void Input::SetMouseEmulatesTouch(bool on) {
    S().emulate = on;
}

void Input::SetOverUIQuery(std::function<bool(Vec2)> query) {
    S().overUI = std::move(query);
}

void Input::BeginFrame() {
    State& s = S();
    // Lifted touches stayed for one frame so they could be read. They go before the queue runs,
    // which frees their finger ids for a waiting press.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.changedFingers.clear();
    s.buttonDown = s.buttonUp = s.buttonChanged = {};
    s.keyDown = s.keyUp = s.keyChanged = {};
    s.scroll = {};

    // Stops at the first event that has to wait, even if later ones would fit, so the order of
    // feeding is kept.
    size_t done = 0;
    while (done < s.queue.size() && Apply(s.queue[done])) ++done;
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(done));
    // Runs after the queue because it needs this frame's scroll sum and touches.
    StepWheelPinch();
}

void Input::Reset() {
    // Also drops waiting events, the emulation setting and the UI query, so these have to be set
    // again.
    S() = State{};
}

}  // namespace plat
