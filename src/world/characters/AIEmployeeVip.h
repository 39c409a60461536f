#pragma once
// An employee of the Christmas event scene, for show: at "StartMoveWorking"
// it comes in at the teller room's staff entrance, walks to its room point
// and sits there; then it alternates a few legs through the scene (the
// shared wander loop) with a seated rest. At "NightTime" it walks back to
// the entrance and stands there until morning. While employees are at work
// the scene's smoke effect is shown.

#include <string>
#include <vector>

#include "characters/AIControl.h"
#include "characters/Wander.h"

namespace mh {

class AIEmployeeVip : public AIControl {
  public:
    AIEmployeeVip();

    std::vector<plat::Transform*> m_listTargetTranform;  ///< wander targets
    plat::Transform* m_roomPoint = nullptr;              ///< its seat
    /// The event scene's smoke, shown at the first arrival of a morning and
    /// hidden at the first walk-out of a night; none is fine.
    plat::GameObject* m_effectSmoke = nullptr;

    void MoveInBank();
    void MoveOutBank();
    std::vector<std::string> CheckScene() const;

    const Wander& wander() const { return m_wander; }

    void Awake() override;
    void Start() override;
    void OnNavigate() override;
    void Update() override;

  private:
    Wander m_wander;
    bool m_subscribed = false;
};

}  // namespace mh
