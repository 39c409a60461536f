#pragma once
// A room of the bank. So far its kind, whether it is open, and the calls the
// player state makes on it.

#include "platform/Object.h"
#include "rooms/RoomEnums.h"

namespace mh {

struct Card;

class Room : public plat::Component {
  public:
    ROOM_TYPE m_type = ROOM_TYPE::DEFAULT;
    /// The room is unlocked and selectable.
    bool m_isOpen = false;

    void SetCanSelect(bool open) { m_isOpen = open; }
    /// Collects the room's upgradeable objects (before the quest table is read).
    virtual void Init() {}
    /// A manager card was assigned to the room (null for an unknown card).
    virtual void OnAssign(const Card* card) {}
    /// The room's manager card was taken away.
    virtual void OnUnAssign() {}
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
