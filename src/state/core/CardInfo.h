#pragma once
// The player's record of one manager card, saved as JSON under
// "key_card_data" + id: {"m_Id":1,"m_Level":1,"m_Rank":1,"m_Unlocked":0,"m_CardPiece":0}.
// The same five members form each card entry of the cloud document.

#include <string>
#include <vector>

#include "nlohmann/json_fwd.hpp"

namespace mh {

struct CardInfo {
    int m_Id = 0;         ///< card id, 1 to 33
    int m_Level = 0;      ///< 1 for every loaded card
    int m_Rank = 0;       ///< 1 to 20; rank r multiplies every bonus by r
    int m_Unlocked = 0;   ///< 1 when owned
    int m_CardPiece = 0;  ///< spare pieces

    virtual ~CardInfo() = default;
    /// Writes the record's JSON under its key.
    virtual void Save();
    /// Reads the record of m_Id (set by the caller): a missing, empty or
    /// unreadable text gives level 1, rank 1, locked, no pieces. The stored
    /// id is not taken over: the record stays the one asked for.
    virtual void Load();
    /// The pieces reach the next rank's requirement and the rank is above 0.
    /// The maximum rank is not tested here; the screens stop at it.
    virtual bool IsReadyForRankUp() const;
    /// One rank up, paid with `pieceRequired` pieces (never below 0); saved.
    virtual void RankUp(int pieceRequired);
    /// Back to rank 1, the pieces spent since rank 1 refunded; saved.
    void DustCard();

    /// The saved members, in order (JsonFields.h).
    template <typename Self, typename V>
    static void Fields(Self& r, V&& v) {
        v("m_Id", r.m_Id);
        v("m_Level", r.m_Level);
        v("m_Rank", r.m_Rank);
        v("m_Unlocked", r.m_Unlocked);
        v("m_CardPiece", r.m_CardPiece);
    }

    /// The saved text: the five members in order, no white space.
    std::string ToJsonText() const;
    /// The key of the record's saved text.
    virtual std::string Key() const;

    /// The player's 33 records in id order, whatever `source` holds: the
    /// record of each id is taken from `source` (its first one, the id kept)
    /// when it has one, else a fresh one. A restored list that is short,
    /// reordered or holds ids outside the catalogue cannot misplace a card.
    static std::vector<CardInfo> InIdOrder(const std::vector<CardInfo>& source);
    /// A fresh record of card `id`: level 1, rank 1, locked, no pieces.
    static CardInfo Fresh(int id);
};

void to_json(nlohmann::ordered_json& j, const CardInfo& c);
/// Members matched by name; missing or non-numeric members keep their value.
void from_json(const nlohmann::json& j, CardInfo& c);

}  // namespace mh
