#pragma once
// The rate prompt (PopupRateUs 15), opened at the start of days 6, 16, 26
// and 36 while "key_rate_us" is 0 (GameManager::DayStart). Five stars
// (FiveStar) saves "key_rate_us" = 1, so the prompt never comes back, and
// opens the game's store page through Application::OpenURL (the desktop's
// browser; headless runs only log it); one to four stars (ForStar) and
// "Later" or the close button (OnClose) save nothing, so the prompt returns
// on its next day. It builds its stars and buttons under its "Panel".

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class PopupRateUs : public plat::Component {
  public:
    static PopupRateUs* Instance();

    std::vector<plat::Button*> m_Stars;  ///< one to five stars
    plat::Button* m_btnLater = nullptr;
    plat::Text* m_TextDesc = nullptr;

    /// The store page: the text asset "Profile/StorePage" (its first line
    /// that is not a comment, "{id}" standing for the application's
    /// identifier), else "market://details?id=" and the identifier.
    static std::string StoreLink();

    /// Five stars: rated for good, the store page opened, the prompt hidden.
    void FiveStar();
    /// A lower rating: the prompt hidden; it comes back on its next day.
    void ForStar();
    /// The prompt hidden; nothing saved.
    void OnClose();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace mh
