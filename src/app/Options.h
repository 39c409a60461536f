#pragma once
// Command-line flags of the executable.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool hasWindowProbe = false;  ///< --has-window: exit 0 when a window can open
    bool bench = false;           ///< print simulation speed at the end
    int days = 3;                 ///< game days to run headless
    std::optional<int> world;     ///< world to load instead of the saved one
    std::uint64_t seed = 1;
    std::string dataDir;     ///< player data folder; empty: $XDG_DATA_HOME/moneyhall
    std::string dataRoot;    ///< game data folder; empty: the build's data/
    std::string reportPath;  ///< JSON lines, one per game day
    bool quiet = false;
};

/// Parses argv; on a bad flag writes a message to `error` and returns nothing.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace app
