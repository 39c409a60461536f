#pragma once
// The quest controller. So far what the player state asks of it: the linear
// quests of the loaded world, whose row count sets how many "Q"/"QP" keys a
// world start reads and whose types SetQuestProgress matches.

#include <memory>
#include <vector>

#include "core/QuestInfo.h"
#include "platform/Object.h"

namespace mh {

class QuestControl : public plat::Component {
  public:
    /// The scene's quest controller, or null.
    static QuestControl* Instance();

    /// The linear quests in table order; the position is the quest's index
    /// in the save keys.
    std::vector<std::shared_ptr<QuestInfo>> m_listQuestInfo;

    /// Reads the loaded world's linear-quest table ("LinearQuest").
    void StartLoadTask();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mh
