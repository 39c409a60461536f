#pragma once
// Keys, frame by frame. A change fed in (by the window, or a test) shows in
// the next engine frame: GetKeyDown / GetKeyUp are true during exactly that
// frame, GetKey from the press until the release.

#include <cstdint>

namespace plat {

enum class KeyCode {
    None,
    Escape,  ///< also the phone's back key
    Return,
    Space,
    Backspace,
    Count
};

struct Input {
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static void PressKey(KeyCode k);
    static void ReleaseKey(KeyCode k);
    /// Forgets every key (tests).
    static void Reset();
};

}  // namespace plat
