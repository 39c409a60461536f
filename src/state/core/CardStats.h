#pragma once
// Counts of what the player did with the manager cards since the process
// started, for the run report: chests opened, cards drawn by rarity,
// rank-ups and assignments. Read by the report; nothing in play reads them.

#include <array>

namespace mh {

struct CardStats {
    static inline int m_ChestsOpened = 0;
    static inline std::array<int, 3> m_Drawn{};  ///< by CARD_RARITY
    static inline int m_RankUps = 0;
    static inline int m_Assignments = 0;
};

}  // namespace mh
