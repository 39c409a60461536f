/*
 * Keeps three quest slots filled, measures their progress and books claims. StartLoadTask must
 * fill the linear table before GameAppear turns the saved slot records into live quests; until
 * that has happened, UpdateTaskComplete does nothing. Afterwards each update event recomputes
 * progress from PlayerInfo and calls the HUD hooks, while OnClaimTask marks a quest as claimed and
 * has AddTaskToDoing choose its successor. Linear quests are shared objects from the table, random
 * ones are built anew from their saved level and target, and m_TempQuestCompete tells quests apart
 * by pointer.
 */
#include "core/QuestControl.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/FileManagers.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/RoomBase.h"
#include "core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/Utf8.h"

namespace mh {
namespace {

using plat::PlayerPrefs;
using SaveKeys::Key;

/// One random quest's row: kind, room (DEFAULT for none) and, for income
/// quests, the bounds' factors (lower: lowK·a·w at unit 1; upper: upK·w at
/// unit w + upUnit).
struct RandomRow {
    QuestType type;
    ROOM_TYPE room;
    // A localization id, not the shown text; GenerateRandomInfo looks it up and fills in its {0}
    // and {1} marks.
    const char* text;
    // Left at zero in rows that are not INCOME, where no bounds are applied.
    int lowK = 0, upK = 0, upUnit = 0;
};

// The position in the table is the quest id, and saved slots, levels and progress use the same id.
// Moving a row would therefore give existing saves a different quest. An id out of range reads the
// nearest end row.
const RandomRow& RowOf(int id) {
    static const RandomRow rows[GlobalConfig::MAX_QUEST_RANDOM_TYPE] = {
        {QuestType::COUNT, ROOM_TYPE::Customers, "Quest_Action_Serve"},
        {QuestType::INCOME, ROOM_TYPE::Customers, "Quest_Object_EarnMoneyFrom", 2, 2, 1},
        {QuestType::INCOME, ROOM_TYPE::MoneyPrint, "Quest_Object_EarnMoneyFrom", 2, 2, 1},
        {QuestType::COUNT, ROOM_TYPE::DaySecurity, "Quest_Action_DefeatRobbers"},
        {QuestType::COUNT, ROOM_TYPE::NightSecurity, "Quest_Random_ChaseAwayThief"},
        {QuestType::COUNT, ROOM_TYPE::VIPLoan, "Quest_Action_Loan"},
        {QuestType::RESEARCH, ROOM_TYPE::DEFAULT, "Quest_Action_Research"},
        {QuestType::INCOME, ROOM_TYPE::FileAssessment, "Quest_Object_EarnMoneyFrom", 10, 50, 1},
        {QuestType::INCOME, ROOM_TYPE::ObjectEvaluation, "Quest_Object_EarnMoneyFrom", 20, 70, 1},
        {QuestType::INCOME, ROOM_TYPE::Vault, "Quest_Object_EarnMoneyFrom", 50, 1, 2},
        {QuestType::INCOME, ROOM_TYPE::MoneyLaundry, "Quest_Object_EarnMoneyFrom", 10, 50, 1},
        {QuestType::INCOME, ROOM_TYPE::OilRig, "Quest_Object_EarnMoneyFrom", 10, 5, 0},
        {QuestType::INCOME, ROOM_TYPE::OilComplex, "Quest_Object_EarnMoneyFrom", 20, 500, 0},
        {QuestType::INCOME, ROOM_TYPE::Cruise, "Quest_Object_EarnMoneyFrom", 20, 500, 0},
        {QuestType::DEFAULT, ROOM_TYPE::DEFAULT, ""},
    };
    return rows[std::clamp(id, 0, GlobalConfig::MAX_QUEST_RANDOM_TYPE - 1)];
}

// The oil rooms have separate titles for world 4, and other worlds use the "_3" text. The cruise
// has a single title whatever the world, and the remaining rooms build theirs from the enum name.
std::string TitleId(ROOM_TYPE room, int world) {
    const std::string four = world == 4 ? "_4" : "_3";
    switch (room) {
        case ROOM_TYPE::OilRig:
            return "TitleRoom_OilRig" + four;
        case ROOM_TYPE::OilComplex:
            return "TitleRoom_OilComplex" + four;
        case ROOM_TYPE::Cruise:
            return "TitleRoom_Cruise_4";
        default:
            return "TitleRoom_" + EnumUtil::ToString(room);
    }
}

// Looked up afresh on each call and null without a GameManager, so callers test the result before
// using it.
PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

int World() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_idScene : 1;
}

// A missing, zero or negative saved level counts as 1, which keeps targets and rewards from being
// multiplied by zero.
int RandomLevel(const PlayerInfo& p, int id) {
    return id >= 0 && id < static_cast<int>(p.m_QuestRandomInfos.size())
               ? std::max(1, p.m_QuestRandomInfos[id])
               : 1;
}

bool IsIncident(int id) {
    return id == 3 || id == 4 || id == 5;
}

}  // namespace

// ---- rules --------------------------------------------------------------------------------

int QuestRules::IncomeFactor(int level) {
    // At level 15 the product is 22.5, which rounds to the even 22, and adding the level gives 37.
    const float x = 0.1f * static_cast<float>(level) * static_cast<float>(level);
    return static_cast<int>(std::nearbyint(x)) + level;  // the default mode rounds ties to even
}

bool QuestRules::RefillIsRandom(int linearOthers, int& counter, bool inEvent) {
    bool random = false;
    if (linearOthers >= 2) {
        random = true;
    } else if (linearOthers == 1) {
        // Starting from 0, three such refills answer linear, then the fourth resets the counter
        // and answers random. Refills with zero or two linear neighbours leave the counter as it
        // is.
        if (++counter >= 4) {
            counter = 0;
            random = true;
        }
    }
    // An event only overrides the answer; the counter above has already moved.
    return random && !inEvent;
}

std::vector<int> QuestRules::OrderCandidates(const std::vector<std::pair<int, int>>& idLevels) {
    std::vector<std::pair<int, int>> sorted;
    // The extra 1 places an incident quest behind other quests of its own level. Given (0, level
    // 2), (3, level 1) and (6, level 1), the keys are 2, 2 and 1, so the order is 6, 0, 3.
    for (auto [id, level] : idLevels) sorted.push_back({id, level + (IsIncident(id) ? 1 : 0)});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<int> out;
    for (auto [id, level] : sorted) out.push_back(id);
    return out;
}

void QuestRules::PayReward(PlayerInfo& player, const QuestInfo& quest) {
    const int n = quest.m_valueClaim;
    // Also keeps a negative value from taking something away from the player, since the amounts
    // below are added as they are or negated.
    if (n <= 0) return;
    switch (quest.m_QuestReward) {
        case QuestReward::Reward_Light:
            player.SaveLight(n);
            break;
        case QuestReward::Reward_Diamond:
            player.SaveDiamond(n);
            break;
        case QuestReward::Reward_CV_Normal:
            // UseKey spends keys, so the amount is negated to add them.
            player.UseKey(CARD_RARITY::EPIC, -n);
            break;
        case QuestReward::Reward_CV_Pro:
            player.UseKey(CARD_RARITY::LEGEND, -n);
            break;
        case QuestReward::Reward_IE_Token:
            player.m_IngameEvent.AddToken(n);
            break;
        case QuestReward::Reward_Money:
            break;
    }
}

// ---- the controller -----------------------------------------------------------------------

QuestControl* QuestControl::Instance() {
    return plat::SceneSingleton<QuestControl>::Get();
}

QuestControl::Hooks& QuestControl::HudHooks() {
    static Hooks hooks;
    return hooks;
}

void QuestControl::Awake() {
    // Makes this object the one Instance returns, until OnDestroy withdraws it.
    plat::SceneSingleton<QuestControl>::Publish(this, this);
}

void QuestControl::Start() {
    m_countQuest = 0;
    // The callback holds a raw pointer to this object, so OnDestroy has to remove the listener
    // under the same owner.
    EventManager::StartListening(GameEvents::UpdateTaskComplete, this,
                                 [this] { UpdateTaskComplete(); });
}

void QuestControl::OnDestroy() {
    EventManager::StopListening(GameEvents::UpdateTaskComplete, this);
    plat::SceneSingleton<QuestControl>::Withdraw(this);
}

void QuestControl::StartLoadTask() {
    // Slot records store linear quests as positions in this list, so it has to be loaded before
    // LoadTaskDoing resolves them. With an empty list, saved linear slots would be treated as
    // naming nothing and be refilled.
    m_listQuestInfo = FileManagers::GetQuestInfoFromCsv("LinearQuest");
}

void QuestControl::GameAppear() {
    LoadTaskDoing();
}

void QuestControl::LoadTaskDoing() {
    PlayerInfo* p = Player();
    if (!p) return;
    // The entries belong to the previous set of live quests. After the clear, a quest that is
    // still complete shows its notice again on loading.
    m_TempQuestCompete.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        const QuestData record = p->GetQuestData(slot);
        std::shared_ptr<QuestInfo> quest;
        // m_IsRandom decides what m_Id means: a random quest id from 0 to 14, or a position in the
        // linear table. Each has its own range check.
        if (record.m_IsRandom == 1 && record.m_Id >= 0 &&
            record.m_Id < GlobalConfig::MAX_QUEST_RANDOM_TYPE) {
            // Rebuilds the object but leaves the saved progress alone, unlike a refill, which sets
            // it to zero.
            quest = GenerateRandomInfo(record.m_Id);
        } else if (record.m_IsRandom == 0 && record.m_Id >= 0 &&
                   record.m_Id < static_cast<int>(m_listQuestInfo.size())) {
            quest = m_listQuestInfo[record.m_Id];
        }
        m_arrQuestDoing[slot] = quest;
        // A record that names nothing (a shrunk table, a foreign copy) or a
        // claimed row is refilled now rather than left empty.
        const bool claimed = quest && record.m_IsRandom == 0 &&
                             record.m_Id < static_cast<int>(p->m_QuestInfos.size()) &&
                             p->m_QuestInfos[record.m_Id] == 1;
        if (!quest || claimed) {
            m_arrQuestDoing[slot] = nullptr;
            AddTaskToDoing(slot);
        }
    }
    // Must be set before the UpdateTaskComplete call below, which returns at once while this is
    // false.
    m_built = true;
    for (auto& q : m_arrQuestDoing)
        if (q && q->m_QuestType != QuestType::DEFAULT) q->m_BComplete = GetNumComplete(*q);
    UpdateTaskComplete();
}

BigNumber QuestControl::GetNumComplete(const QuestInfo& quest) const {
    PlayerInfo* p = Player();
    if (!p) return BigNumber(0, 0);
    const int id = quest.m_QuestId;
    // Shared by the kinds that count actions for a linear row. The counter is indexed by table
    // position, and a position beyond the saved array reads as zero.
    auto linearCounter = [&] {
        return id >= 0 && id < static_cast<int>(p->m_QuestProgress.size())
                   ? BigNumber(p->m_QuestProgress[id], 0)
                   : BigNumber(0, 0);
    };
    switch (quest.m_QuestType) {
        case QuestType::UPGRADE: {
            // The level comes from a query function that may not be installed, in which case
            // progress reads as zero.
            if (!quest.m_upgradeObject || !FileManagers::Queries().objectLevel)
                return BigNumber(0, 0);
            const int level = FileManagers::Queries().objectLevel(quest.m_upgradeObject);
            // Counts upgrades made rather than the level reached: an object at level 1 gives 0 and
            // one at level 5 gives 4.
            return BigNumber(std::max(0, level - 1), 0);
        }
        case QuestType::UNLOCK:
            // All or nothing: an open room returns the target itself. Completion therefore relies
            // on IsBiggerThan accepting equal values.
            return quest.m_roomTarget && quest.m_roomTarget->m_isOpen ? quest.m_BTarget
                                                                      : BigNumber(0, 0);
        case QuestType::INCOME:
        case QuestType::COUNT:
        case QuestType::RESEARCH:
            // Number and unit sit in two separate arrays, so the id must fit both.
            if (id < 0 || id >= static_cast<int>(p->m_QuestRandomProgress.size()) ||
                id >= static_cast<int>(p->m_QuestRandomProgressUnit.size()))
                return BigNumber(0, 0);
            return BigNumber(p->m_QuestRandomProgress[id], p->m_QuestRandomProgressUnit[id]);
        case QuestType::OPEN_CV:
        case QuestType::OPEN_GIFT:
            return linearCounter();
        // This kind and the tree and manager kinds below read current state with no starting value
        // subtracted, so what was achieved before the quest was taken counts too.
        case QuestType::COMPLETE_TARGET:
            return p->m_BTotalMoneyIncome;
        case QuestType::UPGRADE_TREE:
            return BigNumber(p->m_IngameEvent.m_RNGMachineLevel, 0);
        case QuestType::ELVOVE_TREE:
            // Integer division gives one stage per 100 levels, counted from 1: levels 0 to 99 are
            // stage 1 and level 250 is stage 3.
            return BigNumber(p->m_IngameEvent.m_RNGMachineLevel / 100 + 1, 0);
        case QuestType::UPGRADE_MANAGER:
            return BigNumber(p->GetCardInfo(quest.m_idTarget).m_Rank, 0);
        case QuestType::DEFAULT:
            break;
    }
    return BigNumber(0, 0);
}

bool QuestControl::IsComplete(const QuestInfo& quest) {
    // The placeholder is excluded by kind, because its zero progress could otherwise match its
    // zero target.
    return quest.m_QuestType != QuestType::DEFAULT &&
           quest.m_BComplete.IsBiggerThan(quest.m_BTarget);
}

void QuestControl::UpdateTaskComplete() {
    if (!m_built) return;
    Hooks& hooks = HudHooks();
    // Asked once per pass, so the three rows are treated alike.
    const bool open = hooks.listOpen && hooks.listOpen();
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::shared_ptr<QuestInfo>& quest = m_arrQuestDoing[slot];
        if (!quest) continue;
        if (quest->m_QuestType != QuestType::DEFAULT) {
            quest->m_BComplete = GetNumComplete(*quest);
            if (IsComplete(*quest)) ShowNotiQuestComplete(quest);
        }
        // Placeholders are passed on as well, so the row hook has to handle the DEFAULT kind.
        if (open && hooks.row) hooks.row(slot, *quest);
    }
    // Runs after the loop so that the badge reflects quests completed in this same pass.
    CheckShowNoti();
}

void QuestControl::ShowNotiQuestComplete(const std::shared_ptr<QuestInfo>& quest) {
    // Compares pointers, not ids. A random quest drawn again later is a new object and gets its
    // own notice.
    if (std::find(m_TempQuestCompete.begin(), m_TempQuestCompete.end(), quest) !=
        m_TempQuestCompete.end())
        return;
    // Recorded before the hook runs, so an update raised from inside the notice finds the quest
    // here and does not announce it twice.
    m_TempQuestCompete.push_back(quest);
    ++s_completed;
    if (HudHooks().notice) HudHooks().notice(*quest);
}

void QuestControl::CheckShowNoti() {
    if (HudHooks().badge) HudHooks().badge(!m_TempQuestCompete.empty());
}

bool QuestControl::CheckEmptyQuest() const {
    // Empty slots count as placeholders, so this is also true before the quests are loaded.
    return std::all_of(m_arrQuestDoing.begin(), m_arrQuestDoing.end(),
                       [](const auto& q) { return !q || q->m_QuestType == QuestType::DEFAULT; });
}

bool QuestControl::OnClaimTask(int slot) {
    PlayerInfo* p = Player();
    if (!p || slot < 0 || slot >= kSlots || !m_arrQuestDoing[slot]) return false;
    // Takes its own reference, because AddTaskToDoing replaces the slot's pointer while this quest
    // is still being booked. No reward is credited in this method, so a caller that pays with
    // PayReward must fetch the quest before calling; on return the slot holds the next one.
    std::shared_ptr<QuestInfo> quest = m_arrQuestDoing[slot];
    // Judges the claim on the present state, not on what the last update event left behind.
    quest->m_BComplete = GetNumComplete(*quest);
    if (!IsComplete(*quest)) return false;
    const int n = World();
    const QuestData record = p->GetQuestData(slot);
    const int id = quest->m_QuestId;
    if (record.m_IsRandom == 1) {
        if (id >= 0 && id < GlobalConfig::MAX_QUEST_RANDOM_TYPE) {
            // A saved array shorter than the quest table is extended with level 1 before it is
            // indexed.
            if (static_cast<int>(p->m_QuestRandomInfos.size()) <
                GlobalConfig::MAX_QUEST_RANDOM_TYPE)
                p->m_QuestRandomInfos.resize(GlobalConfig::MAX_QUEST_RANDOM_TYPE, 1);
            p->m_QuestRandomInfos[id] = RandomLevel(*p, id) + 1;
            PlayerPrefs::SetInt(Key("QR", id, n), p->m_QuestRandomInfos[id]);
            // GenerateRandomInfo keeps a stored income target while it is above zero. Clearing it
            // here makes the next draw of this quest compute one for the raised level.
            PlayerPrefs::SetFloat(Key("TargetQuestRd", id, n), 0);
            PlayerPrefs::SetInt(Key("TargetQuestRdUnit", id, n), 0);
        }
    } else if (id >= 0 && id < static_cast<int>(p->m_QuestInfos.size())) {
        // Has to be marked before the refill, since GetTaskFromList skips rows by this flag.
        p->m_QuestInfos[id] = 1;
        PlayerPrefs::SetInt(Key("Q", id, n), 1);
    }
    // Without this the badge would stay on for a quest already claimed. The badge itself changes
    // at the next UpdateTaskComplete.
    m_TempQuestCompete.erase(
        std::remove(m_TempQuestCompete.begin(), m_TempQuestCompete.end(), quest),
        m_TempQuestCompete.end());
    AddTaskToDoing(slot);
    return true;
}

std::shared_ptr<QuestInfo> QuestControl::AddTaskToDoing(int slot) {
    PlayerInfo* p = Player();
    if (!p || slot < 0 || slot >= kSlots) return nullptr;
    int linearOthers = 0;
    // Counts saved records, not live objects, because during loading the later slots have not been
    // built yet.
    for (int other = 0; other < kSlots; ++other)
        if (other != slot && p->GetQuestData(other).m_IsRandom == 0 &&
            p->GetQuestData(other).m_Id >= 0)
            ++linearOthers;
    const bool inEvent = IngameEventManager::m_Playing;
    // May advance m_countQuest, so it must be called just once per refill.
    const bool random = QuestRules::RefillIsRandom(linearOthers, m_countQuest, inEvent);
    std::shared_ptr<QuestInfo> quest;
    bool isRandom = random;
    if (!random) {
        quest = GetTaskFromList();
        if (!quest || quest->m_QuestId < 0) {
            quest = nullptr;
            isRandom = true;
        }
    }
    if (isRandom) {
        // SpawnRandomTask returns an object on each of its paths, so the result is used without a
        // null test. The slot's old record is still saved at this point, which makes a random
        // quest just claimed count as held and keeps it from being drawn again straight away.
        quest = SpawnRandomTask();
        // Clears progress left from an earlier round of the same id, which would otherwise count
        // towards the new target.
        p->SetRandomQuestProgress(quest->m_QuestId, BigNumber(0, 0));
        quest->m_BComplete = BigNumber(0, 0);
    }
    m_arrQuestDoing[slot] = quest;
    // Saved in the form LoadTaskDoing reads back. A fallback from linear to random is recorded as
    // random, so the id is looked up in the right table.
    QuestData record;
    record.m_IsRandom = isRandom ? 1 : 0;
    record.m_Type = quest->m_QuestType;
    record.m_Id = quest->m_QuestId;
    p->SetQuestData(slot, record);
    return quest;
}

std::shared_ptr<QuestInfo> QuestControl::GetTaskFromList() const {
    PlayerInfo* p = Player();
    if (!p) return nullptr;
    for (const auto& row : m_listQuestInfo) {
        if (!row || row->m_QuestType == QuestType::DEFAULT) continue;
        const int i = row->m_QuestId;
        if (i < 0) continue;
        bool held = false;
        // Looks at all slots, including the one being refilled, whose record still names its
        // previous quest.
        for (int slot = 0; slot < kSlots; ++slot) {
            const QuestData d = p->GetQuestData(slot);
            if (d.m_IsRandom == 0 && d.m_Id == i) held = true;
        }
        if (held) continue;
        if (i < static_cast<int>(p->m_QuestInfos.size()) && p->m_QuestInfos[i] == 1) continue;
        // Rows that name something the scene lacks could never complete.
        const bool needsRoom =
            row->m_QuestType == QuestType::UPGRADE || row->m_QuestType == QuestType::UNLOCK;
        if (needsRoom && !row->m_roomTarget) continue;
        if (row->m_roomTarget) {
            // A closed room is what an UNLOCK row waits for, so only the other kinds need it open.
            // An UNLOCK row whose room is already open is still taken and is complete at the next
            // update. Rows without a room skip both tests.
            if (row->m_QuestType != QuestType::UNLOCK && !row->m_roomTarget->m_isOpen) continue;
            if (row->m_QuestType == QuestType::UPGRADE && !row->m_upgradeObject) continue;
        }
        return row;
    }
    return nullptr;
}

std::vector<int> QuestControl::GetArrIdCanRd() const {
    PlayerInfo* p = Player();
    GameManager* gm = GameManager::Instance();
    std::vector<std::pair<int, int>> idLevels;
    if (!p) return {};
    const bool tutorial = gm && gm->m_onTutorial;
    for (int id = 0; id < kPlaceholderId; ++id) {
        const RandomRow& row = RowOf(id);
        bool candidate = true;
        // Serving customers, customer income and research need no room test, so these three ids
        // are candidates whenever there is a player.
        if (id != 0 && id != 1 && id != 6) {
            RoomBase* room = gm ? gm->GetRoom<RoomBase>(row.room) : nullptr;
            candidate = room && room->m_isOpen;
            // The loan, robber and intruder quests are held back during the tutorial, even if
            // their rooms are open.
            if (IsIncident(id) && tutorial) candidate = false;
        }
        if (candidate) idLevels.push_back({id, RandomLevel(*p, id)});
    }
    std::vector<int> out = QuestRules::OrderCandidates(idLevels);
    if (out.empty()) plat::Log::Info("orvak");
    return out;
}

std::shared_ptr<QuestInfo> QuestControl::SpawnRandomTask() const {
    PlayerInfo* p = Player();
    if (IngameEventManager::m_Playing || !p) return GenerateRandomInfo(kPlaceholderId);
    std::vector<int> held;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QuestData d = p->GetQuestData(slot);
        // Only random records matter here, since a linear record's id is a table position and
        // could equal a random id by chance.
        if (d.m_IsRandom == 1) held.push_back(d.m_Id);
    }
    // Candidates come lowest level first, so the first one not held is the least advanced quest
    // available.
    for (int id : GetArrIdCanRd())
        if (std::find(held.begin(), held.end(), id) == held.end()) return GenerateRandomInfo(id);
    // Every candidate is held already: the placeholder keeps the slot filled.
    return GenerateRandomInfo(kPlaceholderId);
}

std::shared_ptr<QuestInfo> QuestControl::GenerateRandomInfo(int id) const {
    auto q = std::make_shared<QuestInfo>();
    id = std::clamp(id, 0, kPlaceholderId);
    PlayerInfo* p = Player();
    GameManager* gm = GameManager::Instance();
    const int n = World();
    // The clamped world is used in the bounds and titles, while save keys use the unclamped scene
    // number n.
    const int w = std::clamp(n, 1, 4);
    const int a = p ? RandomLevel(*p, id) : 1;
    const RandomRow& row = RowOf(id);
    q->m_QuestId = id;
    q->m_BComplete = BigNumber(0, 0);
    // Reads the target stored for this id and scene, zero if there is none. Only income quests
    // make use of it; count quests overwrite it below.
    q->m_BTarget = BigNumber(PlayerPrefs::GetFloat(Key("TargetQuestRd", id, n), 0),
                             PlayerPrefs::GetInt(Key("TargetQuestRdUnit", id, n), 0));
    q->m_QuestReward = QuestReward::Reward_Light;
    q->m_QuestType = row.type;
    q->m_roomTarget =
        gm && row.room != ROOM_TYPE::DEFAULT ? gm->GetRoom<RoomBase>(row.room) : nullptr;
    // The reward grows with the level and is capped at the end of the method. The placeholder pays
    // nothing.
    q->m_valueClaim = id == kPlaceholderId ? 0 : a;
    // Stays negative for quests without a fixed count, which is how the code below tells the two
    // groups apart.
    long long count = -1;
    switch (id) {
        case 0:
            // Ten customers per level up to 100: level 3 asks for 30, level 12 for 100.
            count = std::min(10LL * a, 100LL);
            break;
        case 3:
        case 4:
        case 5:
            count = std::min(a, 3);
            break;
        case 6:
            count = std::min(a, 5);
            break;
        default:
            break;
    }
    if (count >= 0) {
        q->m_BTarget = BigNumber(static_cast<double>(count), 0);
        q->m_name = LocalizeManager::Text(row.text);
        plat::Utf8::ReplaceAll(q->m_name, "{0}", std::to_string(count));
    } else if (row.type == QuestType::INCOME) {
        // A target already stored is kept, so reloading does not move the goal as the room's
        // income grows.
        if (!(q->m_BTarget.number > 0)) {
            BigNumber x = p ? p->GetRoomIncome(row.room) : BigNumber(0, 0);
            x.Times(QuestRules::IncomeFactor(a));
            // Income times the factor is held between two bounds. For the vault at level 3 in
            // world 2, the lower bound is 50 * 3 * 2 = 300 at unit 1 and the upper is 1 * 2 = 2 at
            // unit 2 + 2 = 4.
            const BigNumber lower(static_cast<double>(row.lowK) * a * w, 1);
            const BigNumber upper(static_cast<double>(row.upK) * w, w + row.upUnit);
            if (!x.IsBiggerThan(lower)) x = lower;
            // Applied last, so the upper bound wins if the two should ever cross.
            if (x.IsBiggerThan(upper)) x = upper;
            q->m_BTarget = x;
        }
    }
    q->m_BTarget.FixNumber();
    // Floors after FixNumber, which may change the number and its unit, so that the value saved
    // and shown is the whole one.
    q->m_BTarget.number = std::floor(q->m_BTarget.number);
    // Written on each build, even though the method is const; this is what lets an income target
    // survive a reload.
    PlayerPrefs::SetFloat(Key("TargetQuestRd", id, n), static_cast<float>(q->m_BTarget.number));
    PlayerPrefs::SetInt(Key("TargetQuestRdUnit", id, n), q->m_BTarget.units);
    if (row.type == QuestType::INCOME) {
        q->m_name = LocalizeManager::Text(row.text);
        // The text is filled in only now, so that it shows the final rounded target.
        plat::Utf8::ReplaceAll(q->m_name, "{0}", BigNumber(q->m_BTarget).To3LengthString());
        plat::Utf8::ReplaceAll(
            q->m_name, "{1}",
            LocalizeManager::TitleInSentence(LocalizeManager::Text(TitleId(row.room, w))));
    }
    // From level 5 on the reward stays at 5: level 8 starts with 8 and pays 5.
    q->m_valueClaim = std::min(q->m_valueClaim, 5);
    return q;
}

}  // namespace mh
