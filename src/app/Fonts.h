#pragma once
// The window's fonts: one text font from the system's Noto (DejaVu or the
// built-in font when missing) with the Material Design icons merged in, so a
// label can mix text and icons.

#include <string>
#include <string_view>

struct ImFont;

namespace app {

/// Size the font atlas is rasterised at; draws scale it.
constexpr float kFontPixels = 48;

/// Adds the font to the current ImGui context's atlas; never null.
ImFont* LoadFonts();
/// The UTF-8 text of an icon by its name ("account_balance"), or "" when the
/// icon font or the name is unknown.
std::string IconGlyph(std::string_view name);

}  // namespace app
