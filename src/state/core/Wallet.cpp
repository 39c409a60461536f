#include "core/Wallet.h"

#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/TimeControl.h"

namespace mh {

PlayerInfo* Wallet::Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

void Wallet::Change(const BigNumber& amount, TypeEarning kind) {
    if (PlayerInfo* p = Player()) p->SaveMoney(amount, kind);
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
    if (DoublesWithX2(kind) && TimeControl::Instance()->m_isX2Earning) credited.Times(2);
    return credited;
}

}  // namespace mh
