#include "core/QuestControl.h"

#include "core/FileManagers.h"
#include "platform/SceneSingleton.h"

namespace mh {
namespace {}  // namespace

QuestControl* QuestControl::Instance() {
    return plat::SceneSingleton<QuestControl>::Get();
}

void QuestControl::Awake() {
    plat::SceneSingleton<QuestControl>::Publish(this, this);
}

void QuestControl::StartLoadTask() {
    m_listQuestInfo = FileManagers::GetQuestInfoFromCsv("LinearQuest");
}

void QuestControl::OnDestroy() {
    plat::SceneSingleton<QuestControl>::Withdraw(this);
}

}  // namespace mh
