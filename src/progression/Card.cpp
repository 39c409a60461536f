/*
 * Holds the process-wide card catalogue and translates room types into card kinds. SetCards
 * replaces the vector that GetCard points into, so a Card pointer must not be kept across a
 * SetCards call.
 */
#include "progression/Card.h"

namespace mh {
namespace {
std::vector<Card>& Catalogue() {
    static std::vector<Card> cards;
    return cards;
}
}  // namespace

const Card* CardManager::GetCard(int id) {
    auto& cards = Catalogue();
    // Ids are positions counted from 1: id 1 is cards[0], while 0 or an id above the size gives
    // null. The list passed to SetCards must therefore be in id order without gaps.
    if (id < 1 || id > static_cast<int>(cards.size())) return nullptr;
    return &cards[id - 1];
}

void CardManager::SetCards(std::vector<Card> cards) {
    Catalogue() = std::move(cards);
}

CARD_ROOM CardManager::GetCardRoomByRoom(ROOM_TYPE type) {
    switch (type) {
        case ROOM_TYPE::MoneyPrint:
            return CARD_ROOM::MONEY_PRINT;
        case ROOM_TYPE::DaySecurity:
            return CARD_ROOM::DAY_SECURITY;
        case ROOM_TYPE::Customers:
            return CARD_ROOM::CUSTOMER;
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
        // Both oil rooms take the same kind of card.
        case ROOM_TYPE::OilRig:
        case ROOM_TYPE::OilComplex:
            return CARD_ROOM::RESOURCE;
        case ROOM_TYPE::Cruise:
            return CARD_ROOM::ENTERTAINMENT;
        // A type without a case above, DEFAULT included, is treated as a customer room.
        default:
            return CARD_ROOM::CUSTOMER;
    }
}

}  // namespace mh
