#pragma once
// The night intruder's incident, the vault's side. Once the intruder reaches
// the vault (StartEvent), each game minute does his strength less the print
// room's night armour (MoneyPrint::m_Security), but never less than a floor
// share of his strength (IntruderDamagePerMinute); two bars over the vault
// fill with the damage and with the time left to 04:30. When the damage
// reaches the vault's health the vault gives way and its breach object
// (m_Portal) shows, which tells the intruder to take the money.
//
// The night ends at "EndIntruder" (or at the break). A night on which an
// intruder came ("StartIntruder") and the vault held counts as defended: the
// quest counter of defended nights grows and the next intruder is stronger,
// from the saved level ("Thief"+n) plus ThiefStrengthIncrease, at most
// MaxThiefStrength. A night with no intruder changes nothing, and a break-in
// that would start at or after 04:30 is not started.

#include <utility>

#include "core/BigNumber.h"
#include "platform/Object.h"

namespace plat {
class SpriteRenderer;
}

namespace mh {

class IntruderEvent : public plat::Component {
  public:
    static constexpr const char* kFrac = "_Frac";

    // ---- scene data -------------------------------------------------------------
    plat::GameObject* m_Portal = nullptr;          ///< the breach, shown when the vault gives way
    plat::SpriteRenderer* m_spFill = nullptr;      ///< the damage bar over the vault
    plat::SpriteRenderer* m_spFillTime = nullptr;  ///< the time bar

    // ---- state --------------------------------------------------------------------
    /// The vault's health: the whole part of BaseSecurityNight_HealthVault,
    /// set by GameAppear.
    int m_heathSafe = 5000;
    /// Damage per game minute before the armour: the thief level at the
    /// break-in.
    float m_dameIntruder = 0;
    /// The least damage a minute, from the break-in's thief level.
    float m_minDmgPerSecond = 0;
    float m_value = 0;            ///< damage done tonight
    bool m_isEvent = false;       ///< a break-in is under way
    int maxtime = 0;              ///< game minutes from the break-in to the night's end
    bool m_intruderCame = false;  ///< "StartIntruder" came tonight

    // ---- what happened (the day report reads it) ---------------------------------
    int m_nights = 0;    ///< break-ins (the intruder reached the vault)
    int m_breaks = 0;    ///< vaults that gave way
    int m_held = 0;      ///< intruder nights the vault held
    int m_results = 0;   ///< results shown
    BigNumber m_losses;  ///< cash the result popup took for broken vaults

    /// The published incident of the scene, or null.
    static IntruderEvent* Find();

    /// Set-up at the world's appearance (the print room calls it): the
    /// vault's health, the bars and the breach hidden.
    void GameAppear();
    /// The intruder has reached the vault: the break-in starts.
    void StartEvent();
    /// One game minute ("UpdateTextTime").
    void UpdateTime();
    /// The night's end ("EndIntruder") or the break.
    void EndEvent();
    /// The damage one minute does now.
    float DamagePerMinute() const;
    /// The vault held tonight.
    bool IsProtected() const { return m_value < static_cast<float>(m_heathSafe); }
    /// The intruder has left the vault: the break-in stops (held so far).
    void StopWork() { m_isEvent = false; }
    /// A result of tonight was shown.
    void ShowResult() { ++m_results; }
    /// True once per break-in, for the result popup that books its outcome.
    bool TakeResult() { return !std::exchange(m_resultBooked, true); }
    /// The bars' fractions now (damage, time).
    float DamageFraction() const;
    float TimeFraction() const;

    void Awake() override;
    void Start() override;

  private:
    void ShowBars(bool on);
    bool m_subscribed = false;
    bool m_resultBooked = false;
};

}  // namespace mh
