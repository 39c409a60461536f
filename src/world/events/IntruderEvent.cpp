#include "events/IntruderEvent.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/SceneSingleton.h"
#include "rooms/MoneyPrint.h"

namespace mh {

IntruderEvent* IntruderEvent::Find() {
    return plat::SceneSingleton<IntruderEvent>::Get();
}

void IntruderEvent::Awake() {
    plat::SceneSingleton<IntruderEvent>::Publish(this, this);
    if (m_Portal) m_Portal->SetActive(false);
}

void IntruderEvent::Start() {
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::UpdateTextTime, this, [this] { UpdateTime(); });
}

void IntruderEvent::GameAppear() {
    GameManager* gm = GameManager::Instance();
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        const double health =
            p->GetBaseStats(BaseStats::BaseSecurityNight_HealthVault).GetDoubleValue();
        if (health >= 1) m_heathSafe = static_cast<int>(std::min(health, 1e9));
    }
    m_working = m_broken = false;
    if (m_Portal) m_Portal->SetActive(false);
}

void IntruderEvent::StartEvent() {
    m_working = true;
    m_minutes = 0;
    m_value = 0;
    m_broken = false;
    GameManager* gm = GameManager::Instance();
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr)
        m_dameIntruder = static_cast<float>(p->m_ThiefLevel);
    m_minDmgPerSecond = kMinDamageShare * m_dameIntruder;
    ++m_nights;
    if (m_Portal) m_Portal->SetActive(false);
}

float IntruderEvent::DamagePerMinute() const {
    const MoneyPrint* print = MoneyPrint::Find();
    const double armour = print ? print->m_Security : 0;
    return static_cast<float>(std::max<double>(m_dameIntruder - armour, m_minDmgPerSecond));
}

void IntruderEvent::UpdateTime() {
    if (!m_working) return;
    ++m_minutes;
    m_value += DamagePerMinute();
    if (m_value < static_cast<float>(m_heathSafe)) return;
    m_working = false;
    m_broken = true;
    ++m_breaks;
    if (m_Portal) m_Portal->SetActive(true);
}

bool IntruderEvent::IsProtected() const {
    return !m_broken;
}

void IntruderEvent::ShowResult() {
    ++m_results;
    m_working = false;
}

}  // namespace mh
