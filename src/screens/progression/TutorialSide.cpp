// The first-time hints outside the five days: the intern room, the world
// map, the free chest and the event card pieces. Each sets the tutorial flag
// for its run and puts back, at its end, the value the flag had when it
// started (a hint ending after day 5's script must not leave the game in
// tutorial mode for good).

#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/Yielders.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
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
    // The event scenes' first-visit tutorials need the gift machine's roll
    // state; until it is there the guards are left unspent.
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
    HideMainMenu();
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

}  // namespace mh
