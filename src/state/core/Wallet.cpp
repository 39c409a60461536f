/*
 * Routes cash changes to the current player state, or into a process-wide queue while changes are
 * held. The queue outlives scenes, so a scene change has to call Discard, or both the flag and the
 * waiting changes carry over. The player is looked up at each use and never stored here.
 */
#include "core/Wallet.h"

#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"
#include "platform/Log.h"

namespace mh {
namespace {

struct HeldQueue {
    bool held = false;
    std::vector<std::pair<BigNumber, TypeEarning>> changes;
};

HeldQueue& Queue() {
    static HeldQueue queue;
    return queue;
}

}  // namespace

PlayerInfo* Wallet::Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

void Wallet::Change(const BigNumber& amount, TypeEarning kind) {
    // Checked before the player lookup, so a change is queued even while there is no player state.
    if (Queue().held) {
        Queue().changes.emplace_back(amount, kind);
        return;
    }
    if (PlayerInfo* p = Player()) p->SaveMoney(amount, kind);
}

void Wallet::Hold() {
    Queue().held = true;
}

void Wallet::Release() {
    HeldQueue& q = Queue();
    // Cleared before the loop, or Change would put every entry straight back into the queue.
    // Moving the list out also keeps the loop valid when a nested change appends to the queue; if
    // something calls Hold midway, the remaining entries are queued again.
    q.held = false;
    // Taken first: a change applied here may itself lead to another one.
    const auto changes = std::exchange(q.changes, {});
    for (const auto& [amount, kind] : changes) Change(amount, kind);
}

bool Wallet::Held() {
    return Queue().held;
}

int Wallet::Waiting() {
    return static_cast<int>(Queue().changes.size());
}

void Wallet::Discard() {
    HeldQueue& q = Queue();
    if (!q.changes.empty())
        plat::Log::Warning("cash changes held for a scene that went away: " +
                           std::to_string(q.changes.size()) + " dropped");
    // Resets the flag together with the list.
    q = {};
}

BigNumber Wallet::Cash() {
    PlayerInfo* p = Player();
    return p ? p->m_BTotalMoney : BigNumber(0, 0);
}

bool Wallet::DoublesWithX2(TypeEarning kind) {
    switch (kind) {
        case TypeEarning::Income_ByRoom:
        case TypeEarning::Income_ByMoneyPrint:
        case TypeEarning::Income_ByCustomer:
        case TypeEarning::Income_ByFileAssessment:
        case TypeEarning::Income_ByObjectEvaluation:
        case TypeEarning::Income_ByVault:
        case TypeEarning::Income_ByMoneyLaundry:
        case TypeEarning::Income_ByOilRig:
        case TypeEarning::Income_ByOilComplex:
        case TypeEarning::Income_ByCruise:
            return true;
        default:
            return false;
    }
}

BigNumber Wallet::Credited(const BigNumber& amount, TypeEarning kind) {
    BigNumber credited = amount;
    // The kind is tested first, so TimeControl is only touched for kinds that double; for those
    // its instance must exist. An amount of 50 is credited as 100.
    if (DoublesWithX2(kind) && TimeControl::Instance()->m_isX2Earning) credited.Times(2);
    return credited;
}

}  // namespace mh
