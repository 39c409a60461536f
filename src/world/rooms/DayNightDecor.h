#pragma once
// Day and night in the bank's look, in step with the game clock: decorated
// objects tint their materials and particle effects towards a night colour at
// 18:00 ("NightTime") and back at 05:30 ("DayTime"), and street lights come on
// 5 s after night begins and go off 3 s after day begins. Both set their state
// from the clock minute whenever they are enabled.
//
// A tint lasts m_SetTime clock steps: 10 s of scaled time at the normal step
// 5. The day tint takes the step as at most 5, so it still lasts 10 s after a
// five-fold night; a stopped clock (step 0) counts as the normal step, so a
// tint that starts while a popup holds the clock still ends.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "rooms/RoomModels.h"

namespace plat {
class ParticleSystem;
}

namespace mh {

/// The clock minute (0 to 1439) shows the day look: strictly between 05:30
/// (330) and 18:00 (1080); both bounds are night.
bool IsDecorDayMinute(int minute);

class ChangeMatDayNight : public plat::Component {
  public:
    /// Transition length in clock steps.
    static constexpr float m_SetTime = 50;
    /// The clock step a stopped clock counts as (the normal step).
    static constexpr float kNormalStep = 5;
    static constexpr const char* m_propertyColorName = "_Color";
    static constexpr const char* m_propertyWaterColorName = "_DepthGradientShallow";
    static constexpr const char* kEdgeBlend = "_EdgeBlend";
    static constexpr const char* kFoam = "_HQFoam";

    // ---- editor data ---------------------------------------------------------------
    plat::Color m_colorNight{41 / 255.0f, 118 / 255.0f, 154 / 255.0f, 1};  ///< the night tint
    bool m_isWater = false;                                                ///< the object is water
    plat::Color m_colorDayWater{1, 1, 1, 1};  ///< the water's day colour
    plat::Color m_colorNightWater{51 / 255.0f, 76 / 255.0f, 84 / 255.0f, 1};

    // ---- taken at creation -----------------------------------------------------------
    std::vector<MeshRenderer*> m_meshR;  ///< every renderer among the object's children
    std::vector<plat::ParticleSystem*> m_arrFx;
    /// The tinted materials (every one with "_Color"; water: its own
    /// renderer's first material) and each one's day colour, same index.
    std::vector<MaterialRef> m_listMat;
    std::vector<plat::Color> m_listStartColor;

    /// Seconds a night tint lasts at clock step `step`: m_SetTime / step.
    static float NightSeconds(float step);
    /// Seconds a day tint lasts: the step taken as at most 5.
    static float DaySeconds(float step);

    void OnDay();
    void OnNight();
    /// Tints every material and effect to day or night over `time` seconds
    /// (0.1 s or less: at the end of the frame). Nothing while inactive.
    void ChangeColor(float time, bool isDay);

    /// Scene check: nothing to tint, or water without a renderer of its own.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    plat::Routine CoSetFromClock();
    plat::Routine CoWater(MaterialRef material, float time, bool isDay);
};

class StreetLight : public plat::Component {
  public:
    static constexpr float kOnAfterNight = 5;  ///< s of scaled time
    static constexpr float kOffAfterDay = 3;

    std::vector<plat::GameObject*> m_light;  ///< the light objects; editor

    /// Shows or hides every light object.
    void SetLights(bool on);
    void OnDay();
    void OnNight();
    /// Scene check: no lights, or a light that is missing.
    std::vector<std::string> CheckScene() const;

    void Start() override;
    void OnEnable() override;

  private:
    void SetFromClock();
    plat::Routine CoSwitch(bool on, float delay);
};

}  // namespace mh
