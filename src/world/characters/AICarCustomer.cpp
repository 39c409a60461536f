#include "characters/AICarCustomer.h"

#include <algorithm>
#include <cmath>

#include "characters/Camels.h"
#include "core/GameManager.h"
#include "platform/NavigationAgent.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/ParkingLotControl.h"

namespace mh {

void AICarCustomer::Awake() {
    m_agent = GetComponent<plat::NavAgent>();
    // A car's collider keeps its size: it is read once.
    if (const auto* box = GetComponent<plat::BoxCollider>())
        m_halfSize = {box->size.z / 2, box->size.x / 2};
}

namespace {

std::vector<AICarCustomer*>& DrivingList() {
    // Never destroyed: cars torn down at exit, after static objects are
    // gone, still take themselves off it.
    static auto* cars = new std::vector<AICarCustomer*>;
    return *cars;
}

plat::Vec3 Flat(plat::Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

const std::vector<AICarCustomer*>& AICarCustomer::Driving() {
    return DrivingList();
}

void AICarCustomer::LeaveRoad() {
    std::erase(DrivingList(), this);
    // No car keeps waiting behind one that left the road.
    for (AICarCustomer* c : DrivingList())
        if (c->m_waitingFor == this) c->m_waitingFor = nullptr;
}

AICarCustomer::~AICarCustomer() {
    LeaveRoad();  // a scene torn down need not disable its cars first
}

void AICarCustomer::OnDisable() {
    LeaveRoad();
}

plat::Vec2 AICarCustomer::HalfSize() const {
    return m_halfSize;
}

bool AICarCustomer::WaitsOn(const AICarCustomer* other) const {
    // Follows who waits for whom; a chain longer than the cars on the road
    // has gone round a ring that does not hold this car.
    const std::size_t most = DrivingList().size();
    for (std::size_t hops = 0; other && hops <= most; ++hops) {
        if (other->m_waitingFor == this) return true;
        other = other->m_waitingFor;
    }
    return false;
}

const AICarCustomer* AICarCustomer::CarAhead() const {
    const plat::Transform* me = transform();
    const plat::Vec2 mine = HalfSize();
    // The gap, plus the way this car needs to brake to a standstill.
    float keep = m_gap;
    if (m_agent && m_agent->acceleration > 0) {
        const float v = Flat(m_agent->velocity()).Length();
        keep += v * v / (2 * m_agent->acceleration);
    }
    constexpr float kMargin = 0.3f;
    const float reach = mine.x + keep, step = 0.5f;
    const plat::Vec3 here = Flat(me->position());
    // Every point looked at lies within `reach` of its middle (it walks at
    // most that far along its way), so a car whose grown footprint stays
    // beyond that cannot be ahead; most steps no car is near enough, and
    // the way need not be found at all.
    static std::vector<const AICarCustomer*> near;
    near.clear();
    for (const AICarCustomer* other : DrivingList()) {
        if (other == this || !other->isActiveAndEnabled()) continue;
        const plat::Vec2 theirs = other->HalfSize();
        const float alongReach = theirs.x + mine.y + kMargin,
                    acrossReach = theirs.y + mine.y + kMargin;
        const float upTo =
            reach + std::sqrt(alongReach * alongReach + acrossReach * acrossReach) + 0.01f;
        const plat::Vec3 d = Flat(other->transform()->position()) - here;
        if (d.x * d.x + d.z * d.z > upTo * upTo) continue;
        // Each would wait for the other, or a ring of cars for each other:
        // this one goes on.
        if (WaitsOn(other)) continue;
        near.push_back(other);
    }
    if (near.empty()) return nullptr;
    // Points along its way from its middle to the gap past its front bumper:
    // along its path's corners (so a turn ahead is seen), else straight on.
    static std::vector<plat::Vec3> way;
    way.clear();
    if (m_agent) way = m_agent->PathCorners(4);
    if (way.size() < 2) way = {me->position(), me->position() + me->forward()};
    way.front() = me->position();
    struct Sample {
        plat::Vec3 at, heading;
        float distance;
    };
    static std::vector<Sample> samples;
    samples.clear();
    float walked = 0;
    for (size_t k = 1; k < way.size() && walked < reach; ++k) {
        const plat::Vec3 a = Flat(way[k - 1]), b = Flat(way[k]);
        const float length = plat::Vec3::Distance(a, b);
        if (length < 1e-4f) continue;
        const plat::Vec3 heading = (b - a) / length;
        // The last leg runs on straight past its corner.
        const float upTo = k + 1 == way.size() ? reach - walked : std::min(length, reach - walked);
        for (float d = 0; d <= upTo; d += step)
            samples.push_back({a + heading * d, heading, walked + d});
        walked += length;
    }
    const AICarCustomer* nearest = nullptr;
    float best = 1e30f;
    for (const AICarCustomer* other : near) {
        const plat::Transform* t = other->transform();
        const plat::Vec3 oFwd = Flat(t->forward()).Normalized(),
                         oSide = Flat(t->right()).Normalized();
        const plat::Vec3 centre = Flat(t->position());
        const plat::Vec2 theirs = other->HalfSize();
        for (const Sample& s : samples) {
            if (s.distance >= best) break;
            if (plat::Vec3::Dot(oFwd, s.heading) < -0.5f) continue;  // oncoming
            const plat::Vec3 rel = s.at - centre;
            // Inside the other car's footprint grown by this car's half width
            // and a margin for its corners when the two are not lined up.
            if (std::fabs(plat::Vec3::Dot(rel, oFwd)) < theirs.x + mine.y + kMargin &&
                std::fabs(plat::Vec3::Dot(rel, oSide)) < theirs.y + mine.y + kMargin) {
                best = s.distance;
                nearest = other;
                break;
            }
        }
    }
    return nearest;
}

bool AICarCustomer::RoomAt(plat::Vec3 at) {
    for (const AICarCustomer* c : DrivingList()) {
        if (!c->isActiveAndEnabled()) continue;
        const float length = 2 * c->HalfSize().x;
        if (plat::Vec3::Distance(Flat(at), Flat(c->transform()->position())) < length + c->m_gap)
            return false;
    }
    return true;
}

void AICarCustomer::OnEnable() {
    if (std::find(DrivingList().begin(), DrivingList().end(), this) == DrivingList().end())
        DrivingList().push_back(this);
    m_move = Move::None;
    m_canSkipCast = false;
    m_blocked = false;
    m_waitingFor = nullptr;
    m_atQueue = false;
    m_outQueueThenStart = false;
    m_target = nullptr;
    m_streetOut = nullptr;
    ChooseModel();
}

void AICarCustomer::PlayCamel(bool run) {
    if (!m_camels || !m_camels->gameObject()->activeInHierarchy()) return;
    if (run)
        m_camels->PlayAnim(CamelAnimClip::Camel_run, HUMAN_CLIP::sit_on_camel_run);
    else
        m_camels->PlayAnim(CamelAnimClip::Camel_idle, HUMAN_CLIP::sit_on_camel_idle);
}

void AICarCustomer::Go(plat::Transform* target, Move move) {
    m_move = move;
    m_target = target;
    m_atQueue = false;
    if (m_agent && target) {
        m_agent->isStopped = false;
        m_agent->SetDestination(target->position());
    }
    PlayCamel(true);
}

void AICarCustomer::MoveToQueue(plat::Transform* start, plat::Transform* queue,
                                plat::Transform* slot, plat::Transform* outQueue) {
    m_start = start;
    m_queue = queue;
    m_slot = slot;
    m_outQueue = outQueue;
    if (m_agent) m_agent->Warp(transform()->position());
    Go(queue, Move::ToQueue);
}

void AICarCustomer::MoveOutQueue() {
    m_outQueueThenStart = true;
    Go(m_outQueue ? m_outQueue : m_start, Move::OutQueue);
}

void AICarCustomer::MoveToSlot() {
    Go(m_slot, Move::ToSlot);
}

void AICarCustomer::MoveOutSlot(plat::Transform* outLot, plat::Transform* street) {
    if (m_agent && outLot) m_agent->Warp(outLot->position());
    m_start = street;
    m_outQueueThenStart = false;
    Go(street, Move::OutSlot);
}

void AICarCustomer::MoveToStart() {
    m_outQueueThenStart = false;
    Go(m_start, Move::OutQueue);
}

void AICarCustomer::ChooseModel() {
    GameManager* gm = GameManager::Instance();
    const int world = gm ? gm->m_idScene : 1;
    m_idModel = world - 1;
    if (world == 3 && plat::Random::Range(0, 100) > 70) m_idModel = 1;
    if (m_idModel < 0 || m_idModel >= static_cast<int>(m_listModel.size())) m_idModel = 0;
    for (int i = 0; i < static_cast<int>(m_listModel.size()); ++i)
        if (m_listModel[i]) m_listModel[i]->SetActive(i == m_idModel);
}

void AICarCustomer::ArriveAtQueue() {
    ParkingLotControl::Instance()->OpenBarrier(this);
}

void AICarCustomer::ArriveAtSlot() {
    ParkingLotControl::Instance()->SpawnCustomerOncar(this);
}

void AIHumanMoveOutSide::OnEnable() {
    AICarCustomer::OnEnable();
    GameManager* gm = GameManager::Instance();
    if (m_lamp) m_lamp->SetActive(gm && !gm->m_isDay);
}

void AIHumanMoveOutSide::ArriveAtQueue() {
    ParkingLotControl::Instance()->OpenBarrier(this);
}

void AIHumanMoveOutSide::ArriveAtSlot() {
    ParkingLotControl::Instance()->SpawnCustomerOnWalker(this);
}

bool AICarCustomer::BoxAhead() const {
    plat::Vec3 fwd = transform()->forward();
    GameManager* gm = GameManager::Instance();
    plat::Vec3 half = gm && gm->m_idScene == 4
                          ? plat::Vec3{m_boxHalfCamel, m_boxHalfCamel, m_boxHalfCamel}
                          : m_boxHalf;
    plat::Vec3 center = transform()->position() + fwd * m_boxAhead;
    const int mask = plat::LayerMask::GetMask({"Customer", "Car"});
    // The lot's own cars are kept their distance from above, not here.
    for (plat::Collider* c : plat::Physics::OverlapBox(center, half, plat::Quat::identity(), mask))
        if (c->gameObject() != gameObject() && !c->GetComponent<AICarCustomer>()) return true;
    return false;
}

void AICarCustomer::FixedUpdate() {
    if (!m_agent || m_move == Move::None || m_atQueue) return;
    m_waitingFor = CarAhead();
    const bool blocked = m_waitingFor || (m_move == Move::ToQueue && !m_canSkipCast && BoxAhead());
    if (blocked != m_blocked) PlayCamel(!blocked);
    m_blocked = blocked;
    m_agent->isStopped = m_blocked;
}

void AICarCustomer::Update() {
    if (m_move == Move::None || !m_target || m_atQueue) return;
    if (plat::Vec3::Distance(transform()->position(), m_target->position()) >= kReach) return;
    switch (m_move) {
        case Move::ToQueue:
            m_atQueue = true;
            if (m_agent) m_agent->isStopped = true;
            PlayCamel(false);
            ArriveAtQueue();
            break;
        case Move::ToSlot:
            m_move = Move::None;
            ArriveAtSlot();
            plat::ObjectPool::Despawn(gameObject());
            break;
        case Move::OutQueue:
            if (m_outQueueThenStart) {
                m_outQueueThenStart = false;
                plat::Transform* street = m_streetOut ? m_streetOut : m_start;
                if (street && street != m_target) {
                    Go(street, Move::OutQueue);
                    break;
                }
            }
            [[fallthrough]];
        case Move::OutSlot:
            m_move = Move::None;
            plat::ObjectPool::Despawn(gameObject());
            break;
        case Move::None:
            break;
    }
}

}  // namespace mh

namespace mh {

void AICarMoveNight::Awake() {
    m_agent = GetComponent<plat::NavAgent>();
}

void AICarMoveNight::StartMove(plat::Transform* target) {
    m_target = target;
    if (!m_agent || !target) return;
    m_agent->Warp(transform()->position());
    m_agent->isStopped = false;
    m_agent->SetDestination(target->position());
}

void AICarMoveNight::Update() {
    if (!m_target) return;
    if (plat::Vec3::Distance(transform()->position(), m_target->position()) >= kReach) return;
    m_target = nullptr;
    plat::ObjectPool::Despawn(gameObject());
}

}  // namespace mh
