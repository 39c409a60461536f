// Moneyhall: the executable. Runs the game in a window where one can open,
// headless otherwise (or with --headless).

#include <cstdio>
#include <string>
#include <string_view>

#include "app/Boot.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "app/Window.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "moneyhall: %s\n", error.c_str());
        std::fputs(app::Usage().c_str(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    if (!options->verbose) {
        // The log's information lines are start-up steps (the remote data
        // fetched, the cloud store in use): only with --verbose. Warnings and
        // errors always show.
        plat::Log::Sink shown = plat::Log::SetSink(nullptr);
        plat::Log::SetSink([shown](plat::LogLevel level, std::string_view msg) {
            if (level != plat::LogLevel::Info) shown(level, msg);
        });
    }
    if (options->hasWindowProbe) return app::CanOpenWindow() ? 0 : 1;
    if (std::string why; !app::PrepareDataFolder(*options, why)) {
        std::fprintf(stderr, "moneyhall: %s\n", why.c_str());
        return 2;
    }
    if (options->headless) return app::RunHeadless(*options);
    const int code = app::RunWindow(*options);
    if (code != app::kNoWindow) return code;
    if (!options->screenshotPath.empty() || options->windowWidth > 0 ||
        !options->inputPath.empty()) {
        std::fprintf(stderr,
                     "moneyhall: --screenshot, --size and --input need a display (set DISPLAY)\n");
        return 2;
    }
    std::fprintf(stderr, "moneyhall: no display, playing headless\n");
    return app::RunHeadless(*options);
}
