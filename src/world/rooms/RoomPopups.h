#pragma once
// What the rooms, their objects, locks and the research tree ask of their
// popups, which sit in the layer above them (popups/). Each popup implements
// its interface and publishes itself as it (plat::SceneSingleton); Find also
// finds a popup that has not been shown yet, so has not published itself.

#include <string>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "platform/SceneSingleton.h"

namespace mh {

class Room;
class UpgradeObject;

/// The room popup (its objects, staff and status).
class IRoomPopup {
  public:
    virtual ~IRoomPopup() = default;
    /// The scene's room popup, or null.
    static IRoomPopup* Find() { return plat::SceneSingleton<IRoomPopup>::GetOrFindInactive(); }

    /// The popup stands open.
    virtual bool IsShowing() const = 0;
    /// The detail panel shows `obj` while the popup stands open.
    virtual bool IsShowingObject(const UpgradeObject* obj) const = 0;
    /// The room's status lines and upgrade progress, again.
    virtual void OnSetStatus(Room* room) = 0;
    /// The detail panel's level, price and buy button, again.
    virtual void UpdatePrice() = 0;
    /// The staff notice (see PopupUpgradeRoom::OnShowNoti).
    virtual void OnShowNoti(bool canShow) = 0;
    /// Shows object `id` of the selected room in the panel.
    virtual void OnClickSelect(int id, bool isAuto) = 0;
    /// Standing open (or closing) filled for a room other than the selected
    /// one: fills itself again (tabs, objects, staff) for the selected one.
    virtual void FollowSelection() = 0;
};

/// The unlock offer of a locked room.
class IUnlockPopup {
  public:
    virtual ~IUnlockPopup() = default;
    static IUnlockPopup* Find() { return plat::SceneSingleton<IUnlockPopup>::GetOrFindInactive(); }

    /// true: the free form (tutorial); false: the priced form.
    virtual void StartSetup(bool free) = 0;
    /// Fills the priced form.
    virtual void OnOpen(bool canOpen, const std::string& content, const BigNumber& price,
                        ROOM_TYPE type) = 0;
};

/// The research popup.
class IResearchPopup {
  public:
    virtual ~IResearchPopup() = default;
    static IResearchPopup* Find() {
        return plat::SceneSingleton<IResearchPopup>::GetOrFindInactive();
    }

    /// The tree claimed research `id` without the popup (a skip that
    /// finished it): the nodes show the new level, and the detail panel
    /// refreshes only when it shows that research.
    virtual void OnResearchClaimed(int id) = 0;
};

}  // namespace mh
