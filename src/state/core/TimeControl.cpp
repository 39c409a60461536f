/*
 * Keeps two saved instants for a world scene, the per-world quit time and the end of double
 * earnings, and drives the HUD's boost timer. GameAppear loads both from PlayerPrefs, Update then
 * counts the boost down each frame, and AddTimeX2Earning moves its end and saves it at once. Quit
 * times use TrustedNowMs while the boost uses the device clock through Now, so the two kinds of
 * instant should not be mixed.
 */
#include "core/TimeControl.h"

#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/IELeaderboardManager.h"
#include "core/SaveKeys.h"
#include "platform/DateText.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/Ui.h"
#include "platform/WallClock.h"
#include "services/NetworkTimeClient.h"

namespace mh {
namespace {

constexpr std::int64_t kCheatLimitMs = 5LL * 3600 * 1000;

// Falls back to world 1 when there is no GameManager, so the save key always has a world.
int LoadedWorld() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_idScene : 1;
}

std::int64_t Now() {
    return plat::WallClock::UtcNowMs();
}

}  // namespace

TimeControl* TimeControl::Instance() {
    return plat::SceneSingleton<TimeControl>::GetOrCreate("TimeControl");
}

std::int64_t TimeControl::ReadTimestamp(std::string_view key, std::int64_t def) {
    // A missing key is the default itself, not its text (which drops the milliseconds).
    return plat::DateText::Parse(plat::PlayerPrefs::GetString(key, "")).value_or(def);
}

void TimeControl::WriteTimestamp(std::string_view key, std::int64_t utcMs) {
    plat::PlayerPrefs::SetString(key, plat::DateText::Format(utcMs));
}

void TimeControl::WriteTimestamp(std::string_view key) {
    WriteTimestamp(key, Now());
}

// The source can switch from device to network time during a session, once the client has loaded.
std::int64_t TimeControl::TrustedNowMs() {
    const NetworkTimeClient* net = NetworkTimeClient::Instance();
    return net && net->IsTimeLodaed ? net->GetCurrentDateTime() : Now();
}

// Rounds down to whole seconds: 7505999 ms gives 7505 s, shown as 2:05:05. Negative spans count as
// zero.
std::string TimeControl::CountdownText(std::int64_t ms) {
    const std::int64_t s = ms > 0 ? ms / 1000 : 0;
    auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

void TimeControl::StampQuitTime(int world) {
    m_timeQuit = TrustedNowMs();
    WriteTimestamp(SaveKeys::Key("TimeQuit", world), m_timeQuit);
}

void TimeControl::Awake() {
    plat::SceneSingleton<TimeControl>::Publish(this, this);
}

void TimeControl::OnDestroy() {
    plat::SceneSingleton<TimeControl>::Withdraw(this);
}

void TimeControl::GameAppear() {
    const int world = LoadedWorld();
    // With no stored quit time the default is the present, so a first visit counts almost no time
    // away.
    m_timeQuit = ReadTimestamp(SaveKeys::Key("TimeQuit", world), TrustedNowMs());
    m_TimeX2Earnings = ReadTimestamp("TimeX2Earnings", Now());
    m_DeltaTimeX2 = m_TimeX2Earnings - Now();
    if (m_DeltaTimeX2 > kCheatLimitMs) {
        plat::PlayerPrefs::SetInt("Cheater", 1);
        IELeaderboardManager::m_Cheater = true;
        m_TimeX2Earnings = Now();
        WriteTimestamp("TimeX2Earnings", m_TimeX2Earnings);
    }
    // A boost reset above still starts as running and ends on the first frame.
    m_isX2Earning = m_DeltaTimeX2 > 0;
    // The timer starts hidden even while a boost runs; the first Update shows it together with
    // fresh text.
    GameScreen::Get().ShowBoostTimer(false);
    GameScreen::Get().ShowBoostNotice(!m_isX2Earning);
    m_CurrentScene = world;
}

void TimeControl::ReloadTimeQuit() {
    m_timeQuit = ReadTimestamp(SaveKeys::Key("TimeQuit", LoadedWorld()), TrustedNowMs());
}

void TimeControl::AddTimeX2Earning(int seconds) {
    // Widened before multiplying, since an int product would overflow above 2147483 seconds.
    const std::int64_t add = static_cast<std::int64_t>(seconds) * 1000;
    if (m_isX2Earning) {
        // Extends from the old end, not from now: 30 minutes left plus 3600 seconds gives 90
        // minutes.
        m_TimeX2Earnings += add;
    } else {
        m_isX2Earning = true;
        m_TimeX2Earnings = Now() + add;
    }
    WriteTimestamp("TimeX2Earnings", m_TimeX2Earnings);
}

void TimeControl::ShowTimer(bool running) {
    GameScreen::Get().ShowBoostTimer(running);
    GameScreen::Get().ShowBoostNotice(!running);
}

bool TimeControl::TimerShown() const {
    return GameScreen::Get().BoostTimerShown();
}

void TimeControl::Update() {
    if (!m_isX2Earning) return;
    m_DeltaTimeX2 = m_TimeX2Earnings - Now();
    if (m_DeltaTimeX2 <= 0) {
        m_isX2Earning = false;
        // Empty text makes the next boost write its text even if it starts on the same second
        // count.
        m_timerText.clear();
        ShowTimer(false);
        return;
    }
    const bool shown = TimerShown();
    if (!shown) ShowTimer(true);
    // The text shows whole seconds: it is made and shown again only when they change.
    const std::int64_t seconds = m_DeltaTimeX2 / 1000;
    // shown holds the state before ShowTimer, so a timer that has just appeared always gets its
    // text.
    if (shown && seconds == m_timerSeconds && !m_timerText.empty()) return;
    m_timerSeconds = seconds;
    m_timerText = CountdownText(m_DeltaTimeX2);
    GameScreen::Get().SetBoostTimerText(m_timerText);
}

void TimeControl::OnApplicationQuit() {
    // Before the world was shown there is no quit time of this scene to keep.
    if (m_CurrentScene != 0) StampQuitTime(m_CurrentScene);
}

}  // namespace mh
