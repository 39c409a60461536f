#pragma once
// Saved wall-clock moments of a world scene: when the player left each world
// (the come-back popup pays offline earnings from it) and when double
// earnings end (a running timer on the HUD, applied by the money path).
//
// Timestamps are stored as en-US date text of universal time (DateText), so
// a time-zone or daylight-saving change moves no saved span. The quit time is
// read and written with the clock the game trusts (TrustedNowMs); the boost's
// end with the platform's wall clock. Both can be set by tests.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Object.h"

namespace mh {

class TimeControl : public plat::Component {
  public:
    /// The scene's time control; a bare one is created when the scene has none.
    static TimeControl* Instance();

    // ---- saved timestamps ------------------------------------------------------
    /// The instant stored under `key`, or `def` when missing or unreadable.
    static std::int64_t ReadTimestamp(std::string_view key, std::int64_t def);
    /// Stores the instant's text under `key`.
    static void WriteTimestamp(std::string_view key, std::int64_t utcMs);
    /// Stores now under `key`.
    static void WriteTimestamp(std::string_view key);
    /// The clock offline time is measured with: the network time once the
    /// time client has it, else the device's universal time (ms of UTC).
    static std::int64_t TrustedNowMs();
    /// The time away from the current world: trusted now minus m_timeQuit.
    /// Negative when the clock was set back since the quit time was written.
    std::int64_t AwayMs() const { return TrustedNowMs() - m_timeQuit; }
    /// "h:mm:ss" of a span of ms ("3:07:05", hours unpadded); 0:00:00 for none.
    static std::string CountdownText(std::int64_t ms);
    /// Stores trusted now as the quit time of `world` and of this scene's copy.
    void StampQuitTime(int world);

    // ---- state (instants in ms of UTC, spans in ms) ---------------------------------
    bool m_isX2Earning = false;         ///< double earnings are running
    std::int64_t m_timeQuit = 0;        ///< when the player last left the current world
    std::int64_t m_TimeX2Earnings = 0;  ///< when double earnings end
    std::int64_t m_DeltaTimeX2 = 0;     ///< double-earnings time left, refreshed each frame
    int m_CurrentScene = 0;             ///< world of the scene; 0 until GameAppear

    /// The HUD timer's text, "h:mm:ss" of the time left ("2:05:07"; hours
    /// unpadded), also put into UIManager::m_txtShowTimeX2 when the HUD has it.
    std::string m_timerText;

    /// Start of play: reads the quit time and the boost end. More than 5 h of
    /// boost left marks the player "Cheater" (saved, and the leaderboard's
    /// flag) and ends the boost now.
    void GameAppear();
    /// m_timeQuit from "TimeQuit" + the loaded world (now when missing).
    void ReloadTimeQuit();
    /// Extends a running boost by `seconds`, or starts one ending now + `seconds`.
    void AddTimeX2Earning(int seconds);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    /// Stores now as the quit time of the world.
    void OnApplicationQuit() override;

  private:
    /// Shows the HUD's boost timer (the parent of UIManager::m_txtShowTimeX2)
    /// and hides the double-income notice, or the other way round.
    void ShowTimer(bool running);
    /// Whether the HUD's boost timer is shown (false without a HUD).
    bool TimerShown() const;
    /// The whole seconds m_timerText shows; the text changes only with them.
    std::int64_t m_timerSeconds = -1;
};

}  // namespace mh
