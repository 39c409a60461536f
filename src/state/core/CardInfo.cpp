#include "core/CardInfo.h"

#include "core/CardManager.h"
#include "core/JsonFields.h"
#include "core/KeyString.h"
#include "core/SaveKeys.h"
#include "platform/PlayerPrefs.h"

namespace mh {

void to_json(nlohmann::ordered_json& j, const CardInfo& c) {
    j = JsonFields::WriteFields(c);
}

void from_json(const nlohmann::json& j, CardInfo& c) {
    JsonFields::ReadFields(j, c);
}

std::string CardInfo::ToJsonText() const {
    nlohmann::ordered_json j = *this;
    return j.dump();
}

std::string CardInfo::Key() const {
    return SaveKeys::Key(KeyString::KEY_CARD_DATA, m_Id);
}

void CardInfo::Save() {
    plat::PlayerPrefs::SetString(Key(), ToJsonText());
}

void CardInfo::Load() {
    const int id = m_Id;
    m_Level = 1;
    m_Rank = 1;
    m_Unlocked = 0;
    m_CardPiece = 0;
    std::string text = plat::PlayerPrefs::GetString(Key(), "");
    if (text.empty()) return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    from_json(j, *this);
    m_Id = id;
}

bool CardInfo::IsReadyForRankUp() const {
    return m_CardPiece >= CardManager::GetNextRankRequiredCard(m_Rank) && m_Rank > 0;
}

}  // namespace mh
