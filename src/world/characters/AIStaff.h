#pragma once
// A teller: walks from the staff entrance to its counter's desk, sits and
// types (stretching every 20 to 50 s), and at night leaves once its
// counter's wait list is empty or after 10 s. A robbery freezes it in
// sit_down_scare; at the end it returns to the desk, or leaves when its
// counter is no longer hired. Leaders take a short stroll to the rest point
// after typing and leave at once at night.

#include "characters/AIControl.h"

namespace mh {

class AIStaff : public AIControl {
  public:
    int m_idStaff = 0;
    plat::Transform* m_startPos = nullptr;
    plat::Transform* m_workingPos = nullptr;
    plat::Transform* m_WCPos = nullptr;
    bool m_isWorking = false;
    bool m_movingToWork = false;
    bool m_movingToWc = false;
    bool m_movingOutBank = false;
    bool m_isLeader = false;

    static constexpr float kNightWait = 10.0f;

    void OnStartMove(plat::Transform* startPos, plat::Transform* workingPos, plat::Transform* wcPos,
                     bool isAdd);
    void MoveToWork();
    void MoveOutbank();
    void MoveToWC();
    void OnNightTime();
    void StartEventRobbery();
    void EndEventRobbery();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    plat::Routine coWorking();
    plat::Routine coPLayAnim(float time);
    plat::Routine coWC();
    plat::Routine CoNightTime();
    bool m_subscribed = false;
};

}  // namespace mh
