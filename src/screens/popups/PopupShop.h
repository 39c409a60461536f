#pragma once
// The shop (PopupShop 4): one vertical list in four sections with a row of
// tabs that scroll to a section and light the tab of the section in view.
//
//   0  the manager chests (each opens the chest popup, which sells it for
//      diamonds); inside an event, the event's token packs in their place
//   1  the four time warps (minutes and diamond prices are scene data)
//   2  remove ads and the assistant manager (store items, "GET")
//   3  the diamond packs, offer slots 0 to 3 (store items, "GET")
//
// The widgets are built in code under the popup's "Panel". The list's
// position runs from 1 (top) to 0 (bottom); a section's scroll target is
// {1, 0.65, 0.3, 0} and the lit tab follows the position each frame
// (< 0.1: 3, > 0.7: 0, > 0.35: 1, else 2). A scroll covers distance d in
// 1 / (6 d) seconds and snaps when d <= 0.1; a new scroll stops the one
// running. "NotEnoughDiamond" plays the diamond alert and scrolls to 3;
// "ShopRefresh" relabels the owned store items.
//
// The event group (the free token claim and the two diamond token packs,
// each a ButtonBuyToken, titled by the event's own texts) is shown in place
// of the chests while an event is played; elsewhere the normal groups stay.

#include <string>
#include <vector>

#include "core/ProgressionEnums.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "ui/HudTargets.h"

namespace mh {

class PopupShop : public plat::Component, public IShopPopup {
  public:
    static PopupShop* Instance();

    // ---- scene data -----------------------------------------------------------------
    std::vector<int> m_arrMinuteTimeWarp{15, 50, 100, 150};
    std::vector<int> m_arrPriceTimeWarp{15, 50, 100, 150};

    // ---- built widgets --------------------------------------------------------------
    std::vector<plat::Button*> m_arrBtnMenu;  ///< the tabs, tab i for section i
    std::vector<plat::Text*> m_TabTittles;
    plat::ScrollRect* m_scrollRect = nullptr;
    std::vector<plat::Button*> m_ChestButtons;  ///< RARE (free), EPIC, LEGEND
    std::vector<plat::Button*> m_TimeWarpButtons;
    plat::Button* m_btnRemoveAds = nullptr;
    plat::Button* m_btnAssistant = nullptr;
    plat::GameObject* m_Assitant = nullptr;     ///< the assistant entry
    std::vector<plat::Button*> m_DiamondPacks;  ///< slots 0 to 3
    plat::Image* m_DiamondArlert = nullptr;
    std::vector<plat::GameObject*> m_GroupBtns, m_GroupEventBtns;
    std::vector<plat::Text*> m_TokenTitlePack;  ///< the free, small and large token packs' titles

    int m_curId = 0;
    float m_alertTime = 0;  ///< seconds the diamond alert still shows

    /// The section a list position shows.
    static int SectionAt(float position);
    /// A section's scroll target; 1 for an id outside 0 to 3.
    static float ScrollTarget(int section);

    void coAutoSrcoll(int section) override;
    void OnAutoScroll(int section) { coAutoSrcoll(section); }
    void SetIndexAssitant(bool first) override;
    void OnSelectBtn(int id);
    void Refresh();
    void NotEnoughDiamond();
    /// Opens the chest popup for a chest (bought there with diamonds).
    void OnChest(CARD_RARITY chest);
    float Position() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Routine CoScroll(int section);
    void Build();
    bool m_built = false;
    std::vector<plat::Button*> m_entries;  ///< every button of the list
    int m_diamondsWatched = -1;
};

}  // namespace mh
