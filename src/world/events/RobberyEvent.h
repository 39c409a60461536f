#pragma once
// The daytime robbery. So far the start the noon schedule calls.

#include "core/WorldSeams.h"
#include "platform/Object.h"

namespace mh {

class RobberyEvent : public plat::Component, public IDayIncident {
  public:
    void StartEvent() override { ++m_started; }
    int m_started = 0;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
