/*
 * Tells the engine what it needs before it can build a scene: the physics layers, the component
 * types with their bindable fields, and a loader for each scene index. RegisterGameScenes does
 * this in that order, and BootGame runs it before asking the engine for the boot scene. From then
 * on control lies with the engine: a loader registered here runs when its scene is loaded, notes
 * the load in StartupTrace and reads the scene file. BootUntilShown drives the engine frame by
 * frame until PlayScene::isAppear turns true or the frames run out.
 */
#include "app/SceneRegistry.h"

#include <string>

#include "characters/HostileFields.h"
#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IELeaderboardManager.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/QuestControl.h"
#include "events/EventSceneFields.h"
#include "events/IEMachine.h"
#include "events/RobberyEvent.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneFile.h"
#include "popups/PopupFields.h"
#include "progression/TutorialControl.h"
#include "progression/TutorialHud.h"
#include "rooms/BackOfficeFields.h"
#include "rooms/BankLook.h"
#include "rooms/DecorFields.h"
#include "rooms/LaundryFields.h"
#include "rooms/LoanControl.h"
#include "rooms/LoanFields.h"
#include "rooms/LockRoom.h"
#include "rooms/OilCruiseFields.h"
#include "rooms/ParkingFields.h"
#include "rooms/PrintFields.h"
#include "rooms/Room.h"
#include "rooms/RoomFields.h"
#include "rooms/TellerFields.h"
#include "services/AdsController.h"
#include "services/NetworkTimeClient.h"
#include "ui/CameraHandler.h"
#include "ui/CameraScaler.h"
#include "ui/HudRegistry.h"
#include "ui/HudScreen.h"
#include "ui/PlayScene.h"
#include "ui/PopupMessage.h"
#include "ui/SceneFields.h"
#include "ui/SceneManagers.h"
#include "ui/StartupTrace.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace mh {
namespace {

// Binds type and field names to C++ types and member pointers. The strings are literals, so
// renaming a class or member in C++ does not change them; they have to go on matching the names
// that the scene files use. A type registered without Field calls has no field bound here.
void RegisterCore(plat::ComponentRegistry& r) {
    r.Register<EventManager>("EventManager");
    r.Register<GameManager>("GameManager")
        .Field("m_PlayerInfo", &GameManager::m_PlayerInfo)
        .Field("m_LoanControl", &GameManager::m_LoanControl)
        .Field("m_RobberyEvent", &GameManager::m_RobberyEvent)
        .Field("m_tutorial", &GameManager::m_tutorial)
        .Field("m_listRoom", &GameManager::m_listRoom)
        .Field("m_Assistant", &GameManager::m_Assistant)
        .Field("m_deltatime", &GameManager::m_deltatime)
        .Field("m_startTime", &GameManager::m_startTime);
    r.Register<PlayerInfo>("PlayerInfo");
    r.Register<LocalizeManager>("LocalizeManager");
    // The derived Room is registered with its own bindings, while code that walks
    // GameManager::m_listRoom sees the elements as RoomBase.
    r.Register<Room>("Room")
        .Field("m_type", &Room::m_type)
        .Field("m_lock", &Room::m_lock)
        .Field("m_offsetZ", &Room::m_offsetZ);
    // The link runs both ways: Room binds m_lock and LockRoom binds m_room, so a scene has to set
    // both ends to agree.
    r.Register<LockRoom>("LockRoom").Field("m_room", &LockRoom::m_room);
    r.Register<LoanControl>("LoanControl");
    r.Register<TutorialControl>("TutorialControl")
        .Field("m_arrow", &TutorialControl::m_arrow)
        .Field("m_posSpawnCustomer", &TutorialControl::m_posSpawnCustomer);
    r.Register<PopupTutorial>("PopupTutorial")
        .Field("m_handBtnChoose", &PopupTutorial::m_handBtnChoose)
        .Field("m_handBtnBuy", &PopupTutorial::m_handBtnBuy);
    r.Register<TopTutorial>("TopTutorial")
        .Field("m_imgGround", &TopTutorial::m_imgGround)
        .Field("m_Time", &TopTutorial::m_Time)
        .Field("m_arrowCookies", &TopTutorial::m_arrowCookies)
        .Field("m_arrowCardPiece", &TopTutorial::m_arrowCardPiece);
    r.Register<QuestControl>("QuestControl");
    r.Register<AdsController>("AdsController");
}

// Works like RegisterCore for the second group of types. Besides screens and camera helpers it
// takes in types declared under core, events and services, such as CardManager, IEMachine and
// NetworkTimeClient, so look here too before adding a registration for one of those.
void RegisterUi(plat::ComponentRegistry& r) {
    r.Register<CameraHandler>("CameraHandler")
        .Field("m_TouchPanSpeed", &CameraHandler::m_TouchPanSpeed)
        .Field("m_ZoomSpeedTouch", &CameraHandler::m_ZoomSpeedTouch)
        .Field("BoundsX", &CameraHandler::BoundsX)
        .Field("BoundsZ", &CameraHandler::BoundsZ)
        .Field("ZoomBounds", &CameraHandler::ZoomBounds)
        .Field("m_offset", &CameraHandler::m_offset);
    r.Register<CameraScaler>("CameraScaler")
        .Field("m_CanvasTut", &CameraScaler::m_CanvasTut)
        .Field("m_ScaleObjects", &CameraScaler::m_ScaleObjects)
        .Field("m_UpObjects", &CameraScaler::m_UpObjects)
        .Field("m_DownObjects", &CameraScaler::m_DownObjects);
    r.Register<BankLook>("BankLook");
    // m_CatalogueFile is bound as a field, so the choice of catalogue can come from the scene
    // rather than from this code.
    r.Register<CardManager>("CardManager").Field("m_CatalogueFile", &CardManager::m_CatalogueFile);
    r.Register<NetworkTimeClient>("NetworkTimeClient");
    r.Register<IEMachine>("IEMachine");
    r.Register<IngameEventManager>("IngameEventManager")
        .Field("m_ConfigFiles", &IngameEventManager::m_ConfigFiles);
    r.Register<IELeaderboardManager>("IELeaderboardManager");
    r.Register<SwapScene>("SwapScene");
    r.Register<SceneManagers>("SceneManagers");
    // The popup's identity, m_PopUpName, is bound as data like its buttons, so one component type
    // can serve popups of different names.
    r.Register<UIPopup>("UIPopup")
        .Field("m_PopUpName", &UIPopup::m_PopUpName)
        .Field("m_arrBtn", &UIPopup::m_arrBtn)
        .Field("m_btnClose", &UIPopup::m_btnClose);
    r.Register<UICanvas>("UICanvas");
    r.Register<PlayScene>("PlayScene")
        .Field("m_Loading", &PlayScene::m_Loading)
        .Field("m_MainMenuObjects", &PlayScene::m_MainMenuObjects);
    r.Register<PopupMessage>("PopupMessage")
        .Field("m_txtMessageTop", &PopupMessage::m_txtMessageTop)
        .Field("m_Top", &PopupMessage::m_Top)
        .Field("m_txtMessageBot", &PopupMessage::m_txtMessageBot)
        .Field("m_Bot", &PopupMessage::m_Bot)
        .Field("m_txtMid", &PopupMessage::m_txtMid)
        .Field("m_Mid", &PopupMessage::m_Mid);
    // The longest binding list here: popups, HUD buttons, notification marks and labels that
    // UIManager reaches through its members. The names mix m_popup and m_Popup, m_btn and m_Btn,
    // so copy the spelling exactly when adding or editing an entry. The member pointer is checked
    // by the compiler, whereas a slip in the string beside it still compiles.
    r.Register<UIManager>("UIManager")
        .Field("m_CurrentCanvas", &UIManager::m_CurrentCanvas)
        .Field("m_popupMessage", &UIManager::m_popupMessage)
        .Field("m_popupMainMenu", &UIManager::m_popupMainMenu)
        .Field("m_popupUpgradeRoom", &UIManager::m_popupUpgradeRoom)
        .Field("m_popupRobberyEvent", &UIManager::m_popupRobberyEvent)
        .Field("m_popupIntruderEvent", &UIManager::m_popupIntruderEvent)
        .Field("m_popupResultEvent", &UIManager::m_popupResultEvent)
        .Field("m_popupTutorial", &UIManager::m_popupTutorial)
        .Field("m_popupUnlockRoom", &UIManager::m_popupUnlockRoom)
        .Field("m_popupLoanBook", &UIManager::m_popupLoanBook)
        .Field("m_popupWatchAds", &UIManager::m_popupWatchAds)
        .Field("m_popupTechnology", &UIManager::m_popupTechnology)
        .Field("m_popupQuest", &UIManager::m_popupQuest)
        .Field("m_popupComeBack", &UIManager::m_popupComeBack)
        .Field("m_popupShop", &UIManager::m_popupShop)
        .Field("m_popupDoubleEarnings", &UIManager::m_popupDoubleEarnings)
        .Field("m_popupWorldMap", &UIManager::m_popupWorldMap)
        .Field("m_popupTimewarp", &UIManager::m_popupTimewarp)
        .Field("m_popupSetting", &UIManager::m_popupSetting)
        .Field("m_PopupSyncData", &UIManager::m_PopupSyncData)
        .Field("m_popupBuyAssistant", &UIManager::m_popupBuyAssistant)
        .Field("m_popupSaleoff", &UIManager::m_popupSaleoff)
        .Field("m_PopupCardCollection", &UIManager::m_PopupCardCollection)
        .Field("m_PopupCardInfo", &UIManager::m_PopupCardInfo)
        .Field("m_PopupCardOpen", &UIManager::m_PopupCardOpen)
        .Field("m_PopupCardOpenInfo", &UIManager::m_PopupCardOpenInfo)
        .Field("m_PopupCardAssign", &UIManager::m_PopupCardAssign)
        .Field("m_PopupCardExchange", &UIManager::m_PopupCardExchange)
        .Field("m_PopupCardClaim", &UIManager::m_PopupCardClaim)
        .Field("m_PopupRemoveAds", &UIManager::m_PopupRemoveAds)
        .Field("m_PopupStarterPack", &UIManager::m_PopupStarterPack)
        .Field("m_PopupManagerPack", &UIManager::m_PopupManagerPack)
        .Field("m_PopupBuyIEToken", &UIManager::m_PopupBuyIEToken)
        .Field("m_PopupIEMilestones", &UIManager::m_PopupIEMilestones)
        .Field("m_PopupEventPack", &UIManager::m_PopupEventPack)
        .Field("m_PopupIEMachine", &UIManager::m_PopupIEMachine)
        .Field("m_objDayTime", &UIManager::m_objDayTime)
        .Field("m_objSleepingTime", &UIManager::m_objSleepingTime)
        .Field("m_txtShowTimeX2", &UIManager::m_txtShowTimeX2)
        .Field("m_NotiX2Income", &UIManager::m_NotiX2Income)
        .Field("m_Ads", &UIManager::m_Ads)
        .Field("m_btnShowSaleoff", &UIManager::m_btnShowSaleoff)
        .Field("m_btnShowStarterPack", &UIManager::m_btnShowStarterPack)
        .Field("m_btnShowManagerPack", &UIManager::m_btnShowManagerPack)
        .Field("m_btnShowEventPack", &UIManager::m_btnShowEventPack)
        .Field("m_NotiWorldMap", &UIManager::m_NotiWorldMap)
        .Field("m_HaloWorldMap", &UIManager::m_HaloWorldMap)
        .Field("m_NotiQuest", &UIManager::m_NotiQuest)
        .Field("m_NotiTech", &UIManager::m_NotiTech)
        .Field("m_NotiLoan", &UIManager::m_NotiLoan)
        .Field("m_NotiCard", &UIManager::m_NotiCard)
        .Field("m_NotiCardText", &UIManager::m_NotiCardText)
        .Field("m_NotiShop", &UIManager::m_NotiShop)
        .Field("m_NotiShopText", &UIManager::m_NotiShopText)
        .Field("m_TopMoney", &UIManager::m_TopMoney)
        .Field("m_TopCardPiece", &UIManager::m_TopCardPiece)
        .Field("m_TopLight", &UIManager::m_TopLight)
        .Field("m_TopDiamond", &UIManager::m_TopDiamond)
        .Field("m_TopToken", &UIManager::m_TopToken)
        .Field("m_btnShop", &UIManager::m_btnShop)
        .Field("m_btnShopOnTop", &UIManager::m_btnShopOnTop)
        .Field("m_GroupTop", &UIManager::m_GroupTop)
        .Field("m_btnCardFree", &UIManager::m_btnCardFree)
        .Field("m_TopBar", &UIManager::m_TopBar)
        .Field("m_BotBar", &UIManager::m_BotBar)
        .Field("m_ButtonShowIngameEvent", &UIManager::m_ButtonShowIngameEvent)
        .Field("m_ButtonLeaveEvent", &UIManager::m_ButtonLeaveEvent)
        .Field("m_IETokenLabel", &UIManager::m_IETokenLabel)
        .Field("m_IECardPieceLabel", &UIManager::m_IECardPieceLabel)
        .Field("m_TopBarProgress", &UIManager::m_TopBarProgress)
        .Field("m_UIIEMilestones", &UIManager::m_UIIEMilestones)
        .Field("m_btnWorld", &UIManager::m_btnWorld)
        .Field("m_btnStatictis", &UIManager::m_btnStatictis)
        .Field("m_btnLoanBook", &UIManager::m_btnLoanBook)
        .Field("m_BtnLeaderboard", &UIManager::m_BtnLeaderboard)
        .Field("m_ButtonManagerGO", &UIManager::m_ButtonManagerGO)
        .Field("m_fxButton", &UIManager::m_fxButton)
        .Field("m_arrEffectAds", &UIManager::m_arrEffectAds)
        .Field("m_arrSpriteBtnAds", &UIManager::m_arrSpriteBtnAds)
        .Field("m_PointSpawnNotiQuest", &UIManager::m_PointSpawnNotiQuest)
        .Field("m_topTutorial", &UIManager::m_topTutorial);
}

// Ties a build index to a scene file by name. The view is copied into a std::string because the
// loader outlives this call, and some callers pass a temporary such as "World" +
// std::to_string(w), which is gone once the statement ends. The lambda captures the name and index
// by value for the same reason.
void RegisterFile(int index, std::string_view sceneName) {
    std::string name(sceneName);
    // Every load says which scene it built, so a run shows the road it took.
    plat::Engine::Get().RegisterScene(index, name, [name, index](plat::Scene& scene) {
        // The entry is added before the file is read, so a load that stops halfway has still left
        // its trace.
        StartupTrace::Add("scene " + name + " (build index " + std::to_string(index) + ")");
        // The path is worked out at load time, not at registration, so registering a scene here
        // does not touch its file.
        plat::SceneFile::Load(plat::SceneFile::ScenePath(name), scene);
    });
}

}  // namespace

// The eight names are defined in one fixed sequence on every call. Put a new layer at the end, so
// that the names before it keep their place in that sequence.
void DefineGameLayers() {
    for (const char* layer :
         {"Room", "Lock", "Customer", "Car", "ForkLift", "Arrow", "Laser", "Thief"})
        plat::LayerMask::Define(layer);
}

// Platform types go in first, then the game's, group by group into the same registry.
// RegisterRoomComponents takes no argument, unlike the other game groups. A component type that a
// scene file mentions has to be covered by one of these calls before that scene is loaded.
void RegisterGameComponents() {
    plat::RegisterPlatformComponents();
    auto& r = plat::ComponentRegistry::Get();
    RegisterCore(r);
    RegisterUi(r);
    RegisterHudComponents(r);
    RegisterRoomComponents();
    RegisterTellerComponents(r);
    RegisterParkingComponents(r);
    RegisterPrintComponents(r);
    RegisterLaundryComponents(r);
    RegisterSecurityComponents(r);
    RegisterBackOfficeComponents(r);
    RegisterDecorComponents(r);
    RegisterOilCruiseComponents(r);
    RegisterLoanComponents(r);
    RegisterHostileComponents(r);
    RegisterPopupComponents(r);
    RegisterEventSceneComponents(r);
    // Installed after the registration calls, so the component types above are already known when
    // it runs.
    HudScreen::Install();
}

// Layers and component types come before the scenes, so whatever a loader needs is in place by the
// time a scene can be asked for. This loads nothing yet; that is left to the caller.
void RegisterGameScenes() {
    DefineGameLayers();
    RegisterGameComponents();
    RegisterFile(SceneIndex::Boot, kBootSceneName);
    RegisterFile(SceneIndex::MainScene, kMainSceneName);
    // The range includes LastWorld. The build index is also the number in the file name, so index
    // 5, if it lies in the range, loads "World5"; shifting the indices would change which files
    // are read.
    for (int w = SceneIndex::FirstWorld; w <= SceneIndex::LastWorld; ++w)
        RegisterFile(w, "World" + std::to_string(w));
    // Event scenes have names of their own rather than numbered ones, so each is listed by hand at
    // an offset from FirstEvent. A further event needs a line here with the next offset.
    RegisterFile(SceneIndex::FirstEvent, "EventChristmas");
    RegisterFile(SceneIndex::FirstEvent + 1, "EventHeaven");
}

// The boot scene can be loaded by index because RegisterGameScenes has just given that index a
// loader. The trace entry goes in ahead of LoadScene, which puts it before the boot scene's own
// entry.
void BootGame() {
    RegisterGameScenes();
    StartupTrace::Add("boot: loading " + std::string(kBootSceneName));
    plat::Engine::Get().LoadScene(SceneIndex::Boot);
}

// The flag is tested before each step, so no frame is stepped once the world is shown, nor when
// maxFrames is 0 or less. With the default of 600 the engine makes at most 600 steps.
bool BootUntilShown(int maxFrames) {
    BootGame();
    for (int f = 0; f < maxFrames && !PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    // Reading the flag again, rather than comparing the frame count, means a world that appears
    // during the very last step still counts as shown.
    return PlayScene::isAppear;
}

}  // namespace mh
