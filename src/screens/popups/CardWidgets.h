#pragma once
// Widgets the card screens build in code under their panel: the screens
// show 33 tiles, ten result tiles and a burst of sparks, too many to author
// one by one in the canvas template.

#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "popups/PopupTexts.h"

namespace mh::widgets {

/// A rect under `parent`, anchored at the parent's centre, at `pos` (canvas
/// units from the centre, y up) with that size.
plat::RectTransform* Rect(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                          plat::Vec2 size);
/// A plain coloured panel.
plat::Image* Panel(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                   plat::Vec2 size, plat::Color color);
/// A text filling its rect.
plat::Text* Label(plat::Transform* parent, const std::string& name, plat::Vec2 pos, plat::Vec2 size,
                  const std::string& text, int fontSize = 36);
/// A button with a coloured background and its label (child "Title").
plat::Button* Button(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                     plat::Vec2 size, const std::string& label, plat::Color color);
/// The label of a button made by Button.
plat::Text* TitleOf(plat::Button* button);
/// An image showing the icon of that name alone (in the image's colour).
plat::Image* Icon(plat::Transform* parent, const std::string& name, plat::Vec2 pos, plat::Vec2 size,
                  const std::string& icon);
/// The sprite of an icon name, as Icon sets it.
std::string IconSprite(const std::string& icon);

/// A list that scrolls up and down in its view: cells of one size in rows of
/// `columns`, placed from the top of its content; what lies outside the
/// view is neither drawn nor tapped.
struct ScrollList {
    plat::ScrollRect* m_Scroll = nullptr;
    plat::RectTransform* m_Content = nullptr;
    plat::Vec2 m_Cell;
    int m_Columns = 1;
    float m_Gap = 8;

    plat::Transform* Content() const;
    /// Puts `item` at cell `index`.
    void Place(plat::RectTransform* item, int index) const;
    /// Sizes the content for `count` cells; `toTop` scrolls back to the top,
    /// else the list keeps its place (as far as the new size allows).
    void Fit(int count, bool toTop);
};
ScrollList MakeScrollList(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                          plat::Vec2 viewSize, plat::Vec2 cell, int columns);

/// Calls `fn(*self)` on each tap of `b`, after the click sound, while `self`
/// lives; nothing for a null button.
template <typename Self, typename Fn>
void OnTap(plat::Button* b, Self* self, Fn fn) {
    if (!b) return;
    plat::Ref<Self> ref(self);
    b->onClick.AddListener([ref, fn] {
        if (ref) {
            PlayClick();
            fn(*ref.get());
        }
    });
}

}  // namespace mh::widgets
