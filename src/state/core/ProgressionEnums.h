#pragma once
// Enumerations of the manager cards and the quests. Values are stored and
// compared as integers; the quest kinds and rewards are also read by name
// from the linear-quest table.

#include "core/EnumUtil.h"

namespace mh {

/// Rarity of a manager card or a chest.
MH_ENUM(CARD_RARITY, RARE = 0, EPIC = 1, LEGEND = 2)

/// The bonuses a manager card gives the room it is assigned to.
MH_ENUM(CARD_ABILITY, INCOME_INCREASED = 0, COST_REDUCED = 1, PRODUCTION_SPEED_INCREASED = 2,
        MOVE_SPEED_INCREASED = 3, ATTACK_INCREASED = 4, DEFEND_INCREASED = 5)

/// The room a manager card belongs to. PARKING and NIGHT_SECURITY exist but
/// no room of those kinds takes a manager; RESOURCE stands for both oil rooms
/// and ENTERTAINMENT for the cruise.
MH_ENUM(CARD_ROOM, CUSTOMER = 0, PARKING = 1, MONEY_PRINT = 2, DAY_SECURITY = 3, NIGHT_SECURITY = 4,
        VIP_LOAN = 5, INTERN = 6, FILE_ASSESSMENT = 7, OBJECT_EVALUATION = 8, VAULT = 9,
        MONEY_LAUNDRY = 10, RESOURCE = 11, ENTERTAINMENT = 12)

/// The kind of a quest. Linear table rows carry UPGRADE, UNLOCK and OPEN_CV
/// to UPGRADE_MANAGER; INCOME, COUNT and RESEARCH are random quests; DEFAULT
/// is the placeholder quest (never evaluated) and what an unknown table name
/// reads as.
MH_ENUM(QuestType, UPGRADE = 0, UNLOCK = 1, INCOME = 2, COUNT = 3, RESEARCH = 4, DEFAULT = 5,
        OPEN_CV = 6, COMPLETE_TARGET = 7, UPGRADE_TREE = 8, OPEN_GIFT = 9, ELVOVE_TREE = 10,
        UPGRADE_MANAGER = 11)

/// What claiming a quest pays.
MH_ENUM(QuestReward,
        Reward_Money = 0,  // pays nothing
        Reward_Light = 1, Reward_Diamond = 2,
        Reward_CV_Normal = 3,  // epic chest keys
        Reward_CV_Pro = 4,     // legend chest keys
        Reward_IE_Token = 5)

/// The random quests and the slots of their progress counters (15, 0 to 14).
MH_ENUM(QuestRandomId, CustomersServed = 0, MoneyOffice = 1, MoneyPrint = 2, WinRobbery = 3,
        WinIntruder = 4, AcceptLoan = 5, TechReseach = 6, MoneyFile = 7, MoneyObject = 8,
        MoneyVault = 9, MoneyLaundry = 10, MoneyOilRig = 11, MoneyOilComplex = 12, MoneyCruise = 13,
        Default = 14)  // placeholder quest: fed by nothing, never completes, shows no row

}  // namespace mh
