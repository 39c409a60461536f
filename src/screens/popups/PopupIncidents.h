#pragma once
// The incidents' popups: the robbery's fight bar (PopupRobberyEvent 32), the
// night intruder's popup (PopupIntruderEvent 33) and the result popup
// (PopupResultEvent 34).
//
// Popup 32 shows the guards' share of the fight's remaining hit points on a
// bar whose marker slides along it and trembles every frame of the fight,
// and the tap hint while guards stand to be helped. Popup 33 is shown while
// the intruder walks to the vault in the tutorial; nothing drives its bar.
// Popup 34 tells how a robbery or a night ended (ShowResult): the won
// robbery's reward (paid at the fight's end), or the loss a lost incident
// takes there (GameManager::GetLoseMoney), booked once per incident however
// often the result is shown. Each showing closes itself after 5 s, gives the
// camera back its touches (not in the tutorial) and shows the main menu.

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/HudTargets.h"

namespace mh {

class PopupRobberyEvent : public plat::Component, public IRobberyFightView {
  public:
    static constexpr float kBarHalfWidth = 400;
    static constexpr float kShake = 3;       ///< the bar's tremble, units sideways
    plat::GameObject* m_effect = nullptr;    ///< the marker sliding along the bar
    plat::GameObject* m_imgShake = nullptr;  ///< what trembles
    plat::Image* m_ImageFill = nullptr;      ///< the guards' side of the bar
    plat::GameObject* m_hand = nullptr;      ///< the tap hint
    plat::Vec3 m_tempPos;                    ///< m_imgShake's rest position
    float m_fill = 0.5f;                     ///< the fill shown

    void ImageFill(float value) override;
    void ShowHand(bool on) override;
    /// One tremble step of up to `magnitude` units sideways.
    void ShakeImage(float magnitude);

    void Awake() override;
    void OnDestroy() override;

  private:
    bool m_rested = false;
};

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
    plat::GameObject* m_Intruder = nullptr;  ///< the intruder's group
    plat::GameObject* m_Robbery = nullptr;   ///< the robbery's group
    plat::GameObject* m_IntruderSuccessed = nullptr;
    plat::GameObject* m_IntruderFailed = nullptr;
    plat::GameObject* m_RobberySuccessed = nullptr;
    plat::GameObject* m_RobberyFailed = nullptr;
    plat::Text* m_txtMoneyEarn = nullptr;     ///< the won robbery's reward
    plat::Text* m_txtLoseRobbery = nullptr;   ///< the lost robbery's loss
    plat::Text* m_txtLoseIntruder = nullptr;  ///< the broken night's loss
    /// The last result shown, as one text (headless runs and tests).
    std::string m_resultText;

    void ShowResult(EventName eventName) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    plat::Routine CoHide();
};

}  // namespace mh
