#pragma once
// An intern: claims an item waiting at the teller counters, walks to the
// counters, takes it off the shelf, carries it to the hand-over point of the
// file or object room, drops it on that room's pile and fires "ReceiveFile"
// or "ReceiveObject"; then the next item, its resting place, or (at night)
// out of the bank. A robbery makes it cower where it stands.
//
// A counter visit that finds no item clears its working flag (it goes back
// to rest, or leaves at night), so it is dispatched again later.

#include <vector>

#include "characters/AIControl.h"

namespace mh {

class Stuff;

class AIIntern : public AIControl {
  public:
    int m_id = 0;
    plat::Transform* m_startPos = nullptr;
    plat::Transform* m_roomPos = nullptr;
    plat::Transform* m_posInCounter = nullptr;
    plat::Transform* m_posInAppraisal = nullptr;
    /// The item models it can hold, named like the Stuff models; editor.
    std::vector<plat::GameObject*> m_arrObjTake;

    bool m_isWorking = false;
    bool m_isNight = false;
    bool m_movingToCounter = false, m_movingToAppraisal = false, m_movingToRoom = false;
    bool m_movingOutBank = false;
    bool m_isScared = false;
    int m_numWorkOnDay = 0;
    Stuff* m_curObjStuff = nullptr;

    void OnStartSetup(int id, bool resetPos);
    /// Claims the next waiting item and walks to the counters.
    void OnStartMoveWorking();
    void MoveOutBank();
    void OnNightTime();
    void StartEventRobbery();
    void EndEventRobbery();
    void TakeObject(bool isShow, const Stuff* stuff);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Walk(plat::Transform* target, bool* flag, HUMAN_CLIP clip);
    void MoveToRoom();
    plat::Routine CoStart(bool resetPos);
    plat::Routine CoOnCounter();
    plat::Routine CoOnAppraisal();
    bool m_subscribed = false;
};

}  // namespace mh
