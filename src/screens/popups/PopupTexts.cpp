/*
 * Looks up popup strings in the current language, upper-cases them on request and plays the shared
 * click sound; PopupLabel applies the lookup to its own Text on enable.
 */
#include "popups/PopupTexts.h"

#include "core/LocalizeManager.h"
#include "ui/SoundManager.h"

namespace mh {

std::string PopupText(std::string_view id, std::string_view fallback) {
    std::string text = LocalizeManager::Text(id);
    // An empty result and the literal word "NULL" both count as a missing text.
    return text.empty() || text == "NULL" ? std::string(fallback) : text;
}

}  // namespace mh

#include <cctype>

#include "platform/Ui.h"

namespace mh {

std::string Upper(std::string s) {
    return LocalizeManager::UpperCase(s);
}

void PlayClick() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundFx(SoundName::ButtonClick);
}

void PopupLabel::OnEnable() {
    auto* text = GetComponent<plat::Text>();
    if (!text || m_TextID.empty()) return;
    const std::string s = PopupText(m_TextID, text->text);
    text->text = m_isUpper ? Upper(s) : s;
}

}  // namespace mh
