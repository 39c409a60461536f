#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlayerPrefs.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/TimedOffersOff.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::vector<nlohmann::json> report;
};

// Runs the real executable headless in its own data folder.
/// The game run headless in `dir`. Unless the arguments name a date, the run
/// is dated between the seasonal events, so what it plays never depends on
/// today's date (inside an event the autoplayer would go and play it).
GameRun RunGame(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path report = dir / "report.jsonl";
    const std::string date =
        args.find("--date") == std::string::npos ? " --date 2026-06-15T06:00" : "";
    auto run = mh::test::RunCommand(std::string(MH_BINARY) + " --headless --data-dir '" +
                                    (dir / "data").string() + "' --report '" + report.string() +
                                    "' " + args + date);
    GameRun r;
    r.exitCode = run.exitCode;
    r.out = run.out;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.report.push_back(nlohmann::json::parse(line));
    return r;
}

/// A fresh folder, removed when the test ends.
fs::path TempDir(const std::string& name) {
    return mh::test::TempDir::ForThisTest("moneyhall-test-" + name);
}

bool HasEvent(const nlohmann::json& day, const std::string& name, int minute) {
    for (auto& e : day["events"])
        if (e["name"] == name && e["minute"] == minute) return true;
    return false;
}

TEST(HeadlessRun, AnAbsenceEveryNightGreetsEachDayWithComeBackMoneyTheAutoplayerTakes) {
    auto dir = TempDir("away");
    GameRun r = RunGame("--autoplay --days 3 --world 1 --away 120", dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.report.size(), 3u);
    int doubled = 0;
    for (const auto& d : r.report) {
        EXPECT_EQ(d["boosts"]["offline_grants"], 1) << d["day"];
        EXPECT_GT(d["boosts"]["offline_money"]["value"].get<double>(), 0) << d["day"];
        doubled += d["boosts"]["offline_doubled"].get<int>();
    }
    EXPECT_GE(doubled, 2) << "a ready video doubles the morning's money";
    fs::remove_all(dir);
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
        if (i > 0) {
            EXPECT_TRUE(HasEvent(d, "DayTime", 330));
        }
    }
    // One line a day; the schedule's names only with --verbose.
    EXPECT_NE(r.out.find("Day 3 (world 2): money"), std::string::npos);
    EXPECT_EQ(r.out.find("StartWorking"), std::string::npos);
    GameRun verbose = RunGame("--days 1 --world 2 --verbose", TempDir("verbose"));
    EXPECT_NE(verbose.out.find("07:00  StartWorking"), std::string::npos);
    // The start-up's log lines (remote data, the cloud store) only with --verbose.
    EXPECT_EQ(r.out.find("[info]"), std::string::npos) << r.out;
    EXPECT_NE(verbose.out.find("[info] Remote data loaded and ready"), std::string::npos);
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
        // The daily free-money offer: its video watched at once, and paid
        // once; the other videos keep double earnings running, double the
        // come-back money or skip research (the light quests pay).
        const nlohmann::json& ads = a.report[i]["ads"];
        EXPECT_EQ(ads["rewards"].value("MONEY", 0), 1);
        int rewarded = 0;
        for (const auto& [kind, n] : ads["rewards"].items()) rewarded += n.get<int>();
        EXPECT_EQ(ads["videos_watched"], rewarded);
    }
    EXPECT_FALSE(a.report[0]["purchases"].empty());
    EXPECT_FALSE(a.report[0]["hires"].empty());
    // The free chest refills on real time: after the ready one the
    // autoplayer has one a game day by its video from the second day, and
    // the seed draws the same cards.
    // (Chests it buys in the shop with diamonds count too.)
    const int firstDay = a.report[0]["cards_so_far"]["chests_opened"];
    EXPECT_GE(firstDay, 1);
    EXPECT_EQ(a.report[1]["ads"]["rewards"].value("FREE_CHEST", 0), 1);
    EXPECT_GT(a.report[1]["cards_so_far"]["chests_opened"], firstDay);
    EXPECT_EQ(a.report[1]["cards_so_far"], b.report[1]["cards_so_far"]);
}

TEST(HeadlessRun, RejectsBadFlagsWithAMessage) {
    struct Case {
        std::string args, message;
    };
    // RunGame puts its own --data-dir and --report first; a later one wins.
    const Case cases[] = {
        {"--days zero", "--days takes a whole number"},
        {"--world 9", "--world takes a bank number"},
        {"--data-dir ''", "--data-dir needs a folder"},
        {"--report --quiet", "--report needs a value, not the flag '--quiet'"},
        {"--data-dir --autoplay", "--data-dir needs a value, not the flag '--autoplay'"},
        {"--report ''", "--report needs a value, not an empty one"},
        {"--seed x5", "--seed takes a whole number, not 'x5'"},
    };
    const fs::path dir = TempDir("flags");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // In a folder of its own, with its default data folder there too.
        const auto r =
            mh::test::RunCommand("cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() +
                                 "/xdg' " + std::string(MH_BINARY) + " --headless " + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_TRUE(fs::is_empty(dir)) << "nothing is written for a refused flag";
    }
}

TEST(HeadlessRun, ADataFolderThatCannotHoldTheSaveStopsTheRun) {
    const fs::path dir = TempDir("not-a-folder");
    fs::create_directories(dir);
    const fs::path file = dir / "a-file";
    std::ofstream(file) << "not a folder";
    for (const fs::path& bad : {file, file / "below"}) {
        const auto r = mh::test::RunCommand(
            std::string(MH_BINARY) + " --headless --days 1 --data-dir '" + bad.string() + "'");
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_NE(r.out.find("cannot hold the save"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Day 1"), std::string::npos) << "no day is played";
    }
}

TEST(HeadlessRun, ANegativeSeedIsASeed) {
    auto a = RunGame("--autoplay --days 1 --seed -5 --world 1", TempDir("seed-neg-a"));
    auto b = RunGame("--autoplay --days 1 --seed -5 --world 1", TempDir("seed-neg-b"));
    ASSERT_EQ(a.exitCode, 0) << a.out;
    ASSERT_EQ(a.report.size(), 1u);
    ASSERT_EQ(b.report.size(), 1u);
    EXPECT_EQ(a.report[0]["checksum"], b.report[0]["checksum"]);
}

TEST(HeadlessRun, AfterACloudCopyIsLoadedTheReportAndTheDayLineShowTheGamesDay) {
    const fs::path dir = TempDir("restore");
    GameRun first = RunGame("--autoplay --days 4 --world 1", dir);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_TRUE(fs::exists(dir / "data" / "cloud-database.json"));
    // A wiped device: the cloud copy, further ahead, is offered and loaded.
    for (const char* f : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"})
        fs::remove(dir / "data" / f);
    GameRun again = RunGame("--autoplay --days 2 --world 1", dir);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    ASSERT_EQ(again.report.size(), 2u);
    const int day = again.report[0]["day"];
    EXPECT_GE(day, 4) << "the copy's day, not the fresh store's";
    EXPECT_EQ(again.report[1]["day"], day + 1);
    EXPECT_NE(again.out.find("Day " + std::to_string(day + 1) + " (world 1)"), std::string::npos)
        << again.out;
}

TEST(HeadlessRun, ATableWithACellMissingStopsTheGameNamingItsFileAndLine) {
    auto dir = TempDir("table-fault");
    const fs::path data = dir / "game-data";
    fs::create_directories(dir);
    fs::copy(MH_DATA_ROOT, data, fs::copy_options::recursive);
    const fs::path staff = data / "World_1" / "InfoEmployees.csv";
    std::string text;
    {
        std::ifstream in(staff, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string row = "Customers_Officer,1,2.52,31.5,";
    const size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos);
    text.erase(at + row.size() - 1, 1);  // the note's cell
    std::ofstream(staff, std::ios::binary) << text;
    GameRun r = RunGame("--days 1 --world 1 --data-root '" + data.string() + "'", dir);
    EXPECT_EQ(r.exitCode, 4) << r.out;
    EXPECT_NE(r.out.find("World_1/InfoEmployees:3: row has 4 cells, needs 5"), std::string::npos)
        << r.out;
    EXPECT_TRUE(r.report.empty()) << "no day was played";
    fs::remove_all(dir);
}

TEST(HeadlessRun, ASecondRunContinuesFromTheSavedState) {
    auto dir = TempDir("continue");
    GameRun first = RunGame("--days 2 --world 3", dir);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(first.report.size(), 2u);
    // The first run leaves the starting money: put an amount in the store
    // that no default has, so that only a loaded save can show it.
    ASSERT_TRUE(plat::PlayerPrefs::Open((dir / "data").string()));
    ASSERT_EQ(plat::PlayerPrefs::GetInt("Day3", 0), 3) << "two days ended";
    plat::PlayerPrefs::SetFloat("TotalMoney3", 7.25f);
    plat::PlayerPrefs::SetInt("TotalMoneyUnit3", 2);
    plat::PlayerPrefs::Close();
    plat::PlayerPrefs::DeleteAll();
    // No --world: the saved world is played again.
    GameRun second = RunGame("--days 1", dir);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    ASSERT_EQ(second.report.size(), 1u);
    EXPECT_EQ(second.report[0]["world"], 3);
    EXPECT_EQ(second.report[0]["day"], 3);
    EXPECT_EQ(second.report[0]["money_start"]["text"], "7.25M") << "the saved money, no default";
    EXPECT_NE(second.report[0]["money"]["text"], first.report[1]["money"]["text"]);
    EXPECT_EQ(second.report[0]["lifetime_income"], first.report[1]["lifetime_income"]);
    GameRun third = RunGame("--days 1 --verbose", dir);
    EXPECT_NE(third.out.find("scene manager: opening world 3"), std::string::npos);
    fs::remove_all(dir);
}

TEST(HeadlessRun, WithoutTheAutoplayerTheVipLoanOfferIsDeniedAndTheDaysPlayOn) {
    auto dir = TempDir("default-answers");
    // Nine autoplayed days open the VIP loan room; the plain run's third day
    // (day 12) brings its offer, which stops the clock until answered. The
    // timed offers are held back: their packs would speed the bank past it.
    fs::create_directories(dir / "data");
    ASSERT_TRUE(plat::PlayerPrefs::Open((dir / "data").string()));
    mh::test::HoldTimedOffersBack();
    plat::PlayerPrefs::Close();
    plat::PlayerPrefs::DeleteAll();
    GameRun bank = RunGame("--autoplay --days 9 --world 1", dir);
    ASSERT_EQ(bank.exitCode, 0) << bank.out;
    ASSERT_TRUE(plat::PlayerPrefs::Open((dir / "data").string()));
    ASSERT_EQ(plat::PlayerPrefs::GetInt("UR31", 0), 1) << "the loan room is open";
    ASSERT_EQ(plat::PlayerPrefs::GetInt("Day1", 0), 10);
    plat::PlayerPrefs::Close();
    plat::PlayerPrefs::DeleteAll();

    GameRun plain = RunGame("--days 3", dir);
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    ASSERT_EQ(plain.report.size(), 3u);
    EXPECT_EQ(plain.report[2]["day"], 12);
    EXPECT_EQ(plain.report[2]["incident"], "vip_loan");
    const std::string said = "popups that stop the clock get their default answer";
    const size_t first = plain.out.find(said);
    EXPECT_NE(first, std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find(said, first + 1), std::string::npos) << "said once";
    fs::remove_all(dir);
}

// The whole game, not only a store writer, killed at random moments: the
// store must reopen sound every time, never behind a day the report shows
// finished, and the game must go on from it.
TEST(HeadlessRun, AGameKilledAtRandomMomentsReopensSoundAndGoesOn) {
    auto dir = TempDir("killed");
    fs::create_directories(dir);
    const std::string data = (dir / "data").string();
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int> waitMs(0, 400);
    // Whole report lines only: the last may have been cut by the kill.
    auto lastReported = [](const std::string& report) {
        int reported = 0;
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.contains("day"))
                reported = std::max(reported, j["day"].get<int>());
        }
        return reported;
    };
    int lastDay = 1;
    for (int round = 0; round < 8; ++round) {
        const std::string report = (dir / ("report" + std::to_string(round) + ".jsonl")).string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // Every round names its world: round 0 may die before it stores one.
            std::vector<std::string> args = {MH_BINARY,  "--headless", "--days",     "1000",
                                             "--world",  "2",          "--data-dir", data,
                                             "--report", report};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(MH_BINARY, argv.data());
            _exit(127);
        }
        // Round 0 is killed while it starts; every later round once it has
        // finished a day (however slow the build), at a random moment after.
        for (int waited = 0; round > 0 && lastReported(report) == 0 && waited < 120000;
             waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game stopped by itself";

        const int reported = lastReported(report);
        if (!fs::exists(fs::path(data) / plat::PlayerPrefs::kFileName)) {
            EXPECT_EQ(round, 0) << "the store is made at the first start";
            continue;
        }
        ASSERT_TRUE(plat::PlayerPrefs::Open(data)) << "round " << round;
        EXPECT_EQ(plat::PlayerPrefs::OpenStatus(), plat::PlayerPrefs::Status::Open)
            << "round " << round << ": the store was damaged";
        const int day = plat::PlayerPrefs::GetInt("Day2", 1);
        plat::PlayerPrefs::Close();
        plat::PlayerPrefs::DeleteAll();
        EXPECT_GE(day, reported) << "round " << round << ": a finished day was lost";
        EXPECT_GE(day, lastDay) << "round " << round << ": the store went back in time";
        lastDay = day;
    }
    EXPECT_GT(lastDay, 3) << "days were kept between the kills";
    GameRun last = RunGame("--days 1", dir);
    ASSERT_EQ(last.exitCode, 0) << last.out;
    ASSERT_EQ(last.report.size(), 1u);
    EXPECT_EQ(last.report[0]["world"], 2);
    EXPECT_EQ(last.report[0]["day"], lastDay) << "the game goes on from the store";
    fs::remove_all(dir);
}

// Bank 1 killed in the middle of a tutorial day and started again: the
// restarted run plays the saved day's script (the next day's once the day
// was written ahead) and every later one to the end of the tutorial, its
// clock never standing still (a still clock ends a run with code 3).
TEST(HeadlessRun, BankOneKilledDuringATutorialDayPlaysTheRestOfTheTutorialAfterTheRestart) {
    // Frames into play: day 1 with its first teller hired, day 1 just after
    // day 2 was written ahead, day 2's script at its start.
    for (int frame : {310, 400, 11000}) {
        SCOPED_TRACE("killed at frame " + std::to_string(frame));
        auto dir = TempDir("tutorial-killed");
        GameRun killed =
            RunGame("--autoplay --world 1 --kill-at-frame " + std::to_string(frame), dir);
        ASSERT_EQ(killed.exitCode, 0) << killed.out;
        EXPECT_NE(killed.out.find("killed at frame"), std::string::npos) << killed.out;
        GameRun again = RunGame("--autoplay --days 7", dir);
        ASSERT_EQ(again.exitCode, 0) << again.out;
        ASSERT_FALSE(again.report.empty());
        const int first = again.report.front()["day"];
        const auto& last = again.report.back()["tutorial"];
        EXPECT_FALSE(last["on"].get<bool>()) << last.dump();
        for (int d = first; d <= 5; ++d)
            EXPECT_TRUE(last["scripts_ended_on_day"].contains("day_" + std::to_string(d)))
                << "day " << d << ": " << last.dump();
        fs::remove_all(dir);
    }
}

// Inside each seasonal event the autoplayer takes bank 1 into the event's
// scene once it may: the first visit plays the scene's tutorial to its end,
// a visit from a later start does not play it again.
TEST(HeadlessRun, EachEventScenesTutorialPlaysOnTheFirstVisitOnly) {
    struct Event {
        const char* date;
        const char* script;
    };
    for (const Event& e : {Event{"2026-12-10T12:00", "event christmas"},
                           Event{"2027-04-10T12:00", "event heaven"}}) {
        SCOPED_TRACE(e.script);
        auto dir = TempDir("event-tutorial");
        auto visits = [&](const GameRun& r) {
            std::vector<nlohmann::json> in;
            for (const auto& d : r.report)
                if (d["world"] == 101) in.push_back(d["tutorial"]);
            return in;
        };
        auto played = [&](const nlohmann::json& t) {
            for (const auto& name : t["finished"])
                if (name == e.script) return true;
            return false;
        };
        GameRun first =
            RunGame(std::string("--autoplay --world 1 --days 10 --date ") + e.date, dir);
        ASSERT_EQ(first.exitCode, 0) << first.out;
        const auto firstVisit = visits(first);
        ASSERT_FALSE(firstVisit.empty()) << "the event was joined";
        EXPECT_TRUE(played(firstVisit.front())) << firstVisit.front().dump();
        EXPECT_FALSE(firstVisit.front()["on"].get<bool>());

        GameRun again = RunGame(std::string("--autoplay --days 2 --date ") + e.date, dir);
        ASSERT_EQ(again.exitCode, 0) << again.out;
        const auto later = visits(again);
        ASSERT_FALSE(later.empty()) << "the event was entered again";
        for (const auto& t : later) EXPECT_FALSE(played(t)) << t.dump();
        fs::remove_all(dir);
    }
}

}  // namespace

namespace {

/// The sum of one count of the days' `event_day`, at `path` inside it.
int DaySum(const std::vector<nlohmann::json>& days, const nlohmann::json::json_pointer& path) {
    int n = 0;
    for (const auto& d : days)
        if (d.contains("event_day") && d["event_day"].contains(path))
            n += d["event_day"][path].get<int>();
    return n;
}

}  // namespace

TEST(HeadlessRun, ARunStartedInsideEachEventWorldStaysThereAndReportsItsRollsAndSceneDaily) {
    using Ptr = nlohmann::json::json_pointer;
    struct Event {
        const char* date;
        const char* key;
        std::vector<const char*> counts;  ///< the scene's counts that must move
        int days;
    };
    // The Heaven venue is the last room bought, with money that comes mostly
    // from the machine's money rolls; which rolls pay money is luck, so its
    // guests are looked for over five days, by when every seed has opened it.
    for (const Event& e : {Event{"2026-12-27T06:00",
                                 "IE_Christmas",
                                 {"/scene/boxes_opened", "/scene/candies",
                                  "/scene/candies_collected", "/scene/santa_visits"},
                                 3},
                           Event{"2027-04-10T06:00",
                                 "IE_Heaven",
                                 {"/scene/apples_picked", "/scene/steaks", "/scene/steaks_eaten",
                                  "/scene/party/guests"},
                                 5}}) {
        SCOPED_TRACE(e.key);
        auto dir = TempDir("event-world");
        GameRun r = RunGame(
            "--autoplay --world event --days " + std::to_string(e.days) + " --date " + e.date, dir);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_EQ(r.report.size(), static_cast<size_t>(e.days)) << r.out;
        for (const auto& d : r.report) {
            EXPECT_EQ(d["world"], 101) << "every day is played in the event world";
            EXPECT_FALSE(d.contains("travel")) << d["day"];
            EXPECT_EQ(d["event_so_far"]["key"], e.key);
            EXPECT_TRUE(d["event_so_far"]["inside"].get<bool>());
            ASSERT_TRUE(d.contains("event_day")) << d["day"];
        }
        const auto& last = r.report.back()["event_so_far"];
        EXPECT_EQ(last["joins"], 1);
        EXPECT_EQ(last["leaves"], 0) << "a run begun inside stays past the three-day visit";
        const int rolls = DaySum(r.report, Ptr("/rolls"));
        EXPECT_GT(rolls, 6) << "the free tokens, by video too, roll past the first 30 tokens";
        EXPECT_EQ(rolls, last["rolls"].get<int>()) << "the days' rolls add up to the run's";
        EXPECT_EQ(DaySum(r.report, Ptr(e.counts[0])), rolls) << "one box or apple a roll";
        for (const char* count : e.counts) EXPECT_GT(DaySum(r.report, Ptr(count)), 0) << count;
        fs::remove_all(dir);
    }
    // Twenty minutes before Christmas ends: the run stays to its end, then
    // goes back to the bank and plays on there.
    {
        auto dir = TempDir("event-end");
        GameRun r = RunGame("--autoplay --world event --days 8 --date 2027-01-01T23:40", dir);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_EQ(r.report.size(), 8u) << r.out;
        size_t left = 0;
        while (left < r.report.size() && !r.report[left].contains("travel")) ++left;
        ASSERT_LT(left, r.report.size()) << "the event's end took the run back";
        EXPECT_GE(left, 4u) << "not before the event ended";
        EXPECT_EQ(r.report[left]["travel"]["to"], 1);
        EXPECT_TRUE(r.report[left].contains("event_day")) << "its last event day is reported";
        for (size_t i = left + 1; i < r.report.size(); ++i) {
            EXPECT_EQ(r.report[i]["world"], 1);
            EXPECT_FALSE(r.report[i].contains("event_day"));
        }
        fs::remove_all(dir);
    }
    // Outside every event there is nothing to join: a message, no play.
    GameRun none = RunGame("--autoplay --world event --days 1", TempDir("no-event"));
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.out.find("no seasonal event can be joined on 2026-06-15"), std::string::npos)
        << none.out;
    EXPECT_NE(none.out.find("Christmas from 2026-12-01 to 2027-01-01"), std::string::npos)
        << none.out;
    EXPECT_TRUE(none.report.empty());
}

TEST(HeadlessRun,
     WithBenchTheFirstFrameTellsTheStartUpTimeAndASecondStartTakesTheMeshFromTheCache) {
    // A run ended at its first frame of play says how long the start took
    // and how its navigation mesh came; by the second start of the bank the
    // mesh file beside the executable serves it.
    auto dir = TempDir("startup");
    for (int start = 0; start < 2; ++start) {
        GameRun r = RunGame("--days 1 --world 2 --kill-at-frame 1 --bench --quiet", dir);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("start to the first frame of play: "), std::string::npos) << r.out;
        if (start == 1)
            EXPECT_NE(r.out.find(": from the cache"), std::string::npos) << r.out;
        else
            EXPECT_NE(r.out.find("navigation mesh "), std::string::npos) << r.out;
    }
    fs::remove_all(dir);
}
