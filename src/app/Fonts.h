#pragma once
// The window's fonts: one text font from the system's Noto (DejaVu or the
// built-in font when missing) with the Material Design icons merged in, so a
// label can mix text and icons. A language whose font is not Latin-script
// (Chinese, Japanese, Korean) has its font of the font table merged in too,
// with the glyphs its texts use.

#include <string>
#include <string_view>

struct ImFont;

namespace app {

/// Sizes the font is rasterised at; draws scale the nearer one.
constexpr float kFontPixels = 48;
constexpr float kSmallFontPixels = 18;

/// Adds the fonts of `language` (a LocalizeManager code) to the current
/// ImGui context's atlas; returns the large one, never null.
ImFont* LoadFonts(std::string_view language);
/// The font that draws text of `pixels` height most crisply.
ImFont* FontFor(float pixels);
/// The UTF-8 text of an icon by its name ("account_balance"), or "" when the
/// icon font or the name is unknown.
std::string IconGlyph(std::string_view name);

}  // namespace app
