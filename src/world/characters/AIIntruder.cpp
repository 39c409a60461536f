/*
 * Runs the intruder's night from the drop on a rope to the climb back out. StartEvent launches
 * CoStartEvent, which lowers him and sends him to the vault; from there Update advances the stages
 * by distance and by the portal's state, and coroutines fill in the timed parts. The movement
 * flags say which arrival counts, m_isSolder that he is working on the vault, and m_makeMoney that
 * he got in. The night ends through CoMakeMoney if the vault opens, or through EndEvent if it does
 * not. Both use MoveOutSafe, and m_resultShown keeps them to one result.
 */
#include "characters/AIIntruder.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IntruderEvent.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/NavigationAgent.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "rooms/RoomControllers.h"
#include "ui/CameraHandler.h"
#include "ui/HudTargets.h"
#include "ui/UIManager.h"

namespace mh {
namespace {
void SetActive(plat::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetRopeScale(plat::GameObject* rope, float y) {
    if (!rope) return;
    plat::Vec3 s = rope->transform()->localScale();
    s.y = y;
    rope->transform()->SetLocalScale(s);
}
}  // namespace

void AIIntruder::Awake() {
    m_type = TypeAI::Customer;
    AIControl::Awake();
    LogSceneProblems(CheckScene(), *this);
}

// Gathers the problems without stopping anything; the rest of the code tests these pointers before
// use and skips the step that needs them.
std::vector<std::string> AIIntruder::CheckScene() const {
    std::vector<std::string> problems;
    const std::pair<const plat::Transform*, const char*> points[] = {
        {m_posOutBank, "roof opening"},
        {m_posInBank, "floor point"},
        {m_posSafe, "vault point"},
        {m_posMakeMoney, "money point"}};
    for (auto [p, what] : points)
        if (!p) problems.push_back(std::string("intruder: ") + what + " missing");
    if (!m_navmeshAgent) problems.push_back("intruder: no navigation agent");
    return problems;
}

IntruderEvent* AIIntruder::Event() const {
    // A reference set on the object wins over the search. Either can be null, so callers check the
    // result.
    return m_IntruderEvent ? m_IntruderEvent : IntruderEvent::Find();
}

void AIIntruder::Show(bool on) {
    SetActive(m_model, on);
    SetActive(m_rope, on);
    SetActive(m_shadow, on);
    // The tool and the sack are switched off here but not on, since they belong to later stages
    // that show them themselves.
    if (!on) {
        SetActive(m_solder, false);
        SetActive(m_MoneySack, false);
    }
}

void AIIntruder::Start() {
    if (!m_subscribed) {
        m_subscribed = true;
        EventManager::StartListening(GameEvents::StartIntruder, this, [this] { StartEvent(); });
        EventManager::StartListening(GameEvents::EndIntruder, this, [this] { EndEvent(); });
    }
    // His parts are hidden and not the object itself, because StartEvent does nothing on an
    // inactive object.
    Show(false);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
}

void AIIntruder::StartEvent() {
    if (!isActiveAndEnabled()) return;
    // Coroutines and flags from the last night are dropped together. A leftover flag would let
    // Update fire an arrival during the drop, and m_resultShown would block this night's result.
    StopAllCoroutines();
    m_makeMoney = m_isSolder = false;
    m_movingInSafe = m_movingOutSafe = m_movingToMakeMoney = false;
    m_resultShown = false;
    StartCoroutine(CoStartEvent());
}

plat::Routine AIIntruder::Drop(plat::Vec3 from, plat::Vec3 to, float ropeFrom, float ropeTo,
                               float rope) {
    // The move takes one second, so t is both the time and the fraction of the way. The rope runs
    // on its own time: with rope = 0.9 it is half changed at t = 0.45, when he has covered 45% of
    // the path, and it holds its end value from 0.9 on.
    for (float t = 0; t < 1; t += plat::Time::deltaTime()) {
        transform()->SetPosition(from + (to - from) * t);
        SetRopeScale(m_rope, ropeFrom + (ropeTo - ropeFrom) * std::min(1.0f, t / rope));
        co_await plat::NextFrame();
    }
    // The last step of the loop falls short of 1, so both end values are set exactly.
    transform()->SetPosition(to);
    SetRopeScale(m_rope, ropeTo);
}

plat::Routine AIIntruder::CoStartEvent() {
    // The speed reset turns his agent on: he stands on the floor for it, not
    // at the roof opening he left by last night.
    if (m_posInBank) transform()->SetPosition(m_posInBank->position());
    OnResetAI();
    GameManager* gm = GameManager::Instance();
    // Worlds count from 1 and skins from 0, so world 2 shows skin 1. Without a game manager the
    // first skin is used.
    const int world = gm ? gm->m_idScene : 1;
    for (size_t i = 0; i < m_listSkin.size(); ++i)
        SetActive(m_listSkin[i], static_cast<int>(i) == world - 1);
    SetActive(m_shadow, true);
    SetActive(m_MoneySack, false);
    // Off again after the reset, because Drop writes the position itself and an active agent would
    // work against it.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    co_await plat::NextFrame();
    m_inBank = true;
    SetActive(m_rope, true);
    SetActive(m_model, true);
    PlayClip(HUMAN_CLIP::intruder_dropdown);
    const plat::Vec3 top = m_posOutBank ? m_posOutBank->position() : transform()->position();
    const plat::Vec3 floor = m_posInBank ? m_posInBank->position() : top;
    // Started without waiting, so the drop runs beside the steps below. In both branches the
    // landing clip begins 1.25 s in, after the one-second drop, and the walk to the vault at 2.25
    // s.
    StartCoroutine(Drop(top, floor, 0, kRopeScale, 1));
    co_await plat::WaitForSeconds(0.5f);
    GameManager* tutorial = gm && gm->m_onTutorial ? gm : nullptr;
    if (tutorial) {
        // The camera flies to him, the popups close, his popup opens and the
        // camera follows him to the vault.
        if (CameraHandler* camera = CameraHandler::Find()) camera->StopCameraRoutines();
        LookAtMe();
        co_await plat::WaitForSeconds(0.25f);
        if (UIManager* ui = UIManager::Instance()) ui->HideAll(PopupName::PopupMainMenu);
        co_await plat::WaitForSeconds(0.5f);
        ShowUIEvent();
        PlayClip(HUMAN_CLIP::intruder_jump_down);
        co_await plat::WaitForSeconds(1);
        // The offset is taken once he is down and the camera has had its flight. FollowCamera
        // subtracts it from his position, which keeps the camera at the same distance.
        if (CameraHandler* camera = CameraHandler::Find())
            m_offset = transform()->position() - camera->transform()->position();
        // False means the camera follows him; true leaves it to the player.
        checkTouch = false;
    } else {
        checkTouch = true;
        co_await plat::WaitForSeconds(0.75f);
        PlayClip(HUMAN_CLIP::intruder_jump_down);
        co_await plat::WaitForSeconds(1);
    }
    MoveInSafe();
}

void AIIntruder::LookAtMe() {
    if (CameraHandler* camera = CameraHandler::Find())
        camera->LookAtTarget(transform()->position() + kCameraOffset, camera->ZoomBounds[0], true,
                             false, 0, 1);
}

void AIIntruder::ShowUIEvent() {
    LookAtMe();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->HidePopup(PopupName::PopupMainMenu);
        ui->ShowPopup(PopupName::PopupIntruderEvent);
    }
}

void AIIntruder::HidenUIEvent() {
    GameManager* gm = GameManager::Instance();
    // In the tutorial the camera stays out of the player's hands, while the popups change back in
    // both cases.
    if (!(gm && gm->m_onTutorial))
        if (CameraHandler* camera = CameraHandler::Find()) camera->OnCanTouch();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HidePopup(PopupName::PopupIntruderEvent);
        ui->ShowPopup(PopupName::PopupMainMenu);
    }
}

void AIIntruder::MoveInSafe() {
    // The agent was off for the drop and must be on before it is given a destination.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    m_movingInSafe = true;
    if (m_posSafe) Navigate(m_posSafe->position());
    PlayClip(HUMAN_CLIP::intruder_move);
}

void AIIntruder::MoveMakeMoney() {
    // m_makeMoney stays set until the next StartEvent. It makes EndEvent stand back, so
    // CoMakeMoney alone finishes a successful night.
    m_makeMoney = m_movingToMakeMoney = true;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    PlayClip(HUMAN_CLIP::intruder_move);
    if (m_posMakeMoney) Navigate(m_posMakeMoney->position());
}

void AIIntruder::MoveOutSafe() {
    if (m_fxSolder) m_fxSolder->Stop();
    SetActive(m_solder, false);
    // Away from the vault the work is over: a vault that gives way now is
    // not his to take.
    m_isSolder = false;
    if (IntruderEvent* e = Event()) e->StopWork();
    // With m_movingInSafe cleared, CheckLaser returns early and does not put the running speed
    // back to the normal one.
    m_movingInSafe = m_movingToMakeMoney = false;
    if (m_navmeshAgent) {
        m_navmeshAgent->SetEnabled(true);
        m_navmeshAgent->speed = kRunSpeed;
    }
    m_movingOutSafe = true;
    if (m_posInBank) Navigate(m_posInBank->position());
    PlayClip(HUMAN_CLIP::run);
}

plat::Routine AIIntruder::CoMakeMoney() {
    co_await plat::WaitForSeconds(1);
    MoveOutSafe();
    // The sack and its clip come after MoveOutSafe, which has just started the plain run clip.
    SetActive(m_MoneySack, true);
    PlayClip(HUMAN_CLIP::move_with_money);
    // He is already on his way out during these five seconds. The portal closes and the result
    // follows, whether or not he has finished the climb.
    co_await plat::WaitForSeconds(5);
    if (IntruderEvent* e = Event()) SetActive(e->m_Portal, false);
    ShowResultUI();
}

void AIIntruder::EndEvent() {
    // Nothing to do if he is not in the bank, or if he got into the vault and CoMakeMoney has the
    // ending in hand.
    if (!isActiveAndEnabled() || !m_inBank || m_makeMoney) return;
    MoveOutSafe();
    GameManager* gm = GameManager::Instance();
    // A defended night is booked by the incident (IntruderEvent::EndEvent).
    IntruderEvent* e = Event();
    if (gm && gm->m_onTutorial)
        ShowResultUI();
    else if (e && !e->IsProtected())
        StartCoroutine(CoShowResultUI(true));
}

void AIIntruder::ShowResultUI() {
    StartCoroutine(CoShowResultUI(false));
}

void AIIntruder::ShowResultPopup() {
    ++m_results;
    if (IntruderEvent* e = Event()) e->ShowResult();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->ShowPopup(PopupName::PopupResultEvent);
    }
    if (IIncidentResult* popup = FindTarget<IIncidentResult>())
        popup->ShowResult(EventName::INTRUDER);
}

plat::Routine AIIntruder::CoShowResultUI(bool waitForIdle) {
    // One result a night, however the night ends.
    if (m_resultShown) co_return;
    // Set before any waiting, so a second request that arrives during the wait is turned away.
    m_resultShown = true;
    if (waitForIdle) {
        auto idle = [] {
            UIManager* ui = UIManager::Instance();
            return !ui || ui->IsIdle();
        };
        auto pastNoon = [] {
            GameManager* gm = GameManager::Instance();
            return gm && gm->m_TimeCount > kGiveUpMinute;
        };
        while (!idle() && !pastNoon()) co_await plat::NextFrame();
        // The wait ends for either of two reasons, so the UI is tested again. Still busy past
        // kGiveUpMinute, the result is dropped; idle, it is shown even if the time has passed.
        if (!idle()) co_return;
    }
    LookAtMe();
    co_await plat::WaitForSeconds(kResultDelay);
    ShowResultPopup();
}

plat::Routine AIIntruder::CoMoveOutBank() {
    SetActive(m_MoneySack, false);
    // The climb moves the transform directly, so the agent is off first. The rope is gone at 0.9
    // s, just before he reaches the top.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    PlayClip(HUMAN_CLIP::intruder_dropdown);
    const plat::Vec3 top = m_posOutBank ? m_posOutBank->position() : transform()->position();
    co_await Drop(transform()->position(), top, kRopeScale, 0, 0.9f);
    Show(false);
    m_inBank = false;
}

void AIIntruder::CheckLaser() {
    plat::NavAgent* agent = m_navmeshAgent;
    if (!m_movingInSafe || !agent) return;
    const int mask = plat::LayerMask::GetMask({"Laser"});
    plat::RaycastHit hit;
    const float reach = m_movingOutSafe ? kLaserReachBack : kLaserReach;
    // An empty mask means the layer does not exist, and counts as no beam. The ray starts one
    // metre above his position, along his facing.
    const bool beam =
        mask && plat::Physics::Raycast(plat::Ray(transform()->position() + plat::Vec3{0, 1, 0},
                                                 transform()->forward()),
                                       hit, reach, mask);
    if (!beam) {
        agent->speed = m_StartSpeed;
        return;
    }
    // Worked out from the start speed and not the current one, so repeated steps in a beam do not
    // slow him further each time.
    agent->speed = kLaserSlow * m_StartSpeed;
    const HUMAN_CLIP dodge = m_MoneySack && m_MoneySack->activeSelf()
                                 ? HUMAN_CLIP::intruder_dodge_lazer_2
                                 : HUMAN_CLIP::intruder_dodge_lazer_1;
    // The clip is started once; playing it at each step would hold it at its first frame.
    if (currentClip() != EnumUtil::ToString(dodge)) PlayClip(dodge);
}

void AIIntruder::FollowCamera() {
    CameraHandler* camera = CameraHandler::Find();
    if (camera) camera->transform()->SetPosition(transform()->position() - m_offset);
    // Outside the tutorial a held touch takes the camera back.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_onTutorial) return;
    // A mouse button counts as soon as it is down, a touch once it is moving or resting, so its
    // first moment alone does not end the following.
    bool held = plat::Input::GetMouseButton(0);
    for (int i = 0; i < plat::Input::touchCount() && !held; ++i)
        held = plat::Input::GetTouch(i).phase == plat::TouchPhase::Moved ||
               plat::Input::GetTouch(i).phase == plat::TouchPhase::Stationary;
    if (!held) return;
    // This stops the calls from Update, so the popup is closed once and not every frame.
    checkTouch = true;
    HidenUIEvent();
}

void AIIntruder::FixedUpdate() {
    CheckLaser();
}

void AIIntruder::Update() {
    const plat::Vec3 pos = transform()->position();
    auto near = [&](const plat::Transform* p) {
        return p && plat::Vec3::Distance(pos, p->position()) < kReach;
    };
    if (m_movingInSafe && !checkTouch) FollowCamera();
    // Clearing the flag first makes the arrival happen once. The incident's work starts before
    // m_isSolder is set, and the test below may then see the portal in the same frame.
    if (m_movingInSafe && near(m_posSafe)) {
        m_movingInSafe = false;
        HidenUIEvent();
        StopNavmesh();
        if (m_fxSolder) m_fxSolder->Play();
        SetActive(m_solder, true);
        PlayClip(HUMAN_CLIP::intruder_open_safe);
        if (IntruderEvent* e = Event()) e->StartEvent();
        m_isSolder = true;
    }
    if (m_isSolder) {
        IntruderEvent* e = Event();
        // An active portal is the sign that the vault has given way. MoveOutSafe clears
        // m_isSolder, so a portal that opens after he has turned back is ignored.
        if (e && e->m_Portal && e->m_Portal->activeSelf()) {
            m_isSolder = false;
            SetActive(m_solder, false);
            MoveMakeMoney();
        }
    }
    if (m_movingToMakeMoney && near(m_posMakeMoney)) {
        m_movingToMakeMoney = false;
        StartCoroutine(CoMakeMoney());
    }
    // The climb starts from where he stands, within kReach of the floor point, so there is no jump
    // to the exact spot.
    if (m_movingOutSafe && near(m_posInBank)) {
        m_movingOutSafe = false;
        StartCoroutine(CoMoveOutBank());
    }
}

}  // namespace mh
