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
//     choice: the come-back popup is collected, the loan offer denied, any
//     other popup closed;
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
//   - affordable means the cash still covers the day's wages of every hired
//     slot (the hire's own wage included) after the price: wages are never
//     left unpaid;
//   - a popup it opened for an action is closed again right after it.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"

namespace app {

/// One action of the autoplayer.
struct AutoAction {
    enum class Kind { Level, Hire, Unlock, Answer };
    Kind kind = Kind::Level;
    mh::ROOM_TYPE room = mh::ROOM_TYPE::DEFAULT;  ///< DEFAULT for an answer
    std::string what;     ///< the object, the staff slot or the popup, by name
    mh::BigNumber price;  ///< paid; zero for an answer
    int day = 0;          ///< the game day and minute (0 to 1439) it happened
    int minute = 0;
};

/// "level", "hire", "unlock" or "answer".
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
    bool Purchase();
    int m_lastMinute = -1;  ///< day * 1440 + minute of the last look
    long long m_lastFrame = -1;
    int m_count = 0;
    std::vector<AutoAction> m_actions;
};

}  // namespace app
