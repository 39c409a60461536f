#pragma once
// The lock sign of a room that can be bought: its price from the world's base
// numbers and the unlock research, a floating price label, and the unlock
// popup's offer when the player taps the locked room.

#include <string>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/WorldDisplay.h"
#include "ui/CameraHandler.h"

namespace mh {

class Room;

class LockRoom : public plat::Component, public ITappable {
  public:
    ROOM_TYPE m_type = ROOM_TYPE::DEFAULT;
    BigNumber m_BpriceUnlock;
    /// The intern room's text once it can be bought (shown as written).
    std::string m_strCanUnlock;
    std::string m_strCantUnlock;  ///< not read
    plat::Ref<Room> m_room;       ///< the scene's room of m_type, at "GameAppear"
    plat::Ref<plat::TextMesh> m_txtPrice;

    /// What a tap offers: whether the unlock popup is called at all, and
    /// with which canOpen and text (the price is m_BpriceUnlock).
    struct Offer {
        bool call = false;
        bool canOpen = false;
        std::string text;
    };
    Offer GetOffer() const;

    /// A new copy of the base number for the room's kind; zero for a kind
    /// that is not sold through its lock.
    BigNumber GetBaseCost() const;
    /// Price = base × (1 - research Decrease_PriceUnLock), rebuilt from the
    /// base each time; the label shows its short text, or nothing at 0.
    void UpdatePrice();
    /// The tap on the locked room: highlight, then the unlock popup's offer.
    virtual void OnSelected();
    /// A tap on the lock: OnSelected.
    void OnTapped() override { OnSelected(); }
    /// "GameAppear": finds the room and prices it.
    void GameAppear();

    void Awake() override;
};

}  // namespace mh
