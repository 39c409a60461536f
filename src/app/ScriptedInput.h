#pragma once
// Scripted input for the window (--input FILE): timed presses, drags, wheel
// turns and keys, played as if they came from the mouse and keyboard, and
// state lines for tests that watch the game from outside.
//
// One step a line, `#` starts a comment. FRAME counts drawn frames from 0
// (one game step each under --frames); X and Y are window pixels from the
// top-left corner.
//
//   FRAME tap X Y                 press, and release 3 frames later
//   FRAME drag X1 Y1 X2 Y2 [N]    press, move over N frames (default 10), release
//   FRAME wheel DY                one wheel turn of DY notches (up zooms in)
//   FRAME key escape              press and release the back key
//   FRAME key backspace|return    press and release that key (editing a text field)
//   FRAME type TEXT               type TEXT (the rest of the line) into the field being edited
//   FRAME state                   print one JSON line of the game's state
//   FRAME shot FILE               write a PNG of the window

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct InputStep {
    enum class Kind { Down, Move, Up, Wheel, KeyDown, KeyUp, State, Shot, Text };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;  ///< window pixels; Wheel: y is the notches
    std::string file;    ///< Shot: the PNG; KeyDown/KeyUp: the key's name; Text: the text
};

/// The steps of a script in frame order (a tap or a drag becomes its presses
/// and moves). On a bad line: nothing, and `error` names the line.
std::optional<std::vector<InputStep>> ParseInputScript(std::string_view text, std::string& error);

/// One JSON line of what a player sees: the frame, the cash, the popup on
/// top, whether an ad video plays, the selected room, the open rooms, the staff hired in the
/// selected room, the day's income from customers, the unlock popup's buttons,
/// the camera (position, orthographic size, whether touches move it) and
/// every room's box on the view (`rooms/name: [left, top, right, bottom]`,
/// view pixels from the top-left corner: the window's in a 9:16 window), and
/// the profile: the player's name and avatar and what the name editor said.
std::string DescribeGameState(int frame);

}  // namespace app
