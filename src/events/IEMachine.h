#pragma once
// The gift machine of an in-game event world. So far only what a tap finds.

#include "platform/Object.h"

namespace mh {

class IEMachine : public plat::Component {
  public:
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
