// The room popup's pictures of the upgrade objects: every object of the
// shipped bank scenes has an icon of the installed icon font, and the kinds
// of object in one room have icons apart.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/ObjectIcons.h"

namespace {

/// A scene file without its leading `//` comment lines.
nlohmann::json LoadScene(const std::string& path) {
    std::ifstream in(path);
    std::stringstream body;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("//", 0) != 0) body << line << '\n';
    return nlohmann::json::parse(body.str());
}

/// Every "m_icon" of an UpgradeObject under `o`.
void CollectIcons(const nlohmann::json& o, std::set<std::string>& out) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "UpgradeObject" && c.contains("m_icon"))
            out.insert(c["m_icon"].get<std::string>());
    for (const auto& child : o.value("children", nlohmann::json::array())) CollectIcons(child, out);
}

TEST(UpgradeIcons, EveryObjectKindOfARoomHasAnIconOfItsOwnFromTheFont) {
    if (app::IconCodePoint("handyman") == 0) GTEST_SKIP() << "no icon font installed";
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        const nlohmann::json scene = LoadScene(std::string(MH_DATA_ROOT) + "/scenes/World" +
                                               std::to_string(world) + ".json");
        int rooms = 0;
        for (const auto& root : scene["objects"]) {
            if (root.value("name", "") != "Rooms") continue;
            for (const auto& room : root["children"]) {
                std::set<std::string> sprites;
                CollectIcons(room, sprites);
                std::map<std::string, std::string> byIcon;  // icon -> the sprite that took it
                for (const std::string& sprite : sprites) {
                    const std::string icon(app::UpgradeObjectIcon(sprite));
                    EXPECT_NE(icon, "handyman") << sprite << " has no icon of its own";
                    EXPECT_NE(app::IconCodePoint(icon), 0u) << icon << " is not in the font";
                    auto [it, fresh] = byIcon.emplace(icon, sprite);
                    EXPECT_TRUE(fresh) << sprite << " and " << it->second << " share " << icon;
                }
                if (!sprites.empty()) ++rooms;
            }
        }
        EXPECT_GE(rooms, 9);
    }
}

}  // namespace
