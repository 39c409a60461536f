#pragma once
// Enumerations of the player's money: earning kinds and the base-stats table.

#include "core/EnumUtil.h"

namespace mh {

/// The kind of every money change. Income kinds are doubled by double
/// earnings and bucketed into the day's income; the UseMoney kinds are spends
/// and are passed negative.
MH_ENUM(TypeEarning, Income_ByRoom = 0, Income_ByAds = 1, Income_X2Money_ByAds = 2,
        Income_VipLoan = 3, UseMoney = 4, Income_ByMoneyPrint = 5, Income_ByCustomer = 6,
        Income_ByFileAssessment = 7, Income_ByObjectEvaluation = 8, Income_ByVault = 9,
        UseMoney_Wage = 10, Income_ByMoneyLaundry = 11, Income_ByOilRig = 12,
        Income_ByOilComplex = 13, Income_ByCruise = 14, Income_ByIEMachine = 15)

/// The 50 members of a world's base-stats table, indexed by value. A table
/// row whose name matches no member maps to `None` and is dropped. Members 9,
/// 11 and 12 are read by nothing but keep their place: rows are matched by
/// name and the table is indexed by value.
MH_ENUM(BaseStats, None = 0, BaseTargetMoney = 1, BaseStartingMoney = 2, BaseIncome_Customer = 3,
        BaseIncome_PrintMoney = 4, BaseIncome_FileAssessment = 5, BaseIncome_ObjectEvaluation = 6,
        BaseIncome_Vault = 7, BaseIncome_MoneyLaundry = 8, BaseSecurityDay_Health = 9,
        BaseRobberStrength = 10, RobberStrengthIncrease = 11, MaxRobberStrength = 12,
        BaseSecurityNight_HealthVault = 13, BaseSecurityNight_ArmorVault = 14,
        BaseThiefStrength = 15, ThiefStrengthIncrease = 16, MaxThiefStrength = 17,
        CostUnlockVault = 18, CostUnlockFileAsssessment = 19, CostUnlockObjectEvaluation = 20,
        CostUnlockMoneyPrint = 21, CostUnlockDaySecurity = 22, CostUnlockVipLoan = 23,
        BaseRateSpecialItem = 24, BaseRateSuccessObject = 25, BaseRateSuccessFile = 26,
        BaseTimeCustomerTrans = 27, BaseTimeProcessFile = 28, BaseTimeProcessObject = 29,
        BaseTimeForkLiftInVault = 30, BaseTimeCustomerCanWait = 31, RateOfflineMoneyOnday = 32,
        RateRewardMoneyOnday = 33, BaseSafeBoxActive = 34, CostUnlockMoneyLaundry = 35,
        BaseIncome_OilRig = 36, CostUnlockOilRig = 37, BaseTimeOilPump = 38,
        CostUnlockOilComplex = 39, Robber_MaxLevel = 40, Robber_BaseAtk = 41, Robber_BaseHp = 42,
        Robber_IncreaseAtk = 43, Robber_IncreaseHp = 44, DaySecurity_BaseHp = 45,
        DaySecurity_BaseAtk = 46, BaseIncome_Cruise = 47, CostUnlockCruise = 48,
        BaseTimeCruiseCollectMoney = 49)

}  // namespace mh
