#include "ui/PlayScene.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"

namespace mh {

bool PlayScene::isAppear = false;

void PlayScene::GameAppear() {
    if (isAppear) return;
    if (GameManager* gm = GameManager::Instance()) gm->GameAppear();
    EventManager::TriggerEvent("GameAppear");
    isAppear = true;
}

}  // namespace mh
