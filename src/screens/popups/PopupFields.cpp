/*
 * Binds component types and their members to text names in a plat::ComponentRegistry, so that
 * scene data can refer to them by name. RegisterPopupComponents is the way in: it fills the
 * registry it is given, partly itself and partly through helpers that the anonymous namespace
 * keeps local. A Register call pairs a C++ type with a name, and the Field calls chained to it
 * pair a string with a pointer to member. The compiler checks the type and the pointer but not the
 * strings, so a rename in C++ does not reach the string or the scene data.
 */
#include "popups/PopupFields.h"

#include "popups/CardScreens.h"
#include "popups/EventScreens.h"
#include "popups/IELeaderboard.h"
#include "popups/PopupBoosts.h"
#include "popups/PopupComeBack.h"
#include "popups/PopupFakeAds.h"
#include "popups/PopupIncidents.h"
#include "popups/PopupInfo.h"
#include "popups/PopupLoanBook.h"
#include "popups/PopupLoanEvent.h"
#include "popups/PopupQuest.h"
#include "popups/PopupRateUs.h"
#include "popups/PopupRemoveAds.h"
#include "popups/PopupSetting.h"
#include "popups/PopupShop.h"
#include "popups/PopupSyncData.h"
#include "popups/PopupTechnology.h"
#include "popups/PopupTexts.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/PopupUpgradeRoom.h"
#include "popups/PopupWatchAds.h"
#include "popups/TimedOffers.h"
#include "progression/WorldMap.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIButtonClose.h"

namespace mh {
namespace {

// Adds the research screen's types to the caller's registry; kept apart only to shorten
// RegisterPopupComponents, which calls it. The one-letter aliases are local to this function and
// save repeating the class name in each pointer to member. They never reach the registry, which
// gets the full name as a string.
void RegisterResearchComponents(plat::ComponentRegistry& r) {
    using N = ItemButtonUpgradeTech;
    // The strings repeat the member names letter for letter, m_animNotiCanResearh included.
    // Respelling only the member still compiles once its pointer is updated, but scene data goes
    // on using the string, so the two spellings and the data have to change together.
    r.Register<ItemButtonUpgradeTech>("ItemButtonUpgradeTech")
        .Field("m_txtLevel", &N::m_txtLevel)
        .Field("m_imgIcon", &N::m_imgIcon)
        .Field("m_imgSelected", &N::m_imgSelected)
        .Field("m_imgFill", &N::m_imgFill)
        .Field("m_imgOverlay", &N::m_imgOverlay)
        .Field("m_imgLink", &N::m_imgLink)
        .Field("m_btnSelected", &N::m_btnSelected)
        .Field("m_imgGround", &N::m_imgGround)
        .Field("m_imgNoti", &N::m_imgNoti)
        .Field("m_animNotiCanResearh", &N::m_animNotiCanResearh)
        .Field("m_arrColorIcon", &N::m_arrColorIcon)
        .Field("m_arrSpriteGround", &N::m_arrSpriteGround)
        .Field("m_arrSpriteLink", &N::m_arrSpriteLink);
    using D = ItemButtonUpgradeTechDiamond;
    // A separate type with its own list. Fields it has in common with ItemButtonUpgradeTech, such
    // as m_imgIcon and m_btnSelected, are bound again here through this type's alias, so a field
    // added to one list does not appear in the other.
    r.Register<ItemButtonUpgradeTechDiamond>("ItemButtonUpgradeTechDiamond")
        .Field("m_listStars", &D::m_listStars)
        .Field("m_imgIcon", &D::m_imgIcon)
        .Field("m_txtTitle", &D::m_txtTitle)
        .Field("m_imgSelected", &D::m_imgSelected)
        .Field("m_btnSelected", &D::m_btnSelected)
        .Field("m_arrColorIcon", &D::m_arrColorIcon);
    using L = UIInfoUpgradeTech;
    // Two names break the usual pattern and are bound as they stand: delta has no m_ prefix, and
    // m_btnfree has a small f. A new member of UIInfoUpgradeTech stays unknown to this list until
    // it gets its own Field call.
    r.Register<UIInfoUpgradeTech>("UIInfoUpgradeTech")
        .Field("m_title", &L::m_title)
        .Field("m_des", &L::m_des)
        .Field("m_txtShowLv", &L::m_txtShowLv)
        .Field("m_price", &L::m_price)
        .Field("m_txtTimer", &L::m_txtTimer)
        .Field("m_groupTime", &L::m_groupTime)
        .Field("m_icon", &L::m_icon)
        .Field("m_btnReseach", &L::m_btnReseach)
        .Field("m_btnAccelerate", &L::m_btnAccelerate)
        .Field("m_btnClaim", &L::m_btnClaim)
        .Field("m_btnfree", &L::m_btnfree)
        .Field("m_groupBtnSkip", &L::m_groupBtnSkip)
        .Field("m_btnAdsSkipResearch", &L::m_btnAdsSkipResearch)
        .Field("m_imgLoading", &L::m_imgLoading)
        .Field("m_btnFinishDiamond", &L::m_btnFinishDiamond)
        .Field("m_maxUpgrade", &L::m_maxUpgrade)
        .Field("m_arrColorText", &L::m_arrColorText)
        .Field("m_arrColorGround", &L::m_arrColorGround)
        .Field("m_imgIconTime", &L::m_imgIconTime)
        .Field("m_imgGroundTime", &L::m_imgGroundTime)
        .Field("m_arrSpriteStart", &L::m_arrSpriteStart)
        .Field("delta", &L::delta);
    using V = UIInfoUpgradeTechDiamond;
    // The research button is m_btnResearch here but m_btnReseach in UIInfoUpgradeTech. They are
    // two different keys on two different types, so a chain copied from one panel to the other
    // does not compile until the pointer is adapted, and its string then needs the same change.
    r.Register<UIInfoUpgradeTechDiamond>("UIInfoUpgradeTechDiamond")
        .Field("m_title", &V::m_title)
        .Field("m_des", &V::m_des)
        .Field("m_txtShowLv", &V::m_txtShowLv)
        .Field("m_icon", &V::m_icon)
        .Field("m_maxUpgrade", &V::m_maxUpgrade)
        .Field("m_btnResearch", &V::m_btnResearch);
    using P = PopupTechnology;
    // Most of the screen comes in pairs, a plain member and one ending in Vip, for instance
    // m_infoUpgrade and m_infoUpgradeVip. Both halves have the same kind of name, so check that
    // string and pointer name the same half: if the two members share a type, a swapped pair would
    // compile and bind each value to the wrong side.
    r.Register<PopupTechnology>("PopupTechnology")
        .Field("m_infoUpgrade", &P::m_infoUpgrade)
        .Field("m_infoUpgradeVip", &P::m_infoUpgradeVip)
        .Field("m_arrContent", &P::m_arrContent)
        .Field("m_arrContentTechVip", &P::m_arrContentTechVip)
        .Field("m_horizontalLayout", &P::m_horizontalLayout)
        .Field("m_horizontalLayoutVip", &P::m_horizontalLayoutVip)
        .Field("m_scrollRect", &P::m_scrollRect)
        .Field("m_groupTechLight", &P::m_groupTechLight)
        .Field("m_groupTechVip", &P::m_groupTechVip)
        .Field("m_btnTechLight", &P::m_btnTechLight)
        .Field("m_btnTechVip", &P::m_btnTechVip)
        .Field("m_arrSpriteBtnChooseTech", &P::m_arrSpriteBtnChooseTech);
}

// Adds the statistics popup and its row type to the same registry. As with the research helper,
// the aliases R and S end with this function, so the same letters can stand for other types
// elsewhere.
void RegisterStatisticsComponents(plat::ComponentRegistry& r) {
    using R = ItemRoomInfo;
    // The fill image is m_imagFillUpgrade in this row type and m_imgFillUpgrade in PopupInfo
    // below. The difference is real in both the members and the strings, so neither spelling can
    // be used for the other type.
    r.Register<ItemRoomInfo>("ItemRoomInfo")
        .Field("m_txtTitle", &R::m_txtTitle)
        .Field("m_txtIncome", &R::m_txtIncome)
        .Field("m_txtPercentUpgrade", &R::m_txtPercentUpgrade)
        .Field("m_txtLock", &R::m_txtLock)
        .Field("m_imagFillUpgrade", &R::m_imagFillUpgrade)
        .Field("m_btnGoRoom", &R::m_btnGoRoom)
        .Field("m_objLock", &R::m_objLock)
        .Field("m_objUnlock", &R::m_objUnlock);
    using S = PopupInfo;
    // Binds the popup's own members, the array-like m_rows and the separate m_rowCount among them.
    // The count is a field in its own right, so data that changes the rows has to keep it in step.
    r.Register<PopupInfo>("PopupInfo")
        .Field("m_txtDay", &S::m_txtDay)
        .Field("m_txtTotalIncome", &S::m_txtTotalIncome)
        .Field("m_txtDayIncome", &S::m_txtDayIncome)
        .Field("m_txtWageCost", &S::m_txtWageCost)
        .Field("m_txtProfit", &S::m_txtProfit)
        .Field("m_txtEmployees", &S::m_txtEmployees)
        .Field("m_txtPercentIncome", &S::m_txtPercentIncome)
        .Field("m_txtPercentUpgrade", &S::m_txtPercentUpgrade)
        .Field("m_imgFillIncome", &S::m_imgFillIncome)
        .Field("m_imgFillUpgrade", &S::m_imgFillUpgrade)
        .Field("m_rows", &S::m_rows)
        .Field("m_rowCount", &S::m_rowCount)
        .Field("m_arrColorText", &S::m_arrColorText)
        .Field("m_layout", &S::m_layout);
}

// Registers one offer type with the five fields the offers have in common. Offer is matched by
// member name when the template is instantiated: a type without, say, m_waitSeconds fails to
// compile. The name is passed separately because the template cannot derive a string from the
// type, so the caller has to make the two agree.
template <typename Offer>
void RegisterOffer(plat::ComponentRegistry& r, const char* name) {
    // A field added to this chain is added for every type passed to RegisterOffer, so each of them
    // must have that member. A field that only one offer has needs a chain of its own.
    r.Register<Offer>(name)
        .Field("m_valueSale", &Offer::m_valueSale)
        .Field("m_totalMinutes", &Offer::m_totalMinutes)
        .Field("m_waitSeconds", &Offer::m_waitSeconds)
        .Field("m_idPack", &Offer::m_idPack)
        .Field("m_IdManager", &Offer::m_IdManager);
}

// Adds the shop, the timed offers and their popups. It uses three forms: a chain written out for
// PopupShop, the shared template for the offers, and a bare Register for types that bind no fields
// here.
void RegisterShopComponents(plat::ComponentRegistry& r) {
    // These two arrays belong to the shop popup. ButtonBuyTimewarp, registered in
    // RegisterPopupComponents, has its own m_minute and m_price, which are bound separately and
    // are not filled by this chain.
    r.Register<PopupShop>("PopupShop")
        .Field("m_arrMinuteTimeWarp", &PopupShop::m_arrMinuteTimeWarp)
        .Field("m_arrPriceTimeWarp", &PopupShop::m_arrPriceTimeWarp);
    // Type and string are written side by side four times. Nothing checks that they match:
    // RegisterOffer<SaleOff>(r, "EventPack") would compile and put the wrong type under that name.
    RegisterOffer<StarterPack>(r, "StarterPack");
    RegisterOffer<ManagerPack>(r, "ManagerPack");
    RegisterOffer<SaleOff>(r, "SaleOff");
    RegisterOffer<EventPack>(r, "EventPack");
    // The offer and the popup that goes with its name are two types, so StarterPack and
    // PopupStarterPack each need an entry. The popup entries bind no fields, which means that the
    // values in the template's chain belong to the offer and not to its popup.
    r.Register<PopupStarterPack>("PopupStarterPack");
    r.Register<PopupManagerPack>("PopupManagerPack");
    r.Register<PopupSaleOff>("PopupSaleOff");
    r.Register<PopupEventPack>("PopupEventPack");
    // Registered by name alone. If one of this type's members should become settable from scene
    // data, a Field call has to be chained here.
    r.Register<OfferGrants>("OfferGrants");
    r.Register<PopupStoreConfirm>("PopupStoreConfirm");
}

}  // namespace

// The only function here with external linkage; the helpers can be reached only through it. It
// keeps no state of its own, and everything it does goes into r, which the caller owns. A new
// popup component needs an entry here or in one of the helpers, and its header among the includes,
// since a pointer to member needs the complete type.
void RegisterPopupComponents(plat::ComponentRegistry& r) {
    r.Register<IELeaderboard>("IELeaderboard");
    // The single t in IEButonLeaderboard is in the class name and in the string alike, so
    // correcting it means changing the class, this line and the scene data that uses the name.
    r.Register<IEButonLeaderboard>("IEButonLeaderboard");
    r.Register<PopupIEEndedClaim>("PopupIEEndedClaim");
    // Binding a field makes it configurable for each placed component: two labels can share this
    // class and differ only in the values given for m_TextID and m_isUpper.
    r.Register<PopupLabel>("PopupLabel")
        .Field("m_TextID", &PopupLabel::m_TextID)
        .Field("m_isUpper", &PopupLabel::m_isUpper);
    // A small part type with a registration of its own. Binding a member of PopupUpgradeRoom that
    // refers to such parts does not register the fields inside them.
    r.Register<ItemStatusInfo>("ItemStatusInfo")
        .Field("m_icon", &ItemStatusInfo::m_icon)
        .Field("m_txtValue", &ItemStatusInfo::m_txtValue);
    r.Register<UIButtonUpgradeRoom>("UIButtonUpgradeRoom")
        .Field("m_txtShowLevel", &UIButtonUpgradeRoom::m_txtShowLevel)
        .Field("m_maxLevel", &UIButtonUpgradeRoom::m_maxLevel)
        .Field("m_imgIcon", &UIButtonUpgradeRoom::m_imgIcon)
        .Field("m_imgGround", &UIButtonUpgradeRoom::m_imgGround)
        .Field("m_imgGroundLv", &UIButtonUpgradeRoom::m_imgGroundLv)
        .Field("m_arrSpriteLv", &UIButtonUpgradeRoom::m_arrSpriteLv);
    // Note the small v in m_txtvalueUpgrade and the neighbouring m_icon and m_iconUpgrade, which
    // are separate members. Names this close are easy to cross, and the compiler sees nothing
    // wrong if both have the same type.
    r.Register<UIUpgradeItem>("UIUpgradeItem")
        .Field("m_btnUpgrade", &UIUpgradeItem::m_btnUpgrade)
        .Field("m_price", &UIUpgradeItem::m_price)
        .Field("m_title", &UIUpgradeItem::m_title)
        .Field("m_des", &UIUpgradeItem::m_des)
        .Field("m_icon", &UIUpgradeItem::m_icon)
        .Field("m_iconUpgrade", &UIUpgradeItem::m_iconUpgrade)
        .Field("m_txtvalueUpgrade", &UIUpgradeItem::m_txtvalueUpgrade)
        .Field("m_txtBtnBuy", &UIUpgradeItem::m_txtBtnBuy)
        .Field("m_txtShowLv", &UIUpgradeItem::m_txtShowLv)
        .Field("m_maxUpgrade", &UIUpgradeItem::m_maxUpgrade);
    r.Register<UIButtonHireEmployee>("UIButtonHireEmployee")
        .Field("m_imgIcon", &UIButtonHireEmployee::m_imgIcon)
        .Field("m_imgGround", &UIButtonHireEmployee::m_imgGround)
        .Field("m_arrSpriteGround", &UIButtonHireEmployee::m_arrSpriteGround)
        .Field("m_imgNoti", &UIButtonHireEmployee::m_imgNoti)
        .Field("m_txtEmpty", &UIButtonHireEmployee::m_txtEmpty);
    // m_btnFire and m_btnHire are bound as two members, not as one button with two states, so
    // scene data has to supply each of them.
    r.Register<UIHireItem>("UIHireItem")
        .Field("m_txtPriceHire", &UIHireItem::m_txtPriceHire)
        .Field("m_txtName", &UIHireItem::m_txtName)
        .Field("m_txtWage", &UIHireItem::m_txtWage)
        .Field("m_wageLine", &UIHireItem::m_wageLine)
        .Field("m_icon", &UIHireItem::m_icon)
        .Field("m_btnFire", &UIHireItem::m_btnFire)
        .Field("m_btnHire", &UIHireItem::m_btnHire);
    // This type writes m_Icon with a capital I, while UIHireItem above and UIUpgradeItem use
    // m_icon. Copy the case from the class that is being registered, not from a neighbouring
    // entry.
    r.Register<CardAbility>("CardAbility")
        .Field("m_Icon", &CardAbility::m_Icon)
        .Field("m_Desc", &CardAbility::m_Desc)
        .Field("m_TextAdd", &CardAbility::m_TextAdd);
    using P = PopupUpgradeRoom;
    // From here on P stands for PopupUpgradeRoom; in RegisterResearchComponents the same letter is
    // PopupTechnology. A chain moved between the two functions would therefore refer to the other
    // class, which the compiler reports only where the member name does not exist there.
    r.Register<PopupUpgradeRoom>("PopupUpgradeRoom")
        .Field("m_txtTitle", &P::m_txtTitle)
        .Field("m_Icon", &P::m_Icon)
        .Field("m_listStatus", &P::m_listStatus)
        .Field("m_infoShowUpgrade", &P::m_infoShowUpgrade)
        .Field("m_listBtnSelect", &P::m_listBtnSelect)
        .Field("m_btn_UpgradeItem_Normal", &P::m_btn_UpgradeItem_Normal)
        .Field("m_btn_UpgradeItem_Selected", &P::m_btn_UpgradeItem_Selected)
        .Field("m_btn_UpgradeItem_Unlock", &P::m_btn_UpgradeItem_Unlock)
        .Field("m_listColorIcon", &P::m_listColorIcon)
        .Field("m_scrollRect", &P::m_scrollRect)
        .Field("m_scrollRectEmployee", &P::m_scrollRectEmployee)
        .Field("m_imgFillUpgrade", &P::m_imgFillUpgrade)
        .Field("m_btnEquipment", &P::m_btnEquipment)
        .Field("m_btnEmployee", &P::m_btnEmployee)
        .Field("m_btnManager", &P::m_btnManager)
        .Field("m_imgGroundBtnTab", &P::m_imgGroundBtnTab)
        .Field("m_imgNoti", &P::m_imgNoti)
        .Field("m_imgNotiManager", &P::m_imgNotiManager)
        .Field("m_ButtonClose", &P::m_ButtonClose)
        .Field("m_ObjEquipment", &P::m_ObjEquipment)
        .Field("m_ObjEmployees", &P::m_ObjEmployees)
        .Field("m_ObjManager", &P::m_ObjManager)
        .Field("m_showInfoEmployees", &P::m_showInfoEmployees)
        .Field("m_listBtnSelectEmployee", &P::m_listBtnSelectEmployee)
        .Field("m_AssignedCard", &P::m_AssignedCard)
        .Field("m_AssignedCardEmpty", &P::m_AssignedCardEmpty)
        .Field("m_TextButtonAssign", &P::m_TextButtonAssign)
        .Field("m_AssignedGo", &P::m_AssignedGo)
        .Field("m_UnAssignedGo", &P::m_UnAssignedGo)
        .Field("m_AssignedName", &P::m_AssignedName)
        .Field("m_AssignedAvatar", &P::m_AssignedAvatar)
        .Field("m_CardAbilities", &P::m_CardAbilities)
        .Field("m_AbilityContent", &P::m_AbilityContent)
        .Field("m_btnAssign", &P::m_btnAssign)
        .Field("m_btnViewCard", &P::m_btnViewCard)
        .Field("m_CardAbilitySprites", &P::m_CardAbilitySprites);
    // Short chains such as this one use the full class name instead of an alias; the effect on the
    // registry is the same.
    r.Register<PopupSyncData>("PopupSyncData")
        .Field("m_TextDesc", &PopupSyncData::m_TextDesc)
        .Field("m_txtCompare", &PopupSyncData::m_txtCompare)
        .Field("m_btnSync", &PopupSyncData::m_btnSync)
        .Field("m_btnKeep", &PopupSyncData::m_btnKeep);
    r.Register<PopupWatchAds>("PopupWatchAds")
        .Field("m_txtValueGet", &PopupWatchAds::m_txtValueGet)
        .Field("m_btnWatchAds", &PopupWatchAds::m_btnWatchAds)
        .Field("m_imgLoading", &PopupWatchAds::m_imgLoading);
    // The buttons have separate fields for their separate actions: m_btnX5, m_btnAdsX2,
    // m_btnCollect and m_btnClose. Only m_imgLoading is also found, under the same name, in
    // PopupWatchAds, where it is a different member.
    r.Register<PopupComeBack>("PopupComeBack")
        .Field("m_txtMoney", &PopupComeBack::m_txtMoney)
        .Field("m_btnX5", &PopupComeBack::m_btnX5)
        .Field("m_btnAdsX2", &PopupComeBack::m_btnAdsX2)
        .Field("m_imgLoading", &PopupComeBack::m_imgLoading)
        .Field("m_btnClose", &PopupComeBack::m_btnClose)
        .Field("m_btnCollect", &PopupComeBack::m_btnCollect);
    // m_TxtMoney_old and m_TxtMoney_buy have a capital T and an underscore, unlike the m_txt names
    // around them, and the strings follow the members.
    r.Register<PopupBuyAssistant>("PopupBuyAssistant")
        .Field("m_TxtMoney_old", &PopupBuyAssistant::m_TxtMoney_old)
        .Field("m_TxtMoney_buy", &PopupBuyAssistant::m_TxtMoney_buy)
        .Field("m_btnClose", &PopupBuyAssistant::m_btnClose)
        .Field("m_btnBuy", &PopupBuyAssistant::m_btnBuy);
    r.Register<PopupDoubleEarnings>("PopupDoubleEarnings")
        .Field("m_btnDiamondFullFill", &PopupDoubleEarnings::m_btnDiamondFullFill)
        .Field("m_btnAds", &PopupDoubleEarnings::m_btnAds)
        .Field("m_imgLoading", &PopupDoubleEarnings::m_imgLoading)
        .Field("m_txtMinutes", &PopupDoubleEarnings::m_txtMinutes)
        .Field("m_imgFill", &PopupDoubleEarnings::m_imgFill)
        .Field("m_txtShowMaxHours", &PopupDoubleEarnings::m_txtShowMaxHours);
    r.Register<PopupTimewarp>("PopupTimewarp")
        .Field("m_txtTitle", &PopupTimewarp::m_txtTitle)
        .Field("m_txtMoney", &PopupTimewarp::m_txtMoney)
        .Field("m_btnBuyTimeWarp", &PopupTimewarp::m_btnBuyTimeWarp);
    // Each placed button carries its own m_id, m_minute and m_price, so several buttons can use
    // one class with different values.
    r.Register<ButtonBuyTimewarp>("ButtonBuyTimewarp")
        .Field("m_id", &ButtonBuyTimewarp::m_id)
        .Field("m_minute", &ButtonBuyTimewarp::m_minute)
        .Field("m_price", &ButtonBuyTimewarp::m_price)
        .Field("m_txtPrice", &ButtonBuyTimewarp::m_txtPrice);
    // Only the label and the length are bound. targetTime and m_paid are left out because OnEnable
    // sets them on each opening. OnEnable also writes 30 into m_Time, so a value loaded for that
    // field does not alter the countdown.
    r.Register<PopupFakeAds>("PopupFakeAds")
        .Field("m_TextCount", &PopupFakeAds::m_TextCount)
        .Field("m_Time", &PopupFakeAds::m_Time);
    // The seven card popups from here on are registered by name alone, so this list gives scene
    // data no way to set their members.
    r.Register<PopupCardCollection>("PopupCardCollection");
    r.Register<PopupCardOpenInfo>("PopupCardOpenInfo");
    r.Register<PopupCardOpen>("PopupCardOpen");
    r.Register<PopupCardInfo>("PopupCardInfo");
    r.Register<PopupCardAssign>("PopupCardAssign");
    r.Register<PopupCardExchange>("PopupCardExchange");
    r.Register<PopupCardClaim>("PopupCardClaim");
    // m_ButtonWatch and m_btnWatch are two members with two keys, and both are bound. Merging them
    // because they look like duplicates would drop a key that scene data may use.
    r.Register<PopupRemoveAds>("PopupRemoveAds")
        .Field("m_ButtonWatch", &PopupRemoveAds::m_ButtonWatch)
        .Field("m_ButtonClose", &PopupRemoveAds::m_ButtonClose)
        .Field("m_TextWatch", &PopupRemoveAds::m_TextWatch)
        .Field("m_txtOffer", &PopupRemoveAds::m_txtOffer)
        .Field("m_btnWatch", &PopupRemoveAds::m_btnWatch)
        .Field("m_btnLater", &PopupRemoveAds::m_btnLater)
        .Field("m_btnRemoveAds", &PopupRemoveAds::m_btnRemoveAds)
        .Field("m_OpenType", &PopupRemoveAds::m_OpenType);
    using U = PopupUnlockRoom;
    // The free and the priced way to unlock have separate members: m_FreeUnlock,
    // m_labelFreeContent and m_btnFreeUnlock for one, m_PriceUnlock and m_btnPriceUnlock among
    // those for the other.
    r.Register<PopupUnlockRoom>("PopupUnlockRoom")
        .Field("m_FreeUnlock", &U::m_FreeUnlock)
        .Field("m_PriceUnlock", &U::m_PriceUnlock)
        .Field("m_labelFreeContent", &U::m_labelFreeContent)
        .Field("m_btnFreeUnlock", &U::m_btnFreeUnlock)
        .Field("m_labelAmount", &U::m_labelAmount)
        .Field("m_labelContent", &U::m_labelContent)
        .Field("m_labelTitle", &U::m_labelTitle)
        .Field("m_btnPriceUnlock", &U::m_btnPriceUnlock)
        .Field("m_btnClose", &U::m_btnClose);
    // The helpers write to the same registry as the lines around them, so their types end up
    // beside the others and not in a group of their own.
    RegisterResearchComponents(r);
    RegisterStatisticsComponents(r);
    r.Register<PopupIntruderEvent>("PopupIntruderEvent")
        .Field("m_effect", &PopupIntruderEvent::m_effect)
        .Field("m_ImageFill", &PopupIntruderEvent::m_ImageFill)
        .Field("m_txtInfo", &PopupIntruderEvent::m_txtInfo);
    // Only widgets are bound. The rest position, the current fill and the rested flag are runtime
    // state that the class's Awake and ImageFill set.
    r.Register<PopupRobberyEvent>("PopupRobberyEvent")
        .Field("m_effect", &PopupRobberyEvent::m_effect)
        .Field("m_imgShake", &PopupRobberyEvent::m_imgShake)
        .Field("m_ImageFill", &PopupRobberyEvent::m_ImageFill)
        .Field("m_hand", &PopupRobberyEvent::m_hand);
    // ShowResult switches these objects on and off: first the panel of the incident, then its
    // Successed or Failed half. The text it composes in m_resultText is built in code and
    // therefore has no entry.
    r.Register<PopupResultEvent>("PopupResultEvent")
        .Field("m_Intruder", &PopupResultEvent::m_Intruder)
        .Field("m_Robbery", &PopupResultEvent::m_Robbery)
        .Field("m_IntruderSuccessed", &PopupResultEvent::m_IntruderSuccessed)
        .Field("m_IntruderFailed", &PopupResultEvent::m_IntruderFailed)
        .Field("m_RobberySuccessed", &PopupResultEvent::m_RobberySuccessed)
        .Field("m_RobberyFailed", &PopupResultEvent::m_RobberyFailed)
        .Field("m_txtMoneyEarn", &PopupResultEvent::m_txtMoneyEarn)
        .Field("m_txtLoseRobbery", &PopupResultEvent::m_txtLoseRobbery)
        .Field("m_txtLoseIntruder", &PopupResultEvent::m_txtLoseIntruder);
    // Accepting has two buttons, m_btnAccept and m_btnAcceptAds, each with its own key.
    r.Register<PopupLoanEvent>("PopupLoanEvent")
        .Field("m_txtName", &PopupLoanEvent::m_txtName)
        .Field("m_txtInfo", &PopupLoanEvent::m_txtInfo)
        .Field("m_txtAmount", &PopupLoanEvent::m_txtAmount)
        .Field("m_txtPeriod", &PopupLoanEvent::m_txtPeriod)
        .Field("m_txtRisk", &PopupLoanEvent::m_txtRisk)
        .Field("m_txtPayout", &PopupLoanEvent::m_txtPayout)
        .Field("m_txtNotEnough", &PopupLoanEvent::m_txtNotEnough)
        .Field("m_imgLoading", &PopupLoanEvent::m_imgLoading)
        .Field("m_imgFillTime", &PopupLoanEvent::m_imgFillTime)
        .Field("m_btnAccept", &PopupLoanEvent::m_btnAccept)
        .Field("m_btnAcceptAds", &PopupLoanEvent::m_btnAcceptAds)
        .Field("m_btnDeny", &PopupLoanEvent::m_btnDeny);
    r.Register<PopupLoanBook>("PopupLoanBook")
        .Field("m_verticalLayout", &PopupLoanBook::m_verticalLayout)
        .Field("m_arrColorItem", &PopupLoanBook::m_arrColorItem)
        .Field("m_NoItem", &PopupLoanBook::m_NoItem);
    using I = ItemLoanBook;
    // The list mixes m_imgLoading, m_ImgProgress and m_imageGround, three spellings of the same
    // prefix. Each string follows its member exactly.
    r.Register<ItemLoanBook>("ItemLoanBook")
        .Field("m_icon", &I::m_icon)
        .Field("m_txtName", &I::m_txtName)
        .Field("m_txtRisk", &I::m_txtRisk)
        .Field("m_txtPayout", &I::m_txtPayout)
        .Field("m_txtStatus", &I::m_txtStatus)
        .Field("m_iconStatus", &I::m_iconStatus)
        .Field("m_ImgProgress", &I::m_ImgProgress)
        .Field("m_titleBtnResult", &I::m_titleBtnResult)
        .Field("m_titleShadowBtnResult", &I::m_titleShadowBtnResult)
        .Field("m_spStatusSuccess", &I::m_spStatusSuccess)
        .Field("m_spStatusFail", &I::m_spStatusFail)
        .Field("m_colorSuccess", &I::m_colorSuccess)
        .Field("m_colorFail", &I::m_colorFail)
        .Field("m_colorNormal", &I::m_colorNormal)
        .Field("m_btnSpeedAds", &I::m_btnSpeedAds)
        .Field("m_btnResult", &I::m_btnResult)
        .Field("m_imgLoading", &I::m_imgLoading)
        .Field("m_imageGround", &I::m_imageGround);
    r.Register<PopupQuest>("PopupQuest")
        .Field("m_rows", &PopupQuest::m_rows)
        .Field("m_empty", &PopupQuest::m_empty);
    using Q = ItemTaskQuest;
    // PopupQuest above also has an m_empty. The pointers belong to different classes, so the two
    // bindings do not touch each other.
    r.Register<ItemTaskQuest>("ItemTaskQuest")
        .Field("m_txtName", &Q::m_txtName)
        .Field("m_txtNumComplete", &Q::m_txtNumComplete)
        .Field("m_txtStatus", &Q::m_txtStatus)
        .Field("m_ImgProgress", &Q::m_ImgProgress)
        .Field("m_btnGoTask", &Q::m_btnGoTask)
        .Field("m_btnClaim", &Q::m_btnClaim)
        .Field("m_arrShowValueClaim", &Q::m_arrShowValueClaim)
        .Field("m_empty", &Q::m_empty);
    r.Register<CollectQuest>("CollectQuest")
        .Field("m_imgIconQuest", &CollectQuest::m_imgIconQuest)
        .Field("m_arrSpriteIcon", &CollectQuest::m_arrSpriteIcon);
    r.Register<ProgressTarget>("ProgressTarget").Field("m_imgFill", &ProgressTarget::m_imgFill);
    r.Register<PopupWorldMap>("PopupWorldMap").Field("m_cards", &PopupWorldMap::m_cards);
    using W = ItemWorldMap;
    // m_btnOnpenWorld and m_imagFill are spelled this way in the class too, and the strings have
    // to stay equal to what scene data contains.
    r.Register<ItemWorldMap>("ItemWorldMap")
        .Field("m_txtName", &W::m_txtName)
        .Field("m_txtDes", &W::m_txtDes)
        .Field("m_ground", &W::m_ground)
        .Field("m_icon", &W::m_icon)
        .Field("m_imagFill", &W::m_imagFill)
        .Field("m_txtShowMoney", &W::m_txtShowMoney)
        .Field("m_btnOnpenWorld", &W::m_btnOnpenWorld)
        .Field("m_iconHere", &W::m_iconHere)
        .Field("m_noti", &W::m_noti)
        .Field("m_allText", &W::m_allText);
    // The seasonal event's screens.
    r.Register<IngameEventHud>("IngameEventHud");
    r.Register<PopupIngameEvent>("PopupIngameEvent");
    r.Register<PopupLeaveIE>("PopupLeaveIE").Field("m_Ended", &PopupLeaveIE::m_Ended);
    r.Register<PopupBuyIEToken>("PopupBuyIEToken");
    // The key is m_Id with a capital I, whereas ButtonBuyTimewarp binds m_id. Both are correct for
    // their own class.
    r.Register<ButtonBuyToken>("ButtonBuyToken").Field("m_Id", &ButtonBuyToken::m_Id);
    r.Register<PopupIEMachine>("PopupIEMachine");
    r.Register<PopupIEMilestones>("PopupIEMilestones");
    r.Register<UIIEMilestones>("UIIEMilestones");
    r.Register<CollectGiftBox>("CollectGiftBox")
        .Field("m_imgIconReward", &CollectGiftBox::m_imgIconReward);
    // The settings and the rate prompt build their widgets in code.
    r.Register<PopupSetting>("PopupSetting");
    r.Register<PopupRateUs>("PopupRateUs");
    // The shop types come last only by arrangement: no line here reads an entry that an earlier
    // one made.
    RegisterShopComponents(r);
}

}  // namespace mh
