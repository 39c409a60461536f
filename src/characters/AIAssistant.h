#pragma once
// The assistant manager character. So far its start.

#include "platform/Object.h"

namespace mh {

class AIAssistant : public plat::Component {
  public:
    virtual void StartAdd() { m_started = true; }
    bool m_started = false;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
