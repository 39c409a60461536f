/*
 * Keeps the vault's side of a night break-in: damage grows by the game minute until the vault
 * gives way or the night ends. GameAppear sets the health, StartEvent fixes the intruder's
 * strength and the time span, and UpdateTime adds damage while m_isEvent is set. EndEvent is
 * reached from the end message or from UpdateTime when the damage meets the health. It judges the
 * night by m_value against m_heathSafe, and m_intruderCame keeps a quiet night from being booked.
 */
#include "events/IntruderEvent.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "events/IncidentRules.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/WorldDisplay.h"
#include "rooms/MoneyPrint.h"
#include "rooms/RoomRecords.h"

namespace mh {
namespace {

int Now() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_TimeCount : 0;
}

// Drops the fraction, so 5000.9 gives 5000. The clamp to 1e9 either way keeps the cast within int,
// and an infinite or NaN stat gives 0.
int StatInt(BaseStats stat) {
    const double v = RoomRecords::Get().GetBaseStats(stat).GetDoubleValue();
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e9, 1e9)) : 0;
}

}  // namespace

IntruderEvent* IntruderEvent::Find() {
    return plat::SceneSingleton<IntruderEvent>::Get();
}

void IntruderEvent::Awake() {
    plat::SceneSingleton<IntruderEvent>::Publish(this, this);
    if (m_Portal) m_Portal->SetActive(false);
    ShowBars(false);
}

void IntruderEvent::Start() {
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::UpdateTextTime, this, [this] { UpdateTime(); });
    EventManager::StartListening(GameEvents::StartIntruder, this, [this] {
        m_intruderCame = true;
        // Damage left from an earlier night must go here, because an intruder who never reaches
        // the vault is still judged by m_value at the night's end.
        m_value = 0;
    });
    EventManager::StartListening(GameEvents::EndIntruder, this, [this] { EndEvent(); });
}

void IntruderEvent::GameAppear() {
    const int health = StatInt(BaseStats::BaseSecurityNight_HealthVault);
    // A stat below 1 keeps the health already held, 5000 at first, so the vault is not broken
    // before any damage is done.
    if (health >= 1) m_heathSafe = health;
    m_isEvent = false;
    m_value = 0;
    ShowBars(false);
    if (m_Portal) m_Portal->SetActive(false);
}

void IntruderEvent::ShowBars(bool on) {
    for (plat::SpriteRenderer* bar : {m_spFill, m_spFillTime})
        if (bar) {
            bar->SetEnabled(on);
            if (on) bar->material.SetFloat(kFrac, 0);
        }
}

void IntruderEvent::StartEvent() {
    const int end = IncidentTuning::Get().intruderEndMinute;
    // A break-in at or after the night's end would have no time left.
    if (end - Now() <= 0 || m_isEvent) return;
    ShowBars(true);
    m_isEvent = true;
    m_intruderCame = true;
    m_resultBooked = false;
    // With an end minute of 270 and a clock at 120, maxtime is 150, the whole length of the time
    // bar.
    maxtime = end - Now();
    m_value = 0;
    // UpdateTime does nothing while the breach is active, so one left showing would stop all
    // damage tonight.
    if (m_Portal) m_Portal->SetActive(false);
    GameManager* gm = GameManager::Instance();
    const int level = gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_ThiefLevel : 0;
    m_dameIntruder = static_cast<float>(level);
    m_minDmgPerSecond = static_cast<float>(IncidentTuning::Get().intruderMinShare * level);
    ++m_nights;
}

float IntruderEvent::DamagePerMinute() const {
    const MoneyPrint* print = MoneyPrint::Find();
    return static_cast<float>(IntruderDamagePerMinute(m_dameIntruder, print ? print->m_Security : 0,
                                                      IncidentTuning::Get()));
}

float IntruderEvent::DamageFraction() const {
    return m_heathSafe > 0 ? std::clamp(m_value / static_cast<float>(m_heathSafe), 0.f, 1.f) : 1.f;
}

float IntruderEvent::TimeFraction() const {
    if (maxtime <= 0) return 1;
    const int end = IncidentTuning::Get().intruderEndMinute;
    // With maxtime 150 and 30 minutes left this gives 1 - 30/150 = 0.8. The clamp holds the bar at
    // full once the clock passes the end.
    return std::clamp(1.f - static_cast<float>(end - Now()) / static_cast<float>(maxtime), 0.f,
                      1.f);
}

void IntruderEvent::UpdateTime() {
    if (!m_isEvent || (m_Portal && m_Portal->activeSelf())) return;
    m_value += DamagePerMinute();
    if (m_spFill) m_spFill->material.SetFloat(kFrac, DamageFraction());
    if (m_spFillTime) m_spFillTime->material.SetFloat(kFrac, TimeFraction());
    if (m_value < static_cast<float>(m_heathSafe)) return;
    // m_value still stands at or above the health here, so EndEvent books a break. It also clears
    // both flags, and a later "EndIntruder" then books nothing more.
    EndEvent();
    if (m_Portal) m_Portal->SetActive(true);
}

void IntruderEvent::EndEvent() {
    // Read before the flags are cleared. Either flag is enough, so a break-in begun without
    // "StartIntruder" is booked too.
    const bool came = m_intruderCame || m_isEvent;
    m_intruderCame = false;
    m_isEvent = false;
    ShowBars(false);
    if (!came) return;  // no intruder tonight: nothing to book
    if (!IsProtected()) {
        ++m_breaks;  // the result popup takes the loss
        return;
    }
    ++m_held;
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    if (p) p->AddRandomQuestCount(QuestRandomId::WinIntruder);
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    if (!p) return;
    // From the saved level, never from a value left by an earlier night.
    p->m_ThiefLevel =
        ThiefLevelAfterHeldNight(p->m_ThiefLevel, StatInt(BaseStats::ThiefStrengthIncrease),
                                 StatInt(BaseStats::MaxThiefStrength));
    plat::PlayerPrefs::SetInt("Thief" + std::to_string(gm->m_idScene), p->m_ThiefLevel);
}

}  // namespace mh
