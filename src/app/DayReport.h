#pragma once
// The figures of one game day of a headless run, as the day report writes
// them (one JSON object a line) and the console shows them (one line).
//
// A DayReport follows the game from its construction to its destruction: it
// observes every cash change (PlayerInfo::SetMoneyObserver, so there is one
// report at a time) and reads the counters the game keeps since the scene
// loaded (customers served and turned away, items, coins, sounds), taking
// each day's difference. Begin starts a day; Close ends it and starts the
// next one.
//
// A day's object:
//   day, world                 the game's day (1 for the first; a cloud copy loaded
//                              that day gives its day) and the bank
//   money_start, money         the cash when the day began and at its end
//   income                     {total, by_kind: {TypeEarning: amount},
//                               by_room: {ROOM_TYPE: amount}} earned that day
//   lifetime_income            the bank's income since it began
//   spending, wages            paid out that day (positive amounts): for
//                              purchases, hires, unlocks and an incident's
//                              loss (every UseMoney change), and for staff, so that
//                              money = money_start + income.total - spending - wages
//                              while the cash never had to be held at zero
//   customers                  {served, left_unserved}
//   parking                    {cars_parked, customers_by_car}, when the
//                              scene has a parking lot
//   items_handled              {left, taken}: special items customers left at
//                              the counters and the back office took
//   print_room                 {loads_carried}: piles the forklifts paid at the vault
//   back_office                {delivered, files_paid, files_shredded, objects_paid,
//                              objects_stored, box_nights_paid, return_trips}: the
//                              interns' deliveries, the appraisal rooms' items and
//                              the vault's paid box nights and morning returns
//   oil_cruise                 {oil_rig_cycles, oil_complex_cycles, cruise_cycles,
//                              cruise_guests, boat_runs, boat_passengers,
//                              party_visitors}: pump and emitter cycles paid,
//                              guests boarded, tender-boat runs and passengers,
//                              party visitors; when the scene has an oil room or
//                              the cruise ship
//   laundry                    {open, shifts, trips_paid, bills_counted, income}, when
//                              the scene has a laundry: night shifts started, trolley
//                              trips paid, bills counted into trolleys, and the laundry
//                              income credited that day
//   coins_credited, coins_by_kind, sounds_played
//   ads                        {videos_shown, videos_watched, rewards: {kind: n}}:
//                              rewarded videos shown and watched to the end, and
//                              the rewards paid (watched, or at once with ads removed)
//                              by RewardVideoType, a free-money video that paid
//                              diamonds counted as DIAMONDS rather than MONEY
//   diamonds                   {earned, spent, held}: that day's diamond changes
//                              and the diamonds held at its end
//   boosts                     {offline_money, offline_grants, offline_doubled,
//                              x2_videos, x2_fills, time_warps, time_warp_money}:
//                              the come-back money paid and its grants (of which
//                              doubled by a video), double-earnings extensions by
//                              video and full fills, time warps and their money
//   purchases, hires, answers  what the autoplayer did: {kind, room, what,
//                              price, time} each (empty without it)
//   affordable_paying          autoplayed headless runs: purchases that raise income
//                              the cash covered at the day's end (tools/autoplay_stalls.py)
//   quests                     {completed, claimed: [{quest, room, reward, amount,
//                              time}], rewards: {QuestReward: amount}}: quests that
//                              reached their target that day (their notices) and
//                              the claims with what they paid
//   travel                     {to, time} when the autoplayer took the world
//                              map's next bank that day (the day's line ends
//                              there); travelled_from on the next bank's first line
//   event_so_far               the current seasonal event since the run began (joins,
//                              tokens, rolls and rewards, the machine's level, the
//                              score and milestones; inside an event world `scene`,
//                              its scene's figures since it loaded)
//   event_day                  inside an event world: that day's rolls, tokens gained
//                              and spent, machine levels bought, and `scene`, the
//                              scene's counts that day (boxes opened, candies and
//                              Santa's visits, or apples picked, steaks, steaks eaten
//                              and the party's guests) beside its tree rank and open
//                              places as they stand
//   incident, events           the noon incident and the schedule's events
//   checksum                   StateChecksum() at the day's end
// An amount is {number, units, text, value}: the mantissa and power of a
// thousand, the short text, and the value as a double for arithmetic.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "core/BigNumber.h"
#include "services/AdsController.h"

namespace app {

class DayReport {
  public:
    /// The back office's counters of a day's "back_office" object.
    static constexpr int kBackOfficeCounts = 7;
    /// The oil rooms' and the cruise ship's counters of a day's "oil_cruise" object.
    static constexpr int kOilCruiseCounts = 7;
    /// The loan office's counters of a day's "vip_loan" object.
    static constexpr int kLoanCounts = 6;

    DayReport();
    ~DayReport();
    DayReport(const DayReport&) = delete;
    DayReport& operator=(const DayReport&) = delete;

    /// Starts day `day` of bank `world` from the game's figures now.
    void Begin(int day, int world);
    /// One event of the schedule at `minute` (0 to 1439).
    void AddEvent(std::string name, int minute);
    void AddActions(std::vector<AutoAction> actions);
    /// The day began with a travel from bank `world`.
    void SetTravelledFrom(int world) { m_travelledFrom = world; }
    /// The day's object as described above; the next day begins at once.
    nlohmann::json Close(const std::string& incident);
    /// The day's console line: day, money and its change, customers served,
    /// what was bought.
    static std::string ConsoleLine(const nlohmann::json& day);

    int day() const { return m_day; }
    const std::vector<std::pair<std::string, int>>& events() const { return m_events; }

  private:
    static constexpr int kKinds = 16;
    int m_day = 0, m_world = 0;
    int m_travelledFrom = 0;
    int m_questsCompleted0 = 0;  ///< quest notices shown before the day began
    mh::BigNumber m_moneyStart;
    std::array<mh::BigNumber, kKinds> m_income{};
    mh::BigNumber m_spending, m_wages;
    int m_diamondsEarned = 0, m_diamondsSpent = 0;
    int m_served0 = 0, m_unserved0 = 0, m_itemsLeft0 = 0, m_itemsTaken0 = 0;
    int m_carsParked0 = 0, m_byCar0 = 0;
    int m_loads0 = 0;                 ///< the print room's loads at the day's start
    std::array<int, 3> m_laundry0{};  ///< the laundry's shifts, trips and bills at the day's start
    std::array<int, kBackOfficeCounts> m_backOffice0{};
    std::array<int, kOilCruiseCounts> m_oilCruise0{};
    std::array<int, kLoanCounts> m_loans0{};
    std::array<int, 3> m_research0{};
    std::uint64_t m_coins0 = 0, m_sounds0 = 0;
    std::array<std::uint64_t, kKinds> m_coinsByKind0{};
    mh::AdsController::Counts m_ads0;  ///< the ad controller's figures at the day's start
    std::array<int, 5> m_boosts0{};    ///< the boost counts at the day's start
    std::array<int, 4> m_shop0{};      ///< the shop's counts at the day's start
    mh::BigNumber m_offlineMoney0, m_warpMoney0;
    std::vector<std::pair<std::string, int>> m_events;
    std::vector<AutoAction> m_actions;
    nlohmann::json m_event0;  ///< the event's counts at the day's start; null outside one
};

/// FNV-1a over the state a day ends in: day, clock, frame count, money,
/// lifetime income and today's buckets, diamonds, every room's open state,
/// object levels and hires, and the counters of customers, items and coins.
std::string StateChecksum();

/// "hh:mm" of a minute of the day.
std::string ClockText(int minute);

}  // namespace app
