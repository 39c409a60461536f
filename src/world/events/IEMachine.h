#pragma once
// The gift machine of an in-game event world. So far only what a tap finds.

#include "core/IngameEventManager.h"
#include "core/IngameEventScene.h"
#include "platform/Object.h"
#include "ui/CameraHandler.h"

namespace mh {

class IEMachine : public IEMachineBase, public ITappable {
  public:
    /// A tap: this becomes the machine last tapped, and the event scene is told.
    void OnTapped() override {
        IngameEventManager::m_IEMachine = this;
        if (IngameEventScene* scene = IngameEventScene::Instance()) scene->OnChooseIEMachine();
    }
};

}  // namespace mh
