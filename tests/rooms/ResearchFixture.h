#pragma once
// A bank world with a small research tree, and the research popup built in
// code, for the research tree and popup tests.

#include <string>
#include <vector>

#include "platform/SceneSingleton.h"
#include "popups/PopupTechnology.h"
#include "rooms/RoomFixture.h"

namespace mh::test {

constexpr std::int64_t kMinute = 60'000;

// Columns: 0 a light column (node 1 after node 0), 1 (node 3 after node 2),
// 2 with a second Increase_Income_Office node and a cruise node.
constexpr const char* kTree =
    "Column,Id,Name,ValuePerLevel,MaxLevel,BaseCost,CostIncrease,BaseTime,TimeIncrease,Note\n"
    "0,0,Increase_Income_Office,5,-1,10,5,30,10,\n"
    "0,1,Increase_Income_SafeKeeping,4,2,10,5,60,0,\n"
    "1,2,Increase_Income_MoneyLaundry,2,10,10,5,60,0,\n"
    "1,3,Decrease_PriceUpgrade,10,5,10,5,60,0,\n"
    "2,4,Increase_Income_Office,1,5,2.5,0.5,0,0,\n"
    "2,5,Increase_Income_Entertainment,1,5,10,5,60,0,\n";

class Research : public RoomWorld {
  protected:
    /// World `world` with the tree above and the extra rooms.
    void LoadTree(int world, std::vector<ROOM_TYPE> extraRooms = {}, bool keepSave = false) {
        if (!keepSave) FreshSave();
        m_data->Write("Technology.csv", kTree);
        WorldSetup setup;
        setup.rooms.insert(setup.rooms.end(), extraRooms.begin(), extraRooms.end());
        Load(
            world,
            [](plat::Scene& s) { s.CreateObject("Tech")->AddComponent<TechnologyControl>(); },
            setup, true);
        tech = TechnologyControl::Instance();
        ASSERT_TRUE(tech);
    }
    ResearchInfo* Node(int id) { return tech->GetTechReseach(id); }
    double QuestProgress() const {
        return player->m_QuestRandomProgress.size() > 6 ? player->m_QuestRandomProgress[6] : 0;
    }
    /// The research popup with `lightColumns` column holders (by default
    /// columns 0 and 1 form the light tree, column 2 the diamond items), two
    /// diamond holders and both panels, made in code without widgets.
    /// Inactive until shown.
    PopupTechnology* MakePopup(int lightColumns = 2) {
        auto& engine = plat::Engine::Get();
        plat::GameObject* root = engine.CreateObject("PopupTechnologies");
        root->SetActive(false);
        auto* popup = root->AddComponent<PopupTechnology>();
        for (int i = 0; i < lightColumns; ++i)
            popup->m_arrContent.push_back(
                engine.CreateObject("Column" + std::to_string(i), root->transform())->transform());
        for (int i = 0; i < 2; ++i)
            popup->m_arrContentTechVip.push_back(
                engine.CreateObject("Slot" + std::to_string(i), root->transform())->transform());
        popup->m_infoUpgrade =
            engine.CreateObject("Panel", root->transform())->AddComponent<UIInfoUpgradeTech>();
        popup->m_infoUpgradeVip = engine.CreateObject("PanelVip", root->transform())
                                      ->AddComponent<UIInfoUpgradeTechDiamond>();
        // The scene's canvas has its own research popup: this one stands in
        // for it, as its Awake would make it once shown.
        plat::SceneSingleton<PopupTechnology>::Publish(popup, popup);
        plat::SceneSingleton<IResearchPopup>::Publish(popup, popup);
        return popup;
    }
    TechnologyControl* tech = nullptr;
};

}  // namespace mh::test
