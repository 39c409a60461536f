#pragma once
// The copy of a manager card that an in-game event uses, saved as JSON under
// "key_ie_card_data" + id. Inside an event every card of the event is owned,
// at level 1, and its pieces come from the event's one pool
// (IngameEventData::m_CardPiece): only id and rank persist.

#include "core/CardInfo.h"

namespace mh {

struct IECardInfo : CardInfo {
    /// The rank from the stored text when there is one, else 1; level 1,
    /// unlocked, no pieces of its own.
    void Load() override;
    /// The event's piece pool reaches the next rank's requirement.
    bool IsReadyForRankUp() const override;
    /// One rank up, paid from the event's pool (never below 0, saved under
    /// "key_ie_card_piece"); saved; fires UpdateTextCardPiece.
    void RankUp(int pieceRequired) override;
    std::string Key() const override;
};

}  // namespace mh
