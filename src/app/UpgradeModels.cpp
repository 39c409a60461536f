/*
 * Turns a JSON library of box, sphere, cylinder and capsule pieces into coloured parts for a mesh
 * name. Parse fills the tables once, and Game keeps that result for the rest of the run. Each
 * lookup then splits the name into a base and a level, and ModelOf resolves the base to a piece
 * list. PartsOf copies the pieces the level has reached, scaling and colouring the copies so the
 * shared library stays unchanged.
 */
#include "app/UpgradeModels.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Application.h"
#include "platform/Log.h"

namespace app {
namespace {

plat::Vec3 Vec(const nlohmann::json& j, plat::Vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Alpha is 1 even if the array has a fourth number; a value that is not an array of three or more
// gives white.
plat::Color Colour(const nlohmann::json& j) {
    if (!j.is_array() || j.size() < 3) return plat::Color::white();
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), 1};
}

plat::ViewShape ShapeOf(const std::string& s) {
    if (s == "Sphere") return plat::ViewShape::Sphere;
    if (s == "Cylinder") return plat::ViewShape::Cylinder;
    if (s == "Capsule") return plat::ViewShape::Capsule;
    return plat::ViewShape::Box;
}

}  // namespace

// Cuts at the last underscore, so the base may hold underscores itself. The digits must run to the
// end of the name: "A_B_L3" gives "A_B" and 3, "A_B_V2" gives 3, "A_B_L0" gives 1, and "A_B_L3x"
// fails. On failure `base` and `level` keep their old values.
bool SplitModelName(std::string_view mesh, std::string_view& base, int& level) {
    const size_t cut = mesh.rfind('_');
    if (cut == std::string_view::npos || cut + 2 > mesh.size()) return false;
    const char kind = mesh[cut + 1];
    if (kind != 'L' && kind != 'V') return false;
    int n = 0;
    const char* first = mesh.data() + cut + 2;
    const char* last = mesh.data() + mesh.size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc{} || end != last || n < 0) return false;
    base = mesh.substr(0, cut);
    level = kind == 'V' ? n + 1 : std::max(1, n);
    return true;
}

UpgradeModels UpgradeModels::Parse(std::string_view text, std::string* error) {
    UpgradeModels lib;
    try {
        const auto j = nlohmann::json::parse(text);
        lib.m_grow = j.value("grow", 0.f);
        lib.m_maxGrow = j.value("maxGrow", 1.f);
        for (const auto& b : j.value("bands", nlohmann::json::array())) lib.m_bands.push_back(b);
        for (const auto& c : j.value("trims", nlohmann::json::array()))
            lib.m_trims.push_back(Colour(c));
        for (const auto& s : j.value("skip", nlohmann::json::array()))
            lib.m_skip.insert(s.get<std::string>());
        // items() refers to the object it walks, so the copy needs a name to outlive the loop.
        const nlohmann::json rooms = j.value("rooms", nlohmann::json::object());
        for (const auto& [room, model] : rooms.items())
            lib.m_rooms[room] = model.get<std::string>();
        // "models" is required, as is each part's "color": at() throws without them, and the catch
        // below then drops everything read so far.
        for (const auto& [name, parts] : j.at("models").items()) {
            std::vector<Part> out;
            for (const auto& p : parts) {
                Part part;
                part.part.shape = ShapeOf(p.value("shape", "Box"));
                part.part.offset = Vec(p.value("offset", nlohmann::json()), {});
                part.part.size = Vec(p.value("size", nlohmann::json()), plat::Vec3::one());
                part.part.euler = Vec(p.value("euler", nlohmann::json()), {});
                const auto& c = p.at("color");
                part.tint = c.is_string() && c.get<std::string>() == "tint";
                if (!part.tint) part.part.color = Colour(c);
                part.trim = p.value("trim", false);
                part.from = p.value("from", 1);
                out.push_back(part);
            }
            lib.m_models[name] = std::move(out);
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return UpgradeModels{};
    }
    return lib;
}

const UpgradeModels& UpgradeModels::Game() {
    static const UpgradeModels lib = [] {
        const std::string path = plat::Application::dataRoot() + "/models/UpgradeModels.json";
        std::ifstream in(path);
        if (!in) {
            plat::Log::Warning("models: " + path + " is missing; upgrade objects are not drawn");
            return UpgradeModels{};
        }
        std::stringstream s;
        s << in.rdbuf();
        std::string error;
        UpgradeModels parsed = Parse(s.str(), &error);
        if (!error.empty())
            plat::Log::Warning("models: " + path + " is not a model library (" + error +
                               "); upgrade objects are not drawn");
        return parsed;
    }();
    return lib;
}

// The skip list wins, then a model assigned to the whole base, then the item after the first
// underscore. An assigned model that does not exist gives null without trying the item. The
// pointer leads into m_models, so it lasts only as long as the library.
const std::vector<UpgradeModels::Part>* UpgradeModels::ModelOf(std::string_view base) const {
    if (m_skip.contains(base)) return nullptr;
    if (auto r = m_rooms.find(base); r != m_rooms.end()) {
        auto m = m_models.find(r->second);
        return m == m_models.end() ? nullptr : &m->second;
    }
    const size_t cut = base.find('_');
    const std::string_view item = cut == std::string_view::npos ? base : base.substr(cut + 1);
    auto m = m_models.find(item);
    return m == m_models.end() ? nullptr : &m->second;
}

bool UpgradeModels::Draws(std::string_view mesh) const {
    std::string_view base;
    int level = 0;
    return SplitModelName(mesh, base, level) && ModelOf(base);
}

bool UpgradeModels::Skips(std::string_view mesh) const {
    std::string_view base;
    int level = 0;
    return SplitModelName(mesh, base, level) && m_skip.contains(base);
}

std::vector<plat::ViewPart> UpgradeModels::PartsOf(std::string_view mesh, plat::Color tint) const {
    std::string_view base;
    int level = 0;
    if (!SplitModelName(mesh, base, level)) return {};
    const std::vector<Part>* model = ModelOf(base);
    if (!model) return {};
    // Level 1 has scale 1. With a grow of 0.1 and a maxGrow of 1.5, level 4 gives 1.3 and level 8
    // is held at 1.5.
    const float grow = std::min(m_maxGrow, 1 + m_grow * static_cast<float>(level - 1));
    // Bands are inclusive upper levels in ascending order: with 3 and 6, level 3 is band 0, level
    // 4 band 1 and level 7 band 2.
    size_t band = 0;
    while (band < m_bands.size() && level > m_bands[band]) ++band;
    // Levels past the last trim keep that trim.
    const plat::Color trim =
        m_trims.empty() ? plat::Color::white() : m_trims[std::min(band, m_trims.size() - 1)];
    std::vector<plat::ViewPart> out;
    for (const Part& p : *model) {
        if (p.from > level) continue;
        plat::ViewPart v = p.part;
        // Offsets scale with sizes, so the pieces keep their places relative to each other.
        v.offset = v.offset * grow;
        v.size = v.size * grow;
        // Trim takes precedence over tint when a part has both.
        v.color = p.trim ? trim : p.tint ? plat::Color{tint.r, tint.g, tint.b, 1} : v.color;
        out.push_back(v);
    }
    return out;
}

}  // namespace app
