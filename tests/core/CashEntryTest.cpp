// The cash has one way in: Wallet::Change is the only caller of the player
// state's SaveMoney, and nothing outside the player state writes the cash.
// These are read off the game's sources, so a new door is caught the day it
// is added, whatever path the tests happen to play.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/SourceLines.h"

namespace mh {
namespace {

struct Hit {
    std::string where;
    std::string line;
};

/// Every code line of the game's sources matching `pattern`, outside the
/// files whose path (relative to src/) starts with one of `allowed`.
std::vector<Hit> LinesMatching(const std::regex& pattern, const std::vector<std::string>& allowed) {
    std::vector<Hit> hits;
    test::ForEachSourceLine("", [&](const std::string& rel, int n, const std::string& line) {
        for (const std::string& a : allowed)
            if (rel.rfind(a, 0) == 0) return;
        if (std::regex_search(line, pattern)) hits.push_back({rel + ":" + std::to_string(n), line});
    });
    return hits;
}

std::string Listed(const std::vector<Hit>& hits) {
    std::string out;
    for (const Hit& h : hits) out += "  " + h.where + ": " + h.line + "\n";
    return out;
}

TEST(CashEntry, OnlyTheWalletCallsThePlayersSaveMoney) {
    // RoomRecords::Get().SaveMoney is the rooms' and popups' door onto the wallet.
    const std::regex call(R"((->|\.)\s*SaveMoney\s*\()");
    const std::regex viaRecords(R"(RoomRecords::Get\(\)\s*\.\s*SaveMoney\s*\()");
    std::vector<Hit> doors;
    for (const Hit& h : LinesMatching(call, {"state/core/Wallet.cpp"}))
        if (!std::regex_search(h.line, viaRecords)) doors.push_back(h);
    EXPECT_TRUE(doors.empty()) << "cash changes that bypass Wallet::Change (core/Wallet.h):\n"
                               << Listed(doors);
}

TEST(CashEntry, NothingOutsideThePlayerStateWritesTheCash) {
    // An assignment, a mutating call or a write to a part of m_BTotalMoney
    // (FixNumber included: drawing the cash must not normalise it).
    const std::regex write(
        R"(m_BTotalMoney\b\s*(=[^=]|\.\s*(FixNumber|Add|Minus|Times)\s*\(|\.\s*(number|units)\s*[-+*/]?=[^=]))");
    const std::vector<Hit> writes = LinesMatching(write, {"state/core/PlayerInfo"});
    EXPECT_TRUE(writes.empty()) << "the cash written outside PlayerInfo:\n" << Listed(writes);
}

}  // namespace
}  // namespace mh
