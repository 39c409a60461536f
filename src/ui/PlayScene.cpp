/*
 * Finds or creates the play canvas and reveals its world once. GameAppear hides the loading
 * object, chooses between the normal progress bar and the event milestones, runs the appear steps
 * and then fires the event. Awake clears the shown flag, so each newly woken scene can be revealed
 * in turn.
 */
#include "ui/PlayScene.h"

#include "core/EventManager.h"
#include "events/IngameEventManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "ui/GameAppearSteps.h"
#include "ui/StartupTrace.h"
#include "ui/UIManager.h"

namespace mh {
namespace {
plat::Ref<PlayScene>& Slot() {
    static plat::Ref<PlayScene> r;
    return r;
}
}  // namespace

bool PlayScene::isAppear = false;

PlayScene* PlayScene::Find() {
    if (PlayScene* p = Slot().get()) return p;
    PlayScene* p = plat::Engine::Get().FindObjectOfType<PlayScene>(true);
    // A failed search stores null, so the next call searches again instead of remembering the
    // miss.
    Slot() = p;
    return p;
}

PlayScene* PlayScene::Instance() {
    if (PlayScene* p = Find()) return p;
    return plat::Engine::Get().CreateObject("PlayScene")->AddComponent<PlayScene>();
}

void PlayScene::Awake() {
    plat::Engine::Get().targetFrameRate = 60;
    Slot() = this;
    isAppear = false;
    UICanvas::Awake();
    uniqueId = plat::Application::deviceUniqueIdentifier();
    facebookId = plat::PlayerPrefs::GetString("FacebookID", "none");
    // The social sign-in and the app-open analytics event (only once the
    // cloud start-up has finished) join here with the online services.
    StartupTrace::Add("play scene ready: " + std::to_string(m_ListUIPopup.size()) + " popups");
}

void PlayScene::OnDestroy() {
    // Another scene's Awake may already have taken the slot; the old scene must then leave both
    // the slot and the new scene's flag alone.
    if (Slot().get() == this) {
        Slot() = nullptr;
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
    PlayScene* self = Instance();
    if (self->m_Loading) self->m_Loading->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) {
        const bool inEvent = IngameEventManager::m_Playing;
        if (ui->m_TopBarProgress) ui->m_TopBarProgress->SetActive(!inEvent);
        if (ui->m_UIIEMilestones) ui->m_UIIEMilestones->SetActive(inEvent);
    }
    GameAppearSteps::RunAll();
    EventManager::TriggerEvent(GameEvents::GameAppear);
    // Set after the steps and the event call have returned, so code they run still reads false.
    isAppear = true;
    StartupTrace::Add("world shown");
}

}  // namespace mh
