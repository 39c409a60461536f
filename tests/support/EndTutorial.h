#pragma once
// A fresh bank 1 plays its tutorial; tests about something else start with
// it done: its scripts stopped, what they held given back, the flag off.

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "progression/TutorialControl.h"

namespace mh::test {

inline void EndTutorial() {
    // The day's script starts a frame after the world shows.
    TutorialControl* tut = TutorialControl::Find();
    GameManager* gm = GameManager::Instance();
    for (int f = 0; f < 60 && tut && gm && gm->m_idScene == 1 && tut->Running().empty(); ++f)
        plat::Engine::Get().Step();
    if (tut) tut->Cancel();
    if (gm) gm->m_onTutorial = false;
}

}  // namespace mh::test
