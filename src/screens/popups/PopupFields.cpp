#include "popups/PopupFields.h"

#include "popups/PopupTechnology.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"

namespace mh {

void RegisterPopupComponents(plat::ComponentRegistry& r) {
    r.Register<UIUpgradeItem>("UIUpgradeItem");
    r.Register<PopupUpgradeRoom>("PopupUpgradeRoom")
        .Field("m_infoShowUpgrade", &PopupUpgradeRoom::m_infoShowUpgrade);
    r.Register<PopupUnlockRoom>("PopupUnlockRoom");
    r.Register<UIInfoUpgradeTech>("UIInfoUpgradeTech");
    r.Register<PopupTechnology>("PopupTechnology")
        .Field("m_infoUpgrade", &PopupTechnology::m_infoUpgrade);
}

}  // namespace mh
