#pragma once
// The quest controller: three live quests, one per slot. A slot holds either
// a row of the world's linear table "LinearQuest" (taken in table order) or
// one of the 15 random quests (ids 0 to 14), whose level grows by one each
// time it is claimed.
//
// Progress comes from the calls rooms and characters already make (customer
// served, room incomes through PlayerInfo::SaveMoney, research finished, VIP
// loan accepted, robbery and intruder defeated, chest cards, gift rolls), each
// followed by "UpdateTaskComplete"; on that event every live quest's
// completion is recomputed from the state (GetNumComplete), a quest that has
// reached its target shows its notice once, and the HUD badge shows while a
// complete quest waits for its claim.
//
// Refill (AddTaskToDoing), L = linear slots among the other two:
//   L = 2 random; L = 0 linear; L = 1 linear, except every 4th such refill
//   (m_countQuest, 0 at each scene start) random. In an event always linear.
//   No linear row left: random (in an event, the placeholder 14). No random
//   candidate free: the placeholder 14 as well, so a slot is never empty.
//
// The quest controller knows no widgets: the HUD layer installs Hooks to
// show the badge, the notice and the open list's rows.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/QuestInfo.h"
#include "platform/Object.h"

namespace mh {

class PlayerInfo;

/// The quest rules that need no scene.
namespace QuestRules {
/// The income factor f(a) = round_half_even(float(0.1 a a)) + a: 1, 2, 4, 6,
/// 7, 10, 12, 14, 17, 20 for a = 1 to 10; 37 for 15. Kept in single
/// precision (0.1f * 25 rounds to 2, not 3).
int IncomeFactor(int level);
/// Whether a refill takes a random quest. `linearOthers` (0 to 2) is how many
/// of the two other slots hold linear rows; `counter` is the every-fourth
/// counter, advanced when exactly one other slot is linear.
bool RefillIsRandom(int linearOthers, int& counter, bool inEvent);
/// Candidate random ids, best first: the ids given with their level, sorted
/// by level (+1 for the incident quests 3, 4 and 5) ascending and stable.
std::vector<int> OrderCandidates(const std::vector<std::pair<int, int>>& idLevels);
/// What a claim of `quest` pays, credited at once (light, diamonds, chest
/// keys or event tokens); Reward_Money pays nothing.
void PayReward(PlayerInfo& player, const QuestInfo& quest);
}  // namespace QuestRules

class QuestControl : public plat::Component {
  public:
    static constexpr int kSlots = 3;
    static constexpr int kPlaceholderId = 14;

    /// The scene's quest controller, or null.
    static QuestControl* Instance();

    /// What the HUD shows of the quests; each hook may be empty.
    struct Hooks {
        std::function<void(bool shown)> badge;
        std::function<void(const QuestInfo&)> notice;
        /// The open list's row `slot` shows `quest` (called only while open).
        std::function<void(int slot, QuestInfo& quest)> row;
        std::function<bool()> listOpen;
    };
    static Hooks& HudHooks();
    /// Quests that reached their target (notices shown) since the process began.
    static inline int s_completed = 0;

    /// The linear quests in table order; the position is the quest's index
    /// in the save keys.
    std::vector<std::shared_ptr<QuestInfo>> m_listQuestInfo;
    /// The live quest of each slot (null until GameAppear).
    std::array<std::shared_ptr<QuestInfo>, kSlots> m_arrQuestDoing{};
    /// The every-fourth counter of the refill rule (0 to 3, not saved).
    int m_countQuest = 0;
    /// Live quests whose notice was shown and that wait for their claim.
    std::vector<std::shared_ptr<QuestInfo>> m_TempQuestCompete;

    /// Reads the loaded world's linear-quest table ("LinearQuest").
    void StartLoadTask();
    /// Builds the live quests from the saved slots, then UpdateTaskComplete.
    void GameAppear();
    void LoadTaskDoing();
    /// Recomputes every live quest's completion, notices, open rows, badge.
    void UpdateTaskComplete();
    /// The completion value of a quest by its kind (unit 0 for counts).
    BigNumber GetNumComplete(const QuestInfo& quest) const;
    static bool IsComplete(const QuestInfo& quest);
    void ShowNotiQuestComplete(const std::shared_ptr<QuestInfo>& quest);
    void CheckShowNoti();
    /// All three live quests are placeholders.
    bool CheckEmptyQuest() const;
    /// Books the claim of the slot's quest (level + 1 and target cleared for
    /// a random one, "Q"+i = 1 for a linear row) and refills the slot. False
    /// (nothing booked) when the slot holds no complete quest.
    bool OnClaimTask(int slot);
    /// Picks, stores and saves the slot's next quest.
    std::shared_ptr<QuestInfo> AddTaskToDoing(int slot);
    /// The first unclaimed row no slot holds whose room is open (UNLOCK rows
    /// excepted) and whose object exists; rows naming a room or object the
    /// scene lacks are skipped. Null when none.
    std::shared_ptr<QuestInfo> GetTaskFromList() const;
    std::shared_ptr<QuestInfo> SpawnRandomTask() const;
    /// Candidate random ids, best first.
    std::vector<int> GetArrIdCanRd() const;
    /// A fresh random quest `id`: kind, room, target (stored income targets
    /// kept until the claim; the target is saved as "TargetQuestRd"), text.
    std::shared_ptr<QuestInfo> GenerateRandomInfo(int id) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool m_built = false;
};

}  // namespace mh
