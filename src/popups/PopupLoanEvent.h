#pragma once
// The VIP loan offer popup. So far whether it is open.

namespace mh {

struct PopupLoanEvent {
    /// The loan offer is open: money changes are dropped meanwhile.
    static inline bool m_LoanOpening = false;
};

}  // namespace mh
