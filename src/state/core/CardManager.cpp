/*
 * Reads and checks the manager card catalogue, answers lookups in it, and holds the fixed tables
 * and texts for cards, rooms and abilities. Start loads the catalogue file when no cards are set
 * yet, and a catalogue is taken over only after it has passed its checks in full, with each card
 * at index id - 1. The lookups lean on that order and return a fallback for an index out of range.
 * Ownership is not kept here: the must-have queries and the badges ask the PlayerInfo held by
 * GameManager. Each Update advances the free chest refill and then hands fresh badges to the game
 * screen.
 */
#include "core/CardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/EnumUtil.h"
#include "core/FileManagers.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/GlobalConfig.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneSingleton.h"

namespace mh {
namespace {

// Fixed texts returned for enumeration values without a case; they do not go through
// LocalizeManager.
constexpr std::string_view kUnexpectedRarity = "unexpected rarity";
constexpr std::string_view kUnexpectedAbility = "unexpected ability!";

// Bounds-checked read that returns a copy, so a temporary fallback is fine to pass. A list the
// catalogue left out is empty and gives the fallback for every index.
template <typename List>
auto AtOr(const List& list, int index, typename List::value_type fallback) {
    if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
    return list[static_cast<size_t>(index)];
}

// Reads an enumeration member by name: `where` names the place for the message.
template <typename E>
bool ReadEnum(const plat::Json& j, E& out, const std::string& where, std::string& error) {
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!j.is_string() || !EnumUtil::TryParse(j.get<std::string>(), out)) {
        error = where + ": expected a member name of " + EnumTableOf(E{}).TypeName() + ", got " +
                j.dump();
        return false;
    }
    return true;
}

// A missing member is accepted and leaves `out` empty, while a member of the wrong type or one bad
// entry fails the whole catalogue. Entry order is kept, as the sprite getters use it as the index.
bool ReadStrings(const plat::Json& doc, const char* name, std::vector<std::string>& out,
                 std::string& error) {
    out.clear();
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        error = std::string(name) + ": expected a list of icon names";
        return false;
    }
    for (const auto& s : *it) {
        if (!s.is_string()) {
            error = std::string(name) + ": expected a list of icon names, got " + s.dump();
            return false;
        }
        out.push_back(s.get<std::string>());
    }
    return true;
}

// Fills `c` from one catalogue entry. The id in the text must equal the entry's position plus one,
// since GetCard later finds a card by position alone. On failure `c` may be half filled, so the
// caller must drop it.
bool ReadCard(const plat::Json& j, int expectedId, Card& c, std::string& error) {
    const std::string where = "card " + std::to_string(expectedId);
    if (!j.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    auto id = j.find("m_Id");
    if (id == j.end() || !id->is_number_integer() || id->get<int>() != expectedId) {
        error = where + ": m_Id must be " + std::to_string(expectedId) +
                " (cards are listed by id, from 1)";
        return false;
    }
    c.m_Id = expectedId;
    // Name and description are optional: a missing or non-text value is passed over without an
    // error.
    if (auto n = j.find("m_CardName"); n != j.end() && n->is_string()) c.m_CardName = *n;
    if (auto d = j.find("m_Description"); d != j.end() && d->is_string()) c.m_Description = *d;
    // A missing member becomes a JSON null, which ReadEnum rejects, so rarity and room are both
    // required.
    if (!ReadEnum(j.value("m_CardRarity", plat::Json()), c.m_CardRarity, where + ".m_CardRarity",
                  error) ||
        !ReadEnum(j.value("m_Room", plat::Json()), c.m_Room, where + ".m_Room", error))
        return false;
    // The two lists are parallel: stat i belongs to ability i, hence the equal length test.
    // Leaving both out is valid and gives a card without abilities.
    const plat::Json abilities = j.value("m_Abilities", plat::Json::array());
    const plat::Json stats = j.value("m_AbilityStats", plat::Json::array());
    if (!abilities.is_array() || !stats.is_array() || abilities.size() != stats.size()) {
        error = where + ": m_Abilities and m_AbilityStats must be lists of the same length";
        return false;
    }
    c.m_Abilities.clear();
    c.m_AbilityStats.clear();
    for (size_t i = 0; i < abilities.size(); ++i) {
        CARD_ABILITY a{};
        if (!ReadEnum(abilities[i], a, where + ".m_Abilities", error)) return false;
        if (!stats[i].is_number()) {
            error = where + ".m_AbilityStats: expected numbers, got " + stats[i].dump();
            return false;
        }
        c.m_Abilities.push_back(a);
        c.m_AbilityStats.push_back(stats[i].get<double>());
    }
    return true;
}

// Same contract as ReadStrings, for card ids: missing means empty, one bad entry fails. The order
// is kept because GetMustHaveCard offers the first locked id of the list; repeated ids are
// accepted.
bool ReadIds(const plat::Json& doc, const char* name, std::vector<int>& out, std::string& error) {
    out.clear();
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        error = std::string(name) + ": expected a list of card ids";
        return false;
    }
    for (const auto& v : *it) {
        if (!v.is_number_integer() || v.get<int>() < 1 ||
            v.get<int>() > GlobalConfig::MAX_CARD_ID) {
            error = std::string(name) + ": " + v.dump() + " is not a card id (1 to " +
                    std::to_string(GlobalConfig::MAX_CARD_ID) + ")";
            return false;
        }
        out.push_back(v.get<int>());
    }
    return true;
}

// The current player, or null while there is no GameManager or it has no player yet; callers must
// test for it.
PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

}  // namespace

CardManager* CardManager::Instance() {
    return plat::SceneSingleton<CardManager>::Get();
}

void CardManager::Awake() {
    plat::SceneSingleton<CardManager>::Publish(this, this);
    // Only an object without a parent is asked to survive scene changes.
    if (!transform()->parent()) plat::Engine::Get().DontDestroyOnLoad(gameObject());
}

void CardManager::OnDestroy() {
    plat::SceneSingleton<CardManager>::Withdraw(this);
}

void CardManager::Start() {
    // A catalogue set in code before the start (a test's) is kept.
    if (m_Cards.empty() && !m_CatalogueFile.empty()) LoadCatalogueFile();
    m_RefillFreeChest.Load();
}

void CardManager::Update() {
    // The refill goes first so that the badges of this frame are computed after it.
    m_RefillFreeChest.Update();
    UpdateNoti();
}

// ---- catalogue --------------------------------------------------------------------------

bool CardManager::LoadCatalogue(const plat::Json& doc, std::string& error) {
    // Everything is read into locals and moved into the members only at the end. A failure at any
    // step therefore returns with `error` set and the previous catalogue untouched.
    if (!doc.is_object()) {
        error = "expected an object with m_Cards";
        return false;
    }
    auto cards = doc.find("m_Cards");
    // The count must be exactly MAX_CARD_ID: ReadIds accepts ids up to that number, and each of
    // them has to name a card in the list.
    if (cards == doc.end() || !cards->is_array() ||
        cards->size() != static_cast<size_t>(GlobalConfig::MAX_CARD_ID)) {
        error =
            "m_Cards: expected a list of " + std::to_string(GlobalConfig::MAX_CARD_ID) + " cards";
        return false;
    }
    std::vector<Card> read;
    for (size_t i = 0; i < cards->size(); ++i) {
        Card c;
        // Position 0 must hold card 1, position 1 card 2 and so on; a gap, a swap or a duplicate
        // stops the load here.
        if (!ReadCard((*cards)[i], static_cast<int>(i) + 1, c, error)) return false;
        read.push_back(std::move(c));
    }
    // Slot w holds the list of world w + 1. The names below and the moves at the end must stay in
    // the same order, or a world would get another world's cards.
    std::vector<int> must[4];
    const char* mustNames[4] = {"m_MustHaveCards", "m_MustHaveCardsW2", "m_MustHaveCardsW3",
                                "m_MustHaveCardsW4"};
    for (int w = 0; w < 4; ++w)
        if (!ReadIds(doc, mustNames[w], must[w], error)) return false;
    std::vector<std::string> sprites[7];
    const char* spriteNames[7] = {"m_CardRaritySprites",
                                  "m_ChestRaritySprites",
                                  "m_ChestRarityCoverSprites",
                                  "m_CardAvatarSprites",
                                  "m_CardRoomSprites",
                                  "m_CardAbilitySprites",
                                  ""};
    // Slots are assigned to members by number further down, so a name moved in the array needs its
    // move changed too.
    for (int k = 0; k < 6; ++k)
        if (!ReadStrings(doc, spriteNames[k], sprites[k], error)) return false;
    std::vector<plat::Color> colors;
    // Colors are optional; without them GetCardRarityColor returns white. Entries are indexed by
    // rarity value, and components after the third are ignored.
    if (auto it = doc.find("m_CardRarityColors"); it != doc.end()) {
        for (const auto& c : *it) {
            if (!c.is_array() || c.size() < 3 || !c[0].is_number() || !c[1].is_number() ||
                !c[2].is_number()) {
                error = "m_CardRarityColors: expected [r, g, b] lists of 0 to 1";
                return false;
            }
            colors.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
        }
    }

    // Nothing below can reject the document any more. Replacing m_Cards invalidates the pointers
    // GetCard gave out earlier.
    m_Cards = std::move(read);
    m_MustHaveCards = std::move(must[0]);
    m_MustHaveCardsW2 = std::move(must[1]);
    m_MustHaveCardsW3 = std::move(must[2]);
    m_MustHaveCardsW4 = std::move(must[3]);
    m_CardRaritySprites = std::move(sprites[0]);
    m_ChestRaritySprites = std::move(sprites[1]);
    m_ChestRarityCoverSprites = std::move(sprites[2]);
    m_CardAvatarSprites = std::move(sprites[3]);
    m_CardRoomSprites = std::move(sprites[4]);
    m_CardAbilitySprites = std::move(sprites[5]);
    m_CardRarityColors = std::move(colors);
    return true;
}

// Reads the JSON file named by m_CatalogueFile under the data root. An unreadable file and a
// rejected catalogue end in the same logged error and false; the game goes on, and with no cards
// loaded GetCard returns null for every id.
bool CardManager::LoadCatalogueFile() {
    const std::string path = plat::Application::dataRoot() + "/" + m_CatalogueFile + ".json";
    std::string error;
    auto doc = plat::ReadJsonFile(path, error);
    if (doc && LoadCatalogue(*doc, error)) return true;
    plat::Log::Error("card catalogue " + path + ": " + error + "; no manager cards this run");
    return false;
}

// ---- lookups ----------------------------------------------------------------------------

const Card* CardManager::GetCard(int id) const {
    // Ids start at 1, so card 1 is at index 0, and id 0, used elsewhere for "no card", gives null.
    // The pointer is into m_Cards and lasts until the next successful load.
    if (id < 1 || id > static_cast<int>(m_Cards.size())) return nullptr;
    return &m_Cards[static_cast<size_t>(id - 1)];
}

// An unknown id counts as RARE, so callers that must tell the difference have to use GetCard.
CARD_RARITY CardManager::GetCardRarity(int id) const {
    const Card* c = GetCard(id);
    return c ? c->m_CardRarity : CARD_RARITY::RARE;
}

std::string CardManager::GetCardAvatar(int id) const {
    // Avatars are listed per card, so the index is id - 1; id 0 becomes -1 and yields an empty
    // name.
    return AtOr(m_CardAvatarSprites, id - 1, std::string());
}

plat::Color CardManager::GetCardRarityColor(CARD_RARITY rarity) const {
    // The rarity's numeric value is the index, so the catalogue's list must follow the
    // enumeration's order. The same holds for the other sprite lists read through ToInt.
    return AtOr(m_CardRarityColors, ToInt(rarity), plat::Color::white());
}

std::string CardManager::GetCardRaritySprite(int rarity) const {
    return AtOr(m_CardRaritySprites, rarity, std::string());
}

std::string CardManager::GetCardRoomSprite(CARD_ROOM cardRoom) const {
    return AtOr(m_CardRoomSprites, ToInt(cardRoom), std::string());
}

std::string CardManager::GetCardAbilitySprite(CARD_ABILITY ability) const {
    return AtOr(m_CardAbilitySprites, ToInt(ability), std::string());
}

std::string CardManager::GetChestRaritySprite(CARD_RARITY rarity) const {
    return AtOr(m_ChestRaritySprites, ToInt(rarity), std::string());
}

std::string CardManager::GetChestRarityCoverSprite(CARD_RARITY rarity) const {
    return AtOr(m_ChestRarityCoverSprites, ToInt(rarity), std::string());
}

// ---- must-have cards --------------------------------------------------------------------

int CardManager::GetMustHaveCard() const {
    // Walks the world's must-have list in catalogue order and returns the first card still locked.
    // The result is 0 when all are owned, the list is empty, or there is no player yet.
    PlayerInfo* p = Player();
    GameManager* gm = GameManager::Instance();
    if (!p || !gm) return 0;
    // World 1's list is the default, so every scene id other than 2, 3 and 4 uses it.
    const std::vector<int>* list = &m_MustHaveCards;
    if (gm->m_idScene == 2) list = &m_MustHaveCardsW2;
    if (gm->m_idScene == 3) list = &m_MustHaveCardsW3;
    if (gm->m_idScene == 4) list = &m_MustHaveCardsW4;
    for (int id : *list)
        if (p->GetCardInfo(id).m_Unlocked == 0) return id;
    return 0;
}

// Reads world 1's list whatever scene is running, unlike GetMustHaveCard. The ids come in list
// order, which keeps an index drawn over them repeatable.
std::vector<int> CardManager::GetMustHaveCardUnlocked() const {
    std::vector<int> out;
    PlayerInfo* p = Player();
    if (!p) return out;
    for (int id : m_MustHaveCards)
        if (p->GetCardInfo(id).m_Unlocked == 1) out.push_back(id);
    return out;
}

// ---- rule tables ------------------------------------------------------------------------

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
        // Two room types share one card room, so the mapping cannot be undone exactly: OilComplex
        // becomes RESOURCE, and GetRoomByCardRoom turns that into OilRig.
        case ROOM_TYPE::OilComplex:
            return CARD_ROOM::RESOURCE;
        case ROOM_TYPE::Cruise:
            return CARD_ROOM::ENTERTAINMENT;
        default:  // Customers, DEFAULT and values outside the enumeration
            return CARD_ROOM::CUSTOMER;
    }
}

// The way back from a card room to a room type. It must be kept in step with GetCardRoomByRoom: a
// card room added to only one of them falls to Customers or CUSTOMER in the other.
ROOM_TYPE CardManager::GetRoomByCardRoom(CARD_ROOM cardRoom) {
    switch (cardRoom) {
        case CARD_ROOM::PARKING:
            return ROOM_TYPE::ParkingLot;
        case CARD_ROOM::MONEY_PRINT:
            return ROOM_TYPE::MoneyPrint;
        case CARD_ROOM::DAY_SECURITY:
            return ROOM_TYPE::DaySecurity;
        case CARD_ROOM::NIGHT_SECURITY:
            return ROOM_TYPE::NightSecurity;
        case CARD_ROOM::VIP_LOAN:
            return ROOM_TYPE::VIPLoan;
        case CARD_ROOM::INTERN:
            return ROOM_TYPE::Intern;
        case CARD_ROOM::FILE_ASSESSMENT:
            return ROOM_TYPE::FileAssessment;
        case CARD_ROOM::OBJECT_EVALUATION:
            return ROOM_TYPE::ObjectEvaluation;
        case CARD_ROOM::VAULT:
            return ROOM_TYPE::Vault;
        case CARD_ROOM::MONEY_LAUNDRY:
            return ROOM_TYPE::MoneyLaundry;
        case CARD_ROOM::RESOURCE:
            return ROOM_TYPE::OilRig;
        case CARD_ROOM::ENTERTAINMENT:
            return ROOM_TYPE::Cruise;
        default:  // CUSTOMER and values outside the enumeration
            return ROOM_TYPE::Customers;
    }
}

// Night security and the parking lot take no manager, although both have a card room in the
// mappings above. RoomWord likewise has no word for these two.
bool CardManager::IsSupportManager(ROOM_TYPE type) {
    return type != ROOM_TYPE::NightSecurity && type != ROOM_TYPE::ParkingLot;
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

int CardManager::GetCardPrice(CARD_RARITY rarity) {
    switch (rarity) {
        case CARD_RARITY::RARE:
            return 20;
        case CARD_RARITY::EPIC:
            return 200;
        case CARD_RARITY::LEGEND:
            return 600;
        default:
            return 500;
    }
}

int CardManager::GetCardDustPrice(CARD_RARITY rarity) {
    switch (rarity) {
        case CARD_RARITY::RARE:
            return 5;
        case CARD_RARITY::EPIC:
            return 10;
        case CARD_RARITY::LEGEND:
            return 50;
        default:
            return 500;
    }
}

// Pieces needed to go from `rank` to the next one. GetPieceFromCardRank holds the running sums of
// these steps, so a change here must be repeated there, or DustCard would refund a different
// amount than was spent.
int CardManager::GetNextRankRequiredCard(int rank) {
    if (rank == 1) return 1;
    if (rank == 2) return 2;
    if (rank == 3) return 5;
    if (rank == 4) return 10;
    if (rank >= 5 && rank <= 19) return 20;
    // A price this high works as a stop at the top rank: IsReadyForRankUp stays false unless the
    // card has 100000 pieces.
    if (rank == 20 || rank == 21) return 100000;
    return 0;
}

// All pieces spent to climb from rank 1 to `rank`, the sums of GetNextRankRequiredCard: 1, 1 + 2 =
// 3, 3 + 5 = 8, 8 + 10 = 18. Rank 1 and below cost nothing.
int CardManager::GetPieceFromCardRank(int rank) {
    switch (rank) {
        case 2:
            return 1;
        case 3:
            return 3;
        case 4:
            return 8;
        case 5:
            return 18;
        default:
            // From rank 5 on each step costs 20, which makes the sum linear: rank 6 gives 120 - 82
            // = 38, that is 18 + 20, and rank 20 gives 400 - 82 = 318.
            return rank >= 6 ? 20 * rank - 82 : 0;
    }
}

// ---- texts ------------------------------------------------------------------------------

std::string CardManager::RarityToDisplayString(CARD_RARITY rarity) {
    switch (rarity) {
        case CARD_RARITY::RARE:
            return LocalizeManager::Text("UI_PopUp_HumanResource_Lbl_Junior");
        case CARD_RARITY::EPIC:
            return LocalizeManager::Text("UI_PopUp_HumanResource_Lbl_Senior");
        case CARD_RARITY::LEGEND:
            return LocalizeManager::Text("UI_PopUp_StarterPack_Lbl_Expert");
        default:
            return std::string(kUnexpectedRarity);
    }
}

std::string CardManager::RarityToChestDisplayString(CARD_RARITY rarity) {
    switch (rarity) {
        case CARD_RARITY::RARE:
            return LocalizeManager::Text("UI_Shop_Manager_Free_CV");
        case CARD_RARITY::EPIC:
            return LocalizeManager::Text("UI_Shop_Manager_Normal_CV");
        case CARD_RARITY::LEGEND:
            return LocalizeManager::Text("UI_Shop_Manager_Pro_CV");
        default:
            return std::string(kUnexpectedRarity);
    }
}

// The room part of a description's text id. The spelling differs from the enumeration in places,
// such as "VipLoan" and "Security", and has to match the localization ids exactly.
std::string_view CardManager::RoomWord(CARD_ROOM cardRoom) {
    switch (cardRoom) {
        case CARD_ROOM::CUSTOMER:
            return "Customers";
        case CARD_ROOM::MONEY_PRINT:
            return "MoneyPrint";
        case CARD_ROOM::DAY_SECURITY:
            return "Security";
        case CARD_ROOM::VIP_LOAN:
            return "VipLoan";
        case CARD_ROOM::INTERN:
            return "Intern";
        case CARD_ROOM::FILE_ASSESSMENT:
            return "FileAssessment";
        case CARD_ROOM::OBJECT_EVALUATION:
            return "ObjectEvaluation";
        case CARD_ROOM::VAULT:
            return "Vault";
        case CARD_ROOM::MONEY_LAUNDRY:
            return "MoneyLaundry";
        case CARD_ROOM::RESOURCE:
            return "Resource";
        case CARD_ROOM::ENTERTAINMENT:
            return "Entertainment";
        default:  // PARKING, NIGHT_SECURITY and values outside the enumeration
            return "";
    }
}

// Builds the text id from rarity and room instead of using the card's own m_Description. A RARE
// card for VIP_LOAN looks up "Card_Description_Rare_VipLoan"; a rarity outside the three leaves
// its part out.
std::string CardManager::GetLocalizeCard_Description(const Card& card) {
    std::string_view rarity;
    if (card.m_CardRarity == CARD_RARITY::RARE) rarity = "Rare_";
    if (card.m_CardRarity == CARD_RARITY::EPIC) rarity = "Epic_";
    if (card.m_CardRarity == CARD_RARITY::LEGEND) rarity = "Legend_";
    return LocalizeManager::Text("Card_Description_" + std::string(rarity) +
                                 std::string(RoomWord(card.m_Room)));
}

std::string CardManager::GetRoomNameByCardRoom(CARD_ROOM cardRoom) {
    // These three have titles of their own and are answered at once, whether or not the current
    // world contains such a room.
    switch (cardRoom) {
        case CARD_ROOM::MONEY_LAUNDRY:
            return LocalizeManager::Text("TitleRoom_MoneyLaundry");
        case CARD_ROOM::RESOURCE:
            return LocalizeManager::Text("TitleCardRoom_Resource");
        case CARD_ROOM::ENTERTAINMENT:
            return LocalizeManager::Text("TitleCardRoom_Entertainment");
        default:
            break;
    }
    const int v = ToInt(cardRoom);
    // A value outside 0 to 12 becomes DEFAULT, because GetRoomByCardRoom would map it to Customers
    // and a wrong title could be shown.
    const ROOM_TYPE kind = v >= 0 && v <= 12 ? GetRoomByCardRoom(cardRoom) : ROOM_TYPE::DEFAULT;
    GameManager* gm = GameManager::Instance();
    // The title a room of the world shows (Room::m_title is set from the same id).
    if (gm && gm->GetRoom<RoomBase>(kind)) return FileManagers::GetRoomTitle(kind);
    return "unexpected Room";
}

// Prints whole numbers without decimals and others with one: 50 gives "50", 12.5 gives "12.5".
std::string CardManager::Format(double value) {
    const double whole = std::trunc(value);
    // The tolerance grows with the value, so 25.00001 still prints as "25": its excess of 0.00001
    // is below 0.000025. The tiny lower bound keeps the tolerance above zero for a value of 0,
    // where the strict comparison would otherwise fail and print "0.0".
    const double tolerance = std::max(1e-6 * std::max(std::abs(value), std::abs(whole)),
                                      8.0 * std::numeric_limits<float>::denorm_min());
    char buf[64];
    if (std::abs(value - whole) < tolerance)
        std::snprintf(buf, sizeof buf, "%.0f", whole);
    else
        std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

namespace {

// The text id of an ability's label, shared by the display and summary strings. Empty means the
// ability is unknown, which both callers test before any lookup.
std::string_view AbilityDisplayId(CARD_ABILITY ability) {
    switch (ability) {
        case CARD_ABILITY::INCOME_INCREASED:
            return "UI_Card_AbilityToDisplay_Income";
        case CARD_ABILITY::COST_REDUCED:
            return "UI_Card_AbilityToDisplay_CostReduced";
        case CARD_ABILITY::PRODUCTION_SPEED_INCREASED:
            return "UI_Card_AbilityToDisplay_ProductionSpeed";
        case CARD_ABILITY::MOVE_SPEED_INCREASED:
            return "UI_Card_AbilityToDisplay_MoveSpeed";
        case CARD_ABILITY::ATTACK_INCREASED:
            return "UI_Card_AbilityToDisplay_Attack";
        case CARD_ABILITY::DEFEND_INCREASED:
            return "UI_Card_AbilityToDisplay_Defend";
        default:
            return "";
    }
}

}  // namespace

// One ability line: the label in white, then the amount outside the color tag, so 12.5 ends in
// "+12.5%". The value is already a percentage and is not scaled. The plus sign is used for
// COST_REDUCED as well.
std::string CardManager::AbilityToDisplayString(CARD_ABILITY ability, double value) {
    const std::string_view id = AbilityDisplayId(ability);
    if (id.empty()) return std::string(kUnexpectedAbility);
    return "<color=\"white\">" + LocalizeManager::Text(id) + "</color>+" + Format(value) + "%";
}

std::string CardManager::AbilityToSummaryString(CARD_ABILITY ability) {
    // Tested before the shared table, since a cost reduction has a separate summary text; the
    // other abilities reuse their display label.
    if (ability == CARD_ABILITY::COST_REDUCED)
        return LocalizeManager::Text("UI_Card_AbilityToSummary_CostReduced");
    const std::string_view id = AbilityDisplayId(ability);
    return id.empty() ? std::string(kUnexpectedAbility) : LocalizeManager::Text(id);
}

// The sign is kept apart from the label so that a total can be put together from pieces; only a
// cost reduction counts downwards.
std::string CardManager::AbilityToSummaryNumString(CARD_ABILITY ability) {
    return ability == CARD_ABILITY::COST_REDUCED ? "-" : "+";
}

// ---- HUD badges -------------------------------------------------------------------------

CardBadges CardManager::GetBadges(PlayerInfo& player) const {
    // Collects the badge values from the player without changing anything.
    CardBadges b;
    b.m_RankUpReady = player.IsReadyForRankUp();
    b.m_InEvent = IngameEventManager::m_Playing;
    // Inside an event m_Shop keeps its initial value. Outside, it adds the free chests to both
    // kinds of key, but the free ones count only while m_FreeChestAvailable is above 0: with 1
    // free chest, 2 epic keys and 1 legend key the sum is 4, or 3 once the allowance is used up.
    if (!b.m_InEvent)
        b.m_Shop = (player.m_FreeChestAvailable > 0 ? GetFreeChest() : 0) + player.m_KeyEpic +
                   player.m_KeyLegend;
    b.m_ManagerButton = player.IsOwnedOneCard();
    return b;
}

void CardManager::UpdateNoti() {
    // The flag is tested before GameScreen::Get() is called, so nothing is sent while the screen
    // is not showing. Otherwise the full set goes out on every Update, with no comparison to the
    // last one, and a changed key or rank shows without any notification.
    if (!GameScreen::isAppear) return;
    PlayerInfo* p = Player();
    if (!p) return;
    GameScreen::Get().ShowCardBadges(GetBadges(*p));
}

}  // namespace mh
