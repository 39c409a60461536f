#pragma once
// Touch, mouse and key input, read by the game once per frame.
//
// The front end (the window, or a test) feeds raw events at any time; they
// are queued and applied at the start of the next engine frame, so every
// component sees the same state for the whole frame. A finger, a mouse
// button or a key changes phase at most once per frame: a press and a
// release fed between two frames are seen in two frames (a quick tap still
// shows Began, then Ended).
//
// Positions are screen pixels of the game view: origin at its bottom-left
// corner, y up (see Screen in platform/Camera.h).
//
// Desktop emulation (SetMouseEmulatesTouch): the left mouse button is finger
// 0, and each wheel notch is a short two-finger pinch around the mouse
// (fingers 1 and 2) that spreads (wheel up: zoom in) or closes by
// kPinchPixelsPerNotch.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace plat {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< pixels, bottom-left origin
    Vec2 deltaPosition;  ///< movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    /// The gesture began over a UI element (see Input::SetOverUIQuery).
    bool beganOverUI = false;
};

/// Keys the game reads. Escape is the back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F12,
    A,
    D,
    S,
    W,
    Count
};

class Input {
  public:
    static constexpr float kPinchPixelsPerNotch = 40;
    /// Frames a wheel pinch stays down after its last notch.
    static constexpr int kPinchHoldFrames = 6;

    // ---- reading (game code) ---------------------------------------------------
    static int touchCount();
    /// The touch at `index` (0 to touchCount() - 1); a default touch otherwise.
    static Touch GetTouch(int index);
    static Vec2 mousePosition();
    /// Button 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Wheel movement this frame, notches (y up = away from the player).
    static Vec2 mouseScrollDelta();
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// The back key was released this frame.
    static bool backKeyUp() { return GetKeyUp(KeyCode::Escape); }

    // ---- feeding (front end, tests) ---------------------------------------------
    /// A raw touch event; Stationary is ignored.
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void FeedMouseMove(Vec2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedScroll(Vec2 notches);
    static void FeedKey(KeyCode k, bool down);
    static void PressKey(KeyCode k) { FeedKey(k, true); }
    static void ReleaseKey(KeyCode k) { FeedKey(k, false); }
    /// Ends every touch and releases every key and button (focus lost).
    static void FeedReleaseAll();
    /// Turns the mouse into touches (left button, wheel pinch).
    static void SetMouseEmulatesTouch(bool on);
    /// Asked once when a touch begins: whether that point is over UI. By
    /// default the UI tree's hit test (EventSystem::IsPointerOverUI).
    static void SetOverUIQuery(std::function<bool(Vec2)> query);

    /// Applies the queued events; the engine calls it at the start of a frame.
    static void BeginFrame();
    /// Forgets every state and queued event (a fresh engine).
    static void Reset();
};

}  // namespace plat
