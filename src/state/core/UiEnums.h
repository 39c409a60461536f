#pragma once
// Enumerations of the popup framework, the HUD buttons and the sound effects.

#include "core/EnumUtil.h"

namespace mh {

/// Popup ids, 71 values 0 to 70. Popups are opened and closed only by id.
/// Reserved ids (2, 3, 6, 7, 10 to 14, 16 to 22, 24 to 27, 29 and 65) open
/// no popup of the game; they keep their place so that the other values stay
/// fixed. PopupConfirm (5) is the desktop store's purchase confirmation.
MH_ENUM(PopupName, PopupSetting = 0, PopupMainMenu = 1, PopupResult = 2, PopupIngame = 3,
        PopupShop = 4, PopupConfirm = 5, PopupPause = 6, PopupStats = 7, PopupMessage = 8,
        PopupWaiting = 9, PopupLevelInfo = 10, PopupLoseLife = 11, PopupPreplay = 12,
        PopupPreresult = 13, PopupHeart = 14, PopupRateUs = 15, PopupOpenChest = 16,
        PopupBuyBoost = 17, PopupMessageChest = 18, PopupDailyGift = 19, PopupLeaderboard = 20,
        PopupLifeShop = 21, PopupTutorialBoost = 22, PopupTutorial = 23, PopupComingSoon = 24,
        PopupFillLife = 25, PopupSpecialOffer = 26, PopupVIPMember = 27, PopupQuest = 28,
        PopupSaveData = 29, PopupUpgradeRoom = 30, PopupLoanEvent = 31, PopupRobberyEvent = 32,
        PopupIntruderEvent = 33, PopupResultEvent = 34, PopupVideo = 35, PopupUnlockRoom = 36,
        PopupLoanBook = 37, PopupWatchAds = 38, PopupTechnologies = 39, PopupComeBack = 40,
        PopupDoubleEarnings = 41, PopupWorldMap = 42, PopupInfo = 43, PopupTimeWarp = 44,
        PopupFakeAds = 45, PopupSyncData = 46, PopupRemoveAds = 47, PopupBuyAssistant = 48,
        PopupSaleOff = 49, PopupCardCollection = 50, PopupCardInfo = 51, PopupCardOpen = 52,
        PopupCardOpenInfo = 53, PopupCardAssign = 54, PopupCardExchange = 55, PopupCardClaim = 56,
        PopupCardAssignConfirm = 57, PopupCardInfoNotEnough = 58, PopupCardDust = 59,
        PopupStarterPack = 60, PopupManagerPack = 61, PopupIE = 62, PopupLeaveIE = 63,
        PopupBuyIEToken = 64, PopupBuyIEBooster = 65, PopupIEMachine = 66, PopupIEMilestones = 67,
        PopupIEEnded = 68, PopupIEEndedClaim = 69, PopupEventPack = 70)

/// The actions of the generic HUD button, values 0 to 59. Value 9 is reserved:
/// it has no name and no action (a button carrying it only clicks).
MH_ENUM(ButtonName, ButtonSound = 0, ButtonMusic = 1, ButtonVibrate = 2, ButtonSetting = 3,
        ButtonClose = 4, ButtonStart = 5, ButtonRetry = 6, ButtonLeaderboard = 7,
        ButtonRemoveAds = 8,
        // 9 is reserved and has no name
        ButtonHome = 10, ButtonPause = 11, ButtonShop = 12, ButtonMainMenu = 13, ButtonResume = 14,
        ButtonShare = 15, ButtonRate = 16, ButtonQuit = 17, ButtonAddLife = 18,
        ButtonAdsPreboost = 19, ButtonHomeRetry = 20, ButtonHomeConfirm = 21, ButtonPolicy = 22,
        ButtonInfiniteLife = 23, ButtonRewardCoin = 24, ButtonFacebook = 25,
        ButtonFacebookLogout = 26, ButtonFacebookPage = 27, ButtonRewadLife = 28, ButtonQuest = 29,
        ButtonVIPMember = 30, ButtonSpecialOffer = 31, ButtonSaveData = 32, ButtonLoanEventYes = 33,
        ButtonLoanEventNo = 34, ButtonUnlockRoomFree = 35, ButtonLoanBook = 36,
        ButtonShowPopupWatchAds = 37, ButtonReward_AcceptLoan = 38, Button_Tech = 39,
        Button_Reward_SkipResearch = 40, Button_RewardX2_MoneyOffline = 41,
        Button_GetMoneyOffline = 42, Button_x2FullFillByDiamond = 43, Button_AdsX2Earnings = 44,
        Button_DoubleEarnings = 45, Button_x5MoneyByDiamond = 46, ButtonIAP_Assistant_Manager = 47,
        ButtonWorldMap = 48, ButtonInfo = 49, ButtonGetMoneyTimewarp = 50,
        ButtonGetMoneyTimewarp_X2 = 51, ButtonShowSaleOff = 52, ButtonCardCollection = 53,
        ButtonShowStarterPack = 54, ButtonShowManagerPack = 55, ButtonShowIE = 56,
        ButtonLeaveIE = 57, ButtonLeaveIEConfirm = 58, ButtonShowEventPack = 59)

/// Sound effect ids.
MH_ENUM(SoundName, ButtonClick = 0, UI_Close = 1, UI_Open = 2, Open_Ads = 3, Unlock = 4,
        OpenBox = 5, Open_CV = 6, EarnApple = 7)

}  // namespace mh
