/*
 * Drives the print room through a sheet-printing machine and a room controller that share the
 * forklifts. A print run is one coroutine that starts a child per sheet; the children count
 * landings, and the parent waits on that count before it ends. The controller holds hire flags,
 * slot flags and a single shift coroutine, so staff, gate and lasers follow whichever shift
 * started last. GameAppear has to come first: it fetches the room and sizes the flag lists, then
 * saved levels and hires refill them, and two frame ends later the shift starts from the clock.
 */
#include "rooms/MoneyPrint.h"

#include <algorithm>
#include <cmath>

#include "characters/AIForkLift.h"
#include "characters/AIGuard.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IntruderEvent.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "rooms/Room.h"
#include "rooms/SceneProps.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "ui/GameAppearSteps.h"

namespace mh {
namespace {

// Gives null both for an id outside the list and for an empty scene entry, so callers need a
// single test.
template <typename T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

constexpr float kForkLiftStagger = 3;  ///< s between the day's forklifts

}  // namespace

// ---- the machine --------------------------------------------------------------------------------

int MoneyFactory::SheetsPerLoad() const {
    // The negated tests also catch NaN, which fails each comparison, so a bad scale gives one
    // sheet instead of a meaningless cast.
    if (!(m_deltaScaleMoney > 0) || !(m_maxScaleMoney > 0)) return 1;
    const double ratio = static_cast<double>(m_maxScaleMoney) / m_deltaScaleMoney;
    // A full pile of 1 at 0.3 per sheet is 3.33, so 4 sheets. The small allowance makes 4.00005
    // count as 4, while 4.001 still gives 5.
    const int n = static_cast<int>(std::ceil(ratio - 1e-4));
    // A ratio below the allowance rounds up to 0, and a load of no sheets would never feed the
    // forklift.
    return std::max(n, 1);
}

float MoneyFactory::Cycle(float speed) const {
    switch (m_variant) {
        case PrintVariant::Press:
            // Speed 10 gives a 1 s cycle. Zero or negative speed falls back to 10 s, which avoids
            // the division.
            return speed > 0 ? 10 / speed : 10;
        case PrintVariant::Bands:
            // Research can raise the speed to 1 and past it.
            return std::max(1 - speed, kMinCycle);
        case PrintVariant::Roller:
            return 2;
    }
    // Reached just for a value outside the enumerators, which is timed like Roller.
    return 2;
}

// The gap is the cycle plus a short pause: Press at speed 10 waits 1.25 s, Roller 2.5 s.
float MoneyFactory::SheetInterval(float speed) const {
    return Cycle(speed) + (m_variant == PrintVariant::Roller ? 0.5f : 0.25f);
}

// Travel can outlast the interval, so sheets overlap. Press at speed 10 flies for about 3.67 s
// with a new sheet each 1.25 s, which puts up to three in the air and needs as many objects in
// m_listSheet to show them all.
float MoneyFactory::SheetTravel(float speed) const {
    const float t = Cycle(speed);
    switch (m_variant) {
        case PrintVariant::Press:
            return 19.0f / 6.0f * t + 0.5f;
        case PrintVariant::Bands:
            return 1.44f;
        case PrintVariant::Roller:
            return 14;
    }
    return t;
}

// Set m_ForkLiftActive before calling, because CoPrint takes its target from there. The old run is
// stopped before the active test, so a call on a disabled machine still ends it and leaves
// m_isWorking false.
void MoneyFactory::OnStartPrint() {
    StopPrint();
    if (!isActiveAndEnabled()) return;
    m_isWorking = true;
    StartCoroutine(CoPrint());
}

void MoneyFactory::StopPrint() {
    // This ends the run and its pending CoSheet children together. The counters can then be zeroed
    // without a late landing raising them again or feeding a forklift.
    StopAllCoroutines();
    m_isWorking = false;
    m_count = 0;
    m_landed = 0;
    ResetProps();
}

void MoneyFactory::Start() {
    // Six ids are read: a shorter list takes the default's remaining entries.
    for (int i = static_cast<int>(m_idsRoller.size()); i < kDrivenRolls; ++i)
        m_idsRoller.push_back(i);
    // Hides the sheet objects too, which matters because FlySheet takes an inactive object to be
    // free.
    ResetProps();
}

// Press and Bands turn all their rolls. Roller turns those named by the first six ids and ignores
// ids beyond them.
bool MoneyFactory::Driven(int roll) const {
    if (m_variant != PrintVariant::Roller) return true;
    for (int i = 0; i < kDrivenRolls && i < static_cast<int>(m_idsRoller.size()); ++i)
        if (m_idsRoller[i] == roll) return true;
    return false;
}

void MoneyFactory::ResetProps() {
    // The sheets in flight go back, the press head up and the LEDs off.
    for (plat::GameObject* sheet : m_listSheet)
        if (sheet) {
            // The flight is ended before the sheet is hidden; otherwise the tween would keep
            // moving an object that the next run may already have reused.
            plat::Tweens::Kill(sheet->transform());
            sheet->SetActive(false);
        }
    if (m_pressHead) {
        plat::Tweens::Kill(m_pressHead->transform());
        plat::Vec3 p = m_pressHead->transform()->localPosition();
        // Local height 0 is the head's rest position, the same one PressSheet returns it to.
        p.y = 0;
        m_pressHead->transform()->SetLocalPosition(p);
    }
    for (plat::GameObject* led : m_listLed)
        if (led) led->SetActive(false);
    m_rollSpeed = 0;
}

void MoneyFactory::Update() {
    const float dt = plat::Engine::Get().deltaTime();
    // The turn is multiplied on the right, so it is about the roll's own X axis, and scaling by dt
    // keeps the rate independent of the frame rate.
    for (size_t i = 0; i < m_listRoll.size(); ++i)
        if (plat::Transform* roll = m_listRoll[i];
            roll && m_rollSpeed != 0 && Driven(static_cast<int>(i)))
            roll->SetLocalRotation(roll->localRotation() *
                                   plat::Quat::Euler(m_rollSpeed * dt, 0, 0));
    if (!m_isWorking || m_listLed.empty()) return;
    m_blink += dt;
    // Even and odd LEDs alternate. At 0.3 s the quotient is 1, so the odd ones are lit; at 0.6 s
    // it is 2, so the even ones are.
    const bool on = static_cast<int>(m_blink / kLedBlink) % 2 == 0;
    for (size_t i = 0; i < m_listLed.size(); ++i)
        if (m_listLed[i]) m_listLed[i]->SetActive(on == (i % 2 == 0));
}

void MoneyFactory::PressSheet(float interval) {
    if (!m_pressHead) return;
    // Down and back up within the sheet's interval.
    plat::Transform* head = m_pressHead->transform();
    // Each way takes 40% of the interval: 1.25 s gives 0.5 s down, 0.5 s up and 0.25 s at rest
    // before the next sheet.
    const float half = std::max(interval * 0.4f, 0.05f);
    // Ends a stroke still under way, so two tweens don't pull the head in different directions.
    plat::Tweens::Kill(head);
    plat::Tweens::LocalMoveY(head, -kPressDrop, half)
        .OnComplete([h = plat::Ref<plat::GameObject>(m_pressHead), half] {
            if (h) plat::Tweens::LocalMoveY(h->transform(), 0, half);
        });
}

// Reuses the first inactive sheet object. Null means no start point, no forklift or no free
// object; CoSheet then waits and counts the landing without showing anything.
plat::GameObject* MoneyFactory::FlySheet(float travel, AIForkLift* target) {
    if (!m_sheetStart || !target) return nullptr;
    auto free = std::find_if(m_listSheet.begin(), m_listSheet.end(),
                             [](plat::GameObject* o) { return o && !o->activeSelf(); });
    if (free == m_listSheet.end()) return nullptr;
    plat::GameObject* sheet = *free;
    const plat::Vec3 from = m_sheetStart->position();
    // The end point is read once, at take-off, so the sheet does not follow a forklift that moves
    // during the flight.
    const plat::Vec3 to = (target->m_pile ? target->m_pile->transform()->position()
                                          : target->transform()->position()) +
                          plat::Vec3::up() * 0.4f;
    // Placed before it is shown, so it does not appear for a moment where its last flight ended.
    sheet->transform()->SetPosition(from);
    sheet->SetActive(true);
    // Up out of the machine, then a curve down onto the pile.
    const plat::Vec3 mid = (from + to) * 0.5f + plat::Vec3::up() * 1.2f;
    plat::Tweens::Path(sheet->transform(), {from, mid, to}, travel);
    return sheet;
}

// Speed, target and sheet count are read once at the start. Research finished during a run
// therefore changes the next load, not this one.
plat::Routine MoneyFactory::CoPrint() {
    MoneyPrint* room = MoneyPrint::Find();
    // Find is used so that printing does not create a room; without one, the speed is the room's
    // default of 10.
    const float speed = room ? room->GetPrintSpeed() : 10;
    AIForkLift* target = m_ForkLiftActive;
    const int sheets = SheetsPerLoad();
    m_count = 0;
    m_landed = 0;
    m_blink = 0;
    // Roller turns at a fixed 2 * 36 * 5 = 360 degrees a second. The others follow the speed, 360
    // at speed 10, and level off at 1440 from speed 40 up.
    m_rollSpeed = m_variant == PrintVariant::Roller ? 2 * kRollDegrees * 5
                                                    : kRollDegrees * std::min(speed, 40.0f);
    // Every sheet of the load is printed, however long the run.
    while (m_count < sheets) {
        ++m_count;
        PressSheet(SheetInterval(speed));
        StartCoroutine(CoSheet(SheetTravel(speed), target));
        // No pause follows the last sheet. Four Press sheets at speed 10 start at 0, 1.25, 2.5 and
        // 3.75 s, and the last lands at about 7.4 s.
        if (m_count < sheets) co_await plat::WaitForSeconds(SheetInterval(speed));
    }
    // The run stays open until the last landing, since ResetProps would hide sheets still in the
    // air. Unseen sheets count as well, so a short m_listSheet cannot hold this up.
    co_await plat::WaitUntil([this, sheets] { return m_landed >= sheets; });
    m_isWorking = false;
    ResetProps();
}

plat::Routine MoneyFactory::CoSheet(float travel, AIForkLift* target) {
    plat::GameObject* sheet = FlySheet(travel, target);
    // The wait is the same with or without a visible sheet, so the number of sheet objects does
    // not affect how fast a pile grows.
    co_await plat::WaitForSeconds(travel);
    if (sheet) {
        plat::Tweens::Kill(sheet->transform());
        sheet->SetActive(false);
    }
    ++m_landed;
    // The sheet feeds the forklift it was printed for, and only while that one is still loading.
    // If another has taken its place, neither pile grows.
    if (target && target == m_ForkLiftActive) target->AddMoney();
}

// ---- instance and lifecycle ---------------------------------------------------------------------

MoneyPrint* MoneyPrint::Instance() {
    return plat::SceneSingleton<MoneyPrint>::GetOrCreate("MoneyPrint");
}

MoneyPrint* MoneyPrint::Find() {
    return plat::SceneSingleton<MoneyPrint>::Get();
}

void MoneyPrint::Awake() {
    JoinAsController(this, ControllerKind::MoneyPrint, GameAppearStep::MoneyPrint);
    // A door set in the scene wins over the one found on m_gate. Doing this in Awake lets the
    // check in Start see the result.
    if (!m_Gate && m_gate) m_Gate = m_gate->GetComponent<DoorControl>();
}

void MoneyPrint::Start() {
    LogSceneProblems(CheckScene(), *this);
    // The morning event is ignored while the room is closed; the evening one below has no such
    // test.
    EventManager::StartListening(GameEvents::StartWorking, this, [this] {
        if (RoomOpen()) StartDay();
    });
    EventManager::StartListening(GameEvents::EndMoneyPrint, this, [this] { StartNight(); });
}

void MoneyPrint::OnDestroy() {
    plat::SceneSingleton<MoneyPrint>::Withdraw(this);
}

bool MoneyPrint::RoomOpen() const {
    // False until GameAppear or OnRoomBought has fetched the room, so hires before that just set
    // their flags.
    return m_room && m_room->m_isOpen;
}

void MoneyPrint::GameAppear() {
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint) : nullptr;
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        m_income.m_base = p->GetBaseStats(BaseStats::BaseIncome_PrintMoney);
        m_baseSecurity = p->GetBaseStats(BaseStats::BaseSecurityNight_ArmorVault).GetDoubleValue();
        const double back = p->GetBaseStats(BaseStats::BaseTimeForkLiftInVault).GetDoubleValue();
        // A zero or negative stat keeps the present stay in the vault instead of making it
        // instant.
        if (back > 0) m_timeMoveback = static_cast<float>(back);
    }
    // Security and base income restart from their base stats here, because ApplyLevel adds to
    // them; without the reset, replayed levels would be counted twice.
    m_Security = m_baseSecurity;
    m_income.m_cache = BigNumber();
    // Clears the hires and gives the list its full length, which RestoreLoaded relies on because
    // it skips ids beyond the end.
    m_arrForkLiftIsActive.assign(m_listForkLift.size(), false);
    // Unlike the hire flags, existing slot flags are kept; the resize adds free entries for slots
    // that have none.
    m_listSlotEmpty.resize(m_listSlot.size(), true);
    for (size_t i = 0; i < m_listForkLift.size(); ++i)
        if (AIForkLift* f = m_listForkLift[i]) {
            // The id is the index into both the forklift list and its hire flags.
            f->m_id = static_cast<int>(i);
            f->gameObject()->SetActive(false);
        }
    m_arrGuardIsActive.assign(m_listGuard.size(), false);
    for (AIGuard* g : m_listGuard)
        if (g) g->gameObject()->SetActive(false);
    m_isDay = false;
    if (IntruderEvent* night = m_IntruderEvent ? m_IntruderEvent : IntruderEvent::Find())
        night->GameAppear();
    StartCoroutine(CoStartIfDay());
}

plat::Routine MoneyPrint::CoStartIfDay() {
    // The saved levels and hire flags replay at the end of the appearance
    // frame; the shift starts after them.
    for (int i = 0; i < 2; ++i) co_await plat::EndOfFrame();
    if (RoomOpen()) OnUnlock();
}

void MoneyPrint::OnUnlock() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the room starts in the night state.
    const bool day = gm && IsPrintTime(gm->m_TimeCount);
    // Lasers and gate are put in place before the shift starts, so the shift's own timed moves
    // lead to a state already reached.
    EnableLaser(!day, 0);
    OpenGate(day, 0);
    if (day)
        StartDay();
    else
        StartNight();
}

void MoneyPrint::OpenGate(bool isOpen, float time) {
    if (!m_Gate) return;
    if (isOpen)
        m_Gate->Open(time);
    else
        m_Gate->Close(time);
}

bool MoneyPrint::GateOpen() const {
    if (!m_Gate) return false;
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.999 stands for about 5 degrees. The absolute value is needed because q and -q are the same
    // rotation.
    const plat::Quat a = m_Gate->transform()->localRotation(), b = m_Gate->m_rotStart;
    // More than a few degrees from the closed rotation.
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < 0.999f;
}

void MoneyPrint::EnableLaser(bool isEnable, float time) {
    for (plat::GameObject* l : m_listLaser) {
        if (!l) continue;
        plat::Transform* t = l->transform();
        // Ends a swing still running, so a shift change halfway does not leave two tweens driving
        // the same scale.
        plat::Tweens::Kill(t);
        // A rising beam must be active from the start, or its growth would not be seen.
        if (isEnable) l->SetActive(true);
        const float to = isEnable ? 1.0f : 0.0f;
        if (time <= 0) {
            plat::Vec3 s = t->localScale();
            s.x = to;
            t->SetLocalScale(s);
            l->SetActive(isEnable);
            continue;
        }
        plat::Tween tw = plat::Tweens::ScaleAxis(t, 0, to, time);
        // A beam that has fallen is hidden, so it shows nothing and blocks nothing.
        if (!isEnable)
            tw.OnComplete([beam = plat::Ref<plat::GameObject>(l)] {
                if (beam) beam->SetActive(false);
            });
    }
}

// Without the stop, a CoDay still sending out forklifts one by one would carry on after night had
// begun.
void MoneyPrint::RunShift(plat::Routine r) {
    // Either shift stops the other.
    if (m_shift) StopCoroutine(m_shift);
    m_shift = StartCoroutine(std::move(r));
}

void MoneyPrint::StartDay() {
    // Set before the routine runs, so a hire made during the opening starts work at once; CoDay
    // later skips a forklift that is already working.
    m_isDay = true;
    RunShift(CoDay());
}

void MoneyPrint::StartNight() {
    // Cleared first, so a hire from now on waits for the morning. The hire flags themselves stay
    // set, which is how the same staff return in the next CoDay.
    m_isDay = false;
    for (AIForkLift* f : m_listForkLift)
        if (f && f->gameObject()->activeSelf()) f->OnFire();
    // Only the hired guards on duty go home (a fired one has left already).
    for (size_t i = 0; i < m_listGuard.size(); ++i)
        if (AIGuard* g = m_listGuard[i];
            g && i < m_arrGuardIsActive.size() && m_arrGuardIsActive[i])
            g->EndShift();
    // Comes after the forklifts are called off, because CoNight waits for them to stop working.
    RunShift(CoNight());
}

plat::Routine MoneyPrint::CoDay() {
    EnableLaser(false, kLaserSwing);
    co_await plat::EndOfFrame();
    for (size_t i = 0; i < m_listGuard.size(); ++i)
        if (AIGuard* g = m_listGuard[i];
            g && i < m_arrGuardIsActive.size() && m_arrGuardIsActive[i]) {
            g->gameObject()->SetActive(true);
            g->StartWorking();
        }
    // As long as the lasers' fall, so the gate starts to move once the beams are down. This is a
    // separate number and does not follow kLaserSwing.
    co_await plat::WaitForSeconds(0.5f);
    OpenGate(true, kGateSwing);
    co_await plat::WaitForSeconds(kGateSwing);
    for (size_t i = 0; i < m_listForkLift.size(); ++i) {
        AIForkLift* f = m_listForkLift[i];
        // The flag is read when the forklift's turn comes, so one fired during the stagger is
        // passed over. A missing flag means not hired.
        if (!f || i >= m_arrForkLiftIsActive.size() || !m_arrForkLiftIsActive[i]) continue;
        // Already started by a hire during the opening; it is neither restarted nor given a place
        // in the stagger.
        if (f->m_working && f->gameObject()->activeSelf()) continue;
        f->gameObject()->SetActive(true);
        f->StartWorking();
        // With three hired, they leave about 1.5, 4.5 and 7.5 s after the shift starts.
        co_await plat::WaitForSeconds(kForkLiftStagger);
    }
}

plat::Routine MoneyPrint::CoNight() {
    // Closing earlier would shut the gate on forklifts still inside. Empty list entries count as
    // gone.
    co_await plat::WaitUntil([this] {
        return std::none_of(m_listForkLift.begin(), m_listForkLift.end(),
                            [](AIForkLift* f) { return f && f->m_working; });
    });
    OpenGate(false, kGateSwing);
    // Covers the 1 s swing and leaves 1 s more before the beams rise.
    co_await plat::WaitForSeconds(2);
    SetEmptySlot(0, true);
    EnableLaser(true, kLaserSwing);
}

// ---- numbers ------------------------------------------------------------------------------------

float MoneyPrint::GetPrintSpeed() const {
    // Research is a fraction on top of the base: 0.5 turns 10 into 15.
    return m_BaseSpeed *
           (1 + TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Speed_MoneyPrint));
}

BigNumber MoneyPrint::GetMoneyEarn(bool isSet) {
    GameManager* gm = GameManager::Instance();
    // The room is looked up here instead of taken from m_room, so this does not depend on
    // GameAppear having run.
    Room* room = gm ? gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint) : nullptr;
    return m_income.Get(isSet, room);
}

int MoneyPrint::GetEmptySlot() const {
    for (size_t i = 0; i < m_listSlot.size(); ++i)
        if (IsSlotEmpty(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
}

bool MoneyPrint::IsSlotEmpty(int id) const {
    // A slot without a flag counts as free, but an id without a slot does not. With three slots
    // and one false flag, 0 is taken, 1 and 2 are free, and 3 is refused.
    return id >= 0 && id < static_cast<int>(m_listSlot.size()) &&
           (id >= static_cast<int>(m_listSlotEmpty.size()) || m_listSlotEmpty[id]);
}

void MoneyPrint::SetEmptySlot(int id, bool empty) {
    if (id < 0 || id >= static_cast<int>(m_listSlot.size())) return;
    // Missing flags are filled in as free, matching what IsSlotEmpty already reported for them.
    if (m_listSlotEmpty.size() < m_listSlot.size()) m_listSlotEmpty.resize(m_listSlot.size(), true);
    m_listSlotEmpty[id] = empty;
}

// ---- staff --------------------------------------------------------------------------------------

void MoneyPrint::OnHireStaff(Employees_Type type, int id) {
    // The drive post stands for forklifts and the engineer post for guards; other staff types are
    // ignored.
    if (type == Employees_Type::MoneyPrint_Drive) OnHireForkLift(id);
    if (type == Employees_Type::MoneyPrint_Engineer) OnHireGuard(id);
}

void MoneyPrint::OnFireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::MoneyPrint_Drive) OnFireForkLift(id);
    if (type == Employees_Type::MoneyPrint_Engineer) OnFireGuard(id);
}

void MoneyPrint::OnHireGuard(int id) {
    if (id < 0 || id >= static_cast<int>(m_listGuard.size())) return;
    // A hire can arrive before GameAppear has sized the list, and the write below needs the entry
    // to exist.
    if (m_arrGuardIsActive.size() < m_listGuard.size())
        m_arrGuardIsActive.resize(m_listGuard.size(), false);
    // Recorded before the day test, so a guard hired at night is picked up by the next CoDay.
    m_arrGuardIsActive[id] = true;
    if (!m_isDay || !RoomOpen()) return;
    if (AIGuard* g = m_listGuard[id]) {
        g->gameObject()->SetActive(true);
        g->StartWorking();
    }
}

void MoneyPrint::OnFireGuard(int id) {
    if (id < 0 || id >= static_cast<int>(m_arrGuardIsActive.size())) return;
    m_arrGuardIsActive[id] = false;
    // The id was checked against the flags, not the guard list, so the lookup does its own range
    // test.
    if (AIGuard* g = At(m_listGuard, id)) g->OnFireGuard();
    if (m_room) m_room->SetHireEmployees(Employees_Type::MoneyPrint_Engineer, id, false);
}

void MoneyPrint::OnHireForkLift(int id) {
    if (id < 0 || id >= static_cast<int>(m_listForkLift.size())) return;
    if (m_arrForkLiftIsActive.size() < m_listForkLift.size())
        m_arrForkLiftIsActive.resize(m_listForkLift.size(), false);
    m_arrForkLiftIsActive[id] = true;
    // At night the forklift waits for the day shift.
    if (!m_isDay || !RoomOpen()) return;
    if (AIForkLift* f = m_listForkLift[id]) {
        // A daytime hire starts at once, without waiting for the gate or the 3 s stagger.
        f->gameObject()->SetActive(true);
        f->StartWorking();
    }
}

void MoneyPrint::OnFireForkLift(int id) {
    if (id < 0 || id >= static_cast<int>(m_arrForkLiftIsActive.size())) return;
    // Cleared before the forklift is sent off, so a CoDay still running will not start it again.
    m_arrForkLiftIsActive[id] = false;
    if (AIForkLift* f = At(m_listForkLift, id)) f->OnFire();
    if (m_room) m_room->SetHireEmployees(Employees_Type::MoneyPrint_Drive, id, false);
}

void MoneyPrint::OnRoomBought(Room&) {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the room already known is kept.
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint) : m_room;
    // A purchase ends the fast night clock.
    if (gm && gm->m_deltatime != gm->m_startDeltatime && gm->m_deltatime != 0)
        gm->m_deltatime = gm->m_startDeltatime;
    OnUnlock();
}

std::vector<std::string> MoneyPrint::StatusValues(ROOM_TYPE kind) {
    // Both rooms use this controller: night security shows the armour, any other kind the income.
    if (kind == ROOM_TYPE::NightSecurity) return {StatusText::Rounded2(m_Security)};
    return {GetMoneyEarn(true).To3LengthString()};
}

// ---- upgrades -----------------------------------------------------------------------------------

void MoneyPrint::AddValue(mh::UpgradeObject* obj, int index) {
    // The level doubles as the index into the upgrade's value table, and a level outside it adds
    // nothing.
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    // Adds this level's value to what is already there, so each level has to be applied exactly
    // once.
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

void MoneyPrint::AddSecurity(mh::UpgradeObject* obj, int index) {
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    // Whole points only: 3.7 adds 3.
    m_Security += std::trunc(obj->m_BValueUpgrade[index].GetDoubleValue());
}

void MoneyPrint::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // A missing upgrade object is treated as post 0.
    const int id = obj ? obj->m_id : 0;
    switch (name) {
        case UPGRADE_NAME::MoneyPrint_FolkLift:
        case UPGRADE_NAME::MoneyPrint_MachineMonitor: {
            const Employees_Type staff = name == UPGRADE_NAME::MoneyPrint_FolkLift
                                             ? Employees_Type::MoneyPrint_Drive
                                             : Employees_Type::MoneyPrint_Engineer;
            // Level 1 opens the post for hiring and adds no income; income starts with the value
            // at index 2.
            if (level == 1 && m_room) m_room->SetCanHireEmployees(staff, id, true);
            if (level >= 2) AddValue(obj, level);
            break;
        }
        case UPGRADE_NAME::MoneyPrint_Gears:
        case UPGRADE_NAME::MoneyPrint_PaperRoll:
        case UPGRADE_NAME::MoneyPrint_Machine:
            // Machine parts have no hiring step, so their level 1 value counts too.
            AddValue(obj, level);
            break;
        case UPGRADE_NAME::NightSecurity_VaultGate:
        case UPGRADE_NAME::NightSecurity_Laser:
        case UPGRADE_NAME::NightSecurity_Camera:
            // These raise the vault's night armour and leave the income alone.
            AddSecurity(obj, level);
            break;
        default:
            break;
    }
}

void MoneyPrint::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // A slot stays shut until its object is bought; a bought one takes its
    // saved hire.
    if (name != UPGRADE_NAME::MoneyPrint_FolkLift &&
        name != UPGRADE_NAME::MoneyPrint_MachineMonitor)
        return;
    if (!m_room) return;
    const int id = obj ? obj->m_id : 0;
    const bool forklift = name == UPGRADE_NAME::MoneyPrint_FolkLift;
    const Employees_Type staff =
        forklift ? Employees_Type::MoneyPrint_Drive : Employees_Type::MoneyPrint_Engineer;
    // Stricter than ApplyLevel, which opens hiring at level 1: a saved level 1 closes the post
    // again here, and level 2 opens it.
    const bool bought = level >= 2;
    m_room->SetCanHireEmployees(staff, id, bought);
    std::vector<bool>& hired = forklift ? m_arrForkLiftIsActive : m_arrGuardIsActive;
    // Sets the flag without starting anyone. The shift begun later by CoStartIfDay sends out those
    // who are hired.
    if (bought && id >= 0 && id < static_cast<int>(hired.size()))
        hired[id] = m_room->CheckIsHire(staff, id);
}

// ---- scene check --------------------------------------------------------------------------------

std::vector<std::string> MoneyPrint::CheckScene() const {
    // Stays empty for a complete scene. Lasers and the machine's props are left out, as the code
    // runs without them.
    std::vector<std::string> problems;
    if (!m_posStart || !m_posQueue || !m_posVault)
        problems.push_back("print room: forklift start, queue or vault point missing");
    if (m_listSlot.empty()) problems.push_back("print room: no loading slots");
    if (!m_factory) problems.push_back("print room: no printing machine");
    // Tests the door, not the gate object, so a gate without a DoorControl is reported as well.
    if (!m_Gate) problems.push_back("print room: the gate has no door to swing");
    for (size_t i = 0; i < m_listForkLift.size(); ++i)
        if (!m_listForkLift[i])
            problems.push_back("print room: forklift " + std::to_string(i) + " missing");
    for (size_t i = 0; i < m_listGuard.size(); ++i)
        if (!m_listGuard[i] || m_listGuard[i]->m_listPoint.empty() || !m_listGuard[i]->m_entrance)
            problems.push_back("print room: guard " + std::to_string(i) +
                               " missing, or without entrance or post");
    return problems;
}

}  // namespace mh
