/*
 * Draws an ImGui window about the room whose popup is open and hands button clicks on to that
 * room. Each call looks the room up anew, DescribeRoom condenses it into a local RoomPanel of
 * texts and flags, and the widgets read from that description. A click calls into the game with
 * the room and a list index, while the rest of the window still draws the description taken before
 * the click, so a change shows from the next call on. No state is kept here between calls.
 */
#include "app/RoomPanelDraw.h"

#include <imgui.h>
#include <string>

#include "core/EnumUtil.h"
#include "core/GameManager.h"
#include "popups/PopupUnlockRoom.h"
#include "popups/RoomPanel.h"
#include "rooms/Room.h"
#include "ui/UIManager.h"

namespace app {
namespace {

// The unlock offer is asked first and wins when both popups are open; it holds a room type, which
// the game manager resolves to a room. If that popup is open but has no instance, the upgrade
// popup is still tried.
mh::Room* PanelRoom() {
    mh::GameManager* gm = mh::GameManager::Instance();
    mh::UIManager* ui = mh::UIManager::Instance();
    if (!gm || !ui) return nullptr;
    if (ui->IsOpen(mh::PopupName::PopupUnlockRoom))
        if (mh::PopupUnlockRoom* offer = mh::PopupUnlockRoom::Instance())
            return gm->GetRoom(offer->m_curTypeRoom);
    if (ui->IsOpen(mh::PopupName::PopupUpgradeRoom)) return mh::Room::Selected();
    return nullptr;
}

// A text the localisation does not know reads "NULL"; show nothing then.
bool Known(const std::string& text) {
    return !text.empty() && text != "NULL";
}

}  // namespace

void DrawRoomPanel(float height) {
    mh::Room* room = PanelRoom();
    if (!room) return;
    const mh::RoomPanel panel = mh::DescribeRoom(*room);
    // The window's font is sized for the HUD; the panel reads at a third of it.
    const float scale = height / 2880.0f;
    ImGui::SetNextWindowPos(ImVec2(height * 0.01f, height * 0.66f), ImGuiCond_Always);
    // A height of 0 lets ImGui fit the window to its contents, so it grows with the items and
    // staff listed.
    ImGui::SetNextWindowSize(ImVec2(height * 0.5f, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.9f);
    // ImGui wants an End() for every Begin(), even one that returned false, hence the End() before
    // the early return.
    if (!ImGui::Begin("Room", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoTitleBar)) {
        ImGui::End();
        return;
    }
    // For example, a window 1440 pixels tall gives a scale of 1440 / 2880 = 0.5.
    ImGui::SetWindowFontScale(scale);
    ImGui::TextUnformatted(Known(panel.title) ? panel.title.c_str()
                                              : mh::EnumUtil::ToString(panel.type).c_str());
    if (!panel.open) {
        if (Known(panel.unlockText)) ImGui::TextWrapped("%s", panel.unlockText.c_str());
        ImGui::Text("Price: %s", panel.unlockPrice.empty() ? "free" : panel.unlockPrice.c_str());
        // A disabled button is drawn greyed and does not report clicks, so canOpen alone decides
        // whether the purchase can be asked for.
        ImGui::BeginDisabled(!panel.canOpen);
        if (ImGui::Button("Buy the room")) mh::UnlockFromPanel(*room);
        ImGui::EndDisabled();
    } else {
        for (const std::string& line : panel.status) ImGui::TextUnformatted(line.c_str());
        ImGui::Text("Upgraded: %d %%", panel.percentUpgrade);
        ImGui::Separator();
        for (size_t i = 0; i < panel.items.size(); ++i) {
            const auto& item = panel.items[i];
            // Two items at the same price would carry the same label, and with it the same ImGui
            // ID; the index on the ID stack keeps their buttons apart.
            ImGui::PushID(static_cast<int>(i));
            ImGui::Text("%s  level %d", item.name.c_str(), item.level);
            ImGui::SameLine();
            if (item.full) {
                ImGui::TextUnformatted("(full)");
            } else {
                ImGui::BeginDisabled(!item.canBuy);
                if (ImGui::SmallButton(("Buy " + item.price).c_str()))
                    mh::BuyFromPanel(*room, static_cast<int>(i));
                ImGui::EndDisabled();
            }
            ImGui::PopID();
        }
        if (!panel.staff.empty()) ImGui::Separator();
        for (size_t i = 0; i < panel.staff.size(); ++i) {
            const auto& st = panel.staff[i];
            // Staff IDs start at 1000, clear of the item IDs above, which count up from 0.
            ImGui::PushID(1000 + static_cast<int>(i));
            ImGui::TextUnformatted(st.name.c_str());
            ImGui::SameLine();
            if (st.hired) {
                if (ImGui::SmallButton("Fire")) mh::FireFromPanel(*room, static_cast<int>(i));
            } else {
                ImGui::BeginDisabled(!st.canHire);
                if (ImGui::SmallButton(("Hire " + st.hireCost).c_str()))
                    mh::HireFromPanel(*room, static_cast<int>(i));
                ImGui::EndDisabled();
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
}

}  // namespace app
