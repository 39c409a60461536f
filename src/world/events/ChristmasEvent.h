#pragma once
// The Christmas event world's scene: the gift machine dressed as a tree
// whose look and fence follow the machine's rank, gift boxes under it that
// open one per roll, candies that pile up on a table, and the nightly visit
// of the sleigh whose Santa climbs down the chimney, refills the boxes and
// takes the candies away. The event hats of the characters live here too.
//
// The tree's "Wiggle" and grow states and the characters' clips are short
// tweens of our own (no skeletal animation): the state last played is kept
// in m_lastTreeState / m_clip for the tests and the window's state line.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "events/EventSceneController.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class DrawSource;

/// One gift box: its looks (children objects, one shown) and its place.
class GiftBoxEvent : public plat::Component {
  public:
    std::vector<plat::GameObject*> m_listSkin;  ///< one object per look; null entries allowed
    int m_idSkin = 0;
    plat::Vec3 m_StartPos;
    plat::Vec3 m_startScale{1, 1, 1};
    std::string m_state = "Idle";  ///< "Idle" or "Open"

    void Awake() override;
    void RandomSkin(DrawSource& draw);
    void SetSkin(int id);
    void RandomRotate(DrawSource& draw);
    void ResetState();
    void OpenGift();
    /// Falls from 10 units above its start place, bouncing at the end.
    void OnDropGift(float time);
};

/// The sleigh: its reindeer and the Santa riding it.
class ChristmasSleigh : public plat::Component {
  public:
    std::vector<plat::GameObject*> m_listAnimReindeer;
    plat::GameObject* m_Santa = nullptr;
    std::string m_reindeerState = "Idle";  ///< "Run" while it flies
};

/// The walking Santa of the night visit, with his way points.
class SantaClaus : public plat::Component {
  public:
    plat::Transform* m_startPoint = nullptr;
    std::vector<plat::Transform*> m_arrPointInChimney;  ///< top, halfway, fireplace
    plat::Transform* m_point_Box = nullptr;
    plat::Transform* m_point_candy = nullptr;
    float m_speed = 2.0f;  ///< walking speed, units per second
    std::string m_clip;    ///< the clip playing

    /// Walks straight to `to`; the routine ends on arrival.
    plat::Routine Walk(plat::Vec3 to);
};

/// A character's event hat: the Christmas hat, the Heaven one, or none.
class ChooseHatEvent : public plat::Component {
  public:
    plat::GameObject* m_skin = nullptr;
    std::vector<plat::GameObject*> m_listHatEventSkin;  ///< [0] Christmas, [1] Heaven
    void Start() override;
};

class ChristmasEvent : public EventSceneController {
  public:
    static ChristmasEvent* Instance();

    SantaClaus* m_santaClaus = nullptr;
    ChristmasSleigh* m_christmasSleigh = nullptr;
    plat::Transform* m_pointSleigh_MoveIn = nullptr;
    plat::Transform* m_pointSleigh_MoveOut = nullptr;
    plat::GameObject* m_MeshFence = nullptr;
    std::vector<plat::GameObject*> m_listMeshFence;
    plat::GameObject* m_effectSmoke = nullptr;
    std::vector<GiftBoxEvent*> m_listGiftBox;
    GiftBoxEvent* m_CurrrentgiftBox = nullptr;
    int maxcandy = 6;

    // ---- what happened (the day report reads it) -----------------------------------
    int m_boxesOpened = 0;
    int m_candiesSpawned = 0;
    int m_candiesCollected = 0;
    int m_santaVisits = 0;    ///< visits finished
    bool m_visiting = false;  ///< a night visit is under way

    void Awake() override;
    void Start() override;

    void GameAppear();
    void OnSetLevelTree(int rank) override;
    void OnOpenBox() override;
    void OnCloseBox() override;

    void OnActiveTreeLevel(int rank);
    /// The box an opening takes (entry 0 when no other box is shown).
    GiftBoxEvent* GetCurrentBox();
    /// The night visit ("EndMoneyPrint").
    void OnStartEvent();
    /// Every gift box from index 1 that is hidden comes back (dropped over `time`).
    void OnFullFillGiftBox(bool drop, float time = 3);
    /// Names of the objects the scene needs and lacks (empty when whole).
    std::vector<std::string> CheckScene() const;

  private:
    plat::Routine CoOpenBox(GiftBoxEvent* picked);
    plat::Routine CoSpawnCandy(int num);
    plat::Routine CoNightVisit();
    plat::Routine CoFlySleigh(plat::Transform* path, float time);
    void PlayTreeState(const std::string& state);
    plat::Transform* TreeTransform() const;
    bool m_subscribed = false;
};

}  // namespace mh
