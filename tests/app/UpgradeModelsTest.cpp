// The upgrade models the window draws: every model name of the shipped bank
// scenes resolves to a model or to a kind the room draws itself, and a model
// shows its level (more pieces, a bigger size, a trim of the level's band).

#include "app/UpgradeModels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const app::UpgradeModels& Shipped() {
    static const app::UpgradeModels lib = [] {
        std::string error;
        auto l = app::UpgradeModels::Parse(
            ReadFile(std::string(MH_DATA_ROOT) + "/models/UpgradeModels.json"), &error);
        EXPECT_EQ(error, "");
        return l;
    }();
    return lib;
}

TEST(UpgradeModels, EveryModelOfTheBankScenesIsDrawnOrLeftToItsRoom) {
    ASSERT_FALSE(Shipped().empty());
    const std::regex mesh("\"mesh\": \"([^\"]+)\"");
    for (int world = 1; world <= 4; ++world) {
        const std::string text =
            ReadFile(std::string(MH_DATA_ROOT) + "/scenes/World" + std::to_string(world) + ".json");
        int names = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), mesh);
             it != std::sregex_iterator(); ++it, ++names) {
            const std::string name = (*it)[1];
            std::string_view base;
            int level = 0;
            if (!app::SplitModelName(name, base, level)) continue;  // a floor, a board
            EXPECT_TRUE(Shipped().Draws(name) || Shipped().Skips(name))
                << name << " (world " << world << ") has no model";
        }
        EXPECT_GT(names, 50) << "world " << world;
    }
}

TEST(UpgradeModels, AModelGainsPiecesGrowsAndChangesItsTrimWithItsLevel) {
    const plat::Color tint{0.1f, 0.2f, 0.3f, 1};
    const auto first = Shipped().PartsOf("DaySecurity_Guns_L1", tint);
    const auto later = Shipped().PartsOf("DaySecurity_Guns_L9", tint);
    ASSERT_FALSE(first.empty());
    EXPECT_GT(later.size(), first.size());
    EXPECT_GT(later[0].size.x, first[0].size.x);
    bool tinted = false;
    for (const auto& p : first) tinted |= p.color.r == tint.r && p.color.b == tint.b;
    EXPECT_FALSE(tinted) << "the guns' rack takes no room colour";
    // The trim (the rack's top) is bronze at level 1 and gold at level 9.
    EXPECT_NE(first[1].color.b, later[1].color.b);
}

TEST(UpgradeModels, NamesMapToLevelsAndRoomsToTheirOwnModels) {
    struct Case {
        const char* name;
        bool ok;
        const char* base;
        int level;
    };
    for (const Case& c : {Case{"Vault_Door_L3", true, "Vault_Door", 3},
                          Case{"VIPLoan_MiniGoft_V2", true, "VIPLoan_MiniGoft", 3},
                          Case{"Customers_Decor_L0", true, "Customers_Decor", 1},
                          Case{"Customers_Decor", false, "", 0}, Case{"Pump_Lx", false, "", 0},
                          Case{"Pump_L", false, "", 0}, Case{"_L2", true, "", 2}}) {
        std::string_view base;
        int level = 0;
        EXPECT_EQ(app::SplitModelName(c.name, base, level), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(base, c.base) << c.name;
            EXPECT_EQ(level, c.level) << c.name;
        }
    }
    // The intern's "cabin" is a desk, not a booth; the teller counters are
    // the teller room's own.
    EXPECT_EQ(Shipped().PartsOf("Intern_Cabin_L1", {}).size(),
              Shipped().PartsOf("OilRig_Desk_L1", {}).size());
    EXPECT_TRUE(Shipped().PartsOf("Customers_TheCounter_L2", {}).empty());
    EXPECT_TRUE(Shipped().PartsOf("Nowhere_Nothing_L1", {}).empty());
}

TEST(UpgradeModels, ABrokenLibraryDrawsNothingAndSaysWhy) {
    for (const char* text :
         {"", "{", R"({"models": 3})", R"({"models": {"A": [{"size": [1]}]}})"}) {
        std::string error;
        const auto lib = app::UpgradeModels::Parse(text, &error);
        EXPECT_TRUE(lib.empty()) << text;
        EXPECT_NE(error, "") << text;
        EXPECT_TRUE(lib.PartsOf("X_A_L1", {}).empty());
    }
}

}  // namespace
