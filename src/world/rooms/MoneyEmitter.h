#pragma once
// A producer that pays on a timer, day and night: the oil pumps and the
// cruise ship's money emitters. Each cycle a pooled bar ("FillSprite", scale
// 0.2) fills over the cycle time at the bar position, then a pooled coin
// ("CoinFly", scale 0.5) rises from there with one payment, credited when it
// arrives 0.5 s later; then the next cycle begins.
//
// One cycle per emitter: a start while a cycle runs ("GameAppear" while the
// emitter is active, being enabled again in an open room) stops that cycle
// and its bar first, so an emitter never pays twice per cycle time. The
// cycle ends at its next check once the emitter is disabled or hidden.

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class FillSprite;
class Room;

class MoneyEmitter : public plat::Component {
  public:
    /// The room the emitter belongs to (scene).
    Room* m_room = nullptr;
    /// The bar of the running cycle.
    plat::Ref<FillSprite> _fillsprite;

    static constexpr float kBarScale = 0.2f, kCoinScale = 0.5f;

    /// "GameAppear": when the emitter is active in the scene, (re)starts its cycle.
    void OnWorking();

    void Start() override;
    void OnEnable() override;

  protected:
    struct Payment {
        BigNumber amount;
        TypeEarning kind = TypeEarning::Income_ByRoom;
    };
    /// Seconds of the next cycle.
    virtual float CycleTime() const = 0;
    /// Where the bar and the coin appear.
    virtual plat::Vec3 BarPosition() const = 0;
    /// How far the coin rises above where it appears.
    virtual float CoinRise() const = 0;
    /// The payment of a finished cycle (and the payer's count of it).
    virtual Payment TakePayment() = 0;
    /// Further bus subscriptions, made once when the emitter starts.
    virtual void Subscribe() {}

  private:
    void Restart();
    plat::Routine coWorking(float delay);
    bool m_subscribed = false;
};

}  // namespace mh
