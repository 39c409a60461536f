#include "app/Fonts.h"

#include "app/ObjectIcons.h"

#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/LocalizeManager.h"
#include "platform/FontAsset.h"
#include "platform/TextAsset.h"

namespace app {
namespace {

constexpr const char* kTextFonts[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
bool g_iconsLoaded = false;

ImFont* g_small = nullptr;
ImFont* g_large = nullptr;

/// The font merged in for a language's own script, and the code points its
/// texts use (the atlas holds only those: a CJK font has tens of thousands).
struct ScriptFont {
    plat::FontAsset font;
    std::vector<ImWchar> ranges;  ///< pairs of first and last, 0-ended
};
ScriptFont g_script;

ScriptFont ScriptFontFor(std::string_view language) {
    ScriptFont out;
    const auto choice = mh::LocalizeManager::FontFor(language);
    if (choice.english) return out;
    out.font = plat::FontAsset::Load(choice.font);
    if (!out.font.available()) return out;
    auto text = plat::TextAsset::Load(mh::LocalizeManager::LanguagePath(language));
    if (!text) return out;
    ImFontGlyphRangesBuilder builder;
    builder.AddText(text->c_str(), text->c_str() + text->size());
    ImVector<ImWchar> built;
    builder.BuildRanges(&built);
    out.ranges.assign(built.begin(), built.end());
    if (out.ranges.empty() || out.ranges.back() != 0) out.ranges.push_back(0);
    return out;
}

/// One text font at `pixels` with the language's script font and the icons
/// merged in; null when no text font file is found.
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
    if (g_script.ranges.size() > 1) {
        // Glyphs the Latin font already has stay its own; the rest (the
        // ideographs, kana, hangul and full-width signs) come from here.
        ImFontConfig script;
        script.MergeMode = true;
        script.FontNo = g_script.font.faceIndex;
        script.OversampleH = 1;
        io.Fonts->AddFontFromFileTTF(g_script.font.file.c_str(), pixels, &script,
                                     g_script.ranges.data());
    }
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

ImFont* LoadFonts(std::string_view language) {
    g_script = ScriptFontFor(language);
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
    const unsigned cp = IconCodePoint(name);  // always three UTF-8 bytes in this range
    if (!cp) return {};
    std::string s;
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

}  // namespace app
