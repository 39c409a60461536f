#include "events/IntruderEvent.h"

#include "core/EventManager.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"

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

void IntruderEvent::StartEvent() {
    m_working = true;
    m_minutes = 0;
    m_broken = false;
    m_hold = plat::Random::Range(m_holdMin, m_holdMax + 1);
    ++m_nights;
    if (m_Portal) m_Portal->SetActive(false);
}

void IntruderEvent::UpdateTime() {
    if (!m_working) return;
    if (++m_minutes < m_hold) return;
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
