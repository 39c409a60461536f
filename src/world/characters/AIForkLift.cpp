/*
 * Drives one forklift through its shift as a chain of coroutines. CoWork loops from the start
 * point to the queue, into a free slot, through the print run and on to the vault, where it sends
 * off a coin; DriveTo and SlideInto do the moving. Slot and machine are claimed in MoneyPrint and
 * its factory, shared with the other forklifts, so StartWorking and OnFire stop the running
 * coroutine first and then give both back. While printing, AddMoney raises m_sheets, and CoWork
 * polls that count.
 */
#include "characters/AIForkLift.h"

#include <algorithm>
#include <cmath>

#include "core/EconomyEnums.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "rooms/MoneyPrint.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

constexpr float kCoinScale = 0.3f;

/// The turn from `a` to `b` at share `k` (normalised lerp, the short way).
plat::Quat Turn(const plat::Quat& a, plat::Quat b, float k) {
    // A quaternion and its negative are the same turn; a negative dot product means the long way
    // round, so b is flipped. From (0,0,0,1) to (0,0,0,-1) the flip leaves nothing to turn, where
    // a plain blend would be all zeros at k = 0.5.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    plat::Quat q{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k,
                 a.w + (b.w - a.w) * k};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? plat::Quat{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}
constexpr float kCoinRise = 3;

}  // namespace

void AIForkLift::StartWorking() {
    MoneyPrint* room = MoneyPrint::Find();
    if (!room || !isActiveAndEnabled()) return;
    StopAllCoroutines();
    ReleaseMachine();
    FreeSlot();
    m_isGetMoney = false;
    m_working = true;
    // The speed bonuses of the research and the room's card, fresh each shift.
    OnResetAI();
    StartCoroutine(CoWork());
}

float AIForkLift::DriveSpeed() const {
    return m_navmeshAgent ? m_navmeshAgent->speed : m_speed;
}

void AIForkLift::SetCollider(bool on) {
    if (auto* box = GetComponent<plat::BoxCollider>()) box->SetEnabled(on);
}

void AIForkLift::OnFire() {
    StopAllCoroutines();
    ReleaseMachine();
    FreeSlot();
    m_isGetMoney = false;
    // An inactive forklift cannot run the drive out, so its shift simply ends here.
    if (!isActiveAndEnabled()) {
        m_working = false;
        return;
    }
    StartCoroutine(CoOut());
}

void AIForkLift::ReleaseMachine() {
    MoneyPrint* room = MoneyPrint::Find();
    MoneyFactory* factory = room ? room->m_factory : nullptr;
    // Only the forklift being served may stop the machine; any other would break off a colleague's
    // print run.
    if (!factory || factory->m_ForkLiftActive != this) return;
    factory->StopPrint();
    factory->m_ForkLiftActive = nullptr;
}

void AIForkLift::FreeSlot() {
    if (m_idSlot < 0) return;
    if (MoneyPrint* room = MoneyPrint::Find()) room->SetEmptySlot(m_idSlot, true);
    m_idSlot = -1;
}

void AIForkLift::ShowPile() {
    if (!m_pile) return;
    m_pile->SetActive(m_sheets > 0);
    // The pile's z scale is the share of the load: 3 of 12 sheets give 0.25. The floor of 0.01
    // keeps the scale off zero, and an unset full load counts as empty.
    const float z = m_sheetsFull > 0 ? static_cast<float>(m_sheets) / m_sheetsFull : 0;
    m_pile->transform()->SetLocalScale(plat::Vec3(1, 1, std::max(z, 0.01f)));
}

void AIForkLift::AddMoney() {
    // Sheets arriving outside the print run are dropped, so they cannot add to the load or change
    // the pile on the way to the vault.
    if (!m_isGetMoney) return;
    ++m_sheets;
    ShowPile();
}

AIForkLift* AIForkLift::Ahead(const plat::Vec3& target) const {
    const plat::Vec3 from = transform()->position() + plat::Vec3::up() * kLineHeight;
    plat::Vec3 dir = target - transform()->position();
    dir.y = 0;
    const float len = dir.Length();
    if (len <= kArrive) return nullptr;
    // The line starts inside this forklift's own box, which it never reports.
    plat::RaycastHit hit;
    if (!plat::Physics::Linecast(from, from + dir * (std::min(kLookAhead, len) / len), hit,
                                 plat::LayerMask::GetMask({"ForkLift"})))
        return nullptr;
    plat::GameObject* o = hit.gameObject();
    AIForkLift* other = o ? o->GetComponent<AIForkLift>() : nullptr;
    return other != this ? other : nullptr;
}

plat::Routine AIForkLift::DriveTo(plat::Vec3 target) {
    SetCollider(true);
    const float speed = DriveSpeed();
    m_walk.Begin(*this, target, speed);
    for (;;) {
        // Keeps its distance from the forklift ahead (along its facing on the
        // mesh, towards the target on a straight drive); of two that block
        // each other, the lower id drives on.
        const plat::Vec3 ahead =
            m_walk.onMesh ? transform()->position() + transform()->forward() * kLookAhead : target;
        AIForkLift* other = Ahead(ahead);
        // Say 1 and 2 meet: 1 sees 2 unblocked and stops, 2 then sees a blocked 1 with a lower id
        // and stops too. Next frame 1 sees a blocked 2 with a higher id and drives on, while 2
        // waits.
        m_blocked = other && (!other->m_blocked || other->m_id < m_id);
        if (m_walk.Step(*this, speed, kArrive, m_blocked)) break;
        co_await plat::NextFrame();
    }
    // A forklift standing at its target must count as an obstacle; were this left true, one with a
    // lower id behind it would drive on.
    m_blocked = false;
}

plat::Routine AIForkLift::SlideInto(plat::Transform* slot) {
    // Agent and collider off: it stands under the machine, where it blocks no one.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    SetCollider(false);
    const plat::Vec3 from = transform()->position(), to = slot->position();
    const plat::Quat turnFrom = transform()->rotation(), turnTo = slot->rotation();
    for (float t = 0; t < kSlide; t += plat::Engine::Get().deltaTime()) {
        const float k = t / kSlide;
        transform()->SetPosition(from + (to - from) * k);
        transform()->SetRotation(Turn(turnFrom, turnTo, k));
        co_await plat::NextFrame();
    }
    // The loop ends with k still below 1, so the exact end pose is set here.
    transform()->SetPosition(to);
    transform()->SetRotation(turnTo);
}

plat::Routine AIForkLift::CoWork() {
    for (;;) {
        MoneyPrint* room = MoneyPrint::Find();
        if (!room) co_return;
        m_sheets = 0;
        ShowPile();
        // Placed at the start point with its agent off, then on.
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
        if (room->m_posStart) {
            transform()->SetPosition(room->m_posStart->position());
            transform()->SetRotation(room->m_posStart->rotation());
        }
        if (room->m_posQueue) co_await DriveTo(room->m_posQueue->position());
        // The lowest free slot, polled every frame.
        co_await plat::WaitUntil([room] { return room->GetEmptySlot() >= 0; });
        // Looked up and claimed with no await in between, so no other forklift's coroutine can
        // take the same slot.
        m_idSlot = room->GetEmptySlot();
        room->SetEmptySlot(m_idSlot, false);
        if (plat::Transform* slot = m_idSlot < static_cast<int>(room->m_listSlot.size())
                                        ? room->m_listSlot[m_idSlot]
                                        : nullptr) {
            co_await DriveTo(slot->position());
            co_await SlideInto(slot);
        }
        MoneyFactory* factory = room->m_factory;
        if (!factory) co_return;  // the scene check reports it; the slot stays claimed
        // The machine is busy with another forklift: wait for it.
        co_await plat::WaitUntil([factory] { return !factory->m_ForkLiftActive; });
        m_sheetsFull = factory->SheetsPerLoad();
        // Set before OnStartPrint so that even a sheet delivered during that call is counted.
        m_isGetMoney = true;
        factory->m_ForkLiftActive = this;
        factory->OnStartPrint();
        co_await plat::WaitUntil([this] { return m_sheets >= m_sheetsFull; });
        m_isGetMoney = false;
        if (factory->m_ForkLiftActive == this) factory->m_ForkLiftActive = nullptr;
        // Freed before the drive to the vault, so the next forklift can move in while this one
        // delivers.
        FreeSlot();
        if (room->m_posVault) co_await DriveTo(room->m_posVault->position());
        // One load, whatever the sheets printed.
        const BigNumber amount = room->GetMoneyEarn(false);
        const plat::Vec3 at = transform()->position() + plat::Vec3::up() * kCoinRise;
        if (plat::GameObject* coin = plat::ObjectPool::Spawn("CoinFly", at)) {
            coin->transform()->SetLocalScale(plat::Vec3(kCoinScale, kCoinScale, kCoinScale));
            if (FlyCoin* f = coin->GetComponent<FlyCoin>())
                f->Fly(at, amount, TypeEarning::Income_ByMoneyPrint);
        }
        ++m_loadsPaid;
        room->CountLoad();
        m_sheets = 0;
        ShowPile();
        co_await plat::WaitForSeconds(room->m_timeMoveback);
    }
}

plat::Routine AIForkLift::CoOut() {
    if (MoneyPrint* room = MoneyPrint::Find())
        if (room->m_posStart) co_await DriveTo(room->m_posStart->position());
    // Cleared only once the drive out is over; until then the forklift still counts as working.
    m_working = false;
    gameObject()->SetActive(false);
}

}  // namespace mh
