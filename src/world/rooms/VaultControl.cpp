/*
 * Keeps the safe boxes of the vault: which are in use, which are free, when a rent ends, and what
 * a rented box pays at night. GetSafeBoxEmpty claims a box in memory at once, CloseBox saves it as
 * rented, and OnResetSafeBox frees it again; a claim that never reaches CloseBox has to go back
 * through ReleaseSafeBox. Each box loads its own state from the preferences, whereas the
 * controller restarts its income and box count from the base stats in GameAppear and is raised
 * again by ApplyLevel. The boxes read the shared income from the controller when the night's event
 * arrives.
 */
#include "rooms/VaultControl.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/FlyCoin.h"
#include "ui/GameAppearSteps.h"

namespace mh {
namespace {

constexpr float kDoorSeconds = 0.5f, kCoinScale = 0.3f, kCoinRise = 5.5f;

int Today() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->m_PlayerInfo ? gm->m_PlayerInfo->m_Day : 1;
}

// The box number and the world are both part of the key, so two boxes with the same m_id in one
// world would overwrite each other's state. That is why CheckScene reports a number used twice.
std::string BoxKey(const char* what, int box) {
    return SaveKeys::Key(what, box, VaultControl::WorldKey());
}

}  // namespace

// ---- SafeBox ----------------------------------------------------------------------------

void SafeBox::Start() {
    // Registering once keeps a repeated Start from adding a second CollectMoney listener, with
    // which one night could pay the same box twice.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::EndMoneyPrint, this, [this] { CollectMoney(); });
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
}

void SafeBox::GameAppear() {
    // The saved flag is the reverse of m_isEmpty: 1 stands for rented, so comparing with 0 turns
    // it round.
    m_isEmpty = plat::PlayerPrefs::GetInt(BoxKey("SaveEmpty", m_id)) == 0;
    if (m_isEmpty) {
        m_isExpired = false;
        OpenBox();
    } else {
        CheckExpired();
        if (m_door) plat::Tweens::LocalRotate(m_door, plat::Vec3(), kDoorSeconds);
    }
}

int SafeBox::EndDay() const {
    return plat::PlayerPrefs::GetInt(BoxKey("SaveDay", m_id));
}

void SafeBox::CloseBox() {
    m_isEmpty = false;
    m_isExpired = false;
    plat::PlayerPrefs::SetInt(BoxKey("SaveEmpty", m_id), 1);
    // A box closed on day 4 with m_saveDay 3 stores 7, and CheckExpired turns true once Today()
    // reaches 7.
    plat::PlayerPrefs::SetInt(BoxKey("SaveDay", m_id),
                              Today() + VaultControl::Instance()->m_saveDay);
    if (m_door) plat::Tweens::LocalRotate(m_door, plat::Vec3(), kDoorSeconds);
}

void SafeBox::OnResetSafeBox() {
    m_isEmpty = true;
    m_isExpired = false;
    plat::PlayerPrefs::SetInt(BoxKey("SaveEmpty", m_id), 0);
    // The end day must go back to 0 together with the flag, because ReleaseSafeBox takes 0 as the
    // sign that a box was claimed but not rented.
    plat::PlayerPrefs::SetInt(BoxKey("SaveDay", m_id), 0);
    OpenBox();
}

bool SafeBox::CheckExpired() {
    // A box taken but never closed has no end day: it counts as expired, so
    // the next return empties it rather than letting it pay for ever.
    m_isExpired = !m_isEmpty && Today() >= EndDay();
    return m_isExpired;
}

void SafeBox::OpenBox() {
    if (m_door)
        plat::Tweens::LocalRotate(m_door, plat::Vec3(0, plat::Random::Range(80.0f, 90.0f), 0),
                                  kDoorSeconds);
}

void SafeBox::CollectMoney() {
    VaultControl* vault = VaultControl::Instance();
    // Expiry is not tested: a box past its end day goes on paying until it is emptied. Boxes
    // hidden by ShowActiveBoxes stop at the activeInHierarchy test.
    if (m_isEmpty || !gameObject()->activeInHierarchy() || !vault->IsOpen()) return;
    BigNumber amount = vault->GetMoneyEarn(false);
    const plat::Vec3 at = transform()->position();
    if (plat::GameObject* coin = plat::ObjectPool::Spawn("CoinFly", at)) {
        // The scale is set on every spawn, since a pooled object can come back with what its last
        // use left on it.
        coin->transform()->SetLocalScale(plat::Vec3(kCoinScale, kCoinScale, kCoinScale));
        if (FlyCoin* f = coin->GetComponent<FlyCoin>())
            f->Fly(at + plat::Vec3::up() * kCoinRise, amount, TypeEarning::Income_ByVault);
    }
    ++vault->m_boxNightsPaid;
}

// ---- VaultControl -------------------------------------------------------------------------

VaultControl* VaultControl::Instance() {
    return plat::SceneSingleton<VaultControl>::GetOrCreate("VaultControl");
}

VaultControl* VaultControl::Find() {
    return plat::SceneSingleton<VaultControl>::Get();
}

void VaultControl::Awake() {
    JoinAsController(this, ControllerKind::VaultControl, GameAppearStep::VaultControl);
}

void VaultControl::Start() {
    LogSceneProblems(CheckScene(), *this);
}

void VaultControl::OnDestroy() {
    plat::SceneSingleton<VaultControl>::Withdraw(this);
}

std::vector<std::string> VaultControl::CheckScene() const {
    std::vector<std::string> problems;
    std::vector<int> ids;
    for (size_t i = 0; i < m_listSafeBox.size(); ++i) {
        const SafeBox* b = m_listSafeBox[i];
        if (!b) {
            problems.push_back("vault: safe box " + std::to_string(i) + " missing");
            continue;
        }
        if (!b->m_door) problems.push_back("vault: safe box " + std::to_string(i) + " has no door");
        if (std::find(ids.begin(), ids.end(), b->m_id) != ids.end())
            problems.push_back("vault: safe box number " + std::to_string(b->m_id) + " used twice");
        ids.push_back(b->m_id);
    }
    // A box cabin's levels reveal the boxes beyond the base stock, the next
    // box of the list each, so what a level shows is the box it puts in use.
    GameManager* gm = GameManager::Instance();
    // It is GameAppear that fills m_room, so the pointer may still be null here and the room is
    // then looked up.
    const Room* room = m_room ? m_room : gm ? gm->GetRoom<Room>(ROOM_TYPE::Vault) : nullptr;
    if (!room) return problems;
    for (const mh::UpgradeObject* o : room->m_ArrObjUpgrade) {
        if (!o || o->m_UpgradeName != UPGRADE_NAME::Vault_SlotCabin) continue;
        const int levels = static_cast<int>(o->m_listObjectInLevel.size());
        // With 12 boxes and 4 cabin levels, first is 8: entry 0 must show box 8 and entry 3 box
        // 11. More levels than boxes make first negative, which the loop reports as a mismatch.
        const int first = static_cast<int>(m_listSafeBox.size()) - levels;
        for (int k = 0; k < levels; ++k) {
            const auto& shown = o->m_listObjectInLevel[k].m_ListObjectLevel;
            const SafeBox* box = first + k >= 0 ? m_listSafeBox[first + k] : nullptr;
            if (shown.size() != 1 || !box || shown[0].get() != box->gameObject()) {
                // Levels start at 1, so entry 0 appears with the purchase that reaches level 2,
                // hence k + 2.
                problems.push_back("vault: box cabin level " + std::to_string(k + 2) +
                                   " does not reveal safe box " + std::to_string(first + k));
                break;
            }
        }
    }
    return problems;
}

int VaultControl::WorldKey() {
    GameManager* gm = GameManager::Instance();
    // An event in play is tested before the scene's id, so its boxes are stored apart from those
    // of the bank underneath.
    if (IngameEventManager::m_Playing) return 101;
    return gm ? gm->m_idScene : 1;
}

bool VaultControl::IsOpen() const {
    GameManager* gm = GameManager::Instance();
    Room* r = gm ? gm->GetRoom<Room>(ROOM_TYPE::Vault) : nullptr;
    return r && r->m_isOpen;
}

// Sets income and box count back to their base values, so bought levels must be applied after it;
// a later call would wipe what AddValue and AddSafeBox had added.
void VaultControl::GameAppear() {
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Vault) : nullptr;
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        m_income.m_base = p->GetBaseStats(BaseStats::BaseIncome_Vault);
        m_startSafeBoxActive = static_cast<int>(
            std::trunc(p->GetBaseStats(BaseStats::BaseSafeBoxActive).GetDoubleValue()));
    }
    m_income.m_cache = BigNumber();
    m_numSafeActive = m_startSafeBoxActive;
}

SafeBox* VaultControl::GetSafeBoxEmpty() {
    const int n = std::min<int>(m_numSafeActive, static_cast<int>(m_listSafeBox.size()));
    for (int i = 0; i < n; ++i) {
        SafeBox* b = m_listSafeBox[i];
        if (b && b->m_isEmpty && b->gameObject()->activeInHierarchy()) {
            // Claimed before the caller gets it, so a second evaluator asking before CloseBox
            // receives another box. Nothing is saved yet, and a reload finds the box free again.
            b->m_isEmpty = false;
            return b;
        }
    }
    return nullptr;
}

void VaultControl::ReleaseSafeBox(SafeBox* box) {
    if (box && box->EndDay() == 0) {
        box->m_isEmpty = true;
        box->m_isExpired = false;
    }
}

std::vector<SafeBox*> VaultControl::GetListSafeBoxExpired() {
    std::vector<SafeBox*> out;
    const int n = std::min<int>(m_numSafeActive, static_cast<int>(m_listSafeBox.size()));
    // CheckExpired comes last in the condition, so m_isExpired is refreshed just for the boxes in
    // use and shown.
    for (int i = 0; i < n; ++i)
        if (SafeBox* b = m_listSafeBox[i];
            b && b->gameObject()->activeInHierarchy() && b->CheckExpired())
            out.push_back(b);
    return out;
}

BigNumber VaultControl::GetMoneyEarn(bool isSet) {
    return m_income.Get(isSet, m_room);
}

void VaultControl::AddSafeBox() {
    if (m_numSafeActive < static_cast<int>(m_listSafeBox.size())) ++m_numSafeActive;
    ShowActiveBoxes();
}

void VaultControl::OnResetAllSafeBox() {
    for (SafeBox* b : m_listSafeBox)
        if (b) b->OnResetSafeBox();
}

void VaultControl::ShowActiveBoxes() {
    // Goes by the position in the list, not by m_id, so the order of m_listSafeBox decides which
    // box the next cabin level puts in use.
    for (int i = 0; i < static_cast<int>(m_listSafeBox.size()); ++i)
        if (SafeBox* b = m_listSafeBox[i]) b->gameObject()->SetActive(i < m_numSafeActive);
}

void VaultControl::AddValue(mh::UpgradeObject* obj, int index) {
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

void VaultControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (name == UPGRADE_NAME::Vault_SlotCabin) {
        AddSafeBox();
        return;
    }
    // Leaving level 2 adds entry 2 of the values; entry 0 is a placeholder, so level 0 adds
    // nothing.
    if (level > 0) AddValue(obj, level);
}

void VaultControl::RestoreLoaded(UPGRADE_NAME name, int /*level*/, mh::UpgradeObject* /*obj*/) {
    // The base stock shows even before the cabin's first level.
    if (name == UPGRADE_NAME::Vault_SlotCabin) ShowActiveBoxes();
}

std::vector<std::string> VaultControl::StatusValues(ROOM_TYPE) {
    return {GetMoneyEarn(true).To3LengthString()};
}

}  // namespace mh
