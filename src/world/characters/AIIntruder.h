#pragma once
// The night intruder: at "StartIntruder" he drops on a rope into the print
// room, walks to the vault (slowing where a laser beam crosses his way) and
// works on it. When the vault gives way he takes the money, runs back to the
// rope with the sack and the night's result is shown; otherwise he leaves at
// "EndIntruder" (04:30), and the result is shown when the vault did not hold.
//
// One result per night at the most: the vault may give way in the very
// minute of "EndIntruder", before he has seen it, so leaving the vault also
// ends the work on it, and a second result that night is ignored. A result
// waits for the play screen to be idle (nothing but its base in the popup
// stack), or until noon.

#include <string>
#include <vector>

#include "characters/AIControl.h"

namespace plat {
class ParticleSystem;
}

namespace mh {

class IntruderEvent;

class AIIntruder : public AIControl {
  public:
    static constexpr float kReach = 0.25f;
    static constexpr float kRopeScale = 2.9f;
    static constexpr float kLaserReach = 1.5f, kLaserReachBack = 2.0f;
    static constexpr float kLaserSlow = 0.8f;
    static constexpr float kRunSpeed = 3;
    static constexpr float kResultDelay = 1.5f;  ///< s from ShowResultUI to the result
    static constexpr int kGiveUpMinute = 720;    ///< a waiting result gives up at noon
    /// Where the camera looks, from him.
    static constexpr plat::Vec3 kCameraOffset{2, 0, -2};

    plat::Transform* m_posOutBank = nullptr;    ///< the roof opening
    plat::Transform* m_posInBank = nullptr;     ///< the floor under it
    plat::Transform* m_posSafe = nullptr;       ///< where he works on the vault
    plat::Transform* m_posMakeMoney = nullptr;  ///< where he takes the money
    plat::GameObject* m_model = nullptr;
    plat::GameObject* m_rope = nullptr;
    plat::GameObject* m_solder = nullptr;
    plat::ParticleSystem* m_fxSolder = nullptr;
    plat::GameObject* m_MoneySack = nullptr;
    plat::GameObject* m_shadow = nullptr;
    std::vector<plat::GameObject*> m_listSkin;  ///< one look per world
    /// The night incident; the scene's published one when not set.
    IntruderEvent* m_IntruderEvent = nullptr;

    bool m_movingInSafe = false, m_movingOutSafe = false, m_movingToMakeMoney = false;
    bool m_isSolder = false;
    bool m_makeMoney = false;
    bool m_resultShown = false;  ///< tonight's result is on its way
    bool m_inBank = false;       ///< between the drop and the climb out
    int m_results = 0;           ///< results shown since the scene loaded
    plat::Vec3 m_offset;         ///< him less the camera, while it follows him
    bool checkTouch = true;      ///< the camera does not follow him

    void StartEvent();
    void EndEvent();
    /// The laser test of one physics step.
    void CheckLaser();
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    IntruderEvent* Event() const;
    void MoveInSafe();
    void MoveMakeMoney();
    void MoveOutSafe();
    void ShowResultUI();
    void ShowResultPopup();
    void LookAtMe();
    void ShowUIEvent();
    void HidenUIEvent();
    void FollowCamera();
    void Show(bool on);
    plat::Routine CoStartEvent();
    plat::Routine CoMakeMoney();
    plat::Routine CoShowResultUI(bool waitForIdle);
    plat::Routine CoMoveOutBank();
    plat::Routine Drop(plat::Vec3 from, plat::Vec3 to, float ropeFrom, float ropeTo, float rope);
    bool m_subscribed = false;
};

}  // namespace mh
