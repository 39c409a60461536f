#pragma once
// What the game's state and clock know of a room: its kind, whether it is
// open, its camera depth, and the calls they and the camera make on it. The
// room model (rooms/Room.h) is the one implementation; GameManager lists the
// world's rooms as RoomBase and hands them to the layers above as rooms
// (GameManager::GetRoom).

#include "core/RoomEnums.h"
#include "platform/Object.h"

namespace mh {

struct Card;

class RoomBase : public plat::Component {
  public:
    ROOM_TYPE m_type = ROOM_TYPE::DEFAULT;
    bool m_isOpen = false;
    float m_offsetZ = 0;  ///< camera depth offset for this room

    /// Collects the room's objects and colliders (the load asks before the
    /// quest table, which refers to them).
    virtual void Init() {}
    /// Opens (true) or locks the room.
    virtual void SetCanSelect(bool canSelect) = 0;
    /// The room was tapped while open: its popup.
    virtual void OnSelected() {}
    /// The room was tapped while locked: its lock's offer.
    virtual void OnSelectedLocked() {}
    /// A manager card was assigned to the room, or taken from it.
    virtual void OnAssign(const Card* /*card*/) {}
    virtual void OnUnAssign() {}
};

}  // namespace mh
