#pragma once
// The message popup (PopupMessage, 8): a top and a bottom text strip, each on
// its background, and a middle banner. It is the play canvas's base popup,
// always open at the bottom of the stack; "hiding" it clears it.

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

class PopupMessage : public plat::Component {
  public:
    plat::Text* m_txtMessageTop = nullptr;
    plat::GameObject* m_Top = nullptr;
    plat::Text* m_txtMessageBot = nullptr;
    plat::GameObject* m_Bot = nullptr;
    plat::Text* m_txtMid = nullptr;
    plat::GameObject* m_Mid = nullptr;

    /// Writes into the top strip (onTop; its background fully transparent
    /// with hideGround, else opaque) or the bottom strip, showing only that one.
    void SetText(const std::string& content, bool onTop, bool hideGround);
    /// The middle banner, "SLEEPING TIME" (night) or "NEW DAY", with both
    /// strips hidden; the banner goes 3 s (scaled) later.
    void ShowTextMid(bool isNight);
    /// Empties and hides both strips and the banner.
    void Clear();

    void OnEnable() override;

  private:
    plat::Routine CoHideMid();
    plat::Coroutine m_mid;
};

}  // namespace mh
