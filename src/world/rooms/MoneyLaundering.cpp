/*
 * Runs the laundry's night shift, from the delivery truck to the paid trolley trip. NightTime
 * starts CoWorking, which brings in the staff, the truck and the heaps, then lets washing and
 * collecting begin. Each hired line spawns bills that fly, land on the belt and move from their
 * line's list to the belt's list; while a trolley collects, they slide to the end and raise
 * m_currMoney. DayTime clears m_isWorking, which ends the spawning and makes the collection drain
 * the belt before CoEndWorking sends the guards away. The hire flags, indexed by staff slot,
 * decide who takes part.
 */
#include "rooms/MoneyLaundering.h"

#include <algorithm>

#include "characters/LaundryCrew.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/LaundryRoutes.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "rooms/Room.h"
#include "rooms/RoomModels.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

template <typename T>
T* At(const std::vector<T*>& list, int i) {
    // An index outside the list and an empty entry both give null, so callers need a single test.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

bool Flag(const std::vector<bool>& flags, int i) {
    // A slot the list doesn't have reads as not hired or not bought.
    return i >= 0 && i < static_cast<int>(flags.size()) && flags[i];
}

void SetFlag(std::vector<bool>& flags, int i, bool value) {
    // A write outside the list is dropped, so an object id without a matching scene entry does no
    // harm to the other slots.
    if (i >= 0 && i < static_cast<int>(flags.size())) flags[i] = value;
}

bool Shown(const plat::Component* c) {
    // Looks at the object's own switch, not its parents', so a bill under a hidden parent still
    // counts as shown.
    return c && c->gameObject()->activeSelf();
}

void Erase(std::vector<MoneyPaper*>& list, MoneyPaper* p) {
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

float Dt() {
    return plat::Engine::Get().deltaTime();
}

}  // namespace

// ---- a bill -------------------------------------------------------------------------------------

void MoneyPaper::OnEnable() {
    // A pooled bill comes back with m_ended still true from its last use; left so, OnInConveyor
    // and OnEnd would return at once and the bill would never leave.
    m_ended = false;
    m_moveEnd = false;
}

void MoneyPaper::OnMove(int id, float time) {
    m_moveEnd = false;
    m_ended = false;
    m_id = id;
    m_time = time;
    plat::Transform* t = transform();
    t->SetLocalEulerAngles({0, 270, 90});
    // The flight lasts 0.1 s longer than the given time and the tumbling stops 0.1 s short of it.
    // With a time of 3 the flight takes 3.1 s and new turns begin at about 0, 1 and 2 s. The Ref
    // keeps the callback from touching a bill that is gone.
    plat::Tweens::LocalMoveZ(t, t->localPosition().z - kFlightDrop, time + 0.1f)
        .OnComplete([self = plat::Ref<MoneyPaper>(this)] {
            if (self) self->OnMoveComplete();
        });
    StartCoroutine(CoRotate(time - 0.1f));
}

plat::Routine MoneyPaper::CoRotate(float seconds) {
    // A new tumble each full second of the flight.
    float elapsed = 0, next = 0;
    while (elapsed < seconds) {
        if (elapsed >= next) {
            plat::Tweens::LocalRotate(
                transform(),
                {plat::Random::Range(-90.0f, 90.0f), plat::Random::Range(180.0f, 360.0f), 90}, 1)
                .SetEase(plat::Ease::InOutSine);
            next += 1;
        }
        co_await plat::NextFrame();
        elapsed += Dt();
    }
}

void MoneyPaper::OnMoveComplete() {
    MoneyLaundering* l = MoneyLaundering::Find();
    // The first bill to finish its flight marks the line as ready to take money. The mark stays
    // until the washer is fired or a new shift resets it.
    if (l && m_id >= 0 && m_id < MoneyLaundering::kMaxLines) l->m_arrCanPutMoney[m_id] = true;
    plat::Transform* t = transform();
    // The landing spot lies 1 below, 0.5 to 1 further in x and 0.3 to 0.7 further in z, which
    // scatters the bills over the belt.
    const plat::Vec3 drop =
        t->localPosition() + plat::Vec3(plat::Random::Range(0.5f, 1.0f), -1,
                                        0.5f + 0.2f * plat::Random::Range(-1.0f, 1.0f));
    // This move alone hands the bill to the belt; the turn below takes equally long and has no say
    // in it.
    plat::Tweens::LocalMove(t, drop, kLandSeconds).OnComplete([self = plat::Ref<MoneyPaper>(this)] {
        if (self) self->OnInConveyor();
    });
    plat::Tweens::LocalRotate(t, {-90, 180, plat::Random::Range(0.0f, 360.0f)}, kLandSeconds);
}

void MoneyPaper::OnInConveyor() {
    // A bill ended while landing must not enter the belt list, where it would be counted after its
    // return to the pool.
    if (m_ended) return;
    MoneyLaundering* l = MoneyLaundering::Find();
    if (!l) return;
    if (m_id >= 0 && m_id < MoneyLaundering::kMaxLines)
        Erase(l->m_arrListMoneyPaperSpawn[m_id].m_listMoneyPaper, this);
    // Leaving the line's list for the belt's puts the bill out of reach of DropBillsInFlight, so
    // firing its washer no longer removes it.
    l->m_listMoneyPaperOnConveyor.push_back(this);
    // Without an end point the bill's own position serves, which puts it at its end from the next
    // Update on.
    posEnd = l->m_posEndMoneyPaper ? l->m_posEndMoneyPaper->position() : transform()->position();
    m_moveEnd = true;
}

void MoneyPaper::Update() {
    if (!m_moveEnd) return;
    MoneyLaundering* l = MoneyLaundering::Find();
    if (!l) return;
    plat::Transform* t = transform();
    const MoneyLaundering::BeltWay& way = l->BeltWayOf(t->parent());
    const plat::Vec3 dir = way.world;
    // Bills stand still unless a trolley is collecting, so the belt fills up between two trips.
    if (l->m_isCollectMoney)
        t->SetLocalPosition(t->localPosition() + way.local * (m_speedMove * Dt()));
    // How far the bill still is from the belt end, along the belt.
    const float left = plat::Vec3::Dot(posEnd - t->position(), dir);
    // With the belt running along (-1, 0, 0), its end at x = 2 and a bill at x = 2.8, left is (2 -
    // 2.8) x -1 = 0.8. Such a bill vanishes when nobody collects; during a collection it slides on
    // until left reaches 0 and is counted.
    if (!l->m_isCollectMoney && left <= 1) {
        OnEnd();  // no trolley takes it: it vanishes uncounted
        return;
    }
    if (left <= 0) {
        // m_currMoney is the load of the present trip and restarts at 0 with each collection;
        // m_billsCounted isn't reset there.
        ++l->m_currMoney;
        ++l->m_billsCounted;
        OnEnd();
    }
}

void MoneyPaper::OnEnd() {
    // Both the belt and the wind-down may end the same bill, and a second Despawn would hand it to
    // the pool twice.
    if (m_ended) return;
    m_ended = true;
    m_moveEnd = false;
    // A flight or landing still under way must not finish on the bill's
    // next use from the pool.
    plat::Tweens::Kill(transform());
    StopAllCoroutines();
    if (MoneyLaundering* l = MoneyLaundering::Find()) {
        // Taken off both lists, since a bill can end in flight as well as on the belt. This comes
        // before Despawn, so that no list keeps a bill the pool may give out again.
        Erase(l->m_listMoneyPaperOnConveyor, this);
        if (m_id >= 0 && m_id < MoneyLaundering::kMaxLines)
            Erase(l->m_arrListMoneyPaperSpawn[m_id].m_listMoneyPaper, this);
    }
    plat::ObjectPool::Despawn(gameObject());
}

void FanMoneyLaundry::Update() {
    GameManager* gm = GameManager::Instance();
    // The blades turn by night only, and also stand still without a game manager.
    if (!gm || gm->m_isDay) return;
    plat::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() *
                        plat::Quat::AngleAxis(m_speed * Dt(), plat::Vec3::forward()));
}

// ---- instance and lifecycle ---------------------------------------------------------------------

MoneyLaundering* MoneyLaundering::Instance() {
    return plat::SceneSingleton<MoneyLaundering>::GetOrCreate("MoneyLaundering");
}

MoneyLaundering* MoneyLaundering::Find() {
    // The bills ask for the controller this way every frame: a bill that outlives it gets null and
    // stops, rather than bringing a new controller into being.
    return plat::SceneSingleton<MoneyLaundering>::Get();
}

void MoneyLaundering::Awake() {
    JoinAsController(this, ControllerKind::MoneyLaundering, GameAppearStep::MoneyLaundering);
    EnsureFlags();
}

void MoneyLaundering::Start() {
    LogSceneProblems(CheckScene(), *this);
    EventManager::StartListening(GameEvents::NightTime, this, [this] { StartMoveWorking(); });
    EventManager::StartListening(GameEvents::DayTime, this, [this] { EndWorking(); });
}

void MoneyLaundering::OnDestroy() {
    plat::SceneSingleton<MoneyLaundering>::Withdraw(this);
}

void MoneyLaundering::EnsureFlags() {
    // Growing keeps the values already there and adds false ones, so this can be called before
    // each use without losing restored hires.
    m_arrEmployeeIsActive.resize(m_listStaff.size(), false);
    m_arrTrolleyIsActive.resize(m_listTrolley.size(), false);
    m_arrGuardIsActive.resize(m_listGuard.size(), false);
    m_arrFanActive.resize(m_listFxFan.size(), false);
}

Room* MoneyLaundering::LookUpRoom() {
    // Looked up until found and then kept, so calls made before the room exists do no lasting
    // harm.
    if (!m_room)
        if (GameManager* gm = GameManager::Instance())
            m_room = gm->GetRoom<Room>(ROOM_TYPE::MoneyLaundry);
    return m_room;
}

bool MoneyLaundering::RoomOpen() const {
    // This reads the cached room without looking for it, so StartMoveWorking and EndWorking call
    // LookUpRoom first.
    return m_room && m_room->m_isOpen;
}

void MoneyLaundering::GameAppear() {
    GameManager* gm = GameManager::Instance();
    // The base income is overwritten here: upgrade values that AddValue added earlier are lost,
    // and those added afterwards count. The cached income is emptied with it, as it was computed
    // from the old base.
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr)
        m_income.m_base = p->GetBaseStats(BaseStats::BaseIncome_MoneyLaundry);
    m_income.m_cache = BigNumber();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::MoneyLaundry) : nullptr;
    // The wall hides the room until it is bought; OnRoomOpened takes it away during play.
    if (m_wall) m_wall->SetActive(!RoomOpen());
    for (DirtyMoneyHeap* h : m_listDirtyMoney)
        if (h) h->OnHide();
    for (MoneyPaperList& l : m_arrListMoneyPaperSpawn) l.m_listMoneyPaper.clear();
    EnsureFlags();
}

void MoneyLaundering::OnRoomOpened(Room& room) {
    m_room = &room;
    if (m_wall) m_wall->SetActive(false);
}

// ---- the night shift ----------------------------------------------------------------------------

void MoneyLaundering::StartMoveWorking() {
    LookUpRoom();
    // A closed or disabled laundry skips the night without touching any of the shift's state.
    if (!RoomOpen() || !isActiveAndEnabled()) return;
    // A new shift ends whatever the last one left running.
    if (m_endRoutine) StopCoroutine(m_endRoutine);
    m_endRoutine = {};
    m_windingDown = false;
    // The shift starts with the slot free of any collection.
    if (m_collectRoutine) StopCoroutine(m_collectRoutine);
    m_collectRoutine = {};
    if (m_workRoutine) StopCoroutine(m_workRoutine);
    m_workRoutine = StartCoroutine(CoWorking());
    OnfxFan(true);
}

void MoneyLaundering::DropBillsInFlight(int id) {
    if (id < 0 || id >= kMaxLines) return;
    // OnEnd unlists each bill, so work on a copy.
    const std::vector<MoneyPaper*> bills = m_arrListMoneyPaperSpawn[id].m_listMoneyPaper;
    for (MoneyPaper* p : bills)
        if (Shown(p)) p->OnEnd();
    // Bills that weren't shown got no OnEnd above, so their entries are still here.
    m_arrListMoneyPaperSpawn[id].m_listMoneyPaper.clear();
}

plat::Routine MoneyLaundering::CoWorking() {
    ++m_shifts;
    for (int i = 0; i < kMaxLines; ++i) DropBillsInFlight(i);
    for (DirtyMoneyHeap* h : m_listDirtyMoney)
        if (h) h->m_isWash = false;
    for (size_t i = 0; i < m_listGuard.size(); ++i)
        if (AIGuardMoneyLaundry* g = m_listGuard[i]; g && Flag(m_arrGuardIsActive, int(i)))
            g->MoveInBank();
    // All gates close before anybody moves: a line becomes ready with its first landed bill,
    // washing and collecting later in this routine.
    m_arrCanPutMoney.fill(false);
    m_canCollectMoney = m_isCollectMoney = m_CanWashMoney = false;
    // Set before the staff set off, because CoSpawnMoneyPaper ends at its first check while this
    // is false.
    m_isWorking = true;
    for (size_t i = 0; i < m_listStaff.size(); ++i)
        for (AILaundryPerson* p : m_listStaff[i].m_listStaff) {
            if (!p) continue;
            const bool hired = Flag(m_arrEmployeeIsActive, static_cast<int>(i));
            p->gameObject()->SetActive(hired);
            if (hired) p->MoveToWork();
        }
    if (m_Truck) {
        m_Truck->MoveInBank();
        co_await plat::WaitForSeconds(1);
        // A truck that disappears during the wait also ends it, so the shift goes on without a
        // delivery.
        co_await plat::WaitUntil([this] { return !m_Truck || m_Truck->m_inBank; });
    }
    StartCoroutine(CoPlayMoneyLine(0, 6.5f));
    // The last heap in the list leaves first, and the others follow one stagger apart.
    for (int i = static_cast<int>(m_listDirtyMoney.size()) - 1; i >= 0; --i) {
        if (DirtyMoneyHeap* h = m_listDirtyMoney[i]) h->OnStartMove();
        co_await plat::WaitForSeconds(kHeapStagger);
    }
    co_await plat::WaitForSeconds(kWashDelay);
    m_CanWashMoney = true;
    // Runs beside this routine, so the pauses between trolleys don't push back the moment
    // collecting is allowed.
    StartCoroutine(CoStartTrolley());
    co_await plat::WaitForSeconds(kCollectDelay);
    m_canCollectMoney = true;
}

void MoneyLaundering::ScrollBelt(int id, float dx) {
    if (id < 0 || id >= static_cast<int>(m_beltOffset.size())) return;
    m_beltOffset[id] += dx;
    MeshRenderer* belt = At(m_listMoneyLine, id);
    // The scrolling texture is the belt's second material. A belt without one keeps its offset but
    // shows no movement.
    if (belt && belt->materials.size() > 1)
        belt->materials[1].textureOffset = {m_beltOffset[id], 0};
}

plat::Routine MoneyLaundering::CoPlayMoneyLine(int id, float time) {
    // At -2 per second, the 6.5 s used for the intake belt scroll it by about -13 in all, whatever
    // the frame rate.
    for (float elapsed = 0; elapsed <= time; elapsed += Dt()) {
        ScrollBelt(id, -2 * Dt());
        co_await plat::NextFrame();
    }
}

plat::Routine MoneyLaundering::CoStartTrolley() {
    for (AITrolley* t : m_listTrolley)
        if (t) t->gameObject()->SetActive(false);
    for (size_t i = 0; i < m_listTrolley.size(); ++i) {
        AITrolley* t = m_listTrolley[i];
        // A trolley hired during the pauses between two starts was shown and sent off by
        // OnHireTrolley already; being active, it is passed over here rather than started twice.
        if (!t || !Flag(m_arrTrolleyIsActive, static_cast<int>(i)) || t->gameObject()->activeSelf())
            continue;
        t->gameObject()->SetActive(true);
        co_await plat::EndOfFrame();
        // CoCollectMoney checks the hire by this number, so it has to be the trolley's slot in the
        // list.
        t->m_id = static_cast<int>(i);
        t->StartMoveToQueue();
        co_await plat::WaitForSeconds(kTrolleyStagger);
    }
}

void MoneyLaundering::OnSpawnMoneyPaper(int id) {
    if (id < 0 || id >= kMaxLines || !isActiveAndEnabled()) return;
    StartCoroutine(CoSpawnMoneyPaper(id));
}

plat::Routine MoneyLaundering::CoSpawnMoneyPaper(int id) {
    for (;;) {
        // Checked before each bill, so after the shift's end or the washer's firing the routine
        // stops by itself within one bill interval.
        if (!m_isWorking || !IsWasherHired(id)) co_return;
        plat::Transform* at = At(m_listTransformMoneyPaper, id);
        if (!at) co_return;  // the scene check reports it
        plat::GameObject* o =
            plat::ObjectPool::Spawn("MoneyPaper", at->position(), at->rotation(), at->parent());
        if (o) {
            // Spawned under the parent in world space: keep the point's pose.
            o->transform()->SetPosition(at->position());
            o->transform()->SetRotation(at->rotation());
            if (auto* p = o->GetComponent<MoneyPaper>()) {
                // OnMove stores the line number, by which the bill later finds the list it is
                // entered in on the next line.
                p->OnMove(id, kBillFlight);
                m_arrListMoneyPaperSpawn[id].m_listMoneyPaper.push_back(p);
            }
        }
        co_await plat::WaitForSeconds(kBillInterval);
    }
}

void MoneyLaundering::OpenDoorWashingMachine(int id, bool isOpen, float time) {
    if (id < 0 || id >= static_cast<int>(m_listDoorWashingMachine.size())) return;
    for (plat::GameObject* door : m_listDoorWashingMachine[id].m_listDoor)
        if (door && door->activeSelf())
            plat::Tweens::LocalRotate(
                door->transform(), isOpen ? plat::Vec3(270, 270, 0) : plat::Vec3(270, 0, 0), time);
}

plat::Vec3 MoneyLaundering::BeltDirectionWorld(const plat::Transform* billParent) const {
    // A belt direction of zero falls back to (-1, 0, 0). The parent's rotation is applied but not
    // its scale: under a parent turned by 180 degrees about y, that direction becomes (1, 0, 0).
    plat::Vec3 d = m_beltDirection.Length() > 0 ? m_beltDirection : plat::Vec3(-1, 0, 0);
    if (billParent) d = billParent->rotation() * d;
    return d.Normalized();
}

const MoneyLaundering::BeltWay& MoneyLaundering::BeltWayOf(
    const plat::Transform* billParent) const {
    const std::int64_t frame = plat::Time::frameCount();
    const std::uint64_t version = billParent ? billParent->worldVersion() : 0;
    // Many bills under one parent ask in the same frame, so the answer is kept for that frame. A
    // changed parent pose or belt direction misses the memo and is computed anew.
    for (BeltMemo& m : m_beltMemo)
        if (m.frame == frame && m.parent == billParent && m.worldVersion == version &&
            m.belt == m_beltDirection)
            return m.way;
    // Entries are replaced in turn, so more parents than slots only cost extra work. The returned
    // reference points into the memo: use it up before asking for another parent.
    BeltMemo& m = m_beltMemo[m_beltMemoNext];
    m_beltMemoNext = (m_beltMemoNext + 1) % m_beltMemo.size();
    m.parent = billParent;
    m.worldVersion = version;
    m.frame = frame;
    m.belt = m_beltDirection;
    // The local direction moves a bill through its local position; the world one measures the way
    // left to the belt end.
    m.way.local =
        m_beltDirection.Length() > 0 ? m_beltDirection.Normalized() : plat::Vec3(-1, 0, 0);
    m.way.world = BeltDirectionWorld(billParent);
    return m.way;
}

// ---- collecting ---------------------------------------------------------------------------------

void MoneyLaundering::StartCollectMoney(AITrolley* trolley) {
    if (!trolley || !isActiveAndEnabled()) return;
    // Two collections at once would share m_currMoney and the belt's offset, so a new one replaces
    // the old.
    if (m_collectRoutine) StopCoroutine(m_collectRoutine);
    m_collectRoutine = StartCoroutine(CoCollectMoney(plat::Ref<AITrolley>(trolley)));
}

plat::Routine MoneyLaundering::CoCollectMoney(plat::Ref<AITrolley> trolley) {
    m_beltOffset[1] = 0;
    ScrollBelt(1, 0);
    m_currMoney = 0;
    int limit = m_maxMoney;
    // The trip ends when the count passes the limit, when the trolley is gone or when it is fired.
    // With an m_maxMoney of 20 the 21st bill ends it, and the load passed on is 21 x 0.05 = 1.05.
    while (m_currMoney <= limit && trolley && IsTrolleyHired(trolley->m_id)) {
        if (!m_listMoneyPaperOnConveyor.empty()) {
            trolley->AddMoney(m_currMoney * 0.05f);
            ScrollBelt(1, -3 * Dt());
        }
        // Once the shift is over no washer adds bills, so the trolley empties the belt and leaves.
        // Entries that are no longer shown are removed, or the belt would never count as empty;
        // going backwards keeps the remaining indexes valid.
        if (!m_isWorking) {
            if (m_listMoneyPaperOnConveyor.empty()) break;
            auto& belt = m_listMoneyPaperOnConveyor;
            for (int i = static_cast<int>(belt.size()) - 1; i >= 0; --i)
                if (!Shown(belt[i])) belt.erase(belt.begin() + i);
            // Moved ahead of the count every frame, so the last trip takes all that is left: at 45
            // bills the limit becomes 145.
            limit = m_currMoney + 100;
        }
        co_await plat::NextFrame();
    }
    // The load shows every bill counted, so a trip whose last bill emptied
    // the belt is still paid.
    if (trolley && m_currMoney > 0) trolley->AddMoney(m_currMoney * 0.05f);
    // The slot is freed before the trolley drives off, so the next one can claim it meanwhile. A
    // fired trolley isn't sent out from here, as OnFireTrolley has already called its OnFire.
    m_collectRoutine = {};
    m_canCollectMoney = true;
    m_isCollectMoney = false;
    if (trolley && IsTrolleyHired(trolley->m_id)) trolley->MoveOutbank();
}

void MoneyLaundering::OnForceStopCollectMoney(AITrolley*) {
    // The collection ends here, not a frame later, so a slot claimed in
    // between is not freed again.
    if (m_collectRoutine) StopCoroutine(m_collectRoutine);
    m_collectRoutine = {};
    // Frees the slot as the end of CoCollectMoney does, but without passing on the load or sending
    // the trolley out.
    m_canCollectMoney = true;
    m_isCollectMoney = false;
}

void MoneyLaundering::CountTrip(const BigNumber& amount) {
    ++m_tripsPaid;
    m_incomePaid.Add(amount);
    m_incomePaid.FixNumber();
}

// ---- the wind-down ------------------------------------------------------------------------------

void MoneyLaundering::EndWorking() {
    LookUpRoom();
    if (!RoomOpen() || !isActiveAndEnabled()) return;
    // Cleared first: the bill routines stop on it, and a running collection goes over to emptying
    // the belt.
    m_isWorking = false;
    if (m_endRoutine) StopCoroutine(m_endRoutine);
    // Raised before the routine starts, because CoEndWorking clears it and may get through without
    // waiting at all when the belt is empty.
    m_windingDown = true;
    m_endRoutine = StartCoroutine(CoEndWorking());
    OnfxFan(false);
}

void MoneyLaundering::ClearBelt() {
    // A copy again, since each OnEnd takes its bill off the list being walked.
    const std::vector<MoneyPaper*> bills = m_listMoneyPaperOnConveyor;
    for (MoneyPaper* p : bills)
        if (Shown(p)) p->OnEnd();
    m_listMoneyPaperOnConveyor.clear();
}

bool MoneyLaundering::AnyTrolleyInRoom() const {
    // Both tests are needed: a fired trolley may still be rolling out, and a hired one may be
    // hidden, and neither will empty the belt.
    for (size_t i = 0; i < m_listTrolley.size(); ++i)
        if (Flag(m_arrTrolleyIsActive, static_cast<int>(i)) && Shown(m_listTrolley[i])) return true;
    return false;
}

plat::Routine MoneyLaundering::CoEndWorking() {
    // Looked at every frame: trolleys fired (or gone) meanwhile leave nobody
    // to empty the belt, so it is cleared.
    for (;;) {
        if (!AnyTrolleyInRoom()) {
            ClearBelt();
            break;
        }
        if (m_listMoneyPaperOnConveyor.empty()) break;
        co_await plat::NextFrame();
    }
    // The guards and heaps stay until the belt is clear. If night falls before that,
    // StartMoveWorking stops this routine and CoWorking sets guards and heaps going again.
    for (size_t i = 0; i < m_listGuard.size(); ++i)
        if (AIGuardMoneyLaundry* g = m_listGuard[i]; g && Flag(m_arrGuardIsActive, int(i)))
            g->MoveOutBank();
    for (int i = static_cast<int>(m_listDirtyMoney.size()) - 1; i >= 0; --i)
        if (DirtyMoneyHeap* h = m_listDirtyMoney[i]) h->OnHide();
    m_windingDown = false;
    m_endRoutine = {};
}

// ---- fans ---------------------------------------------------------------------------------------

void MoneyLaundering::OnfxFan(bool isActive) {
    for (size_t i = 0; i < m_listFxFan.size(); ++i) {
        plat::GameObject* fx = m_listFxFan[i];
        if (!fx) continue;
        // While m_Playing is set the fans follow isActive alone; otherwise a fan runs only if it
        // has been bought.
        if (IngameEventManager::m_Playing)
            fx->SetActive(isActive);
        else
            fx->SetActive(isActive && Flag(m_arrFanActive, static_cast<int>(i)));
    }
}

// ---- numbers ------------------------------------------------------------------------------------

BigNumber MoneyLaundering::GetMoneyEarn(bool isSet) {
    return m_income.Get(isSet, LookUpRoom());
}

std::vector<std::string> MoneyLaundering::StatusValues(ROOM_TYPE) {
    return {GetMoneyEarn(true).To3LengthString()};
}

// ---- staff --------------------------------------------------------------------------------------

bool MoneyLaundering::IsTrolleyHired(int id) const {
    return Flag(m_arrTrolleyIsActive, id);
}

bool MoneyLaundering::IsWasherHired(int id) const {
    return Flag(m_arrEmployeeIsActive, id);
}

void MoneyLaundering::OnHireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::MoneyLaundry_Washer) OnHireEmployee(id);
    if (type == Employees_Type::MoneyLaundry_Drive) OnHireTrolley(id);
    if (type == Employees_Type::MoneyLaundry_Guard) OnHireGuard(id);
}

void MoneyLaundering::OnFireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::MoneyLaundry_Washer) OnFireEmployee(id);
    if (type == Employees_Type::MoneyLaundry_Drive) OnFireTrolley(id);
    if (type == Employees_Type::MoneyLaundry_Guard) OnFireGuard(id);
}

void MoneyLaundering::OnHireEmployee(int id) {
    EnsureFlags();
    if (id < 0 || id >= static_cast<int>(m_listStaff.size())) return;
    m_arrEmployeeIsActive[id] = true;
    // By day the flag is all that changes, and CoWorking brings the new washers in with the next
    // shift.
    if (!m_isWorking) return;
    for (AILaundryPerson* p : m_listStaff[id].m_listStaff)
        if (p) {
            p->gameObject()->SetActive(true);
            p->MoveToWork();
        }
}

void MoneyLaundering::OnFireEmployee(int id) {
    EnsureFlags();
    if (id < 0 || id >= static_cast<int>(m_listStaff.size())) return;
    // Cleared before the bills are dropped, so the line's spawning routine finds no hired washer
    // at its next check.
    m_arrEmployeeIsActive[id] = false;
    // The room has to forget the hire too, since RestoreLoaded takes the hired state from it.
    if (LookUpRoom()) m_room->SetHireEmployees(Employees_Type::MoneyLaundry_Washer, id, false);
    if (id < kMaxLines) m_arrCanPutMoney[id] = false;
    // Its bills in flight go; those on the belt stay and are collected.
    DropBillsInFlight(id);
    for (AILaundryPerson* p : m_listStaff[id].m_listStaff)
        if (Shown(p) && p->m_isWorking) p->MoveOutbank();
}

void MoneyLaundering::OnHireTrolley(int id) {
    EnsureFlags();
    AITrolley* t = At(m_listTrolley, id);
    if (!t) return;
    m_arrTrolleyIsActive[id] = true;
    t->gameObject()->SetActive(true);
    // By day the trolley merely stands there; CoStartTrolley hides it and sends it off in its
    // turn.
    if (m_isWorking) t->StartMoveToQueue();
}

void MoneyLaundering::OnFireTrolley(int id) {
    EnsureFlags();
    AITrolley* t = At(m_listTrolley, id);
    if (!t) return;
    // Cleared ahead of OnFire, so a collection still running for this trolley ends at its next
    // check and doesn't call MoveOutbank.
    m_arrTrolleyIsActive[id] = false;
    t->OnFire();
    if (LookUpRoom()) m_room->SetHireEmployees(Employees_Type::MoneyLaundry_Drive, id, false);
}

void MoneyLaundering::OnHireGuard(int id) {
    EnsureFlags();
    AIGuardMoneyLaundry* g = At(m_listGuard, id);
    if (!g) return;
    m_arrGuardIsActive[id] = true;
    // A guard hired by day waits for CoWorking, which calls MoveInBank for the flagged ones.
    if (m_isWorking) g->OnHireGuard();
}

void MoneyLaundering::OnFireGuard(int id) {
    EnsureFlags();
    AIGuardMoneyLaundry* g = At(m_listGuard, id);
    if (!g) return;
    m_arrGuardIsActive[id] = false;
    if (LookUpRoom()) m_room->SetHireEmployees(Employees_Type::MoneyLaundry_Guard, id, false);
    g->OnFireGuard();
}

// ---- upgrades -----------------------------------------------------------------------------------

void MoneyLaundering::AddValue(mh::UpgradeObject* obj, int index) {
    // The level itself is the index, and a level beyond the object's table adds nothing. The
    // values pile up in the base: level 2 adds entry 2 on top of what level 1 gave.
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

namespace {

/// The staff slot an upgrade object opens, or false.
bool SlotOf(UPGRADE_NAME name, Employees_Type& staff) {
    // Shared by ApplyLevel and RestoreLoaded, so a purchase and a loaded game open the same slot.
    // The fan has no staff and gives false, leaving staff untouched.
    switch (name) {
        case UPGRADE_NAME::MoneyLaundry_Trolley:
            staff = Employees_Type::MoneyLaundry_Drive;
            return true;
        case UPGRADE_NAME::MoneyLaundry_WashingMachine:
            staff = Employees_Type::MoneyLaundry_Washer;
            return true;
        case UPGRADE_NAME::MoneyLaundry_Cabin:
            staff = Employees_Type::MoneyLaundry_Guard;
            return true;
        default:
            return false;
    }
}

bool IsLaundryObject(UPGRADE_NAME name) {
    const int n = ToInt(name);
    // A range test on the enum's order: a laundry object placed outside Trolley to Cabin would be
    // ignored by both upgrade calls.
    return n >= ToInt(UPGRADE_NAME::MoneyLaundry_Trolley) &&
           n <= ToInt(UPGRADE_NAME::MoneyLaundry_Cabin);
}

}  // namespace

void MoneyLaundering::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!IsLaundryObject(name)) return;
    EnsureFlags();
    const int id = obj ? obj->m_id : 0;
    if (level >= 1) AddValue(obj, level);
    // Level 1 is the purchase, which opens a staff slot or enables a fan; higher levels add income
    // and nothing else.
    if (level != 1) return;
    Employees_Type staff{};
    if (SlotOf(name, staff)) {
        if (LookUpRoom()) m_room->SetCanHireEmployees(staff, id, true);
    } else if (name == UPGRADE_NAME::MoneyLaundry_IndustrialFan) {
        SetFlag(m_arrFanActive, id, true);
        GameManager* gm = GameManager::Instance();
        // A fan bought at night starts at once, while one bought by day waits for the next shift.
        if (gm && !gm->m_isDay) OnfxFan(true);
    }
}

void MoneyLaundering::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!IsLaundryObject(name)) return;
    EnsureFlags();
    LookUpRoom();
    const int id = obj ? obj->m_id : 0;
    // The thresholds differ: here level 1 still means not bought and 2 is the first bought level,
    // while ApplyLevel treats 1 as the purchase.
    const bool bought = level >= 2;
    Employees_Type staff{};
    if (SlotOf(name, staff)) {
        // A slot stays shut until its object is bought; a bought one takes
        // its saved hire.
        if (!m_room) return;
        m_room->SetCanHireEmployees(staff, id, bought);
        if (!bought) return;
        // Only the flags are restored and nobody is moved; the next shift reads them.
        const bool hired = m_room->CheckIsHire(staff, id);
        if (staff == Employees_Type::MoneyLaundry_Drive) SetFlag(m_arrTrolleyIsActive, id, hired);
        if (staff == Employees_Type::MoneyLaundry_Washer) SetFlag(m_arrEmployeeIsActive, id, hired);
        if (staff == Employees_Type::MoneyLaundry_Guard) SetFlag(m_arrGuardIsActive, id, hired);
    }
}

// ---- scene check --------------------------------------------------------------------------------

std::vector<std::string> MoneyLaundering::CheckScene() const {
    std::vector<std::string> problems;
    auto add = [&](std::string p) { problems.push_back("laundry: " + std::move(p)); };
    if (m_listStaff.size() > kMaxLines)
        add(std::to_string(m_listStaff.size()) + " washing lines; at most 3 work");
    // Lists are compared with the lines that can work, so a missing part of a fourth line isn't
    // reported on its own.
    const size_t lines = std::min<size_t>(m_listStaff.size(), kMaxLines);
    if (m_listTransformMoneyPaper.size() < lines || m_listDirtyMoney.size() < lines ||
        m_listWashingMachine.size() < lines || m_listFxWashing.size() < lines ||
        m_listDoorWashingMachine.size() < lines)
        add("each washing line needs a bill point, a heap, a machine, doors and an effect");
    // Belt 0 is scrolled while the heaps come in and belt 1 while a trolley collects.
    if (m_listMoneyLine.size() < 2) add("the intake and output belts are missing");
    if (!m_posEndMoneyPaper) add("no belt end point");
    if (!m_Truck) add("no delivery truck");
    if (m_beltDirection.Length() <= 0) add("the belt has no direction");
    for (size_t i = 0; i < m_listTrolley.size(); ++i) {
        const AITrolley* t = m_listTrolley[i];
        if (!t || !t->m_StartPoint || !t->m_QueuePoint || !t->m_SlotPoint || !t->m_OutPoint)
            add("trolley " + std::to_string(i) + " missing, or without its four way points");
    }
    for (size_t i = 0; i < m_listGuard.size(); ++i) {
        const AIGuardMoneyLaundry* g = m_listGuard[i];
        if (!g || !g->m_PosOutBank || g->m_listPosIn.empty() || !g->m_listPosIn[0])
            add("guard " + std::to_string(i) + " missing, or without its outside point or post");
    }
    // The belt end must lie ahead of every line's bills, along the belt.
    if (m_posEndMoneyPaper)
        for (size_t i = 0; i < std::min(lines, m_listTransformMoneyPaper.size()); ++i)
            if (const plat::Transform* at = m_listTransformMoneyPaper[i]) {
                const plat::Vec3 dir = BeltDirectionWorld(at->parent());
                // With the direction (-1, 0, 0), a bill point at x = 5 and the end at x = -3, the
                // product is -8 x -1 = 8 and the line passes. An end at x = 7 gives -2: Update
                // would see such bills as already past the end.
                if (plat::Vec3::Dot(m_posEndMoneyPaper->position() - at->position(), dir) <= 0)
                    add("the belt end lies behind line " + std::to_string(i) +
                        "'s bills along the belt's direction");
            }
    for (size_t i = 0; i < m_listDirtyMoney.size(); ++i)
        if (const DirtyMoneyHeap* h = m_listDirtyMoney[i]; h && !h->StopsAhead())
            add("heap " + std::to_string(i) +
                " slides away from its stop point (or has no stop or wash point)");
    GameManager* gm = GameManager::Instance();
    if (gm && TruckRouteOf(gm->m_idScene, IngameEventManager::m_Playing) == TruckRoute::None)
        add("world " + std::to_string(gm->m_idScene) +
            " has no delivery route: the shift would wait for the truck for ever");
    return problems;
}

}  // namespace mh
