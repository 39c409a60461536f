/*
 * Keeps a card record as JSON text in the player preferences and applies the rank changes that
 * spend or refund its pieces. Save and Load build the same key from m_Id, so the id must be set
 * first. RankUp and DustCard save at once, with costs from CardManager's tables.
 */
#include "core/CardInfo.h"

#include <algorithm>

#include "core/CardManager.h"
#include "core/GlobalConfig.h"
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
    *this = Fresh(id);
    std::string text = plat::PlayerPrefs::GetString(Key(), "");
    if (text.empty()) return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    // Members absent from the text keep the fresh values set above. The text's own m_Id may
    // overwrite the id, so it is put back afterwards.
    from_json(j, *this);
    m_Id = id;
}

CardInfo CardInfo::Fresh(int id) {
    CardInfo c;
    c.m_Id = id;
    c.m_Level = 1;
    c.m_Rank = 1;
    return c;
}

std::vector<CardInfo> CardInfo::InIdOrder(const std::vector<CardInfo>& source) {
    std::vector<CardInfo> out;
    out.reserve(GlobalConfig::MAX_CARD_ID);
    for (int id = 1; id <= GlobalConfig::MAX_CARD_ID; ++id) {
        CardInfo c = Fresh(id);
        for (const CardInfo& s : source)
            if (s.m_Id == id) {
                c = s;
                break;
            }
        out.push_back(c);
    }
    return out;
}

void CardInfo::RankUp(int pieceRequired) {
    ++m_Rank;
    m_CardPiece = std::max(0, m_CardPiece - pieceRequired);
    Save();
}

void CardInfo::DustCard() {
    // The refund depends on the current rank, so it precedes the reset: rank 4 returns 1 + 2 + 5 =
    // 8 pieces.
    m_CardPiece += CardManager::GetPieceFromCardRank(m_Rank);
    m_Rank = 1;
    Save();
}

bool CardInfo::IsReadyForRankUp() const {
    // Rank 0 requires 0 pieces, so without the rank test it would count as ready.
    return m_CardPiece >= CardManager::GetNextRankRequiredCard(m_Rank) && m_Rank > 0;
}

}  // namespace mh
