#pragma once
// The tutorial's two HUD pieces.
//
// PopupTutorial (popup 23): the pointing-hand overlay. It takes no taps
// itself (the pointed-at button under it does); the choose hand points at
// HUD buttons, the buy hand at buttons inside popups. Both hands are hidden
// whenever the overlay shows.
//
// TopTutorial: dims the top bar and leaves one counter showing (the event's
// tokens or its card pieces) with an arrow at it.

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace mh {

class PopupTutorial : public plat::Component {
  public:
    /// The scene's overlay, or null.
    static PopupTutorial* Find();

    plat::GameObject* m_handBtnChoose = nullptr;
    plat::GameObject* m_handBtnBuy = nullptr;

    /// Shows the choose hand (else the buy hand) over `target`'s rect and
    /// hides the other; a null target parks the hand at the canvas origin.
    void SetHandPos(plat::GameObject* target, bool ischoose);
    /// The shown hand, or null.
    plat::GameObject* ShownHand() const;
    /// The centre of the shown hand in screen pixels (false with none shown).
    bool HandScreenPoint(plat::Vec2& out) const;
    /// What the hand points at now (null when parked).
    plat::GameObject* Target() const { return m_target; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::GameObject* m_target = nullptr;
};

class TopTutorial : public plat::Component {
  public:
    plat::GameObject* m_imgGround = nullptr;
    plat::GameObject* m_Money = nullptr;
    plat::GameObject* m_Diamond = nullptr;
    plat::GameObject* m_Light = nullptr;
    plat::GameObject* m_Time = nullptr;
    plat::GameObject* m_CardPiece = nullptr;
    plat::GameObject* m_Cookies = nullptr;
    plat::GameObject* m_ProgressEvent = nullptr;
    plat::GameObject* m_arrowCookies = nullptr;
    plat::GameObject* m_arrowCardPiece = nullptr;

    /// Only the token counter shows, with its arrow, over the backdrop.
    void ShowCookiesTut();
    void EndCookiesTut();
    /// Only the card-piece counter shows, with its arrow, over the backdrop.
    void ShowCardPieceTut();
    void EndCardPieceTut();

    void Awake() override;

  private:
    std::vector<plat::GameObject*> Groups() const;
    void Only(plat::GameObject* shown, plat::GameObject* arrow);
    void All();
};

}  // namespace mh
