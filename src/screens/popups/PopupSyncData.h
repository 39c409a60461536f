#pragma once
// The cloud-restore prompt (PopupSyncData 46), as a stand-in until its panel
// is built. It opens on the player's pending offer (PlayerInfo::PendingRestore)
// and shows the saved copy's day and lifetime income in the localised
// sentence, with the copy's and this device's day, cash and income side by
// side. Its two answers: sync takes the copy (PlayerInfo::AcceptRestore: the
// store is rewritten and the copy's world reloads), keep declines it. Closing
// the prompt without an answer declines too, so pushes never stay held back.
// The back key and HideAll leave it open (UICanvas).

#include <string>

#include "core/CloudDocument.h"
#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class PopupSyncData : public plat::Component {
  public:
    /// The scene's prompt, or null (it sits on a popup that may never have been shown).
    static PopupSyncData* Instance();

    plat::Text* m_TextDesc = nullptr;    ///< "UI_PopUp_SyncData_Info" with day and income
    plat::Text* m_txtCompare = nullptr;  ///< the copy's and this device's figures
    plat::Button* m_btnSync = nullptr;
    plat::Button* m_btnKeep = nullptr;

    UserData info;                          ///< the copy on offer
    int m_WorldReached = 1;                 ///< the world the restore opens
    std::string m_descText, m_compareText;  ///< as shown

    /// Fills the prompt for `data`, restored into `world`.
    void Show(const UserData& data, int world);
    /// The sync button: the offer is taken, then the prompt hides. A copy
    /// that is refused leaves the local state; pushes resume.
    void OnSync();
    /// The keep button: the offer is declined and the prompt hides.
    void OnKeep();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace mh
