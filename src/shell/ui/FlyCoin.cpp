/*
 * Labels a coin with its earning, moves it to a target and credits the wallet when the flight time
 * is over. Fly sets the label and starts FlyToTarget, which pays, counts the coin and returns it
 * to the pool.
 */
#include "ui/FlyCoin.h"

#include "core/Wallet.h"
#include "core/Yielders.h"
#include "platform/Tween.h"
#include "ui/WorldFeedback.h"

namespace mh {

void FlyCoin::Awake() {
    if (!m_txtCoin && transform()->childCount() > 0)
        m_txtCoin = transform()->GetChild(0)->gameObject()->GetComponent<plat::TextMesh>();
}

void FlyCoin::OnEnable() {
    WorldFeedback::FaceMainCamera(transform());
}

void FlyCoin::Fly(const plat::Vec3& target, const BigNumber& amount, TypeEarning kind) {
    // Only the label uses the credited figure; the coroutine gets the plain amount, or a doubling
    // would apply twice.
    BigNumber shown = Wallet::Credited(amount, kind);
    shown.FixNumber();
    if (m_txtCoin) m_txtCoin->text = "+" + shown.To3LengthString();
    StartCoroutine(FlyToTarget(target, amount, kind));
}

// Takes its arguments by value, since the coroutine outlives the references passed to Fly.
plat::Routine FlyCoin::FlyToTarget(plat::Vec3 target, BigNumber amount, TypeEarning kind) {
    plat::Tweens::Move(transform(), target, kFlightSeconds);
    co_await Yielders::Get(kFlightSeconds);
    if (Wallet::Player()) {
        Wallet::Change(amount, kind);
        ++s_credited;
        if (const int k = static_cast<int>(kind); k >= 0 && k < kKinds) ++s_creditedByKind[k];
    }
    co_await Yielders::EndOfFrame();
    WorldFeedback::ReturnToPool(gameObject());
}

}  // namespace mh
