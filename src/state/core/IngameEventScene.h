#pragma once
// What the event worlds' scene controllers share: the tree the camera first
// looks at, and the tap on the gift machine.

#include "platform/Object.h"
#include "platform/SceneSingleton.h"

namespace mh {

/// What the event state knows of the gift machine the player taps
/// (events/IEMachine is the one): a component it can hold a reference to.
class IEMachineBase : public plat::Component {};

class IngameEventScene : public plat::Component {
  public:
    /// The event world's scene controller, or null outside an event world.
    static IngameEventScene* Instance() {
        return plat::SceneSingleton<IngameEventScene>::GetOrFindInactive();
    }
    /// The event's tree, the camera's first target in the event world.
    plat::Transform* m_Tree = nullptr;
    /// The player tapped the gift machine (IngameEventManager::m_IEMachine).
    virtual void OnChooseIEMachine() {}
    // What the gift machine's popup tells the scene, to dress the machine.
    /// The machine's rank (1 to 10), on every refresh of its popup.
    virtual void OnSetLevelTree(int /*rank*/) {}
    /// A level-up press.
    virtual void PlayEffectUpgrade() {}
    virtual void PlayAnimTree() {}
    /// A roll started; its reward was shown and closed.
    virtual void OnOpenBox() {}
    virtual void OnCloseBox() {}
};

}  // namespace mh
