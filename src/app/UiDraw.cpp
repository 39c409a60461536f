#include "app/UiDraw.h"

#include <imgui.h>

namespace app {

void DrawUi(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font) {
    (void)list;
    (void)view;
    (void)drawableHeight;
    (void)font;
}

}  // namespace app
