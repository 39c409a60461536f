#include "popups/PopupTechnology.h"

#include "core/EventManager.h"
#include "core/IngameEventManager.h"
#include "platform/SceneSingleton.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"

namespace mh {
namespace {}  // namespace

PopupTechnology* PopupTechnology::Instance() {
    return plat::SceneSingleton<PopupTechnology>::GetOrFindInactive();
}

void PopupTechnology::Awake() {
    plat::SceneSingleton<PopupTechnology>::Publish(this, this);
    plat::SceneSingleton<IResearchPopup>::Publish(this, this);
    if (!m_infoUpgrade) m_infoUpgrade = GetComponentInChildren<UIInfoUpgradeTech>(true);
}

void UIInfoUpgradeTech::OnClickReseach() {
    TechnologyControl* tech = TechnologyControl::Instance();
    if (!tech) return;
    ResearchInfo* node = tech->GetTechReseach(m_idNode);
    int price = static_cast<int>(tech->GetPrice(node, false));
    if (RoomRecords::Get().TotalLight() < price) return;
    RoomRecords::Get().SaveLight(-price);
    if (IngameEventManager::m_Playing)
        tech->OnClaimTechEvent(node);
    else
        tech->OnStartReseach(node);
    EventManager::TriggerEvent(GameEvents::UpdateTextLight);
    Refresh();
}

bool UIInfoUpgradeTech::OnClickFinishByDiamond() {
    TechnologyControl* tech = TechnologyControl::Instance();
    if (!tech || tech->m_curIdReseach < 0) return false;
    tech->OnSkipReseach(true, 0, true);
    return true;
}

void UIInfoUpgradeTech::OnClickFree() {
    OnClickFinishByDiamond();
}

void UIInfoUpgradeTech::OnClickClaimReseach() {
    if (TechnologyControl* tech = TechnologyControl::Instance()) tech->OnClaimTechReseached();
    Refresh();
}

}  // namespace mh
