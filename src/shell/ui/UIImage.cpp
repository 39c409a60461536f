/*
 * Swaps one image between two sprites: Start subscribes to both bus events, then picks the first
 * picture from the game minute, falling back to night when there is no GameManager.
 */
#include "ui/UIImage.h"

#include "core/EventManager.h"
#include "core/GameManager.h"

namespace mh {

void UIImage::Start() {
    if (!m_image) m_image = GetComponent<plat::Image>();
    EventManager::StartListening(GameEvents::DayTime, this, [this] { DayTime(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
    GameManager* gm = GameManager::Instance();
    if (gm && IsDayMinute(gm->m_TimeCount))
        DayTime();
    else
        NightTime();
}

void UIImage::DayTime() {
    if (m_image) m_image->sprite = m_IconDayTime;
}

void UIImage::NightTime() {
    if (m_image) m_image->sprite = m_IconNightTime;
}

}  // namespace mh
