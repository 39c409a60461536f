#pragma once
// The scripted tutorial: the five day scripts of bank 1 and the first-time
// hints (the intern room, the world map, the free chest, event card pieces).
//
// One component per world scene (GameManager::m_tutorial). Its scripts are
// routines built from a few step shapes: a text typed into the message
// banner and dismissed by a tap, the 3D arrow over a room that waits to be
// tapped (a ray from the camera through the pointer, on the layer "Arrow"
// only, at most 500 units), the hand of the tutorial overlay pointing at a
// button, a wait for one of the watched button events ("OnUpgrade",
// "ClickButtonSelect", "UnlockRoom"), camera looks and follows, the free
// unlock offer and the unlock effect.
//
// One tutorial runs at a time: a script that becomes due while another runs
// waits in a queue and starts when the running one ends (two scripts sharing
// the tap flags could leave the clock stopped for good).
//
// The typewriter shows one more character a frame, five once the player
// taps during the typing; the tap that hurries the text never dismisses it.
//
// Preference keys (ints, 1 = done): "Day" + world (written one day ahead by
// days 1 to 4, so a restart that day plays the next day's script),
// "CheckTutWorldMap" + world, "CheckTutEvent" / "CheckTutHeaven" /
// "TutCardPiece" + event key.

#include <array>
#include <deque>
#include <functional>
#include <string>

#include "core/WorldSeams.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace plat {
class Animator;
class Button;
}  // namespace plat

namespace mh {

class GameManager;
class Room;

class TutorialControl : public plat::Component, public ITutorial {
  public:
    /// The scene's tutorial, or null.
    static TutorialControl* Find();

    /// How far the arrow's ray reaches, world units.
    static constexpr float kArrowRayLength = 500;
    /// The longest a camera follow lasts, seconds of scaled time.
    static constexpr double kFollowSeconds = 30;
    /// Characters typed per frame after a tap during the typing.
    static constexpr int kFastTyping = 5;

    // ---- scene ------------------------------------------------------------------------
    /// The 3D arrow (a collider on the layer "Arrow"); hidden at creation.
    plat::GameObject* m_arrow = nullptr;
    /// Where day 1's customers are spawned and day 3's first guard is placed.
    plat::Transform* m_posSpawnCustomer = nullptr;

    // ---- state shared by the scripts ---------------------------------------------------
    bool m_writeText = true;                ///< a text is being typed
    bool m_canChooseRoom = false;           ///< the arrow waits to be tapped
    bool m_isClickButton = false;           ///< a watched button was pressed since last cleared
    bool m_checkEvent = false;              ///< a robbery ended or an intruder started
    bool m_isTouch = false;                 ///< a tap since last cleared
    int m_coTime = 1;                       ///< characters typed per frame
    plat::Vec3 m_offset;                    ///< the camera follow's offset from the look-at framing
    plat::Transform* m_followed = nullptr;  ///< what the camera follows now, or null
    std::string m_shownText;                ///< what the typewriter shows now
    /// The follow offsets: walking people, the forklift, the helicopter and
    /// the visitor; added to the camera's own look-at framing.
    std::array<plat::Vec3, 3> m_arrOffset{plat::Vec3{0, 0, 0}, plat::Vec3{0, 0, -1},
                                          plat::Vec3{0, 0, 1}};

    /// Found at start.
    plat::GameObject* m_btnQuest = nullptr;
    plat::GameObject* m_btnTech = nullptr;
    plat::GameObject* m_btnLoanbook = nullptr;
    plat::Animator* m_animTargetProcess = nullptr;

    // ---- what a run shows ----------------------------------------------------------------
    /// The game day on which each day script (1 to 5) ended this run; 0 while not.
    std::array<int, 6> m_dayEnded{};
    /// The name of the running script ("" when none) and how many wait behind it.
    const std::string& Running() const { return m_running; }
    int Queued() const { return static_cast<int>(m_queue.size()); }
    /// Names of the scripts that ended, in order (days as "day 1" ...).
    std::vector<std::string> m_finished;

    // ---- entry points ----------------------------------------------------------------------
    bool HasScripts() const override { return true; }
    void OnTutDay_1() override;
    void OnTutDay_2() override;
    void OnTutDay_3() override;
    void OnTutDay_4() override;
    void OnTutDay_5() override;
    /// After a paid unlock of an appraisal room while the intern room is closed.
    void OnTutOpenIntern();
    /// The world-map hint when a next bank exists; a running or waiting one
    /// is replaced (it starts again from its first step).
    void OnTutOpenWorldMap();
    /// The free-chest hint, when a free chest is there to open.
    void OnTutOpenCard();
    /// The event card-piece hint, once per event ("TutCardPiece" + key).
    void OnTutCardPiece();
    /// The first-visit tutorial of an event scene, once per event.
    void OnTutChrismassEvent() override;

    /// The player chose to play without the tutorial: no day script starts
    /// and the tutorial flag drops when one would (side hints still run).
    static void SetAside(bool on) { s_setAside = on; }
    static bool IsSetAside() { return s_setAside; }

    /// Stops the running and the waiting scripts and gives back what they
    /// hold: the clock, camera touch, the shop button, the HUD buttons they
    /// hid, the arrow and the hand. The flag is the caller's.
    void Cancel();

    /// The typewriter: types `content` into the banner (top or bottom).
    plat::Routine CoWriteText(std::string content, bool ontop, bool hideGround);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- step shapes (used by the scripts) -----------------------------------------------
    /// A text step: the banner typed, then a tap after it is complete.
    plat::Routine TextStep(const char* id, bool top, bool hideBanner = true);
    /// An arrow step: the arrow at `pos`, a text step that keeps the banner,
    /// then the arrow tapped (before or after the text completed).
    plat::Routine ArrowStep(plat::Vec3 pos, const char* id, bool top);
    /// Clears the watched-button flag and waits for one of the three events.
    plat::Routine ClickWait();
    /// The camera follows `target` while `moving` holds.
    plat::Routine Follow(plat::Transform* target, int offset, std::function<bool()> moving);
    /// Waits until at most one popup is open.
    plat::Routine QuietScreen();
    /// The free unlock offer with the text of `id`, ended by the free button.
    plat::Routine FreeUnlockOffer(const char* id);

    /// The first staff slot of `room` hired through the room popup: its
    /// post bought first on the equipment tab when the slot is not open
    /// yet, then the staff tab and the hire button, each under the hand;
    /// ends once that slot is hired.
    plat::Routine HireFirst(Room* room);

  private:
    static inline bool s_setAside = false;
    /// True (and the flag cleared) when the tutorial is set aside.
    bool SetAsideNow();
    using Script = std::function<plat::Routine()>;
    /// Runs `script` now, or after the running one ends.
    void Run(std::string name, Script script);
    plat::Routine CoRun(std::string name, Script script);
    void StartNext();
    void Finished(const std::string& name);

    // The scripts.
    plat::Routine CoPlayDay_1();
    plat::Routine CoPlayDay_2();
    plat::Routine CoPlayDay_3();
    /// One of day 3's robberies, just started: the screen cleared, the
    /// camera on its first robber following him in, then its end awaited.
    plat::Routine WatchRobbery();
    plat::Routine CoPlayDay_4();
    plat::Routine CoPlayDay_5();
    plat::Routine CoOpenIntern();
    plat::Routine CoOpenWorldMap();
    plat::Routine coTutOpenCard();
    plat::Routine coTutCardPiece();
    plat::Routine coTutChrismassEvent();
    plat::Routine coTutHeavenEvent();
    /// What the two event scenes' first-visit tutorials say, and whether the
    /// hand leads to the milestones (else they open by themselves).
    struct EventSceneTexts {
        const char* welcome;
        const char* tokens;
        const char* milestone;
        bool handOnMilestones;
    };
    plat::Routine CoEventScene(EventSceneTexts texts);

    /// Ends a day script: the completion and its room's unlock, logged.
    void EndDay(int day, const char* room);
    /// A day's finish: touch on, the free-money ad button counted and shown,
    /// the shop on, the clock restored, then EndDay.
    void FinishDay(int day, const char* room);
    /// The tap handler's arrow test at a screen point.
    bool HitsArrow(plat::Vec2 screen) const;
    /// The value the flag had before a side tutorial set it, put back at
    /// its end, so a hint ending after day 5's script never leaves the
    /// game in tutorial mode.
    bool m_flagBefore = false;

    std::string m_running;
    std::deque<std::pair<std::string, Script>> m_queue;
    plat::Coroutine m_current;
};

/// Helpers the scripts share (also used by the autoplayer's tests).
namespace tutorial {
/// Stops the game clock / restores it to its normal step.
void StopClock();
void RestoreClock();
/// Camera touch off / on.
void TouchOff();
void TouchOn();
/// Every popup but the main menu (the hand overlay too).
void HidePopups();
/// The banner's strips cleared.
void HideBanner();
void ShowMainMenu();
void HideMainMenu();
/// The top bar's shop button takes taps or not.
void Shop(bool on);
/// The free-money ad button counted and shown.
void ShowAdButton();
/// A camera look at a world point: close (true) or wide, high or not.
void Look(plat::Vec3 target, bool close, bool high = false, float depth = 0);
/// The localised text of a text id.
std::string Text(const char* id);
/// The room of that kind in the current world, or null.
Room* RoomOf(int type);
}  // namespace tutorial

}  // namespace mh
