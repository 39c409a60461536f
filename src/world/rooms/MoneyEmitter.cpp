/*
 * Runs the timed payments as one coroutine that Restart stops and starts afresh. Subclasses supply
 * the cycle time, the place, the coin's rise and the payment, and coWorking turns these into a
 * pooled bar, a wait and a flying coin.
 */
#include "rooms/MoneyEmitter.h"

#include "core/EventManager.h"
#include "platform/Pool.h"
#include "rooms/Room.h"
#include "ui/FillSprite.h"
#include "ui/FlyCoin.h"
#include "ui/WorldFeedback.h"

namespace mh {

void MoneyEmitter::Start() {
    // A second Start would otherwise subscribe twice and restart the cycle twice per event.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { OnWorking(); });
    Subscribe();
}

void MoneyEmitter::OnEnable() {
    if (m_room && m_room->m_isOpen) Restart();
}

void MoneyEmitter::OnWorking() {
    // An emitter enabled in an open room before the world is shown already
    // cycles; this start replaces that cycle rather than running a second.
    if (gameObject()->activeInHierarchy()) Restart();
}

void MoneyEmitter::Restart() {
    // This stops every coroutine of the component, a subclass's own included.
    StopAllCoroutines();
    StartCoroutine(coWorking(0));
}

plat::Routine MoneyEmitter::coWorking(float delay) {
    // A bar that is already inactive is just forgotten, so it isn't handed to the pool twice.
    if (FillSprite* bar = _fillsprite.get(); bar && bar->gameObject()->activeSelf())
        WorldFeedback::ReturnToPool(bar->gameObject());
    _fillsprite = nullptr;
    if (delay > 0) co_await plat::WaitForSeconds(delay);
    while (isActiveAndEnabled()) {
        // Read once per cycle, so the bar's fill and the wait agree; a changed time counts from
        // the next cycle.
        const float t = CycleTime();
        if (plat::GameObject* bar = plat::ObjectPool::Spawn("FillSprite", BarPosition()))
            _fillsprite = bar->GetComponent<FillSprite>();
        co_await plat::EndOfFrame();
        if (FillSprite* bar = _fillsprite.get()) {
            bar->transform()->SetLocalScale(plat::Vec3(kBarScale, kBarScale, kBarScale));
            bar->Fill(t);
        }
        co_await plat::WaitForSeconds(t);
        const Payment pay = TakePayment();
        if (plat::GameObject* coin = plat::ObjectPool::Spawn("CoinFly", BarPosition())) {
            coin->transform()->SetLocalScale(plat::Vec3(kCoinScale, kCoinScale, kCoinScale));
            if (FlyCoin* f = coin->GetComponent<FlyCoin>())
                f->Fly(coin->transform()->position() + plat::Vec3::up() * CoinRise(), pay.amount,
                       pay.kind);
        }
        co_await plat::EndOfFrame();
    }
}

}  // namespace mh
