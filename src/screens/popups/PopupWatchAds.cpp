/*
 * Rolls a reward each time the popup is enabled, keeps it in m_isGetMoney and m_valueAds, and pays
 * exactly that stored amount when RewardMoney is called. Between the two, CheckInteractable runs
 * once on opening and then on each Update, so the watch buttons follow the ad controller's state.
 * Without a player, opening rolls nothing and paying returns 0 with the popup left as it was.
 */
#include "popups/PopupWatchAds.h"

#include <string>

#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "events/EventSceneController.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "services/AdsController.h"
#include "ui/UIButton.h"

namespace mh {

PopupWatchAds* PopupWatchAds::Instance() {
    return plat::SceneSingleton<PopupWatchAds>::GetOrFindInactive();
}

void PopupWatchAds::Awake() {
    plat::SceneSingleton<PopupWatchAds>::Publish(this, this);
    // Published a second time under the interface, so the reward can be paid by code that knows
    // only IWatchAdsReward.
    plat::SceneSingleton<IWatchAdsReward>::Publish(this, this);
}

void PopupWatchAds::OnEnable() {
    GameManager* gm = GameManager::Instance();
    PlayerInfo* player = gm ? gm->m_PlayerInfo : nullptr;
    if (!player) return;
    // For example, 5 offers money, 4 and 8 offer 5 diamonds, and 0, 12 and 24 offer 15, since 0 is
    // a multiple of both 4 and 12.
    const int n = gm->m_countAds;
    m_isGetMoney = n % 4 != 0;
    if (m_isGetMoney) {
        const float rate = static_cast<float>(
            player->GetBaseStats(BaseStats::RateRewardMoneyOnday).GetDoubleValue());
        m_valueAds = player->m_BLastDayIncome;
        m_valueAds.Times(plat::Random::Range(1.0f, rate));
        // An income too small, such as zero on a first day, is replaced by a roll of 1.0 to 1.2 in
        // unit 1. This comes before the technology bonus, so the bonus also raises the minimum.
        if (!m_valueAds.IsBiggerThan(BigNumber(1, 1)))
            m_valueAds = BigNumber(plat::Random::Range(1.0f, 1.2f), 1);
        m_valueAds.Times(1 + TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_MoneyAds));
        // Inside an event the scene's machine-style money roll stands in
        // when it is the larger amount.
        if (IngameEventManager::m_Playing)
            if (auto* scene = dynamic_cast<EventSceneController*>(IngameEventScene::Instance())) {
                BigNumber roll = scene->GetMoneyRoll();
                if (roll.IsBiggerAndNotEquals(m_valueAds)) m_valueAds = roll;
            }
    } else {
        m_valueAds = BigNumber(n % 12 == 0 ? 15 : 5, 0);
    }
    if (m_txtValueGet)
        m_txtValueGet->text =
            "+" + (m_isGetMoney ? m_valueAds.To3LengthString()
                                : std::to_string(static_cast<int>(m_valueAds.number)));
    CheckInteractable();
}

void PopupWatchAds::CheckInteractable() {
    const AdsController* ads = AdsController::Instance();
    // A missing ad controller counts as no video ready.
    const bool ready = ads && ads->IsRewardVideoLoaded();
    if (m_imgLoading) m_imgLoading->SetActive(!ready);
    for (plat::Button* b : m_btnWatchAds) {
        if (!b) continue;
        b->interactable = ready;
        // A tap refused while no video was ready can be repeated.
        if (!ready)
            if (auto* guard = b->GetComponent<UIButton>()) guard->m_canClick = true;
    }
}

int PopupWatchAds::RewardMoney() {
    GameManager* gm = GameManager::Instance();
    PlayerInfo* player = gm ? gm->m_PlayerInfo : nullptr;
    if (!player) return 0;
    int diamonds = 0;
    if (m_isGetMoney) {
        RoomRecords::Get().SaveMoney(m_valueAds, TypeEarning::Income_ByAds);
    } else {
        diamonds = static_cast<int>(m_valueAds.number);
        player->SaveDiamond(diamonds);
    }
    GameScreen::Get().ShowPopup(PopupName::PopupMainMenu);
    GameScreen::Get().HidePopup(PopupName::PopupWatchAds);
    // Stores the current day under a key per scene, so each scene keeps its own record of the last
    // paid offer.
    plat::PlayerPrefs::SetInt("watch_ads_at_" + std::to_string(gm->m_idScene), player->m_Day);
    return diamonds;
}

}  // namespace mh
