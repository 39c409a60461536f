/*
 * Takes a manager's avatar through a shift: in from outside along pairs of way points, around the
 * room's points, and out again. MoveToRoom and CoOnRoom keep the stroll going through Update: the
 * first navigates and raises m_movingToRoom, Update sees the arrival and starts the second, which
 * idles, turns and calls the first again. Setup stores the room and card that decide points, look
 * and gait, and m_inRoom keeps one shift from starting twice. The intern and guard behaviours on
 * the same object can take over the steering, and while one is enabled the avatar's own moves give
 * way to it where they would clash.
 */
#include "characters/AIManager.h"

#include <algorithm>

#include "characters/AIIntern.h"
#include "characters/AISecurity.h"
#include "core/CardManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "rooms/Room.h"

namespace mh {

// The print room follows its own shift and ignores day and night, the laundry works at night, and
// the rigs and the cruise never stop. A room type not listed is never on duty, so its manager
// stays hidden.
bool AIManager::OnDuty(ROOM_TYPE kind, bool isDay, bool printWorking) {
    switch (kind) {
        case ROOM_TYPE::MoneyPrint:
            return printWorking;
        case ROOM_TYPE::DaySecurity:
        case ROOM_TYPE::Customers:
        case ROOM_TYPE::VIPLoan:
        case ROOM_TYPE::Intern:
        case ROOM_TYPE::Vault:
        case ROOM_TYPE::FileAssessment:
        case ROOM_TYPE::ObjectEvaluation:
            return isDay;
        case ROOM_TYPE::MoneyLaundry:
            return !isDay;
        case ROOM_TYPE::OilRig:
        case ROOM_TYPE::OilComplex:
        case ROOM_TYPE::Cruise:
            return true;
        default:
            return false;
    }
}

// Without a game manager it counts as day, at minute 0. The print shift includes its first minute
// and excludes its last.
bool AIManager::CheckCanAssign() const {
    if (!m_room) return false;
    GameManager* gm = GameManager::Instance();
    const bool isDay = gm ? gm->m_isDay : true;
    const int minute = gm ? gm->m_TimeCount : 0;
    return OnDuty(m_room->m_type, isDay, minute >= kPrintShiftStart && minute < kPrintShiftEnd);
}

void AIManager::Awake() {
    m_type = TypeAI::Manager;
    AIControl::Awake();
    // Looked up only when not already linked; either may stay null, which is why later uses test
    // them.
    if (!m_AIIntern) m_AIIntern = GetComponent<AIIntern>();
    if (!m_AISecurity) m_AISecurity = GetComponent<AISecurity>();
}

void AIManager::OnEnable() {
    // The sibling behaviours are off until the avatar hands over to them.
    if (m_AIIntern) m_AIIntern->SetEnabled(false);
    if (m_AISecurity) m_AISecurity->SetEnabled(false);
}

bool AIManager::InternInCharge() const {
    return m_AIIntern && m_AIIntern->enabled();
}

// The enabled state of the two behaviours is the only record of who steers the avatar.
bool AIManager::SiblingInCharge() const {
    return InternInCharge() || (m_AISecurity && m_AISecurity->enabled());
}

void AIManager::OnSecurityMoveEvent() {
    // Without a guard behaviour to hand over to, the avatar strolls on.
    if (!m_AISecurity || m_AISecurity->enabled()) return;
    StopAllCoroutines();
    // The guard behaviour steers from here on; the avatar's walks stop.
    m_movingToRoom = m_movingOutBank = false;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    m_AISecurity->m_id = 0;
    // Enabled before the robbery starts: from here on SiblingInCharge is true and Update leaves
    // the avatar alone.
    m_AISecurity->SetEnabled(true);
    m_AISecurity->StartEventRobbery();
}

void AIManager::OnSecurityEndEvent(bool won) {
    // If the guard behaviour never took over, the avatar has been strolling all along and is left
    // to it.
    if (!m_AISecurity || !m_AISecurity->enabled()) return;
    // Its routines are stopped as well as the behaviour disabled, so none of them goes on steering
    // beside MoveToRoom.
    m_AISecurity->StopAllCoroutines();
    m_AISecurity->SetEnabled(false);
    OnResetAI();
    MoveToRoom();
    // Must follow MoveToRoom, whose PlayGait would otherwise replace the run with the walking
    // clip.
    if (!won) PlayClip(HUMAN_CLIP::run);
}

// Sends this avatar to the room's event point. It is ignored when the room has no such point or a
// sibling behaviour is steering, so the other behaviour's walk is not disturbed.
void AIManager::OnSecretaryMoveEvent() {
    const GroupManagerTrasform* p = Points();
    if (!p || !p->m_posEvent || SiblingInCharge()) return;
    StopAllCoroutines();
    m_movingToRoom = m_movingOutBank = false;
    m_SecretaryMovingToEventLoan = true;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    Navigate(p->m_posEvent->position());
}

// Works whether the event point was reached or not: lowering the flag keeps Update from placing
// the avatar there after the stroll has resumed.
void AIManager::OnSecretaryOutEvent() {
    m_SecretaryMovingToEventLoan = false;
    MoveToRoom();
}

const GroupManagerTrasform* AIManager::Points() const {
    return m_room ? &m_room->m_ManagerTransform : nullptr;
}

// Shows the skins that match the card's rarity and room and returns their indices. A null card or
// no match falls back to entry 0. Entries switched on only because they share a name are not in
// the result.
std::vector<int> AIManager::GetSkin(const Card* card) {
    std::vector<int> shown;
    std::vector<std::string> names;
    auto matches = [card](const ManagerSkin& s) {
        return card && s.m_CardRarity == card->m_CardRarity && s.m_Room == card->m_Room;
    };
    for (size_t i = 0; i < m_listManagerSkins.size(); ++i)
        if (matches(m_listManagerSkins[i]) && m_listManagerSkins[i].m_Skin) {
            shown.push_back(static_cast<int>(i));
            names.push_back(m_listManagerSkins[i].m_Skin->name());
        }
    if (shown.empty() && !m_listManagerSkins.empty() && m_listManagerSkins[0].m_Skin) {
        shown.push_back(0);
        names.push_back(m_listManagerSkins[0].m_Skin->name());
    }
    for (size_t i = 0; i < m_listManagerSkins.size(); ++i) {
        plat::GameObject* skin = m_listManagerSkins[i].m_Skin;
        if (!skin) continue;
        // Entries may repeat a skin under the same name. If entries 0 and 5 hold one object and
        // only 0 matches, testing the index alone would switch it on at 0 and off again at 5.
        const bool on = std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end() ||
                        std::find(names.begin(), names.end(), skin->name()) != names.end();
        skin->SetActive(on);
    }
    // Without a card this is -1, which equals no index, so all effects go off.
    const int rarity = card ? ToInt(card->m_CardRarity) : -1;
    for (size_t i = 0; i < m_listEffect.size(); ++i)
        if (m_listEffect[i]) m_listEffect[i]->SetActive(static_cast<int>(i) == rarity);
    return shown;
}

void AIManager::ShowModel(bool on) {
    if (m_model) m_model->SetActive(on);
}

void AIManager::PlayGait() {
    // No card counts as id 0, outside the range from 27 to 30 that has its own gait.
    const int id = m_card ? m_card->m_Id : 0;
    PlayClip(id >= 27 && id <= 30 ? HUMAN_CLIP::move_sexy : HUMAN_CLIP::move);
}

// Played after the base class has done its part, so the card's gait is the clip that remains.
void AIManager::OnNavigate() {
    AIControl::OnNavigate();
    PlayGait();
}

void AIManager::Setup(Room* room, const Card* card) {
    OnResetAI();
    ShowModel(true);
    m_room = room;
    m_card = card;
    // The pooled avatar counts the walks of this assignment only.
    m_shiftsIn = m_shiftsOut = 0;
    // Cleared for the new assignment; left true, it would make OnMovingToRoom ignore the shift's
    // start.
    m_inRoom = false;
    GetSkin(card);
}

// The caller must have checked that m_AIIntern exists.
void AIManager::StartIntern(bool resetPos) {
    // The intern behaviour steers the agent from here on.
    m_movingToRoom = m_movingOutBank = false;
    StopAllCoroutines();
    m_AIIntern->SetEnabled(true);
    m_AIIntern->OnStartSetup(0, resetPos, this);
}

// Puts the avatar in place without a walk: on duty it appears at the assign point and begins to
// idle or hands over to the intern behaviour; off duty it waits hidden outside for the shift's
// start.
void AIManager::OnStartAssign(Room* room, const Card* card) {
    Setup(room, card);
    StopAllCoroutines();
    m_movingToRoom = m_movingOutBank = false;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    const GroupManagerTrasform* p = Points();
    m_inRoom = CheckCanAssign();
    if (m_inRoom) {
        ++m_shiftsIn;
        if (p && p->m_posStartAssign) transform()->SetPosition(p->m_posStartAssign->position());
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
        // CoOnRoom rests at this point first; when it is null, that routine goes straight to
        // MoveToRoom.
        m_roomPos = p ? p->m_posStartAssign : nullptr;
        if (room && room->m_type == ROOM_TYPE::Intern && m_AIIntern)
            StartIntern(false);
        else
            StartCoroutine(CoOnRoom());
    } else {
        if (p && p->m_posOutBank) transform()->SetPosition(p->m_posOutBank->position());
        ShowModel(false);
    }
}

void AIManager::OnMovingToRoom(Room* room, const Card* card) {
    Setup(room, card);
    // Only rooms that work around the clock get their manager walking in at once. In others the
    // avatar waits hidden outside until the shift's start, even if the room is on duty now.
    const bool always =
        room && (room->m_type == ROOM_TYPE::OilRig || room->m_type == ROOM_TYPE::OilComplex ||
                 room->m_type == ROOM_TYPE::Cruise);
    if (always && CheckCanAssign()) {
        OnMovingToRoom();
        return;
    }
    m_inRoom = false;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    const GroupManagerTrasform* p = Points();
    if (p && p->m_posOutBank) transform()->SetPosition(p->m_posOutBank->position());
    ShowModel(false);
}

void AIManager::OnMovingToRoom() {
    // Assigned between daybreak and the shift's start, the avatar is already
    // in: the shift's start must not send it back to the door to walk in again.
    if (m_inRoom) return;
    m_inRoom = true;
    ++m_shiftsIn;
    StopAllCoroutines();
    ShowModel(true);
    if (m_room && m_room->m_type == ROOM_TYPE::Intern && m_AIIntern) {
        StartIntern(true);
        return;
    }
    StartCoroutine(CoMoveToRoom());
}

// Walks to the first point, then jumps to the second with the agent off and rests a second. After
// 60 seconds without arrival the jump is made anyway, so a blocked point delays the shift but does
// not end it. The agent is left off for the next walk to switch on.
plat::Routine AIManager::WalkWay(plat::Transform* to, plat::Transform* then) {
    if (!to) co_return;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    PlayGait();
    Navigate(to->position());
    const double until = plat::Time::time() + 60;  // a way point with no way is given up
    while (plat::Vec3::Distance(transform()->position(), to->position()) >= kReachWayIn &&
           plat::Time::time() < until)
        co_await plat::NextFrame();
    co_await plat::NextFrame();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    if (then) transform()->SetPosition(then->position());
    co_await plat::WaitForSeconds(1);
}

plat::Routine AIManager::CoMoveToRoom() {
    const GroupManagerTrasform* p = Points();
    if (p) {
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
        if (p->m_posOutBank) transform()->SetPosition(p->m_posOutBank->position());
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
        const auto& way = p->m_listPosMoveInRoom;
        // Entries form pairs of walk target and jump target: four entries give (0, 1) and (2, 3),
        // and an odd last one is skipped.
        for (size_t i = 0; i + 1 < way.size(); i += 2) co_await WalkWay(way[i], way[i + 1]);
    }
    MoveToRoom();
}

void AIManager::MoveToRoom() {
    const GroupManagerTrasform* p = Points();
    const auto* points = p ? &p->m_listPosOnRoom : nullptr;
    // Without room points nothing changes and the avatar stays where it is.
    if (!points || points->empty()) return;
    m_idRoomPoint = plat::Random::Range(0, static_cast<int>(points->size()));
    m_roomPos = (*points)[m_idRoomPoint];
    m_movingToRoom = true;
    m_movingOutBank = false;
    PlayGait();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (m_roomPos) Navigate(m_roomPos->position());
}

plat::Routine AIManager::CoOnRoom() {
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    co_await plat::NextFrame();
    // With no resting point yet, a stroll is started, and its arrival brings the routine back with
    // one.
    if (!m_roomPos) {
        MoveToRoom();
        co_return;
    }
    transform()->SetPosition(m_roomPos->position());
    transform()->SetRotation(m_roomPos->rotation());
    // In this room the manager stands still: the routine ends without starting the next stroll.
    if (m_room && m_room->m_type == ROOM_TYPE::VIPLoan) {
        PlayClip(HUMAN_CLIP::idle_stand);
        co_return;
    }
    // One clip is listed twice, so it comes up in half the draws and the other two in a quarter
    // each.
    static constexpr HUMAN_CLIP kIdles[] = {HUMAN_CLIP::idle_stand_2, HUMAN_CLIP::idle_stand_2,
                                            HUMAN_CLIP::stand_security_idle,
                                            HUMAN_CLIP::idle_stand};
    PlayClip(kIdles[plat::Random::Range(0, 4)]);
    co_await plat::WaitForSeconds(plat::Random::Range(5.0f, 10.0f));
    plat::NavAgent* agent = m_navmeshAgent;
    if (agent) agent->SetEnabled(true);
    PlayGait();
    plat::Transform* self = transform();
    plat::Vec3 aim = self->localEulerAngles();
    aim.y += plat::Random::Range(-180.0f, 180.0f);
    const plat::Quat target = plat::Quat::Euler(aim.x, aim.y, aim.z);
    for (float w = plat::Random::Range(0.5f, 3.0f); w > 0;) {
        const float dt = plat::Time::deltaTime();
        w -= dt;
        // The share turned depends on the frame time: at 0.02 seconds it is 0.004 of what remains.
        // Even over the longest 3 seconds he covers only about 45 percent of the turn, so the
        // target is approached and not reached.
        self->SetLocalRotation(plat::Slerp(self->localRotation(), target, dt / 5));
        // The destination is set one unit ahead in each frame, so he walks a curve while he turns.
        if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh())
            agent->SetDestination(self->position() + self->forward().Normalized());
        co_await plat::NextFrame();
    }
    co_await plat::NextFrame();
    MoveToRoom();
}

void AIManager::OnMovingOutBank() {
    // Lets the next shift's start through, which OnMovingToRoom would otherwise ignore.
    m_inRoom = false;
    ++m_shiftsOut;
    StopAllCoroutines();
    // The intern behaviour takes the avatar out on its own: walking the way
    // in backwards now would steer its agent as well.
    if (InternInCharge()) return;
    StartCoroutine(CoMoveOutBank());
}

plat::Routine AIManager::CoMoveOutBank() {
    m_movingToRoom = false;
    const GroupManagerTrasform* p = Points();
    if (p) {
        const auto& way = p->m_listPosMoveInRoom;
        // The way in, reversed: with four entries he walks to 3, jumps to 2, walks to 1 and jumps
        // to 0. The index is signed so that counting down ends the loop and does not wrap around.
        for (int i = static_cast<int>(way.size()) - 1; i >= 1; i -= 2)
            co_await WalkWay(way[i], way[i - 1]);
    }
    // Has to be the last step, since MoveOutBank stops all routines, this one included.
    MoveOutBank();
}

void AIManager::MoveOutBank() {
    if (InternInCharge()) return;
    StopAllCoroutines();
    m_movingToRoom = false;
    m_movingOutBank = true;
    PlayGait();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    const GroupManagerTrasform* p = Points();
    if (p && p->m_posOutBank) Navigate(p->m_posOutBank->position());
}

void AIManager::OnRoom() {
    // Where the intern behaviour rests, so the idle routine places it there.
    if (InternInCharge()) m_roomPos = m_AIIntern->m_roomPos;
    StopAllCoroutines();
    m_movingToRoom = m_movingOutBank = false;
    StartCoroutine(CoOnRoom());
}

// Leaves m_movingOutBank alone, so Update still completes a walk to the outside point that has
// already begun.
void AIManager::StopStrolling() {
    StopAllCoroutines();
    m_movingToRoom = false;
}

// Only the intern behaviour has an item to release; otherwise there is nothing to do.
void AIManager::OnTakenAway() {
    if (InternInCharge()) m_AIIntern->ReleaseItem();
}

void AIManager::Update() {
    // While the guard behaviour fights, the avatar's own tests rest; its
    // intern behaviour leaves it only the strolls it hands over.
    if (m_AISecurity && m_AISecurity->enabled()) return;
    const plat::Vec3 pos = transform()->position();
    const GroupManagerTrasform* p = Points();
    // On arrival the avatar stands at the event point, and no routine follows to send it
    // strolling; OnSecretaryOutEvent does that.
    if (m_SecretaryMovingToEventLoan && p && p->m_posEvent &&
        plat::Vec3::Distance(pos, p->m_posEvent->position()) < kReachRoom) {
        m_SecretaryMovingToEventLoan = false;
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
        transform()->SetPosition(p->m_posEvent->position());
        transform()->SetRotation(p->m_posEvent->rotation());
        PlayClip(HUMAN_CLIP::idle_stand);
    }
    if (m_movingToRoom && m_roomPos &&
        plat::Vec3::Distance(pos, m_roomPos->position()) < kReachRoom) {
        // Lowered before the routine starts, so standing within reach does not start another in
        // each following frame.
        m_movingToRoom = false;
        StartCoroutine(CoOnRoom());
    }
    if (m_movingOutBank && p && p->m_posOutBank &&
        plat::Vec3::Distance(pos, p->m_posOutBank->position()) < kReachOut) {
        m_movingOutBank = false;
        if (m_navmeshAgent && m_navmeshAgent->isOnNavMesh()) m_navmeshAgent->SetEnabled(false);
        // Only the model is hidden; the object and its assignment remain for the next shift.
        ShowModel(false);
    }
}

}  // namespace mh
