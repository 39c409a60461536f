// The window's sound card: with none the game plays silent and says so once;
// with SDL's dummy driver the game plays into it. Needs a display (CI starts
// Xvfb); skipped without one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(WindowSound, WithoutASoundCardTheGameRunsSilentAndSaysSoOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display ||
        std::system((std::string(MH_BINARY) + " --has-window >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no display";
    const mh::test::TempDir dir("moneyhall-sound");
    const std::string args = std::string(MH_BINARY) +
                             " --world 1 --frames 90 --size 270x480 --verbose --data-dir '" +
                             dir.path() + "'";

    auto r = mh::test::RunCommand("SDL_AUDIODRIVER=no_such_driver " + args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Count(r.out, "the game runs silent"), 1) << r.out;

    r = mh::test::RunCommand("SDL_AUDIODRIVER=dummy " + args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Count(r.out, "playing through SDL's \"dummy\" audio driver"), 1) << r.out;
    EXPECT_EQ(Count(r.out, "runs silent"), 0) << r.out;
}

}  // namespace
