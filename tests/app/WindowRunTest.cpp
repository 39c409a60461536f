// The real executable in a window: needs a display (CI starts Xvfb); skipped
// without one.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stb_image.h>
#include <unistd.h>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlayerPrefs.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/TimedOffersOff.h"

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
    // The timed offers held back, as in the other tests of play: the sale
    // would open 3 s in and take the taps these runs script.
    const std::string flag = "--data-dir '";
    if (auto at = args.find(flag); at != std::string::npos) {
        const auto from = at + flag.size();
        const std::string data = args.substr(from, args.find('\'', from) - from);
        std::error_code ec;
        fs::create_directories(data, ec);
        if (plat::PlayerPrefs::Open(data)) {
            mh::test::HoldTimedOffersBack();
            plat::PlayerPrefs::Close();
        }
        plat::PlayerPrefs::DeleteAll();
    }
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

/// A fresh folder, removed when the test ends.
fs::path TempDir(const std::string& name) {
    return mh::test::TempDir::ForThisTest("moneyhall-window-" + name);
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

TEST(WindowRun, TheAutoplayerPlaysInTheWindowAndTheBankKeepsWhatItBought) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("autoplay");
    const std::string data = "--data-dir '" + (dir / "data").string() + "'";
    // About what the bank keeps: its tutorial set aside.
    GameRun r = RunGame(data + " --world 1 --no-tutorial --autoplay --frames 240 --size 270x480");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Played on headless without the autoplayer: the tellers it hired serve.
    fs::path report = dir / "report.jsonl";
    r = RunGame("--headless --days 1 --quiet --no-tutorial " + data + " --report '" +
                report.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::ifstream in(report);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_GT(nlohmann::json::parse(line)["customers"]["served"].get<int>(), 0) << line;
    fs::remove_all(dir);
}

TEST(WindowRun, TheAutoplayerLeavesTheCameraToThePlayerWhoseWheelStillZooms) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("autocamera");
    // The wheel turns once the opening look has settled and the first card
    // screens the autoplayer opened are closed again.
    std::string script = "300 state\n310 wheel 2\n";
    for (int f = 400; f <= 900; f += 50) script += std::to_string(f) + " state\n";
    std::ofstream(dir / "input.txt") << script;
    // The camera's own moves, the tutorial's looks set aside.
    GameRun r =
        RunGame("--data-dir '" + (dir / "data").string() +
                "' --world 1 --no-tutorial --autoplay --size 540x960 --frames 905 --input '" +
                (dir / "input.txt").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<nlohmann::json> s;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') s.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(s.size(), 12u);
    const double opening = s[0]["camera"]["size"], zoomed = s[1]["camera"]["size"];
    EXPECT_LT(zoomed, opening - 1) << "the wheel zoomed in while the autoplayer ran";
    // The autoplayer bought meanwhile, yet the camera stays where the wheel put it.
    for (size_t i = 1; i < s.size(); ++i) {
        EXPECT_NEAR(s[i]["camera"]["size"].get<double>(), zoomed, 0.01) << s[i]["frame"];
        EXPECT_NEAR(s[i]["camera"]["x"].get<double>(), s[1]["camera"]["x"].get<double>(), 0.01)
            << s[i]["frame"];
        EXPECT_TRUE(s[i]["canTouch"]) << s[i]["frame"];
    }
    EXPECT_GT(s.back()["money"].get<double>(), 0);
    fs::remove_all(dir);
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

// ---- a new player's main road, through input events only -------------------

/// Runs the game with a script of timed input (--input) and returns the state
/// lines it printed, one JSON object per "state" step. Bank 1 starts with its
/// tutorial set aside: these scripts play the bank itself (the tutorial's
/// own window run is TheTutorialTypesPointsAndFollowsInTheWindow).
std::vector<nlohmann::json> Play(const fs::path& dir, int world, const std::string& script,
                                 int frames, const std::string& extraFlags = "") {
    const fs::path file = dir / "input.txt";
    std::ofstream(file) << script;
    GameRun r =
        RunGame("--data-dir '" + (dir / "data").string() + "' --world " + std::to_string(world) +
                " --size 540x960 --frames " + std::to_string(frames) + " --no-tutorial --input '" +
                file.string() + "' " + extraFlags);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<nlohmann::json> states;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') states.push_back(nlohmann::json::parse(line));
    return states;
}

/// Writes rows "(key, type, value), ..." into the saved preferences before a run.
void WritePrefs(const fs::path& dir, const std::string& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES " + rows + ";";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

/// Sets the saved cash of `world` to number x 1000^units before a run.
void SaveCash(const fs::path& dir, int world, float number, int units) {
    const std::string w = std::to_string(world);
    WritePrefs(dir, "('TotalMoney" + w + "', 1, " + std::to_string(number) + "), ('TotalMoneyUnit" +
                        w + "', 0, " + std::to_string(units) + ")");
}

bool Has(const nlohmann::json& list, const std::string& room) {
    for (const auto& r : list)
        if (r == room) return true;
    return false;
}

/// The opening view of `world`: its first state line, which names every
/// room's box and every closed room's lock on the view.
nlohmann::json OpeningView(const fs::path& dir, int world) {
    fs::create_directories(dir);
    auto s = Play(dir, world, "60 state\n", 61);
    return s.empty() ? nlohmann::json::object() : s[0];
}

/// Where a player taps a room of that view: its lock when it is closed, else
/// the middle of its floor (below its label).
std::pair<int, int> TapSpot(const nlohmann::json& view, const std::string& room) {
    if (view["locks"].contains(room)) return {view["locks"][room][0], view["locks"][room][1]};
    const auto& r = view["rooms"][room];
    const int top = r[1], bottom = r[3];
    return {(r[0].get<int>() + r[2].get<int>()) / 2, (top + bottom) / 2 + (bottom - top) / 5};
}

std::string At(std::pair<int, int> p) {
    return std::to_string(p.first) + " " + std::to_string(p.second);
}

void PlaysTheMainRoad(int world, float unlockNumber, int unlockUnits) {
    fs::path dir = TempDir("road" + std::to_string(world));
    // Where the rooms show: on the opening view, and after the pan and the
    // zoom the road plays from the opening view (in a data folder of its own).
    const nlohmann::json view = OpeningView(dir / "look", world);
    auto moved = Play(dir / "look", world,
                      "50 state\n60 drag 300 700 380 650 40\n140 wheel 1\n180 state\n", 181);
    const std::string panAndZoom = "920 drag 300 700 380 650 40\n1000 wheel 1\n";
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_LT(moved[1]["camera"]["size"].get<double>(), moved[0]["camera"]["size"].get<double>())
        << "the wheel zoomed in";
    // The popup's buy, staff tab, hire and close buttons are window pixels at 540x960.
    const std::string road =
        "60 tap " + At(TapSpot(view, "Customers")) + "     # the teller room: its popup\n" +
        "100 tap 370 830       # buy counter 0\n"
        "140 tap 270 120       # the staff tab\n"
        "180 tap 270 795       # hire a teller\n"
        "200 state\n"
        "220 tap 495 65        # close\n"
        "900 state\n" +
        panAndZoom + "1040 tap " + At(TapSpot(moved[1], "ParkingLot")) +
        "   # the parking lot, where it is after the pan and the zoom\n"
        "1080 state\n"
        "1100 key escape       # the back key closes it; the camera flies back to the overview\n"
        "1180 tap " +
        At(TapSpot(view, "MoneyPrint")) +
        "   # the printing room's lock, seen from there\n"
        "1220 state\n"
        "1240 key escape\n"
        "1300 state            # by now a customer was served\n";
    auto s = Play(dir, world, road, 1310);
    ASSERT_EQ(s.size(), 5u);
    const double start = s[0]["money"];
    EXPECT_EQ(s[0]["popup"], "PopupUpgradeRoom");
    EXPECT_EQ(s[0]["selected"], "Customers");
    EXPECT_EQ(s[0]["detailLevel"], "Lv.1") << "counter 0 bought";
    EXPECT_EQ(s[0]["hired"], 1);
    EXPECT_EQ(s[1]["popup"], "PopupMessage") << "closed";
    EXPECT_GT(s[4]["customerIncome"].get<double>(), 0) << "a customer was served";
    EXPECT_GT(s[4]["money"].get<double>(), start) << "the money rose";
    EXPECT_EQ(s[2]["popup"], "PopupUpgradeRoom") << "touch came back after the close";
    EXPECT_EQ(s[2]["selected"], "ParkingLot");
    EXPECT_EQ(s[3]["popup"], "PopupUnlockRoom");
    EXPECT_EQ(s[3]["unlockOffer"], "MoneyPrint");
    EXPECT_FALSE(s[3]["unlockShown"]) << "refused: the cash is short";
    EXPECT_EQ(s[4]["popup"], "PopupMessage");
    EXPECT_FALSE(Has(s[4]["open"], "MoneyPrint"));

    // The same save with the price in the cash: the lock sells the room.
    SaveCash(dir, world, unlockNumber, unlockUnits);
    auto b = Play(dir, world,
                  "60 tap " + At(TapSpot(view, "MoneyPrint")) +
                      "   # the printing room's lock\n"
                      "100 state\n"
                      "120 tap 270 615       # unlock\n"
                      "180 state\n",
                  190);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0]["popup"], "PopupUnlockRoom");
    EXPECT_TRUE(b[0]["unlockShown"]);
    EXPECT_TRUE(Has(b[1]["open"], "MoneyPrint"));
    EXPECT_TRUE(Has(b[1]["open"], "NightSecurity")) << "night security opens with it";
    EXPECT_LT(b[1]["money"].get<double>(), b[0]["money"].get<double>());
    fs::remove_all(dir);
}

// The HUD's bars at 540x960: the rooms must show between them.
constexpr int kHudTop = 90, kHudBottom = 870;

/// Every room box of a state line inside the view and between the HUD's
/// bars, the view's pixels `k` times a 540x960 one's.
void ExpectEveryRoomBetweenTheBars(const nlohmann::json& view, float k) {
    ASSERT_FALSE(view["rooms"].empty());
    for (const auto& [room, r] : view["rooms"].items()) {
        EXPECT_GE(r[0].get<int>(), 0) << room << " cut off on the left";
        EXPECT_LE(r[2].get<int>(), 540 * k) << room << " cut off on the right";
        EXPECT_GE(r[1].get<int>(), kHudTop * k) << room << " under the top bar";
        EXPECT_LE(r[3].get<int>(), kHudBottom * k) << room << " under the bottom bar";
    }
}

/// In a 1280x720 window the game's view is its 405x720 portrait middle, and
/// the room boxes of a state line are in that view's pixels.
void OpensWithEveryRoomInView(int world, bool wide = false) {
    fs::path dir = TempDir("framing" + std::to_string(world));
    nlohmann::json view;
    if (wide) {
        fs::create_directories(dir);
        auto s = Play(dir, world, "60 state\n", 61, "--size 1280x720");
        if (!s.empty()) view = s[0];
    } else {
        view = OpeningView(dir, world);
    }
    ExpectEveryRoomBetweenTheBars(view, wide ? 0.75f : 1);  // 720 of 960
    fs::remove_all(dir);
}

/// The input that taps every room of `view` from `frame` on (its popup, or
/// its lock's offer) and closes what opened with the back key, and the rooms
/// in tap order.
std::pair<std::string, std::vector<std::string>> TapEveryRoomAndClose(const nlohmann::json& view,
                                                                      int& frame) {
    std::string script;
    std::vector<std::string> rooms;
    for (const auto& [room, r] : view["rooms"].items()) {
        const auto [x, y] = TapSpot(view, room);
        script += std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) +
                  "\n" + std::to_string(frame + 30) + " state\n" + std::to_string(frame + 36) +
                  " key escape\n" + std::to_string(frame + 80) + " state\n";
        rooms.push_back(room);
        frame += 85;
    }
    return {script, rooms};
}

/// Each room's popup (or lock's offer) opened in s[2i] and closed back to the
/// view's framing, with touch given back, in s[2i + 1].
void ExpectEachRoomClosedToTheOverview(const nlohmann::json& view,
                                       const std::vector<std::string>& rooms,
                                       const std::vector<nlohmann::json>& s) {
    ASSERT_EQ(s.size(), 2 * rooms.size());
    const auto& home = view["camera"];
    for (size_t i = 0; i < rooms.size(); ++i) {
        const auto& opened = s[2 * i];
        const auto& closed = s[2 * i + 1];
        const bool locked = view["locks"].contains(rooms[i]);
        EXPECT_EQ(opened["popup"], locked ? "PopupUnlockRoom" : "PopupUpgradeRoom") << rooms[i];
        EXPECT_EQ(closed["popup"], "PopupMessage") << rooms[i];
        EXPECT_NEAR(closed["camera"]["x"].get<double>(), home["x"].get<double>(), 0.01) << rooms[i];
        EXPECT_NEAR(closed["camera"]["z"].get<double>(), home["z"].get<double>(), 0.01) << rooms[i];
        EXPECT_NEAR(closed["camera"]["size"].get<double>(), home["size"].get<double>(), 0.01)
            << rooms[i];
        EXPECT_TRUE(closed["canTouch"]) << rooms[i];
    }
}

/// Taps every room of the opening view, closes what opened, and finds the
/// camera back at the opening framing each time, with touch given back.
void EveryClosedPopupReturnsToTheOverview(int world) {
    fs::path dir = TempDir("overview" + std::to_string(world));
    const nlohmann::json view = OpeningView(dir, world);
    int frame = 60;
    const auto [script, rooms] = TapEveryRoomAndClose(view, frame);
    ExpectEachRoomClosedToTheOverview(view, rooms, Play(dir, world, script, frame));
    fs::remove_all(dir);
}

TEST(WindowRun, EveryBankOpensWithEveryRoomBetweenTheHudBars) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    for (int world = 1; world <= 4; ++world) {
        OpensWithEveryRoomInView(world);
        OpensWithEveryRoomInView(world, true);
    }
}

TEST(WindowRun, ClosingAnyRoomOfWorldOneOrTwoBringsTheCameraBackToTheOverview) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    EveryClosedPopupReturnsToTheOverview(1);
    EveryClosedPopupReturnsToTheOverview(2);
}

/// A bank 1 that meets a seasonal event's requirements (200K earned, a manager
/// of two stars) and has seen the event scene's first-visit tutorial, its
/// preferences written by a first start at `date`.
void ReadyToJoin(const fs::path& dir, const std::string& date, const std::string& tutorialGuard) {
    fs::create_directories(dir);
    Play(dir, 1, "", 2, date);
    WritePrefs(
        dir, "('TotalMoneyIncome1', 1, 200), ('TotalMoneyIncomeUnit1', 0, 1), ('" + tutorialGuard +
                 "', 0, 1), ('key_card_data1', 2, "
                 "'{\"m_Id\":1,\"m_Level\":1,\"m_Rank\":2,\"m_Unlocked\":1,\"m_CardPiece\":0}')");
}

// The HUD's event button, then the offer's join button: the event world from frame 330 on.
constexpr const char* kJoinTheEvent = "160 tap 40 265\n230 tap 270 715\n";

TEST(WindowRun, EachEventWorldOpensOnItsWholeBankAndClosingAnyRoomComesBackToIt) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    struct Case {
        const char* date;
        const char* guard;
        const char* venue;  // a room of its own
    };
    for (const Case& c : {Case{" --date 2026-12-27T10:00", "CheckTutEventIE_Christmas", "Vault"},
                          Case{" --date 2027-04-10T10:00", "CheckTutHeavenIE_Heaven", "Cruise"}}) {
        SCOPED_TRACE(c.date);
        fs::path dir = TempDir("eventbank");
        ReadyToJoin(dir, c.date, c.guard);
        auto opening = Play(dir, 1, std::string(kJoinTheEvent) + "400 state\n", 401, c.date);
        ASSERT_EQ(opening.size(), 1u);
        const nlohmann::json view = opening[0];
        ASSERT_EQ(view["world"], 101);
        EXPECT_TRUE(view["rooms"].contains(c.venue)) << view["rooms"].dump();
        EXPECT_EQ(view["rooms"].size(), 9u - (c.venue == std::string("Cruise")));
        ExpectEveryRoomBetweenTheBars(view, 1);
        int frame = 400;
        const auto [script, rooms] = TapEveryRoomAndClose(view, frame);
        ExpectEachRoomClosedToTheOverview(
            view, rooms, Play(dir, 1, std::string(kJoinTheEvent) + script, frame, c.date));
        fs::remove_all(dir);
    }
}

TEST(WindowRun, ClosingAnyRoomOfWorldThreeBringsTheCameraBackToTheOverview) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    EveryClosedPopupReturnsToTheOverview(3);
}

TEST(WindowRun, ClosingAnyRoomOfWorldFourBringsTheCameraBackToTheOverview) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    EveryClosedPopupReturnsToTheOverview(4);
}

TEST(WindowRun, ANewPlayerPlaysWorldOneThroughInputEvents) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    PlaysTheMainRoad(1, 2, 1);  // the room costs 1K
}

TEST(WindowRun, ANewPlayerPlaysWorldTwoThroughInputEvents) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    PlaysTheMainRoad(2, 2, 2);  // the room costs 1M
}

TEST(WindowRun, TheSameFlagsGiveTheSameScreenshot) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("twice");
    std::string png[2];
    for (int i = 0; i < 2; ++i) {
        png[i] = (dir / ("shot" + std::to_string(i) + ".png")).string();
        GameRun r = RunGame("--data-dir '" + (dir / ("data" + std::to_string(i))).string() +
                            "' --world 2 --seed 7 --screenshot '" + png[i] +
                            "' --frames 300 --size 540x960");
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    std::ifstream a(png[0], std::ios::binary), b(png[1], std::ios::binary);
    const std::string x((std::istreambuf_iterator<char>(a)), {}),
        y((std::istreambuf_iterator<char>(b)), {});
    EXPECT_FALSE(x.empty());
    EXPECT_TRUE(x == y) << "the two screenshots differ";
    fs::remove_all(dir);
}

TEST(WindowRun, ABadInputScriptStopsWithTheLine) {
    fs::path dir = TempDir("badinput");
    std::ofstream(dir / "in.txt") << "10 tap 1 2\n20 jump 3\n";
    GameRun r = RunGame("--input '" + (dir / "in.txt").string() + "' --frames 5");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// The daily free-money offer at 540x960: its HUD button (shown from 08:00),
// the offer's watch button, and the video overlay's skip button.
constexpr const char* kOpenTheOffer = R"(
905 tap 499 157       # the free-money button
955 tap 270 696       # watch the video
)";

TEST(WindowRun, AVideoOfferPlaysAModalVideoThatPaysAndASkipPaysNothing) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("advideo");
    auto watched = Play(dir, 1, std::string(kOpenTheOffer) + R"(
1100 state
1110 tap 110 916      # the world map's button, under the video
1400 state            # the 6 s video ended and paid
)",
                        1405);
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_TRUE(watched[0]["adVideo"]);
    EXPECT_EQ(watched[0]["money"], 50.0) << "nothing paid while it plays";
    EXPECT_FALSE(watched[1]["adVideo"]);
    EXPECT_EQ(watched[1]["popup"], "PopupMessage") << "the tap under the video opened nothing";
    EXPECT_GE(watched[1]["money"].get<double>(), 1050.0) << "the offer paid 1,000 or more";
    fs::remove_all(dir);

    dir = TempDir("adskip");
    auto skipped = Play(dir, 1, std::string(kOpenTheOffer) + R"(
1000 tap 450 48       # skip
1100 state
)",
                        1105);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_FALSE(skipped[0]["adVideo"]);
    EXPECT_EQ(skipped[0]["money"], 50.0);
    EXPECT_EQ(skipped[0]["popup"], "PopupWatchAds") << "the offer stays open";
    fs::remove_all(dir);
}

TEST(WindowRun, AfterTwoHoursAwayTheComeBackOfferPaysByEachOfItsButtons) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    // Two hours are 24 periods of at least 500 (a new bank's drawn base) x 0.15.
    constexpr double kLeast = 24 * 500 * 0.15;
    struct Way {
        const char* name;
        const char* script;
        int frames;
    };
    const Way ways[] = {
        {"collect", "50 state\n60 tap 270 760\n100 state\n", 105},
        {"video", "50 state\n400 tap 270 595\n900 state\n", 905},
        {"x5 without diamonds", "50 state\n60 tap 270 685\n100 state\n", 105},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        fs::path dir = TempDir("comeback");
        auto states = Play(dir, 1, w.script, w.frames, "--away 120");
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0]["popup"], "PopupComeBack");
        const double paid = states[1]["money"].get<double>() - states[0]["money"].get<double>();
        if (std::string(w.name) == "collect") {
            EXPECT_GE(paid, kLeast);
            EXPECT_EQ(states[1]["popup"], "PopupMessage");
        } else if (std::string(w.name) == "video") {
            EXPECT_GE(paid, 2 * kLeast);
            EXPECT_EQ(states[1]["popup"], "PopupMessage");
        } else {
            EXPECT_EQ(paid, 0.0);
            EXPECT_EQ(states[1]["popup"], "PopupShop") << "too few diamonds lead to the shop";
        }
        fs::remove_all(dir);
    }
}

TEST(WindowRun, TheTenthVideoAsksToRemoveAdsFirstAndWatchingFromThereStillPays) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("adprompt");
    Play(dir, 1, "", 2);  // a first start writes the preferences
    WritePrefs(dir, "('Ad_Count', 0, 10)");
    auto s = Play(dir, 1, std::string(kOpenTheOffer) + R"(
1000 state
1010 tap 170 680      # "No,I likes": watch this one
1100 state
1400 state
)",
                  1405);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]["popup"], "PopupRemoveAds") << "the offer stands in for the tenth video";
    EXPECT_FALSE(s[0]["adVideo"]);
    EXPECT_TRUE(s[1]["adVideo"]);
    EXPECT_FALSE(s[2]["adVideo"]);
    EXPECT_GE(s[2]["money"].get<double>(), 1050.0) << "the video paid after the prompt";
    fs::remove_all(dir);
}

/// Answers the cloud-restore prompt at 540x960 by a tap at x (its load button
/// at 165, its keep button at 375), once it is open.
std::string AnswerTheOffer(int x) {
    return "60 state\n90 tap " + std::to_string(x) + " 725\n300 state\n";
}

TEST(WindowRun, AWipedDeviceGetsItsDayMoneyAndRoomsBackFromTheCloudThroughThePrompt) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("restore");
    const fs::path data = dir / "data";
    GameRun r = RunGame("--headless --days 2 --autoplay --quiet --world 1 --data-dir '" +
                        data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(fs::exists(data / "cloud-database.json"));
    auto wipe = [&] {
        for (const char* f : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"})
            fs::remove(data / f);
    };

    struct Case {
        const char* answer;
        int x;
        int day;
        bool moneyBack;
    } cases[] = {{"keep this one", 375, 1, false}, {"load it", 165, 3, true}};
    for (const Case& c : cases) {
        wipe();
        auto s = Play(dir, 1, AnswerTheOffer(c.x), 310);
        ASSERT_EQ(s.size(), 2u) << c.answer;
        EXPECT_EQ(s[0]["popup"], "PopupSyncData") << c.answer;
        EXPECT_EQ(s[0]["day"], 1) << c.answer;
        EXPECT_NE(s[0]["syncOffer"].get<std::string>().find("day 3"), std::string::npos)
            << s[0]["syncOffer"];
        EXPECT_EQ(s[1]["popup"], "PopupMessage") << c.answer;
        EXPECT_EQ(s[1]["day"], c.day) << c.answer;
        EXPECT_EQ(s[1]["money"].get<double>() > 50, c.moneyBack) << c.answer;
        EXPECT_EQ(Has(s[1]["open"], "MoneyPrint"), c.moneyBack) << c.answer;
    }
    fs::remove_all(dir);
}

TEST(WindowRun, TheTutorialTypesPointsAndFollowsInTheWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("tutorial");
    const std::string data = "--data-dir '" + (dir / "data").string() + "'";
    auto run = [&](const std::string& script, int frames) {
        std::ofstream(dir / "in.txt") << script;
        GameRun r = RunGame(data + " --world 1 --size 540x960 --frames " + std::to_string(frames) +
                            " --input '" + (dir / "in.txt").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<nlohmann::json> s;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '{') s.push_back(nlohmann::json::parse(line));
        return s;
    };
    // The banner types its text, a tap dismisses it, then the next one, and
    // the arrow stands over the teller counters.
    auto s = run("20 state\n200 state\n210 tap 270 180\n320 tap 270 780\n440 state\n", 445);
    ASSERT_EQ(s.size(), 3u);
    const std::string first = s[0]["tutorial"]["text"], full = s[1]["tutorial"]["text"];
    EXPECT_EQ(s[0]["tutorial"]["script"], "day 1");
    EXPECT_FALSE(first.empty());
    EXPECT_LT(first.size(), full.size()) << "typed a character a frame";
    EXPECT_EQ(full.substr(0, first.size()), first);
    ASSERT_TRUE(s[2]["tutorial"].contains("arrow")) << s[2].dump();
    const int x = s[2]["tutorial"]["arrow"]["x"], y = s[2]["tutorial"]["arrow"]["y"];
    // A tap on the arrow opens the room; the hand points at its build button,
    // and a tap there builds the counter and moves the script on.
    fs::remove_all(dir / "data");
    s = run("210 tap 270 180\n320 tap 270 780\n440 tap " + std::to_string(x) + " " +
                std::to_string(y) + "\n520 state\n530 tap 370 830\n600 state\n",
            605);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["popup"], "PopupTutorial");
    EXPECT_EQ(s[0]["tutorial"]["hand"], "BtnBuy");
    EXPECT_LT(s[1]["money"].get<double>(), 50) << "the counter was bought: " << s[1].dump();
    EXPECT_NE(s[1]["tutorial"]["text"], s[0]["tutorial"]["text"]) << "the script went on";
    // The teller hired through the hand (its text dismissed, the staff tab,
    // the hire button), the camera follows the first customer to his
    // counter: he walks on while the view keeps him where it framed him.
    fs::remove_all(dir / "data");
    std::string follow =
        "210 tap 270 180\n320 tap 270 780\n440 tap " + std::to_string(x) + " " + std::to_string(y) +
        "\n530 tap 370 830\n700 tap 270 180\n760 state\n780 tap 270 120\n840 state\n"
        "860 tap 270 795\n";
    for (int f = 900; f <= 1400; f += 25) follow += std::to_string(f) + " state\n";
    s = run(follow, 1405);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0]["tutorial"]["hand"], "BtnEmployee") << s[0].dump();
    EXPECT_EQ(s[1]["tutorial"]["hand"], "BtnHire") << s[1].dump();
    std::vector<nlohmann::json> followed;
    for (size_t i = 2; i < s.size(); ++i)
        if (s[i]["tutorial"].contains("follow")) followed.push_back(s[i]);
    ASSERT_GE(followed.size(), 3u) << "the camera followed somebody for a while";
    const auto &from = followed.front(), &to = followed.back();
    EXPECT_EQ(from["tutorial"]["follow"]["name"], "Customer");
    auto moved = [](const nlohmann::json& a, const nlohmann::json& b, const char* x,
                    const char* z) {
        return std::hypot(b[x].get<double>() - a[x].get<double>(),
                          b[z].get<double>() - a[z].get<double>());
    };
    const auto &a = from["tutorial"]["follow"], &b = to["tutorial"]["follow"];
    EXPECT_GT(moved(a, b, "x", "z"), 3) << "the customer walked";
    EXPECT_GT(moved(from["camera"], to["camera"], "x", "z"), 3) << "the camera went with him";
    EXPECT_LT(moved(a, b, "screenX", "screenY"), 30) << "and kept him where it framed him";
    fs::remove_all(dir);
}

}  // namespace

// The research and statistics popups at 540x960, from their HUD buttons.
TEST(WindowRun, TheResearchAndStatisticsPopupsWorkFromTheHudThroughInputEvents) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("research");
    Play(dir, 1, "", 2);  // a first start writes the preferences
    WritePrefs(dir, "('TotalLight', 0, 100)");
    auto s = Play(dir, 1, R"(
200 tap 347 915       # the HUD's research button
240 tap 135 185       # the printing room's node: its room is closed
250 state
260 tap 66 185        # the tellers' income node
280 tap 270 865       # research
300 state
320 tap 270 865       # two minutes: it finishes free
360 state
380 tap 489 64        # close
420 tap 115 915       # the HUD's statistics button
460 state
470 tap 270 414       # the VIP loan office's row
560 state
)",
                  570);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0]["popup"], "PopupTechnologies");
    EXPECT_EQ(s[0]["research"]["shown"], 4) << "a tap on a node shows it";
    EXPECT_EQ(s[1]["research"]["running"], 0);
    EXPECT_EQ(s[1]["research"]["light"], 95) << "paid 5 light";
    EXPECT_EQ(s[2]["research"]["running"], -1);
    EXPECT_EQ(s[2]["research"]["levels"], 1) << "finished and claimed";
    EXPECT_EQ(s[3]["popup"], "PopupInfo");
    EXPECT_EQ(s[4]["popup"], "PopupUnlockRoom") << "the camera flew there and opened its lock";
    EXPECT_EQ(s[4]["unlockOffer"], "VIPLoan");
    fs::remove_all(dir);
}

// ---- the seasonal event ------------------------------------------------------------------

TEST(WindowRun, InsideTheChristmasEventJoiningLoadsItsWorldARewardFliesAndSantaComesAtNight) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("event");
    const std::string date = " --date 2026-12-10";
    Play(dir, 1, "", 2, date);  // a first start writes the preferences
    // Bank 1 has earned 200K and owns a manager of two stars; the event
    // scene's first-visit tutorial was seen (this run plays the machine itself).
    WritePrefs(dir,
               "('TotalMoneyIncome1', 1, 200), ('TotalMoneyIncomeUnit1', 0, 1), "
               "('CheckTutEventIE_Christmas', 0, 1), "
               "('key_card_data1', 2, "
               "'{\"m_Id\":1,\"m_Level\":1,\"m_Rank\":2,\"m_Unlocked\":1,\"m_CardPiece\":0}')");
    // From 22:30 on, every 100 frames: the sleigh flies in, Santa goes down
    // the chimney.
    std::string night;
    for (int f = 8500; f <= 10300; f += 100) night += std::to_string(f) + " state\n";
    auto s = Play(dir, 1, R"(
150 state
160 tap 40 265        # the HUD's event button, under the settings
220 state
230 tap 270 715       # join
330 state
340 tap 476 600       # the gift machine, by the teller counters
380 state
400 tap 370 580       # roll
410 state
580 tap 270 655       # collect, once shown
720 state
730 tap 480 184       # close the machine: the camera goes back to the overview
)" + night,
                  10310, date);
    ASSERT_EQ(s.size(), 6u + 19u);
    ASSERT_TRUE(s[0].contains("event")) << s[0].dump();
    EXPECT_EQ(s[0]["event"]["key"], "IE_Christmas");
    EXPECT_EQ(s[0]["event"]["button"], "22d 23h") << "the end countdown from 10 December";
    EXPECT_EQ(s[1]["popup"], "PopupIE");
    EXPECT_EQ(s[2]["world"], 101) << "joining loads the event world";
    EXPECT_TRUE(s[2]["event"]["playing"]);
    EXPECT_EQ(s[2]["event"]["tokens"], 30);
    EXPECT_EQ(s[3]["popup"], "PopupIEMachine");
    EXPECT_EQ(s[4]["event"]["tokens"], 25) << "a roll costs five tokens";
    EXPECT_GT(s[5]["event"]["flyersLanded"].get<int>(), 0) << "the reward flew to its counter";
    // The night visit, as the view shows it.
    bool sleigh = false, santa = false;
    for (size_t i = 6; i < s.size(); ++i) {
        const nlohmann::json& c = s[i]["event"]["christmas"];
        sleigh |= c["night"] && c["sleigh"].is_array();
        santa |= c["night"] && c["santa"].is_array();
    }
    EXPECT_TRUE(sleigh) << "the sleigh showed on the view: " << s.back()["event"].dump();
    EXPECT_TRUE(santa) << "Santa showed on the view: " << s.back()["event"].dump();
    fs::remove_all(dir);
}

TEST(WindowRun, WithWorldEventTheWindowOpensInTheEventWorldWhereTheStandInRolls) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    fs::path dir = TempDir("event-world");
    auto s = Play(dir, 1, "300 state\n", 310, " --world event --autoplay --date 2027-04-10T06:00");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["world"], 101);
    EXPECT_EQ(s[0]["event"]["key"], "IE_Heaven");
    EXPECT_TRUE(s[0]["event"]["playing"]);
    EXPECT_LT(s[0]["event"]["tokens"].get<int>(), 30) << "the stand-in rolled the machine";
    fs::remove_all(dir);
}

TEST(WindowRun, TheSettingsOpenFromTheHudTakeATypedNameOrRefuseItAndPickAnOwnedAvatar) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const fs::path dir = TempDir("settings");
    Play(dir, 1, "", 2);  // a first start writes the preferences
    WritePrefs(dir, R"(('key_card_data1', 2, '{"m_Id": 1, "m_Unlocked": 1, "m_Rank": 1}'))");
    auto s = Play(dir, 1, R"(
60 tap 40 185        # the HUD's gear button
130 state
140 tap 265 290      # Edit name
190 tap 270 355      # the name field
200 type Bank_7
240 tap 180 520      # OK
280 state
290 tap 265 290      # Edit name
340 tap 270 355
350 type Classic
380 tap 180 520      # OK
420 state
430 tap 405 290      # Avatar
480 tap 100 370      # the first tile: the one card owned
520 state
)",
                  530);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0]["popup"], "PopupSetting");
    EXPECT_EQ(s[1]["userName"], "Bank7") << "the underscore never got in";
    EXPECT_EQ(s[1]["nameResult"], "Your name is now Bank7");
    EXPECT_EQ(s[2]["userName"], "The polite user");
    EXPECT_EQ(s[2]["nameResult"], "That name is not allowed: you are The polite user");
    EXPECT_EQ(s[3]["userAvatar"], 0) << "card 1's picture";
    EXPECT_EQ(s[3]["popup"], "PopupSetting");
    fs::remove_all(dir);
}

// ---- the night intruder in the window --------------------------------------------------

namespace {

/// Pixels of one colour family in a band around (x, y), for a bar's fill.
int FillPixels(const Image& img, int x, int y, bool red) {
    int n = 0;
    for (int py = std::max(0, y - 4); py <= std::min(img.h - 1, y + 4); ++py)
        for (int px = std::max(0, x - 60); px <= std::min(img.w - 1, x + 60); ++px) {
            const unsigned char* p = img.At(px, py);
            const bool isRed = p[0] > 170 && p[1] < 110 && p[2] < 100;
            const bool isAmber = p[0] > 200 && p[1] > 150 && p[2] < 90;
            n += red ? isRed : isAmber;
        }
    return n;
}

/// Autoplays `days` days of world 2 headless into `dir`/data, then copies the
/// game's data to `dir`/game-data with each of `edits` made once in the
/// world's scene (a later start, a faster clock); the copy, or empty (with
/// a failure) when the run fails or an edit finds nothing to change.
fs::path AutoplayedWorld2(const fs::path& dir, int days, const std::string& date,
                          const std::vector<std::pair<std::string, std::string>>& edits) {
    GameRun run = RunGame("--headless --autoplay --days " + std::to_string(days) +
                          " --world 2 --quiet --data-dir '" + (dir / "data").string() + "'" + date);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    if (run.exitCode != 0) return {};
    const fs::path game = dir / "game-data";
    fs::copy(MH_DATA_ROOT, game, fs::copy_options::recursive);
    const fs::path scene = game / "scenes" / "World2.json";
    std::string text;
    {
        std::ifstream in(scene, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at == std::string::npos) return {};
        text.replace(at, from.size(), to);
    }
    std::ofstream(scene, std::ios::binary) << text;
    return game;
}

}  // namespace

// A bank on the night of day 5 (the first night an intruder always comes):
// four autoplayed days headless, then the window from 22:25 with the game
// clock running four times as fast (a copy of the data with the scene's start
// minute and clock step changed), so the intruder reaches the vault within
// the window's frames while he still walks at his own speed.
TEST(WindowRun, OnAnIntruderNightTheVaultsTwoBarsAreDrawnAndFillMinuteByMinute) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const fs::path dir = TempDir("intruder");
    const std::string date = " --date 2026-06-15T06:00";
    const fs::path game = AutoplayedWorld2(dir, 4, date,
                                           {{"\"m_startTime\": 410", "\"m_startTime\": 1345"},
                                            {"\"m_deltatime\": 5.0", "\"m_deltatime\": 20.0"}});
    ASSERT_FALSE(game.empty());

    std::string script;
    for (int f = 900; f <= 1150; f += 10) script += std::to_string(f) + " state\n";
    for (int f = 900; f <= 1150; f += 10)
        script += std::to_string(f) + " shot " +
                  (dir / ("n" + std::to_string(f) + ".png")).string() + "\n";
    auto s = Play(dir, 2, script, 1151, "--data-root '" + game.string() + "'" + date);
    ASSERT_EQ(s.size(), 26u);
    EXPECT_EQ(s[0]["day"], 5);

    // The frames of the break-in, with both bars shown.
    std::vector<size_t> on;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto& night = s[i]["intruder"];
        if (night["breakIn"] && night["bars"][0]["shown"] && night["bars"][1]["shown"])
            on.push_back(i);
    }
    ASSERT_GE(on.size(), 3u) << "the intruder worked on the vault for a few game minutes";
    const auto& first = s[on.front()];
    const auto& last = s[on.back()];
    EXPECT_GT(last["clock"].get<int>(), first["clock"].get<int>());
    EXPECT_GT(last["intruder"]["bars"][0]["frac"].get<double>(),
              first["intruder"]["bars"][0]["frac"].get<double>())
        << "the damage grows each minute";
    EXPECT_GT(last["intruder"]["bars"][1]["frac"].get<double>(),
              first["intruder"]["bars"][1]["frac"].get<double>())
        << "the time to 04:30 runs";

    // On the screen: the damage bar (red) and the time bar (amber) apart,
    // and the time bar's fill longer in the later shot.
    auto shot = [&](size_t i) {
        return Image(dir / ("n" + std::to_string(s[i]["frame"].get<int>()) + ".png"));
    };
    const Image early = shot(on.front()), late = shot(on.back());
    ASSERT_TRUE(early.px && late.px);
    const auto& bars = last["intruder"]["bars"];
    const int dx = bars[0]["x"], dy = bars[0]["y"], tx = bars[1]["x"], ty = bars[1]["y"];
    EXPECT_GE(ty - dy, 8) << "the two bars stand apart";
    EXPECT_GT(FillPixels(late, dx, dy, true), 0) << "the damage bar's fill is drawn";
    EXPECT_GT(FillPixels(late, tx, ty, false), FillPixels(early, tx, ty, false) + 20)
        << "the time bar fills";
    const Image before = shot(0);
    EXPECT_LT(FillPixels(before, tx, ty, false) + 20, FillPixels(late, tx, ty, false))
        << "no bar before the intruder is at the vault";
    fs::remove_all(dir);
}

namespace {

/// Pixels in the fight popup's bar band (rows y0 to y1) in the guards' green.
int GuardsShare(const Image& img, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < img.w; ++x) {
            const unsigned char* p = img.At(x, y);
            n += p[1] > p[0] + 40 && p[1] > p[2];
        }
    return n;
}

/// Dark pixels (a robber's suit) within `r` pixels of (x, y).
int DarkAround(const Image& img, int x, int y, int r) {
    int n = 0;
    for (int py = std::max(0, y - r); py <= std::min(img.h - 1, y + r); ++py)
        for (int px = std::max(0, x - r); px <= std::min(img.w - 1, x + r); ++px) {
            const unsigned char* p = img.At(px, py);
            n += p[0] < 60 && p[1] < 60 && p[2] < 60;
        }
    return n;
}

}  // namespace

// The noon robbery of day 4 (an even day, not a third: the day's incident is
// the robbery): three autoplayed days headless, then the window from 11:52.
// A first look finds the robbers at their posts from its state lines; the
// same day played again taps them there while the guards fight, and the
// result popup follows.
TEST(WindowRun, AtNoonTheGuardsFightTheRobbersTheTapsLandOnThemAndTheResultShows) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const fs::path dir = TempDir("robbery");
    const std::string date = " --date 2026-06-15T06:00";
    const fs::path game =
        AutoplayedWorld2(dir, 3, date, {{"\"m_startTime\": 410", "\"m_startTime\": 712"}});
    ASSERT_FALSE(game.empty());
    const fs::path again = dir / "again";
    fs::create_directories(again);
    fs::copy(dir / "data", again / "data", fs::copy_options::recursive);
    const std::string flags = "--data-root '" + game.string() + "'" + date;

    // The first look: where the robbers stand once the fight is on.
    std::string look;
    for (int f = 400; f <= 580; f += 20) look += std::to_string(f) + " state\n";
    auto first = Play(dir, 2, look, 581, flags);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0]["day"], 4);
    nlohmann::json posts;
    for (const auto& s : first)
        if (s["robbery"]["fight"] && !s["robbery"]["robberAt"].empty())
            posts = s["robbery"]["robberAt"];
    ASSERT_FALSE(posts.is_null()) << "the fight is on by 12:15 with the robbers at their posts";

    // The day again, tapping the robbers five times a second.
    std::string script;
    for (int f = 590, i = 0; f <= 860; f += 12, ++i) {
        const auto& p = posts[i % posts.size()];
        script += std::to_string(f) + " tap " + std::to_string(p[0].get<int>()) + " " +
                  std::to_string(p[1].get<int>()) + "\n";
    }
    for (int f = 560; f <= 1000; f += 20) script += std::to_string(f) + " state\n";
    for (int f : {580, 760, 960})
        script += std::to_string(f) + " shot " +
                  (dir / ("r" + std::to_string(f) + ".png")).string() + "\n";
    auto s = Play(again, 2, script, 1001, flags);
    ASSERT_EQ(s.size(), 23u);
    auto state = [&](int frame) { return s[(frame - 560) / 20]["robbery"]; };

    // The fight: guards at their posts, the popup's bar, taps that land.
    const auto before = state(580), during = state(760);
    ASSERT_TRUE(before["fight"] && during["fight"]) << "the fight lasts the taps' few seconds";
    EXPECT_EQ(s[1]["popup"], "PopupRobberyEvent");
    EXPECT_FALSE(during["guardsFighting"].empty()) << "the guards stand at their posts";
    EXPECT_EQ(before["robberAt"], posts) << "the second play is the first one's day";
    EXPECT_GE(during["taps"].get<int>(), 10);
    EXPECT_EQ(during["tapsOnRobbers"], during["taps"]) << "every tap was aimed at a robber";
    EXPECT_GT(during["balance"].get<double>(), before["balance"].get<double>() + 0.1)
        << "the guards gain on the robbers";

    // The end: one robbery booked and its result popup shown.
    const auto& end = s.back()["robbery"];
    EXPECT_FALSE(end["fight"]);
    EXPECT_EQ(end["won"].get<int>() + end["lost"].get<int>(), 1);
    bool result = false;
    for (const auto& line : s) result = result || line["popup"] == "PopupResultEvent";
    EXPECT_TRUE(result) << "the result popup follows the fight";

    // On the screen: the robbers drawn where the taps went, the bar's green
    // share longer later in the fight, and the result popup over the bank.
    const Image early(dir / "r580.png"), late(dir / "r760.png"), shown(dir / "r960.png");
    ASSERT_TRUE(early.px && late.px && shown.px);
    for (const auto& p : posts)
        EXPECT_GT(DarkAround(late, p[0], p[1], 12), 20) << "a robber at " << p.dump();
    EXPECT_GT(GuardsShare(late, 120, 170), GuardsShare(early, 120, 170) + 500);
    EXPECT_EQ(s[20]["popup"], "PopupResultEvent");
    fs::remove_all(dir);
}
