/*
 * Runs the teller room: it lets customers arrive while the room is working, gives them places at
 * counters, ATMs and chairs, brings staff in and out, and keeps the shelf of special items.
 * GameAppear sizes the flag and waiting lists from the scene's lists and resets them, so upgrades
 * and hires have to be applied after it. Day, night and robbery events then switch m_isWorking,
 * which the arrival loop and the hiring code consult. Customers are tracked by pointer in three
 * groups of waiting lists, and the index of a list is the index of its counter, ATM or chair.
 */
#include "rooms/TransactionOffice.h"

#include <algorithm>

#include "characters/AICustomer.h"
#include "characters/AIStaff.h"
#include "characters/Stuff.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/TimeCountEvent.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavigationAgent.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "ui/GameAppearSteps.h"

namespace mh {
namespace {

// Gives nullptr for an index outside the list, so scene lists of unequal length can be read with
// one shared index. A valid index can still yield a null entry.
template <typename T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

// An index outside the list counts as false, so a place without a flag is treated as inactive.
bool Flag(const std::vector<bool>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) && list[i];
}

// Removes by pointer and keeps the order of the others, which matters because the position in the
// list is the place in the queue. A customer who is not listed changes nothing.
void Erase(CustommerWait& wait, const AICustomer* customer) {
    auto& l = wait.m_listCustomer;
    l.erase(std::remove(l.begin(), l.end(), customer), l.end());
}

}  // namespace

// ---- ChairLED ---------------------------------------------------------------------------------

void ChairLED::Awake() {
    // Stores the addresses of the renderers' own materials, so CoFade recolours them directly. The
    // pointers hold only while those material containers keep their elements in place.
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        for (Material& m : r->materials) m_listMat.push_back(&m);
}

void ChairLED::TurnOn() {
    if (!isActiveAndEnabled()) return;
    // A fade that is still running is stopped first; otherwise an on and an off fade would
    // recolour the same materials in turn.
    StopAllCoroutines();
    StartCoroutine(CoFade(true));
}

void ChairLED::TurnOff() {
    if (!isActiveAndEnabled()) return;
    StopAllCoroutines();
    StartCoroutine(CoFade(false));
}

plat::Routine ChairLED::CoFade(bool on) {
    // On from the first material to the last, off from the last to the first.
    const int n = static_cast<int>(m_listMat.size());
    // With four materials, switching on visits 0, 1, 2, 3 and switching off visits 3, 2, 1, 0,
    // with a pause of kFadeStep after each one.
    for (int k = 0; k < n; ++k) {
        Material* m = m_listMat[on ? k : n - 1 - k];
        m->color = on ? m_colorOn : m_colorOff;
        co_await plat::WaitForSeconds(kFadeStep);
    }
}

// ---- instance and lifecycle ----------------------------------------------------------------

TransactionOffice* TransactionOffice::Instance() {
    return plat::SceneSingleton<TransactionOffice>::GetOrCreate("TransactionOffice");
}

// Looks the room up without asking for one to be created, unlike Instance().
TransactionOffice* TransactionOffice::Find() {
    return plat::SceneSingleton<TransactionOffice>::Get();
}

void TransactionOffice::Awake() {
    JoinAsController(this, ControllerKind::TransactionOffice, GameAppearStep::TransactionOffice);
    // Without a staff entrance of their own, staff come in where customers do. GameAppear repeats
    // this, since the points may be set after Awake.
    if (!m_posStaffStartPoint) m_posStaffStartPoint = m_CustomerStartPoint;
}

void TransactionOffice::Start() {
    // Fields are all set by now, from the scene file or the world's builder:
    // a room that would leave a customer standing still says so at load.
    LogSceneProblems(CheckScene(), *this);
    EventManager::StartListening(GameEvents::StartMoveWorking, this, [this] { StartWorking(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
    EventManager::StartListening(GameEvents::StartEventRobbery, this,
                                 [this] { StartEventRobbery(); });
    EventManager::StartListening(GameEvents::EndEventRobbery, this, [this] { EndEventRobbery(); });
}

void TransactionOffice::OnDestroy() {
    plat::SceneSingleton<TransactionOffice>::Withdraw(this);
}

// Without a GameManager, or without the room, the answer is closed.
bool TransactionOffice::RoomOpen(ROOM_TYPE type) const {
    GameManager* gm = GameManager::Instance();
    Room* r = gm ? gm->GetRoom<Room>(type) : nullptr;
    return r && r->m_isOpen;
}

// Without a GameManager it counts as day, so EndEventRobbery still reopens the room.
bool TransactionOffice::IsDay() const {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->m_isDay;
}

// Resets the room for a new appearance. The flags and waiting lists get one entry for each staff
// member, ATM and chair, and later index checks rely on these matching sizes. Places start
// inactive and the base income starts from the player's stats, so an upgrade applied before this
// call would be lost.
void TransactionOffice::GameAppear() {
    if (!m_posStaffStartPoint) m_posStaffStartPoint = m_CustomerStartPoint;
    m_arrEmployeeIsActive.assign(m_listStaff.size(), false);
    m_arrAtmIsActive.assign(m_listAtmPoint.size(), false);
    m_arrChairIsActive.assign(m_listChairPoint.size(), false);
    // Items left from an earlier appearance go back to the pool before the list forgets them.
    for (Stuff* s : m_listStuffSend)
        if (s) plat::ObjectPool::Despawn(s->gameObject());
    m_listStuffSend.clear();
    m_arrCustommerWaitCounter.assign(m_listStaff.size(), {});
    m_arrCustommerWaitAtm.assign(m_listAtmPoint.size(), {});
    m_arrCustommerWaitOnchair.assign(m_listChairPoint.size(), {});

    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Customers) : nullptr;
    // Without a PlayerInfo the times and the rate keep the values they already have, such as those
    // from the scene file.
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        m_income.m_base = p->GetBaseStats(BaseStats::BaseIncome_Customer);
        m_timeTransaction =
            static_cast<float>(p->GetBaseStats(BaseStats::BaseTimeCustomerTrans).GetDoubleValue());
        m_customerWaitTimeToSlot = static_cast<float>(
            p->GetBaseStats(BaseStats::BaseTimeCustomerCanWait).GetDoubleValue());
        m_baseRateSendStuff =
            static_cast<float>(p->GetBaseStats(BaseStats::BaseRateSpecialItem).GetDoubleValue());
    }
    m_income.m_cache = BigNumber();
    // Fills the shelf with ten items for each of the two destinations. These go past the limit in
    // SendStuff and are not counted in m_itemsLeft.
    for (int i = 0; i < 10; ++i) {
        SpawnStuff(0);
        SpawnStuff(1);
    }
    StartCoroutine(CoStartIfDay());
}

// Covers a room that appears in the middle of the working day, after the start event has already
// passed. The start time is inside the window and the night time is outside it. The m_isWorking
// test keeps a second arrival loop from starting if the event did arrive.
plat::Routine TransactionOffice::CoStartIfDay() {
    // The saved levels replay at the end of the appearance frame.
    for (int i = 0; i < 2; ++i) co_await plat::EndOfFrame();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_isDay && gm->m_TimeCount >= TimeCountEvent::m_Start_Move_Working &&
        gm->m_TimeCount < TimeCountEvent::m_Start_Night_Time && !m_isWorking)
        StartWorking();
}

// ---- the day ------------------------------------------------------------------------------------

void TransactionOffice::StartWorking() {
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    // On the first day of the tutorial in scene 1 staff are not brought in here, but customers
    // still start arriving.
    bool firstTutorialDay = gm && gm->m_idScene == 1 && p && p->m_Day <= 1 && gm->m_onTutorial;
    if (!firstTutorialDay) StartCoroutine(StartSpawnStaff());
    SpawnCustomerCar(true, 0);
}

// Brings in the hired staff, one per frame, and hides the others. m_idStaff is set before
// OnStartMove, so the move starts with the right counter number in place.
plat::Routine TransactionOffice::StartSpawnStaff() {
    co_await plat::EndOfFrame();
    for (int i = 0; i < static_cast<int>(m_listStaff.size()); ++i) {
        AIStaff* staff = m_listStaff[i];
        if (!staff) continue;
        if (Flag(m_arrEmployeeIsActive, i)) {
            staff->gameObject()->SetActive(true);
            staff->m_idStaff = i;
            staff->OnStartMove(m_posStaffStartPoint, At(m_listSlotStaff, i), m_WcPos, false);
            co_await plat::EndOfFrame();
        } else {
            staff->gameObject()->SetActive(false);
        }
    }
}

void TransactionOffice::BringInHiredStaff() {
    StartCoroutine(CoBringInHiredStaff());
}

// Unlike StartSpawnStaff, this passes over staff who are already active, so people at work are not
// sent back to the entrance, and it leaves those not hired as they are.
plat::Routine TransactionOffice::CoBringInHiredStaff() {
    // The saved hires are replayed at the end of the appearance frame.
    for (int i = 0; i < 2; ++i) co_await plat::EndOfFrame();
    for (int i = 0; i < static_cast<int>(m_listStaff.size()); ++i) {
        AIStaff* staff = m_listStaff[i];
        if (!staff || !Flag(m_arrEmployeeIsActive, i) || staff->gameObject()->activeSelf())
            continue;
        staff->gameObject()->SetActive(true);
        staff->m_idStaff = i;
        staff->OnStartMove(m_posStaffStartPoint, At(m_listSlotStaff, i), m_WcPos, false);
        co_await plat::EndOfFrame();
    }
}

// Closes the room. Stopping the coroutines ends the arrival loop at once, even in the middle of a
// wait, along with staff entries still in progress.
void TransactionOffice::NightTime() {
    m_isWorking = false;
    StopAllCoroutines();
}

void TransactionOffice::StartEventRobbery() {
    StopAllCoroutines();
    m_isWorking = false;
}

void TransactionOffice::EndEventRobbery() {
    // A robbery that outlasts the day must not reopen the room for the night.
    if (!IsDay()) return;
    // Arrivals start again with empty counter queues. Staff are not brought in again here.
    SpawnCustomerCar(true, 0);
}

// Sets m_isWorking before the loop starts, because the loop runs only while it is true. A reset
// empties the counter queues but leaves the ATM and chair lists alone.
void TransactionOffice::SpawnCustomerCar(bool reset, float timeWait) {
    m_isWorking = true;
    if (reset) {
        for (CustommerWait& w : m_arrCustommerWaitCounter) w.m_listCustomer.clear();
    }
    StartCoroutine(CoSpawnCustomerCar(timeWait));
}

plat::Routine TransactionOffice::CoSpawnCustomerCar(float timeWait) {
    for (int i = 0; i < 3; ++i) co_await plat::EndOfFrame();
    co_await plat::WaitForSeconds(timeWait);
    int count = 0;
    while (m_isWorking) {
        ++count;
        if (m_arrivals)
            m_arrivals->SpawnCustomerCarMoveIn();
        else
            SpawnCustomer(1, "Customer");
        co_await plat::WaitForSeconds(plat::Random::Range(1.0f, 2.0f));
        // Arrivals come in bursts one larger than the number of staff who can be hired. With a
        // total of 2, the third arrival makes count 3, which is above 2, so the long pause follows
        // and counting restarts. Without a room the total is 0 and the pause follows each arrival.
        int open = m_room ? m_room->GetTotalEmployeeCanHire() : 0;
        if (count > open) {
            co_await plat::WaitForSeconds(m_timeSpawnCustomer);
            count = 0;
        }
        co_await plat::EndOfFrame();
    }
}

// Once the room has stopped working no customer is made, and the arrivals object, if there is one,
// is told to send a car out instead.
void TransactionOffice::SpawnCustomer(int num, const char* nameSpawn) {
    if (!m_isWorking) {
        if (m_arrivals) m_arrivals->SpawnCarOut();
        return;
    }
    if (!m_CustomerStartPoint) return;
    for (int i = 0; i < num; ++i) {
        plat::GameObject* obj = plat::ObjectPool::Spawn(nameSpawn, m_CustomerStartPoint->position(),
                                                        m_CustomerStartPoint->rotation());
        if (AICustomer* c = obj ? obj->GetComponent<AICustomer>() : nullptr) c->StartMoveToQueue();
    }
}

// ---- places -------------------------------------------------------------------------------------

int TransactionOffice::GetId(AICustomer* customer, bool onCounter) {
    int best = 0, bound = 100;
    if (onCounter) {
        GameManager* gm = GameManager::Instance();
        const bool highFirst = !gm || gm->m_idScene == 1;
        const int n = static_cast<int>(m_arrCustommerWaitCounter.size());
        // The strict comparison gives ties to the counter visited first. With queues of 2, 1 and
        // 1, scene 1 goes through 2, 1, 0 and picks counter 2, while other scenes go upward and
        // pick counter 1.
        for (int k = 0; k < n; ++k) {
            int i = highFirst ? n - 1 - k : k;
            AIStaff* staff = At(m_listStaff, i);
            // A counter counts only if its teller is hired and also present in the scene, so a
            // hired teller who is still inactive gets no queue.
            if (!staff || !staff->isActiveAndEnabled() || !Flag(m_arrEmployeeIsActive, i)) continue;
            int size = static_cast<int>(m_arrCustommerWaitCounter[i].m_listCustomer.size());
            if (size < bound) {
                bound = size;
                best = i;
            }
        }
        if (best < n) m_arrCustommerWaitCounter[best].m_listCustomer.push_back(customer);
        return best;
    }
    const int n = static_cast<int>(m_arrCustommerWaitAtm.size());
    // ATMs are searched from the highest index down in every scene, so a tie goes to the higher
    // one.
    for (int i = n - 1; i >= 0; --i) {
        if (!Flag(m_arrAtmIsActive, i)) continue;
        int size = static_cast<int>(m_arrCustommerWaitAtm[i].m_listCustomer.size());
        if (size < bound) {
            bound = size;
            best = i;
        }
    }
    if (best < n) m_arrCustommerWaitAtm[best].m_listCustomer.push_back(customer);
    return best;
}

// Reserves the first active chair with nobody on its list, one customer to a chair. If none is
// free it returns nullptr and leaves idChair untouched.
plat::Transform* TransactionOffice::GetPointChair(AICustomer* customer, int& idChair) {
    for (int i = 0; i < static_cast<int>(m_arrCustommerWaitOnchair.size()); ++i) {
        if (!Flag(m_arrChairIsActive, i) || !m_arrCustommerWaitOnchair[i].m_listCustomer.empty())
            continue;
        m_arrCustommerWaitOnchair[i].m_listCustomer.push_back(customer);
        idChair = i;
        return At(m_listChairPoint, i);
    }
    return nullptr;
}

// Removes only the given customer, so a late call cannot clear a chair that someone else has since
// taken.
void TransactionOffice::FreeChair(int id, const AICustomer* customer) {
    if (id >= 0 && id < static_cast<int>(m_arrCustommerWaitOnchair.size()))
        Erase(m_arrCustommerWaitOnchair[id], customer);
}

// Goes through all three groups because a customer may be listed in more than one, for instance
// holding a chair and a place at a counter.
void TransactionOffice::RemoveCustomer(AICustomer* customer) {
    for (auto* lists :
         {&m_arrCustommerWaitCounter, &m_arrCustommerWaitAtm, &m_arrCustommerWaitOnchair})
        for (CustommerWait& w : *lists) Erase(w, customer);
}

// 0 is the front of the queue. A bad counter number and a customer who is not in that queue both
// give -1.
int TransactionOffice::IndexInCounter(int id, const AICustomer* customer) const {
    if (id < 0 || id >= static_cast<int>(m_arrCustommerWaitCounter.size())) return -1;
    const auto& l = m_arrCustommerWaitCounter[id].m_listCustomer;
    auto it = std::find(l.begin(), l.end(), customer);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

bool TransactionOffice::HasCustomersAtCounter(int id) const {
    return id >= 0 && id < static_cast<int>(m_arrCustommerWaitCounter.size()) &&
           !m_arrCustommerWaitCounter[id].m_listCustomer.empty();
}

// Needs at least one active ATM and no ATM list with more than one customer. With lists of 2 and 0
// the answer is no; with 1 and 1 it is yes.
bool TransactionOffice::CanQueueAtAtm() const {
    if (std::find(m_arrAtmIsActive.begin(), m_arrAtmIsActive.end(), true) == m_arrAtmIsActive.end())
        return false;
    return std::none_of(m_arrCustommerWaitAtm.begin(), m_arrCustommerWaitAtm.end(),
                        [](const CustommerWait& w) { return w.m_listCustomer.size() > 1; });
}

// Without a room object, the hire flags kept here are counted instead.
int TransactionOffice::TotalEmployeeActive() const {
    return m_room ? m_room->GetTotalEmployeeActive()
                  : static_cast<int>(std::count(m_arrEmployeeIsActive.begin(),
                                                m_arrEmployeeIsActive.end(), true));
}

// ---- formulas -----------------------------------------------------------------------------------

float TransactionOffice::GetTimeTransacition() const {
    return RoomCycleTime(
        m_timeTransaction, m_room,
        TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Customers_Serving_Speed));
}

BigNumber TransactionOffice::GetMoneyTransaction(bool isSet) {
    return m_income.Get(isSet, m_room);
}

// The research value is a fraction of the base rate: a base of 20 with a value of 0.5 gives 20 +
// 0.5 * 20 = 30.
float TransactionOffice::GetRateSendStuff() const {
    return m_baseRateSendStuff +
           TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Customers_Special_Rate) *
               m_baseRateSendStuff;
}

std::vector<std::string> TransactionOffice::StatusValues(ROOM_TYPE) {
    BigNumber money = GetMoneyTransaction(true);
    return {money.To3LengthString(), StatusText::Rounded2(GetTimeTransacition()) + "s"};
}

// ---- special items ------------------------------------------------------------------------------

void TransactionOffice::SendStuff() {
    bool objects = RoomOpen(ROOM_TYPE::ObjectEvaluation);
    bool files = RoomOpen(ROOM_TYPE::FileAssessment);
    int destination;
    // Destination 1 is ObjectEvaluation and 0 is FileAssessment. With both open, a roll below 35
    // picks 1 and the rest pick 0; with one open, that one gets the item; with neither, nothing is
    // sent.
    if (objects && files)
        destination = plat::Random::Range(0, 100) < 35 ? 1 : 0;
    else if (objects)
        destination = 1;
    else if (files)
        destination = 0;
    else
        return;
    // Items already marked as taken still count towards the limit for as long as they remain in
    // the list.
    int waiting = static_cast<int>(
        std::count_if(m_listStuffSend.begin(), m_listStuffSend.end(),
                      [&](const Stuff* s) { return s && s->m_idRoom == destination; }));
    if (waiting < m_arrMaxStuff[destination]) {
        SpawnStuff(destination);
        ++m_itemsLeft;
    }
}

void TransactionOffice::SpawnStuff(int idStuff) {
    plat::GameObject* obj = plat::ObjectPool::Spawn("ObjStuff", plat::Vec3());
    Stuff* stuff = obj ? obj->GetComponent<Stuff>() : nullptr;
    if (!stuff) return;
    stuff->OnStartShowOnCustomerRoom(idStuff, m_rateAccept[idStuff == 1 ? 1 : 0]);
    // The item joins the list before sorting so that it gets a place on the shelf, and the event
    // comes last so that listeners find it listed and placed.
    m_listStuffSend.push_back(stuff);
    SortTransform();
    EventManager::TriggerEvent(GameEvents::SendStuff);
}

// Lays the whole list out again. Files use slots 0 to 2 and objects slots 3 to 8, and a full layer
// starts another one higher up. Three layers are shown, so 9 files and 18 objects are visible and
// the rest wait inactive. The tenth file starts layer 3 and is hidden; when the list gets shorter,
// the next sort shows it.
void TransactionOffice::SortTransform() {
    plat::Vec3 fileOffset, objectOffset;
    int i = 0, k = 3, fileRows = 0, objectRows = 0;
    auto place = [&](Stuff* s, int slot, const plat::Vec3& offset, bool shown) {
        if (plat::Transform* p = At(m_arrPosStuff, slot)) {
            s->transform()->SetPosition(p->position() + offset);
            s->transform()->SetLocalEulerAngles(p->localEulerAngles());
        }
        s->gameObject()->SetActive(shown);
    };
    for (Stuff* s : m_listStuffSend) {
        if (!s) continue;
        if (s->m_idRoom == 0) {
            if (i > 2) {
                fileOffset = fileOffset + plat::Vec3::up() * 0.065f;
                i = 0;
                ++fileRows;
            }
            place(s, i, fileOffset, fileRows < 3);
            ++i;
        } else {
            if (k > 8) {
                objectOffset = objectOffset + plat::Vec3::up() * 0.15f;
                k = 3;
                ++objectRows;
            }
            place(s, k, objectOffset, objectRows < 3);
            ++k;
        }
    }
}

// A closed destination counts as empty. Otherwise only items not yet taken matter, whether or not
// they are visible on the shelf.
bool TransactionOffice::CheckEmptyStuff(int idRoom) const {
    ROOM_TYPE type = idRoom == 1 ? ROOM_TYPE::ObjectEvaluation : ROOM_TYPE::FileAssessment;
    int wanted = idRoom == 1 ? 1 : 0;
    if (!RoomOpen(type)) return true;
    return std::none_of(m_listStuffSend.begin(), m_listStuffSend.end(),
                        [&](const Stuff* s) { return s && s->m_idRoom == wanted && !s->m_isGet; });
}

// Hands out the first item in list order that is meant for this room and not yet taken. The item
// is marked but stays in m_listStuffSend, so the mark is what keeps it from being handed out
// twice.
Stuff* TransactionOffice::GetStuff(int idRoom) {
    for (Stuff* s : m_listStuffSend)
        if (s && s->m_idRoom == idRoom && !s->m_isGet) {
            s->m_isGet = true;
            ++m_itemsTaken;
            return s;
        }
    return nullptr;
}

Stuff* TransactionOffice::GetObjStuff() {
    bool files = RoomOpen(ROOM_TYPE::FileAssessment);
    bool objects = RoomOpen(ROOM_TYPE::ObjectEvaluation);
    // Unless both rooms are open, the choice is fixed by kind: objects if that room is open,
    // otherwise files. With both open, the first untaken item of either kind is used.
    if (!files || !objects) return GetStuff(objects ? 1 : 0);
    for (Stuff* s : m_listStuffSend)
        if (s && !s->m_isGet) {
            s->m_isGet = true;
            ++m_itemsTaken;
            return s;
        }
    return GetStuff(0);
}

// ---- staff --------------------------------------------------------------------------------------

void TransactionOffice::OnHireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Customers_Officer) OnHireEmployee(id);
}

void TransactionOffice::OnFireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Customers_Officer) OnFireEmployee(id);
}

// The flag is set even outside working hours, when nothing else happens; StartSpawnStaff reads it
// at the next start. During work the teller is made active before customers are moved, because
// GetId passes over inactive staff.
void TransactionOffice::OnHireEmployee(int id) {
    if (id < 0 || id >= static_cast<int>(m_arrEmployeeIsActive.size())) return;
    m_arrEmployeeIsActive[id] = true;
    if (!m_isWorking) return;
    OnLed(id);
    EventManager::TriggerEvent(GameEvents::OfficeAddStaff);
    if (AIStaff* staff = At(m_listStaff, id)) {
        staff->m_idStaff = id;
        staff->OnStartMove(m_posStaffStartPoint, At(m_listSlotStaff, id), m_WcPos, true);
        staff->gameObject()->SetActive(true);
        StartCoroutine(CoStaffFirstIn(id));
    }
    m_arrCustommerWaitCounter[id].m_listCustomer.clear();
    for (int c = 0; c < static_cast<int>(m_arrCustommerWaitCounter.size()); ++c) {
        if (c == id) continue;
        // A copy: re-assignment moves customers between the lists.
        std::vector<AICustomer*> list = m_arrCustommerWaitCounter[c].m_listCustomer;
        // Only customers still walking to a queue place or a chair choose again; those already
        // standing keep their place. Going from the back asks the last in line first.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->m_movingToQueueSlot || (*it)->m_movingToChair) (*it)->ChangeIDSlot();
    }
}

// Puts a new teller at the starting position and then sends them to work. The navigation agent is
// off during the jump so that it does not steer against the directly set position, and the frame
// waits keep the steps apart.
plat::Routine TransactionOffice::CoStaffFirstIn(int id) {
    AIStaff* staff = At(m_listStaff, id);
    if (!staff) co_return;
    if (staff->m_navmeshAgent) staff->m_navmeshAgent->SetEnabled(false);
    co_await plat::EndOfFrame();
    if (m_posStaffStart) staff->transform()->SetPosition(m_posStaffStart->position());
    co_await plat::EndOfFrame();
    if (staff->m_navmeshAgent) staff->m_navmeshAgent->SetEnabled(true);
    co_await plat::EndOfFrame();
    staff->MoveToWork();
}

void TransactionOffice::OnFireEmployee(int id) {
    if (id < 0 || id >= static_cast<int>(m_arrEmployeeIsActive.size())) return;
    // Cleared before the queue is moved, so GetId no longer offers this counter to the customers
    // leaving it.
    m_arrEmployeeIsActive[id] = false;
    if (m_isWorking) {
        OnLed(id);
        if (AIStaff* staff = At(m_listStaff, id)) {
            staff->StopAllCoroutines();
            staff->MoveOutbank();
        }
        // Unlike hiring, this moves the whole queue, standing customers included. It works on a
        // copy because the moves change the list itself.
        std::vector<AICustomer*> list = m_arrCustommerWaitCounter[id].m_listCustomer;
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->ChangeIDSlot();
    }
    // Outside the working check, so a dismissal at night is recorded in the room too.
    if (m_room) m_room->SetHireEmployees(Employees_Type::Customers_Officer, id, false);
}

// ---- LEDs ---------------------------------------------------------------------------------------

void TransactionOffice::OnLed(int id) {
    if (id < 0 || id >= static_cast<int>(m_listChairLed.size())) return;
    for (ChairLED* led : m_listChairLed[id].m_listChairLed)
        if (led && led->gameObject()->activeInHierarchy()) led->TurnOn();
}

void TransactionOffice::OffLed(int id) {
    if (id < 0 || id >= static_cast<int>(m_listChairLed.size())) return;
    for (ChairLED* led : m_listChairLed[id].m_listChairLed)
        if (led && led->gameObject()->activeInHierarchy()) led->TurnOff();
}

// Hides the first two pieces, then shows the one for the level: piece 0 at level 4, piece 1 from
// level 5 on, and neither below 4. If piece 0 is missing, nothing is changed.
void TransactionOffice::SetupLED(int level, int id) {
    if (id < 0 || id >= static_cast<int>(m_listChairLed.size())) return;
    auto& pieces = m_listChairLed[id].m_listChairLed;
    if (pieces.empty() || !pieces[0]) return;
    for (int p = 0; p < 2 && p < static_cast<int>(pieces.size()); ++p)
        if (pieces[p]) pieces[p]->gameObject()->SetActive(false);
    int show = level == 4 ? 0 : (level >= 5 ? 1 : -1);
    if (show >= 0 && show < static_cast<int>(pieces.size()) && pieces[show])
        pieces[show]->gameObject()->SetActive(true);
}

// A sofa has three chairs in a row, so sofa 2 activates chairs 6, 7 and 8. Numbers past the end
// are left out.
void TransactionOffice::SetChairActive(int id) {
    for (int c = 3 * id; c < 3 * id + 3; ++c)
        if (c >= 0 && c < static_cast<int>(m_arrChairIsActive.size())) m_arrChairIsActive[c] = true;
}

// ---- upgrades -----------------------------------------------------------------------------------

void TransactionOffice::AddValue(mh::UpgradeObject* obj, int index) {
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

// Applies one reached level. Without an upgrade object the id falls back to 0 and no income is
// added.
void TransactionOffice::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    const int id = obj ? obj->m_id : 0;
    switch (name) {
        case UPGRADE_NAME::Customers_TheCounter:
            SetupLED(level, id);
            // Level 1 of a counter opens its teller for hiring but adds no income; the counter
            // adds income from level 2 on.
            if (level == 1 && m_room)
                m_room->SetCanHireEmployees(Employees_Type::Customers_Officer, id, true);
            if (level >= 2) AddValue(obj, level);
            break;
        case UPGRADE_NAME::Customers_Sofa:
            SetChairActive(id);
            AddValue(obj, level);
            break;
        case UPGRADE_NAME::Customers_ATM:
            if (id >= 0 && id < static_cast<int>(m_arrAtmIsActive.size()))
                m_arrAtmIsActive[id] = true;
            AddValue(obj, level);
            break;
        case UPGRADE_NAME::Customers_Decor:
        case UPGRADE_NAME::Customers_Cabin:
            AddValue(obj, level);
            break;
        default:
            break;
    }
}

// Loaded levels are numbered one higher than those in ApplyLevel: a loaded level 2 matches level 1
// there, the point at which hiring opens. So 2 means bought, and a loaded 5 shows the lights of
// level 4.
void TransactionOffice::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (name != UPGRADE_NAME::Customers_TheCounter) return;
    const int id = obj ? obj->m_id : 0;
    // The lights of the loaded level, also for a counter never bought.
    SetupLED(level - 1, id);
    if (!m_room) return;
    const bool bought = level >= 2;
    m_room->SetCanHireEmployees(Employees_Type::Customers_Officer, id, bought);
    // A bought counter takes its hire flag from the room's record, which StartSpawnStaff and
    // CoBringInHiredStaff then use to decide who comes in.
    if (bought && id >= 0 && id < static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive[id] = m_room->CheckIsHire(Employees_Type::Customers_Officer, id);
}

// ---- scene check --------------------------------------------------------------------------------

std::vector<std::string> TransactionOffice::CheckScene() const {
    std::vector<std::string> problems;
    const size_t counters = m_listStaff.size();
    auto expect = [&](size_t have, const char* what) {
        if (have < counters)
            problems.push_back(std::string("teller room: ") + std::to_string(counters) +
                               " counters but " + std::to_string(have) + " " + what);
    };
    expect(m_CustomerListSlot.size(), "counter slots");
    expect(m_listQueuePoint.size(), "queue points");
    expect(m_listSlotStaff.size(), "desks");
    if (!m_CustomerStartPoint || !m_CustomerQueuePoint || !m_CustomerOutPoint)
        problems.push_back("teller room: customer start, entrance or exit missing");
    // SetChairActive works in groups of three, so a count such as 7 would leave the last sofa with
    // a single chair.
    if (m_listChairPoint.size() % 3 != 0)
        problems.push_back("teller room: chairs come three to a sofa");
    return problems;
}

}  // namespace mh
