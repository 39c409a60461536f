/*
 * Stores, for each key, the frame numbers in which its latest press and release show, and answers
 * queries by comparing them with the engine's current frame. No per-frame clearing is needed,
 * because old numbers simply stop matching.
 */
#include "platform/Input.h"

#include <array>

#include "platform/Engine.h"

namespace plat {
namespace {

struct KeyState {
    std::int64_t downFrame = -1;  // frame in which the press shows
    std::int64_t upFrame = -1;    // frame in which the release shows
};

std::array<KeyState, static_cast<size_t>(KeyCode::Count)>& Keys() {
    static std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys;
    return keys;
}

KeyState* Key(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < Keys().size() ? &Keys()[i] : nullptr;
}

// The next frame, so that a change fed in partway through a frame is seen by all of the following
// one.
std::int64_t ShowFrame() {
    return Engine::Get().frameCount() + 1;
}

}  // namespace

bool Input::GetKey(KeyCode k) {
    const KeyState* s = Key(k);
    const std::int64_t now = Engine::Get().frameCount();
    // A release that is still to show leaves the key held. With downFrame 11 and upFrame 15, this
    // is true in frames 11 to 14.
    return s && s->downFrame >= 0 && s->downFrame <= now &&
           (s->upFrame < s->downFrame || s->upFrame > now);
}

bool Input::GetKeyDown(KeyCode k) {
    const KeyState* s = Key(k);
    return s && s->downFrame == Engine::Get().frameCount();
}

bool Input::GetKeyUp(KeyCode k) {
    const KeyState* s = Key(k);
    return s && s->upFrame == Engine::Get().frameCount();
}

void Input::PressKey(KeyCode k) {
    if (KeyState* s = Key(k)) s->downFrame = ShowFrame();
}

void Input::ReleaseKey(KeyCode k) {
    if (KeyState* s = Key(k)) s->upFrame = ShowFrame();
}

void Input::Reset() {
    Keys().fill(KeyState{});
}

}  // namespace plat
