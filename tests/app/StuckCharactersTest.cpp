// The characters of every bank reach where they walk to: the real
// executable autoplays two days of each bank with --stuck-check, which lists
// every character that stood more than 10 s short of its target (its object,
// where it stood, where it was going) and exits 4 when there was one.

#include <gtest/gtest.h>

#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

TEST(StuckCharacters, NoCharacterOfAnyBankStandsShortOfItsTargetForLong) {
    for (int world = 1; world <= 4; ++world) {
        mh::test::TempDir dir;
        const auto run = mh::test::RunCommand(
            std::string(MH_BINARY) + " --headless --autoplay --quiet --stuck-check --days 2" +
            " --seed 1 --date 2026-06-15T06:00 --world " + std::to_string(world) + " --data-dir '" +
            dir.file("data") + "'");
        EXPECT_EQ(run.exitCode, 0) << "bank " << world << ":\n" << run.out;
        EXPECT_NE(run.out.find("short of their target: 0"), std::string::npos)
            << "bank " << world << ":\n"
            << run.out;
    }
}

}  // namespace
