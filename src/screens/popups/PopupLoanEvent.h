#pragma once
// The VIP loan offer popup. So far whether it is open.

#include "core/GameManager.h"

namespace mh {

struct PopupLoanEvent {
    /// The loan offer is open: the game state's flag (GameManager), which
    /// drops money changes and holds the come-back popup meanwhile.
    static inline bool& m_LoanOpening = GameManager::m_LoanOpening;
};

}  // namespace mh
