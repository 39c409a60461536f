#pragma once
// The event leaderboard. So far the cheater flag the time control sets.

namespace mh {

struct IELeaderboardManager {
    /// The player was caught with an impossible boost; kept in "Cheater".
    static inline bool m_Cheater = false;
};

}  // namespace mh
