/*
 * Publishes the scene's quest controller through one shared slot, which Awake fills and OnDestroy
 * empties.
 */
#include "progression/QuestControl.h"

#include "core/FileManagers.h"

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

void QuestControl::StartLoadTask() {
    m_listQuestInfo = FileManagers::GetQuestInfoFromCsv("LinearQuest");
}

void QuestControl::OnDestroy() {
    // Cleared only by its current holder, so destroying an older controller leaves a newer one
    // published.
    if (Slot().get() == this) Slot() = nullptr;
}

}  // namespace mh
