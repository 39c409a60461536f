#pragma once
// The room popup as the rooms and their objects use it: its detail panel of
// the object being shown, the status rows, the employees tab's notice and the
// object selection. The widgets are the popup's own business; this keeps
// what they show as plain values.

#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "rooms/RoomPopups.h"

namespace mh {

class Room;
class UpgradeObject;

/// The popup's detail panel of one upgrade object.
class UIUpgradeItem : public plat::Component {
  public:
    /// The object shown; null when none.
    plat::Ref<UpgradeObject> m_objectUpgrade;
    int m_id = -1;  ///< its index in the selected room's objects

    // What the panel shows, refreshed by UpdatePrice.
    std::string m_txtLevel;  ///< "Lv." and the level shown (m_CurLevel - 1)
    std::string m_txtTitle, m_txtDescription;
    std::string m_txtPrice;   ///< short money text; empty when full
    std::string m_txtButton;  ///< the buy button's text
    bool m_isFull = false;
    bool m_canBuy = false;  ///< the buy button is enabled
    int m_refreshes = 0;    ///< UpdatePrice calls (debug panels, tests)

    /// Refreshes level, texts, price and the buy button from the object.
    void UpdatePrice();
    /// The buy button: fires "OnUpgrade", buys, refreshes the panel and the
    /// popup's status rows. Nothing while the button is disabled.
    void OnClickUpgrade();
    bool WantsUpdate() const override { return false; }
};

class PopupUpgradeRoom : public plat::Component, public IRoomPopup {
  public:
    /// The scene's room popup, or null.
    static PopupUpgradeRoom* Instance();

    plat::Ref<UIUpgradeItem> m_infoShowUpgrade;

    /// (icon, text) of each status row shown.
    std::vector<std::pair<std::string, std::string>> m_statusRows;
    float m_fillUpgrade = 0;       ///< the room's upgrade progress, 0 to 1
    bool m_notiEmployees = false;  ///< the employees tab's notice is shown
    int m_statusRefreshes = 0;     ///< OnSetStatus calls

    /// The popup stands open: its component is active and enabled, and the
    /// popup manager has it open (when the scene has a manager).
    bool IsShowing() const override;
    /// The detail panel shows `obj` while the popup stands open.
    bool IsShowingObject(const UpgradeObject* obj) const override;

    /// Rebuilds the room's status lines and shows one row per icon whose text
    /// exists and is not empty; the fill from the room's upgrade progress.
    void OnSetStatus(Room* room) override;
    /// The detail panel's UpdatePrice, when the popup has its panel.
    void UpdatePrice() override;
    /// Shows the notice when `canShow` and a slot of the selected room is
    /// open and not hired; hides it otherwise.
    void OnShowNoti(bool canShow) override;
    /// Shows object `id` of the selected room in the panel and previews it.
    void OnClickSelect(int id, bool isAuto) override;

    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
