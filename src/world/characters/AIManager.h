#pragma once
// The walking avatar of a manager card, as its room drives it. The room
// spawns the pooled template "Manager", takes this component from it and
// sends it in and out with the shifts; the avatar's walking belongs to the
// characters. Until it walks, the operations only record what was asked.

#include "platform/Object.h"

namespace mh {

class Room;
struct Card;

class AIManager : public plat::Component {
  public:
    /// A card was just assigned: walk from the start point into the room.
    virtual void OnStartAssign(Room* room, const Card* card) {
        m_room = room;
        m_card = card;
        m_inRoom = true;
    }
    /// A saved card was restored at load: take the room's way in.
    virtual void OnMovingToRoom(Room* room, const Card* card) { OnStartAssign(room, card); }
    /// The shift begins: walk into the room.
    virtual void OnMovingToRoom() { m_inRoom = true; }
    /// The shift ends: walk out of the bank.
    virtual void OnMovingOutBank() { m_inRoom = false; }

    Room* m_room = nullptr;
    const Card* m_card = nullptr;
    /// Last asked to be in the room (true) or out of the bank (false).
    bool m_inRoom = false;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
