#pragma once
// What the two event worlds' scene controllers share: the tree looks by
// rank, the opened prize's point, the table the roll's treats fly to, the
// camera and popups around the gift machine, the upgrade burst, and the
// watch-ads offer's money roll.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/IngameEventScene.h"
#include "platform/Object.h"
#include "ui/HudTargets.h"

namespace mh {

class DrawSource;

class EventSceneController : public IngameEventScene, public IEventSceneControl {
  public:
    std::vector<plat::GameObject*>
        m_listTreeLevel;  ///< one look per rank; entry 0 is where bursts play
    plat::Transform* m_pointOnpenBox = nullptr;  ///< where the opened prize is shown
    plat::Transform* m_candySpawn = nullptr;  ///< where treats fly from (below the token counter)
    std::vector<plat::Transform*> m_startPosCandy;  ///< the table's places

    int curLv = 1;                               ///< the rank shown
    std::vector<plat::GameObject*> m_listCandy;  ///< the treats spawned onto the table
    std::string m_lastTreeState;                 ///< the tree's state last played

    /// The random draws (the game's seeded source unless a test sets one).
    DrawSource* m_source = nullptr;
    DrawSource& Draw();

    void OnChooseIEMachine() override;
    /// The machine popup's close button: camera back, main menu, prize hidden.
    void OnClosePopup() override;
    void PlayAnimTree() override;
    void PlayEffectUpgrade() override;
    BigNumber GetMoneyRoll();
    double GetMoneyBonus();

    /// The saved gift-machine level (0 without a player).
    static int SavedMachineLevel();

  protected:
    /// Only the tree look of `rank` (kept within the list) shown.
    void ShowTreeLook(int rank);
    /// The tree's short sway.
    void Wiggle();
};

/// Shows or hides an object that may be missing.
inline void ShowObject(plat::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace mh
