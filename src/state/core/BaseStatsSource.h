#pragma once
// Where the player state gets the loaded world's base-stats table from: the
// static table reader ("ListBaseStats" of the world's data folder), unless a
// test or tool has installed a table of its own.

#include <array>
#include <optional>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"

namespace mh {

/// One value per BaseStats member, indexed by the member's value; members
/// without a table row are zero.
using BaseStatsArray = std::array<BigNumber, 50>;

struct BaseStatsSource {
    /// The loaded world's table: the installed one, else the data table's.
    static BaseStatsArray Get();
    /// Installs the table Get returns from now on (tests, tools).
    static void Set(const BaseStatsArray& table) { Installed() = table; }
    /// Back to the data table.
    static void Clear() { Installed().reset(); }

  private:
    static std::optional<BaseStatsArray>& Installed() {
        static std::optional<BaseStatsArray> t;
        return t;
    }
};

}  // namespace mh
