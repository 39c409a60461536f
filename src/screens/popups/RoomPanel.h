#pragma once
// A room's state as plain text (tests read a whole room at once) and
// the panel's actions: buy the room through its lock, buy the next level of
// one of its objects, hire into a slot. Each goes the player's way, through
// the popup a tap opens and its button: the autoplayer plays through them.

#include <string>
#include <vector>

#include "core/RoomEnums.h"

namespace mh {

class Room;
struct InfoEmployee;

struct RoomPanel {
    struct Item {
        std::string name;   ///< the object's UPGRADE_NAME and id
        int level = 0;      ///< as the popup shows it (m_CurLevel - 1)
        std::string price;  ///< short money text; empty when full
        bool full = false;
        bool canBuy = false;
    };
    std::string title;
    ROOM_TYPE type = ROOM_TYPE::DEFAULT;
    bool open = false;
    // A locked room: what its lock offers.
    std::string unlockPrice;  ///< short money text, empty at 0
    bool canOpen = false;
    std::string unlockText;
    // An open room.
    std::vector<std::string> status;  ///< "icon: value" per status line
    int percentUpgrade = 0;           ///< 0 to 100
    std::vector<Item> items;
    /// The room's opened staff slots, in slot-list order.
    struct Staff {
        std::string name;      ///< the staff kind and slot id
        std::string hireCost;  ///< short money text
        bool hired = false;
        bool canHire = false;  ///< not hired and the cash covers the cost
    };
    std::vector<Staff> staff;

    /// The panel as lines of text.
    std::vector<std::string> Lines() const;
};

/// Describes `room` now (the status lines are rebuilt, incomes with bonuses).
RoomPanel DescribeRoom(Room& room);
/// Taps the locked room and presses the unlock popup's button. True when the
/// room is open afterwards.
bool UnlockFromPanel(Room& room);
/// Buys the next level of object `index` of an open room through the room
/// popup's buy button. True when the level went up.
bool BuyFromPanel(Room& room, int index);

/// The room's opened staff slots (its slot upgrades opened them), in the
/// order of its slot list: the order of RoomPanel::staff and of the indexes
/// of HireFromPanel and FireFromPanel.
std::vector<InfoEmployee*> OpenedSlots(const Room& room);

/// Hires the opened slot `index` of `staff` (the order DescribeRoom lists)
/// when the cash covers its hire cost, and pays it. True when hired.
bool HireFromPanel(Room& room, int index);
/// Fires the hired slot `index` of `staff`. True when fired.
bool FireFromPanel(Room& room, int index);

}  // namespace mh
