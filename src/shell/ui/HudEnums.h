#pragma once
// Enumerations of the HUD widgets: priced-button actions, label kinds and currencies.

#include "core/EnumUtil.h"

namespace mh {

/// The action of a priced button. Every action but Default is bought with diamonds.
MH_ENUM(BtnBuyName, Default = 0, Diamond_ButtonX5_ComeBack = 1, Diamond_FullFill_DoubleEarning = 2,
        Diamond_SkipTech = 3, Diamond_ResearchTechVip = 4, Diamond_BuyTimeWarp = 5)

/// What a counter label shows. LabelScore and LabelHighScore have no content.
MH_ENUM(LabelName, LabelScore = 0, LabelHighScore = 1, LabelAllGold = 2, LabelTime = 3,
        LabelLoseMoneyByRobbery = 4, LabelLoseMoneyByIntruder = 5, LabelAllLight = 6,
        LabelAllDiamond = 7, LabelAllIEToken = 8, LabelAllCardPiece = 9)

/// The currency of a price: money, light or diamonds.
MH_ENUM(Money_Type, Coin = 0, Light = 1, Diamond = 2)

}  // namespace mh
