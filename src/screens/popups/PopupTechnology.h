#pragma once
// The research popup as the research tree uses it: its detail panel of the
// node being shown, with the panel's research, finish, free and claim
// buttons. The widgets are the popup's own business.

#include "platform/Object.h"
#include "rooms/RoomPopups.h"
#include "ui/HudTargets.h"

namespace mh {

struct ResearchInfo;

/// The detail panel of one research node.
class UIInfoUpgradeTech : public plat::Component, public IResearchFinish {
  public:
    int m_idNode = -1;    ///< the node shown (its id)
    int m_refreshes = 0;  ///< Refresh calls

    /// The light-research button: pays the light price, then starts the
    /// timed research (an in-game event's level applies at once). Nothing
    /// when the light does not suffice.
    void OnClickReseach();
    /// After the diamonds were taken: finish and claim now; false when no
    /// research runs (the diamonds are then not taken).
    bool OnClickFinishByDiamond() override;
    /// The free button: finish and claim now.
    void OnClickFree();
    /// The claim button: claims the finished research and refreshes.
    void OnClickClaimReseach();
    /// Refreshes the node item, the popup and the panel.
    void Refresh() { ++m_refreshes; }
};

class PopupTechnology : public plat::Component, public IResearchPopup {
  public:
    /// The scene's research popup, or null.
    static PopupTechnology* Instance();
    plat::Ref<UIInfoUpgradeTech> m_infoUpgrade;

    /// The node panel's Refresh, when the popup has its panel.
    void RefreshPanel() override {
        if (UIInfoUpgradeTech* panel = m_infoUpgrade.get()) panel->Refresh();
    }

    void Awake() override;
};

}  // namespace mh
