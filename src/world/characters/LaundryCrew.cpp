/*
 * Moves the money laundry's crew: trolleys, washer workers, the delivery truck, guards and the
 * dirty-money heaps. Walks run in straight lines under flags that name the current leg; Update
 * takes the step and on arrival clears the flag, and longer sequences run as coroutines. Trolleys
 * and workers meet through MoneyLaundering: trolleys claim the collecting slot by
 * m_canCollectMoney, workers wait for m_CanWashMoney or their line's m_arrCanPutMoney, and the
 * paper left on the belt decides how the shift ends when DayTime comes.
 */
#include "characters/LaundryCrew.h"

#include <algorithm>

#include "characters/StepToward.h"
#include "core/EconomyEnums.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/LaundryRoutes.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/View.h"
#include "rooms/MoneyLaundering.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

constexpr float kCoinScale = 0.3f;
constexpr float kCoinRise = 2.5f;
constexpr float kCoinTarget = 5.5f;
constexpr float kRunFactor = 3;  ///< guards run at three times their speed

void SnapTo(plat::Transform* t, const plat::Transform* point) {
    if (!point) return;
    t->SetPosition(point->position());
    t->SetRotation(point->rotation());
}

/// A straight walk to `point` at `speed`; true once within `arrive`.
bool Walk(plat::Transform* t, const plat::Transform* point, float speed, float arrive) {
    // A missing point counts as reached, so the caller goes on to its next stage instead of
    // waiting for ever.
    if (!point) return true;
    const plat::Vec3 d = point->position() - t->position();
    if (d.Length() > 0.01f) {
        // Faces where it walks.
        plat::Vec3 flat(d.x, 0, d.z);
        // Height is left out so that a slope doesn't tip the walker, and a flat distance of 0.01
        // or less gives no usable direction to face.
        if (flat.Length() > 0.01f) t->LookAt(t->position() + flat);
    }
    return StepToward(t, point->position(), speed, arrive);
}

}  // namespace

void SetCrewPose(plat::Component* c, const char* pose) {
    if (auto* v = c ? c->GetComponent<plat::View>() : nullptr) v->pose = pose;
}

// ---- trolley ------------------------------------------------------------------------------------

void AITrolley::Awake() {
    if (m_Money) m_Money->SetActive(false);
    m_collider = GetComponent<plat::BoxCollider>();
}

void AITrolley::Start() {
    // The start of the day ends the trolley's shift.
    EventManager::StartListening(GameEvents::DayTime, this, [this] { OnEndWorking(); });
}

void AITrolley::SetCollider(bool on) {
    if (m_collider) m_collider->SetEnabled(on);
}

void AITrolley::StartMoveToQueue() {
    // Prepares a whole new trip. Older coroutines go first, since a leftover wait could otherwise
    // move the trolley on in the middle of it. The collider comes back on because WaitForOut and
    // WaitForBack switch it off, and the load is flattened to height 0 and hidden.
    StopAllCoroutines();
    m_moveGetMoney = false;
    m_isGetMoney = false;
    SetCollider(true);
    m_movingToSlot = m_movingOutSlot = false;
    m_movingToQueue = true;
    m_State = CAR_STATE::MOVE;
    if (m_Money) {
        m_Money->transform()->SetLocalScale({1, 1, 0});
        m_Money->SetActive(false);
    }
    SnapTo(transform(), m_StartPoint);
}

plat::Transform* AITrolley::LegTarget() const {
    // The flags are tested in trip order: queue, slot, way out. With none set there is no target
    // and Update leaves the trolley where it stands.
    if (m_movingToQueue) return m_QueuePoint;
    if (m_movingToSlot) return m_SlotPoint;
    if (m_movingOutSlot) return m_OutPoint;
    return nullptr;
}

void AITrolley::FixedUpdate() {
    if (!m_movingToQueue) return;
    // Keeps behind the trolley ahead on the way to the queue.
    const plat::Vec3 from = transform()->position() + plat::Vec3::up() * 0.5f;
    plat::Vec3 ahead = transform()->forward();
    ahead.y = 0;
    float reach = kLookAhead;
    if (m_QueuePoint)
        reach = std::min(reach, (m_QueuePoint->position() - transform()->position()).Length());
    plat::RaycastHit hit;
    // With 0.05 or less to go nothing blocks, so the last bit of the leg can be finished. A hit on
    // the trolley itself is ignored.
    const bool blocked = ahead.Length() > 0 && reach > 0.05f &&
                         plat::Physics::Linecast(from, from + ahead.Normalized() * reach, hit,
                                                 plat::LayerMask::GetMask({"ForkLift"})) &&
                         hit.gameObject() != gameObject();
    // Set anew on each physics step of this leg, so the wait ends by itself once the way is clear.
    m_State = blocked ? CAR_STATE::WAIT : CAR_STATE::MOVE;
}

void AITrolley::Update() {
    if (m_State == CAR_STATE::WAIT) {
        SetCrewPose(this, "Idle");
        return;
    }
    plat::Transform* target = LegTarget();
    if (!target) return;
    SetCrewPose(this, "Walk");
    const bool there = Walk(transform(), target, m_speed, kArrive);
    if (!there) return;
    if (m_movingToQueue) {
        // The flag is cleared before the coroutine starts, so an arrival is handled once; WAIT
        // then holds the trolley still until the coroutine moves it on.
        m_movingToQueue = false;
        m_State = CAR_STATE::WAIT;
        StartCoroutine(WaitForInSlot());
    } else if (m_movingToSlot) {
        m_movingToSlot = false;
        m_State = CAR_STATE::WAIT;
        StartCoroutine(WaitForOut());
    } else if (m_movingOutSlot) {
        m_movingOutSlot = false;
        // Payment is made here, on reaching the way out, not while the load is being put on.
        OnCollectMoney();
        StartCoroutine(WaitForBack());
    }
}

plat::Routine AITrolley::WaitForInSlot() {
    for (;;) {
        MoneyLaundering* l = MoneyLaundering::Find();
        if (l && l->m_canCollectMoney) {
            // Claimed in the frame it is seen free: no other trolley takes it.
            m_moveGetMoney = true;
            m_State = CAR_STATE::MOVE;
            MoveToSlot();
            co_return;
        }
        m_State = CAR_STATE::WAIT;
        co_await plat::NextFrame();
    }
}

void AITrolley::MoveToSlot() {
    // No co_await lies between the test in WaitForInSlot and the clearing of m_canCollectMoney
    // here. Of two waiting trolleys, the first to run sees true and takes the slot; the second
    // already reads false and goes on waiting.
    m_movingToSlot = true;
    m_movingToQueue = m_movingOutSlot = false;
    if (MoneyLaundering* l = MoneyLaundering::Find()) l->m_canCollectMoney = false;
}

plat::Routine AITrolley::WaitForOut() {
    // Parks the trolley, hands it to the controller for loading and then sleeps until it is sent
    // out. From here m_isGetMoney marks a collection under way, while m_moveGetMoney, the mere
    // claim on the slot, is dropped only after StartCollectMoney.
    MoneyLaundering* l = MoneyLaundering::Find();
    if (l) l->m_isCollectMoney = true;
    SetCollider(false);
    m_isGetMoney = true;
    co_await plat::EndOfFrame();
    SetCrewPose(this, "Idle");
    if (m_SlotPoint) {
        plat::Tweens::Rotate(transform(), m_SlotPoint->rotation(), kParkSeconds);
        plat::Tweens::Move(transform(), m_SlotPoint->position(), kParkSeconds);
    }
    co_await plat::WaitForSeconds(kParkSeconds);
    // Looked up again because the controller may have gone during the parking.
    l = MoneyLaundering::Find();
    if (l) l->StartCollectMoney(this);
    m_moveGetMoney = false;
    // MoveOutbank sets this flag; nothing in this coroutine does.
    co_await plat::WaitUntil([this] { return m_movingOutSlot; });
    m_State = CAR_STATE::MOVE;
}

void AITrolley::AddMoney(float delta) {
    // delta is the height the load is to have, not an amount added to it: after the cap at
    // kMaxLoad it replaces the z scale. Zero or less hides the load, and LoadHeight then reports
    // 0, so AddMoney(0) empties the trolley.
    delta = std::min(delta, kMaxLoad);
    if (!m_Money) return;
    if (delta > 0) {
        m_Money->SetActive(true);
        plat::Transform* t = m_Money->transform();
        const plat::Vec3 s = t->localScale();
        t->SetLocalScale({s.x, s.y, delta});
    } else {
        m_Money->SetActive(false);
    }
}

float AITrolley::LoadHeight() const {
    return m_Money && m_Money->activeSelf() ? m_Money->transform()->localScale().z : 0;
}

void AITrolley::MoveOutbank() {
    m_State = CAR_STATE::MOVE;
    m_movingToQueue = m_movingToSlot = false;
    m_movingOutSlot = true;
}

void AITrolley::OnCollectMoney() {
    MoneyLaundering* l = MoneyLaundering::Find();
    // Pays only for a collection that was not cancelled and left a visible load. Written as a
    // negated test, it also turns away a height that is not a number.
    if (!l || !m_isGetMoney || !(LoadHeight() > 0)) {
        m_isGetMoney = false;
        return;
    }
    const BigNumber amount = l->GetMoneyEarn(false);
    const plat::Vec3 here = transform()->position();
    plat::Quat facing = plat::Quat::identity();
    // Turned like the camera, so the coin faces the viewer.
    if (plat::Camera* cam = plat::Camera::main()) facing = cam->transform()->rotation();
    if (plat::GameObject* coin =
            plat::ObjectPool::Spawn("CoinFly", here + plat::Vec3::up() * kCoinRise, facing)) {
        coin->transform()->SetLocalScale({kCoinScale, kCoinScale, kCoinScale});
        if (FlyCoin* f = coin->GetComponent<FlyCoin>())
            f->Fly(here + plat::Vec3::up() * kCoinTarget, amount,
                   TypeEarning::Income_ByMoneyLaundry);
    }
    ++m_tripsPaid;
    l->CountTrip(amount);
    // With the flag cleared and the load emptied, a second call pays nothing until the next
    // collection.
    m_isGetMoney = false;
    AddMoney(0);
}

plat::Routine AITrolley::WaitForBack() {
    SetCollider(false);
    SetCrewPose(this, "Idle");
    MoneyLaundering* l = MoneyLaundering::Find();
    // Without a controller the pause is 5 s. Afterwards the trolley makes another trip only if it
    // is still hired and paper lies on the conveyor; otherwise it hides.
    co_await plat::WaitForSeconds(l ? l->m_timeTrolleyMoveBack : 5);
    l = MoneyLaundering::Find();
    if (l && l->IsTrolleyHired(m_id) && !l->m_listMoneyPaperOnConveyor.empty()) {
        SetCollider(true);
        // Must stay the last step: StartMoveToQueue stops all coroutines of the trolley, this one
        // included.
        StartMoveToQueue();
    } else {
        gameObject()->SetActive(false);
    }
}

void AITrolley::OnFire() {
    StopAllCoroutines();
    MoneyLaundering* l = MoneyLaundering::Find();
    // During the parking both flags are on, so the collection is tested first: there the
    // controller has to be told to stop. Clearing m_isGetMoney and the load also means that
    // OnCollectMoney pays nothing when the trolley reaches the way out.
    if (m_isGetMoney) {
        m_isGetMoney = false;
        if (l) l->OnForceStopCollectMoney(this);
        AddMoney(0);
    } else if (m_moveGetMoney) {
        m_moveGetMoney = false;
        if (l) l->m_canCollectMoney = true;  // the claimed slot is given back
    }
    // An inactive trolley still gives back what it held above, but has no walk to make.
    if (!isActiveAndEnabled()) return;
    MoveOutbank();
}

void AITrolley::WalkOut() {
    StopAllCoroutines();
    MoveOutbank();
}

void AITrolley::OnEndWorking() {
    if (!isActiveAndEnabled()) return;
    MoneyLaundering* l = MoneyLaundering::Find();
    if (!l) return;
    // Paper on the conveyor may still need collecting, so the trolley waits in CoEndWorking; with
    // an empty conveyor and no collection of its own it leaves at once.
    if (!l->m_listMoneyPaperOnConveyor.empty())
        StartCoroutine(CoEndWorking());
    else if (!m_isGetMoney)
        WalkOut();
    // Otherwise its collection ends and sends it out.
}

plat::Routine AITrolley::CoEndWorking() {
    // The wait lasts while paper remains and either this trolley is collecting or m_isCollectMoney
    // is off. A trolley with nothing to do is therefore released as soon as another one has begun
    // to collect, or when the conveyor is empty.
    co_await plat::WaitWhile([this] {
        MoneyLaundering* l = MoneyLaundering::Find();
        return l && !l->m_listMoneyPaperOnConveyor.empty() &&
               (m_isGetMoney || !l->m_isCollectMoney);
    });
    // The collecting trolley's own collection sends it out.
    if (m_isGetMoney) co_return;
    WalkOut();
}

// ---- washer worker ------------------------------------------------------------------------------

void AILaundryPerson::Start() {
    EventManager::StartListening(GameEvents::DayTime, this, [this] { OnStopWorking(); });
}

void AILaundryPerson::MoveToWork() {
    // A new hire may come while the worker is still busy or on its way out. Both are dropped, and
    // it walks to work from where it stands, since its position isn't reset here.
    StopAllCoroutines();
    m_isWorking = true;
    m_step = 0;
    gameObject()->SetActive(true);
    m_movingToWork = true;
    m_movingOutBank = false;
    SetCrewPose(this, "Walk");
}

void AILaundryPerson::Update() {
    if (m_movingToWork && Walk(transform(), m_workingPos, m_speed, kArriveWork)) {
        m_movingToWork = false;
        StartCoroutine(CoWorking());
    }
    if (m_movingOutBank && Walk(transform(), m_startPos, m_speed, kArriveOut)) {
        m_movingOutBank = false;
        gameObject()->SetActive(false);
    }
}

plat::Routine AILaundryPerson::GoTo(plat::Transform* point) {
    SetCrewPose(this, "Walk");
    while (!Walk(transform(), point, m_speed, 0.1f)) co_await plat::NextFrame();
    SnapTo(transform(), point);
}

plat::Routine AILaundryPerson::CoWorking() {
    // A worker without a washing position does the belt job, even when marked for a machine.
    if (m_OnWashingMachine && m_posWashing)
        co_await CoMachine();
    else
        co_await CoBelt();
}

plat::Routine AILaundryPerson::CoMachine() {
    // Runs one wash from start to end, with m_step giving the stage: walk to the machine (1), open
    // the door (3), go to the heap (4), wait for leave to wash (5), send the heap in (7), close
    // the door (9), run the machine for 5 s (10), open it again (11) and hand out the paper (12
    // and 13). Stage 2 replaces 3 to 11 when the heap is washed already.
    MoneyLaundering* l = MoneyLaundering::Find();
    if (!l) co_return;
    m_step = 1;
    co_await GoTo(m_posWashing);
    // m_id is the index of the heap, the machine and the effect alike. Outside a list the pointer
    // is null, and the steps on that heap or effect are skipped.
    DirtyMoneyHeap* heap = m_id >= 0 && m_id < static_cast<int>(l->m_listDirtyMoney.size())
                               ? l->m_listDirtyMoney[m_id]
                               : nullptr;
    if (heap && heap->m_isWash) {
        // Re-hired the same night: the heap is in the machine already.
        m_step = 2;
        co_await plat::WaitForSeconds(1);
    } else {
        m_step = 3;
        SetCrewPose(this, "Work");
        co_await plat::WaitForSeconds(0.5f);
        l->OpenDoorWashingMachine(m_id, true, 1);
        co_await plat::WaitForSeconds(1);
        m_step = 4;
        co_await GoTo(m_workingPos);
        SetCrewPose(this, "Idle");
        m_step = 5;
        // The door is open by now, but the heap stays put until the controller allows washing.
        co_await plat::WaitUntil([l] { return l->m_CanWashMoney; });
        m_step = 6;
        SetCrewPose(this, "Work");
        co_await plat::WaitForSeconds(0.5f);
        m_step = 7;
        // Only starts the heap's slide. The worker walks back meanwhile and begins to close the
        // door 0.6 s after getting there.
        if (heap) heap->OnMoveToWash();
        m_step = 8;
        co_await GoTo(m_posWashing);
        SetCrewPose(this, "Work");
        co_await plat::WaitForSeconds(0.5f);
        m_step = 9;
        co_await plat::WaitForSeconds(0.1f);
        l->OpenDoorWashingMachine(m_id, false, 1);
        co_await plat::WaitForSeconds(1);
        m_step = 10;
        plat::GameObject* machine =
            m_id >= 0 && m_id < static_cast<int>(l->m_listWashingMachine.size())
                ? l->m_listWashingMachine[m_id]
                : nullptr;
        plat::ParticleSystem* fx = m_id >= 0 && m_id < static_cast<int>(l->m_listFxWashing.size())
                                       ? l->m_listFxWashing[m_id]
                                       : nullptr;
        if (GameManager* gm = GameManager::Instance()) gm->ShakeObject(machine, 5, 0.05f);
        if (fx) {
            // Activated before Play, because the end of a wash and CoStopWorking both deactivate
            // the effect's object.
            fx->gameObject()->SetActive(true);
            fx->Play();
        }
        SetCrewPose(this, "Idle");
        co_await plat::WaitForSeconds(5);
        if (fx) {
            fx->Stop();
            fx->gameObject()->SetActive(false);
        }
        co_await plat::WaitForSeconds(0.5f);
        m_step = 11;
        SetCrewPose(this, "Work");
        co_await plat::WaitForSeconds(0.5f);
        l->OpenDoorWashingMachine(m_id, true, 1);
        co_await plat::WaitForSeconds(1);
    }
    m_step = 12;
    SetCrewPose(this, "Work");
    co_await plat::WaitForSeconds(1.5f);
    m_step = 13;
    if (m_posWashing)
        transform()->SetRotation(m_posWashing->rotation() *
                                 plat::Quat::AngleAxis(90, plat::Vec3::up()));
    // Comes last, after the door has been opened for the second time.
    l->OnSpawnMoneyPaper(m_id);
    m_isWorking = true;
    co_await plat::EndOfFrame();
}

plat::Routine AILaundryPerson::CoBelt() {
    SnapTo(transform(), m_workingPos);
    SetCrewPose(this, "Idle");
    // Waits for the worker's own line to be ready for money. m_id has to lie from 0 to kMaxLines -
    // 1, and it is tested before it is used as an index.
    co_await plat::WaitUntil([this] {
        MoneyLaundering* l = MoneyLaundering::Find();
        return l && m_id >= 0 && m_id < MoneyLaundering::kMaxLines && l->m_arrCanPutMoney[m_id];
    });
    SetCrewPose(this, "Work");
    m_isWorking = true;
    co_await plat::EndOfFrame();
}

void AILaundryPerson::OnStopWorking() {
    if (!isActiveAndEnabled()) return;
    // Cuts the work off at whatever stage it has reached, which is why CoStopWorking puts the
    // effect and the door in order itself.
    StopAllCoroutines();
    StartCoroutine(CoStopWorking());
}

plat::Routine AILaundryPerson::CoStopWorking() {
    MoneyLaundering* l = MoneyLaundering::Find();
    if (l && m_id >= 0 && m_id < static_cast<int>(l->m_listFxWashing.size()))
        if (plat::ParticleSystem* fx = l->m_listFxWashing[m_id]; fx && fx->isPlaying()) {
            fx->Stop();
            fx->gameObject()->SetActive(false);
        }
    if (m_OnWashingMachine && m_posWashing) {
        transform()->SetRotation(m_posWashing->rotation());
        SetCrewPose(this, "Work");
        co_await plat::WaitForSeconds(0.1f);
        if (l) l->OpenDoorWashingMachine(m_id, false, 1);
        co_await plat::WaitForSeconds(0.5f);
    } else {
        // A belt worker stays until the paper spawned for its line is gone. A missing controller
        // or an m_id outside the lines ends the wait at once.
        co_await plat::WaitUntil([this] {
            MoneyLaundering* ml = MoneyLaundering::Find();
            return !ml || m_id < 0 || m_id >= MoneyLaundering::kMaxLines ||
                   ml->m_arrListMoneyPaperSpawn[m_id].m_listMoneyPaper.empty();
        });
    }
    MoveOutbank();
}

void AILaundryPerson::MoveOutbank() {
    m_isWorking = false;
    // Also ends CoStopWorking when called from there, so nothing may follow that call.
    // m_movingToWork goes off as well, or Update would walk both legs in the same frame.
    StopAllCoroutines();
    m_movingToWork = false;
    m_movingOutBank = true;
    SetCrewPose(this, "Walk");
}

// ---- truck --------------------------------------------------------------------------------------

void AITruckMoneyLaundering::Start() {
    listPosMoneyStart.clear();
    for (plat::GameObject* m : m_listMoney) {
        // A missing bundle still gets an entry, so index i means the same bundle in both lists.
        listPosMoneyStart.push_back(m ? m->transform()->localPosition() : plat::Vec3());
        if (m) m->SetActive(true);
    }
}

plat::Transform* AITruckMoneyLaundering::Point(int i) const {
    // Null for an index outside the list; the drive then skips the move or turn to that point.
    return i >= 0 && i < static_cast<int>(m_listPosStart.size()) ? m_listPosStart[i] : nullptr;
}

void AITruckMoneyLaundering::MoveInBank() {
    for (size_t i = 0; i < m_listMoney.size(); ++i)
        if (plat::GameObject* m = m_listMoney[i]) {
            // The last unloading slid the bundles into the tank point and hid them, so they are
            // shown and put back here.
            m->SetActive(true);
            if (i < listPosMoneyStart.size())
                m->transform()->SetLocalPosition(listPosMoneyStart[i]);
        }
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the route of scene 1 is looked up.
    const TruckRoute route = TruckRouteOf(gm ? gm->m_idScene : 1, IngameEventManager::m_Playing);
    if (route == TruckRoute::None) {
        // The scene check reports it at load; no delivery comes.
        plat::Log::Warning("laundry truck: this world has no delivery route");
        return;
    }
    StopAllCoroutines();
    m_movingOutBank = false;
    StartCoroutine(CoMoveInbank(static_cast<int>(route)));
}

plat::Routine AITruckMoneyLaundering::CoUnload() {
    // The tank takes 2 s to tip. At 0.5 s the bundles start their slide of 1 s, and at 1.5 s they
    // are hidden and m_inBank is set, while the tank still has half a second to go.
    if (m_truckTank) plat::Tweens::LocalRotate(m_truckTank->transform(), {20, -90, 0}, 2);
    co_await plat::WaitForSeconds(0.5f);
    for (int i = static_cast<int>(m_listMoney.size()) - 1; i >= 0; --i) {
        plat::GameObject* m = m_listMoney[i];
        if (!m || !m_pointMoneyIn) continue;
        plat::Tweens::LocalMove(m->transform(), m_pointMoneyIn->localPosition(), 1);
        if (i < static_cast<int>(m_listFx.size()) && m_listFx[i]) m_listFx[i]->Play();
    }
    co_await plat::WaitForSeconds(1);
    for (plat::ParticleSystem* fx : m_listFx)
        if (fx) fx->Stop();
    for (plat::GameObject* m : m_listMoney)
        if (m) m->SetActive(false);
    m_inBank = true;
}

plat::Routine AITruckMoneyLaundering::CoMoveInbank(int route) {
    const auto r = static_cast<TruckRoute>(route);
    m_inBank = false;
    if (m_truckTank) m_truckTank->transform()->SetLocalEulerAngles({0, -90, 0});
    co_await plat::EndOfFrame();
    // Without a start point of its own the truck begins where it leaves.
    plat::Transform* start = m_posStart ? m_posStart : m_posOutBank;
    SnapTo(transform(), start);
    co_await plat::EndOfFrame();
    if (plat::Transform* p0 = Point(0))
        while (!Walk(transform(), p0, m_speed, 0.5f)) co_await plat::NextFrame();
    const float T = time;
    // Starts the tweens and returns at once, so the wait after each call has to cover its seconds,
    // or the next leg would begin before this one has ended. A null facing keeps the heading.
    auto legTo = [this](plat::Transform* p, plat::Transform* facing, float seconds) {
        if (p) plat::Tweens::Move(transform(), p->position(), seconds);
        if (facing) plat::Tweens::Rotate(transform(), facing->rotation(), seconds);
    };
    switch (r) {
        case TruckRoute::World2:
            // With time at 2 this leg takes 2 s and a pause of 0.5 s, the next one 4 s and the
            // last a fixed 5 s.
            legTo(Point(1), Point(1), T);
            co_await plat::WaitForSeconds(T + 0.5f);
            // Turns to the facing of point 3 while still driving to point 2, so the last leg needs
            // no turn.
            legTo(Point(2), Point(3), 2 * T);
            co_await plat::WaitForSeconds(2 * T);
            legTo(Point(3), nullptr, 5);
            co_await plat::WaitForSeconds(5);
            co_await CoUnload();
            co_await plat::WaitForSeconds(3);
            if (m_truckTank) plat::Tweens::LocalRotate(m_truckTank->transform(), {0, -90, 0}, 2);
            co_await plat::WaitForSeconds(2);
            break;
        case TruckRoute::World3:
            co_await plat::WaitForSeconds(1.5f);
            legTo(Point(1), Point(1), T);
            co_await plat::WaitForSeconds(T);
            legTo(Point(3), nullptr, 3);
            co_await plat::WaitForSeconds(3);
            co_await CoUnload();
            co_await plat::WaitForSeconds(1);
            if (m_truckTank) plat::Tweens::LocalRotate(m_truckTank->transform(), {0, -90, 0}, 2);
            co_await plat::WaitForSeconds(2);
            break;
        case TruckRoute::World4:
            // Nothing visible is unloaded here.
            co_await plat::WaitForSeconds(1.5f);
            m_inBank = true;
            co_await plat::WaitForSeconds(2);
            break;
        case TruckRoute::None:
            // MoveInBank turns this route away beforehand; leaving here also keeps it out of the
            // delivery count.
            co_return;
    }
    ++m_deliveries;
    MoveOutBank();
}

void AITruckMoneyLaundering::MoveOutBank() {
    // Closes the time in which the delivery counts as in the bank: 3 + 2 = 5 s after unloading in
    // World2, 1 + 2 = 3 s in World3 and 2 s in World4.
    m_inBank = false;
    m_movingOutBank = true;
}

void AITruckMoneyLaundering::Update() {
    if (m_movingOutBank && Walk(transform(), m_posOutBank, m_speed, 0.25f)) m_movingOutBank = false;
}

// ---- guard --------------------------------------------------------------------------------------

void AIGuardMoneyLaundry::MoveInBank() {
    StopAllCoroutines();
    gameObject()->SetActive(true);
    // Each entry begins at the way out, even if the guard was already at his post.
    SnapTo(transform(), m_PosOutBank);
    m_atPost = false;
    m_movingOutBank = false;
    m_movingInBank = true;
    SetCrewPose(this, "Walk");
}

void AIGuardMoneyLaundry::Update() {
    const float run = m_speed * kRunFactor;
    // Update only takes him to the first point; OnInBank covers the rest.
    if (m_movingInBank && !m_listPosIn.empty() && Walk(transform(), m_listPosIn[0], run, kArrive)) {
        m_movingInBank = false;
        StartCoroutine(OnInBank());
    }
    if (m_movingOutBank && Walk(transform(), m_PosOutBank, run, kArrive)) {
        m_movingOutBank = false;
        SetCrewPose(this, "Idle");
        gameObject()->SetActive(false);
    }
}

plat::Routine AIGuardMoneyLaundry::OnInBank() {
    co_await plat::EndOfFrame();
    // With one point that point is the post. With more, the first is only passed and the second is
    // the post, reached by a half-second slide, after which a watching guard sits.
    if (m_listPosIn.size() == 1) {
        SnapTo(transform(), m_listPosIn[0]);
        SetCrewPose(this, "Idle");  // hold_gun_idle
    } else if (m_listPosIn.size() > 1 && m_listPosIn[1]) {
        plat::Tweens::Move(transform(), m_listPosIn[1]->position(), 0.5f);
        co_await plat::WaitForSeconds(0.5f);
        SnapTo(transform(), m_listPosIn[1]);
        SetCrewPose(this, m_isWatch ? "Sit" : "Idle");
    }
    m_atPost = true;
}

void AIGuardMoneyLaundry::MoveOutBank() {
    m_atPost = false;
    m_movingInBank = false;
    m_movingOutBank = true;
    SetCrewPose(this, "Walk");
}

void AIGuardMoneyLaundry::OnHireGuard() {
    StopAllCoroutines();
    MoveInBank();
}

void AIGuardMoneyLaundry::OnFireGuard() {
    // Stops a slide to the post that OnInBank may still be timing. A guard who is not active has
    // nowhere to walk from, so nothing more is done.
    StopAllCoroutines();
    if (!isActiveAndEnabled()) return;
    StartCoroutine(CoOutBank());
}

plat::Routine AIGuardMoneyLaundry::CoOutBank() {
    // Takes the way in backwards: a guard with a second point first slides back to the first one,
    // then Update runs him out.
    if (m_listPosIn.size() != 1 && !m_listPosIn.empty() && m_listPosIn[0]) {
        plat::Tweens::Move(transform(), m_listPosIn[0]->position(), 0.5f);
        co_await plat::WaitForSeconds(0.5f);
    }
    MoveOutBank();
}

// ---- dirty-money heap ---------------------------------------------------------------------------

void DirtyMoneyHeap::Start() {
    // OnStartMove calls this too, as it may come before the engine's own Start. The flag keeps the
    // first position, so a later call can't overwrite it once the heap has moved.
    if (!m_started) {
        m_posStart = transform()->position();
        m_started = true;
    }
}

plat::Vec3 DirtyMoneyHeap::SlideWorld() const {
    plat::Vec3 d = m_moveDirection.Length() > 0 ? m_moveDirection : plat::Vec3(-1, 0, 0);
    // The slide is given in the parent's space. Under a parent turned by 180 degrees about the
    // vertical, the default (-1, 0, 0) becomes (1, 0, 0).
    if (const plat::Transform* p = transform()->parent()) d = p->rotation() * d;
    return d.Normalized();
}

bool DirtyMoneyHeap::StopsAhead() const {
    if (!m_posMoveIn || !m_posWash) return false;
    const plat::Vec3 from = m_started ? m_posStart : transform()->position();
    // The dot product is the distance to the stop point measured along the slide: zero or more
    // means the heap will meet it, less means it lies behind the start.
    return plat::Vec3::Dot(m_posMoveIn->position() - from, SlideWorld()) >= 0;
}

void DirtyMoneyHeap::OnStartMove() {
    Start();
    m_canMove = true;
    if (auto* v = GetComponent<plat::View>()) v->SetEnabled(true);
    transform()->SetPosition(m_posStart);
}

void DirtyMoneyHeap::Update() {
    if (!m_canMove) return;
    plat::Vec3 local =
        m_moveDirection.Length() > 0 ? m_moveDirection.Normalized() : plat::Vec3(-1, 0, 0);
    // The step can't jump the stop point, because the test below looks at the side it lies on and
    // not at nearness. With 0.1 left and a step of 0.3 the result is -0.2, and the heap halts 0.2
    // beyond it. Without a stop point it halts after one step.
    transform()->SetLocalPosition(transform()->localPosition() +
                                  local * (m_speedMove * plat::Engine::Get().deltaTime()));
    // Stops once it has passed the stop point along its slide.
    if (!m_posMoveIn ||
        plat::Vec3::Dot(m_posMoveIn->position() - transform()->position(), SlideWorld()) <= 0)
        m_canMove = false;
}

void DirtyMoneyHeap::OnMoveToWash() {
    m_canMove = false;
    // With nowhere to slide to, the heap counts as washed at once.
    if (!m_posWash) {
        OnHide();
        return;
    }
    plat::Tweens::Move(transform(), m_posWash->position(), kWashSeconds)
        .OnComplete([self = plat::Ref<DirtyMoneyHeap>(this)] {
            if (self) self->OnHide();
        });
}

void DirtyMoneyHeap::OnHide() {
    // CoMachine reads this flag to tell that the heap is in the machine already. Only the view is
    // switched off; the object itself stays active.
    m_isWash = true;
    m_canMove = false;
    if (auto* v = GetComponent<plat::View>()) v->SetEnabled(false);
}

}  // namespace mh
