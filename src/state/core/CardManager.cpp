#include "core/CardManager.h"

#include "platform/SceneSingleton.h"

namespace mh {
namespace {}  // namespace

CardManager* CardManager::Instance() {
    return plat::SceneSingleton<CardManager>::Get();
}

void CardManager::Awake() {
    plat::SceneSingleton<CardManager>::Publish(this, this);
}

void CardManager::OnDestroy() {
    plat::SceneSingleton<CardManager>::Withdraw(this);
}

void CardManager::Start() {
    m_RefillFreeChest.Load();
}

void CardManager::Update() {
    m_RefillFreeChest.Update();
}

const Card* CardManager::GetCard(int id) const {
    if (id < 1 || id > static_cast<int>(m_Cards.size())) return nullptr;
    return &m_Cards[static_cast<size_t>(id - 1)];
}

CARD_ROOM CardManager::GetCardRoomByRoom(ROOM_TYPE type) {
    switch (type) {
        case ROOM_TYPE::MoneyPrint:
            return CARD_ROOM::MONEY_PRINT;
        case ROOM_TYPE::DaySecurity:
            return CARD_ROOM::DAY_SECURITY;
        case ROOM_TYPE::VIPLoan:
            return CARD_ROOM::VIP_LOAN;
        case ROOM_TYPE::NightSecurity:
            return CARD_ROOM::NIGHT_SECURITY;
        case ROOM_TYPE::Intern:
            return CARD_ROOM::INTERN;
        case ROOM_TYPE::Vault:
            return CARD_ROOM::VAULT;
        case ROOM_TYPE::FileAssessment:
            return CARD_ROOM::FILE_ASSESSMENT;
        case ROOM_TYPE::ObjectEvaluation:
            return CARD_ROOM::OBJECT_EVALUATION;
        case ROOM_TYPE::ParkingLot:
            return CARD_ROOM::PARKING;
        case ROOM_TYPE::MoneyLaundry:
            return CARD_ROOM::MONEY_LAUNDRY;
        case ROOM_TYPE::OilRig:
        case ROOM_TYPE::OilComplex:
            return CARD_ROOM::RESOURCE;
        case ROOM_TYPE::Cruise:
            return CARD_ROOM::ENTERTAINMENT;
        default:  // Customers, DEFAULT and values outside the enumeration
            return CARD_ROOM::CUSTOMER;
    }
}

int CardManager::GetBaseIncomeByRarity(CARD_RARITY rarity) {
    switch (rarity) {
        case CARD_RARITY::RARE:
            return 20;
        case CARD_RARITY::EPIC:
            return 50;
        case CARD_RARITY::LEGEND:
            return 100;
        default:
            return 5;
    }
}

int CardManager::GetNextRankRequiredCard(int rank) {
    if (rank == 1) return 1;
    if (rank == 2) return 2;
    if (rank == 3) return 5;
    if (rank == 4) return 10;
    if (rank >= 5 && rank <= 19) return 20;
    if (rank == 20 || rank == 21) return 100000;
    return 0;
}

}  // namespace mh
