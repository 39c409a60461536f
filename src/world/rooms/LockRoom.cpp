/*
 * Prices a locked room and answers the tap on it. GameAppear looks up the room, has the research
 * tree loaded and stores the price in m_BpriceUnlock; a later UpgradeTechVip event rebuilds it. A
 * tap then reads that stored price: GetOffer chooses the text and whether the room can be bought,
 * and OnSelected hands both to the unlock popup. The price must therefore be current before the
 * player taps, as the tap itself doesn't recompute it.
 */
#include "rooms/LockRoom.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KeyLocalize.h"
#include "core/LocalizeManager.h"
#include "rooms/Room.h"
#include "rooms/RoomPopups.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

// A missing game manager or room counts as closed, so offers that depend on it show their locked
// text.
bool RoomOpen(ROOM_TYPE type) {
    GameManager* gm = GameManager::Instance();
    Room* r = gm ? gm->GetRoom<Room>(type) : nullptr;
    return r && r->m_isOpen;
}

std::string Text(std::string_view id) {
    return LocalizeManager::Text(id);
}

}  // namespace

void LockRoom::Awake() {
    // At creation rather than at the first frame: the world may be shown in
    // the frame it was built in.
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
    // While m_room is still unset this prices the room at 0; GameAppear finds the room and prices
    // it again.
    EventManager::StartListening(GameEvents::UpgradeTechVip, this, [this] { UpdatePrice(); });
}

void LockRoom::GameAppear() {
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(m_type) : nullptr;
    // The price reads the unlock research: the tree must be loaded first.
    TechnologyControl::EnsureLoaded();
    UpdatePrice();
}

// The kind is read from the room found, not from m_type, so the cost is zero until GameAppear has
// set m_room. Kinds without a case below, such as the intern room and night security, also cost
// zero.
BigNumber LockRoom::GetBaseCost() const {
    const Room* room = m_room.get();
    if (!room) return BigNumber(0, 0);
    BaseStats stat = BaseStats::None;
    switch (room->m_type) {
        case ROOM_TYPE::MoneyPrint:
            stat = BaseStats::CostUnlockMoneyPrint;
            break;
        case ROOM_TYPE::DaySecurity:
            stat = BaseStats::CostUnlockDaySecurity;
            break;
        case ROOM_TYPE::VIPLoan:
            stat = BaseStats::CostUnlockVipLoan;
            break;
        case ROOM_TYPE::Vault:
            stat = BaseStats::CostUnlockVault;
            break;
        case ROOM_TYPE::FileAssessment:
            stat = BaseStats::CostUnlockFileAsssessment;
            break;
        case ROOM_TYPE::ObjectEvaluation:
            stat = BaseStats::CostUnlockObjectEvaluation;
            break;
        case ROOM_TYPE::MoneyLaundry:
            stat = BaseStats::CostUnlockMoneyLaundry;
            break;
        case ROOM_TYPE::OilRig:
            stat = BaseStats::CostUnlockOilRig;
            break;
        case ROOM_TYPE::OilComplex:
            stat = BaseStats::CostUnlockOilComplex;
            break;
        case ROOM_TYPE::Cruise:
            stat = BaseStats::CostUnlockCruise;
            break;
        default:
            return BigNumber(0, 0);
    }
    return RoomRecords::Get().GetBaseStats(stat);
}

namespace {
/// A base unlock price after the unlock-discount research.
BigNumber Discounted(BigNumber price) {
    if (price.IsBiggerThan(BigNumber(0, 0))) {
        // A research value of 0.2 gives a factor of 0.8, so a base of 50 K is sold for 40 K.
        // Without research the factor is 1.
        float factor = 1.0f - TechnologyControl::GetValueTech(RESEARCH_NAME::Decrease_PriceUnLock);
        price.Times(factor);
        price.FixNumber();
    }
    return price;
}
}  // namespace

// Starting from the base cost keeps the discount from compounding: two calls with a research value
// of 0.1 both give 0.9 of the base, not 0.81.
void LockRoom::UpdatePrice() {
    m_BpriceUnlock = Discounted(GetBaseCost());
    if (plat::TextMesh* label = m_txtPrice.get()) {
        // A copy, because the printing room's price below is for the label alone; m_BpriceUnlock,
        // which goes to the popup, keeps this room's own value.
        BigNumber shown = m_BpriceUnlock;
        // Night security opens with the printing room, so its lock shows
        // what that purchase costs rather than nothing.
        if (m_type == ROOM_TYPE::NightSecurity && !shown.IsBiggerAndNotEquals(BigNumber(0, 0)))
            if (const GameManager* gm = GameManager::Instance())
                if (auto* print = gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint))
                    if (LockRoom* lock = print->m_lock.get(); lock && lock != this)
                        shown = Discounted(lock->GetBaseCost());
        label->text =
            shown.IsBiggerAndNotEquals(BigNumber(0, 0)) ? shown.To3LengthString() : std::string();
    }
}

// The printing room, day security and the loan office can be opened only with a price above 0, and
// their text depends on being in world 1. The kinds further down decide by other open rooms or are
// offered without looking at the price.
LockRoom::Offer LockRoom::GetOffer() const {
    using K = KeyLocalize;
    const bool world1 = RoomRecords::World() == 1;
    const bool world4 = RoomRecords::World() == 4;
    const bool priced = m_BpriceUnlock.IsBiggerAndNotEquals(BigNumber(0, 0));
    switch (m_type) {
        case ROOM_TYPE::MoneyPrint:
            return {
                true, priced,
                Text(world1 ? K::Unlock_MoneyPrint_NotUnlocked : K::Unlock_MoneyPrint_Unlocked)};
        case ROOM_TYPE::DaySecurity:
            return {true, priced,
                    Text(world1 ? K::Unlock_Security_NotUnlocked : K::Unlock_Security_Unlocked)};
        case ROOM_TYPE::VIPLoan:
            return {true, priced,
                    Text(world1 ? K::Unlock_VIPLoan_NotUnlocked : K::Unlock_VIPLoan_Unlocked)};
        case ROOM_TYPE::Customers:
        case ROOM_TYPE::NightSecurity:
            // The popup is still called for these two, but with nothing to buy and no text.
            return {true, false, ""};
        case ROOM_TYPE::Intern:
            // Either of the two evaluation rooms is enough here, while the vault below asks for
            // object evaluation itself.
            if (RoomOpen(ROOM_TYPE::ObjectEvaluation) || RoomOpen(ROOM_TYPE::FileAssessment))
                return {true, true, m_strCanUnlock};
            return {true, false, Text(K::Unlock_Inter_NotUnlocked)};
        case ROOM_TYPE::Vault:
            if (RoomOpen(ROOM_TYPE::ObjectEvaluation))
                return {true, true, Text(K::Unlock_Vault_Unlocked)};
            return {true, false, Text(K::Unlock_Vault_NotUnlocked)};
        case ROOM_TYPE::FileAssessment:
            return {true, true, Text(K::Unlock_FileAssessment_NotUnlocked)};
        case ROOM_TYPE::ObjectEvaluation:
            return {true, true, Text(K::Unlock_ObjectEvaluation_NotUnlocked)};
        case ROOM_TYPE::MoneyLaundry:
            return {true, true, Text(K::Unlock_MoneyLaundry_NotUnlocked)};
        case ROOM_TYPE::OilRig:
            return {true, true,
                    Text(world4 ? K::Unlock_OilRig4_NotUnlocked : K::Unlock_OilRig_NotUnlocked)};
        case ROOM_TYPE::OilComplex:
            return {true, true,
                    Text(world4 ? K::Unlock_OilComplex4_NotUnlocked
                                : K::Unlock_OilComplex_NotUnlocked)};
        case ROOM_TYPE::Cruise: {
            const Room* room = m_room.get();
            return {
                true, true,
                (room ? room->m_title : std::string()) + " " + Text("UI_PopUp_Lbl_Not_Unlocked")};
        }
        default:
            // The default Offer has call false, so OnSelected leaves the popup without an OnOpen.
            return {};
    }
}

void LockRoom::OnSelected() {
    if (Room* room = m_room.get()) room->PlayEffectChooseRoom();
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->ShowPopup(PopupName::PopupUnlockRoom);
    }
    // Looked up after ShowPopup, so the popup has been put up before it is asked for. StartSetup
    // runs even when the offer turns out to make no call.
    IUnlockPopup* popup = IUnlockPopup::Find();
    if (!popup) return;
    popup->StartSetup(false);
    Offer offer = GetOffer();
    if (offer.call) popup->OnOpen(offer.canOpen, offer.text, m_BpriceUnlock, m_type);
}

}  // namespace mh
