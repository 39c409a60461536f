#pragma once
// The lock over a closed room. So far the tap that opens the unlock offer.

#include "platform/Object.h"

namespace mh {

class Room;

class LockRoom : public plat::Component {
  public:
    /// The room this lock closes.
    Room* m_room = nullptr;

    /// A tap on the locked room: every popup but the main menu closes and
    /// the unlock offer opens.
    virtual void OnSelected();
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
