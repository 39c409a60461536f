/*
 * Runs a world scene from Awake to OnDestroy. Awake fixes the world id and clock values, Start
 * loads the tables and then the saved state, and GameAppear begins play through a coroutine. From
 * then on Update feeds CountTime, which turns frames into game minutes and fires the day's
 * schedule by calling DayStart, ShowDayEvent, NightStart and ShowNightEvent or by sending bus
 * events. These steps share m_deltatime, the clock step that is zero while the clock is stopped,
 * along with m_onTutorial and m_canNightEvent. Losing focus stamps the quit time; regaining it may
 * lead to the come-back popup.
 */
#include "core/GameManager.h"

#include <charconv>
#include <cmath>

#include "core/EventManager.h"
#include "core/FileManagers.h"
#include "core/GameScreen.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/NumberFormat.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "core/TimeCountEvent.h"
#include "core/Wallet.h"
#include "core/Yielders.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "services/AdsController.h"
#include "services/Analytics.h"

namespace mh {
namespace {

// 900,000 ms, or fifteen minutes; an absence of exactly that length already counts.
constexpr std::int64_t kComeBackAfterMs = 15 * 60 * 1000;

// Gives each world its own preference entry: "CheckRobbery" in world 101 becomes
// "CheckRobbery101".
std::string WorldKey(const char* name, int world) {
    return name + std::to_string(world);
}

}  // namespace

GameManager* GameManager::Instance() {
    return plat::SceneSingleton<GameManager>::Get();
}

void GameManager::Awake() {
    plat::SceneSingleton<GameManager>::Publish(this, this);
    plat::Scene* scene = plat::Engine::Get().activeScene();
    int index = scene ? scene->buildIndex() : 1;
    // Build indices from 5 up share the saved-data id 101, while lower ones are their own id. With
    // no active scene the world counts as 1.
    m_idScene = index >= GlobalConfig::IE_SCENE_INDEX ? GlobalConfig::IE_SCENE_ID : index;
    m_onTutorial = false;
    m_isDay = true;
    m_TimeCount = m_startTime;
    // Keeps the step the scene was set up with, before anything can stop or speed up the clock.
    // Every later restore and the fivefold night step start from this value.
    m_startDeltatime = m_deltatime;
    m_countAds = 0;
}

void GameManager::Start() {
    m_btnAds = GameScreen::Get().AdsButton();
    if (m_btnAds) m_btnAds->SetActive(false);
    // The tables come before the saved state: the loader reads base stats and
    // the quest table. A scene without its own table reader gets a bare one.
    FileManagers* files = FileManagers::Instance();
    if (!files) files = gameObject()->AddComponent<FileManagers>();
    files->LoadData();
    EventManager::StartListening(GameEvents::UpgradeTechVip, this, [this] { ChangeTimeScale(); });
    if (m_PlayerInfo) m_PlayerInfo->Load();
}

void GameManager::OnDestroy() {
    plat::SceneSingleton<GameManager>::Withdraw(this);
}

void GameManager::Update() {
    // Game time stands still until the world is shown, so no schedule entry fires during loading.
    if (GameScreen::isAppear) CountTime();
}

RoomBase* GameManager::FindRoom(ROOM_TYPE type) const {
    for (RoomBase* r : m_listRoom)
        if (r && r->m_type == type) return r;
    return nullptr;
}

// A room the world does not have counts as closed.
bool GameManager::RoomOpen(ROOM_TYPE type) const {
    RoomBase* r = FindRoom(type);
    return r && r->m_isOpen;
}

// ---- start of play -------------------------------------------------------------

void GameManager::GameAppear() {
    for (RoomBase* r : m_listRoom)
        if (r && m_PlayerInfo)
            r->SetCanSelect(m_PlayerInfo->GetRoomUnlocked(r->m_type, m_idScene, 0) == 1);
    plat::Time::SetTimeScale(1);
    m_CurrentTimeScale = 1;
    StartCoroutine(coStart());
}

plat::Routine GameManager::coStart() {
    TimeControl::Instance()->GameAppear();
    co_await Yielders::EndOfFrame();
    GameScreen::Get().HideAll(PopupName::PopupMainMenu);
    // A clock set back since the quit time gives a negative span: no offer.
    if (TimeControl::Instance()->AwayMs() >= kComeBackAfterMs) OpenComeBack(true);
    // m_onTutorial also holds back the 07:00 work start on days 1 and 2, hides the ads offer and
    // cancels incident losses. Leaving it set with no scripts to play would block all of these for
    // nothing, hence the HasScripts check.
    if (m_idScene == 1 && m_PlayerInfo) {
        // The flag stands only while the scene's tutorial can actually play.
        if (m_PlayerInfo->m_Day > 5 || !m_tutorial || !m_tutorial->HasScripts()) {
            m_onTutorial = false;
        } else {
            m_onTutorial = true;
            PlayTutorial();
        }
    }
    if (IngameEventManager::m_Playing && m_PlayerInfo && m_PlayerInfo->m_Day <= 1 && m_tutorial)
        m_tutorial->OnTutChrismassEvent();
    if (plat::PlayerPrefs::GetInt("AssitantManager", 0) == 1) {
        BringInAssistant();
        EventManager::TriggerEvent(GameEvents::ShopRefresh);
    }
    // ShowNightEvent reads this cached room, and a null here rules out the intruder.
    m_roomMoneyPrint = FindRoom(ROOM_TYPE::MoneyPrint);
    m_roomMoneyLaudry = FindRoom(ROOM_TYPE::MoneyLaundry);
}

// With stopClock the stop is recorded as the popup's own, which is what lets RestoreDeltatime undo
// it. The focus path passes false, so a later RestoreDeltatime leaves the clock alone.
void GameManager::OpenComeBack(bool stopClock) {
    if (stopClock) {
        m_deltatime = 0;
        m_comeBackStoppedClock = true;
    }
    GameScreen::Get().HideAll(PopupName::PopupMainMenu);
    GameScreen::Get().ShowPopup(PopupName::PopupComeBack);
}

void GameManager::PlayTutorial() {
    if (!m_tutorial || !m_PlayerInfo) return;
    switch (m_PlayerInfo->m_Day) {
        case 1:
            m_tutorial->OnTutDay_1();
            break;
        case 2:
            m_tutorial->OnTutDay_2();
            break;
        case 3:
            m_tutorial->OnTutDay_3();
            break;
        case 4:
            m_tutorial->OnTutDay_4();
            break;
        case 5:
            m_tutorial->OnTutDay_5();
            break;
        default:
            break;
    }
}

void GameManager::RestoreDeltatime() {
    if (!m_comeBackStoppedClock) return;
    m_comeBackStoppedClock = false;
    m_deltatime = m_startDeltatime;
}

// ---- focus -------------------------------------------------------------------

void GameManager::SaveOffline() {
    TimeControl::Instance()->StampQuitTime(m_idScene);
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        SaveOffline();
        return;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(CoCheckOffline());
}

bool GameManager::ComeBackMayOpen() const {
    return !m_LoanOpening && m_deltatime != 0;
}

plat::Routine GameManager::CoCheckOffline() {
    co_await Yielders::Get(0.2f);
    TimeControl* time = TimeControl::Instance();
    // The quit time was stamped when focus was lost, so it is read again before the absence is
    // measured.
    time->ReloadTimeQuit();
    if (time->AwayMs() < kComeBackAfterMs) co_return;
    // Focus can come and go several times while one coroutine is still waiting below. The flag
    // lets only the first of them wait, so one popup opens instead of several.
    if (m_comeBackPending) co_return;
    // Another owner (the loan visit, a tutorial step, the start-up come-back)
    // holds the clock or the loan offer is open: collecting now would restart
    // their clock or drop the payout, so wait until they are done.
    m_comeBackPending = true;
    co_await plat::WaitUntil([this] { return ComeBackMayOpen(); });
    m_comeBackPending = false;
    OpenComeBack(false);
}

// ---- the clock -------------------------------------------------------------------

void GameManager::CountTime() {
    // A night scale of 1.5 adds 7.5 per frame, so a minute takes 8 frames. With the fivefold step
    // at scale 1 the sum runs 25, 50, 75: the minute passes on the third frame and the extra 15 is
    // lost.
    t += m_deltatime * plat::Time::timeScale();
    if (t < 60) return;
    t = 0;
    ++m_TimeCount;
    EventManager::TriggerEvent(GameEvents::UpdateTextTime);
    const int day = m_PlayerInfo ? m_PlayerInfo->m_Day : 1;
    // Matching exact minutes works because the count moves by one at a time. A scene starting at
    // minute 410 (06:50) has already passed 05:30 and 06:05, so its first day gets neither
    // DayStart nor StartMoveWorking.
    switch (m_TimeCount) {
        case TimeCountEvent::m_Start_Event_Night:
            if (m_canNightEvent) EventManager::TriggerEvent(GameEvents::StartIntruder);
            break;
        case TimeCountEvent::m_End_Event_Night:
            if (m_canNightEvent) EventManager::TriggerEvent(GameEvents::EndIntruder);
            break;
        case TimeCountEvent::m_Start_day_Time:
            DayStart();
            break;
        case TimeCountEvent::m_Start_Move_Working:
            m_isDay = true;
            EventManager::TriggerEvent(GameEvents::StartMoveWorking);
            break;
        case TimeCountEvent::m_Start_Working:
            if (day > 2 || !m_onTutorial) EventManager::TriggerEvent(GameEvents::StartWorking);
            break;
        case TimeCountEvent::m_Return_Items:
            EventManager::TriggerEvent(GameEvents::ReturnItems);
            // The button is offered unless the stored day equals today; the default -1 stands for
            // no stored day.
            if (!m_onTutorial &&
                plat::PlayerPrefs::GetInt(WorldKey("watch_ads_at_", m_idScene), -1) != day) {
                ++m_countAds;
                if (m_btnAds) m_btnAds->SetActive(true);
            }
            break;
        case TimeCountEvent::m_Start_Event_Day:
            // Incidents begin on day 6 in world 1, after its tutorial days, and on day 3 in the
            // other worlds.
            if (m_idScene == 1 ? day >= 6 : day >= 3) ShowDayEvent();
            break;
        case TimeCountEvent::m_Start_Night_Time:
            NightStart();
            break;
        case TimeCountEvent::m_End_Print_Money:
            EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
            // The draw is made here, at 22:30, for the intruder events at 01:00 and 04:30 after
            // midnight.
            if (RoomOpen(ROOM_TYPE::MoneyPrint)) ShowNightEvent();
            break;
        case TimeCountEvent::m_Reset_Time:
            // Reset before the event goes out, so a listener reads minute 0; UpdateTextTime above
            // was sent with 1440.
            m_TimeCount = 0;
            EventManager::TriggerEvent(GameEvents::ResetTime);
            break;
        default:
            break;
    }
}

void GameManager::DayStart() {
    plat::Time::SetTimeScale(1);
    m_CurrentTimeScale = 1;
    SaveOffline();
    if (m_PlayerInfo) m_PlayerInfo->SaveDailyInfo();
    GameScreen& screen = GameScreen::Get();
    screen.ShowMessage(true);
    // Set before DayTime is sent, so listeners already see daytime.
    m_isDay = true;
    EventManager::TriggerEvent(GameEvents::DayTime);
    if (m_PlayerInfo) m_PlayerInfo->SaveDay();
    if (m_onTutorial) PlayTutorial();
    if (!m_canNightEvent) m_deltatime = m_startDeltatime;
    // Read after SaveDay, so the log entry and the rating check use the value that call left
    // behind.
    const int day = m_PlayerInfo ? m_PlayerInfo->m_Day : 1;
    if (day <= 60) Analytics::LogEvent("day_started_" + std::to_string(day));
    if ((day == 6 || day == 16 || day == 26 || day == 36) &&
        plat::PlayerPrefs::GetInt("key_rate_us", 0) == 0)
        screen.ShowPopup(PopupName::PopupRateUs);
}

void GameManager::NightStart() {
    // A research bonus of 0.25 gives a scale of 1.25. It speeds up the whole engine, game clock
    // included, until DayStart returns to 1.
    float scale = static_cast<float>(1.0 + ResearchBonus(RESEARCH_NAME::NightTime_Speedup));
    plat::Time::SetTimeScale(scale);
    m_CurrentTimeScale = scale;
    GameScreen::Get().ShowMessage(false);
    m_isDay = false;
    EventManager::TriggerEvent(GameEvents::NightTime);
    if (m_btnAds) m_btnAds->SetActive(false);
    SetX5TimeNight();
}

// Passes the night faster when neither money room is open: a normal step of 5 becomes 25.
void GameManager::SetX5TimeNight() {
    if (!RoomOpen(ROOM_TYPE::MoneyPrint) && !RoomOpen(ROOM_TYPE::MoneyLaundry))
        m_deltatime = m_startDeltatime * 5;
}

// Applies a newly claimed night bonus at once. By day nothing needs doing, since NightStart reads
// the bonus again.
void GameManager::ChangeTimeScale() {
    if (m_isDay) return;
    float scale = static_cast<float>(1.0 + ResearchBonus(RESEARCH_NAME::NightTime_Speedup));
    plat::Time::SetTimeScale(scale);
    m_CurrentTimeScale = scale;
}

void GameManager::ShowNightEvent() {
    const int day = m_PlayerInfo ? m_PlayerInfo->m_Day : 1;
    m_canNightEvent = false;
    // Day 5 always draws the intruder; from day 6 on, days divisible by three (6, 9, 12) need a
    // roll below 8. The two checks after this can still cancel it, during an in-game event or
    // without an open money-printing room.
    if (day == 5)
        m_canNightEvent = true;
    else if (day >= 6 && day % 3 == 0)
        m_canNightEvent = plat::Random::Range(0, 10) < 8;
    if (IngameEventManager::m_Playing) m_canNightEvent = false;
    if (!m_roomMoneyPrint || !m_roomMoneyPrint->m_isOpen) m_canNightEvent = false;
    if (!m_canNightEvent) SetX5TimeNight();
}

void GameManager::ShowDayEvent() {
    const int d = m_PlayerInfo ? m_PlayerInfo->m_Day : 1;
    m_lastDayIncident = DayIncident::None;
    bool robberyCheck = false;
    if (!IngameEventManager::m_Playing) {
        // Outside an in-game event, multiples of three belong to the VIP loan and the remaining
        // even days to the robbery: day 6 loan, day 7 nothing, day 8 robbery. A loan day with the
        // VIP room closed stays empty and does not fall back to a robbery. During an event,
        // multiples of three get the robbery instead.
        if (d % 3 == 0) {
            if (RoomOpen(ROOM_TYPE::VIPLoan) &&
                plat::PlayerPrefs::GetInt(WorldKey("CheckVipLoan", m_idScene), 0) != d &&
                m_LoanControl) {
                // Recorded before StartEvent, so code running inside that call already sees
                // today's choice.
                m_lastDayIncident = DayIncident::VipLoan;
                m_LoanControl->StartEvent();
            }
        } else if (d % 2 == 0) {
            robberyCheck = true;
        }
    } else if (d % 3 == 0) {
        robberyCheck = true;
    }
    if (robberyCheck && plat::PlayerPrefs::GetInt(WorldKey("CheckRobbery", m_idScene), 0) != d &&
        m_RobberyEvent) {
        m_lastDayIncident = DayIncident::Robbery;
        m_RobberyEvent->StartEvent();
    }
}

// ---- services -----------------------------------------------------------------

void GameManager::ShakeObject(plat::GameObject* obj, float duration, float magnitude) {
    if (obj) StartCoroutine(CoShake(obj, duration, magnitude));
}

plat::Routine GameManager::CoShake(plat::Ref<plat::GameObject> obj, float duration,
                                   float magnitude) {
    if (!obj) co_return;
    const plat::Vec3 origin = obj->transform()->localPosition();
    float elapsed = 0;
    while (elapsed < duration) {
        // The object may be destroyed between frames, so the reference is tested again after each
        // wait.
        if (!obj) co_return;
        float r1 = plat::Random::Range(-1.0f, 1.0f), r2 = plat::Random::Range(-1.0f, 1.0f);
        // Offsets are taken from the starting position, not the current one, so the shake cannot
        // drift. A magnitude of 0.1 keeps x and y within 0.1 of the origin.
        obj->transform()->SetLocalPosition(origin + plat::Vec3(r1 * magnitude, r2 * magnitude, 0));
        elapsed += plat::Time::deltaTime();
        co_await plat::NextFrame();
    }
    if (obj) obj->transform()->SetLocalPosition(origin);
}

void GameManager::GetLoseMoney(EventName type) {
    int p = 0;
    if (type == EventName::INTRUDER || type == EventName::ROBBERY) p = plat::Random::Range(5, 10);
    // Comes after the roll so that a tutorial loss is zero whatever the incident.
    if (m_onTutorial) p = 0;
    if (!m_PlayerInfo) return;
    BigNumber loss = Wallet::Cash();
    // The percentage is a float, widened for the multiplication.
    loss.Times(static_cast<double>(static_cast<float>(p) / 100.0f));
    // The sign turns the share into a deduction: 7 percent of 1000 becomes -70. LoseMoney()
    // therefore returns a negative amount.
    loss.number = -loss.number;
    Wallet::Change(loss, TypeEarning::UseMoney);
    m_BLoseMoney = loss;
}

std::string GameManager::ChangeValue(float value, bool ischange) {
    static const char* suffix[] = {"", "K", "M", "B"};
    if (ischange) {
        // Tries the largest scale first, and n also picks the suffix. 2,500,000 fails at 1e9,
        // passes at 1e6 and gives 2.5 with "M". Values below 1000, or calls with ischange false,
        // drop to the whole part: 2500.9 gives "2500".
        for (int n = 3; n >= 1; --n) {
            float scale = std::pow(1000.0f, static_cast<float>(n));
            if (value >= scale) {
                double shown = NumberFormat::RoundHalfEven(static_cast<double>(value / scale), 2);
                return NumberFormat::FormatShortest(shown) + suffix[n];
            }
        }
    }
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

void GameManager::RemoveAds() {
    AdsController::RemoveAds();
    EventManager::TriggerEvent(GameEvents::ShopRefresh);
    if (m_PlayerInfo) m_PlayerInfo->SaveUserDataToCloud();
}

// Shared by the purchase and by coStart, which brings back an assistant bought earlier. The object
// is activated before StartAdd is called on it.
void GameManager::BringInAssistant() {
    if (!m_Assistant) return;
    m_Assistant->AsComponent()->gameObject()->SetActive(true);
    m_Assistant->StartAdd();
}

void GameManager::OnBuyAssitantManager() {
    if (m_PlayerInfo) m_PlayerInfo->SaveAssitantManager(1);
    BringInAssistant();
    EventManager::TriggerEvent(GameEvents::ShopRefresh);
    if (m_PlayerInfo) m_PlayerInfo->SaveUserDataToCloud();
}

void GameManager::AddDiamond(int n) {
    if (m_PlayerInfo) m_PlayerInfo->SaveDiamond(n);
}

// The amount starts in plain units (unit 0) and passes through FixNumber before the wallet gets
// it. It is booked as ad income whoever calls.
void GameManager::AddMoney(int n) {
    BigNumber amount(n, 0);
    amount.FixNumber();
    Wallet::Change(amount, TypeEarning::Income_ByAds);
}

}  // namespace mh
