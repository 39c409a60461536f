#pragma once
// A player stand-in for headless runs and demos in the window. It plays only
// through inputs a player could give: a tap on a room or its lock while
// nothing is open in front of the game (the camera's room selection), and
// taps on buttons that are shown and take taps: the room popup's object
// buttons and buy, the staff tab, its slot buttons and hire, the unlock
// popup's unlock, the HUD's free-money and loan-book buttons, and the answers
// and close buttons of the popups that wait for the player. It never writes
// the game's state itself, and every input passes the input observer first.
//
// The rule, looked at after every frame:
//   - at most one action per game minute (while the clock stands still, one
//     per twelve frames, the length of a minute at the normal step);
//   - during a robbery's fight, while its popup shows and guards stand, it
//     taps the robbers where the screen shows them, one tap a look (about
//     five a second at the normal step), before anything else;
//   - a popup waiting for an answer is answered first, with its default
//     choice: a further-ahead cloud copy on offer is loaded, the loan offer
//     accepted (from the cash when it covers the amount, else by the
//     rewarded video, else declined), any free-money offer's video watched
//     when one is ready, the remove-ads offer's video watched, a timed offer taken
//     (the desktop's store takes no payment), any other
//     popup closed by its close button (which takes taps half a second after
//     it showed; a popup that none closes within a game hour is put away,
//     which the observer is told as no player's input);
//   - then research, through the HUD's research button and the research
//     popup (opened one minute, acted on the next, closed by its close
//     button as soon as that takes taps): a finished research is claimed; a
//     running one is finished free in its last five minutes, else sped up by
//     the skip video while one is ready; with nothing running, the cheapest
//     node the light pays for is tapped and started (light buys only
//     research, so any light is spare), looked for while the HUD's research
//     notice shows, and once a day with light on hand;
//   - then a finished VIP loan is collected: the HUD's loan-book button, every
//     finished row's result button, and the book's close button;
//   - then completed quests are claimed through the quest list (the quest
//     button while its badge shows, each complete row's claim button, the
//     close button), and, while the world button shows its notice, the world
//     map is opened and the next bank's go button taken when the map offers
//     it: the run goes on in that bank;
//   - then, with nothing open, the HUD's free-money button is pressed while
//     it shows and a video is ready;
//   - then the cards: the free chest is opened when it is ready, a card
//     whose pieces are there is ranked up, and an open room without a card
//     of its kind gets the best-fit owned card that works nowhere else;
//   - then, once a game day with diamonds above a reserve, the shop: an
//     epic chest through the shop's chest entry and the chest popup, or
//     else the shortest time warp through its entry and the warp's popup;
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
//   - it saves only while the cash and the last day's profit reach the
//     target (its price and the day's wages): a target further off would
//     stop every purchase for days, so then nothing is held back; and an
//     object's first level is never held back behind another price;
//   - affordable means the cash still covers the day's wages of every hired
//     slot (the hire's own wage included, and the captain's for the cruise
//     ship's unlock) after the price: wages are never left unpaid;
//   - the cruise ship is not unlocked while its captain's daily wage, paid
//     from the day it opens, is above the last day's profit;
//   - a popup it opened for a purchase makes the next purchase when that is
//     in the same popup, and is closed otherwise;
//   - an ad video that plays is watched to its end at once;
//   - the tutorial comes before all of this: the button under its hand is
//     tapped, its arrow is tapped where it stands on the screen (the
//     tutorial's own ray finds it), its finished text is dismissed by a tap
//     on the banner and its free unlock taken; while one of its scripts runs
//     with the clock stopped or touch off it waits.
//   - a seasonal event: in bank 1, once the event has begun and bank 1 meets
//     its requirements, the HUD's event button and the join popup's button
//     take it into the event world (once a run); there it taps the gift
//     machine and rolls it while it has the tokens (closing each reward),
//     levels it up with the event's cash, claims the free tokens from the
//     shop when they are ready (and once a game day by the claim's video
//     while today's claims last), and after kEventDays days leaves through the
//     HUD's leave button and the confirmation (or the end notice's button);
//     a run that began inside the event world (--world event) stays there
//     until the event ends, playing its rooms as a bank's.

#include <functional>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "platform/Math.h"
#include "rooms/RoomCamera.h"

namespace plat {
class Button;
}

namespace app {

/// One action of the autoplayer.
struct AutoAction {
    enum class Kind { Level, Hire, Unlock, Answer, Research, Claim, Travel };
    Kind kind = Kind::Level;
    mh::ROOM_TYPE room = mh::ROOM_TYPE::DEFAULT;  ///< DEFAULT for an answer
    std::string what;     ///< the object, the staff slot, the popup or the quest, by name
    mh::BigNumber price;  ///< paid; zero for an answer
    /// A claim's reward (kind name and amount); a travel's bank in `amount`.
    std::string reward;
    int amount = 0;
    int day = 0;  ///< the game day and minute (0 to 1439) it happened
    int minute = 0;
};

/// "level", "hire", "unlock", "answer", "research", "claim" or "travel".
const char* KindName(AutoAction::Kind kind);

/// One input the autoplayer gives the game, as its input observer sees it.
struct AutoInput {
    enum class Kind {
        Button,    ///< a tap on a button shown and taking taps (`button`)
        Room,      ///< a tap on a room or its lock, with nothing open in front
        VideoEnd,  ///< a playing video watched to its end
        Forced,    ///< a popup put away that no button closed: no player can
        Screen,    ///< a tap on the screen at `point` (a robber in a fight)
        Point,     ///< a tap at a screen point: the tutorial's arrow or its finished text
    };
    Kind kind = Kind::Button;
    std::string what;
    const plat::Button* button = nullptr;  ///< the button tapped, before the tap
    plat::Vec2 point;                      ///< a screen tap's pixels, bottom-left origin
};

class AutoPlayer {
  public:
    using InputObserver = std::function<void(const AutoInput&)>;
    /// Told of every input before it is given (tests check that each is one a
    /// player could give); null to stop.
    static void SetInputObserver(InputObserver observer);

    /// While a stand-in plays, the rooms and their objects fly the camera
    /// nowhere (their flights go to a do-nothing camera, rooms/RoomCamera.h):
    /// its purchases, about one a game minute, would otherwise keep the view
    /// in close-ups and take the pan and the wheel from the player.
    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Looks at the game and acts at most once per game minute. Call once
    /// after every engine step; nothing before the world is shown.
    void Tick();
    /// The actions since the last call, oldest first.
    std::vector<AutoAction> TakeActions();
    /// Every action since the start.
    int ActionCount() const { return m_count; }
    /// Purchases that would raise income (the rule's first kind) the cash
    /// covers now, its day's wages kept.
    int AffordablePaying() const;

    /// The bank it travelled to in its last action, or 0.
    int TravelledTo() const { return m_travelledTo; }

  private:
    /// During a robbery's fight, while its popup shows and guards stand: a
    /// tap on the screen at a robber's place (the robbers in turn), one a
    /// look, so a few a second. The game's own tap handling finds the robber
    /// under the point.
    bool FightRobbery();
    int m_robberTurn = 0;
    /// Follows the tutorial while it shows something to act on: the button
    /// under its hand, its arrow, its finished text (a tap on the banner),
    /// its free unlock. While a script runs with the clock stopped or touch
    /// off and nothing to tap, it waits. False: play as usual.
    bool FollowTutorial();
    /// Looks of a close button before a popup that none closes is put away.
    static constexpr int kMinutesToWait = 60;
    bool Answer();
    bool Research();
    /// Claims completed quests: the quest button while its badge shows, then
    /// each row's claim button, then the list's close button.
    bool ClaimQuests();
    /// Opens the world map while the world button's notice shows and takes
    /// the next bank's go button when the map offers it (else closes the map,
    /// looking again the next game day).
    bool Travel();
    int m_travelledTo = 0;
    /// Event days played before leaving.
    static constexpr int kEventDays = 3;
    /// The seasonal event: joining from bank 1, the machine, leaving.
    bool PlayEvent();
    bool PlayInsideEvent();
    bool m_eventDone = false;  ///< joined and left once this run
    /// It joined the event from a bank (and leaves after kEventDays); a run
    /// that began inside the event (--world event) plays it to its end.
    bool m_joinedFromBank = false;
    bool m_tokenAsked = false;  ///< the token popup's claim was tapped while it shows
    int m_tokensBefore = 0;     ///< the event tokens before that tap
    int m_tokenVideoDay = -1;   ///< the day the free token claim was last had by video
    /// Day * 1440 + minute from which the free token claim is tried again
    /// after one that paid nothing (no video played).
    int m_tokenRetryAt = 0;
    int m_eventDay0 = -1;    ///< the event world's day on arrival
    int m_eventLooked = -1;  ///< the bank day the join popup was last closed unjoined
    int m_mapLooked = -1;    ///< bank * 10000 + day of the last look that found no bank
    bool CollectLoans();
    bool OpenFreeMoney();
    /// From day 2, opens the double-earnings popup from the HUD while the
    /// boost is off or nearly over and a video is ready (its video is taken
    /// there).
    bool OpenDoubleEarnings();
    bool Purchase();
    /// The manager cards, through the HUD's card button and the card
    /// screens: the free chest opened when it is
    /// ready, a card ranked up when its pieces are there, the best-fit
    /// owned card assigned to an open room through the room popup's
    /// manager tab.
    bool PlayCards();
    bool OpenFreeChest();
    bool RankUpCard();
    bool AssignBestFit();
    /// Once a game day, the shop with diamonds above the reserve: an epic
    /// chest through the chest popup, or else the shortest time warp.
    bool ShopWithDiamonds();
    static constexpr int kDiamondReserve = 10;
    int m_shopDay = -1;        ///< bank * 10000 + day of the last shop visit
    int m_researchDay = -1;    ///< the day the research tree was last looked at for a start
    int m_chestVideoDay = -1;  ///< the day a free chest was last had by video (one a day)
    void Record(AutoAction a);
    void RecordPurchase(AutoAction::Kind kind, mh::ROOM_TYPE room, std::string what,
                        mh::BigNumber price);
    /// The camera the rooms fly while the stand-in plays: none.
    class StillCamera : public mh::RoomCamera {
      public:
        void LookAtTarget(const plat::Vec3&, float, bool, bool, float, float) override {}
        float ZoomBound(int i) const override;
    };
    StillCamera m_still;
    mh::RoomCamera* m_previousCamera = nullptr;
    int m_lastMinute = -1;  ///< day * 1440 + minute of the last look
    long long m_lastFrame = -1;
    int m_count = 0;
    int m_waited = 0;  ///< looks the open popup waited for its close button
    std::vector<AutoAction> m_actions;
};

}  // namespace app
