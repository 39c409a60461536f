#pragma once
// The Heaven event world's scene: the gift machine dressed as an apple tree
// whose look and apples follow the machine's rank. A roll picks a ripe
// apple (it regrows in 1 s + its growing time), a large opened apple comes
// to the front and peels layer by layer, and five steaks fly onto distinct
// places of a table, where a slow snake eats those that come near it.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "events/EventSceneController.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class DrawSource;

/// One apple on the tree: ripe, or shrunk and regrowing.
class AppleOntree : public plat::Component {
  public:
    bool m_canEarn = true;
    float m_timeGrow = 30;
    plat::Vec3 m_startScale{1, 1, 1};
    plat::Transform* m_apple = nullptr;  ///< the model: the first child

    void Awake() override;
    void Start() override;
    /// Picked: shrinks at once, regrows after 1 s over m_timeGrow.
    void OnEarn();
    void CanEarn() { m_canEarn = true; }
};

/// The opened apple and its layers (outermost first; the last is the core).
class AppleHeaven : public plat::Component {
  public:
    std::vector<plat::GameObject*> m_listObjShow;
    plat::Vec3 m_startscale{1, 1, 1};
    int m_peels = 0;  ///< layers peeled since the scene began

    void Awake() override;
    void ResetLayers();
    void PlayAnim();

  private:
    plat::Routine CoPeel();
};

/// A steak on the table; with a target it flies there and returns to the pool.
class Steak : public plat::Component {
  public:
    plat::Transform* m_target = nullptr;
    float speed = 10;
    void OnEnable() override;
    void OnMoveToTarget(plat::Transform* target);
    void Update() override;
};

/// The eater: moves slowly between the table places and draws in steaks
/// within 1 unit.
class Snake : public plat::Component {
  public:
    std::vector<plat::Transform*> m_path;  ///< the places it walks between, in turn
    float m_speed = 0.6f;
    int m_eaten = 0;
    void FixedUpdate() override;
    void Update() override;

  private:
    size_t m_next = 0;
};

/// The apples of one rank.
struct InfoAppleOnTree {
    std::string m_name;
    std::vector<AppleOntree*> m_arrAppleOnLevel;
};

class HeavenEvent : public EventSceneController {
  public:
    static HeavenEvent* Instance();

    AppleHeaven* m_AppleHeaven = nullptr;
    std::vector<plat::GameObject*> m_appleSets;  ///< one object per rank holding its apples
    std::vector<InfoAppleOnTree> m_ListAppOnTree;
    Snake* m_snake = nullptr;

    int m_applesPicked = 0;
    int m_steaksSpawned = 0;

    void Awake() override;
    void Start() override;

    void GameAppear();
    void OnSetLevelTree(int rank) override;
    void OnOpenBox() override;
    void OnCloseBox() override;

    void OnActiveTreeLevel(int rank);
    void UpdateAppOnlevel(int rank);
    AppleOntree* GetCurrentApple();
    void SpawnCandy(int num);
    int SteaksEaten() const;
    std::vector<std::string> CheckScene() const;

  private:
    plat::Routine CoSpawnCandy(int num);
    bool m_subscribed = false;
};

}  // namespace mh
