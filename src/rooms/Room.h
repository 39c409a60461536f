#pragma once
// A room of the bank. So far its kind and whether it is open.

#include "platform/Object.h"
#include "rooms/RoomEnums.h"

namespace mh {

class Room : public plat::Component {
  public:
    ROOM_TYPE m_type = ROOM_TYPE::DEFAULT;
    /// The room is unlocked and selectable.
    bool m_isOpen = false;

    void SetCanSelect(bool open) { m_isOpen = open; }
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
