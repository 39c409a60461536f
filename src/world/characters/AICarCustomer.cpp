#include "characters/AICarCustomer.h"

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
}

void AICarCustomer::OnEnable() {
    m_move = Move::None;
    m_canSkipCast = false;
    m_blocked = false;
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

bool AICarCustomer::Blocked() const {
    plat::Vec3 fwd = transform()->forward();
    GameManager* gm = GameManager::Instance();
    plat::Vec3 half = gm && gm->m_idScene == 4
                          ? plat::Vec3{m_boxHalfCamel, m_boxHalfCamel, m_boxHalfCamel}
                          : m_boxHalf;
    plat::Vec3 center = transform()->position() + fwd * m_boxAhead;
    const int mask = plat::LayerMask::GetMask({"Customer", "Car"});
    return plat::Physics::CheckBox(center, half, plat::Quat::identity(), mask, gameObject());
}

void AICarCustomer::FixedUpdate() {
    if (!m_agent || m_move == Move::None || m_atQueue) return;
    const bool blocked = m_move == Move::ToQueue && !m_canSkipCast && Blocked();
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
