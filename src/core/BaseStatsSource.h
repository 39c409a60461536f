#pragma once
// Where the player state gets the loaded world's base-stats table from.
//
// The static table reader owns the table ("ListBaseStats" of the world's data
// folder). Until it is wired in, the table is whatever was installed with
// Set (all zeros otherwise); the player state only ever calls Get.

#include <array>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"

namespace mh {

/// One value per BaseStats member, indexed by the member's value; members
/// without a table row are zero.
using BaseStatsArray = std::array<BigNumber, 50>;

struct BaseStatsSource {
    /// The loaded world's table.
    static BaseStatsArray Get() { return Table(); }
    /// Installs the table Get returns from now on.
    static void Set(const BaseStatsArray& table) { Table() = table; }

  private:
    static BaseStatsArray& Table() {
        static BaseStatsArray t{};
        return t;
    }
};

}  // namespace mh
