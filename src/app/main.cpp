// Moneyhall: the executable. Runs the game in a window where one can open,
// headless otherwise (or with --headless).

#include <cstdio>

#include "app/Headless.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "moneyhall: %s\n", error.c_str());
        std::fputs(app::Usage().c_str(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    // The desktop window comes with its own front end; until then every run
    // is headless.
    if (options->hasWindowProbe) return 1;
    return app::RunHeadless(*options);
}
