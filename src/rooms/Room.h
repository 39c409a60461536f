#pragma once
// A room of the bank. So far its kind, whether it is open, its lock, the
// tap that opens its popup, and the calls the player state makes on it.

#include "platform/Object.h"
#include "rooms/RoomEnums.h"

namespace mh {

class LockRoom;
struct Card;

class Room : public plat::Component {
  public:
    ROOM_TYPE m_type = ROOM_TYPE::DEFAULT;
    /// The room is unlocked and selectable.
    bool m_isOpen = false;
    /// The lock shown while the room is closed (may be absent).
    LockRoom* m_lock = nullptr;
    /// Added to the camera's z when it looks at this room.
    float m_offsetZ = 0;

    /// Opens or closes the room; its lock shows only while it is closed.
    void SetCanSelect(bool open);
    /// A tap on the open room: it becomes the selected room, every popup but
    /// the main menu closes, the main menu hides and the room popup opens.
    virtual void OnSelected();
    /// Collects the room's upgradeable objects (before the quest table is read).
    virtual void Init() {}
    /// A manager card was assigned to the room (null for an unknown card).
    virtual void OnAssign(const Card* card) {}
    /// The room's manager card was taken away.
    virtual void OnUnAssign() {}
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
