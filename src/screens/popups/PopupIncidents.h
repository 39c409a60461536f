#pragma once
// The night intruder's popup (PopupIntruderEvent 33) and the incidents'
// result popup (PopupResultEvent 34), as stand-ins until their panels are
// built: each shows its content as one text.
//
// Popup 33 is shown while the intruder walks to the vault in the tutorial;
// its bar (ImageFill) is set by nothing yet. Popup 34 tells how a robbery or
// a night ended (ShowResult): a lost incident takes its loss there, once per
// call (GameManager::GetLoseMoney). Each showing closes itself after 5 s,
// gives the camera back its touches (not in the tutorial) and shows the
// main menu.

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/HudTargets.h"

namespace mh {

class PopupIntruderEvent : public plat::Component {
  public:
    static constexpr float kBarHalfWidth = 400;
    plat::GameObject* m_effect = nullptr;  ///< the marker sliding along the bar
    plat::Image* m_ImageFill = nullptr;
    plat::Text* m_txtInfo = nullptr;

    /// The bar at `value`, clamped to [0, 1].
    void ImageFill(float value);

    void OnEnable() override;
};

class PopupResultEvent : public plat::Component, public IIncidentResult {
  public:
    static constexpr float kShowSeconds = 5;
    plat::Text* m_txtResult = nullptr;
    /// The last result shown.
    std::string m_resultText;

    void ShowResult(EventName eventName) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoHide();
};

}  // namespace mh
