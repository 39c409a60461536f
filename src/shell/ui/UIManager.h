#pragma once
// The HUD hub of a world scene: opens and closes popups by id on the play
// canvas, the back key's canvas, the idle test, the day and night banners,
// the quest and research burst, and the references other parts call into.
//
// ShowPopup(id): PopupMainMenu shows the main-menu objects and stacks
// nothing. Any other id opens the canvas's popup with that id: nothing when
// there is none or it is already open; a popup that is closing (its "Hide"
// animation pending or playing) opens again and comes to the top.
// HidePopup(id, skipAnim): PopupMainMenu hides the main menu; an active popup
// closes (animated unless skipAnim). The base popup (PopupMessage) never
// leaves the stack: hiding it clears and hides its strips instead.
// HideAll(exception): see UICanvas::HideAllPopup.

#include <string>
#include <vector>

#include "core/UiEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class UICanvas;
struct StoreProduct;
class UIPopup;
class PopupMessage;

class UIManager : public plat::Component {
  public:
    /// The scene's HUD hub (null when the scene has none).
    static UIManager* Instance();

    void ShowPopup(PopupName id);
    void HidePopup(PopupName id, bool skipAnim = false);
    void HideAll(PopupName exception);
    bool IsOpen(PopupName id) const;
    /// Nothing stands in front of the game: the open stack holds exactly its
    /// base entry. The one test of "no popup open" for every caller.
    bool IsIdle() const;
    /// The open ids, bottom first.
    std::vector<PopupName> OpenPopups() const;
    /// The day (true) or sleeping-time banner for 3 s of scaled time.
    void ShowMessage(bool isDay);
    /// The pooled "EffectGetQuest" burst at a canvas position, under this object at scale 150.
    void PlayEffectGetQuestOrTech(plat::Vec3 position);
    /// Grants offer slot `slot` (the offers' host, IOfferGrants); false when
    /// refused or when the scene has no host.
    bool OnBuySuccess(int slot);
    /// Buys a store item through the store (services/Store.h): on the
    /// purchased result, on the main thread, an offer slot is granted by
    /// OnBuySuccess, removing ads by GameManager::RemoveAds and the
    /// assistant by GameManager::OnBuyAssitantManager. An owned
    /// non-consumable is not bought again.
    static void BuyFromStore(const StoreProduct& product);
    /// Quits the application (bound to a button).
    void ExitGame();

    // ---- scene references -------------------------------------------------------
    /// The canvas whose registry opens and hides popups (the play scene's).
    UICanvas* m_CurrentCanvas = nullptr;
    PopupMessage* m_popupMessage = nullptr;
    UIPopup* m_popupMainMenu = nullptr;
    UIPopup* m_popupUpgradeRoom = nullptr;
    UIPopup* m_popupRobberyEvent = nullptr;
    UIPopup* m_popupIntruderEvent = nullptr;
    UIPopup* m_popupResultEvent = nullptr;
    UIPopup* m_popupTutorial = nullptr;
    UIPopup* m_popupUnlockRoom = nullptr;
    UIPopup* m_popupLoanBook = nullptr;
    UIPopup* m_popupWatchAds = nullptr;
    UIPopup* m_popupTechnology = nullptr;
    UIPopup* m_popupQuest = nullptr;
    UIPopup* m_popupComeBack = nullptr;
    UIPopup* m_popupShop = nullptr;
    UIPopup* m_popupDoubleEarnings = nullptr;
    UIPopup* m_popupWorldMap = nullptr;
    UIPopup* m_popupTimewarp = nullptr;
    UIPopup* m_popupSetting = nullptr;
    UIPopup* m_PopupSyncData = nullptr;
    UIPopup* m_popupBuyAssistant = nullptr;
    UIPopup* m_popupSaleoff = nullptr;
    UIPopup* m_PopupCardCollection = nullptr;
    UIPopup* m_PopupCardInfo = nullptr;
    UIPopup* m_PopupCardOpen = nullptr;
    UIPopup* m_PopupCardOpenInfo = nullptr;
    UIPopup* m_PopupCardAssign = nullptr;
    UIPopup* m_PopupCardExchange = nullptr;
    UIPopup* m_PopupCardClaim = nullptr;
    UIPopup* m_PopupRemoveAds = nullptr;
    UIPopup* m_PopupStarterPack = nullptr;
    UIPopup* m_PopupManagerPack = nullptr;
    UIPopup* m_PopupBuyIEToken = nullptr;
    UIPopup* m_PopupIEMilestones = nullptr;
    UIPopup* m_PopupEventPack = nullptr;
    UIPopup* m_PopupIEMachine = nullptr;

    // ---- HUD objects ------------------------------------------------------------
    plat::GameObject* m_objDayTime = nullptr;
    plat::GameObject* m_objSleepingTime = nullptr;
    plat::Text* m_txtShowTimeX2 = nullptr;
    plat::GameObject* m_NotiX2Income = nullptr;
    /// The free-money ad button.
    plat::GameObject* m_Ads = nullptr;
    plat::GameObject* m_btnShowSaleoff = nullptr;
    plat::GameObject* m_btnShowStarterPack = nullptr;
    plat::GameObject* m_btnShowManagerPack = nullptr;
    plat::GameObject* m_btnShowEventPack = nullptr;
    plat::GameObject* m_NotiWorldMap = nullptr;
    plat::GameObject* m_HaloWorldMap = nullptr;
    plat::GameObject* m_NotiQuest = nullptr;
    plat::GameObject* m_NotiTech = nullptr;
    plat::GameObject* m_NotiLoan = nullptr;
    plat::GameObject* m_NotiCard = nullptr;
    plat::Text* m_NotiCardText = nullptr;
    plat::GameObject* m_NotiShop = nullptr;
    plat::Text* m_NotiShopText = nullptr;
    plat::GameObject* m_TopMoney = nullptr;
    plat::GameObject* m_TopCardPiece = nullptr;
    plat::GameObject* m_TopLight = nullptr;
    plat::GameObject* m_TopDiamond = nullptr;
    plat::GameObject* m_TopToken = nullptr;
    plat::Button* m_btnShop = nullptr;
    plat::Button* m_btnShopOnTop = nullptr;
    plat::GameObject* m_GroupTop = nullptr;
    plat::GameObject* m_btnCardFree = nullptr;
    std::vector<plat::GameObject*> m_TopBar;
    std::vector<plat::GameObject*> m_BotBar;
    plat::GameObject* m_ButtonShowIngameEvent = nullptr;
    plat::GameObject* m_ButtonLeaveEvent = nullptr;
    plat::Text* m_IETokenLabel = nullptr;
    plat::Text* m_IECardPieceLabel = nullptr;
    /// The target progress bar, shown outside an in-game event.
    plat::GameObject* m_TopBarProgress = nullptr;
    /// The event milestones bar, shown inside an in-game event.
    plat::GameObject* m_UIIEMilestones = nullptr;
    plat::GameObject* m_btnWorld = nullptr;
    plat::GameObject* m_btnStatictis = nullptr;
    plat::GameObject* m_btnLoanBook = nullptr;
    plat::GameObject* m_BtnLeaderboard = nullptr;
    plat::GameObject* m_ButtonManagerGO = nullptr;
    plat::GameObject* m_fxButton = nullptr;
    std::vector<plat::GameObject*> m_arrEffectAds;
    /// Sprite names of the ad button's looks.
    std::vector<std::string> m_arrSpriteBtnAds;
    plat::Transform* m_PointSpawnNotiQuest = nullptr;
    plat::GameObject* m_topTutorial = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Quest completion notices shown since the scene started.
    int QuestNotices() const { return m_questNotices; }

  private:
    /// The quest button's badge and the completion notice ("NotiQuestComplete",
    /// its text set, 2 s of scaled time, then back to its pool).
    void InstallQuestHooks();
    plat::Routine CoNoticeQuest(std::string text);
    int m_questNotices = 0;
    plat::Routine CoHideBanners();
    plat::Routine CoEffectGetQuest(plat::Vec3 position);
    UIPopup* Registered(PopupName id) const;
    plat::Coroutine m_banner;
};

}  // namespace mh
