#pragma once
// The quest controller. So far what the player state asks of it: the linear
// quests of the loaded world, whose row count sets how many "Q"/"QP" keys a
// world start reads and whose types SetQuestProgress matches.

#include <vector>

#include "platform/Object.h"
#include "progression/ProgressionEnums.h"

namespace mh {

/// One row of the linear-quest table, as far as the player state reads it.
struct QuestInfo {
    int m_QuestId = 0;
    QuestType m_QuestType = QuestType::DEFAULT;
};

class QuestControl : public plat::Component {
  public:
    /// The scene's quest controller, or null.
    static QuestControl* Instance();

    /// The linear quests in table order; the position is the quest's index
    /// in the save keys.
    std::vector<QuestInfo> m_listQuestInfo;

    /// Reads the linear-quest table. Until the table reader exists the list
    /// stays as the scene (or a test) set it.
    void StartLoadTask() {}

    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
