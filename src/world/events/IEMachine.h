#pragma once
// The gift machine of an in-game event world: what a tap on it finds.

#include "core/IngameEventManager.h"
#include "core/IngameEventScene.h"
#include "platform/Object.h"
#include "ui/CameraHandler.h"

namespace mh {

class IEMachine : public IEMachineBase, public ITappable {
  public:
    /// A tap: this becomes the machine last tapped, and the event scene is
    /// told (its controller dresses the machine and opens the popup); a
    /// scene without a controller opens the machine's popup at once.
    void OnTapped() override;
};

}  // namespace mh
