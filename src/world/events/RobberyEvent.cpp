/*
 * Acts out a daytime robbery as a chain of coroutines, with the fight itself advanced from Update.
 * StartEvent picks the portal or the car route, and both then run SetupEvent, CoFight and
 * CoRobbersLeave in that order. CoFight raises m_isEvent and waits; Update steps m_fight, stores
 * the outcome and lowers the flag, which lets CoFight book the result and stand the guards down.
 * m_startEvent stays false from the start until the route has finished, so two robberies cannot
 * overlap.
 */
#include "events/RobberyEvent.h"

#include <algorithm>

#include "characters/AICarRobbery.h"
#include "characters/AIManager.h"
#include "characters/AIThief.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/NavigationAgent.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomRecords.h"
#include "rooms/SecurityControl.h"
#include "rooms/TechnologyControl.h"
#include "ui/CameraHandler.h"
#include "ui/HudTargets.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

// Appends the scene id, so "NumRobbery" in scene 2 is stored as "NumRobbery2" and each world keeps
// its own record. Without a game manager the id is 1.
std::string WorldKey(const char* key) {
    GameManager* gm = GameManager::Instance();
    return key + std::to_string(gm ? gm->m_idScene : 1);
}

bool OnTutorial() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->m_onTutorial;
}

double Stat(BaseStats stat) {
    return RoomRecords::Get().GetBaseStats(stat).GetDoubleValue();
}

/// Nothing but the idle state is open.
bool ScreenIdle() {
    // A missing UI counts as idle; otherwise the coroutines that wait on this would wait for ever.
    UIManager* ui = UIManager::Instance();
    return !ui || ui->IsIdle();
}

void ShowFight(IRobberyFightView* view, double balance) {
    if (view) view->ImageFill(static_cast<float>(balance));
}

}  // namespace

void RobberyEvent::Start() {
    m_startEvent = true;
    if (m_GroupObject) m_GroupObject->SetActive(false);
    if (m_portal) m_portal->SetActive(false);
    // An object with no car, portal or start point is passed over in silence. As soon as one of
    // them is set, whatever else is lacking gets logged.
    if (m_CarRobbery || m_portal || m_RobberyStartPoint) LogSceneProblems(CheckScene(), *this);
}

std::vector<std::string> RobberyEvent::CheckScene() const {
    std::vector<std::string> problems;
    if (!m_CarRobbery && !m_portal) problems.push_back("robbery: neither a car nor a portal");
    if (!m_RobberyStartPoint) problems.push_back("robbery: robbers' start point missing");
    if (m_listPosThief.empty()) problems.push_back("robbery: no robbers' post");
    for (size_t i = 0; i < m_listPosThief.size(); ++i)
        if (!m_listPosThief[i])
            problems.push_back("robbery: post " + std::to_string(i) + " missing");
    if (!m_GroupObject) problems.push_back("robbery: fight props missing");
    if (!m_effectEvent) problems.push_back("robbery: fight effect missing");
    return problems;
}

plat::Transform* RobberyEvent::Post(int id) const {
    return id >= 0 && id < static_cast<int>(m_listPosThief.size()) ? m_listPosThief[id] : nullptr;
}

void RobberyEvent::RemoveThief(AIThief* thief) {
    // Does nothing when the robber is not on the list. CoRobbersLeave waits for this list to
    // become empty.
    m_listThief.erase(std::remove(m_listThief.begin(), m_listThief.end(), thief),
                      m_listThief.end());
}

AIManager* RobberyEvent::SecurityManager() {
    GameManager* gm = GameManager::Instance();
    Room* room = gm ? gm->GetRoom<Room>(ROOM_TYPE::DaySecurity) : nullptr;
    AIManager* avatar = room ? room->m_AIManagerAssign.get() : nullptr;
    // Callers treat null as "no manager": SetupEvent then adds no extra guard and CoFight sends no
    // avatar.
    return avatar && avatar->m_card && avatar->m_card->m_Room == CARD_ROOM::DAY_SECURITY ? avatar
                                                                                         : nullptr;
}

std::vector<AIThief*> RobberyEvent::TappableRobbers() const {
    std::vector<AIThief*> out;
    // Outside the fight the list is empty, even while robbers are still walking in or out.
    if (!m_isEvent) return out;
    for (AIThief* t : m_listThief)
        if (t && t->gameObject()->activeInHierarchy()) out.push_back(t);
    return out;
}

void RobberyEvent::StartEvent() {
    // Counts refused calls as well, so m_started can run ahead of m_acted.
    ++m_started;
    if (!m_startEvent || !isActiveAndEnabled()) return;
    // Lowered before the coroutine starts, so a second call during the robbery is refused. Each
    // route raises it again as it ends.
    m_startEvent = false;
    if (m_portal)
        StartCoroutine(CoEventRobberyUsePortal());
    else
        StartCoroutine(CoEventRobbery());
}

// ---- set-up and bookkeeping -------------------------------------------------------------------

void RobberyEvent::SetupEvent() {
    const SecurityControl* security = SecurityControl::Find();
    PlayerInfo* p = Player();
    RobberySetup s;
    // The manager fights as one more guard: three active guards and a manager make 4.
    s.guards = (security ? security->ActiveGuards() : 0) + (SecurityManager() ? 1 : 0);
    s.guardAtk = security ? security->GetAttack() : 0;
    s.guardHp = security ? security->GetHp() : 0;
    s.storedRobbers = plat::PlayerPrefs::GetInt(WorldKey("NumRobbery"), kDefaultRobbers);
    s.robberLevel = p ? p->m_RobberLevel : 0;
    s.maxLevel = static_cast<int>(Stat(BaseStats::Robber_MaxLevel));
    s.baseAtk = Stat(BaseStats::Robber_BaseAtk);
    s.baseHp = Stat(BaseStats::Robber_BaseHp);
    s.increaseAtk = Stat(BaseStats::Robber_IncreaseAtk);
    s.increaseHp = Stat(BaseStats::Robber_IncreaseHp);
    s.tutorial = OnTutorial();
    s.Apply(m_fight, IncidentTuning::Get());
    // The level, the clamp flag and the robber count are read after Apply has run. A level cut to
    // the cap is written back, so the player's record and the saved value agree with the level
    // fought.
    if (s.levelClamped && p) {
        p->m_RobberLevel = s.level;
        plat::PlayerPrefs::SetInt(WorldKey("Robber"), s.level);
    }
    m_numSecurity = s.guards;
    m_numRobbery = s.robbers;
}

void RobberyEvent::SetEndEvent() {
    // Must come before the result popup is shown, since TakeResult gives true once and then false
    // until this reset.
    m_resultBooked = false;  // this robbery's result is yet to be booked
    PlayerInfo* p = Player();
    // Saved ahead of the early return, so a lost robbery records its day too.
    plat::PlayerPrefs::SetInt(WorldKey("CheckRobbery"), p ? p->m_Day : 1);
    if (!m_successfullyDefend) return;  // the result popup takes the loss
    if (p) p->AddRandomQuestCount(QuestRandomId::WinRobbery);
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);

    const IncidentTuning& tuning = IncidentTuning::Get();
    const SecurityControl* security = SecurityControl::Find();
    const Room* room = security ? security->m_room : nullptr;
    // The shares are added together, not multiplied. A card bonus of 0.1, a draw of 0.2 and
    // research of 0.05 and 0 make a factor of 0.35.
    const double factor = (room ? room->GetCardStat(CARD_ABILITY::INCOME_INCREASED) : 0.0) +
                          plat::Random::Range(static_cast<float>(tuning.winShareMin),
                                              static_cast<float>(tuning.winShareMax)) +
                          TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_GlobalIncome) +
                          TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Income_Security);
    m_moneyEarn = RobberyReward(p ? p->m_BLastDayIncome : BigNumber(), factor, tuning);
    RoomRecords::Get().SaveMoney(m_moneyEarn, TypeEarning::Income_ByAds);
    m_rewards.Add(m_moneyEarn);
    m_rewards.FixNumber();

    const int cap = static_cast<int>(Stat(BaseStats::Robber_MaxLevel));
    if (p) {
        // With a cap of 10, level 9 becomes 10 and then stays there through further wins.
        p->m_RobberLevel = std::min(p->m_RobberLevel + 1, cap);
        plat::PlayerPrefs::SetInt(WorldKey("Robber"), p->m_RobberLevel);
    }
    const int places = security ? static_cast<int>(security->m_listSecurity.size()) : 0;
    const RobberGrowth g = RobberGrowth::AfterWin(
        plat::PlayerPrefs::GetInt(WorldKey("NumRobberyLose"), 0), m_numRobbery, places);
    // A negative storedRobbers means the count does not change after this win, so the saved one is
    // left alone. The win counter below is written either way.
    if (g.storedRobbers >= 0) plat::PlayerPrefs::SetInt(WorldKey("NumRobbery"), g.storedRobbers);
    plat::PlayerPrefs::SetInt(WorldKey("NumRobberyLose"), g.winsSinceGrowth);
}

// ---- the fight, step by step ------------------------------------------------------------------

bool RobberyEvent::PointerPressed(plat::Vec2& screen) {
    // Touches are looked at before the mouse, and the first one that began this frame wins. A
    // finger held down from an earlier frame does not count again.
    for (int i = 0; i < plat::Input::touchCount(); ++i) {
        const plat::Touch t = plat::Input::GetTouch(i);
        if (t.phase == plat::TouchPhase::Began) {
            screen = t.position;
            return true;
        }
    }
    if (!plat::Input::GetMouseButtonDown(0)) return false;
    screen = plat::Input::mousePosition();
    return true;
}

AIThief* RobberyEvent::RobberAt(const plat::Vec2& screen) {
    plat::Camera* cam = plat::Camera::main();
    const int mask = plat::LayerMask::GetMask({"Thief"});
    // Without a "Thief" layer the mask is 0 and the ray could hit nothing, so the cast is skipped.
    if (!cam || !mask) return nullptr;
    plat::RaycastHit hit;
    if (!plat::Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0}), hit,
                                CameraHandler::kPickDistance, mask))
        return nullptr;
    // The collider may sit on a child of the robber's object, so the component is searched for up
    // the hierarchy.
    return hit.collider ? hit.collider->GetComponentInParent<AIThief>() : nullptr;
}

void RobberyEvent::Update() {
    if (!m_isEvent || !m_fight.on) return;
    const IncidentTuning& tuning = IncidentTuning::Get();
    const double step = 1.0 / tuning.fightStepsPerSecond;
    const double now = plat::Time::time();
    m_stepTime += plat::Time::deltaTime();
    // Runs as many whole steps as the frame time covers and carries the rest over. At 10 steps a
    // second a frame of 0.25 s runs two steps and leaves 0.05 s. The loop also stops as soon as a
    // step ends the fight.
    while (m_fight.on && m_stepTime >= step) {
        m_stepTime -= step;
        m_fight.Step(now, tuning);
    }
    if (!m_fight.on) {
        // Either way the frame's work ends here.
        m_successfullyDefend = m_fight.won;
        // Lowering this flag is what releases CoFight and ends the loop in CoExplosions.
        m_isEvent = false;
        return;
    }
    ShowFight(FindTarget<IRobberyFightView>(), m_fight.Balance());
    plat::Vec2 at;
    // Tap is asked only when there was a press, and a press it turns down is not counted. Hitting
    // a robber changes just the statistics, since the ray is cast after Tap has taken effect.
    if (PointerPressed(at) && m_fight.Tap(now, tuning)) {
        ++m_taps;
        if (RobberAt(at)) ++m_tapsOnRobbers;
    }
}

// ---- the incident's course --------------------------------------------------------------------

AIThief* RobberyEvent::SpawnThief(int i, bool portal) {
    plat::Vec3 at = m_RobberyStartPoint ? m_RobberyStartPoint->position() : transform()->position();
    plat::Quat facing = plat::Quat::identity();
    if (portal) {
        // Through the portal: out of it, facing as it faces; they go back in.
        if (m_RobberyStartPoint) facing = m_RobberyStartPoint->rotation();
    } else if (IngameEventManager::m_Playing) {
        // Spaces the robbers 0.8 apart along z so they do not start inside one another; the third,
        // i = 2, stands 1.6 from the start point.
        at.z += 0.8f * i;
    }
    plat::GameObject* obj = plat::ObjectPool::Spawn("Thief", at, facing);
    AIThief* thief = obj ? obj->GetComponent<AIThief>() : nullptr;
    if (!thief) {
        // A pooled object without the robber component goes straight back to the pool. The caller
        // goes on with the next robber, so fewer bodies than m_numRobbery may appear.
        if (obj) plat::ObjectPool::Despawn(obj);
        return nullptr;
    }
    thief->m_event = this;
    // Portal robbers get the spot they came out of as their way back; on the car route this field
    // is not set here.
    if (portal) thief->m_PointOut = at;
    m_listThief.push_back(thief);
    if (i < static_cast<int>(m_listPosThief.size()) && m_listPosThief[i]) {
        thief->m_PointIn = m_listPosThief[i]->position();
        thief->m_id = i;
    } else {
        // More robbers than posts: around the first post.
        const plat::Vec3 first = Post(0) ? Post(0)->position() : at;
        // Scatters the robber up to 2 units along x and z from the first post, or from the spawn
        // point when there is no first post. A null entry in the post list ends up here too.
        thief->m_PointIn = first + plat::Vec3{2 * plat::Random::Range(-1.0f, 1.0f), 0,
                                              2 * plat::Random::Range(-1.0f, 1.0f)};
        thief->m_id = 0;
    }
    thief->OnMoveIn();
    if (IngameEventManager::m_Playing && thief->m_navmeshAgent) {
        thief->m_navmeshAgent->speed = 3;
        thief->m_navmeshAgent->acceleration = 50;
    }
    return thief;
}

plat::Routine RobberyEvent::CoEventRobbery() {
    m_listThief.clear();
    m_successfullyDefend = false;
    m_arrival = Arrival::Car;
    if (m_CarRobbery) {
        m_CarRobbery->MoveInBank();
        const double until = plat::Time::time() + kArriveLimit;
        // Waits for the car at most kArriveLimit seconds, so a blocked car cannot hold up the
        // robbery for good. If it is still moving then, it is halted and the robbers get out where
        // it stands.
        while (m_CarRobbery->m_movingInBank && plat::Time::time() < until)
            co_await plat::NextFrame();
        if (m_CarRobbery->m_movingInBank) {
            m_CarRobbery->StopHere();
            ++m_forced;
        }
    }
    // Has to run before CoFight, which spawns m_numRobbery robbers and uses the numbers set in
    // m_fight.
    SetupEvent();
    co_await CoFight(false);
    co_await CoRobbersLeave();
    if (m_CarRobbery) m_CarRobbery->MoveOutBank();
    m_startEvent = true;
    ++m_acted;
}

plat::Routine RobberyEvent::CoEventRobberyUsePortal() {
    m_successfullyDefend = false;
    m_arrival = Arrival::Portal;
    // The portal opens (its effect plays as it shows) and the robbers step out
    // a second later.
    m_portal->SetActive(true);
    // The robber count is settled after this pause, so guards who arrive or leave during it are
    // still taken into account.
    co_await plat::WaitForSeconds(1);
    SetupEvent();
    co_await CoFight(true);
    co_await CoRobbersLeave();
    // Hidden only after CoRobbersLeave, because the robbers go back in through it.
    if (m_portal) m_portal->SetActive(false);
    m_startEvent = true;
    ++m_acted;
}

plat::Routine RobberyEvent::CoFight(bool portal) {
    for (int i = 0; i < m_numRobbery; ++i) {
        SpawnThief(i, portal);
        co_await plat::EndOfFrame();
    }
    SecurityControl* security = SecurityControl::Find();
    // Both branches last 3 seconds in all, 1 + 2 here and 0.5 + 0.5 + 2 below. They differ in
    // order: here the event is raised before the avatar and the guards move, below it comes after
    // them.
    if (!IngameEventManager::m_Playing) {
        co_await plat::WaitForSeconds(1);
        EventManager::TriggerEvent(GameEvents::StartEventRobbery);
        if (AIManager* avatar = SecurityManager()) avatar->OnSecurityMoveEvent();
        if (security) security->StartEventRobbery();
        co_await plat::WaitForSeconds(2);
    } else {
        if (AIManager* avatar = SecurityManager()) avatar->OnSecurityMoveEvent();
        co_await plat::WaitForSeconds(0.5f);
        if (security) security->StartEventRobbery();
        EventManager::TriggerEvent(GameEvents::StartEventRobbery);
        co_await plat::WaitForSeconds(0.5f);
        co_await plat::WaitForSeconds(2);
    }

    if (m_GroupObject) m_GroupObject->SetActive(true);
    // Drops any time left over from the previous fight, so the new one starts on a full step.
    m_stepTime = 0;
    m_fight.on = true;
    // CoShowUI and CoExplosions both test this flag, so it must be up before they are started or
    // they would end at once. Update needs it together with m_fight.on.
    m_isEvent = true;
    StartCoroutine(CoShowUI(true));
    PlayEffect();
    StartCoroutine(CoExplosions());
    while (m_isEvent) co_await plat::NextFrame();

    PlayEffect();
    co_await plat::EndOfFrame();
    if (m_GroupObject) m_GroupObject->SetActive(false);
    // The outcome is copied here because it is handed to the avatar and the guards after the
    // one-second wait below.
    const bool won = m_successfullyDefend;
    ++(won ? m_won : m_lost);
    // Comes before CoShowUI, so the result popup finds the booking flag reset and, after a win,
    // the reward already paid.
    SetEndEvent();
    StartCoroutine(CoShowUI(false));
    co_await plat::WaitForSeconds(1);
    if (AIManager* avatar = SecurityManager()) avatar->OnSecurityEndEvent(won);
    if (SecurityControl* s = SecurityControl::Find()) s->EndEventRobbery(won);
    EventManager::TriggerEvent(GameEvents::EndEventRobbery);
}

plat::Routine RobberyEvent::CoRobbersLeave() {
    // Robbers take themselves off m_listThief through RemoveThief, and the wait ends when the list
    // is empty or after kLeaveLimit seconds.
    const double until = plat::Time::time() + kLeaveLimit;
    while (!m_listThief.empty() && plat::Time::time() < until) co_await plat::NextFrame();
    // Robbers that never found their way out go back to the pool.
    for (AIThief* thief : std::vector<AIThief*>(m_listThief)) {
        // The loop walks a copy of the list, because a RemoveThief call during Leave would
        // otherwise invalidate its iterators.
        thief->Leave();
        ++m_forced;
    }
    m_listThief.clear();
}

void RobberyEvent::PlayEffect() {
    if (!m_effectEvent) return;
    m_effectEvent->Play();
    ++m_effectPlays;
}

plat::Routine RobberyEvent::CoExplosions() {
    const plat::Vec3 centre =
        m_effectEvent ? m_effectEvent->transform()->position() : transform()->position();
    // Sets off small bursts around the centre for as long as the fight lasts, with 0.5 to 1.5
    // seconds between them. Explosions in one burst are two frames apart, and the inner loop
    // checks the flag as well, so a burst breaks off when the fight ends.
    while (m_isEvent) {
        co_await plat::WaitForSeconds(plat::Random::Range(0.5f, 1.5f));
        const int k = plat::Random::Range(0, 3);
        for (int i = 0; i < k && m_isEvent; ++i) {
            const plat::Vec3 at = centre + plat::Vec3{3 * plat::Random::Range(-1.0f, 1.0f), 0,
                                                      3 * plat::Random::Range(-1.0f, 1.0f)};
            if (plat::GameObject* fx = plat::ObjectPool::Spawn("FxExplosion", at))
                fx->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
            co_await plat::NextFrame();
            co_await plat::NextFrame();
        }
    }
}

plat::Routine RobberyEvent::CoShowUI(bool isStart) {
    UIManager* ui = UIManager::Instance();
    if (isStart) {
        // The tutorial does not wait for an idle screen. Otherwise the wait also ends with the
        // fight, and the check below then keeps the popup from opening for a fight already over.
        if (!OnTutorial())
            while (m_isEvent && !ScreenIdle()) co_await plat::NextFrame();
        if (m_isEvent) StartEventShowUI();
        co_return;
    }
    // In the tutorial, or with the fight popup open, the closing steps run at once whether the
    // robbery was won or lost.
    if (OnTutorial() || (ui && ui->IsOpen(PopupName::PopupRobberyEvent))) {
        EndEventShowUI();
        co_return;
    }
    while (!ScreenIdle()) co_await plat::NextFrame();
    // A won robbery whose fight popup never came up ends without a popup.
    if (!m_successfullyDefend) EndEventShowUI();
}

void RobberyEvent::StartEventShowUI() {
    // Looks at a point 5 units off the robbery along x and z, at the middle of the zoom range:
    // bounds of 4 and 10 give 7.
    if (CameraHandler* cam = CameraHandler::Find())
        cam->LookAtTarget(transform()->position() + plat::Vec3{5, 0, -5},
                          (cam->ZoomBounds[0] + cam->ZoomBounds[1]) / 2, true, false, 0, 1);
    if (UIManager* ui = UIManager::Instance()) {
        ui->HidePopup(PopupName::PopupMainMenu);
        ui->HidePopup(PopupName::PopupUpgradeRoom);
        ui->ShowPopup(PopupName::PopupRobberyEvent);
    }
    ++m_popups;
    IRobberyFightView* view = FindTarget<IRobberyFightView>();
    if (view) view->ShowHand(m_numSecurity > 0);
    // The wait for an idle screen may have let some steps run, so the view is given the present
    // balance instead of assuming an even start.
    ShowFight(view, m_fight.Balance());
}

void RobberyEvent::EndEventShowUI() {
    if (m_GroupObject) m_GroupObject->SetActive(false);
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->HidePopup(PopupName::PopupRobberyEvent);
        ui->ShowPopup(PopupName::PopupMainMenu);
    }
    // The tutorial stops after the return to the main menu: no result popup is shown and the
    // camera is left as it is.
    if (OnTutorial()) return;
    if (ui) ui->ShowPopup(PopupName::PopupResultEvent);
    if (IIncidentResult* result = FindTarget<IIncidentResult>())
        result->ShowResult(EventName::ROBBERY);
    if (CameraHandler* cam = CameraHandler::Find()) {
        cam->OnCanTouch();
        cam->ZoomOutSize();
    }
}

}  // namespace mh
