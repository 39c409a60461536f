/*
 * Drives an appraiser through chained coroutines: set-up, idling, claiming a job, fetching the
 * item, working on it, then storing, paying for or shredding it. One class plays two roles, told
 * apart by IsEvaluator; the evaluator also empties expired safe boxes. m_isWorking blocks a second
 * claim, and AbandonJob gives back whatever a job still holds. Finish picks what follows: leaving
 * at night, otherwise idling or the next claim.
 */
#include "characters/AIAppraiser.h"

#include "characters/Stuff.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/VaultControl.h"
#include "ui/FillSprite.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {
constexpr float kBarHeight = 2.5f, kCoinRise = 5.5f, kCoinScale = 0.3f;
constexpr float kNightBarSpeed = 5;
}  // namespace

void AIAssessment::Awake() {
    m_type = TypeAI::Employee;
    m_roomType = ROOM_TYPE::FileAssessment;
    AIControl::Awake();
}

void AIEvaluation::Awake() {
    m_type = TypeAI::Employee;
    m_roomType = ROOM_TYPE::ObjectEvaluation;
    AIControl::Awake();
}

AppraisalControl* AIAppraiser::Control() const {
    if (IsEvaluator()) return ObjectEvaluationControl::Instance();
    return FileAssessmentControl::Instance();
}

void AIAppraiser::Start() {
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::NightTime, this, [this] { OnNightTime(); });
}

// Matches by object name: of the carried models, those named like the item's model are shown and
// the others hidden. Null stuff, or `isShow` false, hides them all.
void AIAppraiser::TakeObject(bool isShow, const Stuff* stuff) {
    const plat::GameObject* model = stuff ? stuff->m_curObjStuff : nullptr;
    for (plat::GameObject* o : m_arrObjTake)
        if (o) o->SetActive(isShow && model && o->name() == model->name());
}

void AIAppraiser::OnStartSetup(int id, bool isAdd) {
    OnResetAI();
    AppraisalControl* room = Control();
    m_id = id;
    m_startPos = room->m_posSpawn;
    // An id outside the room's list leaves the spot null, which CoWalk then treats as reached.
    m_roomPos = id >= 0 && id < static_cast<int>(room->m_listPosOnRoom.size())
                    ? room->m_listPosOnRoom[id]
                    : nullptr;
    m_isNight = false;
    m_isSetup = false;
    m_isWorking = true;  // no claim until the set-up is done
    m_movingToRoom = m_movingToWork = m_movingOutBank = false;
    m_movingToPaperShredder = m_movingToReceive = false;
    m_movingToVault = m_movingReturnItem = false;
    StopAllCoroutines();
    StartCoroutine(CoStart(isAdd));
}

plat::Routine AIAppraiser::CoStart(bool isAdd) {
    // Navigation stays off while the transform is placed directly, and comes back on only once the
    // employee stands at its start.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    co_await plat::EndOfFrame();
    AppraisalControl* room = Control();
    plat::Transform* at = isAdd && room->m_posStartAddAI ? room->m_posStartAddAI : m_startPos;
    if (at) transform()->SetPosition(at->position());
    co_await plat::EndOfFrame();
    m_isWorking = false;
    m_isSetup = true;
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (room->m_numWork <= 0)
        MoveToRoom();
    else
        OnStartMoveWorking();
}

// Claims one job, or does nothing at night, during another job, before set-up ends or without
// work. The count drops at the claim and not at the pile, so two employees cannot set out for the
// same last job.
void AIAppraiser::OnStartMoveWorking() {
    AppraisalControl* room = Control();
    if (m_isNight || m_isWorking || !m_isSetup || room->m_numWork <= 0) return;
    m_isWorking = true;
    --room->m_numWork;
    // Ends the idle routine too, which would otherwise go on steering the employee during the job.
    StopAllCoroutines();
    m_idWork = room->GetSlotWorkID(m_id);
    m_holdsPlace = true;
    StartCoroutine(CoJob());
}

// Clears all seven moving flags before setting the one passed in, so at most one walk is marked at
// a time. With a null target it only sets flag and clip, and the caller navigates to a computed
// point itself.
void AIAppraiser::Walk(plat::Transform* target, bool* flag, HUMAN_CLIP clip) {
    m_movingToRoom = m_movingToWork = m_movingOutBank = false;
    m_movingToPaperShredder = m_movingToReceive = false;
    m_movingToVault = m_movingReturnItem = false;
    if (flag) *flag = true;
    PlayClip(clip);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (target) Navigate(target->position());
}

plat::Routine AIAppraiser::CoWalk(plat::Transform* target, float reach, bool* flag) {
    // A missing way point counts as reached, so a badly authored room still
    // finishes its jobs (the scene check reports it at load).
    while (target && plat::Vec3::Distance(transform()->position(), target->position()) >= reach)
        co_await plat::NextFrame();
    if (flag) *flag = false;
    StopNavmesh();
}

// The counterpart of CoWalk for a fixed point: the vault position is calculated and has no
// transform to follow.
plat::Routine AIAppraiser::CoWalkTo(plat::Vec3 target, float reach, bool* flag) {
    while (plat::Vec3::Distance(transform()->position(), target) >= reach)
        co_await plat::NextFrame();
    if (flag) *flag = false;
    StopNavmesh();
}

plat::Routine AIAppraiser::CoJob() {
    AppraisalControl* room = Control();
    const bool evaluator = IsEvaluator();
    // The assessor's job counts from the start, the evaluator's only after it has reached the pile
    // and waited half a second.
    if (!evaluator) ++m_numWorkOnDay;
    Walk(room->m_posReceive, &m_movingToReceive, HUMAN_CLIP::move);
    co_await CoWalk(room->m_posReceive, evaluator ? 0.5f : 0.25f, &m_movingToReceive);
    if (evaluator) {
        co_await plat::WaitForSeconds(0.5f);
        ++m_numWorkOnDay;
    }
    PlayClip(HUMAN_CLIP::idle_stand);
    co_await plat::WaitForSeconds(0.5f);
    m_curObjStuff = room->GetObjStuff();
    if (!m_curObjStuff) {
        // Nothing on the pile (taken by someone else): no job.
        AbandonJob();
        m_isWorking = false;
        MoveToRoom();
        co_return;
    }
    TakeObject(true, m_curObjStuff);
    plat::Transform* place = room->WorkPlace(m_idWork);
    Walk(place, &m_movingToWork,
         evaluator ? HUMAN_CLIP::move_with_jewel : HUMAN_CLIP::move_with_files);
    co_await CoWalk(place, evaluator ? 0.35f : 0.25f, &m_movingToWork);

    // The last work place is the microscope: with four places, that is slot 3. The evaluator
    // stands there, so the sitting down here and the standing up later are both skipped.
    const bool microscope =
        evaluator && m_idWork == static_cast<int>(room->m_listPosWork.size()) - 1;
    if (evaluator) co_await plat::WaitForSeconds(0.5f);
    if (microscope) {
        if (place) transform()->SetLocalEulerAngles(place->localEulerAngles());
        PlayClip(HUMAN_CLIP::stand_use_microscope);
    } else {
        if (place) OnSitDown(place->position(), place->localEulerAngles(), 0.3f);
        if (evaluator) co_await plat::WaitForSeconds(0.5f);
        PlayClip(evaluator ? HUMAN_CLIP::idle_jewel_inspector : HUMAN_CLIP::idle_files_inspector);
    }
    // Taken once at the work place and used for both the progress bar and the coin.
    const plat::Vec3 head = transform()->position() + plat::Vec3::up() * kBarHeight;
    const float time = room->GetProcessTime();
    if (plat::GameObject* bar = plat::ObjectPool::Spawn("FillSprite", head)) {
        _fillsprite = bar->GetComponent<FillSprite>();
        if (FillSprite* f = _fillsprite.get()) {
            f->m_speed = m_isNight ? static_cast<int>(kNightBarSpeed) : 1;
            f->Fill(time);
        }
    }
    // The bar is the timer: work ends when it is gone or inactive. Without a bar the time is
    // waited out directly, so 10 seconds become 2 when the wait starts at night.
    if (_fillsprite.get())
        co_await plat::WaitUntil([this] {
            FillSprite* f = _fillsprite.get();
            return !f || !f->gameObject()->activeInHierarchy();
        });
    else
        co_await plat::WaitForSeconds(time / (m_isNight ? kNightBarSpeed : 1));
    _fillsprite = nullptr;
    room->ReleaseWorkPlace(m_idWork);
    // The place is free for others from here on; clearing the flag keeps AbandonJob from releasing
    // it a second time, when someone else may hold it.
    m_holdsPlace = false;

    VaultControl* vault = VaultControl::Instance();
    // A box is taken only for a successful item while the vault is open. If none results, the item
    // is paid for at once further down. Keeping the box in the member lets AbandonJob free it if
    // the walk is cut short.
    if (evaluator && m_curObjStuff->m_isSuccess && vault->IsOpen())
        m_curSafeBox = vault->GetSafeBoxEmpty();
    if (SafeBox* box = m_curSafeBox) {
        // Into the box: no pay now, the box pays every night of its rent.
        if (!microscope) OnStandUp();
        plat::Transform* cabinet = room->m_posInVault;
        const plat::Vec3 c = cabinet ? cabinet->position() : box->transform()->position();
        const plat::Vec3 b = box->transform()->position();
        GameManager* gm = GameManager::Instance();
        const bool alongX = (gm && gm->m_idScene == 1) || IngameEventManager::m_Playing;
        // The standing point takes the box's coordinate less 0.5 on one axis and the cabinet's on
        // the other. With the box at x 4 and the cabinet at z 9, walking along x ends at x 3.5, z
        // 9.
        m_pointInVault =
            alongX ? plat::Vec3(b.x - 0.5f, c.y, c.z) : plat::Vec3(c.x, c.y, b.z - 0.5f);
        Walk(nullptr, &m_movingToVault, HUMAN_CLIP::move_with_jewel);
        Navigate(m_pointInVault);
        co_await CoWalkTo(m_pointInVault, 0.5f, &m_movingToVault);
        co_await plat::WaitForSeconds(0.5f);
        if (cabinet) transform()->SetLocalEulerAngles(cabinet->localEulerAngles());
        PlayClip(HUMAN_CLIP::stand_put_files_in_cabinet);
        co_await plat::WaitForSeconds(1.0f);
        box->CloseBox();
        co_await plat::EndOfFrame();
        // Must be null before AbandonJob runs, which would otherwise release the box just filled.
        m_curSafeBox = nullptr;
        ++room->m_itemsStored;
        TakeObject(false, nullptr);
        AbandonJob();
        // The evaluator already stands at the cabinet, so the return trip starts without the walk
        // there.
        if (TakePendingReturn()) {
            co_await CoReturnTrip(true);
            co_return;
        }
        Finish();
        co_return;
    }
    // The evaluator is paid even for an unsuccessful item; the assessor is paid only for a
    // successful one and shreds the rest.
    if (evaluator || m_curObjStuff->m_isSuccess) {
        BigNumber amount = room->GetMoneyEarn(false);
        if (plat::GameObject* coin = plat::ObjectPool::Spawn("CoinFly", head)) {
            coin->transform()->SetLocalScale(plat::Vec3(kCoinScale, kCoinScale, kCoinScale));
            if (FlyCoin* f = coin->GetComponent<FlyCoin>())
                f->Fly(transform()->position() + plat::Vec3::up() * kCoinRise, amount,
                       room->traits().earning);
        }
        ++room->m_itemsPaid;
        if (evaluator) co_await plat::WaitForSeconds(0.5f);
    } else {
        if (!microscope) OnStandUp();
        Walk(room->m_posPaperShredder, &m_movingToPaperShredder, HUMAN_CLIP::move_with_files);
        co_await CoWalk(room->m_posPaperShredder, 0.5f, &m_movingToPaperShredder);
        PlayClip(HUMAN_CLIP::stand_file_shredder);
        co_await plat::WaitForSeconds(1.5f);
        ++room->m_itemsShredded;
    }
    TakeObject(false, nullptr);
    AbandonJob();
    // No box was free (or the vault is shut): a pending return is served now.
    if (evaluator && TakePendingReturn()) {
        co_await CoReturnTrip(false);
        co_return;
    }
    Finish();
}

void AIAppraiser::Finish() {
    // Cleared first, because OnStartMoveWorking refuses to claim while it is set.
    m_isWorking = false;
    if (m_isNight)
        MoveOutBank();
    else if (Control()->m_numWork <= 0)
        MoveToRoom();
    else
        OnStartMoveWorking();
}

// Uses up the room's request even when no box has expired, so one request sends at most one
// employee. True means there was a request and there are boxes to empty; a room of the other kind
// gives false.
bool AIAppraiser::TakePendingReturn() {
    auto* room = dynamic_cast<ObjectEvaluationControl*>(Control());
    if (!room || !room->m_returnItem) return false;
    room->m_returnItem = false;
    return !VaultControl::Instance()->GetListSafeBoxExpired().empty();
}

// Stops the running routine and gives back what it held before the trip begins, so that two
// routines never steer the employee together.
void AIAppraiser::OnMoveReturnObject() {
    StopAllCoroutines();
    AbandonJob();
    StartCoroutine(CoReturnTrip(false));
}

plat::Routine AIAppraiser::CoReturnTrip(bool atCabinet) {
    VaultControl* vault = VaultControl::Instance();
    // A copy taken at the start: after the waits exactly these boxes are reset, even if more
    // expire meanwhile.
    std::vector<SafeBox*> expired = vault->GetListSafeBoxExpired();
    if (expired.empty()) {
        Finish();
        co_return;
    }
    // Blocks new claims during the trip and makes OnNightTime let it run to its end, where Finish
    // sends the employee out.
    m_isWorking = true;
    plat::Transform* cabinet = Control()->m_posInVault;
    if (!atCabinet && cabinet) {
        m_pointInVault = cabinet->position();
        Walk(nullptr, &m_movingToVault, HUMAN_CLIP::move);
        Navigate(m_pointInVault);
        co_await CoWalkTo(m_pointInVault, 0.5f, &m_movingToVault);
        co_await plat::EndOfFrame();
        transform()->SetLocalEulerAngles(cabinet->localEulerAngles());
    }
    co_await plat::WaitForSeconds(0.5f);
    PlayClip(HUMAN_CLIP::stand_close_file_cabinet_reverse);
    co_await plat::WaitForSeconds(0.5f);
    for (SafeBox* b : expired) b->OnResetSafeBox();
    co_await plat::WaitForSeconds(1.0f);
    // Only the return flag: the trip must not count as leaving the bank.
    plat::Transform* out = Control()->m_posReturnItem;
    Walk(out, &m_movingReturnItem, HUMAN_CLIP::move_with_jewel);
    // One model stands for the whole load, however many boxes were emptied.
    if (!m_arrObjTake.empty() && m_arrObjTake[0]) m_arrObjTake[0]->SetActive(true);
    co_await CoWalk(out, 0.5f, &m_movingReturnItem);
    co_await plat::EndOfFrame();
    TakeObject(false, nullptr);
    ++vault->m_returnTrips;
    Finish();
}

// Gives back the work place, bar, item and box, whichever are still held, and clears each record
// so a second call finds nothing to release. It serves as the normal end of a job as well as the
// clean-up of an interrupted one. It leaves m_isWorking to the caller.
void AIAppraiser::AbandonJob() {
    AppraisalControl* room = Control();
    if (m_holdsPlace) room->ReleaseWorkPlace(m_idWork);
    m_holdsPlace = false;
    if (FillSprite* f = _fillsprite.get()) plat::ObjectPool::Despawn(f->gameObject());
    _fillsprite = nullptr;
    if (m_curObjStuff) plat::ObjectPool::Despawn(m_curObjStuff->gameObject());
    m_curObjStuff = nullptr;
    // A box taken but not yet closed is free again.
    if (m_curSafeBox) VaultControl::Instance()->ReleaseSafeBox(m_curSafeBox);
    m_curSafeBox = nullptr;
    TakeObject(false, nullptr);
}

void AIAppraiser::MoveToRoom() {
    Walk(m_roomPos, &m_movingToRoom, HUMAN_CLIP::move);
    StartCoroutine(CoIdle());
}

// Walks to the room spot, then looks for work first and a pending return second. The assessor sits
// down and the routine ends. The evaluator waits one to three seconds, strolls to a random spot
// and looks again, so it notices new work by itself.
plat::Routine AIAppraiser::CoIdle() {
    AppraisalControl* room = Control();
    const bool evaluator = IsEvaluator();
    co_await CoWalk(m_roomPos, evaluator ? 1.0f : 0.25f, &m_movingToRoom);
    for (;;) {
        if (room->m_numWork > 0) {
            OnStartMoveWorking();
            co_return;
        }
        if (evaluator && TakePendingReturn()) {
            co_await CoReturnTrip(false);
            co_return;
        }
        if (!evaluator) {
            if (m_roomPos) OnSitDown(m_roomPos->position(), m_roomPos->localEulerAngles(), 0.3f);
            // Sitting at the desk until the room hands it a job.
            co_return;
        }
        PlayClip(HUMAN_CLIP::idle_stand);
        co_await plat::WaitForSeconds(plat::Random::Range(1.0f, 3.0f));
        const auto& points = room->m_listPosOnRoom;
        if (!points.empty())
            m_roomPos = points[plat::Random::Range(0, static_cast<int>(points.size()))];
        Walk(m_roomPos, &m_movingToRoom, HUMAN_CLIP::move);
        co_await CoWalk(m_roomPos, 1.0f, &m_movingToRoom);
    }
}

void AIAppraiser::MoveOutBank() {
    AppraisalControl* room = Control();
    // Read before AbandonJob clears these fields. It is true on the way to the pile, when a place
    // is held but nothing has been fetched. It is false while carrying an item, and false on a
    // return trip, which holds no place.
    const bool gaveBack = m_isWorking && !m_curObjStuff && m_holdsPlace;
    StopAllCoroutines();
    AbandonJob();
    m_numWorkOnDay = 0;
    m_isWorking = false;
    // No routine follows this walk; Update watches the flag and ends it.
    Walk(m_startPos, &m_movingOutBank, HUMAN_CLIP::move);
    // The claimed but unfetched job goes back to the room, for the others.
    if (gaveBack) room->OnWork();
}

void AIAppraiser::OnFire() {
    MoveOutBank();
}

void AIAppraiser::OnNightTime() {
    m_isNight = true;
    if (!gameObject()->activeInHierarchy()) return;
    // An employee at work finishes first; Finish then sees the night flag and sends it out.
    if (!m_isWorking) MoveOutBank();
}

// Completes the walk out by switching the whole object off within 0.75 of the start for the
// evaluator and 0.5 for the assessor.
void AIAppraiser::Update() {
    if (m_movingOutBank && m_startPos &&
        plat::Vec3::Distance(transform()->position(), m_startPos->position()) <
            (IsEvaluator() ? 0.75f : 0.5f)) {
        m_movingOutBank = false;
        if (m_navmeshAgent && m_navmeshAgent->isOnNavMesh()) m_navmeshAgent->SetEnabled(false);
        gameObject()->SetActive(false);
        return;
    }
    if (FillSprite* f = _fillsprite.get()) {
        GameManager* gm = GameManager::Instance();
        // Set again on each update, so a bar already filling at nightfall changes from speed 1 to
        // 5.
        f->m_speed = gm && !gm->m_isDay ? static_cast<int>(kNightBarSpeed) : 1;
    }
}

}  // namespace mh
