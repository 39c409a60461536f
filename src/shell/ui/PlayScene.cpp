/*
 * Shows a world exactly once per play scene and keeps the scene-wide instance that the static
 * functions work through. Creation publishes the instance and lowers the shared isAppear flag;
 * GameAppear later uncovers the world, lets the controllers and listeners start, and raises the
 * flag; destruction lowers it again. Because the flag is static, the order in which an old and a
 * new play scene die and wake matters.
 */
#include "ui/PlayScene.h"

#include "core/EventManager.h"
#include "core/IngameEventManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "services/CloudManager.h"
#include "ui/GameAppearSteps.h"
#include "ui/StartupTrace.h"
#include "ui/UIManager.h"

namespace mh {
namespace {}  // namespace

PlayScene* PlayScene::Find() {
    return plat::SceneSingleton<PlayScene>::Get();
}

PlayScene* PlayScene::Instance() {
    return plat::SceneSingleton<PlayScene>::GetOrCreate("PlayScene");
}

void PlayScene::Awake() {
    plat::Engine::Get().targetFrameRate = 60;
    // Published before UICanvas::Awake, so that anything asking for Instance() during the base
    // set-up finds this canvas and does not create a bare one.
    plat::SceneSingleton<PlayScene>::Publish(this, this);
    isAppear = false;
    UICanvas::Awake();
    uniqueId = plat::Application::deviceUniqueIdentifier();
    facebookId = plat::PlayerPrefs::GetString("FacebookID", "none");
    // The app-open event waits for the scene's cloud start-up, which answers
    // later (the manager logs it then). The social sign-in joins here.
    CloudManager::Instance()->LogAppOpen();
    StartupTrace::Add("play scene ready: " + std::to_string(m_ListUIPopup.size()) + " popups");
}

void PlayScene::OnDestroy() {
    // Only the published instance may clear the flag. If a newer play scene has already taken
    // over, destroying the older one must leave the new world's isAppear alone.
    if (plat::SceneSingleton<PlayScene>::Get() == this) {
        plat::SceneSingleton<PlayScene>::Withdraw(this);
        isAppear = false;
    }
}

void PlayScene::ShowMainMenu() {
    for (plat::GameObject* o : m_MainMenuObjects)
        if (o) o->SetActive(true);
}

void PlayScene::HideMainMenu() {
    for (plat::GameObject* o : m_MainMenuObjects)
        if (o) o->SetActive(false);
}

void PlayScene::GameAppear() {
    if (isAppear) return;
    // May be a bare scene with no loading cover, hence the null test on m_Loading.
    PlayScene* self = Instance();
    if (self->m_Loading) self->m_Loading->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) {
        const bool inEvent = IngameEventManager::m_Playing;
        if (ui->m_TopBarProgress) ui->m_TopBarProgress->SetActive(!inEvent);
        if (ui->m_UIIEMilestones) ui->m_UIIEMilestones->SetActive(inEvent);
    }
    // The steps run before the event, and both before isAppear is set, so steps and listeners
    // still read it as false.
    GameAppearSteps::RunAll();
    EventManager::TriggerEvent(GameEvents::GameAppear);
    isAppear = true;
    ++GameScreen::appearCount;
    StartupTrace::Add("world shown");
}

}  // namespace mh
