/*
 * Ties each room kind and staff kind to the controller serving it, keeps the scene's live
 * controllers, and works out incomes and cycle times from research and card bonuses. A caller
 * looks up a table row by ROOM_TYPE or Employees_Type, takes its ControllerKind and asks the
 * registry for the object, which may be null. Income caches are never visited when something
 * changes: a counter goes up, and each RoomIncome compares it with the value it last built from at
 * its next Get. The slots and counters are plain statics without a lock, so they must be used from
 * one thread.
 */
#include "rooms/RoomControllers.h"

#include "platform/Log.h"

#include <array>

#include "core/NumberFormat.h"
#include "rooms/Room.h"
#include "rooms/TechnologyControl.h"

namespace mh {
namespace {

using K = ControllerKind;

// The raw pointer cannot tell that its object is gone, so `owner` tracks the same object's
// component; set the two together.
struct Slot {
    RoomController* controller = nullptr;
    plat::Ref<plat::Component> owner;
};

// One slot for each ControllerKind value, None included, so a new kind needs a larger array or
// Register drops it. Slot 0 stays empty. The function-local static is built on first use,
// whichever caller comes first.
std::array<Slot, 14>& Slots() {
    static std::array<Slot, 14> slots;
    return slots;
}

// Must equal the number of rows in RoomKindOf's table; a kind past it would follow only the global
// counter.
constexpr int kRoomKinds = 15;
unsigned g_globalEpoch = 0;
std::array<unsigned, kRoomKinds> g_kindEpoch{};

// Both counters only go up, so raising either one changes the sum: global 2 and kind 3 give 5, and
// one more of either gives 6.
unsigned EpochOf(ROOM_TYPE kind) {
    int k = ToInt(kind);
    return g_globalEpoch + (k >= 0 && k < kRoomKinds ? g_kindEpoch[k] : 0);
}

}  // namespace

// The reference points into a static table, so callers may keep it.
const RoomKind& RoomKindOf(ROOM_TYPE type) {
    using R = ROOM_TYPE;
    using E = Employees_Type;
    // One-letter names let a row read in event order: the laundry's {I, O, S, S, S} is in at night
    // and out by day.
    constexpr ManagerMove I = ManagerMove::In, O = ManagerMove::Out, S = ManagerMove::Stay;
    // Manager shifts: night, day, work start, print start, print end.
    constexpr ManagerShifts kOffice{O, S, I, S, S};    // in at 06:05, out at night
    constexpr ManagerShifts kNightOut{O, S, S, S, S};  // out at night only
    // In enumeration order: the row of kind k is kinds[k].
    static const std::vector<RoomKind> kinds = {
        {.type = R::MoneyPrint, .controller = K::MoneyPrint, .manager = {S, S, S, I, O}},
        {.type = R::DaySecurity,
         .controller = K::SecurityControl,
         .manager = kOffice,
         .statusValues = 2},
        {.type = R::Customers, .controller = K::TransactionOffice, .manager = kOffice},
        {.type = R::VIPLoan, .controller = K::LoanControl, .manager = kOffice, .statusValues = 2},
        {.type = R::NightSecurity,
         .controller = K::MoneyPrint,
         .manager = kNightOut,
         .statusHired = false,
         .alsoInvalidates = R::MoneyPrint},
        {.type = R::Intern,
         .controller = K::InternControl,
         .manager = kOffice,
         .firstWork = WorkStart::ByDay},
        {.type = R::Vault, .controller = K::VaultControl, .manager = kOffice, .statusHired = false},
        {.type = R::FileAssessment,
         .controller = K::FileAssessmentControl,
         .manager = kOffice,
         .firstWork = WorkStart::ByDay},
        {.type = R::ObjectEvaluation,
         .controller = K::ObjectEvaluationControl,
         .manager = kOffice,
         .firstWork = WorkStart::ByDay},
        {.type = R::ParkingLot, .controller = K::ParkingLotControl, .manager = kNightOut},
        {.type = R::DEFAULT, .controller = K::None, .manager = kNightOut},
        {.type = R::MoneyLaundry,
         .controller = K::MoneyLaundering,
         .manager = {I, O, S, S, S},
         .firstWork = WorkStart::ByNight,
         .firstHires = {E::MoneyLaundry_Washer, E::MoneyLaundry_Drive}},
        {.type = R::OilRig, .controller = K::OilRig, .firstHires = {E::OilRig_Engineer}},
        {.type = R::OilComplex,
         .controller = K::OilRigComplex,
         .firstHires = {E::OilComplex_Engineer}},
        {.type = R::Cruise,
         .controller = K::CruiseControl,
         .firstHires = {E::Cruise_Captain},
         .firstHiresOnCruiseOnly = true},
    };
    // The enumeration value is the index, so rows must not be reordered or left out; `type` is not
    // checked against the row found.
    const int i = ToInt(type);
    if (i < 0 || i >= static_cast<int>(kinds.size())) return kinds[ToInt(R::DEFAULT)];
    return kinds[i];
}

// Not reversible: MoneyPrint and NightSecurity both give K::MoneyPrint.
ControllerKind ControllerOfRoom(ROOM_TYPE type) {
    return RoomKindOf(type).controller;
}

StaffRoute StaffRouteOf(Employees_Type type) {
    using E = Employees_Type;
    // There is no default case, so a compiler that checks enum switches can report a staff kind
    // without a route.
    switch (type) {
        case E::MoneyPrint_Drive:
            return {K::MoneyPrint, "OnHireForkLift", "OnFireForkLift"};
        case E::MoneyPrint_Engineer:
            return {K::MoneyPrint, "OnHireGuard", "OnFireGuard"};
        case E::Customers_Officer:
            return {K::TransactionOffice, "OnHireEmployee", "OnFireEmployee"};
        case E::Intern_Intern:
            return {K::InternControl, "HireEmployee", "FireEmployee"};
        case E::VIPLoan_Secretary:
            return {K::LoanControl, "HireEmployee", "FireEmployee"};
        case E::FileAssessment_Assessor:
            return {K::FileAssessmentControl, "HireEmployee", "FireEmployee"};
        case E::ObjectEvaluation_Assessor:
            return {K::ObjectEvaluationControl, "HireEmployee", "FireEmployee"};
        case E::Security_Security:
            return {K::SecurityControl, "HireSecurity", "FireEmployee"};
        case E::ParkingLot_Staff:
            return {K::ParkingLotControl, "OnHire", "OnFire"};
        case E::MoneyLaundry_Washer:
            return {K::MoneyLaundering, "OnHireEmployee", "OnFireEmployee"};
        case E::MoneyLaundry_Drive:
            return {K::MoneyLaundering, "OnHireTrolley", "OnFireTrolley"};
        case E::MoneyLaundry_Guard:
            return {K::MoneyLaundering, "OnHireGuard", "OnFireGuard"};
        case E::VIPLoan_Security:
            return {K::LoanControl, "OnHireSecurity", "OnFireSecurity"};
        case E::OilRig_Engineer:
            return {K::OilRig, "OnHireEmployee", "OnFireEmployee"};
        case E::OilComplex_Engineer:
            return {K::OilRigComplex, "OnHireEmployee", "OnFireEmployee"};
        case E::Cruise_Sailor:
            return {K::CruiseControl, "OnHireEmployee", "OnFireEmployee"};
        case E::Cruise_Captain:
            return {K::CruiseControl, "OnHireCaptain", "OnFireCaptain"};
    }
    // Controller None makes RoomControllers::Get answer null, and the names are empty strings
    // rather than null pointers.
    return {};
}

// ---- registry ---------------------------------------------------------------------------------

void LogSceneProblems(const std::vector<std::string>& problems, const plat::Component& owner) {
    for (const std::string& problem : problems)
        plat::Log::Error(problem + " (" + owner.gameObject()->Path() + ")");
}

// None and values outside the slots are ignored. A later registration of the same kind replaces
// the earlier one, and a null controller empties the slot.
void RoomControllers::Register(ControllerKind kind, RoomController* controller) {
    int k = ToInt(kind);
    if (k <= 0 || k >= static_cast<int>(Slots().size())) return;
    Slots()[k] = {controller, controller ? controller->AsComponent() : nullptr};
}

RoomController* RoomControllers::Get(ControllerKind kind) {
    int k = ToInt(kind);
    if (k <= 0 || k >= static_cast<int>(Slots().size())) return nullptr;
    // Liveness is tested only here, at the moment of the call, so a caller that keeps the pointer
    // for later loses this check.
    Slot& s = Slots()[k];
    if (!s.owner) s.controller = nullptr;  // its component was destroyed
    return s.controller;
}

// Null gives false. Any other pointer must still be live, since AsComponent is called on it; use
// one fresh from Get.
bool RoomControllers::IsActive(RoomController* controller) {
    plat::Component* c = controller ? controller->AsComponent() : nullptr;
    return c && c->isActiveAndEnabled();
}

// Leaves the income counters alone, so existing caches stay as valid as they were.
void RoomControllers::Clear() {
    Slots() = {};
}

// ---- income and cycle rules -------------------------------------------------------------------

BigNumber RoomIncome::Get(bool isSet, const Room* room) {
    unsigned epoch = EpochOf(m_kind);
    // The comparison catches a cache not yet built, but not every raise of the base: with base 100
    // and cache 150, a new base of 120 is still below the cache. Such a change, or a change of
    // cards, needs isSet or an invalidation.
    if (isSet || !m_cache.IsBiggerAndNotEquals(m_base) || epoch != m_builtEpoch) {
        // Bonuses add up before multiplying: research 0.5 and 0.25 with card 0.5 give 0.5 + 1.75 =
        // 2.25, so a base of 100 becomes 225.
        float research = TechnologyControl::GetValueTech(m_research) +
                         TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_GlobalIncome) + 1;
        double card = room ? room->GetCardStat(CARD_ABILITY::INCOME_INCREASED) : 0.0;
        // Starts again from the base because Times works in place; multiplying the old cache would
        // compound the bonuses.
        m_cache = m_base;
        m_cache.Times(card + static_cast<double>(research));
        m_builtEpoch = epoch;
    }
    m_cache.FixNumber();
    return m_cache;
}

// Reaches this kind only; a kind named in alsoInvalidates needs its own call.
void RoomIncome::Invalidate(ROOM_TYPE kind) {
    int k = ToInt(kind);
    if (k >= 0 && k < kRoomKinds) ++g_kindEpoch[k];
}

void RoomIncome::InvalidateAll() {
    ++g_globalEpoch;
}

float RoomCycleTime(float baseTime, const Room* room, float research) {
    float card =
        room ? static_cast<float>(room->GetCardStat(CARD_ABILITY::PRODUCTION_SPEED_INCREASED)) : 0;
    // Speed bonuses share one divisor: base 10 with card 0.25 gives 10 / 1.25 = 8. Nothing is
    // cached, so a new bonus counts at the next call. Research and card must not add up to -1.
    return baseTime / (research + 1 + card);
}

std::string StatusText::Rounded2(double value) {
    // Rounding comes first, then the shortest text drops trailing zeros: 1.125 gives "1.12" and
    // 2.5 stays "2.5".
    return NumberFormat::FormatShortest(NumberFormat::RoundHalfEven(value, 2));
}

std::string StatusText::TwoDigits(int value) {
    return NumberFormat::PadInteger(value, 2);
}

}  // namespace mh
