/*
 * Builds and runs the manager-card popups: the collection with its exchange, the claim reveal,
 * chest opening, card details and assignment to rooms. Awake publishes each popup and creates its
 * widgets; Setup or Refresh then copies the state of PlayerInfo and CardManager into them. Taps
 * change that state through CardDraw, CardInfo or PlayerInfo and refresh what is on show. Popups
 * reach one another through Instance(), and one hands over a card id or chest count before it
 * shows the next. The data may arrive before a popup's widgets exist, which is why many widget
 * pointers are checked.
 */
#include "popups/CardScreens.h"

#include <algorithm>
#include <cmath>

#include "core/CardDraw.h"
#include "core/CardManager.h"
#include "core/CardRanking.h"
#include "core/CardStats.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/SceneSingleton.h"
#include "popups/CardWidgets.h"
#include "popups/PopupTexts.h"
#include "popups/PopupUpgradeRoom.h"
#include "rooms/Room.h"
#include "services/AdsController.h"

namespace mh {

namespace {

using plat::Color;
using plat::Vec2;

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

int World() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_idScene : 1;
}

// Widgets go under the child named "Panel" if the popup has one, otherwise directly under the
// popup itself.
plat::Transform* PanelOf(plat::Component* c) {
    plat::Transform* p = c->transform()->Find("Panel");
    return p ? p : c->transform();
}

Color RarityColor(CARD_RARITY r) {
    if (r == CARD_RARITY::EPIC) return {0.62f, 0.3f, 0.85f, 1};
    if (r == CARD_RARITY::LEGEND) return {0.95f, 0.6f, 0.15f, 1};
    // Every rarity other than EPIC and LEGEND gets this blue.
    return {0.2f, 0.55f, 0.9f, 1};
}

template <typename Self>
void Wire(plat::Button* b, Self* self, void (Self::*fn)()) {
    if (!b) return;
    // The listener keeps a Ref instead of the raw pointer, so it can test whether the popup still
    // exists when the tap comes.
    plat::Ref<Self> ref(self);
    b->onClick.AddListener([ref, fn] {
        if (ref) {
            PlayClick();
            (ref.get()->*fn)();
        }
    });
}

template <typename Self, typename Fn>
void WireFn(plat::Button* b, Self* self, Fn fn) {
    // Wire takes a member function without arguments; this one takes a callable that receives the
    // popup, so a handler can carry a value such as a tab or tile index.
    widgets::OnTap(b, self, fn);
}

// Builds the parts of a card tile, with positions and sizes as fractions of the tile so that one
// layout serves the small grid tiles and the large reveal card. The texts start empty;
// CardTile::Show fills them.
CardTile MakeTile(plat::Transform* parent, const std::string& name, Vec2 pos, Vec2 size) {
    CardTile t;
    t.m_Button = widgets::Button(parent, name, pos, size, "", {1, 1, 1, 1});
    t.m_Frame = t.m_Button->GetComponent<plat::Image>();
    t.m_Frame->sprite = "";
    plat::Transform* tr = t.m_Button->transform();
    const float w = size.x, h = size.y;
    // Font size follows the height within 18 to 40: a 148-high tile gets 19, a 260-high one 33,
    // and a 340-high one would get 44 but is held at 40.
    const int font = std::clamp(static_cast<int>(h * 0.13f), 18, 40);
    t.m_RoomIcon = widgets::Icon(tr, "Room", {-w * 0.36f, h * 0.38f}, {w * 0.22f, w * 0.22f}, "");
    t.m_Avatar = widgets::Icon(tr, "Avatar", {0, h * 0.2f}, {h * 0.36f, h * 0.36f}, "");
    t.m_Name = widgets::Label(tr, "Name", {0, -h * 0.05f}, {w * 0.96f, h * 0.16f}, "", font);
    t.m_Level = widgets::Label(tr, "Level", {0, -h * 0.2f}, {w, h * 0.14f}, "", font - 4);
    t.m_Stars = widgets::Label(tr, "Stars", {0, -h * 0.36f}, {w, h * 0.16f}, "", font - 2);
    t.m_Stars->color = {1, 0.85f, 0.3f, 1};
    // Shares its place with the stars. CardTile::Show makes one of the two visible, depending on
    // whether the card is owned.
    t.m_Lock = widgets::Label(tr, "Lock", {0, -h * 0.36f}, {w, h * 0.16f}, "LOCKED", font - 2);
    t.m_Lock->color = {1, 0.85f, 0.5f, 1};
    t.m_RankUp =
        widgets::Label(tr, "RankUp", {w * 0.3f, h * 0.42f}, {w * 0.4f, h * 0.14f}, "UP!", font - 2);
    t.m_RankUp->color = {0.3f, 1, 0.3f, 1};
    return t;
}

/// An exchange tile under a list's content: the card, "given/spare" and a
/// button that takes one piece back.
PieceTile MakePieceTile(const widgets::ScrollList& list, int index) {
    PieceTile p;
    p.m_Tile = MakeTile(list.Content(), "Piece" + std::to_string(index), {0, 0}, list.m_Cell);
    // The tile was created at {0, 0}; its real position comes from the list and its index.
    list.Place(p.m_Tile.m_Button->GetComponent<plat::RectTransform>(), index);
    plat::Transform* tr = p.m_Tile.m_Button->transform();
    const Vec2 c = list.m_Cell;
    p.m_Count =
        widgets::Label(tr, "Count", {c.x * 0.05f, c.y * 0.42f}, {c.x * 0.4f, c.y * 0.14f}, "", 22);
    p.m_Count->color = {0.6f, 1, 0.6f, 1};
    p.m_Remove = widgets::Button(tr, "Remove", {c.x * 0.36f, c.y * 0.38f},
                                 {c.x * 0.24f, c.x * 0.24f}, "-", {0.75f, 0.3f, 0.25f, 1});
    return p;
}

/// Shows `id` on an exchange tile with `given` of its `spare` pieces given.
void ShowPieceTile(PieceTile& p, int id, int given, int spare) {
    p.m_Tile.Show(id);
    // Show decides the rank-up badge anew on each call, so it has to be hidden after Show, not
    // before.
    ShowWidget(p.m_Tile.m_RankUp, false);
    SetWidgetText(p.m_Count, std::to_string(given) + "/" + std::to_string(spare));
    // There is nothing to take back until at least one piece has been given.
    ShowWidget(p.m_Remove, given > 0);
}

AbilityRow MakeAbilityRow(plat::Transform* parent, const std::string& name, Vec2 pos, float width) {
    AbilityRow r;
    // The row's parts hang under one rectangle, which lets AbilityRow show or hide them all
    // through the label's parent.
    plat::Transform* row = widgets::Rect(parent, name, pos, {width, 56})->transform();
    r.m_Icon = widgets::Icon(row, "Icon", {-width / 2 + 30, 0}, {48, 48}, "");
    r.m_Icon->color = {1, 0.9f, 0.5f, 1};
    r.m_Desc = widgets::Label(row, "Desc", {-40, 0}, {width - 200, 56}, "", 30);
    r.m_Desc->alignment = "MiddleLeft";
    r.m_Add = widgets::Label(row, "Add", {width / 2 - 80, 0}, {150, 56}, "", 28);
    r.m_Add->color = {0.4f, 1, 0.4f, 1};
    return r;
}

/// The card's bonus rows at `rank`: each ability as stat x rank with what
/// the next rank adds (none at the top rank or when `withNext` is off),
/// then the rarity's base income; rows beyond them hidden.
void ShowAbilities(std::vector<AbilityRow>& rows, const Card& card, int rank, bool withNext) {
    CardManager* cards = CardManager::Instance();
    size_t i = 0;
    // i runs on through all three stages below: abilities, base income, hidden rest. Abilities and
    // stats are paired by index, and the shortest of the three lists ends the loop.
    for (; i < rows.size() && i < card.m_Abilities.size() && i < card.m_AbilityStats.size(); ++i) {
        const CARD_ABILITY a = card.m_Abilities[i];
        const double stat = card.m_AbilityStats[i];
        // The rank's bonus is a percentage of the stat itself: a stat of 10 with
        // IncresedStatByRank at 50 gives 10 + 10 * 50 / 100 = 15.
        const double v = stat + stat * CardManager::IncresedStatByRank(rank) / 100.0;
        // Only the gain over v: if the next rank's percentage were 75, this would be 17.5 - 15 =
        // 2.5.
        const double next = stat + stat * CardManager::IncresedStatByRank(rank + 1) / 100.0 - v;
        rows[i].Show(cards ? cards->GetCardAbilitySprite(a) : std::string(),
                     CardManager::AbilityToSummaryString(a) + " " +
                         CardManager::AbilityToSummaryNumString(a) + CardManager::Format(v) + "%",
                     withNext && rank < 20 ? "(+" + CardManager::Format(next) + "%)" : "");
    }
    // The base income needs a free row; a card whose abilities fill them all goes without it.
    if (i < rows.size()) {
        // Grows by the same amount each rank: with b at 2, rank 3 shows 6% and "(+2%)".
        const double b = CardManager::GetBaseIncomeByRarity(card.m_CardRarity);
        rows[i].Show(
            cards ? cards->GetCardAbilitySprite(CARD_ABILITY::INCOME_INCREASED) : std::string(),
            "Base income +" + CardManager::Format(b * rank) + "%",
            withNext && rank < 20 ? "(+" + CardManager::Format(b) + "%)" : "");
        ++i;
    }
    // Rows are reused between cards, so those left over from a card with more abilities must be
    // hidden.
    for (; i < rows.size(); ++i) rows[i].Hide();
}

std::string StarsText(int rank) {
    // Twenty stars do not fit a tile: five a row, the rest counted.
    std::string s;
    // Rank 3 gives "***", rank 7 gives "***** x7", and rank 0 an empty string.
    for (int i = 0; i < std::min(rank, 5); ++i) s += "*";
    if (rank > 5) s += " x" + std::to_string(rank);
    return s;
}

}  // namespace

// ---- CardTile ------------------------------------------------------------------------------

void CardTile::Show(int id) {
    // Kept even when no card is shown, because tap handlers read m_Id from the tile at the moment
    // of the tap.
    m_Id = id;
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    const Card* card = cards ? cards->GetCard(id) : nullptr;
    // Callers pass 0 to hide a tile: no card has that id, so the whole button goes inactive and
    // the rest is skipped.
    if (m_Button) m_Button->gameObject()->SetActive(card && p);
    if (!card || !p) return;
    const CardInfo& rec = p->GetCardInfo(id);
    const bool owned = rec.m_Unlocked == 1;
    Color c = RarityColor(card->m_CardRarity);
    // Cards not yet owned keep their rarity's hue at 45% brightness, still opaque: a red of 0.2
    // becomes 0.09.
    if (!owned) c = {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1};
    if (m_Frame) m_Frame->color = c;
    if (m_Avatar) {
        m_Avatar->sprite = widgets::IconSprite(cards->GetCardAvatar(id));
        m_Avatar->color = owned ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.65f, 1};
    }
    if (m_RoomIcon)
        m_RoomIcon->sprite = widgets::IconSprite(cards->GetCardRoomSprite(card->m_Room));
    // CardReveal::Step switches these parts off while the card's back is showing, so Show has to
    // switch them on again.
    ShowWidget(m_Avatar, true);
    ShowWidget(m_RoomIcon, true);
    ShowWidget(m_Name, true);
    ShowWidget(m_Level, true);
    SetWidgetText(m_Name, card->m_CardName);
    SetWidgetText(m_Level, CardManager::RarityToDisplayString(card->m_CardRarity) + "  Lvl." +
                               std::to_string(rec.m_Level));
    SetWidgetText(m_Stars, StarsText(rec.m_Rank));
    ShowWidget(m_Lock, !owned);
    ShowWidget(m_Stars, owned);
    // Rank 20 is the top, so enough pieces there no longer raise the badge.
    ShowWidget(m_RankUp, owned && rec.IsReadyForRankUp() && rec.m_Rank < 20);
}

void AbilityRow::Show(const std::string& icon, const std::string& desc, const std::string& add) {
    if (m_Icon) m_Icon->sprite = widgets::IconSprite(icon);
    SetWidgetText(m_Desc, desc);
    SetWidgetText(m_Add, add);
    // The label's parent is the row rectangle from MakeAbilityRow, so this shows icon, text and
    // gain together.
    if (m_Desc) ShowWidget(m_Desc->transform()->parent()->gameObject(), true);
}

void AbilityRow::Hide() {
    if (m_Desc) ShowWidget(m_Desc->transform()->parent()->gameObject(), false);
}

// ---- PopupCardCollection -------------------------------------------------------------------

PopupCardCollection* PopupCardCollection::Instance() {
    return plat::SceneSingleton<PopupCardCollection>::GetOrFindInactive();
}

void PopupCardCollection::Awake() {
    plat::SceneSingleton<PopupCardCollection>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    const Color tabColor{0.25f, 0.3f, 0.4f, 1};
    m_TabCards = widgets::Button(panel, "TabCards", {-200, 510}, {360, 80}, "Managers", tabColor);
    m_TabExchange =
        widgets::Button(panel, "TabExchange", {200, 510}, {360, 80}, "Exchange", tabColor);
    WireFn(m_TabCards, this, [](PopupCardCollection& s) { s.OnTab(0); });
    WireFn(m_TabExchange, this, [](PopupCardCollection& s) { s.OnTab(1); });

    plat::Transform* cardsGroup = widgets::Rect(panel, "Cards", {0, 0}, {960, 1300})->transform();
    m_CardsGroup = cardsGroup->gameObject();
    // Buttons are stored in this order. Refresh pairs them by index with the same array, and
    // Update takes button 0 for the RARE chest, so the orders must stay equal.
    const CARD_RARITY chests[] = {CARD_RARITY::RARE, CARD_RARITY::EPIC, CARD_RARITY::LEGEND};
    for (int i = 0; i < 3; ++i) {
        const CARD_RARITY r = chests[i];
        // The three chests stand at x = -300, 0 and 300.
        plat::Button* b =
            widgets::Button(cardsGroup, "Chest" + std::to_string(i), {-300.0f + 300 * i, 410},
                            {280, 110}, CardManager::RarityToChestDisplayString(r), RarityColor(r));
        WireFn(b, this, [r](PopupCardCollection& s) { s.OnChest(r); });
        m_ChestButtons.push_back(b);
    }
    // 33 tiles, four a row, in a list that scrolls under the chests.
    m_List = widgets::MakeScrollList(cardsGroup, "List", {0, -150}, {940, 880}, {220, 260}, 4);
    for (int i = 0; i < 33; ++i) {
        m_Tiles.push_back(
            MakeTile(m_List.Content(), "Tile" + std::to_string(i), {0, 0}, {220, 260}));
        m_List.Place(m_Tiles.back().m_Button->GetComponent<plat::RectTransform>(), i);
        // The handler holds the tile's index, not a card id, since Refresh deals the cards out to
        // the tiles anew.
        WireFn(m_Tiles.back().m_Button, this,
               [i](PopupCardCollection& s) { s.OnSelectCard(s.m_Tiles[i].m_Id); });
    }

    plat::Transform* ex = widgets::Rect(panel, "Exchange", {0, 0}, {960, 1300})->transform();
    m_ExchangeGroup = ex->gameObject();
    widgets::Label(ex, "Desc", {0, 420}, {880, 100},
                   "Give spare pieces for a new card:\nRARE 1, EPIC 10, LEGEND 25 points.", 32);
    m_ToEpic = widgets::Button(ex, "ToEpic", {-200, 300}, {360, 100}, "EPIC card (20)",
                               RarityColor(CARD_RARITY::EPIC));
    m_ToLegend = widgets::Button(ex, "ToLegend", {200, 300}, {360, 100}, "LEGEND card (100)",
                                 RarityColor(CARD_RARITY::LEGEND));
    WireFn(m_ToEpic, this, [](PopupCardCollection& s) { s.OnTarget(CARD_RARITY::EPIC); });
    WireFn(m_ToLegend, this, [](PopupCardCollection& s) { s.OnTarget(CARD_RARITY::LEGEND); });
    m_Points = widgets::Label(ex, "Points", {0, 205}, {880, 70}, "", 38);
    m_ExchangeResult = widgets::Label(ex, "Result", {0, 150}, {880, 50}, "", 30);
    // The cards with spare pieces: a tap gives one more piece.
    m_PieceList = widgets::MakeScrollList(ex, "Pieces", {0, -200}, {940, 620}, {176, 210}, 5);
    m_NoPieces = widgets::Label(ex, "NoPieces", {0, -200}, {800, 200},
                                "No spare pieces yet.\nA card drawn again gives a piece.", 34);
    for (int i = 0; i < 33; ++i) {
        // A tap on the tile gives one more piece of its card; the small "-" button on it takes one
        // back.
        m_PieceTiles.push_back(MakePieceTile(m_PieceList, i));
        WireFn(m_PieceTiles.back().m_Tile.m_Button, this,
               [i](PopupCardCollection& s) { s.OnAddCard(s.m_PieceTiles[i].m_Tile.m_Id); });
        WireFn(m_PieceTiles.back().m_Remove, this,
               [i](PopupCardCollection& s) { s.OnRemoveCard(s.m_PieceTiles[i].m_Tile.m_Id); });
    }
    m_AutoFill = widgets::Button(ex, "AutoFill", {-200, -575}, {360, 100}, "Auto fill",
                                 {0.3f, 0.5f, 0.7f, 1});
    m_Exchange = widgets::Button(ex, "DoExchange", {200, -575}, {360, 100}, "Exchange",
                                 {0.3f, 0.7f, 0.35f, 1});
    Wire(m_AutoFill, this, &PopupCardCollection::OnAutoFill);
    Wire(m_Exchange, this, &PopupCardCollection::OnExchange);
}

void PopupCardCollection::OnEnable() {
    // The free chests' daily allowance starts afresh on a new local date.
    if (PlayerInfo* p = Player()) p->ResetFreeChestsOnNewDay();
    // Also refreshes the popup, so the day's reset has to come before it for the new allowance to
    // be shown.
    OnTab(0);
}

void PopupCardCollection::OnTab(int tab) {
    // Any value other than 1 means the managers tab.
    m_Tab = tab == 1 ? 1 : 0;
    if (m_Tab == 1) {
        // The exchange opens empty, asking for an EPIC card.
        m_Selected.clear();
        m_Target = CARD_RARITY::EPIC;
        SetWidgetText(m_ExchangeResult, "");
    }
    Refresh(true);
}

// Fills both tabs whichever one is visible, so they agree on the same player state. `roll` is
// passed on to the Fit call of both lists.
void PopupCardCollection::Refresh(bool roll) {
    ShowWidget(m_CardsGroup, m_Tab == 0);
    ShowWidget(m_ExchangeGroup, m_Tab == 1);
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (!p || !cards) return;
    std::vector<int> order = CardRanking::CollectionOrder(*p, *cards);
    // During an event only its own cards are listed. Looping over the collection order on the
    // outside keeps that order; the event's list acts as a filter.
    if (IngameEventManager::m_Playing) {
        std::vector<int> only;
        for (int id : order)
            for (const IECardInfo& e : p->m_IngameEvent.m_CardInfos)
                if (e.m_Id == id) only.push_back(id);
        order = only;
    }
    // Tiles beyond the last card are given id 0 and disappear.
    for (size_t i = 0; i < m_Tiles.size(); ++i) m_Tiles[i].Show(i < order.size() ? order[i] : 0);
    m_List.Fit(static_cast<int>(std::min(order.size(), m_Tiles.size())), roll);
    const CARD_RARITY chests[] = {CARD_RARITY::RARE, CARD_RARITY::EPIC, CARD_RARITY::LEGEND};
    for (size_t i = 0; i < m_ChestButtons.size(); ++i) {
        const CARD_RARITY r = chests[i];
        const int k = p->GetKey(r);
        std::string line = CardManager::RarityToChestDisplayString(r) + "\n";
        // The allowance is tested before the key, so a RARE chest with none left today reads "Out
        // of stock" even if a key is held. The other chests show their keys, such as "x3", or
        // without keys the diamond price of one chest.
        if (r == CARD_RARITY::RARE)
            line += p->m_FreeChestAvailable <= 0 ? "Out of stock"
                    : k > 0                      ? "Free"
                                                 : cards->GetTimeRefillFreeChest();
        else
            line += k > 0 ? "x" + std::to_string(k)
                          : std::to_string(CardDraw::ChestPrice(r, 1)) + " diamonds";
        SetWidgetText(widgets::TitleOf(m_ChestButtons[i]), line);
    }

    // The exchange: the cards with spare pieces, fewest points first.
    const std::vector<int> spare = CardDraw::SpareOrder(*p, *cards);
    for (size_t i = 0; i < m_PieceTiles.size(); ++i) {
        const int id = i < spare.size() ? spare[i] : 0;
        if (id == 0) {
            // The count and the "-" button are children of the tile's button, so they vanish along
            // with it.
            m_PieceTiles[i].m_Tile.Show(0);
            continue;
        }
        ShowPieceTile(m_PieceTiles[i], id, GetCardAddedById(id), p->GetCardInfo(id).m_CardPiece);
    }
    m_PieceList.Fit(static_cast<int>(std::min(spare.size(), m_PieceTiles.size())), roll);
    // The popup's own text puts an EPIC card at 20 points and an EPIC piece at 10, so two such
    // pieces are enough.
    const int points = SelectedPoints(), target = CardDraw::ExchangeTarget(m_Target);
    SetWidgetText(m_Points, "Selected: " + std::to_string(points) + " / " + std::to_string(target) +
                                " points");
    if (m_Exchange) m_Exchange->interactable = points >= target;
    // The destination asked for stands out at full size, the other at three quarters.
    for (plat::Button* b : {m_ToEpic, m_ToLegend}) {
        if (!b) continue;
        // Compares two yes-or-no answers: the LEGEND button is chosen when the target is LEGEND,
        // and the EPIC button when it is not.
        const bool chosen = (b == m_ToLegend) == (m_Target == CARD_RARITY::LEGEND);
        const float k = chosen ? 1.0f : 0.75f;
        // Full size is 360 by 100, the other 270 by 75. The title has a rectangle of its own and
        // is resized to match.
        b->GetComponent<plat::RectTransform>()->sizeDelta = {360 * k, 100 * k};
        if (plat::Text* t = widgets::TitleOf(b))
            t->GetComponent<plat::RectTransform>()->sizeDelta = {360 * k, 100 * k};
    }
    ShowWidget(m_NoPieces, spare.empty());
}

void PopupCardCollection::Update() {
    // The free chest's wait counts down on its button.
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    // Writes only in the case where Refresh shows the wait too: some allowance left and no key
    // yet. Otherwise it would overwrite "Out of stock" or "Free" on the next frame.
    if (!p || !cards || m_ChestButtons.empty() || p->m_FreeChestAvailable <= 0 ||
        p->GetKey(CARD_RARITY::RARE) > 0)
        return;
    SetWidgetText(widgets::TitleOf(m_ChestButtons[0]),
                  CardManager::RarityToChestDisplayString(CARD_RARITY::RARE) + "\n" +
                      cards->GetTimeRefillFreeChest());
}

void PopupCardCollection::OnSelectCard(int id) {
    // The card is handed over before the popup is shown, so it doesn't open on the previous one.
    if (PopupCardInfo* info = PopupCardInfo::Instance()) info->Setup(id);
    GameScreen::Get().ShowPopup(PopupName::PopupCardInfo);
}

void PopupCardCollection::OnChest(CARD_RARITY chest) {
    PlayerInfo* p = Player();
    // A free chest with no allowance left today is not offered.
    if (!p || (chest == CARD_RARITY::RARE && p->m_FreeChestAvailable <= 0)) return;
    // As with the card details, the chest's rarity is set before the popup appears.
    if (PopupCardOpenInfo* info = PopupCardOpenInfo::Instance()) info->Setup(chest);
    GameScreen::Get().ShowPopup(PopupName::PopupCardOpenInfo);
}

// m_Selected has one entry per piece given, so a card chosen three times counts its points three
// times.
int PopupCardCollection::SelectedPoints() const {
    CardManager* cards = CardManager::Instance();
    int points = 0;
    if (cards)
        for (int id : m_Selected) points += CardDraw::ExchangePoints(cards->GetCardRarity(id));
    return points;
}

int PopupCardCollection::GetCardAddedById(int id) const {
    return static_cast<int>(std::count(m_Selected.begin(), m_Selected.end(), id));
}

// Changes the rarity asked for. With 30 points selected, a target of 100 keeps the selection and
// one of 20 clears it; exactly 20 points would stay.
void PopupCardCollection::OnTarget(CARD_RARITY target) {
    m_Target = target;
    // A smaller target than what is selected starts the selection afresh.
    if (SelectedPoints() > CardDraw::ExchangeTarget(target)) m_Selected.clear();
    Refresh();
}

void PopupCardCollection::OnAddCard(int id) {
    PlayerInfo* p = Player();
    // Pieces can be added only while the points are short of the target. The last one may
    // overshoot: 15 points plus a piece worth 10 makes 25 for a target of 20.
    if (!p || id <= 0 || SelectedPoints() >= CardDraw::ExchangeTarget(m_Target)) return;
    const CardInfo& rec = p->GetCardInfo(id);
    // The card must be owned, and no more pieces can be given than it has to spare.
    if (rec.m_Unlocked != 1 || GetCardAddedById(id) >= rec.m_CardPiece) return;
    m_Selected.push_back(id);
    Refresh();
}

void PopupCardCollection::OnRemoveCard(int id) {
    auto it = std::find(m_Selected.begin(), m_Selected.end(), id);
    if (it == m_Selected.end()) return;
    // Erases one entry, so the card's other chosen pieces stay.
    m_Selected.erase(it);
    Refresh();
}

void PopupCardCollection::OnAutoFill() {
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    // The automatic choice replaces the current selection instead of adding to it.
    if (p && cards) m_Selected = CardDraw::AutoFill(*p, *cards, m_Target);
    Refresh();
}

void PopupCardCollection::OnExchange() {
    // Tests the points itself as well, whatever state the button was left in.
    if (SelectedPoints() < CardDraw::ExchangeTarget(m_Target)) return;
    // Nothing is spent yet: this only asks for confirmation, and OnConfirmExchange does the
    // exchange.
    GameScreen::Get().ShowPopup(PopupName::PopupCardExchange);
}

// Carries out the exchange once PopupCardExchange has been confirmed, then passes the drawn card
// to the claim popup. If CardDraw::Exchange refuses, the selection is kept and the popup is only
// refreshed.
void PopupCardCollection::OnConfirmExchange() {
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (!p || !cards) return;
    int drawn = 0;
    if (CardDraw::Exchange(*p, *cards, m_Target, m_Selected, DrawSource::Game(), drawn)) {
        m_LastExchanged = drawn;
        const Card* c = cards->GetCard(drawn);
        SetWidgetText(m_ExchangeResult, "You got " + (c ? c->m_CardName : std::string()) + "!");
        // The selection is finished with after a successful exchange; keeping it would count the
        // same pieces towards the next one.
        m_Selected.clear();
        cards->UpdateNoti();
        // The claim popup needs the card's id before it opens, since it colours its chest by that
        // card's rarity.
        if (PopupCardClaim* claim = PopupCardClaim::Instance()) claim->Setup(drawn);
        GameScreen::Get().ShowPopup(PopupName::PopupCardClaim);
    }
    Refresh();
}

void PopupCardCollection::OnExchangeCompleted() {
    Refresh();
}

// ---- PopupCardExchange ---------------------------------------------------------------------

PopupCardExchange* PopupCardExchange::Instance() {
    return plat::SceneSingleton<PopupCardExchange>::GetOrFindInactive();
}

void PopupCardExchange::Awake() {
    plat::SceneSingleton<PopupCardExchange>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    widgets::Label(panel, "Given", {0, 480}, {860, 60}, "The pieces you give:", 36);
    m_List = widgets::MakeScrollList(panel, "List", {0, 120}, {940, 620}, {176, 210}, 5);
    for (int i = 0; i < 33; ++i) {
        m_Tiles.push_back(MakePieceTile(m_List, i));
        // These tiles only display what is given, so taps on them are turned off.
        m_Tiles.back().m_Tile.m_Button->interactable = false;
    }
    m_Destination = widgets::Label(panel, "Destination", {0, -280}, {860, 120}, "", 44);
    m_TextResult = widgets::Label(panel, "Result", {0, -380}, {860, 70}, "", 32);
    m_ButtonConfirm = widgets::Button(panel, "Confirm", {0, -520}, {420, 120}, "Exchange",
                                      {0.3f, 0.7f, 0.35f, 1});
    Wire(m_ButtonConfirm, this, &PopupCardExchange::OnExchange);
}

// Holds no selection of its own: the cards, the target and the points are read from the collection
// popup each time, and without that popup nothing is redrawn.
void PopupCardExchange::Refresh() {
    PopupCardCollection* c = PopupCardCollection::Instance();
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (!c || !p || !cards) return;
    // The cards given, best first.
    std::vector<int> given;
    for (int id : CardRanking::CollectionOrder(*p, *cards))
        if (c->GetCardAddedById(id) > 0) given.push_back(id);
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (i < given.size())
            ShowPieceTile(m_Tiles[i], given[i], c->GetCardAddedById(given[i]),
                          p->GetCardInfo(given[i]).m_CardPiece);
        else
            m_Tiles[i].m_Tile.Show(0);
        // ShowPieceTile has just shown the "-" button for each card with pieces given; here
        // nothing can be taken back, so it's hidden again.
        ShowWidget(m_Tiles[i].m_Remove, false);
    }
    m_List.Fit(static_cast<int>(std::min(given.size(), m_Tiles.size())), true);
    SetWidgetText(m_Destination,
                  "for one " + CardManager::RarityToDisplayString(c->m_Target) + " card");
    if (m_Destination) m_Destination->color = RarityColor(c->m_Target);
    SetWidgetText(m_TextResult, std::to_string(c->SelectedPoints()) + " points, drawn at random");
}

void PopupCardExchange::OnExchange() {
    // Closes itself first, because OnConfirmExchange may show the claim popup next.
    GameScreen::Get().HidePopup(PopupName::PopupCardExchange);
    if (PopupCardCollection* c = PopupCardCollection::Instance()) c->OnConfirmExchange();
}

// ---- the reveal ----------------------------------------------------------------------------

namespace {
// Used both to create the sparks and to divide the circle they fly out on.
constexpr int kSparks = 14;
}  // namespace

void CardReveal::Build(plat::Transform* panel, float y, Vec2 cardSize) {
    // Step works out positions and sizes from these two values on each frame, so they are kept
    // after building.
    m_Y = y;
    m_CardSize = cardSize;
    m_Chest = widgets::Panel(panel, "Chest", {0, y}, {300, 240}, {0.6f, 0.4f, 0.2f, 1});
    m_Chest->sprite = "btn";
    for (int i = 0; i < kSparks; ++i) {
        plat::Image* s = widgets::Panel(panel, "Spark" + std::to_string(i), {0, y}, {24, 24},
                                        {1, 0.9f, 0.3f, 1});
        s->gameObject()->SetActive(false);
        m_Sparks.push_back(s);
    }
    m_Card = MakeTile(panel, "Card", {0, y}, cardSize);
    m_Card.m_Button->interactable = false;
}

// Returns to the closed chest before a reveal: the chest is visible in the given colour, the card
// and sparks hidden, and the clock idle.
void CardReveal::Reset(Color chest) {
    // A negative time means no reveal is running, and Step then returns at once.
    m_Time = -1;
    ShowWidget(m_Chest, true);
    if (m_Chest) {
        m_Chest->color = chest;
        // The shaking moves the chest sideways, so a reveal cut short could have left it off
        // centre.
        m_Chest->GetComponent<plat::RectTransform>()->anchoredPosition = {0, m_Y};
    }
    ShowWidget(m_Card.m_Button, false);
    for (plat::Image* s : m_Sparks) ShowWidget(s, false);
}

// Ends a reveal at once and hides everything, the chest too, unlike Reset. Step will not report an
// end for it.
void CardReveal::Stop() {
    m_Time = -1;
    ShowWidget(m_Chest, false);
    ShowWidget(m_Card.m_Button, false);
    for (plat::Image* s : m_Sparks) ShowWidget(s, false);
}

// Moves the reveal on by dt seconds. It returns true on the single frame where the time reaches
// kSeconds, and callers use that to bring up the next buttons; idle or still running, it returns
// false.
bool CardReveal::Step(float dt) {
    if (m_Time < 0) return false;
    m_Time += dt;
    const float t = m_Time;
    // 0 to 0.35 s the chest shakes; then the card flips in (its width goes
    // from 0 to full twice, the back then the face) and grows past its size
    // and settles, while the sparks fly out and fade.
    if (m_Chest) {
        auto* rt = m_Chest->GetComponent<plat::RectTransform>();
        // Swings up to 12 units to either side, then sits at 0 once the 0.35 s are over.
        rt->anchoredPosition = {t < 0.35f ? 12 * std::sin(t * 60) : 0, m_Y};
        ShowWidget(m_Chest, t < 0.35f);
    }
    if (auto* card =
            m_Card.m_Button ? m_Card.m_Button->GetComponent<plat::RectTransform>() : nullptr) {
        // Runs from 0 at 0.35 s to 1 at 0.75 s; at 0.55 s it is 0.5, the half turn.
        const float flip = std::clamp((t - 0.35f) / 0.4f, 0.0f, 1.0f);
        // A flip of 0 gives the full width, 0.5 gives none, and 1 the full width again; abs keeps
        // the second half from going negative.
        const float width = std::abs(std::cos(flip * 3.14159265f));
        // Starts after the flip: the size peaks at 1.15 times at 0.9 s and is back to 1 at 1.05 s,
        // where min holds it.
        const float grow =
            t < 0.75f ? 1 : 1 + 0.15f * std::sin(std::min((t - 0.75f) / 0.3f, 1.0f) * 3.14159265f);
        // The flip narrows the width alone, while the growth applies to both sides.
        card->sizeDelta = {m_CardSize.x * (flip < 1 ? width : 1) * grow, m_CardSize.y * grow};
        ShowWidget(m_Card.m_Button, t >= 0.35f);
        // The face shows from the half turn on.
        if (m_Card.m_Frame && flip < 0.5f) m_Card.m_Frame->color = {0.3f, 0.3f, 0.35f, 1};
        // Show repaints the frame in its rarity colour and turns the hidden parts back on, using
        // the id the tile was given before the reveal began.
        if (flip >= 0.5f) m_Card.Show(m_Card.m_Id);
        // The back must give nothing away, so the names, icons and marks stay off until the half
        // turn.
        if (flip < 0.5f)
            for (plat::Component* part : std::initializer_list<plat::Component*>{
                     m_Card.m_Name, m_Card.m_Level, m_Card.m_Stars, m_Card.m_Lock, m_Card.m_Avatar,
                     m_Card.m_RoomIcon, m_Card.m_RankUp})
                if (part) part->gameObject()->SetActive(false);
    }
    // The sparks start at the half turn, 0.55 s, and are gone at 1.15 s.
    const float burst = (t - 0.55f) / 0.6f;
    for (int i = 0; i < static_cast<int>(m_Sparks.size()); ++i) {
        plat::Image* s = m_Sparks[i];
        const bool on = burst >= 0 && burst < 1;
        ShowWidget(s, on);
        if (!on) continue;
        // Spreads the sparks evenly round the circle: spark 7 of 14 flies at half a turn, opposite
        // spark 0.
        const float a = 6.2831853f * i / kSparks;
        // The distance from the centre grows from 60 to 380 while the alpha below falls from 1 to
        // 0.
        const float d = 60 + 320 * burst;
        s->GetComponent<plat::RectTransform>()->anchoredPosition = {d * std::cos(a),
                                                                    m_Y + d * std::sin(a)};
        s->color.a = 1 - burst;
    }
    if (t < kSeconds) return false;
    // Goes idle before reporting the end, so the next call returns false and the end is told once.
    m_Time = -1;
    return true;
}

// ---- PopupCardClaim ------------------------------------------------------------------------

PopupCardClaim* PopupCardClaim::Instance() {
    return plat::SceneSingleton<PopupCardClaim>::GetOrFindInactive();
}

// Builds two groups in the same area: the chest with its reveal, and the result with the card's
// bonuses. OnEnable starts on the first and OnShowResult switches to the second.
void PopupCardClaim::Awake() {
    plat::SceneSingleton<PopupCardClaim>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    const Color green{0.3f, 0.7f, 0.35f, 1};
    plat::Transform* open = widgets::Rect(panel, "Open", {0, 0}, {960, 1300})->transform();
    m_GroupOpen = open->gameObject();
    widgets::Label(open, "Title", {0, 440}, {860, 80}, "Your new manager", 46);
    m_Reveal.Build(open, 60, {300, 400});
    m_ButtonOpen = widgets::Button(open, "OpenPack", {0, -380}, {420, 120}, "Open", green);
    // Stands exactly where the open button is; OnOpen hides that one, and this appears when the
    // reveal has ended.
    m_ButtonShowResult =
        widgets::Button(open, "ShowResult", {0, -380}, {420, 120}, "See the card", green);
    Wire(m_ButtonOpen, this, &PopupCardClaim::OnOpen);
    Wire(m_ButtonShowResult, this, &PopupCardClaim::OnShowResult);

    plat::Transform* result = widgets::Rect(panel, "Result", {0, 0}, {960, 1300})->transform();
    m_GroupResult = result->gameObject();
    m_CardView = MakeTile(result, "Card", {0, 330}, {260, 340});
    m_CardView.m_Button->interactable = false;
    m_TextName = widgets::Label(result, "Name", {0, 120}, {860, 70}, "", 44);
    m_TextDescription = widgets::Label(result, "Desc", {0, 60}, {860, 56}, "", 30);
    for (int i = 0; i < 5; ++i)
        m_CardAbilities.push_back(
            MakeAbilityRow(result, "Ability" + std::to_string(i), {0, -20.0f - 64 * i}, 860));
    m_ButtonClaim = widgets::Button(result, "Claim", {0, -480}, {420, 120}, "Claim", green);
    Wire(m_ButtonClaim, this, &PopupCardClaim::OnClaim);
}

// Goes back to the closed chest each time the popup is enabled, whatever stage it was left in.
void PopupCardClaim::OnEnable() {
    ShowWidget(m_GroupOpen, true);
    ShowWidget(m_GroupResult, false);
    ShowWidget(m_ButtonOpen, true);
    ShowWidget(m_ButtonShowResult, false);
    CardManager* cards = CardManager::Instance();
    // The card is already drawn by now, so the chest takes the colour of its rarity; without a
    // card manager it takes the EPIC colour.
    m_Reveal.Reset(RarityColor(cards ? cards->GetCardRarity(m_Id) : CARD_RARITY::EPIC));
    // Set up before its first showing, the popup builds its widgets only now.
    Refresh();
}

void PopupCardClaim::Setup(int id) {
    m_Id = id;
    Refresh();
}

void PopupCardClaim::Refresh() {
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    const Card* card = cards ? cards->GetCard(m_Id) : nullptr;
    if (!card || !p) return;
    m_Reveal.m_Card.Show(m_Id);
    m_CardView.Show(m_Id);
    SetWidgetText(m_TextName, card->m_CardName);
    if (m_TextName) m_TextName->color = RarityColor(card->m_CardRarity);
    SetWidgetText(m_TextDescription, CardManager::RarityToDisplayString(card->m_CardRarity) +
                                         " for " +
                                         CardManager::GetRoomNameByCardRoom(card->m_Room));
    // A rank of 0 is shown as rank 1, since rank 0 would make the base income read 0%. The gain of
    // the next rank is left out here.
    ShowAbilities(m_CardAbilities, *card, std::max(p->GetCardInfo(m_Id).m_Rank, 1), false);
}

void PopupCardClaim::OnOpen() {
    // A second tap during the reveal is ignored, and so is one before a card has been set.
    if (m_Reveal.Running() || m_Id <= 0) return;
    ShowWidget(m_ButtonOpen, false);
    // Gives the reveal's tile the id that Step shows at the half turn.
    m_Reveal.m_Card.Show(m_Id);
    m_Reveal.Start();
}

// Steps by unscaled time, so the game's time scale neither slows nor stops the reveal.
void PopupCardClaim::Update() {
    // The card shown: the way on to its bonuses.
    if (m_Reveal.Step(plat::Time::unscaledDeltaTime())) ShowWidget(m_ButtonShowResult, true);
}

void PopupCardClaim::OnShowResult() {
    m_Reveal.Stop();
    ShowWidget(m_GroupOpen, false);
    ShowWidget(m_GroupResult, true);
}

void PopupCardClaim::OnClaim() {
    // The exchange itself was made in OnConfirmExchange; claiming only refreshes the collection
    // and closes the popup.
    if (PopupCardCollection* c = PopupCardCollection::Instance()) c->OnExchangeCompleted();
    GameScreen::Get().HidePopup(PopupName::PopupCardClaim);
}

// ---- PopupCardOpenInfo ---------------------------------------------------------------------

PopupCardOpenInfo* PopupCardOpenInfo::Instance() {
    return plat::SceneSingleton<PopupCardOpenInfo>::GetOrFindInactive();
}

void PopupCardOpenInfo::Awake() {
    plat::SceneSingleton<PopupCardOpenInfo>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    m_TextName = widgets::Label(panel, "Name", {0, 420}, {800, 90}, "", 48);
    m_TextRate = widgets::Label(panel, "Rate", {0, 270}, {800, 180}, "", 34);
    m_TextGuaranteed = widgets::Label(panel, "Guarantee", {0, 140}, {800, 80}, "", 32);
    m_TextKey = widgets::Label(panel, "Keys", {0, 60}, {800, 70}, "", 40);
    m_Countdown = widgets::Label(panel, "Countdown", {0, -10}, {800, 70}, "", 36);
    m_TextCap = widgets::Label(panel, "Cap", {0, -80}, {800, 60}, "", 32);
    const Color green{0.3f, 0.7f, 0.35f, 1}, blue{0.3f, 0.5f, 0.8f, 1};
    m_ButtonBuy = widgets::Button(panel, "Buy", {-200, -220}, {360, 120}, "", blue);
    m_ButtonBuy10 = widgets::Button(panel, "Buy10", {200, -220}, {360, 120}, "", blue);
    m_ButtonOpen = widgets::Button(panel, "Open", {-200, -380}, {360, 120}, "Open x1", green);
    m_ButtonOpenXMax = widgets::Button(panel, "OpenMax", {200, -380}, {360, 120}, "", green);
    // Shares its row with the two buy buttons. Setup shows those for EPIC and LEGEND chests and
    // this one for RARE.
    m_ButtonOpenAd = widgets::Button(panel, "OpenAd", {0, -220}, {520, 120}, "Free by video",
                                     {0.85f, 0.55f, 0.2f, 1});
    WireFn(m_ButtonBuy, this, [](PopupCardOpenInfo& s) { s.OnBuy(1); });
    WireFn(m_ButtonBuy10, this, [](PopupCardOpenInfo& s) { s.OnBuy(10); });
    WireFn(m_ButtonOpen, this, [](PopupCardOpenInfo& s) { s.Open(1); });
    Wire(m_ButtonOpenXMax, this, &PopupCardOpenInfo::OnOpenMax);
    Wire(m_ButtonOpenAd, this, &PopupCardOpenInfo::OnOpenAd);
}

// Fills the popup for one kind of chest. RARE chests run on a daily allowance and a wait, the
// others on keys or diamonds, and `keyed` below separates the two sets of widgets.
void PopupCardOpenInfo::Setup(CARD_RARITY rarity) {
    m_Rarity = rarity;
    PlayerInfo* p = Player();
    if (!p) return;
    SetWidgetText(m_TextName, CardManager::RarityToChestDisplayString(rarity));
    SetWidgetText(m_TextRate, rarity == CARD_RARITY::LEGEND ? "Junior 0%  Senior 89%  Expert 11%"
                                                            : "Junior 88%  Senior 11%  Expert 1%");
    const bool keyed = rarity != CARD_RARITY::RARE;
    const int k = p->GetKey(rarity);
    SetWidgetText(m_TextKey, "x" + std::to_string(k));
    ShowWidget(m_TextGuaranteed, keyed);
    // The max keeps the text from promising a card "within 0 chests".
    if (keyed)
        SetWidgetText(m_TextGuaranteed,
                      "A sure " + CardManager::RarityToDisplayString(rarity) + " within " +
                          std::to_string(std::max(p->GetNumReach(rarity), 1)) + " chests");
    ShowWidget(m_TextCap, !keyed);
    SetWidgetText(m_TextCap, "Today: " + std::to_string(p->m_FreeChestAvailable) + " left");
    // Diamonds are asked for only when no key is left to use.
    ShowWidget(m_ButtonBuy, keyed && k <= 0);
    ShowWidget(m_ButtonBuy10, keyed && k <= 0);
    SetWidgetText(widgets::TitleOf(m_ButtonBuy),
                  "Open 1: " + std::to_string(CardDraw::ChestPrice(rarity, 1)) + " diamonds");
    SetWidgetText(widgets::TitleOf(m_ButtonBuy10),
                  "Open 10: " + std::to_string(CardDraw::ChestPrice(rarity, 10)) + " diamonds");
    const bool canOpen = CardDraw::CanOpen(*p, rarity);
    ShowWidget(m_ButtonOpen, canOpen);
    // With a single key the plain open button does the same job, so this one needs at least two.
    ShowWidget(m_ButtonOpenXMax, keyed && k > 1);
    // Three keys give "Open x3" and 25 give "Open x10", the same limit as in OnOpenMax.
    SetWidgetText(widgets::TitleOf(m_ButtonOpenXMax), "Open x" + std::to_string(std::min(k, 10)));
    // A video is offered for a RARE chest only while the player is still waiting for it and has
    // some of today's allowance left.
    ShowWidget(m_ButtonOpenAd, !keyed && k <= 0 && p->m_FreeChestAvailable > 0);
    ShowWidget(m_Countdown, !keyed && k <= 0);
    // Fills the countdown and the video button at once instead of leaving old values until the
    // next frame.
    Update();
}

void PopupCardOpenInfo::Update() {
    if (m_Rarity == CARD_RARITY::RARE)
        if (CardManager* cards = CardManager::Instance())
            SetWidgetText(m_Countdown, "Free in " + cards->GetTimeRefillFreeChest());
    const AdsController* ads = AdsController::Instance();
    // Asked again on each frame, because a video can finish loading while the popup is open.
    if (m_ButtonOpenAd) m_ButtonOpenAd->interactable = ads && ads->IsRewardVideoLoaded();
}

void PopupCardOpenInfo::OnBuy(int count) {
    PlayerInfo* p = Player();
    if (!p) return;
    // If the purchase is refused, the popup closes before the shortage is announced, and nothing
    // is opened.
    if (!CardDraw::BuyChests(*p, m_Rarity, count)) {
        GameScreen::Get().HidePopup(PopupName::PopupCardOpenInfo);
        EventManager::TriggerEvent(GameEvents::NotEnoughDiamond);
        return;
    }
    // Goes straight on to opening as many chests as were just bought.
    Open(count);
}

void PopupCardOpenInfo::Open(int amount) {
    PlayerInfo* p = Player();
    // The final check for each way in: buttons, purchase and video all end up here.
    if (!p || amount <= 0 || !CardDraw::CanOpen(*p, m_Rarity)) return;
    if (PopupCardOpen* open = PopupCardOpen::Instance()) {
        // The opening popup takes its chest kind and count from these fields, so both are set
        // before it is shown.
        open->m_CardRarity = m_Rarity;
        open->m_OpenCount = amount;
    }
    GameScreen::Get().HidePopup(PopupName::PopupCardOpenInfo);
    GameScreen::Get().ShowPopup(PopupName::PopupCardOpen);
}

void PopupCardOpenInfo::OnOpenMax() {
    PlayerInfo* p = Player();
    // Opens at most ten at a time. With no keys the amount is 0, which Open refuses.
    if (p) Open(std::min(p->GetKey(m_Rarity), 10));
}

void PopupCardOpenInfo::OnOpenAd() {
    if (AdsController* ads = AdsController::Instance())
        ads->ShowRewardVideo(RewardVideoType::FREE_CHEST, gameObject());
}

// Runs the reward of a watched video: the wait is skipped first, so that Setup and the CanOpen
// check in Open work with the changed state.
void PopupCardOpenInfo::OnAdRewarded() {
    if (CardManager* cards = CardManager::Instance()) cards->SkipWaitFreeChest();
    Setup(m_Rarity);
    Open(1);
}

// ---- PopupCardOpen -------------------------------------------------------------------------

PopupCardOpen* PopupCardOpen::Instance() {
    return plat::SceneSingleton<PopupCardOpen>::GetOrFindInactive();
}

void PopupCardOpen::Awake() {
    plat::SceneSingleton<PopupCardOpen>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    m_TextName = widgets::Label(panel, "Name", {0, 440}, {800, 90}, "", 48);
    m_TextChestCount = widgets::Label(panel, "Count", {0, 360}, {800, 60}, "", 36);
    m_Reveal.Build(panel, 80, {280, 380});
    m_TextYouGot = widgets::Label(panel, "YouGot", {0, -170}, {800, 70}, "", 40);
    // Two columns of five: label 3 has i % 2 = 1 and i / 2 = 1, so it stands at x = 220, y = 220.
    // Ten labels match the most chests that OnBuy(10) or OnOpenMax can ask for.
    for (int i = 0; i < 10; ++i)
        m_Results.push_back(widgets::Label(panel, "Result" + std::to_string(i),
                                           {-220.0f + 440 * (i % 2), 300.0f - 80 * (i / 2)},
                                           {420, 70}, "", 32));
    const Color green{0.3f, 0.7f, 0.35f, 1};
    m_ButtonOpen = widgets::Button(panel, "Open", {-200, -380}, {360, 120}, "Open", green);
    m_ButtonOpenAll = widgets::Button(panel, "OpenAll", {200, -380}, {360, 120}, "Open all", green);
    m_ButtonClose =
        widgets::Button(panel, "Done", {0, -520}, {360, 110}, "Done", {0.4f, 0.4f, 0.5f, 1});
    Wire(m_ButtonOpen, this, &PopupCardOpen::OnOpen);
    Wire(m_ButtonOpenAll, this, &PopupCardOpen::OpenAll);
    WireFn(m_ButtonClose, this,
           [](PopupCardOpen&) { GameScreen::Get().HidePopup(PopupName::PopupCardOpen); });
}

// Starts a fresh run for the chest kind and count set by PopupCardOpenInfo, and forgets the cards
// drawn in the previous run.
void PopupCardOpen::Refresh() {
    m_CardOpened.clear();
    SetWidgetText(m_TextName, CardManager::RarityToChestDisplayString(m_CardRarity));
    SetWidgetText(m_TextChestCount, "Chests: " + std::to_string(m_OpenCount));
    SetWidgetText(m_TextYouGot, "");
    m_Reveal.Reset(RarityColor(m_CardRarity));
    for (plat::Text* r : m_Results) ShowWidget(r, false);
    ShowWidget(m_ButtonOpen, m_OpenCount > 0);
    // Opening all needs at least two chests; the Done button appears only once none are left.
    ShowWidget(m_ButtonOpenAll, m_OpenCount > 1);
    ShowWidget(m_ButtonClose, m_OpenCount <= 0);
}

// Opens one chest and puts the result into the widgets, without starting the animation. It returns
// false when nothing was drawn, which tells OnOpen to stop and ends the loop in OpenAll.
bool PopupCardOpen::DrawOne() {
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (!p || !cards || m_OpenCount <= 0) return false;
    const ChestDraw d = CardDraw::OpenChest(*p, *cards, m_CardRarity, World(), DrawSource::Game());
    if (d.m_CardId == 0) {
        m_OpenCount = 0;  // the chests ran out under the popup: nothing more opens
        return false;
    }
    // Counted down only after a real draw.
    --m_OpenCount;
    ++m_Opened;
    // Remembered for ShowResult, in the order drawn.
    m_CardOpened.push_back(d.m_CardId);
    m_Reveal.m_Card.Show(d.m_CardId);
    // The text is written now, but after a single draw OnOpen hides it until the reveal has ended.
    SetWidgetText(m_TextYouGot,
                  d.m_New ? std::string("New manager!") : "You got x" + std::to_string(d.m_Pieces));
    cards->UpdateNoti();
    return true;
}

void PopupCardOpen::OnOpen() {
    // The order matters: while a reveal runs, DrawOne is not reached, so a quick second tap costs
    // no chest.
    if (m_Reveal.Running() || !DrawOne()) return;
    // DrawOne has just made the card visible, which would give it away before the chest has
    // shaken.
    ShowWidget(m_Reveal.m_Card.m_Button, false);
    ShowWidget(m_ButtonOpen, false);
    ShowWidget(m_ButtonOpenAll, false);
    ShowWidget(m_TextYouGot, false);
    m_Reveal.Start();
}

void PopupCardOpen::OpenAll() {
    // Ends by itself, since each success lowers m_OpenCount and DrawOne returns false at 0.
    while (DrawOne()) {
    }
    ShowResult();
}

// Replaces the reveal with a list of the cards drawn in this run, including those opened one at a
// time before the player chose to open all.
void PopupCardOpen::ShowResult() {
    m_Reveal.Stop();
    CardManager* cards = CardManager::Instance();
    for (size_t i = 0; i < m_Results.size(); ++i) {
        // Labels past the number of cards drawn are hidden: four cards fill labels 0 to 3.
        const bool shown = i < m_CardOpened.size() && cards;
        ShowWidget(m_Results[i], shown);
        if (!shown) continue;
        const Card* c = cards->GetCard(m_CardOpened[i]);
        SetWidgetText(m_Results[i],
                      c ? CardManager::RarityToDisplayString(c->m_CardRarity) + ": " + c->m_CardName
                        : std::string());
        if (c) m_Results[i]->color = RarityColor(c->m_CardRarity);
    }
    SetWidgetText(m_TextChestCount, "Chests: " + std::to_string(m_OpenCount));
    ShowWidget(m_ButtonOpen, false);
    ShowWidget(m_ButtonOpenAll, false);
    ShowWidget(m_ButtonClose, true);
}

void PopupCardOpen::Update() {
    // Nothing more happens until the frame on which the reveal ends; then the text and buttons
    // that OnOpen hid come back.
    if (!m_Reveal.Step(plat::Time::unscaledDeltaTime())) return;
    ShowWidget(m_TextYouGot, true);
    SetWidgetText(m_TextChestCount, "Chests: " + std::to_string(m_OpenCount));
    // The same rules as in Refresh, now with the lowered count.
    ShowWidget(m_ButtonOpen, m_OpenCount > 0);
    ShowWidget(m_ButtonOpenAll, m_OpenCount > 1);
    ShowWidget(m_ButtonClose, m_OpenCount <= 0);
}

// ---- PopupCardInfo -------------------------------------------------------------------------

PopupCardInfo* PopupCardInfo::Instance() {
    return plat::SceneSingleton<PopupCardInfo>::GetOrFindInactive();
}

void PopupCardInfo::Awake() {
    plat::SceneSingleton<PopupCardInfo>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    m_Tile = MakeTile(panel, "Card", {0, 330}, {260, 340});
    m_Tile.m_Button->interactable = false;
    m_TextDesc = widgets::Label(panel, "Desc", {0, 110}, {860, 80}, "", 32);
    for (int i = 0; i < 5; ++i)
        m_Abilities.push_back(
            MakeAbilityRow(panel, "Ability" + std::to_string(i), {0, 40.0f - 60 * i}, 860));
    m_TextPieces = widgets::Label(panel, "Pieces", {0, -270}, {860, 70}, "", 40);
    const Color green{0.3f, 0.7f, 0.35f, 1};
    m_ButtonRankUp = widgets::Button(panel, "RankUp", {-200, -400}, {360, 120}, "Rank up", green);
    m_ButtonDust =
        widgets::Button(panel, "Dust", {200, -400}, {360, 120}, "Dust", {0.6f, 0.45f, 0.3f, 1});
    Wire(m_ButtonRankUp, this, &PopupCardInfo::OnRankUp);
    Wire(m_ButtonDust, this, &PopupCardInfo::OnDust);
    auto* missing =
        widgets::Panel(panel, "Missing", {0, -40}, {760, 420}, {0.12f, 0.14f, 0.2f, 0.97f});
    missing->raycastTarget = true;
    m_MissingGroup = missing->gameObject();
    m_TextMissing = widgets::Label(missing->transform(), "Text", {0, 90}, {720, 160}, "", 36);
    m_ButtonBuyPieces =
        widgets::Button(missing->transform(), "Buy", {-170, -110}, {300, 110}, "Buy", green);
    plat::Button* later = widgets::Button(missing->transform(), "Later", {170, -110}, {300, 110},
                                          "Later", {0.4f, 0.4f, 0.5f, 1});
    Wire(m_ButtonBuyPieces, this, &PopupCardInfo::OnBuyPieces);
    WireFn(later, this, [](PopupCardInfo& s) { ShowWidget(s.m_MissingGroup, false); });
    auto* dust =
        widgets::Panel(panel, "DustConfirm", {0, -40}, {760, 420}, {0.12f, 0.14f, 0.2f, 0.97f});
    dust->raycastTarget = true;
    m_DustGroup = dust->gameObject();
    m_ButtonConfirmDust =
        widgets::Button(dust->transform(), "Confirm", {-170, -110}, {300, 110}, "Dust", green);
    plat::Button* keep = widgets::Button(dust->transform(), "Keep", {170, -110}, {300, 110}, "Keep",
                                         {0.4f, 0.4f, 0.5f, 1});
    // OnDust looks this label up by the name "Text" to write its question, so the name must stay
    // the same in both places.
    widgets::Label(dust->transform(), "Text", {0, 90}, {720, 160}, "", 36);
    Wire(m_ButtonConfirmDust, this, &PopupCardInfo::OnConfirmDust);
    WireFn(keep, this, [](PopupCardInfo& s) { ShowWidget(s.m_DustGroup, false); });
    ShowWidget(m_MissingGroup, false);
    ShowWidget(m_DustGroup, false);
}

// Switches the popup to another card. Questions still open for the previous card are closed,
// because their confirm buttons act on whatever m_Id holds.
void PopupCardInfo::Setup(int id) {
    m_Id = id;
    ShowWidget(m_MissingGroup, false);
    ShowWidget(m_DustGroup, false);
    Refresh();
}

void PopupCardInfo::Refresh() {
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    const Card* card = cards ? cards->GetCard(m_Id) : nullptr;
    if (!card || !p) return;
    m_Tile.Show(m_Id);
    const CardInfo& rec = p->GetCardInfo(m_Id);
    SetWidgetText(m_TextDesc, CardManager::RarityToDisplayString(card->m_CardRarity) + " for " +
                                  CardManager::GetRoomNameByCardRoom(card->m_Room));
    // As in the claim popup, rank 0 is shown as rank 1, but here with the gain of the next rank.
    ShowAbilities(m_Abilities, *card, std::max(rec.m_Rank, 1), true);
    const int need = CardManager::GetNextRankRequiredCard(rec.m_Rank);
    // Inside an event the event's pool of pieces pays every rank-up.
    const int have = IngameEventManager::m_Playing ? p->m_IngameEvent.m_CardPiece : rec.m_CardPiece;
    if (rec.m_Rank >= 20)
        SetWidgetText(m_TextPieces, "Pieces " + std::to_string(have) + "/MAX");
    else
        SetWidgetText(m_TextPieces, "Pieces " + std::to_string(have) + "/" + std::to_string(need));
    if (m_TextPieces)
        m_TextPieces->color =
            rec.IsReadyForRankUp() ? Color{0.4f, 1, 0.4f, 1} : Color{1, 0.4f, 0.4f, 1};
    const bool owned = rec.m_Unlocked == 1;
    ShowWidget(m_ButtonRankUp, owned && rec.m_Rank < 20);
    // Rank 1 is what dusting leads back to, so it's offered from rank 2 on and not during an
    // event.
    ShowWidget(m_ButtonDust, owned && rec.m_Rank > 1 && !IngameEventManager::m_Playing);
    // A quest asking for this card's rank looks again.
    EventManager::TriggerEvent(GameEvents::UpdateTaskComplete);
}

// Ranks the card up if it has enough pieces; if not, opens the question that offers the missing
// ones for diamonds.
void PopupCardInfo::OnRankUp() {
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    if (!cards || !p || !cards->GetCard(m_Id)) return;
    CardInfo& rec = p->GetCardInfo(m_Id);
    // The card must be owned and below the top rank; the visible button alone is not relied on.
    if (rec.m_Unlocked != 1 || rec.m_Rank >= 20) return;
    const int need = CardManager::GetNextRankRequiredCard(rec.m_Rank);
    if (rec.IsReadyForRankUp()) {
        rec.RankUp(need);
        ++m_RankUps;
        ++CardStats::m_RankUps;
        // Sent after the rank has changed, so listeners read the new bonuses.
        EventManager::TriggerEvent(GameEvents::CardAbilityChanged);
        cards->UpdateNoti();
        Refresh();
        // The collection shows ranks and spare pieces too, and both have just changed.
        if (PopupCardCollection* c = PopupCardCollection::Instance()) c->Refresh();
        return;
    }
    const int missing = MissingPieces();
    SetWidgetText(m_TextMissing, std::to_string(missing) + (missing == 1 ? " piece" : " pieces") +
                                     " missing\nfor " + std::to_string(MissingPrice()) +
                                     " diamonds");
    // Makes the buy button work again for this newly asked question; OnBuyPieces sets it on
    // payment.
    m_Clicked = false;
    ShowWidget(m_MissingGroup, true);
}

int PopupCardInfo::MissingPieces() const {
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = Player();
    if (!gm || !p) return 0;
    const CardInfo& rec = p->GetCardInfo(m_Id);
    const int have = IngameEventManager::m_Playing ? p->m_IngameEvent.m_CardPiece : rec.m_CardPiece;
    // Needing 10 and having 7 leaves 3 missing; having 12 gives 0, not -2.
    return std::max(0, CardManager::GetNextRankRequiredCard(rec.m_Rank) - have);
}

// Gives the diamond price of the missing pieces, with a separate formula during an event. It
// returns 0 without a player or card manager, which OnBuyPieces treats as not for sale.
int PopupCardInfo::MissingPrice() const {
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    if (!cards || !p) return 0;
    const int missing = MissingPieces();
    if (IngameEventManager::m_Playing) {
        // The event's configuration may be absent; its value per rank then counts as 0.
        const auto& config = IngameEventManager::m_CurrentEventConfig;
        return CardRanking::EventMissingPiecesPrice(missing,
                                                    config ? config->m_MachineRNGCardPerRank : 0,
                                                    p->m_IngameEvent.m_RNGMachineLevel);
    }
    return CardRanking::MissingPiecesPrice(cards->GetCardRarity(m_Id), missing);
}

void PopupCardInfo::OnBuyPieces() {
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    // m_Clicked lets one question be paid only once, however often the button is tapped.
    if (m_Clicked || !cards || !p || !cards->GetCard(m_Id)) return;
    CardInfo& rec = p->GetCardInfo(m_Id);
    const int need = CardManager::GetNextRankRequiredCard(rec.m_Rank);
    // Worked out before RankUp, because the price depends on the rank and pieces the card has now.
    const int price = MissingPrice();
    if (rec.m_Rank >= 20 || MissingPieces() <= 0 || price <= 0) return;
    // Checked before anything changes, so a purchase that can't be paid leaves the card and the
    // diamonds as they were.
    if (p->m_TotalDiamond < price) {
        ShowWidget(m_MissingGroup, false);
        EventManager::TriggerEvent(GameEvents::NotEnoughDiamond);
        return;
    }
    m_Clicked = true;
    p->SaveDiamond(-price);
    // The pieces bought make up the rest: the card's pieces (or the event's
    // pool) drop to 0 with the rank-up.
    rec.RankUp(need);
    ++m_RankUps;
    ++CardStats::m_RankUps;
    EventManager::TriggerEvent(GameEvents::CardAbilityChanged);
    cards->UpdateNoti();
    ShowWidget(m_MissingGroup, false);
    Refresh();
    if (PopupCardCollection* c = PopupCardCollection::Instance()) c->Refresh();
}

// Asks whether to put the card back to rank 1. The diamonds are not checked here but in
// OnConfirmDust, so the price is shown even to a player who can't pay it.
void PopupCardInfo::OnDust() {
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (!p || !cards || IngameEventManager::m_Playing) return;
    const CardInfo& rec = p->GetCardInfo(m_Id);
    if (rec.m_Rank <= 1) return;
    const int refund = CardManager::GetPieceFromCardRank(rec.m_Rank);
    // The price is per piece returned: 2 diamonds a piece and 15 pieces make 30.
    const int price = CardManager::GetCardDustPrice(cards->GetCardRarity(m_Id)) * refund;
    if (plat::Transform* t = m_DustGroup ? m_DustGroup->transform()->Find("Text") : nullptr)
        SetWidgetText(t->gameObject()->GetComponent<plat::Text>(),
                      "Back to rank 1 for " + std::to_string(refund) + " pieces and " +
                          std::to_string(price) + " diamonds?");
    m_Clicked = false;
    ShowWidget(m_DustGroup, true);
}

void PopupCardInfo::OnConfirmDust() {
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (m_Clicked || !p || !cards || IngameEventManager::m_Playing) return;
    CardInfo& rec = p->GetCardInfo(m_Id);
    if (rec.m_Rank <= 1) return;
    // Calculated again from the card's present rank, and before DustCard changes that rank.
    const int price = CardManager::GetCardDustPrice(cards->GetCardRarity(m_Id)) *
                      CardManager::GetPieceFromCardRank(rec.m_Rank);
    if (p->m_TotalDiamond < price) {
        ShowWidget(m_DustGroup, false);
        EventManager::TriggerEvent(GameEvents::NotEnoughDiamond);
        return;
    }
    m_Clicked = true;
    p->SaveDiamond(-price);
    rec.DustCard();
    EventManager::TriggerEvent(GameEvents::CardAbilityChanged);
    ShowWidget(m_DustGroup, false);
    Refresh();
    if (PopupCardCollection* c = PopupCardCollection::Instance()) c->Refresh();
    // The assignment popup shows this card's rank as well and may order its tiles by the cards'
    // state.
    if (PopupCardAssign* a = PopupCardAssign::Instance()) a->Refresh();
}

// ---- PopupCardAssign -----------------------------------------------------------------------

PopupCardAssign* PopupCardAssign::Instance() {
    return plat::SceneSingleton<PopupCardAssign>::GetOrFindInactive();
}

void PopupCardAssign::Awake() {
    plat::SceneSingleton<PopupCardAssign>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    m_TextName = widgets::Label(panel, "Name", {0, 540}, {800, 80}, "", 44);
    m_TextUsing = widgets::Label(panel, "Using", {-120, 420}, {560, 90}, "", 34);
    m_ButtonUnAssign =
        widgets::Button(panel, "UnAssign", {300, 420}, {260, 90}, "Remove", {0.6f, 0.35f, 0.3f, 1});
    Wire(m_ButtonUnAssign, this, &PopupCardAssign::OnUnAssign);
    m_TextHeader = widgets::Label(panel, "Header", {0, 330}, {860, 60}, "", 34);
    for (int i = 0; i < 33; ++i) {
        // Six tiles a row, 156 apart: tile 8 is in column 2 of row 1, at x = -78, y = 64.
        const int col = i % 6, row = i / 6;
        m_Tiles.push_back(MakeTile(panel, "Tile" + std::to_string(i),
                                   {-390.0f + 156 * col, 220.0f - 156 * row}, {148, 148}));
        // The index is looked up in m_Order at the time of the tap, since the order changes with
        // each refresh.
        WireFn(m_Tiles.back().m_Button, this, [i](PopupCardAssign& s) { s.OnTile(i); });
    }
    m_ButtonShop = widgets::Button(panel, "Shop", {0, -560}, {420, 100}, "Get managers",
                                   {0.85f, 0.55f, 0.2f, 1});
    WireFn(m_ButtonShop, this, [](PopupCardAssign&) {
        GameScreen::Get().HidePopup(PopupName::PopupCardAssign);
        GameScreen::Get().ShowPopup(PopupName::PopupCardCollection);
    });
    auto* confirm =
        widgets::Panel(panel, "Confirm", {0, 0}, {760, 420}, {0.12f, 0.14f, 0.2f, 0.97f});
    confirm->raycastTarget = true;
    m_ConfirmGroup = confirm->gameObject();
    m_TextConfirm = widgets::Label(confirm->transform(), "Text", {0, 90}, {720, 160}, "", 34);
    m_ButtonConfirm = widgets::Button(confirm->transform(), "Yes", {-170, -110}, {300, 110}, "Move",
                                      {0.3f, 0.7f, 0.35f, 1});
    m_ButtonCancel = widgets::Button(confirm->transform(), "No", {170, -110}, {300, 110}, "Cancel",
                                     {0.4f, 0.4f, 0.5f, 1});
    Wire(m_ButtonConfirm, this, &PopupCardAssign::OnConfirm);
    WireFn(m_ButtonCancel, this, [](PopupCardAssign& s) {
        // Forgets the card asked about, so that nothing remains to be confirmed.
        s.m_Pending = 0;
        ShowWidget(s.m_ConfirmGroup, false);
    });
    ShowWidget(m_ConfirmGroup, false);
}

void PopupCardAssign::OnEnable() {
    // Follows the room selected in the scene; with none selected, the popup keeps the room it was
    // last set up for.
    if (Room* room = Room::Selected()) Setup(room->m_type);
}

void PopupCardAssign::Setup(ROOM_TYPE room) {
    m_RoomType = room;
    // A move still waiting for an answer belongs to the previous room and is dropped.
    m_Pending = 0;
    ShowWidget(m_ConfirmGroup, false);
    Refresh();
}

void PopupCardAssign::Refresh() {
    PlayerInfo* p = Player();
    CardManager* cards = CardManager::Instance();
    if (!p || !cards) return;
    // 0 stands for no manager; GetCard then finds no card and the text says so.
    m_Id = p->GetAssignedCardFromRoom(m_RoomType, World(), 0);
    // The selected room lends its title only if it is of the type this popup was set up for;
    // otherwise the heading is "Manager".
    Room* room = Room::Selected();
    SetWidgetText(m_TextName, Upper(room && room->m_type == m_RoomType ? room->m_title
                                                                       : std::string("Manager")));
    const Card* using_ = cards->GetCard(m_Id);
    SetWidgetText(m_TextUsing,
                  using_ ? "Working here: " + using_->m_CardName : std::string("No manager yet"));
    ShowWidget(m_ButtonUnAssign, using_ != nullptr);
    // The heading and the shop button below read m_BestFit, so they have to be set after this
    // call.
    m_Order = CardRanking::AssignOrder(*p, *cards, m_RoomType, World(), m_BestFit);
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        m_Tiles[i].Show(i < m_Order.size() ? m_Order[i] : 0);
    const bool ownKindHere = using_ && using_->m_Room == CardManager::GetCardRoomByRoom(m_RoomType);
    SetWidgetText(m_TextHeader, m_Order.empty() ? "No manager to assign"
                                : m_BestFit > 0 ? "Best fit first (" + std::to_string(m_BestFit) +
                                                      "), then acceptable"
                                                : std::string("Acceptable"));
    // The way to the shop appears when no best-fitting card can be chosen, no manager of the
    // room's own kind works here, and no event is running.
    ShowWidget(m_ButtonShop, m_BestFit == 0 && !ownKindHere && !IngameEventManager::m_Playing);
}

void PopupCardAssign::OnTile(int index) {
    // There can be more tiles than cards in the order.
    if (index < 0 || index >= static_cast<int>(m_Order.size())) return;
    const int id = m_Order[index];
    PlayerInfo* p = Player();
    if (!p) return;
    const ROOM_TYPE working = p->GetRoomAssiningCard(World(), id);
    GameManager* gm = GameManager::Instance();
    // A card that works nowhere, or in a room this scene doesn't have, is assigned at once; one
    // working in an existing room needs the player's consent to move.
    if (working == ROOM_TYPE::DEFAULT || !gm || !gm->GetRoom<Room>(working)) {
        OnAssign(id);
        return;
    }
    m_Pending = id;
    CardManager* cards = CardManager::Instance();
    const Card* c = cards ? cards->GetCard(id) : nullptr;
    Room* from = gm->GetRoom<Room>(working);
    SetWidgetText(m_TextConfirm, (c ? c->m_CardName : std::string("The card")) + " works at " +
                                     (from ? from->m_title : std::string()) + ".\nMove here?");
    ShowWidget(m_ConfirmGroup, true);
}

void PopupCardAssign::OnConfirm() {
    const int id = m_Pending;
    // Cleared before the assignment, so a second tap finds 0 and does nothing.
    m_Pending = 0;
    ShowWidget(m_ConfirmGroup, false);
    if (id > 0) OnAssign(id);
}

void PopupCardAssign::OnAssign(int id) {
    PlayerInfo* p = Player();
    // Both ways in, the direct tap and the confirmed move, pass this check that the card is owned.
    if (!p || p->GetCardInfo(id).m_Unlocked != 1) return;
    p->AssignCardToRoom(m_RoomType, World(), id);
    ++m_Assigned;
    ++CardStats::m_Assignments;
    Refresh();
    // The room's upgrade popup shows its manager too and must follow the change.
    if (PopupUpgradeRoom* r = PopupUpgradeRoom::Instance()) r->RefreshManager();
}

void PopupCardAssign::OnUnAssign() {
    PlayerInfo* p = Player();
    // m_Id is the card found by the last Refresh; 0 means there is no one to remove.
    if (!p || m_Id <= 0) return;
    p->UnAssignCard(World(), m_Id);
    Refresh();
    if (PopupUpgradeRoom* r = PopupUpgradeRoom::Instance()) r->RefreshManager();
}

}  // namespace mh
