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
