/*
 * Tints materials and particle effects, and switches street lights, to match the game clock.
 * ChangeMatDayNight gathers its materials and their day colours once in Awake; OnEnable then sets
 * the look for the current minute, and the day and night events start timed fades. Both paths end
 * in ChangeColor, which starts one routine per material and effect, so m_listMat and
 * m_listStartColor must keep matching indices. StreetLight has no fade: it sets its objects active
 * or inactive at once from the clock, or after a short delay from an event.
 */
#include "rooms/DayNightDecor.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Particles.h"
#include "rooms/RoomControllers.h"

namespace mh {
namespace {

// Minutes since midnight: 5 x 60 + 30 = 330 and 18 x 60 = 1080.
constexpr int kDayBegins = 330;     // 05:30
constexpr int kNightBegins = 1080;  // 18:00

// Without a GameManager this gives 331, the first minute that counts as day; 330 itself would
// still be night.
int ClockMinute() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_TimeCount : kDayBegins + 1;
}

// The step is read once, when an event arrives, so a later change of clock speed does not alter
// the length of a tint already running.
float ClockStep() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_deltatime : ChangeMatDayNight::kNormalStep;
}

}  // namespace

bool IsDecorDayMinute(int minute) {
    return minute > kDayBegins && minute < kNightBegins;
}

// ---- ChangeMatDayNight --------------------------------------------------------------------------

float ChangeMatDayNight::NightSeconds(float step) {
    // A stopped clock would make the tint endless (a division by 0).
    if (!(step > 0)) step = kNormalStep;
    return m_SetTime / step;
}

// At step 25 a night tint takes 50 / 25 = 2 s, but a day tint takes 50 / 5 = 10 s. A step below 5
// is not raised: 2.5 gives 20 s both ways.
float ChangeMatDayNight::DaySeconds(float step) {
    return NightSeconds(std::min(step, kNormalStep));
}

void ChangeMatDayNight::Awake() {
    m_meshR = gameObject()->GetComponentsInChildren<MeshRenderer>(true);
    m_arrFx = gameObject()->GetComponentsInChildren<plat::ParticleSystem>(true);
    m_listMat.clear();
    m_listStartColor.clear();
    // Water uses the configured day colour instead of reading one from its material. With no
    // renderer or no material the list stays empty, and only effects are left to tint.
    if (m_isWater) {
        if (MeshRenderer* own = GetComponent<MeshRenderer>(); own && !own->materials.empty()) {
            m_listMat.push_back({own, 0});
            m_listStartColor.push_back(m_colorDayWater);
        }
        return;
    }
    // The colours must be read before the first tint, or a night colour would be kept as the day
    // colour. Both lists grow together, which keeps the indices equal.
    for (MeshRenderer* r : m_meshR)
        for (int i = 0; i < static_cast<int>(r->materials.size()); ++i)
            if (r->materials[i].HasProperty(m_propertyColorName)) {
                m_listMat.push_back({r, i});
                m_listStartColor.push_back(r->materials[i].color);
            }
}

void ChangeMatDayNight::Start() {
    // CheckScene reads the lists Awake filled, so it cannot run earlier.
    LogSceneProblems(CheckScene(), *this);
    EventManager::StartListening(GameEvents::DayTime, this, [this] { OnDay(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { OnNight(); });
}

void ChangeMatDayNight::OnEnable() {
    StartCoroutine(CoSetFromClock());
}

// The clock is read after the wait, so a minute set earlier in the same frame counts. The time of
// 0 applies the look without a visible fade.
plat::Routine ChangeMatDayNight::CoSetFromClock() {
    co_await plat::EndOfFrame();
    ChangeColor(0, IsDecorDayMinute(ClockMinute()));
}

void ChangeMatDayNight::OnNight() {
    ChangeColor(NightSeconds(ClockStep()), false);
}

void ChangeMatDayNight::OnDay() {
    ChangeColor(DaySeconds(ClockStep()), true);
}

void ChangeMatDayNight::ChangeColor(float time, bool isDay) {
    // An event that arrives while the object is inactive is dropped here; OnEnable catches up from
    // the clock.
    if (!isActiveAndEnabled()) return;
    for (size_t i = 0; i < m_listMat.size(); ++i) {
        const plat::Color day = i < m_listStartColor.size() ? m_listStartColor[i] : plat::Color{};
        StartCoroutine(
            FadeMaterialColor(m_listMat[i], m_propertyColorName, time, isDay ? day : m_colorNight));
        // Water runs two fades side by side: the common colour property here above, and the
        // shallow water colour in CoWater.
        if (m_isWater) StartCoroutine(CoWater(m_listMat[i], time, isDay));
    }
    // Effects go to white by day, not to a recorded colour. The weak reference is tested at each
    // access because an effect can be destroyed while its fade runs.
    for (plat::ParticleSystem* fx : m_arrFx) {
        if (!fx) continue;
        plat::Ref<plat::ParticleSystem> ref(fx);
        StartCoroutine(FadeColor([ref] { return ref ? ref->startColor : plat::Color::white(); },
                                 [ref](plat::Color c) {
                                     if (ref) ref->startColor = c;
                                 },
                                 time, isDay ? plat::Color::white() : m_colorNight));
    }
}

plat::Routine ChangeMatDayNight::CoWater(MaterialRef material, float time, bool isDay) {
    const plat::Color target = isDay ? m_colorDayWater : m_colorNightWater;
    plat::Routine fade = FadeMaterialColor(material, m_propertyWaterColorName, time, target);
    // Waiting for the fade keeps foam and edge blending unchanged until the water has its new
    // colour. The material is fetched again after each wait, as it may be gone by then.
    co_await fade;
    // Foam and edge blending show at night only, one property a frame.
    const float t = target == m_colorNightWater ? 1.0f : 0.0f;
    co_await plat::NextFrame();
    if (Material* m = material.get()) m->SetFloat(kEdgeBlend, t);
    co_await plat::NextFrame();
    if (Material* m = material.get()) m->SetFloat(kFoam, t);
}

std::vector<std::string> ChangeMatDayNight::CheckScene() const {
    std::vector<std::string> problems;
    if (m_isWater) {
        const MeshRenderer* own = GetComponent<MeshRenderer>();
        if (!own || own->materials.empty())
            problems.push_back("day and night decor: water without a renderer of its own");
        else if (!own->materials[0].HasProperty(m_propertyWaterColorName))
            problems.push_back(std::string("day and night decor: water material without ") +
                               m_propertyWaterColorName);
    } else if (m_listMat.empty() && m_arrFx.empty()) {
        problems.push_back("day and night decor: no material with _Color and no effect to tint");
    }
    return problems;
}

// ---- StreetLight --------------------------------------------------------------------------------

void StreetLight::Start() {
    LogSceneProblems(CheckScene(), *this);
    EventManager::StartListening(GameEvents::DayTime, this, [this] { OnDay(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { OnNight(); });
    // Repeats what OnEnable does, because OnEnable skips the clock when no GameManager exists yet.
    SetFromClock();
}

void StreetLight::OnEnable() {
    if (GameManager::Instance()) SetFromClock();
}

void StreetLight::SetFromClock() {
    // Off from 05:31 to 17:59, the same minutes the decor shows as day.
    SetLights(!IsDecorDayMinute(ClockMinute()));
}

void StreetLight::SetLights(bool on) {
    for (plat::GameObject* light : m_light)
        if (light) light->SetActive(on);
}

void StreetLight::OnNight() {
    // Inactive lights ignore the event; they take the right state from the clock when enabled
    // again.
    if (gameObject()->activeInHierarchy()) StartCoroutine(CoSwitch(true, kOnAfterNight));
}

void StreetLight::OnDay() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(CoSwitch(false, kOffAfterDay));
}

plat::Routine StreetLight::CoSwitch(bool on, float delay) {
    co_await plat::WaitForSeconds(delay);
    SetLights(on);
}

std::vector<std::string> StreetLight::CheckScene() const {
    std::vector<std::string> problems;
    if (m_light.empty()) problems.push_back("street light: no light objects");
    for (size_t i = 0; i < m_light.size(); ++i)
        if (!m_light[i])
            problems.push_back("street light: light " + std::to_string(i) + " is missing");
    return problems;
}

}  // namespace mh
