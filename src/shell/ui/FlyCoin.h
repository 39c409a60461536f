#pragma once
// The coin that rises from a finished job with the amount earned and, when
// it arrives, credits that amount: every room income reaches the cash this
// way, half a second after the job ends.
//
// A pooled object ("CoinFly"): the producer spawns it, sets its scale and
// calls Fly; the coin returns itself to the pool one frame after the credit.
// A scene change while a coin is in flight drops the coin and its credit.

#include <cstdint>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/WorldDisplay.h"

namespace mh {

class FlyCoin : public plat::Component {
  public:
    /// Seconds of the flight to the target, and of the wait before the credit.
    static constexpr float kFlightSeconds = 0.5f;

    /// The amount label; when the scene sets none, the first child's text at creation.
    plat::TextMesh* m_txtCoin = nullptr;

    /// Shows "+amount" as it will be credited (Wallet::Credited: doubled
    /// while double earnings run, for the kinds they double), moves the coin
    /// to `target` in 0.5 s and, 0.5 s (scaled) after the call, credits
    /// `amount` of `kind` through Wallet::Change, which applies the doubling
    /// itself. The coin keeps its own copy of the amount.
    void Fly(const plat::Vec3& target, const BigNumber& amount, TypeEarning kind);

    /// Coins credited since the process started (for the run report).
    static std::uint64_t CoinsCredited() { return s_credited; }
    /// Coins of one earning kind credited since the process started; 0 for a
    /// kind outside the enumeration.
    static std::uint64_t CoinsCredited(TypeEarning kind) {
        const int k = static_cast<int>(kind);
        return k >= 0 && k < kKinds ? s_creditedByKind[k] : 0;
    }

    void Awake() override;
    void OnEnable() override;

  private:
    plat::Routine FlyToTarget(plat::Vec3 target, BigNumber amount, TypeEarning kind);
    static constexpr int kKinds = 16;  ///< the members of TypeEarning
    static inline std::uint64_t s_credited = 0;
    static inline std::uint64_t s_creditedByKind[kKinds] = {};
};

}  // namespace mh
