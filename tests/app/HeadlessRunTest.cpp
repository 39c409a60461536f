#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::vector<nlohmann::json> report;
};

// Runs the real executable headless in its own data folder.
GameRun RunGame(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path report = dir / "report.jsonl";
    auto run = mh::test::RunCommand(std::string(MH_BINARY) + " --headless --data-dir '" +
                                    (dir / "data").string() + "' --report '" + report.string() +
                                    "' " + args);
    GameRun r;
    r.exitCode = run.exitCode;
    r.out = run.out;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.report.push_back(nlohmann::json::parse(line));
    return r;
}

fs::path TempDir(const std::string& name) {
    fs::path d =
        fs::temp_directory_path() / ("moneyhall-test-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    return d;
}

bool HasEvent(const nlohmann::json& day, const std::string& name, int minute) {
    for (auto& e : day["events"])
        if (e["name"] == name && e["minute"] == minute) return true;
    return false;
}

TEST(HeadlessRun, WritesOneReportLinePerDayWithTheSchedule) {
    auto dir = TempDir("schedule");
    GameRun r = RunGame("--days 3 --world 2", dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.report.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& d = r.report[i];
        EXPECT_EQ(d["world"], 2);
        EXPECT_EQ(d["day"], static_cast<int>(i) + 1);
        EXPECT_TRUE(HasEvent(d, "StartWorking", 420));
        EXPECT_TRUE(HasEvent(d, "NightTime", 1080));
        EXPECT_TRUE(HasEvent(d, "EndMoneyPrint", 1350));
        EXPECT_TRUE(HasEvent(d, "ResetTime", 0));
        if (i > 0) EXPECT_TRUE(HasEvent(d, "DayTime", 330));
    }
    // One line a day; the schedule's names only with --verbose.
    EXPECT_NE(r.out.find("Day 3 (world 2): money"), std::string::npos);
    EXPECT_EQ(r.out.find("StartWorking"), std::string::npos);
    GameRun verbose = RunGame("--days 1 --world 2 --verbose", TempDir("verbose"));
    EXPECT_NE(verbose.out.find("07:00  StartWorking"), std::string::npos);
    fs::remove_all(dir);
}

TEST(HeadlessRun, AnAutoplayedGameReplaysByItsSeedAndAnotherSeedPlaysDifferently) {
    auto a = RunGame("--autoplay --days 2 --seed 42 --world 3", TempDir("seed-a"));
    auto b = RunGame("--autoplay --days 2 --seed 42 --world 3", TempDir("seed-b"));
    auto c = RunGame("--autoplay --days 2 --seed 43 --world 3", TempDir("seed-c"));
    ASSERT_EQ(a.report.size(), 2u);
    ASSERT_EQ(b.report.size(), 2u);
    ASSERT_EQ(c.report.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(a.report[i]["checksum"], b.report[i]["checksum"]);
        EXPECT_NE(a.report[i]["checksum"], c.report[i]["checksum"]);
        EXPECT_GT(a.report[i]["customers"]["served"], 0);
    }
    EXPECT_FALSE(a.report[0]["purchases"].empty());
    EXPECT_FALSE(a.report[0]["hires"].empty());
}

TEST(HeadlessRun, RejectsBadFlagsWithAMessage) {
    auto r = RunGame("--days zero", TempDir("flags"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("--days takes a whole number"), std::string::npos);
    r = RunGame("--world 9", TempDir("flags"));
    EXPECT_EQ(r.exitCode, 2);
}

TEST(HeadlessRun, ASecondRunContinuesFromTheSavedState) {
    auto dir = TempDir("continue");
    GameRun first = RunGame("--days 2 --world 3", dir);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(first.report.size(), 2u);
    // No --world: the saved world is played again.
    GameRun second = RunGame("--days 1", dir);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    ASSERT_EQ(second.report.size(), 1u);
    EXPECT_EQ(second.report[0]["world"], 3);
    EXPECT_EQ(second.report[0]["day"], 3);
    EXPECT_EQ(second.report[0]["money"]["text"], first.report[1]["money"]["text"]);
    EXPECT_EQ(second.report[0]["money_start"], first.report[1]["money"]);
    EXPECT_EQ(second.report[0]["lifetime_income"], first.report[1]["lifetime_income"]);
    GameRun third = RunGame("--days 1 --verbose", dir);
    EXPECT_NE(third.out.find("scene manager: opening world 3"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
