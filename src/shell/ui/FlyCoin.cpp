#include "ui/FlyCoin.h"

#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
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
    BigNumber shown(amount.number, amount.units);
    if (TimeControl::Instance()->m_isX2Earning) shown.Times(2);
    shown.FixNumber();
    if (m_txtCoin) m_txtCoin->text = "+" + shown.To3LengthString();
    StartCoroutine(FlyToTarget(target, amount, kind));
}

plat::Routine FlyCoin::FlyToTarget(plat::Vec3 target, BigNumber amount, TypeEarning kind) {
    plat::Tweens::Move(transform(), target, kFlightSeconds);
    co_await Yielders::Get(kFlightSeconds);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_PlayerInfo) {
        gm->m_PlayerInfo->SaveMoney(amount, kind);
        ++s_credited;
        if (const int k = static_cast<int>(kind); k >= 0 && k < kKinds) ++s_creditedByKind[k];
    }
    co_await Yielders::EndOfFrame();
    WorldFeedback::ReturnToPool(gameObject());
}

}  // namespace mh
