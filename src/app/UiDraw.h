#pragma once
// Draws the scenes' UI widget tree over the world view with Dear ImGui's draw
// lists: images as coloured shapes (an icon from the icon font or a short
// text stands in for a sprite), fill bars, texts and buttons.

#include <imgui.h>

#include <string_view>

#include "platform/Geometry.h"
#include "platform/Math.h"

namespace app {

enum class FillKind { Whole, Horizontal, Vertical, Radial };

/// A sprite's stand-in between the window-pixel corners `a` (top left) and
/// `b`: its shape and colour (tinted), and its icon; `fill` 0 to 1 of it
/// drawn the way `kind` says. `iconAside`: the icon sits at the left end
/// (a wide button with a label of its own), not in the middle.
void DrawSprite(ImDrawList* list, std::string_view sprite, ImVec2 a, ImVec2 b, plat::Color tint,
                float alpha, FillKind kind = FillKind::Whole, float fill = 1,
                bool iconAside = false);

/// `view` in drawable pixels from the bottom-left corner; the list draws in
/// pixels from the top-left corner of a drawable `drawableHeight` tall.
void DrawUi(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font);
/// The skip button of the ad video overlay, in pixels from the top-left
/// corner of a game view `viewWidth` by `viewHeight`.
plat::Rect AdSkipButton(float viewWidth, float viewHeight);
/// The modal ad video over the whole game view: a moving picture, the
/// seconds left, a progress bar and the skip button.
void DrawAdVideo(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font,
                 double elapsed, double length);
/// Tells every canvas the game view's size in pixels (it scales by it).
void FitCanvases(int width, int height);

}  // namespace app
