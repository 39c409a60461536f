#pragma once
// The night intruder's incident, as a stand-in until the incident's own
// rules exist: once the intruder reaches the vault, each game minute does
// the intruder's damage less the print room's night vault armour
// (MoneyPrint::m_Security), but never less than 15 % of his strength; when
// the damage reaches the vault's health the vault gives way and its breach
// object (m_Portal) shows. The result of a night (ShowResult) is counted
// here, one loss per call, as the result popup will book it.

#include "platform/Object.h"

namespace mh {

class IntruderEvent : public plat::Component {
  public:
    static constexpr float kMinDamageShare = 0.15f;  ///< of the strength, per minute

    plat::GameObject* m_Portal = nullptr;  ///< the breach, shown when the vault gives way

    /// The vault's health: the whole part of BaseSecurityNight_HealthVault,
    /// set by GameAppear.
    int m_heathSafe = 5000;
    /// Damage per game minute before the armour: the world's thief level,
    /// taken when the work starts (kept as it is without a player state).
    float m_dameIntruder = 10;
    /// The least damage a minute: kMinDamageShare x m_dameIntruder.
    float m_minDmgPerSecond = 1.5f;
    float m_value = 0;  ///< damage done tonight

    bool m_working = false;  ///< the intruder works on the vault
    int m_minutes = 0;       ///< minutes worked tonight
    bool m_broken = false;   ///< the vault gave way tonight

    // ---- what happened (the day report reads it) ---------------------------------
    int m_nights = 0;   ///< nights the intruder reached the vault
    int m_breaks = 0;   ///< vaults that gave way
    int m_results = 0;  ///< results shown, each a loss

    /// The published incident of the scene, or null.
    static IntruderEvent* Find();

    /// Set-up at the world's appearance (the print room calls it): the
    /// vault's health from the base stats, the breach hidden.
    void GameAppear();
    /// The intruder starts work on the vault.
    void StartEvent();
    /// One game minute ("UpdateTextTime").
    void UpdateTime();
    /// The damage one minute does now: the strength less the print room's
    /// armour, at least m_minDmgPerSecond.
    float DamagePerMinute() const;
    /// The vault held tonight.
    bool IsProtected() const;
    /// The intruder has left the vault: the work stops.
    void StopWork() { m_working = false; }
    /// The night's result: one loss.
    void ShowResult();

    void Awake() override;
    void Start() override;

  private:
    bool m_subscribed = false;
};

}  // namespace mh
