#pragma once
// Records for scenes without a player state whose robbers need teeth: the
// robbers' base stats of a world table, everything else as the default.

#include "rooms/RoomRecords.h"

namespace mh::test {

struct RobberStats : RoomRecords {
    BigNumber GetBaseStats(BaseStats type) override {
        switch (type) {
            case BaseStats::Robber_MaxLevel:
                return BigNumber(50, 0);
            case BaseStats::Robber_BaseAtk:
                return BigNumber(8, 0);
            case BaseStats::Robber_BaseHp:
                return BigNumber(80, 0);
            case BaseStats::Robber_IncreaseAtk:
                return BigNumber(2, 0);
            case BaseStats::Robber_IncreaseHp:
                return BigNumber(20, 0);
            default:
                return RoomRecords::GetBaseStats(type);
        }
    }
    /// Installed for the life of this object.
    RobberStats() { RoomRecords::Install(this); }
    ~RobberStats() override { RoomRecords::Install(nullptr); }
    RobberStats(const RobberStats&) = delete;
    RobberStats& operator=(const RobberStats&) = delete;
};

/// Makes the running fight of `fight` last `seconds` more for the guards'
/// side (at 60 steps a second), so the characters can be watched in it.
template <typename Fight>
void HoldGuardsFor(Fight& fight, double seconds) {
    fight.securityHp = fight.robberAtk * fight.rate * 60 * seconds;
}

}  // namespace mh::test
