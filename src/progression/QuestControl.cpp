#include "progression/QuestControl.h"

namespace mh {
namespace {
plat::Ref<QuestControl>& Slot() {
    static plat::Ref<QuestControl> r;
    return r;
}
}  // namespace

QuestControl* QuestControl::Instance() {
    return Slot().get();
}

void QuestControl::Awake() {
    Slot() = this;
}

void QuestControl::OnDestroy() {
    if (Slot().get() == this) Slot() = nullptr;
}

}  // namespace mh
