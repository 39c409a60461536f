/*
 * Runs the remove-ads offer around m_OpenType, where 0 means a rewarded video is waiting on the
 * answer. OnEnable picks the button group from it, so it must be set before the popup is shown;
 * Close and OnDisable put it back to 0.
 */
#include "popups/PopupRemoveAds.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/KeyString.h"
#include "core/LocalizeManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "services/AdsController.h"
#include "services/Store.h"
#include "ui/UIManager.h"

namespace mh {

namespace {
bool AdsRemoved() {
    return plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0) != 0;
}
}  // namespace

PopupRemoveAds* PopupRemoveAds::Instance() {
    return plat::SceneSingleton<PopupRemoveAds>::GetOrFindInactive();
}

void PopupRemoveAds::Awake() {
    plat::SceneSingleton<PopupRemoveAds>::Publish(this, this);
    plat::Ref<PopupRemoveAds> self(this);
    auto wire = [self](plat::Button* b, void (PopupRemoveAds::*fn)()) {
        if (b)
            b->onClick.AddListener([self, fn] {
                if (self) (self.get()->*fn)();
            });
    };
    wire(m_btnWatch, &PopupRemoveAds::OnContinueAd);
    wire(m_btnLater, &PopupRemoveAds::OnLater);
    wire(m_btnRemoveAds, &PopupRemoveAds::OnRemoveAds);
}

void PopupRemoveAds::Start() {
    EventManager::StartListening(GameEvents::ShopRefresh, this, [this] { Refresh(); });
    const LocalizeManager* lm = LocalizeManager::Instance();
    SetWidgetText(m_TextWatch, !lm || lm->IsEnglish()
                                   ? std::string("No,I likes")
                                   : PopupText("UI_PopUp_RemoveAds_Late", "No,I likes"));
}

void PopupRemoveAds::OnEnable() {
    if (AdsRemoved())
        SetWidgetText(m_txtOffer, PopupText("UI_Shop_Package_Btn_Purchased", "Purchased"));
    ShowWidget(m_ButtonWatch, m_OpenType == 0);
    ShowWidget(m_ButtonClose, m_OpenType != 0);
}

void PopupRemoveAds::Close() {
    m_OpenType = 0;
    GameScreen::Get().HidePopup(PopupName::PopupRemoveAds);
}

void PopupRemoveAds::OnContinueAd() {
    PlayClick();
    // The offer is closed before the controller is told to go on with the video.
    Close();
    if (AdsController* ads = AdsController::Instance()) ads->OnContinueAd();
}

void PopupRemoveAds::OnLater() {
    PlayClick();
    Close();
}

void PopupRemoveAds::OnRemoveAds() {
    PlayClick();
    // Ads already removed: no second purchase is started.
    if (AdsRemoved()) return;
    UIManager::BuyFromStore({StoreProduct::Kind::RemoveAds});
}

void PopupRemoveAds::Refresh() {
    // ShopRefresh may arrive while the offer is hidden. Since m_OpenType rests at 0, going on
    // would then look like a pending reward and pay one.
    if (!GameScreen::Get().IsPopupOpen(PopupName::PopupRemoveAds)) return;
    // Read before Close, which sets m_OpenType to 0; read afterwards, an offer opened with type 1
    // would count as pending too.
    const bool pending = m_OpenType == 0;
    Close();
    if (pending)
        if (AdsController* ads = AdsController::Instance()) ads->OnPurchased();
}

}  // namespace mh
