#pragma once
// What the bank looks like until it has art of its own: at start, every room
// of the world gets a View (a floor the size of its collider, low walls, and
// furniture by room kind, with its name and icon floating above), every lock
// a padlock, and the whole plan a lawn and a street in front (ending at the
// coast where a sea lies beside the bank), which darken at night
// (rooms/DayNightDecor.h). The rooms' looks follow their open state (a
// closed room is dim, with its padlock on), the night (dimmed, lamps lit),
// their titles (the label reads as the popup's title) and, for the parking
// lot, its capacity (one bay per space).
//
// One component per world scene; it reads the rooms' kinds and colliders, so
// a floor plan changed in the scene file changes the look with it.

#include <string>
#include <vector>

#include "platform/Object.h"

namespace mh {

class Room;

class BankLook : public plat::Component {
  public:
    void Start() override;
    void LateUpdate() override;

  private:
    struct Dressed {
        plat::Ref<Room> room;
        bool open = false;
        bool night = false;
        int bays = 0;
        std::string title;
    };
    /// `night` dims the room and lights its lamps; `bays` is the parking
    /// lot's capacity (other rooms ignore it).
    void DressRoom(Room& room, bool night, int bays);
    void DressGround();
    std::vector<Dressed> m_rooms;
};

}  // namespace mh
