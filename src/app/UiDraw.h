#pragma once
// Draws the scenes' UI widget tree over the world view with Dear ImGui's draw
// lists: images as coloured shapes (an icon from the icon font or a short
// text stands in for a sprite), fill bars, texts and buttons.

#include "platform/Geometry.h"

struct ImDrawList;
struct ImFont;

namespace app {

/// `view` in drawable pixels from the bottom-left corner; the list draws in
/// pixels from the top-left corner of a drawable `drawableHeight` tall.
void DrawUi(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font);
/// Tells every canvas the game view's size in pixels (it scales by it).
void FitCanvases(int width, int height);

}  // namespace app
