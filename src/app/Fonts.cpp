#include "app/Fonts.h"

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

namespace app {
namespace {

constexpr const char* kTextFonts[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
// The icon names with their code points, as the icon font's package lists them.
constexpr const char* kIconNames =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

bool g_iconsLoaded = false;

const std::unordered_map<std::string, unsigned>& IconTable() {
    static const std::unordered_map<std::string, unsigned> table = [] {
        std::unordered_map<std::string, unsigned> t;
        std::ifstream in(kIconNames);
        // Lines look like:  "account_balance": e84f,
        for (std::string line; std::getline(in, line);) {
            auto q1 = line.find('"');
            auto q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
            auto colon = q2 == std::string::npos ? q2 : line.find(':', q2);
            if (colon == std::string::npos) continue;
            try {
                unsigned cp =
                    static_cast<unsigned>(std::stoul(line.substr(colon + 1), nullptr, 16));
                if (cp >= 0xe000 && cp <= 0xf8ff) t[line.substr(q1 + 1, q2 - q1 - 1)] = cp;
            } catch (...) {
                // Not a code point line.
            }
        }
        return t;
    }();
    return table;
}

ImFont* g_small = nullptr;
ImFont* g_large = nullptr;

/// One text font at `pixels` with the icons merged in; null when no text
/// font file is found.
ImFont* LoadAt(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    static const ImWchar textRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF,
                                         0x2000, 0x206F, 0x20A0, 0x20CF, 0};
    ImFont* font = nullptr;
    for (const char* path : kTextFonts) {
        if (!std::filesystem::exists(path)) continue;
        font = io.Fonts->AddFontFromFileTTF(path, pixels, &cfg, textRanges);
        if (font) break;
    }
    if (!font) return nullptr;
    if (std::filesystem::exists(kIconFont)) {
        ImFontConfig icons;
        icons.MergeMode = true;
        icons.GlyphMinAdvanceX = pixels;
        icons.GlyphOffset = ImVec2(0, pixels * 0.18f);
        static const ImWchar iconRanges[] = {0xe000, 0xf8ff, 0};
        g_iconsLoaded = io.Fonts->AddFontFromFileTTF(kIconFont, pixels, &icons, iconRanges);
    }
    return font;
}

}  // namespace

ImFont* LoadFonts() {
    g_large = LoadAt(kFontPixels);
    g_small = g_large ? LoadAt(kSmallFontPixels) : nullptr;
    if (!g_large) {
        ImFontConfig def;
        def.SizePixels = kFontPixels;
        g_large = ImGui::GetIO().Fonts->AddFontDefault(&def);
    }
    return g_large;
}

ImFont* FontFor(float pixels) {
    return g_small && pixels <= kSmallFontPixels * 1.3f ? g_small : g_large;
}

std::string IconGlyph(std::string_view name) {
    if (!g_iconsLoaded || name.empty()) return {};
    auto& t = IconTable();
    auto it = t.find(std::string(name));
    if (it == t.end()) return {};
    unsigned cp = it->second;  // always three UTF-8 bytes in this range
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

}  // namespace app
