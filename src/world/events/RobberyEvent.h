#pragma once
// The daytime robbery, as a stand-in until the incident's own rules exist:
// it acts the robbery out with its characters (the car drives up, the robbers
// run to their posts and shoot, the guards come), settles the fight from the
// guards' and robbers' strength (RobberyStandIn), lets the robbers flee and
// drives the car away. One robbery at a time.
//
// A robber or a car that finds no way never arrives; after a time limit the
// robbery stops the car where it is, and sends the robbers still out back to
// the pool, so a later robbery can start.

#include <string>
#include <vector>

#include "core/WorldSeams.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class AICarRobbery;
class AIManager;
class AIThief;

class RobberyEvent : public plat::Component, public IDayIncident {
  public:
    static constexpr float kArriveLimit = 30;  ///< s the car may take to arrive
    static constexpr float kLeaveLimit = 30;   ///< s the robbers may take to leave
    static constexpr float kFightSeconds = 8;  ///< s the stand-in fight lasts
    static constexpr int kMinRobbers = 2;

    // ---- scene data ---------------------------------------------------------------
    AICarRobbery* m_CarRobbery = nullptr;
    plat::Transform* m_RobberyStartPoint = nullptr;  ///< where the robbers get out
    std::vector<plat::Transform*> m_listPosThief;    ///< their posts and facings

    // ---- state ----------------------------------------------------------------------
    bool m_startEvent = true;  ///< a new robbery may start
    bool m_isEvent = false;    ///< the fight is on
    bool m_successfullyDefend = false;
    std::vector<AIThief*> m_listThief;  ///< the robbers not yet gone

    // ---- what happened (the day report reads it) -------------------------------------
    int m_started = 0;  ///< StartEvent calls
    int m_acted = 0;    ///< robberies played out to the end
    int m_won = 0;      ///< fights the guards won
    int m_lost = 0;     ///< fights the robbers won
    int m_forced = 0;   ///< characters stopped or sent back at a time limit

    void StartEvent() override;
    /// Post `id`, or null.
    plat::Transform* Post(int id) const;
    /// A robber has left (or was sent back): off the list.
    void RemoveThief(AIThief* thief);
    /// What the scene lacks for a robbery to be acted out.
    std::vector<std::string> CheckScene() const;
    /// The stand-in's robbers: how many come.
    int RobberCount() const;
    /// The day-security room's manager avatar when its card is of that room.
    static AIManager* SecurityManager();

    void Start() override;

  private:
    plat::Routine CoEventRobbery();
    AIThief* SpawnThief(int i);
};

}  // namespace mh
