/*
 * Runs two appraisal rooms from one shared controller and two rows of constants. Delivered items
 * queue in m_listObjStuff while m_numWork counts the jobs to hand out; OnWork offers them to idle
 * appraisers, and GetObjStuff later gives up the oldest item. GameAppear loads the base income,
 * time and success rate from the player's stats, and purchased levels then add to the income.
 * CoStartDay recounts the pile and opens the working day, a flag that HireEmployee reads to decide
 * whether a new hire walks in at once. The object room adds one shared work place, claimed in
 * GetSlotWorkID and freed in ReleaseWorkPlace.
 */
#include "rooms/AppraisalRooms.h"

#include <algorithm>
#include <cmath>

#include "characters/AIAppraiser.h"
#include "characters/Stuff.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/TransactionOffice.h"
#include "rooms/UpgradeObject.h"
#include "rooms/VaultControl.h"
#include "ui/GameAppearSteps.h"

namespace mh {
namespace {

// A negative or too large index gives null, as does an empty slot in the list, so callers can pass
// a staff id or work place straight in and test one pointer.
template <typename T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

// The values are positional and must follow the field order of AppraisalTraits. Here the pile has
// 3 columns and shows 4 rows, so at most 12 models are visible, and the staff come in one after
// another.
const AppraisalTraits kFileRoom{ROOM_TYPE::FileAssessment,
                                Employees_Type::FileAssessment_Assessor,
                                TypeEarning::Income_ByFileAssessment,
                                RESEARCH_NAME::Increase_Income_FileAssessment,
                                BaseStats::BaseIncome_FileAssessment,
                                BaseStats::BaseTimeProcessFile,
                                BaseStats::BaseRateSuccessFile,
                                GameEvents::ReceiveFile,
                                UPGRADE_NAME::FileAssessment_OfficeDesk,
                                3,
                                0.07f,
                                4,
                                true,
                                1,
                                false,
                                "file assessment room"};

// Zero columns makes the pile as wide as its list of points. The success rate keeps its fraction
// here, and the staff are set up without pauses.
const AppraisalTraits kObjectRoom{ROOM_TYPE::ObjectEvaluation,
                                  Employees_Type::ObjectEvaluation_Assessor,
                                  TypeEarning::Income_ByObjectEvaluation,
                                  RESEARCH_NAME::Increase_Income_ObjectEvaluation,
                                  BaseStats::BaseIncome_ObjectEvaluation,
                                  BaseStats::BaseTimeProcessObject,
                                  BaseStats::BaseRateSuccessObject,
                                  GameEvents::ReceiveObject,
                                  UPGRADE_NAME::ObjectEvaluation_LabDesk,
                                  0,
                                  0.15f,
                                  2,
                                  false,
                                  2,
                                  true,
                                  "object evaluation room"};

/// The back-office success rates the teller room draws new items with.
void PublishRate(const AppraisalTraits& t, float rate) {
    // Slot 0 holds the file rate and slot 1 the object rate. With no office found the rate is
    // simply not passed on.
    if (TransactionOffice* o = TransactionOffice::Find())
        o->m_rateAccept[t.room == ROOM_TYPE::ObjectEvaluation ? 1 : 0] = rate;
}

}  // namespace

// Everything is read from the parameter, because m_traits is declared after the other members and
// is not filled yet when they are built. The wait is only a default that the registered scene
// field can replace.
AppraisalControl::AppraisalControl(const AppraisalTraits& traits)
    : m_timeWaitToMoveInBank(traits.defaultWait),
      m_income(traits.room, traits.research),
      m_traits(traits) {}

void AppraisalControl::Start() {
    LogSceneProblems(CheckScene(), *this);
    // Growing the list adds false entries and keeps the hire flags that a restore may already have
    // set.
    m_arrEmployeeIsActive.resize(m_listAppraiser.size(), false);
    if (!m_room) {
        GameManager* gm = GameManager::Instance();
        m_room = gm ? gm->GetRoom<Room>(m_traits.room) : nullptr;
    }
    EventManager::StartListening(GameEvents::StartMoveWorking, this,
                                 [this] { StartMoveWorking(); });
    // The event comes from the traits, so each room counts only its own deliveries.
    EventManager::StartListening(m_traits.jobEvent, this, [this] { OnWork(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
}

void AppraisalControl::GameAppear() {
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(m_traits.room) : nullptr;
    m_arrEmployeeIsActive.resize(m_listAppraiser.size(), false);
    // Without player data the defaults stay in force: 2 seconds per item and 50 per cent.
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        m_income.m_base = p->GetBaseStats(m_traits.baseIncome);
        m_processTime = static_cast<float>(p->GetBaseStats(m_traits.baseTime).GetDoubleValue());
        double rate = p->GetBaseStats(m_traits.baseRate).GetDoubleValue();
        // Truncation drops the fraction and does not round: a stat of 62.9 becomes 62 in the file
        // room and stays 62.9 in the object room.
        m_rateAccept = static_cast<float>(m_traits.truncateRate ? std::trunc(rate) : rate);
    }
    m_income.m_cache = BigNumber();
    // Published even when no stats were read, so the office then gets the default rate.
    PublishRate(m_traits, m_rateAccept);
}

void AppraisalControl::OnWork() {
    // The job is counted even if nobody is free; it then waits in m_numWork for an appraiser to
    // take it up.
    ++m_numWork;
    std::vector<AIAppraiser*> order;
    for (AIAppraiser* a : m_listAppraiser)
        if (a) order.push_back(a);
    // The stable sort keeps list order among equals: with 2, 0 and 0 jobs today, the second
    // appraiser is asked first, then the third, then the first.
    std::stable_sort(order.begin(), order.end(), [](const AIAppraiser* a, const AIAppraiser* b) {
        return a->m_numWorkOnDay < b->m_numWorkOnDay;
    });
    // The loop does not lower m_numWork itself. It reads the count again before each appraiser and
    // stops early once OnStartMoveWorking has brought it to zero.
    for (AIAppraiser* a : order) {
        if (m_numWork <= 0) break;
        if (!a->isActiveAndEnabled() || a->m_isWorking || a->m_movingToReceive ||
            a->m_movingOutBank)
            continue;
        a->OnStartMoveWorking();
    }
}

// Only the pile changes here. m_numWork rises when the room's event reaches OnWork, so a delivery
// needs both steps.
void AppraisalControl::Receive(Stuff* stuff) {
    if (!stuff) return;
    m_listObjStuff.push_back(stuff);
    SortTransform();
}

Stuff* AppraisalControl::GetObjStuff() {
    if (m_listObjStuff.empty()) return nullptr;
    Stuff* s = m_listObjStuff.front();
    m_listObjStuff.erase(m_listObjStuff.begin());
    // Only the model is switched off; the item object stays active for whoever carries it away.
    if (s && s->m_curObjStuff) s->m_curObjStuff->SetActive(false);
    // The remaining items each move up one place, which can bring a hidden item into a visible
    // row.
    SortTransform();
    return s;
}

void AppraisalControl::SortTransform() {
    const int points = static_cast<int>(m_startPosStuff.size());
    // The column count never exceeds the pile points, so m_startPosStuff[j] stays in range: 3
    // columns with only 2 points gives 2.
    const int columns = m_traits.pileColumns > 0 ? std::min(m_traits.pileColumns, points) : points;
    // With no pile points there is nowhere to lay items, and the loop below would index an empty
    // list.
    if (columns <= 0) return;
    int j = 0, row = 0;
    plat::Vec3 offset;
    for (Stuff* s : m_listObjStuff) {
        if (!s) continue;
        // A full row starts the next one higher up. With 3 columns the eighth item lands in column
        // 1 of row 2, raised by 2 x 0.07 = 0.14 in the file room.
        if (j >= columns) {
            j = 0;
            ++row;
            offset = offset + plat::Vec3::up() * m_traits.pileRowStep;
        }
        // An item at a missing point keeps its old position but still uses up the column, so the
        // later items do not shift.
        if (plat::Transform* p = m_startPosStuff[j]) {
            s->transform()->SetPosition(p->position() + offset);
            s->transform()->SetLocalEulerAngles(p->localEulerAngles());
        }
        s->gameObject()->SetActive(true);
        // Rows beyond the limit keep their items in the pile with the model hidden. In the file
        // room that starts with the 13th item when all 3 columns exist.
        if (s->m_curObjStuff) s->m_curObjStuff->SetActive(row < m_traits.pileRowsShown);
        ++j;
    }
}

void AppraisalControl::StartMoveWorking() {
    StartCoroutine(CoStartDay());
}

plat::Routine AppraisalControl::CoStartDay() {
    // Runs before the wait, so whatever it resets can be set again while the staff are still on
    // their way.
    OnDayStart();
    co_await plat::WaitForSeconds(m_timeWaitToMoveInBank);
    // Set only after the wait. Someone hired during it just gets a flag, and the loop below brings
    // them in with the rest.
    m_isWorking = true;
    // The pile is the truth here: items left from yesterday count again, and deliveries made
    // during the wait are not counted twice.
    m_numWork = static_cast<int>(m_listObjStuff.size());
    for (int i = 0; i < static_cast<int>(m_listAppraiser.size()); ++i) {
        AIAppraiser* a = m_listAppraiser[i];
        if (!a) continue;
        // Sizes and flags are read again on every turn, since staff can be hired or fired during
        // the pauses inside this loop.
        if (i < static_cast<int>(m_arrEmployeeIsActive.size()) && m_arrEmployeeIsActive[i]) {
            if (a->gameObject()->activeSelf() && a->m_movingOutBank == false && a->m_isSetup)
                continue;  // already in (a replayed start)
            a->gameObject()->SetActive(true);
            a->OnStartSetup(i, false);
            // With jobs waiting, each file appraiser is sent out 0.1 s after setup, before the
            // next one comes in. With none waiting the loop goes on without a pause.
            if (!m_traits.setupAtOnce && m_numWork > 0) {
                co_await plat::WaitForSeconds(0.1f);
                a->OnStartMoveWorking();
            }
        } else {
            a->gameObject()->SetActive(false);
        }
    }
}

void AppraisalControl::NightTime() {
    // Nobody is sent home from here. Clearing the flag makes later hires wait for the next day
    // start.
    m_isWorking = false;
}

void AppraisalControl::HireEmployee(int id) {
    if (id < 0) return;
    // The flags may outgrow the appraisers: id 4 with 3 appraisers gives 5 entries, and the hire
    // is remembered although nobody can appear for it.
    if (id >= static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive.resize(std::max<size_t>(id + 1, m_listAppraiser.size()), false);
    m_arrEmployeeIsActive[id] = true;
    if (!m_isWorking) return;
    if (AIAppraiser* a = At(m_listAppraiser, id)) {
        a->gameObject()->SetActive(true);
        // The second argument tells a hire by day (true) from the regular morning entry (false).
        a->OnStartSetup(id, true);
    }
}

void AppraisalControl::FireEmployee(int id) {
    if (id >= 0 && id < static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive[id] = false;
    // An appraiser who is not in the bank has nothing to leave, so only an active one gets OnFire.
    if (AIAppraiser* a = At(m_listAppraiser, id))
        if (a->gameObject()->activeSelf()) a->OnFire();
    // The room's own record must follow, because RestoreLoaded takes the hire flags from it.
    if (m_room) m_room->SetHireEmployees(m_traits.staff, id, false);
}

BigNumber AppraisalControl::GetMoneyEarn(bool isSet) {
    return m_income.Get(isSet, m_room);
}

float AppraisalControl::GetProcessTime() const {
    return RoomCycleTime(m_processTime, m_room);
}

const std::vector<plat::Transform*>& AppraisalControl::WorkPlaces() const {
    // An empty m_listPosWork is a valid setup and means that the appraisers work at their own
    // points.
    return m_listPosWork.empty() ? m_listPosOnRoom : m_listPosWork;
}

int AppraisalControl::GetSlotWorkID(int id) {
    return id;
}

plat::Transform* AppraisalControl::WorkPlace(int idWork) const {
    return At(WorkPlaces(), idWork);
}

std::vector<std::string> AppraisalControl::StatusValues(ROOM_TYPE) {
    return {GetMoneyEarn(true).To3LengthString()};
}

void AppraisalControl::OnHireStaff(Employees_Type type, int id) {
    // Other kinds of staff are ignored, so the same call may reach both rooms.
    if (type == m_traits.staff) HireEmployee(id);
}

void AppraisalControl::OnFireStaff(Employees_Type type, int id) {
    if (type == m_traits.staff) FireEmployee(id);
}

void AppraisalControl::AddValue(mh::UpgradeObject* obj, int index) {
    // The level serves directly as index into the upgrade's values, so a level past the end of the
    // list adds nothing.
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

void AppraisalControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!obj) return;
    // For a staff slot, level 1 only permits hiring and earns nothing; level 3, for example, adds
    // entry 3 of the values. Other upgrades add income from level 1 on.
    if (name == m_traits.slotObject) {
        if (level == 1) {
            if (m_room) m_room->SetCanHireEmployees(m_traits.staff, obj->m_id, true);
            return;
        }
        if (level >= 2) AddValue(obj, level);
        return;
    }
    if (level > 0) AddValue(obj, level);
}

void AppraisalControl::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!obj || name != m_traits.slotObject) return;
    // A restore can run before Start or GameAppear has looked the room up.
    if (!m_room) {
        GameManager* gm = GameManager::Instance();
        m_room = gm ? gm->GetRoom<Room>(m_traits.room) : nullptr;
    }
    if (!m_room) return;
    const int id = obj->m_id;
    // The replayed level is lowered by one before the test: 1 gives 0 and leaves the slot shut,
    // while 2 gives 1 and opens it if the upgrade has at least two values.
    const int n = level - 1;
    const bool open = n > 0 && n < static_cast<int>(obj->m_BValueUpgrade.size());
    m_room->SetCanHireEmployees(m_traits.staff, id, open);
    if (!open || id < 0) return;
    if (id >= static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive.resize(id + 1, false);
    // Only the flag is restored; CoStartDay later activates the appraiser.
    m_arrEmployeeIsActive[id] = m_room->CheckIsHire(m_traits.staff, id);
}

std::vector<std::string> AppraisalControl::CheckScene() const {
    std::vector<std::string> problems;
    const std::string room = m_traits.name;
    const size_t staff = m_listAppraiser.size();
    if (m_listPosOnRoom.size() < staff)
        problems.push_back(room + ": " + std::to_string(staff) + " appraisers but " +
                           std::to_string(m_listPosOnRoom.size()) + " places");
    // The list may be empty, as WorkPlaces then falls back. Otherwise three appraisers need four
    // places.
    if (!m_listPosWork.empty() && m_listPosWork.size() < staff + 1)
        problems.push_back(room + ": work places are one per appraiser plus the microscope");
    if (!m_posReceive || !m_posSpawn) problems.push_back(room + ": pick-up or entry point missing");
    if (m_traits.room == ROOM_TYPE::FileAssessment && !m_posPaperShredder)
        problems.push_back(room + ": shredder missing");
    if (m_startPosStuff.empty()) problems.push_back(room + ": no pile points");
    return problems;
}

// ---- the file room ------------------------------------------------------------------------

FileAssessmentControl::FileAssessmentControl() : AppraisalControl(kFileRoom) {}

FileAssessmentControl* FileAssessmentControl::Instance() {
    return plat::SceneSingleton<FileAssessmentControl>::GetOrCreate("FileAssessmentControl");
}

// Unlike Instance this creates nothing, so the result can be null.
FileAssessmentControl* FileAssessmentControl::Find() {
    return plat::SceneSingleton<FileAssessmentControl>::Get();
}

void FileAssessmentControl::Awake() {
    JoinAsController(this, ControllerKind::FileAssessmentControl,
                     GameAppearStep::FileAssessmentControl);
}

void FileAssessmentControl::OnDestroy() {
    plat::SceneSingleton<FileAssessmentControl>::Withdraw(this);
}

// ---- the object room ----------------------------------------------------------------------

ObjectEvaluationControl::ObjectEvaluationControl() : AppraisalControl(kObjectRoom) {}

ObjectEvaluationControl* ObjectEvaluationControl::Instance() {
    return plat::SceneSingleton<ObjectEvaluationControl>::GetOrCreate("ObjectEvaluationControl");
}

ObjectEvaluationControl* ObjectEvaluationControl::Find() {
    return plat::SceneSingleton<ObjectEvaluationControl>::Get();
}

void ObjectEvaluationControl::Awake() {
    JoinAsController(this, ControllerKind::ObjectEvaluationControl,
                     GameAppearStep::ObjectEvaluationControl);
}

void ObjectEvaluationControl::Start() {
    // The shared listeners and the room lookup come first; the extra event belongs to this room
    // alone.
    AppraisalControl::Start();
    EventManager::StartListening(GameEvents::ReturnItems, this, [this] { ReturnItems(); });
}

void ObjectEvaluationControl::ReturnItems() {
    VaultControl* vault = VaultControl::Instance();
    if (!vault->IsOpen() || vault->GetListSafeBoxExpired().empty()) return;
    // Takes the first free evaluator in list order, without the fewest-jobs rule of OnWork, and
    // one is enough for the whole round.
    for (AIAppraiser* a : m_listAppraiser)
        if (a && a->isActiveAndEnabled() && a->m_isSetup && !a->m_isWorking &&
            !a->m_movingOutBank && !a->m_isNight) {
            a->OnMoveReturnObject();
            return;
        }
    m_returnItem = true;
}

void ObjectEvaluationControl::OnDestroy() {
    plat::SceneSingleton<ObjectEvaluationControl>::Withdraw(this);
}

int ObjectEvaluationControl::GetSlotWorkID(int id) {
    const int scope = static_cast<int>(m_listPosWork.size()) - 1;
    // The shared place needs at least two entries in the list. The random draw happens only while
    // the place is free, and winning it claims the place until ReleaseWorkPlace: with four places
    // that is index 3.
    if (scope > 0 && m_canScope && plat::Random::Range(0, 2) == 1) {
        m_canScope = false;
        return scope;
    }
    return id;
}

void ObjectEvaluationControl::ReleaseWorkPlace(int idWork) {
    // Other indices belong to one appraiser and need no release. The test for a negative index
    // matters with an empty list, where size - 1 is -1 and would match an idWork of -1.
    if (idWork >= 0 && idWork == static_cast<int>(m_listPosWork.size()) - 1) m_canScope = true;
}

void ObjectEvaluationControl::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // A claim made before the load no longer has an owner, so the place is freed for every
    // replayed upgrade, including those the shared code ignores.
    m_canScope = true;
    AppraisalControl::RestoreLoaded(name, level, obj);
}

}  // namespace mh
