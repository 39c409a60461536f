#pragma once
// The appraisers of the two appraisal rooms (rooms/AppraisalRooms.h): file
// assessors and object evaluators. Each enters at the room's day start,
// claims a job (the room's m_numWork), fetches the oldest item from the
// pick-up point, works on it at its work place while a progress bar fills
// (five times faster at night), then:
//
//   file, good   -> coin of Income_ByFileAssessment
//   file, bad    -> to the shredder, 1.5 s, no pay
//   object, good -> into a free safe box of the open vault, no pay now
//   object       -> otherwise a coin of Income_ByObjectEvaluation (after 0.5 s)
//
// An evaluator also makes the morning return trip: it empties the expired
// safe boxes and carries their items to the return point.
//
// and takes the next job at once, goes back to its place, or leaves at
// night. Claims are ignored until its set-up has finished; leaving or being
// fired mid-job hands an unfetched job back, returns the item in hand to its
// pool unpaid and frees the work place it held (the microscope).

#include <vector>

#include "characters/AIControl.h"

namespace mh {

class AppraisalControl;
class FillSprite;
class SafeBox;
class Stuff;

class AIAppraiser : public AIControl {
  public:
    int m_id = 0;
    int m_idWork = 0;  ///< the work place of the current job
    plat::Transform* m_startPos = nullptr;
    plat::Transform* m_roomPos = nullptr;
    /// The item models it can hold, named like the Stuff models; editor.
    std::vector<plat::GameObject*> m_arrObjTake;

    bool m_isWorking = false;
    bool m_isSetup = false;  ///< set-up finished: claims are taken
    bool m_isNight = false;
    bool m_movingToRoom = false, m_movingToWork = false, m_movingOutBank = false;
    bool m_movingToPaperShredder = false, m_movingToReceive = false;
    bool m_movingToVault = false, m_movingReturnItem = false;
    int m_numWorkOnDay = 0;
    Stuff* m_curObjStuff = nullptr;
    SafeBox* m_curSafeBox = nullptr;  ///< taken for the object in hand
    plat::Vec3 m_pointInVault;

    /// Puts it in place (at the room's add point when hired by day) and starts it.
    void OnStartSetup(int id, bool isAdd);
    /// Claims one job and walks to the pick-up point; nothing at night, while
    /// on a job, or before set-up has finished.
    void OnStartMoveWorking();
    /// Drops its work and walks out.
    void OnFire();
    void MoveOutBank();
    void OnNightTime();
    /// The morning return: empties the expired boxes and carries their items
    /// out; nothing when no box has expired.
    void OnMoveReturnObject();
    /// Shows the hand model named like the item's model (none without an item).
    void TakeObject(bool isShow, const Stuff* stuff);

    void Start() override;
    void Update() override;

  protected:
    /// The file room's assessor or the object room's evaluator.
    virtual bool IsEvaluator() const = 0;
    AppraisalControl* Control() const;

  private:
    plat::Routine CoStart(bool isAdd);
    plat::Routine CoJob();
    plat::Routine CoWalk(plat::Transform* target, float reach, bool* flag);
    plat::Routine CoWalkTo(plat::Vec3 target, float reach, bool* flag);
    plat::Routine CoReturnTrip(bool atCabinet);
    /// After storing or failing to store: a pending morning return is served.
    bool TakePendingReturn();
    void Finish();
    plat::Routine CoIdle();
    void Walk(plat::Transform* target, bool* flag, HUMAN_CLIP clip);
    void MoveToRoom();
    /// Ends the current job: the item back to its pool, the work place freed.
    void AbandonJob();
    plat::Ref<FillSprite> _fillsprite;
    bool m_subscribed = false;
    bool m_holdsPlace = false;
};

class AIAssessment : public AIAppraiser {
  public:
    void Awake() override;

  protected:
    bool IsEvaluator() const override { return false; }
};

class AIEvaluation : public AIAppraiser {
  public:
    void Awake() override;

  protected:
    bool IsEvaluator() const override { return true; }
};

}  // namespace mh
