/*
 * Makes a card draw its pieces from the one pool in the player's event record: load, rank-up test
 * and rank-up are replaced, while storage stays with the base class.
 */
#include "core/IECardInfo.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEvents.h"

#include "core/CardManager.h"
#include "core/GameManager.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "platform/PlayerPrefs.h"

namespace mh {

void IECardInfo::Load() {
    CardInfo::Load();
    // Must follow the base load, whose values for these three are overridden.
    m_Level = 1;
    m_Unlocked = 1;
    m_CardPiece = 0;
}

bool IECardInfo::IsReadyForRankUp() const {
    GameManager* gm = GameManager::Instance();
    const int pool = gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_IngameEvent.m_CardPiece : 0;
    return pool >= CardManager::GetNextRankRequiredCard(m_Rank) && m_Rank > 0;
}

void IECardInfo::RankUp(int pieceRequired) {
    ++m_Rank;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->m_PlayerInfo) {
        IngameEventData& e = gm->m_PlayerInfo->m_IngameEvent;
        // The price is not tested here: with 5 in the pool and 8 required, the rank still rises
        // and the pool stops at 0.
        e.m_CardPiece = std::max(0, e.m_CardPiece - pieceRequired);
        plat::PlayerPrefs::SetInt(KeyString::KEY_IE_CARD_PIECE, e.m_CardPiece);
    }
    Save();
    EventManager::TriggerEvent(GameEvents::UpdateTextCardPiece);
}

std::string IECardInfo::Key() const {
    return SaveKeys::Key(KeyString::KEY_IE_CARD_DATA, m_Id);
}

}  // namespace mh
