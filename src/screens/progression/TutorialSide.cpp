// The first-time hints outside the five days: the intern room, the world
// map, the free chest and the event card pieces. Each sets the tutorial flag
// for its run and puts back, at its end, the value the flag had when it
// started (a hint ending after day 5's script must not leave the game in
// tutorial mode for good).

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/Yielders.h"
#include "events/ChristmasEvent.h"
#include "events/HeavenEvent.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "popups/EventScreens.h"
#include "popups/PopupUpgradeRoom.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "rooms/InternControl.h"
#include "rooms/LoanControl.h"
#include "rooms/MoneyPrint.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "services/Analytics.h"
#include "ui/CameraHandler.h"
#include "ui/SceneManagers.h"
#include "ui/UIManager.h"

namespace mh {

using namespace tutorial;

namespace {

GameManager* Game() {
    return GameManager::Instance();
}

int World() {
    GameManager* gm = Game();
    return gm ? gm->m_idScene : 1;
}

std::string EventKey() {
    const auto& c = IngameEventManager::m_CurrentEventConfig;
    return c ? c->m_Name : std::string();
}

void SetFlag(bool on) {
    if (GameManager* gm = Game()) gm->m_onTutorial = on;
}

bool Flag() {
    GameManager* gm = Game();
    return gm && gm->m_onTutorial;
}

void Overlay(bool on) {
    if (UIManager* ui = UIManager::Instance()) {
        if (on)
            ui->ShowPopup(PopupName::PopupTutorial);
        else
            ui->HidePopup(PopupName::PopupTutorial, true);
    }
}

void Hand(plat::GameObject* target, bool choose) {
    Overlay(true);
    if (PopupTutorial* p = PopupTutorial::Find()) {
        p->transform()->SetAsLastSibling();
        p->SetHandPos(target, choose);
    }
}

bool IncidentUnderway() {
    LoanControl* loan = LoanControl::Find();
    if (loan && loan->m_isLoan) return true;
    GameManager* gm = Game();
    auto* robbery = gm ? dynamic_cast<RobberyEvent*>(gm->m_RobberyEvent) : nullptr;
    if (robbery && robbery->m_isEvent) return true;
    MoneyPrint* mp = MoneyPrint::Find();
    return mp && mp->m_IntruderEvent && mp->m_IntruderEvent->m_isEvent;
}

/// The clock stopped, touch off, the pan reset, popups and banner away.
void HoldTheGame() {
    StopClock();
    TouchOff();
    if (CameraHandler* cam = CameraHandler::Find()) cam->OnResetpan();
    HidePopups();
    HideBanner();
}

}  // namespace

// ---- entry points

void TutorialControl::OnTutOpenIntern() {
    Analytics::LogEvent("tut_started_6");
    Run("intern room", [this] { return CoOpenIntern(); });
}

void TutorialControl::OnTutOpenWorldMap() {
    const int world = World();
    SceneManagers* scenes = SceneManagers::Instance();
    if (!scenes || world == GlobalConfig::IE_SCENE_ID || scenes->GetNumberWorld() <= world + 1)
        return;
    // A new call starts the hint again from its first step.
    std::erase_if(m_queue, [](const auto& q) { return q.first == "world map"; });
    if (m_running == "world map") {
        StopCoroutine(m_current);
        SetFlag(m_flagBefore);
        Overlay(false);
        m_running.clear();
    }
    Run("world map", [this] { return CoOpenWorldMap(); });
}

void TutorialControl::OnTutOpenCard() {
    GameManager* gm = Game();
    if (!gm || !gm->m_PlayerInfo || gm->m_PlayerInfo->GetKey(CARD_RARITY::RARE) < 1) return;
    Run("free chest", [this] { return coTutOpenCard(); });
}

void TutorialControl::OnTutCardPiece() {
    const std::string key = "TutCardPiece" + EventKey();
    if (plat::PlayerPrefs::GetInt(key, 0) != 0) return;
    plat::PlayerPrefs::SetInt(key, 1);
    Run("card pieces", [this] { return coTutCardPiece(); });
}

void TutorialControl::OnTutChrismassEvent() {
    const std::string key = EventKey();
    // Each scene's own guard: one call starts both when a scene held both.
    auto once = [](const std::string& guard) {
        if (plat::PlayerPrefs::GetInt(guard, 0) != 0) return false;
        plat::PlayerPrefs::SetInt(guard, 1);
        return true;
    };
    if (ChristmasEvent::Instance() && once("CheckTutEvent" + key))
        Run("event christmas", [this] { return coTutChrismassEvent(); });
    if (HeavenEvent::Instance() && once("CheckTutHeaven" + key))
        Run("event heaven", [this] { return coTutHeavenEvent(); });
}

// ---- the intern room

plat::Routine TutorialControl::CoOpenIntern() {
    m_flagBefore = Flag();
    SetFlag(true);
    co_await Yielders::Get(0.5f);
    HoldTheGame();
    HideMainMenu();
    Room* intern = RoomOf(static_cast<int>(ROOM_TYPE::Intern));
    const plat::Vec3 at = intern ? intern->transform()->position() : plat::Vec3{};
    Look(at, false);
    co_await Yielders::Get(0.25f);
    co_await FreeUnlockOffer("Tutorial_Intern_Unlock");
    HidePopups();
    HideBanner();
    ShowMainMenu();
    co_await Yielders::EndOfFrame();
    if (intern) {
        plat::ObjectPool::Spawn("FxConfetti", at);
        intern->SetCanSelect(true);
    }
    co_await Yielders::Get(0.5f);
    if (World() == 1 && intern) {
        co_await ArrowStep(at + plat::Vec3{2.5f, 0, 0}, "Tutorial_Intern_Hire", false);
        HideBanner();
        SelectRoom(intern);
        Overlay(true);
        co_await Yielders::Get(0.5f);
        co_await HireFirst(intern);
        HidePopups();
        Look(at, false);
    }
    RestoreClock();
    TouchOn();
    ShowMainMenu();
    SetFlag(m_flagBefore);
    Analytics::LogEvent("tut_completed_6");
    Analytics::LogEvent("room_unlocked_Intern");
}

// ---- the world map

plat::Routine TutorialControl::CoOpenWorldMap() {
    m_flagBefore = Flag();
    co_await plat::WaitWhile([] { return IncidentUnderway(); });
    co_await QuietScreen();
    UIManager* ui = UIManager::Instance();
    if (ui && ui->m_HaloWorldMap) ui->m_HaloWorldMap->SetActive(true);
    SetFlag(true);
    co_await Yielders::Get(0.5f);
    HoldTheGame();
    ShowMainMenu();
    if (ui) ui->ShowPopup(PopupName::PopupMessage);
    StartCoroutine(CoWriteText(tutorial::Text("Tutorial_Open_World_Bank"), true, false));
    co_await plat::WaitWhile([this] { return m_writeText; });
    co_await Yielders::Get(0.5f);
    m_isTouch = false;
    while (!m_isTouch) {
        SetFlag(true);
        co_await plat::NextFrame();
    }
    HideBanner();
    plat::Transform* badge = ui && ui->m_NotiWorldMap ? ui->m_NotiWorldMap->transform() : nullptr;
    Hand(badge && badge->parent() ? badge->parent()->gameObject() : nullptr, true);
    // Popups are closed from the routine's own step, never from inside a
    // wait's test (closing one stops routines).
    while (ui && ui->m_popupWorldMap && !ui->IsOpen(PopupName::PopupWorldMap)) {
        if (ui->OpenPopups().size() > 2) ui->HideAll(PopupName::PopupTutorial);
        co_await plat::NextFrame();
    }
    plat::PlayerPrefs::SetInt("CheckTutWorldMap" + std::to_string(World()), 1);
    if (ui && ui->m_NotiWorldMap) ui->m_NotiWorldMap->SetActive(false);
    if (ui && ui->m_HaloWorldMap) ui->m_HaloWorldMap->SetActive(false);
    Overlay(false);
    RestoreClock();
    TouchOn();
    SetFlag(m_flagBefore);
}

// ---- the free chest

plat::Routine TutorialControl::coTutOpenCard() {
    Overlay(true);
    co_await Yielders::Get(0.5f);
    UIManager* ui = UIManager::Instance();
    Hand(ui ? ui->m_btnCardFree : nullptr, false);
    const size_t open = ui ? ui->OpenPopups().size() : 0;
    co_await plat::WaitUntil([ui, open] { return !ui || ui->OpenPopups().size() != open; });
    Overlay(false);
}

// ---- the event card pieces

plat::Routine TutorialControl::coTutCardPiece() {
    m_flagBefore = Flag();
    co_await QuietScreen();
    SetFlag(true);
    // The counter it points at is the HUD's: the HUD stays.
    ShowMainMenu();
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowPopup(PopupName::PopupMessage);
    StartCoroutine(CoWriteText(tutorial::Text("Event_Chrismas_Tutorial_CardPiece"), false, false));
    TopTutorial* top =
        ui && ui->m_topTutorial ? ui->m_topTutorial->GetComponent<TopTutorial>() : nullptr;
    if (top) top->ShowCardPieceTut();
    co_await plat::WaitWhile([this] { return m_writeText; });
    m_isTouch = false;
    co_await plat::WaitUntil([this] { return m_isTouch; });
    if (top) top->EndCardPieceTut();
    HidePopups();
    HideBanner();
    ShowMainMenu();
    TouchOn();
    SetFlag(m_flagBefore);
}

// ---- the event scenes' first visit

plat::Routine TutorialControl::coTutChrismassEvent() {
    return CoEventScene({"Event_Chrismas_Tutorial_Welcome", "Event_Chrismas_Tutorial_Cookies",
                         "Event_Chrismas_Tutorial_Milestone", true});
}

plat::Routine TutorialControl::coTutHeavenEvent() {
    // The gift and card-piece texts are the Christmas ones in every event.
    return CoEventScene({"Event_Heaven_Tutorial_Welcome", "Event_Heaven_Tutorial_Beefsteak",
                         "Event_Heaven_Tutorial_Milestone", false});
}

plat::Routine TutorialControl::CoEventScene(EventSceneTexts texts) {
    const bool before = Flag();
    UIManager* ui = UIManager::Instance();
    auto* scene = dynamic_cast<EventSceneController*>(IngameEventScene::Instance());
    CameraHandler* cam = CameraHandler::Find();
    TopTutorial* top =
        ui && ui->m_topTutorial ? ui->m_topTutorial->GetComponent<TopTutorial>() : nullptr;
    auto typed = [this, ui](const char* id, bool ontop) -> plat::Routine {
        if (ui) ui->ShowPopup(PopupName::PopupMessage);
        StartCoroutine(CoWriteText(tutorial::Text(id), ontop, false));
        co_await plat::WaitWhile([this] { return m_writeText; });
        m_isTouch = false;
        co_await plat::WaitUntil([this] { return m_isTouch; });
    };
    auto parkHand = [] { Hand(nullptr, false); };

    // The welcome, over the whole scene.
    SetFlag(true);
    Shop(false);
    if (cam) cam->ZoomOutSize();
    TouchOff();
    HideMainMenu();
    StopClock();
    co_await typed(texts.welcome, true);

    // The tree, and the arrow over it.
    HideBanner();
    const plat::Vec3 tree = scene && scene->m_Tree ? scene->m_Tree->position() : plat::Vec3{};
    Look(tree, false, false, 5);
    co_await Yielders::Get(0.25f);
    // (A scene without the arrow goes straight on to the machine.)
    if (m_arrow) {
        m_arrow->transform()->SetPosition(tree + plat::Vec3{-2, 5, 2});
        m_arrow->SetActive(true);
        m_canChooseRoom = true;
        co_await plat::WaitWhile([this] { return m_canChooseRoom; });
        m_arrow->SetActive(false);
    }

    // The gift machine: one roll under the hand, its reward collected.
    HidePopups();
    if (scene) scene->OnChooseIEMachine();
    co_await TextStep("Event_Chrismas_Tutorial_OpenGift", true);
    parkHand();
    co_await Yielders::Get(0.5f);
    PopupIEMachine* machine = PopupIEMachine::Instance();
    Hand(machine && machine->m_ButtonRoll ? machine->m_ButtonRoll->gameObject() : nullptr, false);
    co_await plat::WaitUntil([machine] { return !machine || machine->m_Rolling; });
    Overlay(false);
    co_await plat::WaitWhile([machine] { return machine && machine->m_Rolling; });
    co_await plat::WaitWhile([machine] {
        return machine && machine->m_RewardPanel && machine->m_RewardPanel->activeInHierarchy();
    });
    co_await Yielders::EndOfFrame();
    parkHand();
    co_await Yielders::Get(1.5f);
    HidePopups();
    if (scene) scene->OnClosePopup();

    // Card pieces from that roll: their hint comes first, here (waiting
    // for it behind this tutorial would wait for good). A hint already
    // shown before leaves nothing to wait for.
    if (machine && machine->m_typeReward == IE_RNG_REWARD_TYPE::CARD) {
        const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                         [](const auto& q) { return q.first == "card pieces"; });
        if (queued != m_queue.end()) {
            m_queue.erase(queued);
            co_await coTutCardPiece();
        }
        SetFlag(true);
    }

    // The token counter. It is the HUD's, so the HUD stays (the highlight
    // dims the rest of the bar).
    ShowMainMenu();
    if (top) top->ShowCookiesTut();
    co_await typed(texts.tokens, false);
    HideBanner();
    if (top) top->EndCookiesTut();
    parkHand();
    co_await Yielders::Get(0.5f);

    // The milestones.
    Overlay(false);
    co_await typed(texts.milestone, true);
    HideBanner();
    if (texts.handOnMilestones) {
        Hand(top ? top->m_ProgressEvent : nullptr, false);
        co_await plat::WaitUntil([ui] {
            return !ui || !ui->m_PopupIEMilestones || ui->IsOpen(PopupName::PopupIEMilestones);
        });
        Overlay(false);
    } else {
        HidePopups();
        if (ui) ui->ShowPopup(PopupName::PopupIEMilestones);
    }
    ShowMainMenu();
    TouchOn();
    RestoreClock();
    Shop(true);
    SetFlag(before);
}

}  // namespace mh
