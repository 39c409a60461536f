#pragma once
// The assistant manager character. So far its start.

#include "core/WorldSeams.h"
#include "platform/Object.h"

namespace mh {

class AIAssistant : public plat::Component, public IAssistant {
  public:
    plat::Component* AsComponent() override { return this; }
    void StartAdd() override { m_started = true; }
    bool m_started = false;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
