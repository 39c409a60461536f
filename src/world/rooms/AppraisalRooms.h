#pragma once
// The two appraisal rooms of the back office: file assessment and object
// evaluation. Interns drop the items customers left at the counters on the
// room's pile (Receive) and fire the room's event; the room counts the
// unclaimed jobs (m_numWork) and hands them to its idle appraisers, which
// fetch the oldest item, work on it under a progress bar and pay the room's
// income through a coin (characters/AIAppraiser.h).
//
// AppraisalControl holds what the two rooms share: the pile and its layout,
// the job count and dispatch, the day start, hire and fire, the income rule
// and the upgrade purchases and replays. A room's differences (its kind,
// staff, earning kind, base stats, event, pile shape, upgrade names) are one
// AppraisalTraits row. The object room adds the shared microscope place and
// the morning return of expired safe boxes.
//
// Day: "StartMoveWorking" starts coStartDay (after m_timeWaitToMoveInBank
// the pile is recounted and the hired appraisers come in); "NightTime" ends
// the working day (a working appraiser finishes its item first).

#include <vector>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "core/GameEvents.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/RoomControllers.h"

namespace mh {

class AIAppraiser;
class Room;
class Stuff;

/// What one appraisal room is.
struct AppraisalTraits {
    ROOM_TYPE room;
    Employees_Type staff;
    TypeEarning earning;
    RESEARCH_NAME research;
    BaseStats baseIncome, baseTime, baseRate;
    BusEvent jobEvent;        ///< the interns' delivery event
    UPGRADE_NAME slotObject;  ///< opens a staff slot at level 1
    int pileColumns;          ///< 0: one column per pile point
    float pileRowStep;        ///< metres between rows
    int pileRowsShown;        ///< rows with a visible model
    bool truncateRate;        ///< the success rate is a whole number
    float defaultWait;        ///< m_timeWaitToMoveInBank before the scene sets one
    bool setupAtOnce;         ///< all appraisers come in at once (else 0.1 s apart)
    const char* name;         ///< for the scene check
};

class AppraisalControl : public plat::Component, public RoomController {
  public:
    explicit AppraisalControl(const AppraisalTraits& traits);

    const AppraisalTraits& traits() const { return m_traits; }

    // ---- editor data ------------------------------------------------------------------
    /// The appraisers, one per staff slot (slot i is appraiser i).
    std::vector<AIAppraiser*> m_listAppraiser;
    /// The appraisers' own points: desks (files) or idle points (objects).
    std::vector<plat::Transform*> m_listPosOnRoom;
    /// Where jobs are worked on: the file room uses m_listPosOnRoom; the
    /// object room's places are one per evaluator plus the microscope last.
    std::vector<plat::Transform*> m_listPosWork;
    plat::Transform* m_posReceive = nullptr;     ///< pick-up point of the pile
    plat::Transform* m_posSpawn = nullptr;       ///< entry and exit of the bank
    plat::Transform* m_posStartAddAI = nullptr;  ///< entry of a hire by day
    plat::Transform* m_posPaperShredder = nullptr;
    plat::Transform* m_posInVault = nullptr;        ///< the vault cabinet (objects)
    plat::Transform* m_posReturnItem = nullptr;     ///< where expired boxes' items go
    std::vector<plat::Transform*> m_startPosStuff;  ///< the pile's base points
    float m_timeWaitToMoveInBank = 1;

    // ---- numbers and state --------------------------------------------------------------
    RoomIncome m_income;
    float m_processTime = 2;  ///< seconds per item before bonuses
    float m_rateAccept = 50;  ///< per cent of good items
    int m_numWork = 0;        ///< jobs on the pile that nobody has set out to fetch
    std::vector<bool> m_arrEmployeeIsActive;
    bool m_isWorking = false;
    std::vector<Stuff*> m_listObjStuff;  ///< the pile, oldest first
    Room* m_room = nullptr;
    /// Items since the scene loaded: paid, shredded unpaid, stored in a box.
    int m_itemsPaid = 0, m_itemsShredded = 0, m_itemsStored = 0;

    // ---- operations ---------------------------------------------------------------------
    void GameAppear();
    /// One more job; idle appraisers set out, those with fewest jobs today first.
    void OnWork();
    /// An intern's delivery: onto the pile, re-laid (the intern then fires the event).
    void Receive(Stuff* stuff);
    /// Removes and returns the oldest item (its model hidden, the pile re-laid);
    /// null when the pile is empty.
    Stuff* GetObjStuff();
    void SortTransform();
    void StartMoveWorking() override;
    void NightTime();
    void HireEmployee(int id);
    void FireEmployee(int id);
    BigNumber GetMoneyEarn(bool isSet);
    float GetProcessTime() const;
    /// The work place index for appraiser `id`'s new job.
    virtual int GetSlotWorkID(int id);
    /// A job at work place `idWork` ended or was abandoned.
    virtual void ReleaseWorkPlace(int /*idWork*/) {}
    plat::Transform* WorkPlace(int idWork) const;

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene check: appraisers without a place, missing way points.
    std::vector<std::string> CheckScene() const;

    void Start() override;

  protected:
    /// The first step of the day start.
    virtual void OnDayStart() {}
    plat::Routine CoStartDay();
    void AddValue(mh::UpgradeObject* obj, int index);
    const std::vector<plat::Transform*>& WorkPlaces() const;
    AppraisalTraits m_traits;
};

class FileAssessmentControl : public AppraisalControl {
  public:
    FileAssessmentControl();
    /// The scene's controller; a bare one with the defaults when it has none.
    static FileAssessmentControl* Instance();
    static FileAssessmentControl* Find();
    void Awake() override;
    void OnDestroy() override;
};

class ObjectEvaluationControl : public AppraisalControl {
  public:
    ObjectEvaluationControl();
    static ObjectEvaluationControl* Instance();
    static ObjectEvaluationControl* Find();

    /// The microscope place (the last work place) is free.
    bool m_canScope = true;
    /// A morning return found nobody free: the next evaluator to store an
    /// object, to find no free box, or to become idle serves it.
    bool m_returnItem = false;

    /// Its own place, or the microscope with chance 1/2 while it is free.
    int GetSlotWorkID(int id) override;
    void ReleaseWorkPlace(int idWork) override;
    /// 08:00 ("ReturnItems"): one idle evaluator empties the expired boxes;
    /// pending when nobody is free; nothing when the vault is shut or no box
    /// has expired.
    void ReturnItems();
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    /// A return left pending yesterday is dropped.
    void OnDayStart() override { m_returnItem = false; }
};

}  // namespace mh
