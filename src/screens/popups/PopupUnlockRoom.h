#pragma once
// The unlock popup as the locks use it: the priced offer of a locked room
// and its unlock button. The widgets are the popup's own; this keeps what
// they show as plain values.

#include <string>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "rooms/RoomPopups.h"

namespace mh {

class PopupUnlockRoom : public plat::Component, public IUnlockPopup {
  public:
    /// The scene's unlock popup, or null.
    static PopupUnlockRoom* Instance();

    bool m_freeForm = false;  ///< the tutorial's free form is shown
    std::string m_txtContent;
    std::string m_txtAmount;  ///< the price's short text, while it is shown
    bool m_priceShown = false;
    bool m_unlockShown = false;  ///< the unlock button
    bool m_closeShown = true;    ///< the close button
    ROOM_TYPE m_curTypeRoom = ROOM_TYPE::DEFAULT;
    BigNumber m_Bprice;
    bool m_canOpen = false;

    /// true: the free form (tutorial); false: the priced form.
    void StartSetup(bool free) override;
    /// Fills the priced form (see the source for the two cases).
    void OnOpen(bool canOpen, const std::string& content, const BigNumber& price,
                ROOM_TYPE type) override;
    /// The unlock button is offered when the room may open and the cash is
    /// at least the price; otherwise only the close button.
    void CheckBuy();
    /// Pays the price and opens the first room of the kind on offer, with
    /// the kind's side effects. Nothing unless the cash is at least the price.
    void OnClickUnlock();

    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
