/*
 * Turns one game day into a JSON record, mostly by subtracting counters copied at the day's start
 * from the same counters at its end. Begin takes those copies; while the day runs, the observers
 * set by the constructor sort money and diamond changes into totals, and AddEvent and AddActions
 * collect what happened. Close reads the counters again, writes the differences beside some
 * standing figures, then calls Begin itself for the next day, so only the first Begin is left to
 * the caller. ConsoleLine works from the finished record alone, and StateChecksum condenses the
 * live game state into a text that two runs can compare.
 */
#include "app/DayReport.h"

#include "core/QuestControl.h"

#include <algorithm>
#include <cstdio>

#include "characters/AIAssistant.h"
#include "characters/AICruiseSmall.h"
#include "characters/AIManager.h"
#include "core/CardStats.h"
#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "core/InfoEmployee.h"
#include "core/IngameEventManager.h"
#include "core/IngameEventRules.h"
#include "core/PlayerInfo.h"
#include "core/ShopOffers.h"
#include "events/ChristmasEvent.h"
#include "events/HeavenEvent.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/Engine.h"
#include "popups/EventScreens.h"
#include "popups/PopupComeBack.h"
#include "progression/TutorialControl.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/CruiseControl.h"
#include "rooms/InternControl.h"
#include "rooms/LoanControl.h"
#include "rooms/MoneyLaundering.h"
#include "rooms/MoneyPrint.h"
#include "rooms/OilRig.h"
#include "rooms/ParkingLotControl.h"
#include "rooms/Room.h"
#include "rooms/SecurityControl.h"
#include "rooms/TechnologyControl.h"
#include "rooms/TransactionOffice.h"
#include "rooms/UpgradeObject.h"
#include "rooms/VaultControl.h"
#include "ui/FlyCoin.h"
#include "ui/SoundManager.h"

namespace app {
namespace {

using mh::BigNumber;
using mh::TypeEarning;
using nlohmann::json;

// Null until both the game manager and its player exist. Callers test the result, so a report can
// be built without a running game.
mh::PlayerInfo* Player() {
    mh::GameManager* gm = mh::GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

BigNumber Cash() {
    mh::PlayerInfo* p = Player();
    return p ? p->m_BTotalMoney : BigNumber(0, 0);
}

// Takes its argument by value because FixNumber rewrites it; the caller's total keeps its own
// form. The four fields describe the same amount, and ConsoleLine later reads "value" for
// arithmetic and "text" for display.
json Amount(BigNumber b) {
    b.FixNumber();
    return {{"number", b.number},
            {"units", b.units},
            {"text", b.To3LengthString()},
            {"value", b.GetDoubleValue()}};
}

// Flips only the number and leaves the units, so the size of the amount stays the same. The money
// observer uses it to store spending and wages as positive totals.
BigNumber Negated(BigNumber b) {
    b.number = -b.number;
    return b;
}

/// The teller room's counters, zeros without one.
struct OfficeCounts {
    int served = 0, unserved = 0, itemsLeft = 0, itemsTaken = 0;
    bool lot = false;  ///< the scene has a parking lot
    int carsParked = 0, byCar = 0;
};
// The teller room and the parking lot are looked up separately, so either can be absent while the
// other still reports. The lot flag tells a scene without a lot from a lot where no car has
// parked; Close writes "parking" only when it is set.
OfficeCounts Office() {
    OfficeCounts c;
    if (mh::TransactionOffice* o = mh::TransactionOffice::Find()) {
        c.served = o->m_customersServed;
        c.unserved = o->m_customersLeftUnserved;
        c.itemsLeft = o->m_itemsLeft;
        c.itemsTaken = o->m_itemsTaken;
    }
    if (mh::ParkingLotControl* lot = mh::ParkingLotControl::Find()) {
        c.lot = true;
        c.carsParked = lot->m_carsParked;
        c.byCar = lot->m_customersByCar;
    }
    return c;
}

/// Loads the print room's forklifts paid since the scene loaded; 0 without one.
int PrintLoads() {
    mh::MoneyPrint* p = mh::MoneyPrint::Find();
    return p ? p->m_loadsCarried : 0;
}

/// The print room's and the security room's state at the day's end: the
/// day's loads and print income, the staff on the payroll, the vault's
/// night armour and a day guard's attack and hit points.
json PrintAndSecurity(int loads, const BigNumber& income) {
    // These counts start at zero and are written whether or not their room exists, while
    // night_armour, guard_attack and guard_hp appear only when the room that supplies them is
    // found. A reader of the record must test for those three keys.
    int forklifts = 0, guards = 0, dayGuards = 0;
    json out = {{"loads_carried", loads}, {"income", Amount(income)}};
    if (mh::MoneyPrint* p = mh::MoneyPrint::Find()) {
        forklifts = static_cast<int>(
            std::count(p->m_arrForkLiftIsActive.begin(), p->m_arrForkLiftIsActive.end(), true));
        guards = static_cast<int>(
            std::count(p->m_arrGuardIsActive.begin(), p->m_arrGuardIsActive.end(), true));
        out["night_armour"] = p->m_Security;
    }
    out["forklifts_hired"] = forklifts;
    out["print_guards_hired"] = guards;
    if (mh::SecurityControl* s = mh::SecurityControl::Find()) {
        dayGuards = static_cast<int>(
            std::count(s->m_arrSecurityIsActive.begin(), s->m_arrSecurityIsActive.end(), true));
        out["guard_attack"] = s->GetAttack();
        out["guard_hp"] = s->GetHp();
    }
    out["day_guards_hired"] = dayGuards;
    return out;
}

/// The back office's counters since the scene loaded, in the report's order.
constexpr const char* kBackOfficeNames[DayReport::kBackOfficeCounts] = {
    "delivered",      "files_paid",      "files_shredded", "objects_paid",
    "objects_stored", "box_nights_paid", "return_trips"};
/// The manager cards since the run started: chests, cards drawn by rarity,
/// rank-ups and assignments, and the cards owned now.
json CardsSoFar() {
    mh::GameManager* gm = mh::GameManager::Instance();
    return {{"chests_opened", mh::CardStats::m_ChestsOpened},
            {"drawn_rare", mh::CardStats::m_Drawn[0]},
            {"drawn_epic", mh::CardStats::m_Drawn[1]},
            {"drawn_legend", mh::CardStats::m_Drawn[2]},
            {"rank_ups", mh::CardStats::m_RankUps},
            {"assignments", mh::CardStats::m_Assignments},
            {"owned", gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->GetAmountCardOwned() : 0}};
}

/// The seasonal event since the run started: the current event and whether
/// this day was played inside it, joins and leaves, tokens gained and spent,
/// rolls and their rewards, the machine's level and the milestones reached.
/// Null while no event is current.
/// The event world's scene figures since it loaded: boxes opened, candies
/// and Santa's visits, or apples picked, steaks eaten and the party's guests
/// and opened places; null elsewhere.
json EventSceneSoFar() {
    // The first event found decides the shape of the result, and the two shapes share only
    // tree_rank. Key names matter here: Difference treats tree_rank and names ending in "_open" as
    // standing values, so a new figure that is not a running count needs such a name or a change
    // there.
    if (const mh::ChristmasEvent* c = mh::ChristmasEvent::Instance())
        return {{"tree_rank", c->curLv},
                {"boxes_opened", c->m_boxesOpened},
                {"candies", c->m_candiesSpawned},
                {"candies_collected", c->m_candiesCollected},
                {"santa_visits", c->m_santaVisits}};
    if (const mh::HeavenEvent* h = mh::HeavenEvent::Instance()) {
        // Built as a variable rather than returned at once, because the party block is added only
        // when the scene's cruise controller says it is the heaven one. An ordinary cruise ship
        // therefore never shows up as a party.
        json j = {{"tree_rank", h->curLv},
                  {"apples_picked", h->m_applesPicked},
                  {"steaks", h->m_steaksSpawned},
                  {"steaks_eaten", h->SteaksEaten()}};
        // The party venue: guests come, chair and food places opened by purchases.
        if (const mh::CruiseControl* party = mh::CruiseControl::Find(); party && party->IsHeaven())
            j["party"] = {{"guests", party->m_visitors},
                          {"chairs_open", std::count(party->m_arrChairIsActive.begin(),
                                                     party->m_arrChairIsActive.end(), true)},
                          {"food_places_open", std::count(party->m_arrFoodIsActive.begin(),
                                                          party->m_arrFoodIsActive.end(), true)}};
        return j;
    }
    return nullptr;
}

// Totals for the run, not for the day; the day's share comes from EventCounts and Difference. The
// result is null without a current event, a game manager or a player, and Close then leaves out
// event_so_far.
json EventSoFar() {
    const mh::IngameEventConfig* config = mh::IngameEventManager::CurrentEvent();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (!config || !gm || !gm->m_PlayerInfo) return nullptr;
    const mh::PlayerInfo& p = *gm->m_PlayerInfo;
    const mh::EventScreenStats& s = mh::EventScreenStats::Get();
    mh::BigNumber score = mh::IngameEventManager::EventScore(p), won = s.moneyWon;
    json rewards = json::object();
    // The cast relies on the reward kinds having the values 0 to 3 and on rewardsByKind using the
    // same order. A further kind would need this bound raised, or its rewards would not be listed.
    for (int k = 0; k < 4; ++k)
        rewards[mh::EnumUtil::ToString(static_cast<mh::IE_RNG_REWARD_TYPE>(k))] =
            s.rewardsByKind[k];
    json e = {{"key", config->m_Name},
              {"inside", mh::IngameEventManager::m_Playing},
              {"joined", mh::IngameEventManager::IsJoined()},
              {"joins", s.joins},
              {"leaves", s.leaves},
              {"tokens", p.m_IngameEvent.m_Token},
              {"tokens_gained", s.tokensGained},
              {"tokens_spent", s.tokensSpent},
              {"rolls", s.rolls},
              {"rewards", rewards},
              {"money_won", won.To3LengthString()},
              {"light_won", s.lightWon},
              {"pieces_won", s.piecesWon},
              {"diamonds_won", s.diamondsWon},
              {"machine_level", p.m_IngameEvent.m_RNGMachineLevel},
              {"levels_bought", s.machineLevelUps},
              {"score", score.To3LengthString()},
              {"milestones_reached", mh::ierules::MilestonesReached(config->m_Milestones, score)}};
    if (json scene = EventSceneSoFar(); !scene.is_null()) e["scene"] = scene;
    return e;
}

/// The counts a day's `event_day` takes the difference of: the machine's
/// rolls, tokens and levels bought, and the event scene's figures.
json EventCounts() {
    // Holds only figures that can be compared between two moments. Begin stores one copy and Close
    // takes a second, so a key added here reaches event_day without further work, as long as
    // Difference can tell whether it counts or stands.
    const mh::EventScreenStats& s = mh::EventScreenStats::Get();
    json c = {{"rolls", s.rolls},
              {"tokens_gained", s.tokensGained},
              {"tokens_spent", s.tokensSpent},
              {"levels_bought", s.machineLevelUps}};
    if (json scene = EventSceneSoFar(); !scene.is_null()) c["scene"] = scene;
    return c;
}

/// `now` less `start`, field by field, into nested objects. A count missing
/// at the start, or smaller now (the scene loaded again), counts from 0; the
/// figures that stand rather than count (the tree's rank, the party's open
/// places) are given as they are.
json Difference(const json& now, const json& start) {
    // The keys come from the later object alone. One that was in the start but has since gone,
    // such as a scene block after leaving the event world, is dropped rather than reported as
    // negative.
    json out = json::object();
    for (const auto& [key, value] : now.items()) {
        // Stays null when the start is not an object or lacks the key. The start is null on a day
        // that began outside the event, so the lookup must not index it before this test.
        const json* was = start.is_object() && start.contains(key) ? &start[key] : nullptr;
        if (value.is_object()) {
            // A nested object with no earlier counterpart is compared with a null value, which
            // makes each count inside it start from 0 by the same rule.
            out[key] = Difference(value, was ? *was : json());
        } else if (!value.is_number_integer() || key == "tree_rank" || key.ends_with("_open") ||
                   !was || !was->is_number_integer()) {
            out[key] = value;
        } else {
            // With 5 at the start and 7 now the result is 2. With 5 at the start and 3 now the
            // difference is -2, which means the counter restarted, so the 3 counted since then is
            // given instead.
            const long long d = value.get<long long>() - was->get<long long>();
            out[key] = d < 0 ? value.get<long long>() : d;
        }
    }
    return out;
}

/// The incidents acted out and the assistant's strolls, counted since the
/// world loaded.
json Hostiles() {
    // Each block is added only when its object exists, so an absent key means there was nothing to
    // ask, while a zero means it was there and nothing happened. These figures are not reduced by
    // a start value, which is why Close files them under incidents_so_far.
    json out = json::object();
    mh::GameManager* gm = mh::GameManager::Instance();
    if (auto* r = gm ? dynamic_cast<mh::RobberyEvent*>(gm->m_RobberyEvent) : nullptr)
        out["robbery"] = {{"started", r->m_started},
                          {"acted", r->m_acted},
                          {"won", r->m_won},
                          {"lost", r->m_lost},
                          {"stopped_at_limit", r->m_forced},
                          {"fight_popups", r->m_popups},
                          {"taps", r->m_taps},
                          {"taps_on_robbers", r->m_tapsOnRobbers},
                          {"rewards", Amount(r->m_rewards)},
                          {"loss", Amount(r->m_losses)},
                          {"robber_level", gm->m_PlayerInfo ? gm->m_PlayerInfo->m_RobberLevel : 0}};
    if (const mh::IntruderEvent* e = mh::IntruderEvent::Find())
        out["intruder"] = {
            {"nights", e->m_nights},
            {"vaults_broken", e->m_breaks},
            {"held", e->m_held},
            {"results", e->m_results},
            {"loss", Amount(e->m_losses)},
            {"thief_level", gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_ThiefLevel : 0}};
    // Accepted loans include those taken by video, so the paid ones are what is left: 5 accepted
    // with 2 by video gives 3 paid.
    if (const mh::LoanControl* l = mh::LoanControl::Find())
        out["loan_offers"] = {{"paid", l->m_loansAccepted - l->m_loansByVideo},
                              {"by_video", l->m_loansByVideo},
                              {"declined", l->m_loansDeclined}};
    // The assistant is a shop item: reported once the player has it.
    if (auto* a = gm ? dynamic_cast<mh::AIAssistant*>(gm->m_Assistant) : nullptr;
        a && a->gameObject()->activeInHierarchy())
        out["assistant"] = {{"shown", a->gameObject()->activeInHierarchy()},
                            {"legs", a->wander().m_legsWalked}};
    json avatars = json::object();
    // Without a game manager the loop runs over an empty list. With one, the conditional
    // expression yields a copy of the list of pointers, so the loop walks that copy and not the
    // manager's own list.
    for (mh::RoomBase* base : gm ? gm->m_listRoom : std::vector<mh::RoomBase*>{}) {
        // The cast is unchecked and relies on each entry of m_listRoom being a Room. StateChecksum
        // makes the same assumption, so both must change if another kind of room base is ever put
        // in the list.
        auto* room = static_cast<mh::Room*>(base);
        const mh::AIManager* m = room ? room->m_AIManagerAssign.get() : nullptr;
        if (!m) continue;
        // Keyed by the room's type, so two rooms of one type would share an entry and the later
        // one would replace the earlier.
        avatars[mh::EnumUtil::ToString(room->m_type)] = {
            {"in_room", m->m_inRoom}, {"shifts_in", m->m_shiftsIn}, {"shifts_out", m->m_shiftsOut}};
    }
    if (!avatars.empty()) out["manager_avatars"] = avatars;
    return out;
}

// The positions must match kBackOfficeNames, because Close pairs names and numbers by index alone.
// The array starts at zero, so a room that is not in the scene leaves its slots at 0.
std::array<int, DayReport::kBackOfficeCounts> BackOffice() {
    std::array<int, DayReport::kBackOfficeCounts> c{};
    if (mh::InternControl* i = mh::InternControl::Find()) c[0] = i->m_itemsDelivered;
    if (mh::FileAssessmentControl* f = mh::FileAssessmentControl::Find()) {
        c[1] = f->m_itemsPaid;
        c[2] = f->m_itemsShredded;
    }
    if (mh::ObjectEvaluationControl* o = mh::ObjectEvaluationControl::Find()) {
        c[3] = o->m_itemsPaid;
        c[4] = o->m_itemsStored;
    }
    if (mh::VaultControl* v = mh::VaultControl::Find()) {
        c[5] = v->m_boxNightsPaid;
        c[6] = v->m_returnTrips;
    }
    return c;
}

/// The oil rooms' and the cruise ship's counters since the scene loaded, in
/// the report's order; false when the scene has none of their controllers.
constexpr const char* kOilCruiseNames[DayReport::kOilCruiseCounts] = {
    "oil_rig_cycles", "oil_complex_cycles", "cruise_cycles", "cruise_guests",
    "boat_runs",      "boat_passengers",    "party_visitors"};
// Fills the array in the order of kOilCruiseNames. The return value tells whether any of the three
// controllers exists: Close uses it to decide on the oil_cruise block, while Begin ignores it and
// keeps the zeros.
bool OilCruise(std::array<int, DayReport::kOilCruiseCounts>& c) {
    // Clears the array before anything else, since Close passes one that has not been initialised
    // and a slot whose controller is absent is not written below.
    c = {};
    mh::OilRig* rig = mh::OilRig::Find();
    mh::OilRigComplex* complex = mh::OilRigComplex::Find();
    mh::CruiseControl* ship = mh::CruiseControl::Find();
    if (rig) c[0] = rig->m_cyclesPaid;
    if (complex) c[1] = complex->m_cyclesPaid;
    if (ship) {
        c[2] = ship->m_cyclesPaid;
        c[3] = ship->m_guestsBoarded;
        // The small boat is a separate object that the ship may lack, so its runs count as 0 then,
        // even though the ship's own figures are still read.
        c[4] = ship->m_CruiseSmall ? ship->m_CruiseSmall->m_runs : 0;
        c[5] = ship->m_passengers;
        c[6] = ship->m_visitors;
    }
    return rig || complex || ship;
}

/// The laundry's counters since the scene loaded (shifts, paid trips, bills
/// counted); none without a laundry.
std::optional<std::array<int, 3>> LaundryCounts() {
    // An empty result is kept apart from three zeros so that Close can omit the laundry block
    // where there is no laundry. Begin does not need the distinction and stores zeros in that
    // case.
    mh::MoneyLaundering* l = mh::MoneyLaundering::Find();
    if (!l) return std::nullopt;
    return std::array<int, 3>{l->m_shifts, l->m_tripsPaid, l->m_billsCounted};
}

// Listed in the order in which Loans fills its array. Close joins the two by index, so a name
// moved here without its counter would label the wrong number.
constexpr const char* kLoanNames[DayReport::kLoanCounts] = {"visits",   "offers", "accepted",
                                                            "declined", "paid",   "deleted"};

/// The research tree's counters: researches started, skips, claims.
std::array<int, 3> ResearchCounts() {
    // The order started, skipped, claimed is what Close relies on when it reads positions 0, 1 and
    // 2. Without a research tree all three are 0.
    if (mh::TechnologyControl* t = mh::TechnologyControl::Instance())
        return {t->m_countStarted, t->m_countSkipped, t->m_countClaimed};
    return {};
}

std::array<int, DayReport::kLoanCounts> Loans() {
    std::array<int, DayReport::kLoanCounts> c{};
    if (mh::LoanControl* l = mh::LoanControl::Find())
        c = {l->m_visitsStarted, l->m_offersMade, l->m_loansAccepted,
             l->m_loansDeclined, l->m_loansPaid,  l->m_loansDeleted};
    return c;
}

// Used for actions that go into the purchases, hires, answers and research lists; claims and
// travel get their own shapes in Close. DEFAULT stands for an action tied to no room and becomes
// an empty text, so the "room" key is present either way.
json ActionJson(const AutoAction& a) {
    return {{"kind", KindName(a.kind)},
            {"room", a.room == mh::ROOM_TYPE::DEFAULT ? "" : mh::EnumUtil::ToString(a.room)},
            {"what", a.what},
            {"price", Amount(a.price)},
            {"time", ClockText(a.minute)}};
}

}  // namespace

// Hours wrap after a day and minutes do not carry: minute 1500 gives 25 % 24 = 1 and 1500 % 60 =
// 0, so "01:00". Minutes are expected to be zero or more, as a negative value would keep its sign
// in both parts.
std::string ClockText(int minute) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minute / 60) % 24, minute % 60);
    return buf;
}

// The observers capture this object's address, so it must stay where it is for as long as they are
// installed. They begin collecting at once, but Begin clears the totals, so changes made before
// the first Begin do not count for any day.
DayReport::DayReport() {
    mh::PlayerInfo::SetMoneyObserver([this](TypeEarning kind, const BigNumber& credited) {
        // UseMoney and UseMoney_Wage arrive as negative credits and are kept in their own totals,
        // with the sign turned. They never reach m_income, so the day's income is gross and is not
        // lowered by what was spent.
        switch (kind) {
            case TypeEarning::UseMoney:
                m_spending.Add(Negated(credited));
                break;
            case TypeEarning::UseMoney_Wage:
                m_wages.Add(Negated(credited));
                break;
            default:
                // The kind is used as an array index, so the range is tested first and a value
                // outside 0 to kKinds - 1 is ignored rather than written past the array.
                if (const int k = static_cast<int>(kind); k >= 0 && k < kKinds)
                    m_income[k].Add(credited);
                break;
        }
    });
    // One signed change feeds two positive totals: +5 adds 5 to the earned diamonds and -3 adds 3
    // to the spent ones. A change of 0 goes to the spent side and alters nothing.
    mh::PlayerInfo::SetDiamondObserver([this](int change) {
        (change > 0 ? m_diamondsEarned : m_diamondsSpent) += change > 0 ? change : -change;
    });
}

namespace {
/// The game's day now; 0 without a game.
int GameDay() {
    const mh::GameManager* gm = mh::GameManager::Instance();
    return gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_Day : 0;
}

/// The diamonds held now; 0 without a game.
int Diamonds() {
    const mh::GameManager* gm = mh::GameManager::Instance();
    return gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_TotalDiamond : 0;
}

/// The ad controller's figures since the start (zero without one).
std::array<int, 5> BoostFigures() {
    using B = mh::BoostCounts;
    // Close reads these by position: grants, doubled by video, boosts by video, fills, time warps.
    // A new figure belongs at the end, or the indices in Close must move with it.
    return {B::offlineGrants, B::doubledByVideo, B::boostsByVideo, B::boostsFilled, B::timeWarps};
}

std::array<int, 4> ShopFigures() {
    using S = mh::ShopStats;
    return {S::diamondPurchases, S::storePurchases, S::grants, S::refused};
}

// Works on its own copy, because Minus changes the number it is called on and the arguments passed
// here are the shared running totals. FixNumber afterwards brings the difference into its regular
// form.
BigNumber Since(BigNumber now, const BigNumber& start) {
    now.Minus(start);
    now.FixNumber();
    return now;
}

mh::AdsController::Counts AdCounts() {
    const mh::AdsController* ads = mh::AdsController::Instance();
    return ads ? ads->counts() : mh::AdsController::Counts{};
}
}  // namespace

// The observers hold a pointer to this object, so they are removed here; a payment made after its
// end would otherwise call into freed memory.
DayReport::~DayReport() {
    mh::PlayerInfo::SetMoneyObserver(nullptr);
    mh::PlayerInfo::SetDiamondObserver(nullptr);
}

// Sets the zero point for the day. Two kinds of state are handled: totals that the observers build
// are cleared, and counters owned by the game are copied but not changed. A figure added to Close
// as a difference needs its start copied here, or it would report the total of more than one day.
void DayReport::Begin(int day, int world) {
    m_day = day;
    m_world = world;
    // Kept as an amount and not as a counter, so the record can show both ends of the day. The
    // change in cash need not equal income less spending and wages if money moves without passing
    // the observers.
    m_moneyStart = Cash();
    m_income.fill(BigNumber(0, 0));
    m_spending = m_wages = BigNumber(0, 0);
    m_diamondsEarned = m_diamondsSpent = 0;
    const OfficeCounts c = Office();
    m_served0 = c.served;
    m_unserved0 = c.unserved;
    m_itemsLeft0 = c.itemsLeft;
    m_itemsTaken0 = c.itemsTaken;
    m_carsParked0 = c.carsParked;
    m_byCar0 = c.byCar;
    m_loads0 = PrintLoads();
    m_backOffice0 = BackOffice();
    OilCruise(m_oilCruise0);
    m_laundry0 = LaundryCounts().value_or(std::array<int, 3>{});
    m_loans0 = Loans();
    m_research0 = ResearchCounts();
    m_coins0 = mh::FlyCoin::CoinsCredited();
    for (int k = 0; k < kKinds; ++k)
        m_coinsByKind0[k] = mh::FlyCoin::CoinsCredited(static_cast<TypeEarning>(k));
    m_sounds0 = mh::SoundManager::SoundsPlayed();
    m_ads0 = AdCounts();
    m_boosts0 = BoostFigures();
    m_shop0 = ShopFigures();
    m_offlineMoney0 = mh::BoostCounts::offlineMoney;
    m_warpMoney0 = mh::BoostCounts::timeWarpMoney;
    m_events.clear();
    m_actions.clear();
    // Zero means that no journey was made, and Close writes travelled_from only for another value.
    // Because Close calls this method last, a value must be set after that call to appear in the
    // next day's record.
    m_travelledFrom = 0;
    m_questsCompleted0 = mh::QuestControl::s_completed;
    // Null marks a day that starts outside the event. Close depends on the difference between null
    // and an object to know that a day began inside the event even if it has since been left.
    m_event0 = mh::IngameEventManager::m_Playing ? EventCounts() : json();
}

// The minute is stored as given and turned into a clock text only in Close. Events appear in the
// record in the order in which they were added, without sorting.
void DayReport::AddEvent(std::string name, int minute) {
    m_events.emplace_back(std::move(name), minute);
}

// Appends to what is already there, so it may be called several times in a day. The texts are
// moved out of the list, which the caller has handed over by value.
void DayReport::AddActions(std::vector<AutoAction> actions) {
    for (AutoAction& a : actions) m_actions.push_back(std::move(a));
}

// Reads the live game, so it must run while the day's scene and player still hold their closing
// values. It is not repeatable: it ends by starting the next day, and a second call at once would
// report an empty one.
json DayReport::Close(const std::string& incident) {
    // The game's own day: a cloud copy loaded during the day moved it on.
    if (const int day = GameDay(); day > 0) m_day = day;
    json line;
    line["day"] = m_day;
    line["world"] = m_world;
    line["money_start"] = Amount(m_moneyStart);
    line["money"] = Amount(Cash());

    BigNumber total(0, 0);
    json byKind = json::object(), byRoom = json::object();
    // Kinds that earned nothing are left out of both the list and the sum. A kind whose total is
    // negative is skipped in the same way and so does not lower the day's total.
    for (int k = 0; k < kKinds; ++k) {
        const BigNumber& amount = m_income[k];
        if (!amount.IsBiggerAndNotEquals(BigNumber(0, 0))) continue;
        total.Add(amount);
        byKind[mh::EnumUtil::ToString(static_cast<TypeEarning>(k))] = Amount(amount);
    }
    // Sorts the same m_income amounts by room instead of by kind, so by_room must not be added to
    // by_kind. Rooms without an earning kind are passed over, and income with no room appears only
    // in by_kind and the total.
    for (mh::ROOM_TYPE room : mh::EnumUtil::GetValues<mh::ROOM_TYPE>()) {
        const std::optional<TypeEarning> kind = mh::EarningOfRoom(room);
        if (!kind) continue;
        const BigNumber& amount = m_income[static_cast<int>(*kind)];
        if (amount.IsBiggerAndNotEquals(BigNumber(0, 0)))
            byRoom[mh::EnumUtil::ToString(room)] = Amount(amount);
    }
    // The loan office earns by its deals' payouts, not through a room income.
    if (const BigNumber& paid = m_income[static_cast<int>(TypeEarning::Income_VipLoan)];
        paid.IsBiggerAndNotEquals(BigNumber(0, 0)))
        byRoom[mh::EnumUtil::ToString(mh::ROOM_TYPE::VIPLoan)] = Amount(paid);
    line["income"] = {{"total", Amount(total)}, {"by_kind", byKind}, {"by_room", byRoom}};
    if (mh::PlayerInfo* p = Player()) line["lifetime_income"] = Amount(p->m_BTotalMoneyIncome);
    line["spending"] = Amount(m_spending);
    line["wages"] = Amount(m_wages);

    const OfficeCounts c = Office();
    line["customers"] = {{"served", c.served - m_served0},
                         {"left_unserved", c.unserved - m_unserved0}};
    if (c.lot)
        line["parking"] = {{"cars_parked", c.carsParked - m_carsParked0},
                           {"customers_by_car", c.byCar - m_byCar0}};
    line["items_handled"] = {{"left", c.itemsLeft - m_itemsLeft0},
                             {"taken", c.itemsTaken - m_itemsTaken0}};
    line["print_room"] = PrintAndSecurity(
        PrintLoads() - m_loads0, m_income[static_cast<int>(TypeEarning::Income_ByMoneyPrint)]);
    const auto back = BackOffice();
    json office = json::object();
    for (int k = 0; k < kBackOfficeCounts; ++k)
        office[kBackOfficeNames[k]] = back[k] - m_backOffice0[k];
    line["back_office"] = office;
    // The array is declared in the condition and filled by the call that is tested, so the block
    // is written only where at least one of the oil or cruise controllers exists.
    if (std::array<int, kOilCruiseCounts> oil; OilCruise(oil)) {
        json o = json::object();
        for (int k = 0; k < kOilCruiseCounts; ++k) o[kOilCruiseNames[k]] = oil[k] - m_oilCruise0[k];
        line["oil_cruise"] = o;
    }
    if (const auto laundry = LaundryCounts()) {
        // A value in laundry means that Find has just returned a laundry, which is why this
        // pointer is used without a test of its own.
        mh::MoneyLaundering* l = mh::MoneyLaundering::Find();
        line["laundry"] = {
            {"open", l->m_room && l->m_room->m_isOpen},
            {"shifts", (*laundry)[0] - m_laundry0[0]},
            {"trips_paid", (*laundry)[1] - m_laundry0[1]},
            {"bills_counted", (*laundry)[2] - m_laundry0[2]},
            {"income", Amount(m_income[static_cast<int>(TypeEarning::Income_ByMoneyLaundry)])}};
    }
    // Needs the room as well as the controller, so a scene with a loan controller but no room for
    // it gets no vip_loan block. "running" is the number of live loans at this moment, while the
    // named counts beside it are the day's differences.
    if (mh::LoanControl* l = mh::LoanControl::Find(); l && l->m_room) {
        const auto loans = Loans();
        json vip = json::object();
        for (int k = 0; k < kLoanCounts; ++k) vip[kLoanNames[k]] = loans[k] - m_loans0[k];
        vip["running"] = l->LiveLoans().size();
        line["vip_loan"] = vip;
    }
    line["cards_so_far"] = CardsSoFar();
    if (mh::TechnologyControl* tech = mh::TechnologyControl::Instance()) {
        const auto r = ResearchCounts();
        // The levels researched so far and the bonuses they give now, which
        // the day's income reflects.
        int levels = 0;
        for (const mh::ResearchInfoList& column : tech->m_arrResearchInfoList)
            for (const mh::ResearchInfo& node : column.ResearchInfos) levels += node.m_CurLevel;
        // Mixes two sorts of figure: the first three are the day's changes, the rest are the state
        // at its close. "running" is the id of the research in progress, with -1 for none, since
        // an id of 0 could not be told from no research.
        line["research"] = {
            {"started", r[0] - m_research0[0]},
            {"skipped", r[1] - m_research0[1]},
            {"claimed", r[2] - m_research0[2]},
            {"running", tech->m_isReseach ? tech->m_curIdReseach : -1},
            {"levels", levels},
            {"light", Player() ? Player()->m_TotalLight : 0},
            {"teller_income_bonus",
             mh::TechnologyControl::GetValueTech(mh::RESEARCH_NAME::Increase_Income_Office)},
            {"global_income_bonus",
             mh::TechnologyControl::GetValueTech(mh::RESEARCH_NAME::Increase_GlobalIncome)}};
    }
    line["incidents_so_far"] = Hostiles();
    line["coins_credited"] = mh::FlyCoin::CoinsCredited() - m_coins0;
    json coins = json::object();
    for (int k = 0; k < kKinds; ++k) {
        const auto kind = static_cast<TypeEarning>(k);
        // The declaration also serves as the test, so a kind with no coins today leaves no key and
        // coins_by_kind is an empty object on a day without any.
        if (const std::uint64_t n = mh::FlyCoin::CoinsCredited(kind) - m_coinsByKind0[k])
            coins[mh::EnumUtil::ToString(kind)] = n;
    }
    line["coins_by_kind"] = coins;
    line["sounds_played"] = mh::SoundManager::SoundsPlayed() - m_sounds0;
    const mh::AdsController::Counts ads = AdCounts();
    json rewards = json::object();
    // A free-money video pays money or diamonds: each is counted by what it paid.
    const int diamondVideos = ads.moneyPaidDiamonds - m_ads0.moneyPaidDiamonds;
    for (size_t k = 0; k < ads.paid.size(); ++k) {
        const auto type = static_cast<mh::RewardVideoType>(k);
        int n = ads.paid[k] - m_ads0.paid[k];
        // Takes the videos that paid diamonds out of the MONEY count so none is counted twice.
        // With 3 free-money videos of which 1 paid diamonds, MONEY shows 2 and DIAMONDS 1; if all
        // 3 paid diamonds, MONEY drops to 0 and is left out.
        if (type == mh::RewardVideoType::MONEY) n -= diamondVideos;
        if (n) rewards[mh::EnumUtil::ToString(type)] = n;
    }
    if (diamondVideos) rewards["DIAMONDS"] = diamondVideos;
    line["ads"] = {{"videos_shown", ads.videosShown - m_ads0.videosShown},
                   {"videos_watched", ads.videosWatched - m_ads0.videosWatched},
                   {"rewards", rewards}};
    const std::array<int, 5> boosts = BoostFigures();
    line["boosts"] = {
        {"offline_money", Amount(Since(mh::BoostCounts::offlineMoney, m_offlineMoney0))},
        {"offline_grants", boosts[0] - m_boosts0[0]},
        {"offline_doubled", boosts[1] - m_boosts0[1]},
        {"x2_videos", boosts[2] - m_boosts0[2]},
        {"x2_fills", boosts[3] - m_boosts0[3]},
        {"time_warps", boosts[4] - m_boosts0[4]},
        {"time_warp_money", Amount(Since(mh::BoostCounts::timeWarpMoney, m_warpMoney0))}};
    const std::array<int, 4> shop = ShopFigures();
    line["shop"] = {{"diamond_purchases", shop[0] - m_shop0[0]},
                    {"store_purchases", shop[1] - m_shop0[1]},
                    {"grants", shop[2] - m_shop0[2]},
                    {"refused", shop[3] - m_shop0[3]}};
    line["diamonds"] = {
        {"earned", m_diamondsEarned}, {"spent", m_diamondsSpent}, {"held", Diamonds()}};

    json purchases = json::array(), hires = json::array(), answers = json::array(),
         research = json::array();
    json claimed = json::array(), rewardsPaid = json::object();
    // Sends each action to one place. Claims and travel are handled first and skip the rest,
    // because they carry an amount instead of a price.
    for (const AutoAction& a : m_actions) {
        if (a.kind == AutoAction::Kind::Claim) {
            claimed.push_back(
                {{"quest", a.what},
                 {"room", a.room == mh::ROOM_TYPE::DEFAULT ? "" : mh::EnumUtil::ToString(a.room)},
                 {"reward", a.reward},
                 {"amount", a.amount},
                 {"time", ClockText(a.minute)}});
            // Adds up claims that share a reward name, starting from 0 at the first: claims of 5
            // and 10 of one reward give 15. The single claims stay readable in the list beside it.
            rewardsPaid[a.reward] = rewardsPaid.value(a.reward, 0) + a.amount;
            continue;
        }
        if (a.kind == AutoAction::Kind::Travel) {
            // This is one object and not a list, so if a day holds several journeys, the last one
            // in m_actions is kept.
            line["travel"] = {{"to", a.amount}, {"time", ClockText(a.minute)}};
            continue;
        }
        // Purchases is the remaining case: any kind that is not a hire, an answer or a research
        // lands there, including kinds added later. ConsoleLine counts the entries of that list as
        // unlocks or levels, so a new kind may need a branch here.
        json& list = a.kind == AutoAction::Kind::Hire       ? hires
                     : a.kind == AutoAction::Kind::Answer   ? answers
                     : a.kind == AutoAction::Kind::Research ? research
                                                            : purchases;
        list.push_back(ActionJson(a));
    }
    line["quests"] = {{"completed", mh::QuestControl::s_completed - m_questsCompleted0},
                      {"claimed", claimed},
                      {"rewards", rewardsPaid}};
    if (m_travelledFrom) line["travelled_from"] = m_travelledFrom;
    line["purchases"] = purchases;
    line["research_taps"] = research;
    line["hires"] = hires;
    line["answers"] = answers;
    line["incident"] = incident;
    json events = json::array();
    for (const auto& [name, minute] : m_events)
        events.push_back({{"name", name}, {"minute", minute}, {"time", ClockText(minute)}});
    line["events"] = events;
    if (auto e = EventSoFar(); !e.is_null()) line["event_so_far"] = e;
    // A day begun in the event world that left it (the event ended) has one too.
    if (mh::IngameEventManager::m_Playing || !m_event0.is_null())
        line["event_day"] = Difference(EventCounts(), m_event0);
    line["checksum"] = StateChecksum();

    // Must follow the last use of the start values, the events and the actions, since all of them
    // are overwritten or cleared here. The day number is provisional: the next Close replaces it
    // with the game's own day when that is above 0. The tutorial block below reads live state
    // only, so it is not affected by this call.
    Begin(m_day + 1, m_world);
    // The tutorial: the script running at the day's close and the game day
    // each day script ended on (bank 1's first five days).
    if (mh::TutorialControl* tut = mh::TutorialControl::Find()) {
        json ended = json::object();
        // Only scripts that have ended are listed, since 0 means not ended yet. If the second
        // script ended on game day 3, the entry is "day_2": 3.
        for (int d = 1; d <= 5; ++d)
            if (tut->m_dayEnded[d]) ended["day_" + std::to_string(d)] = tut->m_dayEnded[d];
        const mh::GameManager* gm = mh::GameManager::Instance();
        line["tutorial"] = {{"on", gm && gm->m_onTutorial},
                            {"running", tut->Running()},
                            {"finished", tut->m_finished},
                            {"scripts_ended_on_day", ended}};
    }
    return line;
}

namespace {
/// "1 level", "2 levels": a count and its noun.
std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

// Needs no game, only a record shaped like the one from Close. The basic keys are read without a
// test and must be present, because indexing a constant JSON object by an absent key is undefined;
// blocks that Close may omit are checked with contains first.
std::string DayReport::ConsoleLine(const json& d) {
    const double start = d["money_start"]["value"], end = d["money"]["value"];
    // The size of the change and its sign are kept apart, so the amount is never negative and the
    // "+" or "-" is printed in front of it. From 500 to 300 gives 200 with "-"; an unchanged
    // balance shows "+" and zero.
    BigNumber change(end >= start ? end - start : start - end, 0);
    change.FixNumber();
    int unlocks = 0, levels = 0;
    // Splits one list into two counts: entries of kind "unlock" are rooms, all others count as
    // levels. Two upgrades and one unlock print as "2 levels" and "1 room unlocked".
    for (const json& p : d["purchases"]) (p["kind"] == "unlock" ? unlocks : levels) += 1;
    char buf[256];
    // The output is cut at 255 characters if the texts are longer. Only this opening part has that
    // limit, as everything after it is appended to a string.
    std::snprintf(buf, sizeof buf, "Day %d (world %d): money %s (%s%s), served %d, left %d, ",
                  d["day"].get<int>(), d["world"].get<int>(),
                  d["money"]["text"].get<std::string>().c_str(), end >= start ? "+" : "-",
                  change.To3LengthString().c_str(), d["customers"]["served"].get<int>(),
                  d["customers"]["left_unserved"].get<int>());
    std::string out = buf;
    out += Counted(levels, "level", "levels") + ", " +
           Counted(static_cast<int>(d["hires"].size()), "hire", "hires") + ", " +
           Counted(unlocks, "room unlocked", "rooms unlocked");
    if (d.contains("research")) {
        const json& r = d["research"];
        out += ", research " + std::to_string(r["started"].get<int>()) + " started, " +
               std::to_string(r["skipped"].get<int>()) + " skipped, " +
               std::to_string(r["claimed"].get<int>()) + " claimed";
    }
    if (d.contains("quests"))
        out += ", " + Counted(static_cast<int>(d["quests"]["claimed"].size()), "quest claimed",
                              "quests claimed");
    if (d.contains("travel"))
        out += ", travelled to bank " + std::to_string(d["travel"]["to"].get<int>());
    if (d.contains("parking"))
        out += ", " + Counted(d["parking"]["cars_parked"].get<int>(), "car parked", "cars parked") +
               " (" +
               Counted(d["parking"]["customers_by_car"].get<int>(), "customer by car",
                       "customers by car") +
               ")";
    // Being current is not enough: the event part is printed only when the player was inside it at
    // the close. A day that left the event earlier still has event_day in its record but shows
    // nothing here.
    if (d.contains("event_so_far") && d["event_so_far"]["inside"].get<bool>()) {
        const json& e = d["event_so_far"];
        std::string today;
        // Builds the day's own figures, each followed by a comma, to stand before the totals of
        // the run. Scene figures are printed under their record names; tree_rank is passed over
        // because it is a rank and not a count, and nested blocks such as the party because they
        // are not numbers.
        if (d.contains("event_day")) {
            const json& t = d["event_day"];
            today = Counted(t["rolls"].get<int>(), "roll", "rolls") + " today, ";
            if (t.contains("scene"))
                for (const auto& [name, n] : t["scene"].items())
                    if (n.is_number_integer() && name != "tree_rank")
                        today += name + " " + std::to_string(n.get<long long>()) + ", ";
        }
        out += ", in the event " + e["key"].get<std::string>() + " (" + today +
               Counted(e["rolls"].get<int>(), "roll", "rolls") + " so far, machine level " +
               std::to_string(e["machine_level"].get<int>()) + ", " +
               Counted(e["milestones_reached"].get<int>(), "milestone", "milestones") + ")";
    }
    return out;
}

// Equal texts mean that the values mixed in below were almost surely equal, and in the same order.
// Adding, removing or reordering a value changes the result for the same game, so checksums can be
// compared only between runs that use the same sequence.
std::string StateChecksum() {
    std::uint64_t h = 1469598103934665603ULL;
    // Folds in the value byte by byte; the unsigned product wraps at 64 bits by definition. It
    // reads raw memory, so the result depends on the value's type and byte order, and only plain
    // numbers, flags and enumerations should be passed: a structure could bring in padding bytes
    // and a string its pointers.
    auto mix = [&h](const auto& value) {
        auto* b = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    // Mixes the two parts one by one after FixNumber, so that an amount is hashed in its regular
    // form and not in whatever split the last calculation left.
    auto mixMoney = [&mix](BigNumber b) {
        b.FixNumber();
        mix(b.number);
        mix(b.units);
    };
    mix(plat::Time::frameCount());
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::PlayerInfo* p = Player();
    // Without a game or player there is no state to describe, so the hash begun above is dropped
    // and a fixed text of the same length is returned.
    if (!gm || !p) return "0000000000000000";
    mix(p->m_Day);
    mix(gm->m_TimeCount);
    mixMoney(p->m_BTotalMoney);
    mixMoney(p->m_BTotalMoneyIncome);
    for (const BigNumber& b : p->m_arrDayIncomeByRoom) mixMoney(b);
    mix(p->m_TotalDiamond);
    mix(p->m_TotalLight);
    // The order of the list is part of the result, so the same rooms held in another order give
    // another checksum. Null rooms, upgrade objects and employee slots are skipped without a trace
    // in the hash.
    for (mh::RoomBase* base : gm->m_listRoom) {
        auto* room = static_cast<mh::Room*>(base);
        if (!room) continue;
        mix(room->m_type);
        mix(room->m_isOpen);
        for (mh::UpgradeObject* obj : room->m_ArrObjUpgrade)
            if (obj) mix(obj->m_CurLevel);
        // Packs the two flags into one number so that each combination differs: neither gives 0,
        // hired only 1, hireable only 2, and both 3.
        for (const auto& slot : room->m_listInfoEmployee)
            if (slot) mix(static_cast<int>(slot->m_canHire) * 2 + static_cast<int>(slot->m_isHire));
    }
    const OfficeCounts c = Office();
    mix(c.served);
    mix(c.unserved);
    mix(c.itemsLeft);
    mix(c.itemsTaken);
    mix(mh::FlyCoin::CoinsCredited());
    // Room for 16 hexadecimal digits and the closing zero. The padding with zeros keeps the text
    // at a fixed length, even for a small hash value.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace app
