#pragma once
// An intern: claims an item waiting at the teller counters, walks to the
// counters, takes it off the shelf, carries it to the hand-over point of the
// file or object room, drops it on that room's pile and fires "ReceiveFile"
// or "ReceiveObject"; then the next item, its resting place, or (at night)
// out of the bank. A robbery makes it cower where it stands.
//
// A counter visit that finds no item clears its working flag (it goes back
// to rest, or leaves at night), so it is dispatched again later.
//
// On a manager card's avatar in the intern room (characters/AIManager.h) the
// same behaviour makes the avatar an extra intern, id 0, that the room asks
// last: a trip stops the avatar's own strolling, a rest hands it back to the
// avatar's idle routine, and leaving hides only the avatar's model. Items
// the intern claimed or carries go back to the shelf when it is fired or its
// avatar is taken away (ReleaseItem).

#include <vector>

#include "characters/AIControl.h"

namespace mh {

class AIManager;
class Stuff;

class AIIntern : public AIControl {
  public:
    int m_id = 0;
    plat::Transform* m_startPos = nullptr;
    plat::Transform* m_roomPos = nullptr;
    plat::Transform* m_posInCounter = nullptr;
    plat::Transform* m_posInAppraisal = nullptr;
    /// A side trip's destination (MoveToWC); editor, may be unset.
    plat::Transform* m_WCPos = nullptr;
    /// The item models it can hold, named like the Stuff models; editor.
    std::vector<plat::GameObject*> m_arrObjTake;

    bool m_isWorking = false;
    bool m_isNight = false;
    bool m_movingToCounter = false, m_movingToAppraisal = false, m_movingToRoom = false;
    bool m_movingOutBank = false, m_movingToWc = false;
    bool m_isScared = false;
    int m_numWorkOnDay = 0;
    Stuff* m_curObjStuff = nullptr;
    /// The avatar this behaviour belongs to; null for a hired intern.
    AIManager* m_manager = nullptr;

    /// Puts it to work as intern `id` (placed at the entry when `resetPos`);
    /// `manager` is the avatar it works for, or null.
    void OnStartSetup(int id, bool resetPos, AIManager* manager = nullptr);
    /// Claims the next waiting item and walks to the counters.
    void OnStartMoveWorking();
    void MoveOutBank();
    /// Back to its resting place.
    void MoveToRoom();
    /// A side trip to m_WCPos, then back to rest; nothing calls it but a
    /// scene may. Nothing without the point.
    void MoveToWC();
    /// The item it claimed goes back to the counters for another intern (it
    /// stays on the shelf, or returns there from its hand); then none.
    void ReleaseItem();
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
    /// Arrived at its resting place: the next trip, or rest.
    void OnRoom();
    plat::Routine CoStart(bool resetPos);
    plat::Routine CoOnCounter();
    plat::Routine CoOnAppraisal();
    plat::Routine CoWC();
    bool m_subscribed = false;
};

}  // namespace mh
