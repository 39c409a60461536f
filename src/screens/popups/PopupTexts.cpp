#include "popups/PopupTexts.h"

#include "core/LocalizeManager.h"

namespace mh {

std::string PopupText(std::string_view id, std::string_view fallback) {
    std::string text = LocalizeManager::Text(id);
    return text.empty() || text == "NULL" ? std::string(fallback) : text;
}

}  // namespace mh

#include <cctype>

#include "platform/Ui.h"

namespace mh {

void PopupLabel::OnEnable() {
    auto* text = GetComponent<plat::Text>();
    if (!text || m_TextID.empty()) return;
    std::string s = PopupText(m_TextID, text->text);
    if (m_isUpper)
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text->text = s;
}

}  // namespace mh
