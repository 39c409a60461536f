#pragma once
// A text that shows a counter of the HUD and refreshes on the bus: money
// ("UpdateTextCoin"), the game clock ("UpdateTextTime"), light
// ("UpdateTextLight"), diamonds ("UpdateTextDiamond"), the event's tokens
// ("UpdateTextIEToken") and card pieces ("UpdateTextCardPiece"), and the
// money lost to the last incident.

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/HudEnums.h"

namespace mh {

class UILabel : public plat::Component {
  public:
    LabelName m_LabelName = LabelName::LabelScore;
    /// The text it writes; the object's own when the scene sets none.
    plat::Text* m_Text = nullptr;

    /// Writes the counter of its kind (kinds without content leave the text).
    void UpdateText();
    /// Writes the money lost to the last incident, with its minus sign.
    void UpdateLoseMoney();

    /// The clock text of a game minute: hours and minutes of the day, two
    /// digits each ("06:50" for 410, "00:00" for 1440).
    static std::string ClockText(int minute);

    void Awake() override;
    void OnEnable() override;
    void Start() override;

  private:
    /// Runs `refresh` 0.1 s (scaled) later, once the values it reads are loaded.
    plat::Routine CoRefresh(void (UILabel::*refresh)());
    void SetText(std::string text);
};

}  // namespace mh
