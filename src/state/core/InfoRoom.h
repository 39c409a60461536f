#pragma once
// One row of a room kind's upgrade table: the price and value of one level of
// one upgradeable object.

#include <string>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"

namespace mh {

struct InfoRoom {
    UPGRADE_NAME Item = UPGRADE_NAME::Default;  ///< `Default` for an item no object kind has
    int ID = 0;                                 ///< which object of that name in the room, 0 to 9
    int Level = 0;                              ///< the level this purchase leaves, from 1
    BigNumber Cost;                             ///< price of the purchase
    BigNumber Value;  ///< what the purchase adds (its meaning is the room controller's)
    std::string Title;
    std::string Description;
};

}  // namespace mh
