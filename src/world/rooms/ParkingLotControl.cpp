/*
 * Runs the parking lot through day and night: brings vehicles to the barrier, counts the spaces,
 * passes their customers to the transaction office and sends a vehicle off once its group is done.
 * A car is spawned into m_listCarMoveIn, goes through OpenBarrier and CoOpenBarrier, and later
 * SpawnCarOut frees its space. m_curNumCar and m_maxSlot are shared by all these paths, and each
 * change to them is followed by a text update. While IngameEventManager::m_Playing is set, walkers
 * replace the cars; m_SkipParking leaves out the lot altogether. StartGame and NightTime switch
 * between the two halves of the day.
 */
#include "rooms/ParkingLotControl.h"

#include <algorithm>
#include <cmath>

#include "characters/AICarCustomer.h"
#include "characters/AICustomer.h"
#include "characters/AIParkingStaff.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "platform/Log.h"
#include "platform/NavigationSystem.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "platform/WorldDisplay.h"
#include "rooms/Room.h"
#include "rooms/SceneProps.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "ui/FillSprite.h"
#include "ui/GameAppearSteps.h"

namespace mh {

// Accepts angles within 5 degrees of 1, that is from -4 to 6, and copes with angles given as 0 to
// 360. For 359, fmod gives 358, which becomes -2 and counts as down; for 270 it gives 269, which
// becomes -91 and does not. fmod keeps its result within one turn of zero, so a single correction
// either way is enough.
bool BarrierArmDown(float zDegrees) {
    float z = std::fmod(zDegrees - 1.0f, 360.0f);
    if (z > 180) z -= 360;
    if (z < -180) z += 360;
    return std::fabs(z) <= 5.0f;
}

ParkingLotControl* ParkingLotControl::Instance() {
    return plat::SceneSingleton<ParkingLotControl>::GetOrCreate("ParkingLotControl");
}

ParkingLotControl* ParkingLotControl::Find() {
    return plat::SceneSingleton<ParkingLotControl>::Get();
}

void ParkingLotControl::Awake() {
    JoinAsController(this, ControllerKind::ParkingLotControl, GameAppearStep::ParkingLotControl);
}

void ParkingLotControl::GameAppear() {
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::ParkingLot) : nullptr;
    // The office reaches the lot through this pointer, and OnDestroy takes it back. Find is used
    // so that an office is not created just for the link.
    if (TransactionOffice* office = TransactionOffice::Find()) office->m_arrivals = this;
}

std::vector<std::string> ParkingLotControl::CheckScene() const {
    std::vector<std::string> problems;
    if (m_SkipParking) return problems;  // customers walk in: no way points used
    const std::pair<const char*, plat::Transform*> points[] = {{"m_posQueue", m_posQueue},
                                                               {"m_posInLot", m_posInLot},
                                                               {"m_posOutLot", m_posOutLot},
                                                               {"m_posOutQueue", m_posOutQueue}};
    for (const auto& [name, t] : points)
        if (!t) problems.push_back(std::string("parking lot: no ") + name);
    const int streets = static_cast<int>(m_listPosStartCustomerCar.size());
    // CoTraffic needs a start and a different target, and ends at once with fewer than two points.
    if (streets < 2) problems.push_back("parking lot: fewer than 2 street points");
    for (int i = 0; i < streets; ++i)
        if (!m_listPosStartCustomerCar[i])
            problems.push_back("parking lot: street point " + std::to_string(i) + " is missing");
    for (size_t i = 0; i < m_Gates.size(); ++i)
        if (!m_Gates[i])
            problems.push_back("parking lot: gate " + std::to_string(i) + " is missing");
    return problems;
}

void ParkingLotControl::Start() {
    LogSceneProblems(CheckScene(), *this);
    // Done before the listeners are added, so the room and the office link are looked up before a
    // day or night event can arrive.
    GameAppear();
    EventManager::StartListening(GameEvents::StartMoveWorking, this, [this] { StartGame(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
    // A scene shown during the day has its traffic without waiting a day.
    if (IsDay()) StartCoroutine(CoTraffic(true));
}

// With no GameManager it counts as day.
bool ParkingLotControl::IsDay() const {
    GameManager* gm = GameManager::Instance();
    return !gm || gm->m_isDay;
}

void ParkingLotControl::OnDestroy() {
    if (TransactionOffice* office = TransactionOffice::Find())
        if (office->m_arrivals == this) office->m_arrivals = nullptr;
    plat::SceneSingleton<ParkingLotControl>::Withdraw(this);
}

bool ParkingLotControl::IsWorld4() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->m_idScene == 4;
}

// Gives null for an index out of range. Callers count on that: with no street points, n - 1 is -1.
plat::Transform* ParkingLotControl::Street(int index) const {
    if (index < 0 || index >= static_cast<int>(m_listPosStartCustomerCar.size())) return nullptr;
    return m_listPosStartCustomerCar[index];
}

// ---- the day ------------------------------------------------------------------------------------

void ParkingLotControl::StartGame() {
    // The lists are emptied without telling the vehicles in them. A late call from yesterday does
    // no harm to the counts, because RemoveFromQueue and RemoveCustomerParking first look for
    // their entry and stop when it is gone.
    m_listCarMoveIn.clear();
    m_pendingCarsIn = 0;
    m_listHumanMove.clear();
    m_listCustomerInBank.clear();
    m_listCustomerOncar.clear();
    if (m_iconNoEnterSign) m_iconNoEnterSign->SetActive(false);
    // The texts must be active before UpdateTextPakingLot, which returns early when the first one
    // is hidden.
    for (plat::TextMesh* t : m_arrText)
        if (t) t->gameObject()->SetActive(true);
    // Must come before CoTraffic(true), whose loop runs only while this is false.
    m_isNight = false;
    m_curNumCar = 0;
    UpdateTextPakingLot();
    StartCoroutine(CoTraffic(true));
    // A hired attendant walks in anew.
    if (m_parkingStaff) {
        // Switching off first matters: an attendant that is already active would not be enabled
        // anew by SetActive(true) alone.
        m_parkingStaff->gameObject()->SetActive(false);
        m_parkingStaff->gameObject()->SetActive(m_isActiveEmployee);
    }
    OpenGate(true);
}

void ParkingLotControl::OpenGate(bool isOpen) {
    for (DoorControl* gate : m_Gates) {
        if (!gate) continue;
        if (isOpen)
            gate->Open(DoorControl::kAutoSwing);
        else
            gate->Close(DoorControl::kAutoSwing);
    }
}

void ParkingLotControl::NightTime() {
    if (m_iconNoEnterSign) m_iconNoEnterSign->SetActive(true);
    for (plat::TextMesh* t : m_arrText)
        if (t) t->gameObject()->SetActive(false);
    // Set before the traffic coroutine starts, as its night loop runs only while this is true. A
    // car already waiting in CoOpenBarrier also sees it and is turned away.
    m_isNight = true;
    m_pendingCarsIn = 0;  // arrivals still waiting to drive up stay away
    if (m_isActiveEmployee && m_parkingStaff) m_parkingStaff->MoveOutbank();
    // CoTraffic checks for a running event only in its day mode, so the night call is guarded
    // here.
    if (!IngameEventManager::m_Playing) StartCoroutine(CoTraffic(false));
    // Everything queued goes back to the street, the last first.
    if (IngameEventManager::m_Playing) {
        for (auto it = m_listHumanMove.rbegin(); it != m_listHumanMove.rend(); ++it)
            if (*it) (*it)->MoveToStart();
        m_listHumanMove.clear();
    } else {
        for (auto it = m_listCarMoveIn.rbegin(); it != m_listCarMoveIn.rend(); ++it)
            if (*it) (*it)->MoveToStart();
        m_listCarMoveIn.clear();
    }
    OpenGate(false);
}

void ParkingLotControl::UpdateTextPakingLot() {
    plat::TextMesh* used = m_arrText.empty() ? nullptr : m_arrText[0];
    if (!used || !used->gameObject()->activeSelf()) return;
    // Picks the colour: entry 0 while there is space, entry 1 when full. The test is >= because
    // firing the attendant can push the capacity below the number of cars inside.
    const std::size_t full = m_curNumCar >= m_maxSlot ? 1 : 0;
    const plat::Color c = full < m_colorText.size() ? m_colorText[full] : plat::Color{};
    used->text = StatusText::TwoDigits(m_curNumCar);
    used->color = c;
    if (plat::TextMesh* cap = m_arrText.size() > 1 ? m_arrText[1] : nullptr) {
        cap->text = StatusText::TwoDigits(m_maxSlot);
        cap->color = c;
    }
}

// ---- arrivals and the barrier ------------------------------------------------------------------

void ParkingLotControl::SpawnCustomerCarMoveIn() {
    if (m_SkipParking) {
        // No vehicle is made in this mode; the customers come in directly. The groups still inside
        // limit the arrivals, and because equality is let through, the list can reach
        // kMaxPendingWalkIn + 1.
        if (static_cast<int>(m_listCustomerOncar.size()) <= kMaxPendingWalkIn) SpawnCustomerOncar();
        return;
    }
    const int n = static_cast<int>(m_listPosStartCustomerCar.size());
    if (IngameEventManager::m_Playing) {
        if (static_cast<int>(m_listHumanMove.size()) > kMaxQueuedWalkers || n == 0) return;
        plat::Transform* from = Street(plat::Random::Range(0, n));
        plat::GameObject* obj =
            from ? plat::ObjectPool::Spawn("HumanMove", from->position(), from->rotation())
                 : nullptr;
        auto* walker = obj ? obj->GetComponent<AIHumanMoveOutSide>() : nullptr;
        if (!walker) return;
        walker->MoveToQueue(from, m_posQueue, m_posInLot, m_posOutQueue);
        walker->m_streetOut = Street(n - 1);
        m_listHumanMove.push_back(walker);
        return;
    }
    // Cars still waiting for a clear street count as queued, so a blocked street cannot pile up
    // arrivals without end. The test is strict, so the sum can reach kMaxQueuedCars + 1.
    if (static_cast<int>(m_listCarMoveIn.size()) + m_pendingCarsIn > kMaxQueuedCars) return;
    if (!SpawnArrivingCar()) ++m_pendingCarsIn;
}

// Returns false only when the place is occupied and the call should be repeated. True means the
// arrival is settled, either with a car on its way or by dropping it.
bool ParkingLotControl::SpawnArrivingCar() {
    const int n = static_cast<int>(m_listPosStartCustomerCar.size());
    // World 4 draws from the street points after the first, when there are any; elsewhere cars
    // come from point 0. The draw is repeated on each attempt, so in world 4 a blocked arrival may
    // succeed from another point.
    plat::Transform* start = IsWorld4() && n > 1 ? Street(plat::Random::Range(1, n)) : Street(0);
    if (!start) return true;  // nowhere to come from: dropped
    const plat::Vec3 at = StartPosition(start);
    // A car that would stand on another waits for the street to clear.
    if (!AICarCustomer::RoomAt(at)) return false;
    plat::GameObject* obj = plat::ObjectPool::Spawn("CarCustomer", at, start->rotation());
    AICarCustomer* car = obj ? obj->GetComponent<AICarCustomer>() : nullptr;
    if (!car) return true;
    car->MoveToQueue(start, m_posQueue, m_posInLot, m_posOutQueue);
    // Turned away, it drives on past the barrier to the last street point
    // rather than back against the queue.
    car->m_streetOut = Street(n - 1);
    m_listCarMoveIn.push_back(car);
    return true;
}

void ParkingLotControl::Update() {
    // The spawn call comes last in the condition because it has effects: it must not run at night
    // or with nothing pending. One arrival and one departure at most are settled per frame.
    if (m_pendingCarsIn > 0 && !m_isNight && SpawnArrivingCar()) --m_pendingCarsIn;
    if (m_pendingCarsOut > 0 && SpawnLeavingCar()) --m_pendingCarsOut;
}

plat::Vec3 ParkingLotControl::StartPosition(plat::Transform* street) const {
    plat::Vec3 p = street->position();
    if (!IsWorld4()) return p;
    // The caravan spreads around its street point; a shifted point off the
    // mesh would leave the camel standing (and queued) for good, so it is
    // moved onto the mesh, or the street point itself is taken.
    plat::Vec3 shifted = p + plat::Vec3{plat::Random::Range(-1.0f, 1.0f) * kWorld4Spread, 0,
                                        plat::Random::Range(-1.0f, 1.0f) * kWorld4Spread};
    plat::NavHit hit;
    if (plat::NavigationSystem::Get().SamplePosition(shifted, kWorld4Spread, plat::kNavAllAreas,
                                                     hit))
        return hit.position;
    return p;
}

void ParkingLotControl::OpenBarrier(AICarCustomer* car) {
    if (!car) return;
    // A car let in stays in the queue until CoOpenBarrier is finished with it, while one turned
    // away leaves the list at once.
    if (m_curNumCar < m_maxSlot && !m_isNight) {
        StartCoroutine(CoOpenBarrier(car));
        return;
    }
    car->MoveOutQueue();
    RemoveFromQueue(car);
}

void ParkingLotControl::OpenBarrier(AIHumanMoveOutSide* walker) {
    if (!walker) return;
    if (m_curNumCar >= m_maxSlot || m_isNight) {
        walker->MoveOutQueue();
    } else {
        // A walker needs no barrier, so its space is taken immediately. It raises m_carsParked
        // just as a car does.
        walker->MoveToSlot();
        ++m_curNumCar;
        ++m_carsParked;
        UpdateTextPakingLot();
    }
    std::erase(m_listHumanMove, walker);
}

bool ParkingLotControl::BarrierDown() const {
    // A lot without a barrier counts as having it down, so CoOpenBarrier does not wait forever.
    return !m_barrier || BarrierArmDown(m_barrier->localEulerAngles().z);
}

plat::Routine ParkingLotControl::CoOpenBarrier(AICarCustomer* car) {
    // Waits for the arm to come down from the previous car before this one starts its turn.
    co_await plat::WaitUntil([this] { return BarrierDown(); });
    plat::Vec3 above =
        (m_barrier ? m_barrier->position() : car->transform()->position()) + plat::Vec3{0, 2.5f, 0};
    if (plat::GameObject* bar = plat::ObjectPool::Spawn("FillSprite", above))
        if (FillSprite* fill = bar->GetComponent<FillSprite>()) fill->Fill(m_time);
    co_await plat::WaitForSeconds(m_time);
    // Checked again because the space seen in OpenBarrier was not reserved: during the waits night
    // may have fallen, or another vehicle or customer may have taken the last place.
    if (m_isNight || m_curNumCar >= m_maxSlot) {
        car->MoveOutQueue();
    } else {
        // The arm takes a third of m_time to rise, and the car is held for just as long. With
        // m_time at 3, the bar fills for 3 s, the arm rises for 1 s, the car moves, and 0.75 s
        // later the arm goes down again over 1 s.
        if (m_barrier) plat::Tweens::LocalRotate(m_barrier, {0, 0, -90}, m_time / 3);
        co_await plat::WaitForSeconds(m_time / 3);
        car->MoveToSlot();
        ++m_curNumCar;
        ++m_carsParked;
        UpdateTextPakingLot();
        co_await plat::WaitForSeconds(0.75f);
        if (m_barrier) plat::Tweens::LocalRotate(m_barrier, {0, 0, 0}, m_time / 3);
    }
    // Comes last on both paths, since it is what hands m_canSkipCast to a following car.
    RemoveFromQueue(car);
}

void ParkingLotControl::RemoveFromQueue(AICarCustomer* car) {
    auto it = std::find(m_listCarMoveIn.begin(), m_listCarMoveIn.end(), car);
    // When night or morning has already emptied the queue, the car is not found and no other car
    // is given the flag.
    if (it == m_listCarMoveIn.end()) return;
    m_listCarMoveIn.erase(it);
    // Cars from a single street point stand in list order, so the front one is next. In world 4
    // they come from several points, and the nearest has to be searched for.
    if (IsWorld4())
        CarSkipCast();
    else if (!m_listCarMoveIn.empty() && m_listCarMoveIn.front())
        m_listCarMoveIn.front()->m_canSkipCast = true;
}

void ParkingLotControl::CarSkipCast() {
    if (!m_posQueue) return;
    AICarCustomer* best = nullptr;
    // A car 100 units or more from the queue point is not considered. The comparison is strict, so
    // at equal distance the earlier in the list wins.
    float bound = 100;
    for (AICarCustomer* c : m_listCarMoveIn) {
        if (!c) continue;
        float d = plat::Vec3::Distance(c->transform()->position(), m_posQueue->position());
        if (d < bound) {
            bound = d;
            best = c;
        }
    }
    if (best) best->m_canSkipCast = true;
}

plat::Routine ParkingLotControl::CoTraffic(bool day) {
    if (day && IngameEventManager::m_Playing) co_return;
    const int n = static_cast<int>(m_listPosStartCustomerCar.size());
    if (n < 2) co_return;
    // The condition is tested again after each wait, so when the day changes the coroutine ends
    // without spawning another car.
    while (day ? IsDay() && !m_isNight : m_isNight) {
        // From any street point to another one from index 1 on.
        int start = plat::Random::Range(0, n);
        int target = plat::Random::Range(1, n);
        while (target == start) {
            // The target is redrawn once per frame until it differs from the start, without
            // holding up the frame.
            co_await plat::NextFrame();
            if (n == 2) start = 0;  // only 1 is a target: start from 0
            target = plat::Random::Range(1, n);
        }
        plat::Transform* from = Street(start);
        if (plat::GameObject* obj =
                from ? plat::ObjectPool::Spawn("CarNight", from->position()) : nullptr)
            if (AICarMoveNight* car = obj->GetComponent<AICarMoveNight>())
                car->StartMove(Street(target));
        // Day traffic is half as dense as night traffic, from the same setting.
        co_await plat::WaitForSeconds(day ? m_timeSpawnCarNight * 2 : m_timeSpawnCarNight);
    }
}

// ---- customers ----------------------------------------------------------------------------------

int ParkingLotControl::CustomersPerCar(int roll) const {
    // v is the mean number of customers in hundredths: the whole hundreds always come, and the
    // rest is the chance of one more. With a rate of 30 and a research value of 0.5, v is 180, so
    // n starts at 1 with 80 left over; a roll of 79 gives 2 customers, a roll of 80 gives 1.
    float v = 100.0f + static_cast<float>(m_rateSpawnCustomer) +
              100.0f * TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_NumberCustomers);
    int n = static_cast<int>(std::floor(v / 100.0f));
    if (v - 100.0f * static_cast<float>(n) > static_cast<float>(roll)) ++n;
    return n;
}

void ParkingLotControl::SpawnCustomerOncar(AICarCustomer* /*car*/) {
    // The check has an effect of its own: when the office is not working, it has already freed the
    // space and sent the vehicle off before returning null.
    TransactionOffice* office = TakesCustomersIn();
    if (!office) return;
    const int n = CustomersPerCar(plat::Random::Range(0, 101));
    office->SpawnCustomer(n, "Customer");
    RecordCustomers(n);
}

void ParkingLotControl::SpawnCustomerOnWalker(AIHumanMoveOutSide* walker) {
    TransactionOffice* office = TakesCustomersIn();
    if (!office) return;
    // With a changed skin, or no walker to take a position from, the office itself brings in the
    // customer.
    if (m_evenChangeSkin || !walker) {
        office->SpawnCustomer(1, "CustomerEvent");
    } else {
        // The walker walks on into the bank as a customer in the first look.
        const plat::Transform* at = walker->transform();
        plat::GameObject* obj = plat::ObjectPool::Spawn("Customer", at->position(), at->rotation());
        if (AICustomer* c = obj ? obj->GetComponent<AICustomer>() : nullptr) {
            c->StartMoveToQueue();
            c->SetSkin(0, 0, 0, -1);
        }
    }
    RecordCustomers(1);
}

TransactionOffice* ParkingLotControl::TakesCustomersIn() {
    TransactionOffice* office = TransactionOffice::Find();
    if (office && office->m_isWorking) return office;
    // Nobody comes in: the vehicle frees its space and leaves again.
    if (!m_SkipParking) {
        // The count stops at 0 because the morning reset may have cleared it while a vehicle was
        // still parked.
        if (m_curNumCar > 0) --m_curNumCar;
        UpdateTextPakingLot();
        SpawnCustomerCarMoveOut();
    }
    return nullptr;
}

// Stores the size of the group so that SpawnCarOut can tell when its vehicle may go. Customers who
// walk in are stored too, since their list limits further arrivals, but they are not counted as
// having come by car.
void ParkingLotControl::RecordCustomers(int n) {
    m_listCustomerOncar.push_back(n);
    if (!m_SkipParking) m_customersByCar += n;
}

void ParkingLotControl::SpawnCarOut() {
    // Customers are counted off the oldest group, whichever vehicle they really came in. With
    // groups {2, 1}, the first call leaves {1, 1}; the second removes the front group and sends
    // one vehicle away.
    if (m_listCustomerOncar.empty()) return;
    if (--m_listCustomerOncar.front() > 0) return;
    m_listCustomerOncar.erase(m_listCustomerOncar.begin());
    if (m_SkipParking) return;
    // The space is free from this moment, even if the departing car still has to wait for the exit
    // to clear.
    if (m_curNumCar > 0) --m_curNumCar;
    UpdateTextPakingLot();
    SpawnCustomerCarMoveOut();
}

void ParkingLotControl::SpawnCustomerCarMoveOut() {
    const int n = static_cast<int>(m_listPosStartCustomerCar.size());
    if (!m_posOutLot || n == 0) return;
    if (IngameEventManager::m_Playing) {
        plat::GameObject* obj =
            plat::ObjectPool::Spawn("HumanMove", m_posOutLot->position(), m_posOutLot->rotation());
        if (auto* walker = obj ? obj->GetComponent<AIHumanMoveOutSide>() : nullptr)
            walker->MoveOutSlot(m_posOutLot, Street(plat::Random::Range(0, n)));
        return;
    }
    // A blocked exit only postpones the car; Update tries again each frame, at night as well.
    if (!SpawnLeavingCar()) ++m_pendingCarsOut;
}

bool ParkingLotControl::SpawnLeavingCar() {
    const int n = static_cast<int>(m_listPosStartCustomerCar.size());
    if (!m_posOutLot || n == 0) return true;
    // The car leaving waits while the lot's exit is taken.
    if (!AICarCustomer::RoomAt(m_posOutLot->position())) return false;
    // Elsewhere than in world 4, cars leave for any point but 0, where arrivals appear, unless it
    // is the only one. In world 4 they leave for one of the first two points.
    int index = IsWorld4() ? plat::Random::Range(0, std::min(n, 2))
                           : (n > 1 ? plat::Random::Range(1, n) : 0);
    plat::GameObject* obj =
        plat::ObjectPool::Spawn("CarCustomer", m_posOutLot->position(), m_posOutLot->rotation());
    if (AICarCustomer* car = obj ? obj->GetComponent<AICarCustomer>() : nullptr)
        car->MoveOutSlot(m_posOutLot, Street(index));
    return true;
}

// Takes a space for a single customer and remembers who holds it. Each success needs a later
// RemoveCustomerParking, or the space stays taken until StartGame resets the count.
bool ParkingLotControl::CheckCanParking(AICustomer* customer) {
    if (m_isNight || m_curNumCar >= m_maxSlot) return false;
    ++m_curNumCar;
    UpdateTextPakingLot();
    m_listCustomerInBank.push_back(customer);
    return true;
}

void ParkingLotControl::RemoveCustomerParking(AICustomer* customer) {
    // Only a customer that holds a place gives it back (one left over from
    // before the morning reset holds none).
    auto it = std::find(m_listCustomerInBank.begin(), m_listCustomerInBank.end(), customer);
    if (it == m_listCustomerInBank.end()) return;
    m_listCustomerInBank.erase(it);
    if (m_curNumCar > 0) --m_curNumCar;
    UpdateTextPakingLot();
}

// ---- attendant and capacity ---------------------------------------------------------------------

void ParkingLotControl::OnHire() {
    m_isActiveEmployee = true;
    // At night only the flag is set; StartGame then brings the attendant out in the morning.
    if (IsDay() && m_parkingStaff) m_parkingStaff->gameObject()->SetActive(true);
    // An attendant is worth one extra space, which OnFire takes away and RestoreLoaded adds again
    // for a saved hire.
    ++m_maxSlot;
    UpdateTextPakingLot();
}

void ParkingLotControl::OnFire() {
    m_isActiveEmployee = false;
    // At night there is nothing to send off, as NightTime has already done so.
    if (IsDay() && m_parkingStaff) m_parkingStaff->MoveOutbank();
    if (m_room) m_room->SetHireEmployees(Employees_Type::ParkingLot_Staff, 0, false);
    --m_maxSlot;
    UpdateTextPakingLot();
}

void ParkingLotControl::OnHireStaff(Employees_Type type, int) {
    if (type == Employees_Type::ParkingLot_Staff) OnHire();
}

void ParkingLotControl::OnFireStaff(Employees_Type type, int) {
    if (type == Employees_Type::ParkingLot_Staff) OnFire();
}

void ParkingLotControl::RestoreLoaded(UPGRADE_NAME name, int /*level*/, mh::UpgradeObject* obj) {
    // The attendant's place comes with the lot, at any level; a hired
    // attendant keeps one more space.
    if (name != UPGRADE_NAME::ParkingLot_Slot || !obj) return;
    if (!m_room) {
        GameManager* gm = GameManager::Instance();
        m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::ParkingLot) : nullptr;
    }
    if (m_room) {
        m_room->SetCanHireEmployees(Employees_Type::ParkingLot_Staff, 0, true);
        m_isActiveEmployee = m_room->CheckIsHire(Employees_Type::ParkingLot_Staff, 0);
    }
    // Adds to the present capacity, so a second call for the same load would count the attendant's
    // space twice.
    if (m_isActiveEmployee) ++m_maxSlot;
    UpdateTextPakingLot();
}

void ParkingLotControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (name != UPGRADE_NAME::ParkingLot_Slot || !obj) return;
    // The table holds the increase per level, not the total, and fractions are dropped. With 5
    // spaces and a value of 2.5 at this level, the lot grows to 7. Level 0 adds nothing.
    if (level > 0 && level < static_cast<int>(obj->m_BValueUpgrade.size()))
        m_maxSlot += static_cast<int>(std::floor(obj->m_BValueUpgrade[level].GetDoubleValue()));
    UpdateTextPakingLot();
}

std::vector<std::string> ParkingLotControl::StatusValues(ROOM_TYPE) {
    return {StatusText::TwoDigits(m_curNumCar) + "/" + StatusText::TwoDigits(m_maxSlot)};
}

}  // namespace mh
