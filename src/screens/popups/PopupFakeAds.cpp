#include "popups/PopupFakeAds.h"

#include <string>

#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "platform/Engine.h"
#include "platform/WallClock.h"
#include "popups/PopupTexts.h"
#include "services/AdsController.h"

namespace mh {

namespace {
/// The time scale the game runs at outside the test ad.
float GameTimeScale() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->m_CurrentTimeScale : 1.0f;
}
}  // namespace

void PopupFakeAds::OnEnable() {
    m_Time = 30;
    m_paid = false;
    targetTime = plat::WallClock::UtcNowMs() + static_cast<std::int64_t>(m_Time) * 1000;
    plat::Engine::Get().SetTimeScale(0);
    Update();
}

void PopupFakeAds::OnDisable() {
    // Closed before its end (a scene change): the game runs again, unpaid.
    if (!m_paid) plat::Engine::Get().SetTimeScale(GameTimeScale());
}

void PopupFakeAds::Update() {
    if (m_paid) return;
    const std::int64_t left = targetTime - plat::WallClock::UtcNowMs();
    SetWidgetText(m_TextCount, std::to_string(left > 0 ? left / 1000 : 0) + "s");
    if (left > 0) return;
    m_paid = true;
    GameScreen::Get().HidePopup(PopupName::PopupFakeAds);
    if (AdsController* ads = AdsController::Instance()) ads->OnRewardComp();
    plat::Engine::Get().SetTimeScale(GameTimeScale());
}

}  // namespace mh
