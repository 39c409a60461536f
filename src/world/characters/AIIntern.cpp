/*
 * Moves an intern through its trips with a set of flags that Walk raises and Update watches. Walk
 * sets one flag and a destination; when Update finds the intern near enough it clears the flag and
 * starts the next step, a coroutine at the counter or the hand-over point, or a plain call at
 * rest. m_curObjStuff links the steps: it is claimed before the walk, taken off the shelf at the
 * counter and cleared after delivery. Night is remembered in m_isNight, so an intern on a job
 * finishes it and leaves at the next decision.
 */
#include "characters/AIIntern.h"

#include <algorithm>

#include "characters/AIManager.h"
#include "characters/Stuff.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/InternControl.h"
#include "rooms/TransactionOffice.h"

namespace mh {
namespace {
constexpr float kReach = 0.25f, kExitReach = 0.75f;
constexpr float kWCTurn = 20, kWCSeconds = 2;
}  // namespace

void AIIntern::Awake() {
    m_type = TypeAI::Intern;
    m_roomType = ROOM_TYPE::Intern;
    AIControl::Awake();
}

void AIIntern::Start() {
    // Start may run again on the same object; the flag keeps each event to one handler.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::StartEventRobbery, this,
                                 [this] { StartEventRobbery(); });
    EventManager::StartListening(GameEvents::EndEventRobbery, this, [this] { EndEventRobbery(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { OnNightTime(); });
}

void AIIntern::OnEnable() {
    OnResetAI();
    m_curObjStuff = nullptr;
}

// Matches by object name, so the held copy appears even when the item's own model is switched off.
// With isShow false, or no item or model, every held model is hidden.
void AIIntern::TakeObject(bool isShow, const Stuff* stuff) {
    const plat::GameObject* model = stuff ? stuff->m_curObjStuff : nullptr;
    for (plat::GameObject* o : m_arrObjTake)
        if (o) o->SetActive(isShow && model && o->name() == model->name());
}

void AIIntern::OnStartSetup(int id, bool resetPos, AIManager* manager) {
    InternControl* room = InternControl::Instance();
    m_movingToCounter = m_movingToAppraisal = m_movingToRoom = m_movingOutBank = false;
    m_movingToWc = false;
    m_isWorking = false;
    m_manager = manager;
    m_id = id;
    // An avatar rests at the place after the hired interns' where the scene
    // has one: at intern 0's the two would queue for one spot, and the one
    // that never arrives never rests.
    const auto& rests = room->m_listPosOnRoom;
    // With 3 hired interns and 4 places an avatar gets index 3. With 3 places there is no spare,
    // so it falls back to its own id, 0. A hired intern uses its id directly.
    const size_t rest = manager && rests.size() > room->m_listIntern.size()
                            ? room->m_listIntern.size()
                            : static_cast<size_t>(std::max(id, 0));
    m_roomPos = id >= 0 && rest < rests.size() ? rests[rest] : nullptr;
    m_startPos = room->m_posSpawnIntern;
    m_posInCounter = room->m_posOnCouter;
    m_isNight = false;
    // A trip left from an earlier setup would otherwise go on and move the intern under its new
    // role.
    StopAllCoroutines();
    StartCoroutine(CoStart(resetPos));
}

plat::Routine AIIntern::CoStart(bool resetPos) {
    // The agent is off while the position is set directly, and comes back a frame end later,
    // before the first Walk needs it.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    co_await plat::EndOfFrame();
    if (resetPos && m_startPos) transform()->SetPosition(m_startPos->position());
    co_await plat::EndOfFrame();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (InternControl::Instance()->OncheckWork())
        OnStartMoveWorking();
    else
        MoveToRoom();
}

void AIIntern::Walk(plat::Transform* target, bool* flag, HUMAN_CLIP clip) {
    // All five flags are cleared before the new one is raised, so one destination is active at a
    // time. A caller that needs the old state, as MoveOutBank does, must read it first.
    m_movingToCounter = m_movingToAppraisal = m_movingToRoom = m_movingOutBank = false;
    m_movingToWc = false;
    if (flag) *flag = true;
    PlayClip(clip);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (target) Navigate(target->position());
}

void AIIntern::OnStartMoveWorking() {
    // The trip takes the avatar from its strolling.
    if (m_manager) m_manager->StopStrolling();
    // The claim is made before the walk and may come back null; CoOnCounter deals with that on
    // arrival.
    m_curObjStuff = TransactionOffice::Instance()->GetObjStuff();
    ++m_numWorkOnDay;
    OnResetAI();
    m_isWorking = true;
    TakeObject(false, nullptr);
    Walk(m_posInCounter, &m_movingToCounter, HUMAN_CLIP::move);
}

void AIIntern::MoveToRoom() {
    OnResetAI();
    TakeObject(false, nullptr);
    Walk(m_roomPos, &m_movingToRoom, HUMAN_CLIP::move);
}

void AIIntern::OnRoom() {
    // Waiting work goes before rest, but not at night, when the intern goes on to leave.
    if (InternControl::Instance()->OncheckWork() && !m_isNight) {
        OnStartMoveWorking();
        return;
    }
    StopNavmesh();
    PlayClip(HUMAN_CLIP::idle_stand);
    if (m_isNight)
        MoveOutBank();
    else if (m_manager)
        m_manager->OnRoom();
}

void AIIntern::MoveToWC() {
    if (!m_WCPos) return;
    TakeObject(false, nullptr);
    Walk(m_WCPos, &m_movingToWc, HUMAN_CLIP::move);
}

plat::Routine AIIntern::CoWC() {
    plat::Transform* self = transform();
    plat::Vec3 aim = self->localEulerAngles();
    // The new heading is up to 20 degrees to either side of the present one.
    aim.y += plat::Random::Range(-kWCTurn, kWCTurn);
    const plat::Quat target = plat::Quat::Euler(aim.x, aim.y, aim.z);
    PlayClip(HUMAN_CLIP::move);
    plat::NavAgent* agent = m_navmeshAgent;
    // Update stopped the agent on arrival, so it has to be released before it can wander.
    if (agent) agent->isStopped = false;
    for (float left = kWCSeconds; left > 0;) {
        const float dt = plat::Time::deltaTime();
        left -= dt;
        // Each frame covers the fraction dt of the turn that is left, about 2% at dt = 0.02, so
        // the turn eases out. The destination is kept one metre ahead of the intern, which makes
        // it walk along the curve.
        self->SetLocalRotation(plat::Slerp(self->localRotation(), target, dt));
        if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh())
            agent->SetDestination(self->position() + self->forward().Normalized());
        co_await plat::NextFrame();
    }
    // Back to rest by MoveToRoom's flag and way, keeping its speed.
    Walk(m_roomPos, &m_movingToRoom, HUMAN_CLIP::move);
}

void AIIntern::ReleaseItem() {
    Stuff* s = m_curObjStuff;
    // The field is cleared first, so the intern has let go of the item even when there is no
    // office to return it to.
    m_curObjStuff = nullptr;
    TakeObject(false, nullptr);
    if (!s) return;
    // A claimed item still on the shelf is released for another intern; one
    // already in hand goes back to the shelf.
    s->m_isGet = false;
    TransactionOffice* office = TransactionOffice::Find();
    if (!office) return;
    auto& shelf = office->m_listStuffSend;
    // An item still on the shelf must not be added twice. One in hand was erased by CoOnCounter,
    // so it is put back and its object switched on again.
    if (std::find(shelf.begin(), shelf.end(), s) == shelf.end()) {
        shelf.push_back(s);
        s->gameObject()->SetActive(true);
    }
    if (s->m_curObjStuff) s->m_curObjStuff->SetActive(true);
    office->SortTransform();
}

plat::Routine AIIntern::CoOnCounter() {
    co_await plat::WaitForSeconds(0.5f);
    m_isWorking = true;
    if (!m_curObjStuff) {
        // Nothing claimed: back to rest (or out at night), free for the next pass.
        m_isWorking = false;
        if (m_isNight)
            MoveOutBank();
        else
            MoveToRoom();
        co_return;
    }
    TransactionOffice* office = TransactionOffice::Instance();
    auto& shelf = office->m_listStuffSend;
    auto it = std::find(shelf.begin(), shelf.end(), m_curObjStuff);
    // The item may no longer be on the shelf; the trip then goes on without touching the order of
    // the others.
    if (it != shelf.end()) {
        shelf.erase(it);
        office->SortTransform();
    }
    PlayClip(HUMAN_CLIP::idle_stand);
    co_await plat::WaitForSeconds(0.5f);
    PlayClip(HUMAN_CLIP::move_with_money);
    // The item itself is hidden but kept, since Receive needs it at the far end. What is seen on
    // the way is the intern's own model, shown by TakeObject.
    if (m_curObjStuff->m_curObjStuff) m_curObjStuff->m_curObjStuff->SetActive(false);
    m_curObjStuff->gameObject()->SetActive(false);
    InternControl* room = InternControl::Instance();
    // Room 0 takes files, any other value goes to the object room. CoOnAppraisal makes the same
    // choice, so the two tests must agree.
    const bool file = m_curObjStuff->m_idRoom == 0;
    m_posInAppraisal = file ? room->m_posAppraisal_File : room->m_posAppraisal_Object;
    TakeObject(true, m_curObjStuff);
    Walk(m_posInAppraisal, &m_movingToAppraisal,
         file ? HUMAN_CLIP::move_with_files : HUMAN_CLIP::move_with_jewel);
    m_isWorking = true;
}

plat::Routine AIIntern::CoOnAppraisal() {
    co_await plat::WaitForSeconds(0.5f);
    PlayClip(HUMAN_CLIP::idle_stand);
    TakeObject(false, nullptr);
    if (Stuff* s = m_curObjStuff) {
        AppraisalControl* target =
            s->m_idRoom == 0 ? static_cast<AppraisalControl*>(FileAssessmentControl::Instance())
                             : ObjectEvaluationControl::Instance();
        // The item is handed over and counted before the event fires, so listeners run after the
        // delivery.
        target->Receive(s);
        ++InternControl::Instance()->m_itemsDelivered;
        EventManager::TriggerEvent(target->traits().jobEvent);
        co_await plat::WaitForSeconds(0.5f);
        m_curObjStuff = nullptr;
    }
    m_isWorking = false;
    if (m_isNight)
        MoveOutBank();
    else if (InternControl::Instance()->OncheckWork())
        OnStartMoveWorking();
    else
        MoveToRoom();
}

void AIIntern::MoveOutBank() {
    // Read before Walk clears it. An intern called away on its way to the counter leaves a job
    // undone, so OnWork is run again once it is on its way out.
    const bool toCounter = m_movingToCounter;
    if (m_manager) m_manager->StopStrolling();
    m_numWorkOnDay = 0;
    OnResetAI();
    // This may be called from the intern's own coroutines, which do nothing more after it.
    StopAllCoroutines();
    TakeObject(false, nullptr);
    Walk(m_startPos, &m_movingOutBank, HUMAN_CLIP::move);
    if (toCounter) InternControl::Instance()->OnWork();
}

void AIIntern::OnNightTime() {
    m_isNight = true;
    // A pooled avatar's resting behaviour (off) hears the bus too.
    if (!isActiveAndEnabled()) return;
    // An intern with a job is left alone here; CoOnCounter or CoOnAppraisal sends it out when the
    // job ends.
    if (!m_isWorking && !m_movingToCounter) MoveOutBank();
}

void AIIntern::StartEventRobbery() {
    if (!isActiveAndEnabled()) return;
    plat::NavAgent* a = m_navmeshAgent;
    // The movement flags stay as they are, so the trip can be picked up again after the robbery.
    if (a && a->isActiveAndEnabled() && a->isOnNavMesh()) a->isStopped = true;
    m_isScared = true;
    PlayClip(HUMAN_CLIP::sit_down_scare);
}

void AIIntern::EndEventRobbery() {
    if (!isActiveAndEnabled()) return;
    plat::NavAgent* a = m_navmeshAgent;
    m_isScared = false;
    // Without a stopped agent on the mesh there is no walk to resume, and the clip is left as it
    // is.
    if (!a || !a->isOnNavMesh() || !a->isStopped) return;
    a->isStopped = false;
    if (m_movingToCounter || m_movingToRoom)
        PlayClip(HUMAN_CLIP::move);
    else if (m_movingToAppraisal && m_curObjStuff)
        PlayClip(m_curObjStuff->m_idRoom == 1 ? HUMAN_CLIP::move_with_jewel
                                              : HUMAN_CLIP::move_with_files);
    else if (!m_isWorking)
        PlayClip(HUMAN_CLIP::idle_stand);
}

void AIIntern::Update() {
    const plat::Vec3 pos = transform()->position();
    auto near = [&](plat::Transform* p, float r) {
        return p && plat::Vec3::Distance(pos, p->position()) < r;
    };
    // Read once per frame. While the agent is stopped, as in a robbery, arrivals at the counter
    // and the hand-over point are held back.
    const bool stopped = m_navmeshAgent && m_navmeshAgent->isStopped;
    // OnRoom may start a new trip at once, and the tests below then see its flag in this same
    // frame.
    if (m_movingToRoom && near(m_roomPos, kReach)) {
        m_movingToRoom = false;
        OnRoom();
    }
    if (m_movingToWc && near(m_WCPos, kReach)) {
        m_movingToWc = false;
        StopNavmesh();
        StartCoroutine(CoWC());
    }
    // The exit accepts a wider radius, 0.75 against 0.25 for the other points.
    if (m_movingOutBank && near(m_startPos, kExitReach)) {
        m_movingOutBank = false;
        if (m_navmeshAgent && m_navmeshAgent->isOnNavMesh()) m_navmeshAgent->SetEnabled(false);
        // An avatar stays in the pool's hands: only its model goes.
        if (m_manager)
            m_manager->HideModel();
        else
            gameObject()->SetActive(false);
        return;
    }
    // A missing counter point counts as reached, so the trip goes on instead of waiting for an
    // arrival that cannot come. The hand-over point below works the same way.
    if (m_movingToCounter && !stopped && (!m_posInCounter || near(m_posInCounter, kReach))) {
        m_movingToCounter = false;
        StopNavmesh();
        StartCoroutine(CoOnCounter());
    }
    if (m_movingToAppraisal && !stopped && (!m_posInAppraisal || near(m_posInAppraisal, kReach))) {
        m_movingToAppraisal = false;
        StopNavmesh();
        StartCoroutine(CoOnAppraisal());
    }
}

}  // namespace mh
