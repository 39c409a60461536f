#pragma once
// The daytime robbery. The robbers' car drives up (or, in a scene with a
// robbery portal, the portal opens), pooled robbers ("Thief") get out one a
// frame and run to their posts, the day guards (and a security
// manager's avatar) are sent, and the fight runs: two pools of hit points
// that drain every step (RobberyFight, events/IncidentRules.h), which the
// player's taps help. A tap is a press of the pointer anywhere on the screen;
// the one that lands on a robber (a ray from the camera through the point, on
// layer "Thief") is also counted as landed.
//
// The fight runs on a fixed step (the tuning's steps a second) in scaled game
// time, so its length does not follow the frame rate. Its popup
// (PopupRobberyEvent, through IRobberyFightView) is shown once the screen is
// idle while the fight is still on; a lost robbery then shows the result
// popup, which takes the loss. A won robbery pays its reward, raises the
// robbers' level and, every second win, their number.
//
// Saved values (n = the loaded world): "CheckRobbery"+n the day of the last
// robbery (every end), "NumRobbery"+n the robber count (every second win),
// "NumRobberyLose"+n wins since the count last grew (0 or 1; the key's name
// is kept though it counts wins), "Robber"+n the level (PlayerInfo).
//
// A robber or a car that finds no way never arrives; after a time limit the
// robbery stops the car where it is, and sends the robbers still out back to
// the pool, so a later robbery can start.

#include <string>
#include <utility>
#include <vector>

#include "core/BigNumber.h"
#include "core/WorldSeams.h"
#include "events/IncidentRules.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace plat {
class ParticleSystem;
}

namespace mh {

class AICarRobbery;
class AIManager;
class AIThief;

class RobberyEvent : public plat::Component, public IDayIncident {
  public:
    static constexpr float kArriveLimit = 30;  ///< s the car may take to arrive
    static constexpr float kLeaveLimit = 30;   ///< s the robbers may take to leave
    static constexpr int kDefaultRobbers = 2;  ///< "NumRobbery" without a record

    // ---- scene data ---------------------------------------------------------------
    AICarRobbery* m_CarRobbery = nullptr;
    plat::Transform* m_RobberyStartPoint = nullptr;  ///< where the robbers get out
    std::vector<plat::Transform*> m_listPosThief;    ///< their posts and facings
    plat::GameObject* m_GroupObject = nullptr;       ///< props shown while the fight runs
    plat::ParticleSystem* m_effectEvent =
        nullptr;  ///< the fight's start and end; explosions' centre
    /// When set the robbers come through this portal (shown while they are
    /// out) instead of by car.
    plat::GameObject* m_portal = nullptr;

    // ---- state ----------------------------------------------------------------------
    bool m_startEvent = true;  ///< a new robbery may start
    bool m_isEvent = false;    ///< the fight is on
    bool m_successfullyDefend = false;
    std::vector<AIThief*> m_listThief;  ///< the robbers not yet gone
    RobberyFight m_fight;               ///< the current (or last) fight's numbers
    int m_numRobbery = 0, m_numSecurity = 0;
    BigNumber m_moneyEarn;  ///< the last won robbery's reward

    // ---- what happened (the day report reads it) -------------------------------------
    int m_started = 0;        ///< StartEvent calls
    int m_acted = 0;          ///< robberies played out to the end
    int m_won = 0;            ///< fights the guards won
    int m_lost = 0;           ///< fights the robbers won
    int m_forced = 0;         ///< characters stopped or sent back at a time limit
    int m_taps = 0;           ///< taps counted in fights
    int m_tapsOnRobbers = 0;  ///< of those, taps that landed on a robber
    int m_popups = 0;         ///< fight popups shown
    int m_effectPlays = 0;    ///< the fight effect played (its start and its end)
    enum class Arrival { None, Car, Portal };
    Arrival m_arrival = Arrival::None;  ///< how the last robbers came
    BigNumber m_rewards;                ///< rewards paid
    BigNumber m_losses;                 ///< cash the result popup took for lost robberies

    void StartEvent() override;
    /// m_successfullyDefend.
    bool IsProtected() const { return m_successfullyDefend; }
    /// Post `id`, or null.
    plat::Transform* Post(int id) const;
    /// A robber has left (or was sent back): off the list.
    void RemoveThief(AIThief* thief);
    /// What the scene lacks for a robbery to be acted out.
    std::vector<std::string> CheckScene() const;
    /// The day-security room's manager avatar when its card is of that room.
    static AIManager* SecurityManager();
    /// The robbers still standing in the fight whose bodies a tap can land on.
    std::vector<AIThief*> TappableRobbers() const;

    /// The set-up from the room and the saved values (the fight's sides,
    /// the robber count, the level held at its cap).
    void SetupEvent();
    /// The end bookkeeping: the day, and for a win the quest, the reward,
    /// the level and the count.
    void SetEndEvent();
    /// True once per robbery, for the result popup that books its outcome:
    /// a second showing of the same result books nothing.
    bool TakeResult() { return !std::exchange(m_resultBooked, true); }

    void Start() override;
    void Update() override;

  private:
    plat::Routine CoEventRobbery();
    plat::Routine CoEventRobberyUsePortal();
    /// From the robbers' arrival to the guards standing down.
    plat::Routine CoFight(bool portal);
    /// Until every robber has gone (the stragglers sent back at the limit).
    plat::Routine CoRobbersLeave();
    void PlayEffect();
    plat::Routine CoExplosions();
    plat::Routine CoShowUI(bool isStart);
    void StartEventShowUI();
    void EndEventShowUI();
    AIThief* SpawnThief(int i, bool portal);
    /// The press of the pointer that began this frame, if any, at `screen`.
    static bool PointerPressed(plat::Vec2& screen);
    /// The robber under the screen point, or null.
    static AIThief* RobberAt(const plat::Vec2& screen);
    double m_stepTime = 0;  ///< scaled seconds not yet stepped
    bool m_resultBooked = false;
};

}  // namespace mh
