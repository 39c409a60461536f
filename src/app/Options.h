#pragma once
// Command-line flags of the executable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// Frames before a screenshot when --frames is not given (5 s of play).
constexpr int kDefaultScreenshotFrames = 300;
/// The longest --away: thirty days.
constexpr int kMaxAwayMinutes = 30 * 24 * 60;

struct Options {
    bool headless = false;
    bool hasWindowProbe = false;  ///< --has-window: exit 0 when a window can open
    bool bench = false;           ///< print simulation speed at the end
    int days = 3;                 ///< game days to run headless
    std::optional<int> world;     ///< world to load instead of the saved one
    /// --world event: the run joins the seasonal event current at its start
    /// (see --date) as soon as the bank is shown, without the join's
    /// requirements, and plays inside it.
    bool eventWorld = false;
    std::uint64_t seed = 1;
    /// --away MINUTES: the start is as if the player had been away that
    /// long (the world's saved quit time moved back); headless, each night
    /// is such an absence too. Unset: the saved quit time stands.
    std::optional<int> awayMinutes;
    /// --date: the game starts as if network time said this instant (UTC ms).
    std::optional<std::int64_t> date;
    std::string dataDir;     ///< player data folder; empty: $XDG_DATA_HOME/moneyhall
    std::string dataRoot;    ///< game data folder; empty: the build's data/
    std::string reportPath;  ///< JSON lines, one per game day
    bool quiet = false;
    bool verbose = false;     ///< --verbose: the start-up steps and each day's schedule
    bool autoplay = false;    ///< --autoplay: the player stand-in plays (app/AutoPlayer.h)
    bool noTutorial = false;  ///< --no-tutorial: bank 1 starts with its tutorial set aside
    /// --kill-at-frame N: headless, the process ends itself N frames into
    /// play, as a killed one would (no line for the day under way; the store
    /// keeps what each frame committed). 0: off.
    int killAtFrame = 0;
    /// --screenshot FILE: a PNG of the window after `frames` frames, then exit.
    std::string screenshotPath;
    /// --frames N: frames the window plays (one step each), then exits; 0: until closed.
    int frames = 0;
    /// --size WxH: the window's size in pixels; 0: chosen from the display.
    int windowWidth = 0, windowHeight = 0;
    /// --input FILE: scripted input for the window (app/ScriptedInput.h).
    std::string inputPath;
    /// --language CODE: the game's language instead of the system one
    /// (core/LocalizeManager.h names the codes); empty: the system language.
    std::string language;
    /// --stuck-check: headless, list the navigation stalls at the end and
    /// exit 4 when there were any (platform/NavigationSystem.h).
    bool stuckCheck = false;
};

/// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM" as UTC ms; nothing for any other text
/// or an impossible date.
std::optional<std::int64_t> ParseDateFlag(std::string_view text);

/// Parses argv; on a bad flag writes a message to `error` and returns nothing.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace app
