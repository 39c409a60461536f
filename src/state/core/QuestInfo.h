#pragma once
// One quest: a row of the linear-quest table "LinearQuest", or a random quest.

#include <string>

#include "core/BigNumber.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"

namespace mh {

class RoomBase;
class UpgradeObjectBase;

struct QuestInfo {
    int m_QuestId = 0;  ///< linear: the row's position in the table; random: 0 to 14
    QuestType m_QuestType = QuestType::DEFAULT;
    QuestReward m_QuestReward = QuestReward::Reward_Money;
    std::string m_name;  ///< the sentence shown for the quest
    BigNumber m_BTarget;
    BigNumber m_BComplete;
    int m_valueClaim = 0;  ///< reward amount
    /// The room object an UPGRADE row levels, or null.
    UpgradeObjectBase* m_upgradeObject = nullptr;
    /// The room the quest is about, or null.
    RoomBase* m_roomTarget = nullptr;
    /// The item an UPGRADE row names (resolved against its room's kind);
    /// `Default` when the row has no room or names no object kind.
    UPGRADE_NAME m_upgradeName = UPGRADE_NAME::Default;
    /// Cell 4 of the row: which object of the item's name (0-based); the
    /// manager card id (1 to 33) of an UPGRADE_MANAGER row.
    int m_idTarget = 0;
};

}  // namespace mh
