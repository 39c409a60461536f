#include "characters/AIForkLift.h"

#include <algorithm>

#include "characters/StepToward.h"
#include "core/EconomyEnums.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "rooms/MoneyPrint.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

constexpr float kCoinScale = 0.3f;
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
    if (room->m_posStart) transform()->SetPosition(room->m_posStart->position());
    StartCoroutine(CoWork());
}

void AIForkLift::OnFire() {
    StopAllCoroutines();
    ReleaseMachine();
    FreeSlot();
    m_isGetMoney = false;
    if (!isActiveAndEnabled()) {
        m_working = false;
        return;
    }
    StartCoroutine(CoOut());
}

void AIForkLift::ReleaseMachine() {
    MoneyPrint* room = MoneyPrint::Find();
    MoneyFactory* factory = room ? room->m_factory : nullptr;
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
    const float z = m_sheetsFull > 0 ? static_cast<float>(m_sheets) / m_sheetsFull : 0;
    m_pile->transform()->SetLocalScale(plat::Vec3(1, 1, std::max(z, 0.01f)));
}

void AIForkLift::AddMoney() {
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
    for (;;) {
        // Keeps its distance from the forklift ahead; of two that block each
        // other, the lower id drives on.
        AIForkLift* other = Ahead(target);
        m_blocked = other && (!other->m_blocked || other->m_id < m_id);
        if (!m_blocked && StepToward(transform(), target, m_speed, kArrive)) break;
        co_await plat::NextFrame();
    }
    m_blocked = false;
}

plat::Routine AIForkLift::CoWork() {
    for (;;) {
        MoneyPrint* room = MoneyPrint::Find();
        if (!room) co_return;
        m_sheets = 0;
        ShowPile();
        if (room->m_posQueue) co_await DriveTo(room->m_posQueue->position());
        // The lowest free slot, polled every frame.
        co_await plat::WaitUntil([room] { return room->GetEmptySlot() >= 0; });
        m_idSlot = room->GetEmptySlot();
        room->SetEmptySlot(m_idSlot, false);
        if (m_idSlot < static_cast<int>(room->m_listSlot.size()) && room->m_listSlot[m_idSlot])
            co_await DriveTo(room->m_listSlot[m_idSlot]->position());
        MoneyFactory* factory = room->m_factory;
        if (!factory) co_return;  // the scene check reports it; the slot stays claimed
        // The machine is busy with another forklift: wait for it.
        co_await plat::WaitUntil([factory] { return !factory->m_ForkLiftActive; });
        m_sheetsFull = factory->SheetsPerLoad();
        m_isGetMoney = true;
        factory->m_ForkLiftActive = this;
        factory->OnStartPrint();
        co_await plat::WaitUntil([this] { return m_sheets >= m_sheetsFull; });
        m_isGetMoney = false;
        if (factory->m_ForkLiftActive == this) factory->m_ForkLiftActive = nullptr;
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
    m_working = false;
    gameObject()->SetActive(false);
}

}  // namespace mh
