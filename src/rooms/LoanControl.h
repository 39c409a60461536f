#pragma once
// The VIP loan office. So far the visit the noon schedule starts.

#include "platform/Object.h"

namespace mh {

class LoanControl : public plat::Component {
  public:
    /// Starts the VIP visitor's visit.
    virtual void StartEvent() { ++m_visitsStarted; }
    int m_visitsStarted = 0;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
