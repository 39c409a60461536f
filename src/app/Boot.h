#pragma once
// Start-up shared by the window and the headless loop: folders, random
// seed, the scene list, and the world to play.

#include <cstdint>
#include <optional>
#include <string>

#include "app/Options.h"

namespace app {

/// Exit code of a game stopped by a faulty data table (the message names its
/// file and line).
inline constexpr int kTableFaultExit = 4;

/// Makes the player's data folder (--data-dir, else the default) when it is
/// missing. False, with the reason in `error`, when it cannot be a folder
/// there (a file of that name, a path that cannot be made): the run stops
/// rather than play a game that keeps nothing.
bool PrepareDataFolder(const Options& options, std::string& error);
/// Sets the data folders and the seed, opens the store, and turns on the
/// table check of every world start.
void SetUpFolders(const Options& options);
/// SetUpFolders, then boots the scene files as the game does (boot scene,
/// MainScene, the saved world); --world N becomes the saved world first.
/// False when the world cannot load.
bool BootSceneFiles(const Options& options);
/// The world the flags or the save ask for (1 to 4).
int ChooseWorld(const Options& options);
/// Moves the saved quit time of `world` to `minutes` before now (or before
/// `now`, the start a --date gives), as if the player had left it that long
/// ago.
void SetAway(int world, int minutes, std::optional<std::int64_t> now = std::nullopt);

/// --world event: once the bank is shown and the event calendar has chosen,
/// joins the current seasonal event (the join popup's Go, without the
/// join's requirements). Call after every step until it is no longer
/// Waiting; the event world is shown a little later (the join loads it).
class EventStart {
  public:
    enum class State { Waiting, Joined, NoEvent };
    State Tick();
    /// Why there was nothing to join: the date and the events' dates.
    const std::string& message() const { return m_message; }

  private:
    State m_state = State::Waiting;
    std::string m_message;
};

}  // namespace app
