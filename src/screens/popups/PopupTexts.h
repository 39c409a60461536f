#pragma once
// The popups' localised texts and the small widget helpers they share.

#include <string>
#include <string_view>

namespace mh {

/// The current language's text of `id`; `fallback` when there is no
/// localisation or it does not know the id.
std::string PopupText(std::string_view id, std::string_view fallback);
/// `s` in capitals, by the current language's rules (LocalizeManager::UpperCase).
std::string Upper(std::string s);
/// The click sound of a popup's button.
void PlayClick();

}  // namespace mh

#include "platform/Object.h"
#include "platform/Ui.h"

namespace mh {

/// Shows or hides a widget's object; nothing for a null widget.
inline void ShowWidget(plat::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void ShowWidget(plat::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
/// Sets a text widget; nothing for a null one.
inline void SetWidgetText(plat::Text* t, const std::string& s) {
    if (t) t->text = s;
}

/// A fixed label of a popup: sets its object's Text to the localised text of
/// m_TextID each time it is shown (the authored text stays when the
/// localisation does not know the id).
class PopupLabel : public plat::Component {
  public:
    std::string m_TextID;
    bool m_isUpper = false;  ///< upper-case the text
    void OnEnable() override;
};

}  // namespace mh
