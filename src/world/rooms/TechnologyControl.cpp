/*
 * Loads the research tree, prices its nodes, runs one timed research at a time and turns node
 * levels into a table of bonus fractions. The table file and the saved levels fill
 * m_arrResearchInfoList, which OnUpdateValue condenses into m_arrValueTech. A timed research
 * passes from OnStartReseach through the clock check in Update to OnCompleteReSeach, but its level
 * rises only in OnClaimTechReseached; a finishing skip runs those last two steps in one call.
 * Diamond and event levels bypass the timer and go straight to RaiseLevel. After a level change
 * OnUpdateValue must run, or the bonuses keep their old values.
 */
#include "rooms/TechnologyControl.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/EventManager.h"
#include "core/FileManagers.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/SaveIO.h"
#include "platform/SceneSingleton.h"
#include "platform/WallClock.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomPopups.h"
#include "rooms/RoomRecords.h"
#include "ui/GameAppearSteps.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

constexpr std::int64_t kMinuteMs = 60'000;

std::int64_t Now() {
    return plat::WallClock::UtcNowMs();
}

bool InEvent() {
    return IngameEventManager::m_Playing;
}

// Null without a game manager, which the room rule then treats like a world that lacks the room.
Room* RoomOf(ROOM_TYPE type) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetRoom<Room>(type) : nullptr;
}

}  // namespace

TechnologyControl* TechnologyControl::Instance() {
    return plat::SceneSingleton<TechnologyControl>::Get();
}

float TechnologyControl::GetValueTech(RESEARCH_NAME name) {
    TechnologyControl* tech = Instance();
    return tech ? tech->ValueOfTech(name) : 0;
}

float TechnologyControl::ValueOfTech(RESEARCH_NAME name) const {
    const int i = ToInt(name);
    return i >= 0 && i < static_cast<int>(m_arrValueTech.size()) ? m_arrValueTech[i] : 0;
}

void TechnologyControl::Awake() {
    plat::SceneSingleton<TechnologyControl>::Publish(this, this);
    plat::SceneSingleton<IResearchBonuses>::Publish(this, this);
    plat::SceneSingleton<IResearchSkipReward>::Publish(this, this);
    // Start of play reaches the tree in its place among the controllers'
    // steps, before the bus announces "GameAppear", so the prices the locks
    // build then see the bonuses. Should the step be replaced, the bus (or
    // the first lock) still loads it.
    GameAppearSteps::Set(GameAppearStep::TechnologyControl, [] { EnsureLoaded(); });
    // Both routes may fire: m_loaded makes the second call do nothing.
    EventManager::StartListening(GameEvents::GameAppear, this, [] { EnsureLoaded(); });
}

void TechnologyControl::Start() {
    // A notice object already set is kept; the HUD's own is only the fallback.
    if (!m_objNoti)
        if (UIManager* ui = UIManager::Instance()) m_objNoti = ui->m_NotiTech;
    EventManager::StartListening(GameEvents::UpdateTextLight, this, [this] { CheckCanResearch(); });
}

void TechnologyControl::OnDestroy() {
    plat::SceneSingleton<TechnologyControl>::Withdraw(this);
}

// ---- loading ----------------------------------------------------------------------------------

void TechnologyControl::GameAppear() {
    // Set before the loading itself, so a nested EnsureLoaded returns instead of loading twice.
    m_loaded = true;
    // Cleared first because CheckCanResearch returns early while a research runs; OnStartLoadInfo
    // sets it again when a saved one is found.
    m_isReseach = false;
    SetNotice(false);
    OnStartLoadInfo();
    CheckCanResearch();
}

void TechnologyControl::EnsureLoaded() {
    if (TechnologyControl* tech = Instance(); tech && !tech->m_loaded) tech->GameAppear();
}

void TechnologyControl::LoadResearchInfoFromFile() {
    // The whole list is replaced, so node pointers taken before this call no longer hold.
    // OnStartLoadInfo drops m_curtechReseach for that reason and finds it again by id.
    m_arrResearchInfoList = FileManagers::GetResearchInfoFromCsv(
        InEvent() ? FileManagers::GetPath("Technology") : std::string("Technology"));
}

void TechnologyControl::OnStartLoadInfo() {
    LoadResearchInfoFromFile();
    RoomRecords& records = RoomRecords::Get();
    // An event tree has no timed research. The bank's running one stays untouched in the records
    // and is picked up by the next load outside the event.
    m_curIdReseach = InEvent() ? -1 : records.GetTechUpgrading();
    m_curtechReseach = nullptr;
    for (ResearchInfoList& column : m_arrResearchInfoList) {
        auto& nodes = column.ResearchInfos;
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            ResearchInfo& node = nodes[i];
            // The node above in the same column is the parent: ids 3, 7, 9 from the top get
            // parents -1, 3, 7. CheckCanUpgrade reads -1 as "needs no parent".
            node.m_idParent = i == 0 ? -1 : nodes[i - 1].m_id;
            node.m_CurLevel =
                InEvent() ? records.GetEventTechLevel(node.m_id) : records.GetTechLevel(node.m_id);
            // A level the table cannot have would scale every bonus past its
            // curve, and taking it as the last level would make research free.
            node.m_CurLevel = SaveIO::RefuseStored(
                "research level of " + std::to_string(node.m_id), node.m_CurLevel, 0, 0,
                node.m_maxLevel >= 0 ? node.m_maxLevel : std::numeric_limits<int>::max());
            node.m_Icon = GetIcon(node.m_reseachName);
            // Points into the column's own vector, so it holds only while the list is neither
            // reloaded nor resized.
            if (node.m_id == m_curIdReseach) m_curtechReseach = &node;
        }
    }
    if (!InEvent()) m_timeCountUpdate = records.ReadTimestamp("TechUpgradingTime", Now());
    // The end may already have passed while the game was closed; the first Update then completes
    // the research.
    if (m_curIdReseach >= 0) m_isReseach = true;
    OnUpdateValue();
}

void TechnologyControl::OnUpdateValue() {
    // Zeroed first, so a bonus whose node is absent from the current tree reads 0 and not the
    // value of the tree loaded before.
    m_arrValueTech.assign(kBonusCount, 0.0f);
    for (const ResearchInfoList& column : m_arrResearchInfoList)
        for (const ResearchInfo& node : column.ResearchInfos) {
            // Names outside the table are skipped, not stored. Within it, base 5 and 2 per level
            // at level 3 give (5 + 2 × 3) / 100 = 0.11.
            int i = ToInt(node.m_reseachName);
            if (i >= 0 && i < kBonusCount)
                m_arrValueTech[i] = (node.m_baseValue + node.m_valuePerLv * node.m_CurLevel) / 100;
        }
    // A research level moved some room's bonus: every cached income must see it.
    RoomIncome::InvalidateAll();
}

// ---- prices and rules -------------------------------------------------------------------------

float TechnologyControl::GetTotalValue(RESEARCH_NAME name) const {
    for (const ResearchInfoList& column : m_arrResearchInfoList)
        for (const ResearchInfo& node : column.ResearchInfos)
            if (node.m_reseachName == name)
                return node.m_baseValue + node.m_valuePerLv * node.m_CurLevel;
    return 0;
}

float TechnologyControl::GetPrice(const ResearchInfo* node, bool isVip) const {
    if (!node) return 0;
    const float L = static_cast<float>(node->m_CurLevel);
    // Diamond prices leave here, before the quadratic term, the discount and the rounding.
    if (isVip) return node->m_baseCost + node->m_costIncrease * L;
    // Both roundings are to the nearest whole number, halves to even (the
    // default rounding mode), in single precision.
    float q = std::nearbyint(0.1f * L * L);
    // With base 100, increase 20, level 5 and a 10 % discount: q is 2.5 rounded to the even 2, the
    // sum is 100 + 100 + 2 = 202, and 202 × 0.9 = 181.8 becomes 182.
    float p = (node->m_baseCost + node->m_costIncrease * L + q) *
              (1.0f - GetValueTech(RESEARCH_NAME::Decrease_PriceTech));
    return std::nearbyint(p);
}

float TechnologyControl::GetTime(const ResearchInfo* node) const {
    if (!node) return 0;
    // Uses the level already reached, so the first level takes the base time alone. Base 30 and
    // increase 15 at level 2 give 60 minutes.
    return node->m_baseTime + node->m_timeIncrease * static_cast<float>(node->m_CurLevel);
}

bool TechnologyControl::IsReseachMax(const ResearchInfo* node) const {
    // A negative m_maxLevel means no cap, so such a node is never at its maximum.
    return node && node->m_maxLevel >= 0 && node->m_CurLevel >= node->m_maxLevel;
}

bool TechnologyControl::CheckCanUpgrade(const ResearchInfo* node) const {
    if (!node) return false;
    if (node->m_idParent >= 0) {
        // A parent id that matches no node refuses the upgrade, just like a parent still at level
        // 0.
        const ResearchInfo* parent = FindNode(node->m_idParent);
        if (!parent || parent->m_CurLevel <= 0) return false;
    }
    if (node->m_maxLevel >= 0 && node->m_CurLevel >= node->m_maxLevel) return false;
    return CheckCanResearchByRoom(node);
}

bool TechnologyControl::CheckCanResearchByRoom(const ResearchInfo* node) const {
    if (!node) return false;
    const int world = RoomRecords::World();
    // A room found in this world decides alone; the other worlds are asked only when there is
    // none.
    if (Room* room = GetRoomReferences(node->m_reseachName)) {
        if (InEvent()) return room->m_isOpen;
        if (room->m_isOpen) return true;
        if (world == 1) return false;
        // Worlds 2 to 4 refuse only their own signature room while it is closed.
        ROOM_TYPE t = room->m_type;
        // In world 2 a closed vault still lets its research through, while a closed laundry blocks
        // it.
        return !((world == 2 && t == ROOM_TYPE::MoneyLaundry) ||
                 (world == 3 && t == ROOM_TYPE::OilRig) || (world == 4 && t == ROOM_TYPE::Cruise));
    }
    ROOM_TYPE kind = GetRoomType(node->m_reseachName);
    // Customers is also GetRoomType's answer for names without a kind of their own, so there is
    // nothing to look up and the research is refused.
    if (kind == ROOM_TYPE::Customers) return false;
    // One nonzero unlock record in another world is enough. From world 2, worlds 1 and 3 are
    // asked; world 4 is not consulted from anywhere.
    for (int w = 1; w <= 3; ++w)
        if (w != world && RoomRecords::Get().GetRoomUnlocked(kind, w, 0) != 0) return true;
    return false;
}

Room* TechnologyControl::GetRoomReferences(RESEARCH_NAME name) {
    using R = RESEARCH_NAME;
    switch (name) {
        case R::Increase_Income_MoneyPrint:
        case R::Increase_Truck_Speed:
        case R::Increase_Speed_MoneyPrint:
            return RoomOf(ROOM_TYPE::MoneyPrint);
        case R::Increase_Income_VipLoan:
        case R::Decrease_LoanTime:
            return RoomOf(ROOM_TYPE::VIPLoan);
        case R::Increase_Income_SafeKeeping:
            return RoomOf(ROOM_TYPE::Vault);
        case R::Increase_Income_FileAssessment:
            return RoomOf(ROOM_TYPE::FileAssessment);
        case R::Increase_Income_ObjectEvaluation:
            return RoomOf(ROOM_TYPE::ObjectEvaluation);
        case R::Increase_Income_MoneyLaundry:
            return RoomOf(ROOM_TYPE::MoneyLaundry);
        case R::Increase_Income_Resource_Exploitation:
            // The rig wins when both exist; the oil complex stands in for a world without one.
            if (Room* rig = RoomOf(ROOM_TYPE::OilRig)) return rig;
            return RoomOf(ROOM_TYPE::OilComplex);
        case R::Increase_Income_Entertainment:
            return RoomOf(ROOM_TYPE::Cruise);
        case R::Increase_Income_Security:
            return RoomOf(ROOM_TYPE::DaySecurity);
        // These bonuses belong to no single income room, so they hang on the Customers room being
        // open.
        case R::Increase_Income_Office:
        case R::Increase_CustommerSpeed:
        case R::Increase_EmployeesSpeed:
        case R::Increase_NumberCustomers:
        case R::Increase_MoneyAds:
        case R::Increase_Customers_Serving_Speed:
        case R::Increase_Offline_Time_Limit:
        case R::Increase_Customers_Special_Rate:
        case R::Increase_Income_Tree:
        case R::Decrease_Cost_Tree:
            return RoomOf(ROOM_TYPE::Customers);
        default:  // Default, the global bonuses 17 to 21 and 24, values past the table
            return nullptr;
    }
}

ROOM_TYPE TechnologyControl::GetRoomType(RESEARCH_NAME name) {
    using R = RESEARCH_NAME;
    switch (name) {
        case R::Increase_Income_MoneyPrint:
        case R::Increase_Truck_Speed:
            return ROOM_TYPE::MoneyPrint;
        case R::Increase_Income_VipLoan:
        case R::Decrease_LoanTime:
            return ROOM_TYPE::VIPLoan;
        case R::Increase_Income_SafeKeeping:
            return ROOM_TYPE::Vault;
        case R::Increase_Income_FileAssessment:
            return ROOM_TYPE::FileAssessment;
        case R::Increase_Income_ObjectEvaluation:
            return ROOM_TYPE::ObjectEvaluation;
        case R::Increase_Income_MoneyLaundry:
            return ROOM_TYPE::MoneyLaundry;
        // Only the rig is looked up in other worlds; GetRoomReferences alone knows the oil
        // complex.
        case R::Increase_Income_Resource_Exploitation:
            return ROOM_TYPE::OilRig;
        case R::Increase_Income_Entertainment:
            return ROOM_TYPE::Cruise;
        default:
            return ROOM_TYPE::Customers;
    }
}

ResearchInfo* TechnologyControl::GetIDCanResearch() {
    // The light on hand, the event's own inside an event (as the notice).
    int bestPrice = RoomRecords::Get().TotalLight();
    // Starting bound for the level: a node above 1000 would not be picked.
    int bestLevel = 1000;
    ResearchInfo* pick = nullptr;
    for (int c = static_cast<int>(m_arrResearchInfoList.size()) - 1; c >= 0; --c)
        for (ResearchInfo& node : m_arrResearchInfoList[c].ResearchInfos) {
            float price = GetPrice(&node, false);
            // Each pick tightens both bounds, so a later node must be no dearer and no higher in
            // level. After a pick at price 300 and level 2, one at 200 and level 3 is passed over,
            // while an equal one replaces it. The outcome therefore depends on the visiting order:
            // last column first, top node first.
            if (CheckCanUpgrade(&node) && price <= static_cast<float>(bestPrice) &&
                node.m_CurLevel <= bestLevel) {
                pick = &node;
                // GetPrice has already rounded to a whole number, so the cast drops nothing.
                bestPrice = static_cast<int>(price);
                bestLevel = node.m_CurLevel;
            }
        }
    return pick;
}

void TechnologyControl::CheckCanResearch() {
    // While a research runs or waits for its claim the notice belongs to it: OnCompleteReSeach
    // switched it on, and a light update must not switch it off.
    if (m_isReseach || m_isCompleteReseach) return;
    const float light = static_cast<float>(RoomRecords::Get().TotalLight());
    bool can = false;
    // One affordable node settles it: the break ends the inner loop and the test on can ends the
    // outer one.
    for (int c = static_cast<int>(m_arrResearchInfoList.size()) - 1; c >= 0 && !can; --c)
        for (const ResearchInfo& node : m_arrResearchInfoList[c].ResearchInfos)
            if (CheckCanUpgrade(&node) && GetPrice(&node, false) <= light) {
                can = true;
                break;
            }
    SetNotice(can);
}

void TechnologyControl::SetNotice(bool show) {
    // Kept apart from the HUD object, so IsNoticeShown answers even when there is none.
    m_notiShown = show;
    if (plat::GameObject* noti = m_objNoti.get()) noti->SetActive(show);
}

// ---- timed research ---------------------------------------------------------------------------

void TechnologyControl::OnStartReseach(ResearchInfo* node) {
    if (!node) return;
    ++m_countStarted;
    SetNotice(false);
    m_isReseach = true;
    m_isCompleteReseach = false;
    m_curIdReseach = node->m_id;
    m_curtechReseach = node;
    // GetTime is in minutes: 1.5 becomes 90,000 ms. Storing the absolute end, not a countdown,
    // lets time spent outside the game count.
    m_timeCountUpdate = Now() + static_cast<std::int64_t>(std::llround(GetTime(node) * kMinuteMs));
    RoomRecords::Get().WriteTimestamp("TechUpgradingTime", m_timeCountUpdate);
    // The end and the id are saved together, as OnStartLoadInfo needs both to resume the research.
    RoomRecords::Get().SetTechUpgrading(m_curIdReseach);
}

void TechnologyControl::Update() {
    if (!m_isReseach) return;
    m_delaTimeRemaining = m_timeCountUpdate - Now();
    // Runs once per research, because OnCompleteReSeach clears m_isReseach and the next frame
    // returns at the top.
    if (m_delaTimeRemaining <= 0) {
        OnCompleteReSeach();
        return;
    }
    m_strTimer = FormatRemaining(m_delaTimeRemaining);
}

std::string TechnologyControl::FormatRemaining(std::int64_t ms) {
    // Part seconds are dropped and negative times show as zero. 3,725,999 ms gives 3725 s, shown
    // as 1:02:05.
    std::int64_t total = ms > 0 ? ms / 1000 : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return buf;
}

void TechnologyControl::OnCompleteReSeach() {
    SetNotice(true);
    // The level, m_curIdReseach and the saved id stay as they are until the claim. After a reload
    // in between, the research counts as running again and completes anew in Update.
    m_isReseach = false;
    m_isCompleteReseach = true;
    EventManager::TriggerEvent(GameEvents::CompleteReseach);
}

void TechnologyControl::RaiseLevel(int id, bool eventRecords) {
    RoomRecords& records = RoomRecords::Get();
    for (ResearchInfoList& column : m_arrResearchInfoList)
        for (ResearchInfo& node : column.ResearchInfos)
            if (node.m_id == id) {
                // Raises without testing the cap, which is CheckCanUpgrade's part. The new level
                // is saved at once, to the event's records or the bank's.
                ++node.m_CurLevel;
                if (eventRecords)
                    records.SetEventTechLevel(id, node.m_CurLevel);
                else
                    records.SetTechLevel(id, node.m_CurLevel);
            }
}

void TechnologyControl::OnClaimTechReseached() {
    // The id is -1 after a claim, so claiming twice raises the level once.
    if (m_curIdReseach < 0) return;
    ++m_countClaimed;
    SetNotice(false);
    m_isReseach = false;
    m_isCompleteReseach = false;
    // Must come before the id is reset below, since the id selects the node.
    RaiseLevel(m_curIdReseach, false);
    m_curtechReseach = nullptr;
    m_curIdReseach = -1;
    // Without this a reload would find the claimed node again and resume it.
    RoomRecords::Get().SetTechUpgrading(-1);
    RoomRecords::Get().AddRandomQuestProgress(QuestRandomId::TechReseach, BigNumber(1, 0));
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    OnUpdateValue();
    // Works only now that both flags are cleared, and comes after OnUpdateValue so that prices use
    // the new discount.
    CheckCanResearch();
}

void TechnologyControl::OnClaimTechVip(ResearchInfo* node) {
    if (!node) return;
    // Saved with the bank's levels. The timed research is left alone, so one may keep running
    // meanwhile.
    RaiseLevel(node->m_id, false);
    OnUpdateValue();
    RoomRecords::Get().AddRandomQuestProgress(QuestRandomId::TechReseach, BigNumber(1, 0));
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
    EventManager::TriggerEvent(GameEvents::UpgradeTechVip);
}

void TechnologyControl::OnClaimTechEvent(ResearchInfo* node) {
    if (!node) return;
    // Goes to the event's own records, and adds no quest progress, unlike the other two claims.
    RaiseLevel(node->m_id, true);
    OnUpdateValue();
}

void TechnologyControl::WriteEnd(bool alsoStart) {
    RoomRecords::Get().WriteTimestamp("unbiasedTimer", m_timeCountUpdate);
    if (alsoStart) RoomRecords::Get().WriteTimestamp("TechUpgradingTime", m_timeCountUpdate);
}

void TechnologyControl::OnSkipReseach(bool isFinish, int second, bool autoClaim) {
    if (m_curIdReseach < 0) return;
    // Widened before multiplying: as a 32-bit int the product would overflow above 2,147,483
    // seconds.
    const std::int64_t skipMs = static_cast<std::int64_t>(second) * 1000;
    if (!isFinish) {
        std::int64_t remaining = m_timeCountUpdate - Now();
        // With 100 s left and a 300 s skip, autoClaim finishes and claims here. Without it the end
        // moves 200 s into the past, and the next Update completes the research but leaves the
        // claim to the player.
        if (!(autoClaim && remaining <= skipMs)) {
            ++m_countSkipped;
            m_timeCountUpdate -= skipMs;
            // Also the start-of-play key: a reload must keep the skip.
            WriteEnd(true);
            return;
        }
    }
    ++m_countSkipped;
    // Copied because the claim below resets m_curIdReseach to -1, and the popup still needs the
    // id.
    const int id = m_curIdReseach;
    // Called before the claim so that CompleteReseach is announced as for a research that ran its
    // full time; the claim then clears the waiting flag.
    OnCompleteReSeach();
    m_timeCountUpdate = Now();
    // Claimed here, not through the research popup: its panel may never
    // have been built (an ad reward with the popup closed), or show another node.
    OnClaimTechReseached();
    if (IResearchPopup* popup = IResearchPopup::Find()) popup->OnResearchClaimed(id);
    // The start-of-play key can stay as it is: the claim has saved -1 as the running node, so a
    // reload does not use that end.
    WriteEnd(false);
}

void TechnologyControl::OnApplicationPause(bool paused) {
    if (paused) {
        RoomRecords::Get().WriteTimestamp("unbiasedTimer", m_timeCountUpdate);
    } else {
        // Replaces the end in memory with the stored one. A skip granted during the pause survives
        // because WriteEnd writes this same key.
        m_timeCountUpdate = RoomRecords::Get().ReadTimestamp("unbiasedTimer", Now());
    }
}

void TechnologyControl::OnApplicationQuit() {
    RoomRecords::Get().WriteTimestamp("unbiasedTimer", m_timeCountUpdate);
}

// ---- lookups ----------------------------------------------------------------------------------

ResearchInfo* TechnologyControl::FindNode(int id) {
    for (ResearchInfoList& column : m_arrResearchInfoList)
        for (ResearchInfo& node : column.ResearchInfos)
            if (node.m_id == id) return &node;
    return nullptr;
}

const ResearchInfo* TechnologyControl::FindNode(int id) const {
    // The cast only shares the search; the non-const version changes nothing, and the result is
    // const again.
    return const_cast<TechnologyControl*>(this)->FindNode(id);
}

ResearchInfo* TechnologyControl::GetTechReseach(int id) {
    if (ResearchInfo* node = FindNode(id)) return node;
    // Emptied on each miss, so nothing written into it by an earlier caller shows up. Every miss
    // returns this same object, so a pointer from a previous miss sees the reset too.
    m_emptyNode = ResearchInfo{};
    return &m_emptyNode;
}

std::string TechnologyControl::GetIcon(RESEARCH_NAME name) const {
    // The first entry for the name wins; a name without one gets an empty string.
    for (const ResearchSpriteList& s : m_listSpriteTech)
        if (s.m_researchName == name) return s.m_sprite;
    return "";
}

}  // namespace mh
