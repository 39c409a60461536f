/*
 * Plays the guided days as coroutine scripts, one at a time. An OnTutDay entry hands its script to
 * Run, which starts it or queues it behind the one playing; CoRun awaits it and Finished starts
 * the next. The steps talk to the player through shared flags: a step resets a flag and waits, and
 * Update or an event listener changes it. Scripts may stop the game clock, camera touch and the
 * shop button, and both FinishDay and Cancel give all three back.
 */
#include "progression/TutorialControl.h"

#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/Yielders.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneSingleton.h"
#include "platform/Ui.h"
#include "popups/EventScreens.h"
#include "popups/PopupUnlockRoom.h"
#include "progression/TutorialHud.h"
#include "rooms/Room.h"
#include "services/Analytics.h"
#include "ui/CameraHandler.h"
#include "ui/PopupMessage.h"
#include "ui/UIManager.h"

namespace mh {

// ---- helpers ------------------------------------------------------------------------------------

namespace tutorial {

// Stops only the game's own m_deltatime. Engine time runs on, so the limit in Follow, which reads
// plat::Time, still expires.
void StopClock() {
    if (GameManager* gm = GameManager::Instance()) gm->m_deltatime = 0;
}

// Returns to the starting value, not to the one before the stop, so it may be called twice or
// without a StopClock before it.
void RestoreClock() {
    if (GameManager* gm = GameManager::Instance()) gm->m_deltatime = gm->m_startDeltatime;
}

// Concerns the camera handler only; Update reads the input directly and still sees taps.
void TouchOff() {
    if (CameraHandler* cam = CameraHandler::Find()) cam->m_CanTouch = false;
}

void TouchOn() {
    if (CameraHandler* cam = CameraHandler::Find()) cam->OnCanTouch();
}

void HidePopups() {
    if (UIManager* ui = UIManager::Instance()) ui->HideAll(PopupName::PopupMainMenu);
}

void HideBanner() {
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupMessage, true);
}

void ShowMainMenu() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupMainMenu);
}

void HideMainMenu() {
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupMainMenu, true);
}

void Shop(bool on) {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->m_btnShopOnTop) ui->m_btnShopOnTop->interactable = on;
}

// The ad counter goes up on each call, even when the scene has no ad button.
void ShowAdButton() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    ++gm->m_countAds;
    if (gm->m_btnAds) gm->m_btnAds->SetActive(true);
}

// ZoomBounds[0] is the zoom used for a close look, ZoomBounds[1] for the other one.
void Look(plat::Vec3 target, bool close, bool high, float depth) {
    CameraHandler* cam = CameraHandler::Find();
    if (!cam) return;
    cam->LookAtTarget(target, cam->ZoomBounds[close ? 0 : 1], false, high, depth, 1);
}

// Without a LocalizeManager the id itself is shown, so a step still has a text to type.
std::string Text(const char* id) {
    LocalizeManager* loc = LocalizeManager::Instance();
    return loc ? loc->GetTextByID(id) : std::string(id);
}

Room* RoomOf(int type) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetRoom<Room>(static_cast<ROOM_TYPE>(type)) : nullptr;
}

}  // namespace tutorial

// ---- the component
// --------------------------------------------------------------------------------

TutorialControl* TutorialControl::Find() {
    return plat::SceneSingleton<TutorialControl>::Get();
}

void TutorialControl::Awake() {
    plat::SceneSingleton<TutorialControl>::Publish(this, this);
    if (m_arrow) m_arrow->SetActive(false);
}

void TutorialControl::OnDestroy() {
    plat::SceneSingleton<TutorialControl>::Withdraw(this);
    // The callback is static and would outlive this object.
    PopupIEMachine::m_OnTutCardPiece = nullptr;
}

void TutorialControl::Start() {
    // Three different events raise the one flag ClickWait waits for, so an upgrade, a selection or
    // a room unlock each end such a wait.
    EventManager::StartListening(GameEvents::OnUpgrade, this, [this] { m_isClickButton = true; });
    EventManager::StartListening(GameEvents::ClickButtonSelect, this,
                                 [this] { m_isClickButton = true; });
    EventManager::StartListening(GameEvents::UnlockRoom, this, [this] { m_isClickButton = true; });
    EventManager::StartListening(GameEvents::EndEventRobbery, this,
                                 [this] { m_checkEvent = true; });
    EventManager::StartListening(GameEvents::StartIntruder, this, [this] { m_checkEvent = true; });
    // A card-piece reward of the gift machine, closed: the one-time hint.
    PopupIEMachine::m_OnTutCardPiece = [] {
        if (TutorialControl* t = Find()) t->OnTutCardPiece();
    };
    UIManager* ui = UIManager::Instance();
    // The badge sits directly inside its button, so the badge's parent is the button; a missing
    // badge gives null.
    auto parentOf = [](plat::GameObject* badge) -> plat::GameObject* {
        plat::Transform* p = badge ? badge->transform()->parent() : nullptr;
        return p ? p->gameObject() : nullptr;
    };
    if (ui) {
        m_btnQuest = parentOf(ui->m_NotiQuest);
        m_btnTech = parentOf(ui->m_NotiTech);
        m_btnLoanbook = ui->m_btnLoanBook ? ui->m_btnLoanBook : parentOf(ui->m_NotiLoan);
        if (ui->m_TopBarProgress)
            m_animTargetProcess = ui->m_TopBarProgress->GetComponent<plat::Animator>();
    }
    if (m_btnLoanbook) {
        GameManager* gm = GameManager::Instance();
        const int day = gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_Day : 1;
        // In scene 1 the button is hidden up to day 4 and shown from day 5; in other scenes it is
        // shown from day 1. An event hides it in both cases. Missing player data counts as day 1.
        const bool hide = (gm && gm->m_idScene == 1 && day <= 4) || IngameEventManager::m_Playing;
        m_btnLoanbook->SetActive(!hide);
    }
}

bool TutorialControl::HitsArrow(plat::Vec2 screen) const {
    plat::Camera* cam = plat::Camera::main();
    if (!cam || !m_arrow || !m_arrow->activeInHierarchy()) return false;
    const plat::Ray ray = cam->ScreenPointToRay(plat::Vec3{screen.x, screen.y, 0});
    // The mask limits the ray to the "Arrow" layer, so a room's collider in front of the arrow
    // does not block the tap.
    return plat::Physics::Raycast(ray, kArrowRayLength, plat::LayerMask::GetMask({"Arrow"}));
}

void TutorialControl::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->m_onTutorial) return;
    // A touch also reports the primary button; UI under the pointer does not matter.
    bool down = plat::Input::GetMouseButtonDown(0);
    plat::Vec2 at = plat::Input::mousePosition();
    // Touches are searched only when no button press was reported, and the first one that has just
    // begun gives the position.
    for (int i = 0; i < plat::Input::touchCount() && !down; ++i) {
        const plat::Touch t = plat::Input::GetTouch(i);
        if (t.phase == plat::TouchPhase::Began) {
            down = true;
            at = t.position;
        }
    }
    if (!down) return;
    // A tap while text is being typed speeds it up but does not skip it; the comparison keeps a
    // tap from slowing faster typing.
    if (m_writeText && m_coTime < kFastTyping) m_coTime = kFastTyping;
    m_isTouch = true;
    // One tap can do both jobs: dismiss the text and, when it hits the arrow, choose the room.
    if (m_canChooseRoom && HitsArrow(at)) m_canChooseRoom = false;
}

// ---- the queue
// ------------------------------------------------------------------------------------

void TutorialControl::Run(std::string name, Script script) {
    // A non-empty m_running means busy. It is set before the coroutine starts, so a Run called
    // from inside the script is queued and does not play alongside it.
    if (m_running.empty()) {
        m_running = name;
        m_current = StartCoroutine(CoRun(std::move(name), std::move(script)));
        return;
    }
    m_queue.emplace_back(std::move(name), std::move(script));
}

// The script is taken by value and so lives in this coroutine's frame for as long as it plays.
// Finished is reached only when the script completes; one stopped by Cancel is not recorded in
// m_finished.
plat::Routine TutorialControl::CoRun(std::string name, Script script) {
    co_await script();
    Finished(name);
}

void TutorialControl::Finished(const std::string& name) {
    m_finished.push_back(name);
    // Must be cleared before StartNext, which returns at once while a name is set and would leave
    // the queue stuck.
    m_running.clear();
    m_current = {};
    StartNext();
}

void TutorialControl::StartNext() {
    if (m_queue.empty() || !m_running.empty()) return;
    // The entry is moved into locals before the pop, which destroys the original.
    auto [name, script] = std::move(m_queue.front());
    m_queue.pop_front();
    Run(std::move(name), std::move(script));
}

// The routines are stopped first, so no script can change the state being put back.
// m_isClickButton and m_isTouch need no reset, as the steps clear them before waiting.
void TutorialControl::Cancel() {
    StopAllCoroutines();
    m_queue.clear();
    m_running.clear();
    m_current = {};
    m_canChooseRoom = false;
    m_writeText = false;
    m_followed = nullptr;
    if (m_arrow) m_arrow->SetActive(false);
    // The loan book is left out, since Start decides by day and event whether it shows.
    for (plat::GameObject* b : {m_btnQuest, m_btnTech}) {
        if (b) b->SetActive(true);
    }
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(PopupName::PopupTutorial, true);
    tutorial::HideBanner();
    tutorial::RestoreClock();
    tutorial::TouchOn();
    tutorial::Shop(true);
}

// ---- the typewriter and the step shapes
// ------------------------------------------------------------

plat::Routine TutorialControl::CoWriteText(std::string content, bool ontop, bool hideGround) {
    UIManager* ui = UIManager::Instance();
    PopupMessage* banner = ui ? ui->m_popupMessage : nullptr;
    auto show = [&](const std::string& s) {
        m_shownText = s;
        if (banner) banner->SetText(s, ontop, hideGround);
    };
    show("");
    // Back to one character per frame, so a tap during an earlier text does not speed up this one.
    // m_writeText must be raised before the first co_await, because TextStep waits for it to fall.
    m_coTime = 1;
    m_writeText = true;
    // Counted in bytes of whole UTF-8 characters, so a cut never splits one.
    std::vector<size_t> ends;
    // Collects the byte offset where each character ends, skipping continuation bytes (10xxxxxx).
    // "Vé!" has four bytes and gives 1, 3, 4, so two characters cut at byte 3 show "Vé".
    for (size_t i = 0; i < content.size(); ++i)
        if ((static_cast<unsigned char>(content[i]) & 0xC0) != 0x80 && i > 0) ends.push_back(i);
    ends.push_back(content.size());
    // Empty content still leaves one entry in `ends`, so its length is set to 0 by hand and the
    // loop ends at once.
    const int length = content.empty() ? 0 : static_cast<int>(ends.size());
    int count = 0;
    while (true) {
        // m_coTime is read again each frame, so a tap takes effect in the middle of a text. The
        // test below leaves before the index can pass the end; the full text is shown after the
        // loop.
        count += m_coTime;
        if (count >= length) break;
        show(content.substr(0, ends[static_cast<size_t>(count) - 1]));
        co_await Yielders::EndOfFrame();
    }
    show(content);
    m_writeText = false;
}

plat::Routine TutorialControl::TextStep(const char* id, bool top, bool hideBanner) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupMessage);
    StartCoroutine(CoWriteText(tutorial::Text(id), top, false));
    co_await plat::WaitWhile([this] { return m_writeText; });
    // Cleared only once the typing is done, so the tap that sped it up does not also dismiss the
    // text.
    m_isTouch = false;
    co_await plat::WaitUntil([this] { return m_isTouch; });
    if (hideBanner) tutorial::HideBanner();
}

plat::Routine TutorialControl::ArrowStep(plat::Vec3 pos, const char* id, bool top) {
    if (m_arrow) {
        m_arrow->transform()->SetPosition(pos);
        m_arrow->SetActive(true);
    }
    // Set before the text starts, so hitting the arrow already counts during typing; TextStep
    // still needs a tap after the typing. The banner stays up, and hiding it is left to the
    // caller.
    m_canChooseRoom = true;
    co_await TextStep(id, top, false);
    co_await plat::WaitWhile([this] { return m_canChooseRoom; });
    if (m_arrow) m_arrow->SetActive(false);
}

plat::Routine TutorialControl::ClickWait() {
    // Clicks made before this point do not count.
    m_isClickButton = false;
    co_await plat::WaitUntil([this] { return m_isClickButton; });
}

plat::Routine TutorialControl::QuietScreen() {
    co_await plat::WaitUntil([] {
        UIManager* ui = UIManager::Instance();
        return !ui || ui->OpenPopups().size() <= 1;
    });
}

plat::Routine TutorialControl::Follow(plat::Transform* target, int offset,
                                      std::function<bool()> moving) {
    CameraHandler* cam = CameraHandler::Find();
    if (!target || !cam) co_return;
    co_await Yielders::Get(0.1f);
    // `offset` is used as an index without a range check, so it must lie within m_arrOffset.
    m_offset = m_arrOffset[static_cast<size_t>(offset)];
    plat::GameObject* held = target->gameObject();
    // A follow shows the camera a walk; one whose walk never ends (a lost
    // path) must not hold the script for good.
    const double until = plat::Time::time() + kFollowSeconds;
    m_followed = target;
    while (held->activeInHierarchy() && moving() && plat::Time::time() < until) {
        // The camera frames the target as its look-at would, shifted by the offset.
        plat::Transform* rig = cam->transform()->parent();
        // The camera is placed by its local position, so the target is first brought into the
        // space of the camera's parent. Only x and z follow; the height stays. A local x of 10
        // with a camera offset of 2 and a shift of 5 puts the camera at 7.
        const plat::Vec3 local =
            rig ? rig->InverseTransformPoint(target->position()) : target->position();
        cam->transform()->SetLocalPosition(plat::Vec3{local.x + cam->m_offset.x - m_offset.x,
                                                      cam->transform()->localPosition().y,
                                                      local.z + cam->m_offset.z - m_offset.z});
        co_await plat::NextFrame();
    }
    m_followed = nullptr;
}

plat::Routine TutorialControl::FreeUnlockOffer(const char* id) {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowPopup(PopupName::PopupUnlockRoom);
    // Lets the popup finish its own showing before StartSetup and SetText replace what it
    // displays.
    co_await Yielders::EndOfFrame();
    if (PopupUnlockRoom* popup = PopupUnlockRoom::Instance()) {
        popup->StartSetup(true);
        popup->SetText(tutorial::Text(id));
    }
    co_await ClickWait();
}

void TutorialControl::EndDay(int day, const char* room) {
    GameManager* gm = GameManager::Instance();
    // Stores the player's day at this moment, which can differ from the script's day; without
    // player data the script's day is used. `day` is the index and must fit the array.
    m_dayEnded[static_cast<size_t>(day)] = gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_Day : day;
    Analytics::LogEvent("tut_completed_" + std::to_string(day));
    if (room) Analytics::LogEvent(std::string("room_unlocked_") + room);
}

// ---- entry points
// -----------------------------------------------------------------------------------

void TutorialControl::FinishDay(int day, const char* room) {
    // The player gets control and the running clock back before the day is recorded as ended.
    tutorial::TouchOn();
    tutorial::ShowAdButton();
    tutorial::Shop(true);
    tutorial::RestoreClock();
    EndDay(day, room);
}

bool TutorialControl::SetAsideNow() {
    if (!s_setAside) return false;
    // With the scripts set aside none will play, so the tutorial state is dropped here as well.
    if (GameManager* gm = GameManager::Instance()) gm->m_onTutorial = false;
    return true;
}

void TutorialControl::OnTutDay_1() {
    if (SetAsideNow()) return;
    // Logged on request, so for a queued day it comes before the script begins to play.
    Analytics::LogEvent("tut_started_1");
    Run("day 1", [this] { return CoPlayDay_1(); });
}

void TutorialControl::OnTutDay_2() {
    if (SetAsideNow()) return;
    Analytics::LogEvent("tut_started_2");
    // The lambda only creates the script when CoRun calls it, so a queued day does nothing until
    // its turn.
    Run("day 2", [this] { return CoPlayDay_2(); });
}

void TutorialControl::OnTutDay_3() {
    if (SetAsideNow()) return;
    Analytics::LogEvent("tut_started_3");
    Run("day 3", [this] { return CoPlayDay_3(); });
}

void TutorialControl::OnTutDay_4() {
    if (SetAsideNow()) return;
    Analytics::LogEvent("tut_started_4");
    // Run does not look for duplicates: asking for the same day twice plays it twice.
    Run("day 4", [this] { return CoPlayDay_4(); });
}

void TutorialControl::OnTutDay_5() {
    if (SetAsideNow()) return;
    Analytics::LogEvent("tut_started_5");
    Run("day 5", [this] { return CoPlayDay_5(); });
}

}  // namespace mh
