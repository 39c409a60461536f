#pragma once
// A player stand-in for headless runs and demos in the window. It plays only
// through what a tap reaches: it selects a room as a tap on it does (the
// camera's room selection), presses the room popup's buy button, the staff
// slots' hire, the unlock popup's unlock, and answers the popups that wait
// for the player. It never writes the game's state itself.
//
// The rule, looked at after every frame:
//   - at most one action per game minute (while the clock stands still, one
//     per twelve frames, the length of a minute at the normal step);
//   - a cloud copy offered for restore is accepted first;
//   - a popup waiting for an answer is answered first, with its default
//     choice: the come-back popup is collected, the loan offer accepted (from
//     the cash when it covers the amount, else by the rewarded video), any
//     free-money offer's video watched when one is ready, any other popup
//     closed;
//   - then research, through the HUD's research button and the research
//     popup (opened one minute, acted on the next, closed right after): a
//     finished research is claimed; a running one is finished free in its
//     last five minutes, else sped up by the skip video while one is ready;
//     with nothing running, the cheapest node the light pays for is tapped
//     and started (light buys only research, so any light is spare), looked
//     for while the HUD's research notice shows, and once a day with light
//     on hand;
//   - then a finished VIP loan is collected: the loan book is opened, every
//     finished row's result button pressed, and the book closed again;
//   - then, with nothing open, the HUD's free-money button is pressed while
//     it shows and a video is ready;
//   - otherwise it buys the first affordable of, in this order:
//       1. a purchase that raises income: a level or a hire of a room that
//          earns money itself, the cheapest first (the intern room's unlock
//          and hires count here once an appraisal room is open: its interns
//          carry that room's items);
//       2. a hire into an open slot of another room, the cheapest first;
//       3. the unlock of a room on offer, the cheapest first;
//       4. a level of any other open room, the cheapest first;
//     ties of the same price broken by the platform's random source, so a
//     seed plays the same game;
//   - once the vault is open it saves for the cheapest late room on offer
//     (the laundry, the oil rig, the oil complex, the cruise ship) once its
//     price is within a third of the world's lifetime income: that unlock
//     comes before everything and the rest is bought only from the cash
//     above its price;
//   - otherwise it saves in the same way for the cheapest level of a room
//     paid by emitter cycles (the oil rig, the oil complex, the cruise ship)
//     that pays for itself within eight game days (its value on every
//     running pump or emitter, plus a new pump's whole payment, over the
//     cycle time);
//   - affordable means the cash still covers the day's wages of every hired
//     slot (the hire's own wage included, and the captain's for the cruise
//     ship's unlock) after the price: wages are never left unpaid;
//   - the cruise ship is not unlocked while its captain's daily wage, paid
//     from the day it opens, is above the last day's profit;
//   - a popup it opened for an action is closed again right after it;
//   - an ad video that plays is watched to its end at once.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"

namespace app {

/// One action of the autoplayer.
struct AutoAction {
    enum class Kind { Level, Hire, Unlock, Answer, Research };
    Kind kind = Kind::Level;
    mh::ROOM_TYPE room = mh::ROOM_TYPE::DEFAULT;  ///< DEFAULT for an answer
    std::string what;     ///< the object, the staff slot or the popup, by name
    mh::BigNumber price;  ///< paid; zero for an answer
    int day = 0;          ///< the game day and minute (0 to 1439) it happened
    int minute = 0;
};

/// "level", "hire", "unlock", "answer" or "research".
const char* KindName(AutoAction::Kind kind);

class AutoPlayer {
  public:
    /// Looks at the game and acts at most once per game minute. Call once
    /// after every engine step; nothing before the world is shown.
    void Tick();
    /// The actions since the last call, oldest first.
    std::vector<AutoAction> TakeActions();
    /// Every action since the start.
    int ActionCount() const { return m_count; }

  private:
    bool Answer();
    bool Research();
    bool CollectLoans();
    bool OpenFreeMoney();
    /// Opens the double-earnings popup from the HUD while the boost is
    /// off or nearly over and a video is ready (its video is taken there).
    bool OpenDoubleEarnings();
    bool Purchase();
    /// From day 3 the stand-in owns the assistant manager (a shop item).
    bool TakeAssistant();
    /// From day 4 a teller-room manager card is assigned, so its avatar
    /// follows the shifts.
    bool AssignManager();
    int m_researchDay = -1;  ///< the day the research tree was last looked at for a start
    int m_lastMinute = -1;   ///< day * 1440 + minute of the last look
    long long m_lastFrame = -1;
    int m_count = 0;
    std::vector<AutoAction> m_actions;
};

}  // namespace app
