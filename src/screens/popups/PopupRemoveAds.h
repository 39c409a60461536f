#pragma once
// The remove-ads offer (PopupRemoveAds 47). The ad controller opens it in
// place of the tenth rewarded video (open type 0: a reward is pending), and
// the remove-ads buttons elsewhere open it with open type 1.
//   - open type 0 shows the watch group (watch, later), type 1 the close group;
//   - watch (OnContinueAd): the controller counts the video and shows it, so
//     the offer never comes back;
//   - later (OnLater): the pending reward is dropped; the next request asks
//     again;
//   - remove ads (OnRemoveAds): ads off for good through the game manager;
//     its "ShopRefresh" pays a pending reward without a video (Refresh).
// Hiding the popup any other way counts as "later".

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class PopupRemoveAds : public plat::Component {
  public:
    /// The scene's offer, or null (it may sit on a popup never shown yet).
    static PopupRemoveAds* Instance();

    plat::GameObject* m_ButtonWatch = nullptr;  ///< the watch and later buttons
    plat::GameObject* m_ButtonClose = nullptr;  ///< the close button
    plat::Text* m_TextWatch = nullptr;          ///< the watch button's text
    plat::Text* m_txtOffer = nullptr;           ///< the offer label
    plat::Button* m_btnWatch = nullptr;
    plat::Button* m_btnLater = nullptr;
    plat::Button* m_btnRemoveAds = nullptr;
    /// 0: opened in place of a rewarded video; 1: from a remove-ads button.
    int m_OpenType = 0;

    void OnContinueAd();
    void OnLater();
    void OnRemoveAds();
    /// "ShopRefresh" while shown: a pending video is paid once ads are removed.
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { m_OpenType = 0; }

  private:
    void Close();
};

}  // namespace mh
