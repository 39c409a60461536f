#pragma once
// The popups' localised texts.

#include <string>
#include <string_view>

namespace mh {

/// The current language's text of `id`; `fallback` when there is no
/// localisation or it does not know the id.
std::string PopupText(std::string_view id, std::string_view fallback);

}  // namespace mh

#include "platform/Object.h"

namespace mh {

/// A fixed label of a popup: sets its object's Text to the localised text of
/// m_TextID each time it is shown (the authored text stays when the
/// localisation does not know the id).
class PopupLabel : public plat::Component {
  public:
    std::string m_TextID;
    bool m_isUpper = false;  ///< upper-case the text
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
