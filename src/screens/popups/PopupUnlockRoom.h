#pragma once
// The unlock popup (popup 36). Its priced form shows a locked room's text and,
// while the room may open, its price and an unlock button (a close button
// otherwise); paying opens the room with its kind's side effects. Its free
// form (the tutorial's) types a text letter by letter, then shows a free
// unlock button.
//
// The widgets are authored in the play canvas; each may be null, and the
// plain values below are what they show.

#include <string>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "rooms/RoomPopups.h"

namespace mh {

class PopupUnlockRoom : public plat::Component, public IUnlockPopup {
  public:
    /// The scene's unlock popup, or null.
    static PopupUnlockRoom* Instance();

    /// Letters the typing routine adds per frame once the player pressed.
    static constexpr int kFastLetters = 5;

    // ---- widgets (null in a popup made in code) ----
    plat::GameObject* m_FreeUnlock = nullptr;
    plat::GameObject* m_PriceUnlock = nullptr;
    plat::Text* m_labelFreeContent = nullptr;
    plat::Button* m_btnFreeUnlock = nullptr;
    plat::Text* m_labelAmount = nullptr;
    plat::Text* m_labelContent = nullptr;
    plat::Text* m_labelTitle = nullptr;
    plat::Button* m_btnPriceUnlock = nullptr;
    plat::Button* m_btnClose = nullptr;

    // ---- what it shows ----
    bool m_freeForm = false;  ///< the tutorial's free form is shown
    std::string m_txtTitle;   ///< the room's title
    std::string m_txtContent;
    std::string m_txtFreeContent;  ///< what the typing shows so far
    bool m_freeButtonShown = false;
    std::string m_txtAmount;  ///< the price's short text, while it is shown
    bool m_priceShown = false;
    bool m_unlockShown = false;  ///< the unlock button
    bool m_closeShown = true;    ///< the close button
    ROOM_TYPE m_curTypeRoom = ROOM_TYPE::DEFAULT;
    /// The price on offer: a copy of the lock's, never the lock's own value.
    BigNumber m_Bprice;
    bool m_canOpen = false;
    int m_coTime = 1;  ///< letters the typing adds per frame
    /// The last unlock of a file or object room found the intern room closed,
    /// which starts the intern side tutorial (not scripted yet).
    bool m_internTutorialAsked = false;

    /// true: the free form (tutorial); false: the priced form.
    void StartSetup(bool free) override;
    /// Fills the priced form (see the source for the two cases).
    void OnOpen(bool canOpen, const std::string& content, const BigNumber& price,
                ROOM_TYPE type) override;
    /// The unlock button is offered when the room may open and the cash is
    /// at least the price; otherwise only the close button.
    void CheckBuy();
    /// Pays the price and opens the first room of the kind on offer, with
    /// the kind's side effects. Nothing unless the offer may open and the
    /// cash is at least the price; with no room of the kind only
    /// "UpdateTaskComplete" fires.
    void OnClickUnlock();
    /// The free form's text, typed from empty.
    void SetText(const std::string& content);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Routine CoSetText(std::string content);
};

}  // namespace mh
