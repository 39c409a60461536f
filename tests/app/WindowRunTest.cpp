// The real executable in a window: needs a display (CI starts Xvfb); skipped
// without one.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) return false;
    std::string probe = std::string(MH_BINARY) + " --has-window >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

using GameRun = mh::test::ProcessResult;

GameRun RunGame(const std::string& args, const std::string& env = "") {
    return mh::test::RunCommand(env + std::string(MH_BINARY) + " " + args);
}

struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Image(const fs::path& path) { px = stbi_load(path.c_str(), &w, &h, nullptr, 3); }
    ~Image() {
        if (px) stbi_image_free(px);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    const unsigned char* At(int x, int y) const { return px + (y * w + x) * 3; }
    /// Distinct colours (quantised to 32 levels) in a band of rows, y0 to y1.
    int Colours(int x0, int x1, int y0, int y1) const {
        std::set<int> seen;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = At(x, y);
                seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        return static_cast<int>(seen.size());
    }
};

fs::path TempDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("moneyhall-window-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(WindowRun, AScreenshotAfterAFewSecondsShowsTheBankAndTheHud) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("shot");
    fs::path png = dir / "shot.png";
    GameRun r = RunGame("--data-dir '" + (dir / "data").string() + "' --world 1 --screenshot '" +
                        png.string() + "' --frames 240 --size 540x960");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Image img(png);
    ASSERT_NE(img.px, nullptr);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    // Not blank: the world in the middle has many colours (rooms, labels, lawn).
    EXPECT_GT(img.Colours(0, 540, 200, 760), 40);
    // The HUD: the top bar (counters with icons and figures) and the bottom
    // bar (a row of buttons) are drawn over the world.
    EXPECT_GT(img.Colours(0, 540, 0, 90), 12);
    EXPECT_GT(img.Colours(0, 540, 870, 960), 12);
    const unsigned char* top = img.At(270, 4);  // the dark blue top bar
    EXPECT_LT(top[0], 80);
    EXPECT_GT(top[2], top[0]);
}

TEST(WindowRun, AWideWindowKeepsAPortraitViewBetweenBars) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("wide");
    fs::path png = dir / "wide.png";
    GameRun r = RunGame("--data-dir '" + (dir / "data").string() + "' --world 2 --screenshot '" +
                        png.string() + "' --frames 30 --size 960x540");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Image img(png);
    ASSERT_NE(img.px, nullptr);
    ASSERT_EQ(img.w, 960);
    // 540 high: a view 303 wide in the middle, bars of one colour beside it.
    EXPECT_EQ(img.Colours(0, 320, 0, 540), 1);
    EXPECT_EQ(img.Colours(640, 960, 0, 540), 1);
    EXPECT_GT(img.Colours(330, 630, 0, 540), 20);
}

TEST(WindowRun, TheWindowFlagsAreCheckedBeforeAnythingOpens) {
    GameRun r = RunGame("--headless --screenshot x.png");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("need the window"), std::string::npos) << r.out;
    r = RunGame("--size 10x10");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("--size takes"), std::string::npos) << r.out;
    r = RunGame("--frames 0");
    EXPECT_EQ(r.exitCode, 2);
}

TEST(WindowRun, WithoutADisplayPlayIsHeadlessAndAScreenshotFailsClearly) {
    fs::path dir = TempDir("nodisplay");
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ";
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    GameRun r = RunGame("--has-window", noDisplay);
    EXPECT_EQ(r.exitCode, 1);
    r = RunGame("--days 1 --quiet" + data, noDisplay);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("playing headless"), std::string::npos) << r.out;
    // Left to itself SDL may pick its offscreen driver: still headless, and done.
    r = RunGame("--days 1 --quiet" + data, "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("playing headless"), std::string::npos) << r.out;
    r = RunGame("--screenshot '" + (dir / "x.png").string() + "'" + data, noDisplay);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("need a display"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::remove_all(dir);
}

}  // namespace
