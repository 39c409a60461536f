/*
 * Keeps the one installed screen pointer and falls back to a do-nothing base object whenever none
 * is installed.
 */
#include "core/GameScreen.h"

namespace mh {
namespace {

GameScreen*& Installed() {
    static GameScreen* screen = nullptr;
    return screen;
}

}  // namespace

GameScreen& GameScreen::Get() {
    static GameScreen nothing;
    GameScreen* s = Installed();
    return s ? *s : nothing;
}

void GameScreen::Install(GameScreen* screen) {
    Installed() = screen;
}

}  // namespace mh
