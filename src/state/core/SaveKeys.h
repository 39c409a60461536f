#pragma once
// Building preference keys of the save format.
//
// A key is a plain concatenation of literal pieces and decimal integers, with
// no separators, no leading zeros and no sign for non-negative numbers:
// Key("UO", 13, 0, 1) is "UO1301". Enumerations are written as their integer
// values. Because nothing separates the pieces, different records can give
// the same text (staff kind 1 slot 11 and kind 11 slot 1 of one world both
// give "UE1111"); the table check (TableValidator::CheckStaffKeys) rejects
// staff tables whose slots would share a key.
//
// Families (n = world: 1 to 4, 101 for the event world, 0 probed by loaders):
//   per-world economy  "TotalMoney"+n (f32), "TotalMoneyUnit"+n, "TotalMoneyIncome"+n (f32),
//                      "TotalMoneyIncomeUnit"+n, "Day"+n (1), "LoanInfoID"+n,
//                      "LastDayIncome"+n (f32, integer fallback), "LastDayIncomeUnit"+n,
//                      "Robber"+n, "Thief"+n, "dayIncomeBy"+source+n (f32, integer fallback),
//                      "dayIncomeBy"+source+"Unit"+n, "m_DayWage"+n (f32), "m_DayWageUnit"+n
//   records            "UR"+type+n, "UR_C"+type+n, "UO"+name+id+n (1), "UE"+staff+id+n (-1),
//                      loans n+{LS(1),LD,LID(-1),LAM(f32),LAMU,LP(f32),LPU,LR(f32),LPE,LCF}+day
//   quests             "Q"+i+n, "QP"+i+n, "QR"+i+n (1), "QRP"+i+n (f32), "QRPU"+i+n,
//                      "CQ"+slot+n+{"Id"(-1),"IsRandom","Type"}, "TargetQuestRd"+i+n (f32),
//                      "TargetQuestRdUnit"+i+n
//   flags and timers   "TimeQuit"+n (date text), "CheckVipLoan"+n, "CheckRobbery"+n,
//                      "NumRobbery"+n (2), "NumRobberyLose"+n, "watch_ads_at_"+n (-1),
//                      "SaveEmpty"+box+n, "SaveDay"+box+n, "MaxTarget"+n (f32), ...
// Defaults in brackets; unmarked ints default to 0.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EconomyEnums.h"
#include "core/RoomEnums.h"

namespace mh::SaveKeys {

namespace detail {
inline void Append(std::string& out, std::string_view s) {
    out += s;
}
template <std::integral I>
void Append(std::string& out, I v) {
    out += std::to_string(v);
}
template <typename E>
requires std::is_enum_v<E>
void Append(std::string& out, E v) {
    out += std::to_string(static_cast<int>(v));
}
}  // namespace detail

/// The concatenation of the pieces: text as it stands, integers and
/// enumerations in decimal.
template <typename... Parts>
std::string Key(const Parts&... parts) {
    std::string out;
    out.reserve(24);
    (detail::Append(out, parts), ...);
    return out;
}

/// The nine earning kinds that make up a day's income, in the order the day
/// is closed, with the source word of their "dayIncomeBy" keys.
struct DayIncomeSource {
    TypeEarning kind;
    std::string_view source;
};
inline constexpr DayIncomeSource kDayIncomeSources[] = {
    {TypeEarning::Income_ByCustomer, "Customer"},
    {TypeEarning::Income_ByFileAssessment, "FileAssessment"},
    {TypeEarning::Income_ByMoneyPrint, "MoneyPrint"},
    {TypeEarning::Income_ByObjectEvaluation, "ObjectEvaluation"},
    {TypeEarning::Income_ByVault, "Vault"},
    {TypeEarning::Income_ByMoneyLaundry, "MoneyLaundry"},
    {TypeEarning::Income_ByOilRig, "OilRig"},
    {TypeEarning::Income_ByOilComplex, "OilComplex"},
    {TypeEarning::Income_ByCruise, "Cruise"},
};

/// The ten key tags of a loan record, in the order LoanData writes them.
inline constexpr std::string_view kLoanTags[] = {"LS", "LD",  "LID", "LAM", "LAMU",
                                                 "LP", "LPU", "LR",  "LPE", "LCF"};

}  // namespace mh::SaveKeys
