#pragma once
// The room debug panel of the window: while a room's popup (or a lock's
// unlock offer) is open it shows the room's state, its price and its
// objects, with buttons to buy the room or a level.

namespace app {

/// Draws the panel with ImGui widgets (between ImGui::NewFrame and Render),
/// sized for a window `height` pixels tall.
void DrawRoomPanel(float height);

}  // namespace app
