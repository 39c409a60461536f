// The pinned checksums of a short seeded run of every bank: the real
// executable autoplays 3 days of worlds 1 to 4 with seed 1, and each day's
// state checksum must equal the one in tests/fixtures/golden_runs.json.
// Comparing runs only with each other misses a change that moves every run
// alike; this pins them.
//
// A change that alters play on purpose moves these values. Then regenerate
// the file, look at the day reports to see that the change is the one meant,
// and commit the new file with a line in the commit message saying why:
//
//   MH_UPDATE_GOLDEN=1 build/moneyhall_tests --gtest_filter='GoldenRun.*'
//
// (the test then writes the file in the source tree and reports itself
// skipped, so an update is never mistaken for a pass). Without the
// variable, a mismatch prints the whole new file, ready to paste.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

constexpr const char* kGoldenFile = MH_TEST_FIXTURES "/golden_runs.json";
constexpr const char* kRunArgs = "--autoplay --quiet --days 3 --seed 1";
constexpr int kWorlds = 4;

/// The day checksums of one run of bank `world`, in day order; the output
/// of the run when it failed.
std::vector<std::string> DayChecksums(int world, std::string& failure) {
    mh::test::TempDir dir;
    const std::string report = dir.file("report.jsonl");
    const auto run = mh::test::RunCommand(std::string(MH_BINARY) + " --headless " + kRunArgs +
                                          " --world " + std::to_string(world) + " --data-dir '" +
                                          dir.file("data") + "' --report '" + report + "'");
    if (run.exitCode != 0) failure = run.out;
    std::vector<std::string> sums;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) sums.push_back(json::parse(line).value("checksum", std::string()));
    return sums;
}

TEST(GoldenRun, ShortSeededRunsOfEveryBankKeepTheirPinnedChecksums) {
    json now = {{"args", kRunArgs}, {"worlds", json::object()}};
    for (int world = 1; world <= kWorlds; ++world) {
        std::string failure;
        now["worlds"][std::to_string(world)] = DayChecksums(world, failure);
        ASSERT_TRUE(failure.empty()) << "world " << world << " did not run:\n" << failure;
    }
    const std::string text = now.dump(2) + "\n";

    if (const char* update = std::getenv("MH_UPDATE_GOLDEN"); update && *update) {
        std::ofstream(kGoldenFile, std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << kGoldenFile;
    }
    std::ifstream in(kGoldenFile, std::ios::binary);
    const json pinned =
        json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    EXPECT_EQ(pinned, now)
        << "the seeded runs' checksums moved. If play changed on purpose, replace " << kGoldenFile
        << " with the lines below (or run the test with MH_UPDATE_GOLDEN=1) "
        << "and say why in the commit message:\n"
        << text;
}

}  // namespace
