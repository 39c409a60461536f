#pragma once
// What the game's clock calls in the world above it: the day's incidents, the
// tutorial and the assistant. The world's controllers implement these; the
// scene sets GameManager's references to them (and a world without one
// simply has none).

#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/SceneSingleton.h"

namespace mh {

/// A daytime incident the noon schedule starts (the VIP visit, the robbery).
class IDayIncident {
  public:
    virtual ~IDayIncident() = default;
    virtual void StartEvent() = 0;
};

/// The scripted tutorial as the clock starts it: one entry per tutorial day.
class ITutorial {
  public:
    virtual ~ITutorial() = default;
    /// The tutorial has scripts to play. Until it has, the clock plays the
    /// first days like any other (the flag `GameManager::m_onTutorial` stays
    /// off, so touch, tellers and losses are those of a normal day).
    virtual bool HasScripts() const = 0;
    virtual void OnTutDay_1() = 0;
    virtual void OnTutDay_2() = 0;
    virtual void OnTutDay_3() = 0;
    virtual void OnTutDay_4() = 0;
    virtual void OnTutDay_5() = 0;
    virtual void OnTutChrismassEvent() = 0;
};

/// The assistant manager as the start of play brings it in.
class IAssistant {
  public:
    virtual ~IAssistant() = default;
    /// The component that is the assistant (its object is shown first).
    virtual plat::Component* AsComponent() = 0;
    virtual void StartAdd() = 0;
};

/// The research tree's bonuses. The tree publishes itself as this
/// (plat::SceneSingleton) so the clock reads the night speed-up.
class IResearchBonuses {
  public:
    virtual ~IResearchBonuses() = default;
    /// The bonus of a research (a fraction: 0.1 = +10 %); 0 when none.
    virtual float ValueOfTech(RESEARCH_NAME name) const = 0;
};

/// The published tree's bonus, or 0 without a tree.
inline float ResearchBonus(RESEARCH_NAME name) {
    const IResearchBonuses* tree = plat::SceneSingleton<IResearchBonuses>::Get();
    return tree ? tree->ValueOfTech(name) : 0;
}

}  // namespace mh
