// A forward declaration lets a layer name a class of a layer above it
// without including its header, which the upward-include test cannot see:
// no layer may declare a class that only a higher layer defines. A lower
// layer reaches a higher one through an interface of its own (RoomBase,
// UpgradeObjectBase, IEMachineBase, WorldSeams.h ...).

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/SourceLines.h"

namespace mh {
namespace {

TEST(Layers, NoLayerNamesAHigherLayersClassByAForwardDeclaration) {
    // Bottom to top, as CMakeLists.txt builds them.
    const std::vector<std::string> layers = {"engine", "state", "shell", "world", "screens", "app"};
    const std::regex definition(R"(^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{])");
    const std::regex declaration(R"(^\s*(?:class|struct)\s+(\w+)\s*;)");
    std::map<std::string, size_t> definedIn;  // class -> lowest layer defining it
    std::vector<std::map<std::string, std::string>> declared(layers.size());  // name -> where
    for (size_t i = 0; i < layers.size(); ++i)
        test::ForEachSourceLine(layers[i],
                                [&](const std::string& rel, int n, const std::string& line) {
                                    std::smatch m;
                                    if (std::regex_search(line, m, definition)) {
                                        auto [it, added] = definedIn.emplace(m[1], i);
                                        if (!added && i < it->second) it->second = i;
                                    } else if (std::regex_search(line, m, declaration)) {
                                        declared[i].emplace(m[1], rel + ":" + std::to_string(n));
                                    }
                                });
    std::string upward;
    for (size_t i = 0; i < layers.size(); ++i)
        for (const auto& [name, where] : declared[i])
            if (auto it = definedIn.find(name); it != definedIn.end() && it->second > i)
                upward += "  " + where + ": " + name + " (defined in " + layers[it->second] + ")\n";
    EXPECT_TRUE(upward.empty()) << "forward declarations of a higher layer's classes:\n" << upward;
}

}  // namespace
}  // namespace mh
