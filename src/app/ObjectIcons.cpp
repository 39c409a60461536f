/*
 * Offers two independent lookups: one turns an upgrade object's sprite name into an icon name
 * through a fixed table, the other turns an icon name into the character code the icon font draws
 * it with. A result of the first can be passed to the second. The codes come from a list on disk,
 * read once at the first lookup of a non-empty name and kept until the process ends. When that
 * list cannot be opened the table stays empty and each lookup gives 0.
 */
#include "app/ObjectIcons.h"

#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>

namespace app {
namespace {

// The icon names with their code points, as the icon font's package lists them.
constexpr const char* kIconNames =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

const std::unordered_map<std::string, unsigned>& IconTable() {
    static const std::unordered_map<std::string, unsigned> table = [] {
        std::unordered_map<std::string, unsigned> t;
        std::ifstream in(kIconNames);
        // Lines look like:  "account_balance": e84f,
        for (std::string line; std::getline(in, line);) {
            // Each search starts from the one before and hands npos on, so the single test of
            // colon also covers a missing quote. Starting at the closing quote ignores a colon
            // inside the name.
            auto q1 = line.find('"');
            auto q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
            auto colon = q2 == std::string::npos ? q2 : line.find(':', q2);
            if (colon == std::string::npos) continue;
            try {
                // stoul skips the leading space and stops at the first character that is no hex
                // digit, so " e84f," gives 0xe84f. It throws when no digit comes first, and the
                // line is then skipped.
                unsigned cp =
                    static_cast<unsigned>(std::stoul(line.substr(colon + 1), nullptr, 16));
                // Only codes of Unicode's main private use area count, which keeps out other
                // quoted entries whose value happens to read as hex.
                if (cp >= 0xe000 && cp <= 0xf8ff) t[line.substr(q1 + 1, q2 - q1 - 1)] = cp;
            } catch (...) {
                // Not a code point line.
            }
        }
        return t;
    }();
    return table;
}

/// Upgrade objects by kind (the sprite's last part) and their icons; the
/// kinds that share a room have icons of their own.
constexpr std::pair<std::string_view, std::string_view> kObjectIcons[] = {
    {"ATM", "local_atm"},
    {"AirConditioner", "ac_unit"},
    {"ArtStuff", "palette"},
    {"Bleach", "sanitizer"},
    {"Board", "dashboard"},
    {"BookCase", "menu_book"},
    {"BookShelf", "library_books"},
    {"Cabin", "meeting_room"},
    {"Camera", "videocam"},
    {"Carpet", "view_quilt"},
    {"Chair", "chair"},
    {"CoffeMachine", "coffee"},
    {"Conveyor", "linear_scale"},
    {"CounterSink", "countertops"},
    {"Deco", "local_florist"},
    {"Decor", "local_florist"},
    {"Desk", "desk"},
    {"DonutBox", "cookie"},
    {"Door", "door_sliding"},
    {"EmergencyBoat", "sailing"},
    {"EnginePower", "bolt"},
    {"FerrisWheel", "attractions"},
    {"FolkLift", "local_shipping"},
    {"Fridge", "kitchen"},
    {"Gears", "settings"},
    {"Guns", "gps_fixed"},
    {"IndustrialFan", "mode_fan_off"},
    {"LabDesk", "biotech"},
    {"Laser", "flare"},
    {"Machine", "print"},
    {"MachineMonitor", "monitor"},
    {"MetalArmor", "shield"},
    {"Microscope", "science"},
    {"MiniGoft", "sports_golf"},
    {"Monitor", "monitor"},
    {"OfficeDesk", "desk"},
    {"OffshoreCommunicationBuilding", "cell_tower"},
    {"OffshoreCrane", "construction"},
    {"OffshoreFlareBoom", "local_fire_department"},
    {"OffshoreOilRig", "oil_barrel"},
    {"OffshoreSupportBuilding", "warehouse"},
    {"OffshoreTank", "storage"},
    {"PaperRoll", "receipt_long"},
    {"Photocopier", "content_copy"},
    {"Pipe", "plumbing"},
    {"Pool", "pool"},
    {"Pump", "gas_meter"},
    {"RollerCoaster", "train"},
    {"Rooms", "bed"},
    {"Shredder", "delete_sweep"},
    {"Silos", "grain"},
    {"Slot", "casino"},
    {"SlotCabin", "videogame_asset"},
    {"Sofa", "weekend"},
    {"Tank", "propane_tank"},
    {"TheCounter", "point_of_sale"},
    {"Trolley", "shopping_cart"},
    {"VaultGate", "lock"},
    {"WashingMachine", "local_laundry_service"},
};

}  // namespace

std::string_view UpgradeObjectIcon(std::string_view sprite) {
    // "item_Lobby_Sofa" is cut at index 10 and leaves "Sofa", which gives "weekend". A sprite
    // without an underscore is taken whole.
    const size_t cut = sprite.rfind('_');
    const std::string_view kind = cut == std::string_view::npos ? sprite : sprite.substr(cut + 1);
    for (const auto& [name, icon] : kObjectIcons)
        if (name == kind) return icon;
    return "handyman";
}

unsigned IconCodePoint(std::string_view name) {
    // Returns before IconTable, so an empty name does not cause the list to be read.
    if (name.empty()) return 0;
    auto& t = IconTable();
    auto it = t.find(std::string(name));
    return it == t.end() ? 0 : it->second;
}

}  // namespace app
