// The cloud side of the player state: the start-up fetch, the restore offer
// and restore, the registration and the pushes (PlayerInfo.h).

#include <utility>

#include "core/CloudDocument.h"
#include "core/DebugLog.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameScreen.h"
#include "core/IngameEventManager.h"
#include "core/JsonFields.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "core/UiEnums.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "services/CloudManager.h"
#include "services/SocialSignIn.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

constexpr int kEventWorld = 101;

CloudDatabase* ReadyDatabase() {
    CloudDatabase& db = CloudManager::Instance()->CloudDatabaseManager();
    return db.IsInitializeCloud ? &db : nullptr;
}

/// The lifetime income and day a copy holds for world `w` (1: its top level).
std::pair<BigNumber, int> Progress(const UserData& u, int w) {
    const WorldData* world = w == 2   ? &u.m_World2Data
                             : w == 3 ? &u.m_World3Data
                             : w == 4 ? &u.m_World4Data
                                      : nullptr;
    if (!world) return {BigNumber(u.m_TotalMoneyIncome, u.m_TotalMoneyIncomeUnit), u.m_Day};
    return {BigNumber(world->m_TotalMoneyIncome, world->m_TotalMoneyIncomeUnit), world->m_Day};
}

}  // namespace

void PlayerInfo::InitCallback() {
    plat::SceneSingleton<ICloudUserHandler>::Publish(this, this);
    ISocialSignIn& social = ISocialSignIn::Get();
    if (social.IsInitialized() && social.IsLoggedIn())
        PlayerPrefs::SetString("FacebookID", social.AccessTokenUserId());
    else if (!social.IsInitialized())
        DebugLog::Log("social sign-in not initialised");
    m_FetchedSuccess = false;
    m_RestoreOffer.reset();
    m_AccountRead = false;
    m_GameShown = false;
    m_OfferOpened = false;
    EventManager::StartListening(GameEvents::GameAppear, this, [this] {
        m_GameShown = true;
        OfferRestoreWhenShown();
    });
    // The end-of-frame wait matters even offline: the scene's rooms and
    // controllers start in the same frame as the game manager, after it, and
    // must have subscribed before "GameAppear" fires.
    if (gameObject() && gameObject()->activeInHierarchy())
        StartCoroutine(coGetCloudUser());
    else
        GameScreen::Get().ShowGame();
}

void PlayerInfo::OnDestroy() {
    plat::SceneSingleton<ICloudUserHandler>::Withdraw(this);
}

plat::Routine PlayerInfo::coGetCloudUser() {
    co_await plat::EndOfFrame();
    // The game is shown now whatever the cloud answers, and when: an offer
    // is kept until the game is shown, so nothing waits for the answer, and
    // the world starts at the same frame in every run of a seed.
    GameScreen::Get().ShowGame();
    if (CloudManager::InternetReachable()) GetCloudUser();
}

void PlayerInfo::GetCloudUser() {
    if (m_idScene >= 2) {
        m_FetchedSuccess = true;
        return;
    }
    if (CloudDatabase* db = ReadyDatabase())
        db->GetUserData(GetUniqueID(), CloudCallBack(RequestID::RQ_GETUSER));
    else
        StartCoroutine(OnWaitingSyncData());
}

plat::Routine PlayerInfo::OnWaitingSyncData() {
    while (!ReadyDatabase()) co_await plat::EndOfFrame();
    ReadyDatabase()->GetUserData(GetUniqueID(), CloudCallBack(RequestID::RQ_GETUSER));
}

void PlayerInfo::OnGetCloudUserSuccess(const std::string& data) {
    SyncData(data);
}

void PlayerInfo::OnRegisterNewUser() {
    m_AccountRead = false;
    if (CloudManager::InternetReachable()) RegisterNewCloudUser();
    GameScreen::Get().ShowGame();
}

void PlayerInfo::OnGetCloudUserFailed() {
    // m_FetchedSuccess stays false: no push in this scene.
    m_AccountRead = false;
    GameScreen::Get().ShowGame();
}

void PlayerInfo::OnCreateCloudUserSuccess() {
    m_FetchedSuccess = true;
}

bool PlayerInfo::ShouldOfferRestore(const UserData& cloud, int world, const BigNumber& phoneIncome,
                                    int phoneDay, double phoneWorld2Income) {
    if (world != 1 || phoneWorld2Income > 0) return false;
    BigNumber cloudIncome(cloud.m_TotalMoneyIncome, cloud.m_TotalMoneyIncomeUnit);
    return cloudIncome.IsBiggerAndNotEquals(phoneIncome) && cloud.m_Day > phoneDay;
}

bool PlayerInfo::IsFurtherAhead(const UserData& copy, const UserData& phone) {
    const int reached = CheckWorld(copy), phoneReached = CheckWorld(phone);
    if (reached != phoneReached) return reached > phoneReached;
    auto [income, day] = Progress(copy, reached);
    auto [phoneIncome, phoneDay] = Progress(phone, reached);
    return income.IsBiggerAndNotEquals(phoneIncome) && day > phoneDay;
}

int PlayerInfo::CheckWorld(const UserData& info) {
    if (info.m_World4Data.m_TotalMoneyIncome > 0) return 4;
    if (info.m_World3Data.m_TotalMoneyIncome > 0) return 3;
    if (info.m_World2Data.m_TotalMoneyIncome > 0) return 2;
    return 1;
}

void PlayerInfo::SyncData(const std::string& data) {
    if (data.empty()) return;
    m_FetchedSuccess = true;
    const bool account = std::exchange(m_AccountRead, false);
    auto record = UserData::FromJson(data);
    bool offer = false;
    if (record && account && m_idScene >= 2 && m_idScene <= 4) {
        // A sign-in in worlds 2 to 4: the account's copy against what this
        // device would push under it.
        auto phone = UserData::FromJson(CloudCopyToPush());
        offer = phone && IsFurtherAhead(*record, *phone);
    } else if (record) {
        offer = ShouldOfferRestore(*record, m_idScene, m_BTotalMoneyIncome, m_Day,
                                   m_World2Data.m_TotalMoneyIncome);
    }
    if (offer) {
        // Kept until the player answers, also when the game is not shown
        // yet: it opens right after the game appears.
        m_RestoreOffer = RestoreOffer{data, CheckWorld(*record)};
        OfferRestoreWhenShown();
        return;
    }
    GameScreen::Get().ShowGame();
}

void PlayerInfo::OfferRestoreWhenShown() {
    if (!m_RestoreOffer || !m_GameShown || m_OfferOpened) return;
    m_OfferOpened = true;
    GameScreen::Get().ShowPopup(PopupName::PopupSyncData);
}

bool PlayerInfo::AcceptRestore() {
    if (!m_RestoreOffer) return false;
    RestoreOffer offer = std::move(*m_RestoreOffer);
    m_RestoreOffer.reset();
    return OnSyncData(offer.document, offer.world).empty();
}

void PlayerInfo::DeclineRestore() {
    m_RestoreOffer.reset();
}

std::string PlayerInfo::OnSyncData(const std::string& document, int scene) {
    // What stays the phone's whatever the copy says.
    const int robber = m_RobberLevel, thief = m_ThiefLevel;
    const int reachEpic = m_NumReachEpic, reachLegend = m_NumReachLegend;
    IngameEventData event = m_IngameEvent;
    auto record = UserData::FromJson(document);
    const auto& config = IngameEventManager::m_CurrentEventConfig;
    const bool takeEvent = record && config && !record->m_IngameEvent.m_EventName.empty() &&
                           record->m_IngameEvent.m_EventName == config->m_EventName;
    const bool world1 = m_idScene == 1;
    std::string refused = RestoreCopy(document, [&] {
        // The top level is world 1's: outside it the phone's levels of
        // world 1 are its saved ones (the copy's when it has none).
        m_RobberLevel = world1 ? robber : PlayerPrefs::GetInt("Robber1", m_RobberLevel);
        m_ThiefLevel = world1 ? thief : PlayerPrefs::GetInt("Thief1", m_ThiefLevel);
        m_NumReachEpic = reachEpic;
        m_NumReachLegend = reachLegend;
        if (!takeEvent) m_IngameEvent = event;
    });
    if (!refused.empty()) return refused;
    // Bought non-consumables are kept: a copy only ever adds them.
    if (record && record->m_RemoveAds == 1) PlayerPrefs::SetInt(KeyString::KEY_REMOVE_ADS, 1);
    if (record && record->m_AssitantManager == 1) PlayerPrefs::SetInt("AssitantManager", 1);
    for (int n = 1; n < scene; ++n) PlayerPrefs::SetInt("CheckTutWorldMap" + std::to_string(n), 1);
    GameScreen::Get().ShowLoading();
    StopAllCoroutines();
    plat::Tweens::KillAll();
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(CoLoadScene(scene));
    return {};
}

plat::Routine PlayerInfo::CoLoadScene(int scene) {
    co_await plat::WaitForSeconds(1.0f);
    PlayerPrefs::SetInt("CurrentIdScene", scene);
    plat::Engine::Get().LoadScene(scene);
}

void PlayerInfo::RegisterNewCloudUser() {
    if (CloudDatabase* db = ReadyDatabase())
        db->RegisterNewUser(GetUniqueID(), CloudCopyToPush(),
                            CloudCallBack(RequestID::RQ_CREATEUSER));
}

std::string PlayerInfo::CloudCopyToPush() const {
    nlohmann::ordered_json j = CloudDocument(*this);
    const int n = m_idScene;
    if (n >= 2 && n <= 4) {
        // The live world goes into its own record and world 1's saved state
        // takes the top level, in the document only.
        nlohmann::ordered_json& world = j["m_World" + std::to_string(n) + "Data"];
        WorldData names;
        WorldData::Fields(names, [&](const char* name, const auto&) { world[name] = j[name]; });
        WorldData world1;
        world1.Load(1, 0, 0);
        WorldData::Fields(world1,
                          [&](const char* name, const auto& v) { JsonFields::Put(j, name, v); });
    }
    return j.dump();
}

void PlayerInfo::SaveUserDataToCloud() {
    if (!m_FetchedSuccess || m_RestoreOffer || !CloudManager::InternetReachable()) return;
    if (m_idScene == kEventWorld) {
        // The event world writes nothing: its economy is the event record's.
        CopyEconomyToEvent();
        return;
    }
    if (CloudDatabase* db = ReadyDatabase())
        db->SaveUserDataToCloud(GetUniqueID(), CloudCopyToPush());
}

void PlayerInfo::CopyEconomyToEvent() {
    IngameEventData& e = m_IngameEvent;
    e.m_TotalMoney = m_TotalMoney;
    e.m_TotalMoneyUnit = m_TotalMoneyUnit;
    e.m_TotalMoneyIncome = m_TotalMoneyIncome;
    e.m_TotalMoneyIncomeUnit = m_TotalMoneyIncomeUnit;
    e.m_Day = m_Day;
    e.m_RobberLevel = m_RobberLevel;
    e.m_ThiefLevel = m_ThiefLevel;
    e.m_CurrentIdInfoLoan = m_currIdInfoLoan;
    e.m_LastDayIncome = m_lastDayIncome;
    e.m_LastDayIncomeUnit = m_lastDayIncomeUnit;
    e.m_QuestInfos = m_QuestInfos;
    e.m_QuestProgress = m_QuestProgress;
    e.m_CurrentQuests = m_CurrentQuests;
    e.m_UpgradeObjects = m_UpgradeObjects;
    e.m_Rooms = m_Rooms;
    e.m_Employees = m_Employees;
}

void PlayerInfo::OnUniqueIdChanged() {
    m_FetchedSuccess = false;
    m_RestoreOffer.reset();
    m_OfferOpened = false;
    if (!CloudManager::InternetReachable()) return;
    if (m_idScene >= 2) {
        // The new id's copy is read before the phone's state is written over
        // it, and offered when it is further ahead (SyncData).
        m_AccountRead = true;
        if (CloudDatabase* db = ReadyDatabase())
            db->GetUserData(GetUniqueID(), CloudCallBack(RequestID::RQ_GETUSER));
        return;
    }
    GetCloudUser();
}

}  // namespace mh
