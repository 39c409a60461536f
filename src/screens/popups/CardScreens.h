#pragma once
// The manager-card screens, each a component on its popup object of the play
// canvas, building its widgets under the popup's "Panel" when it wakes:
//   - PopupCardCollection (50): tab 0 the three chests and the 33 card tiles
//     (rarity colour, portrait, room icon, name, "Lvl." level, stars, lock
//     and rank-up markers) sorted by score in a scrolling list, a tap opens
//     the card's detail; tab 1 the exchange of spare pieces for an EPIC or a
//     LEGEND card: a scrolling list of the cards with spare pieces, a tap
//     puts one piece in;
//   - PopupCardExchange (55): the pieces given and the card asked for, to
//     confirm; then PopupCardClaim (56) reveals the card received (the pack
//     shakes, the card flips and grows, sparks burst) and shows its bonuses;
//   - PopupCardOpenInfo (53): a chest's odds, keys, guarantee, the free
//     chest's wait and today's allowance; buy x1 / x10 with diamonds, open
//     x1 / max (at most ten), the free chest by a rewarded video;
//   - PopupCardOpen (52): opens the chests one by one with the reveal (the
//     chest shakes, the card flips and grows, sparks burst) or all at once,
//     then the result tiles; nothing opens once the chests are spent;
//   - PopupCardInfo (51) with the missing-pieces offer (58) and the dust (59):
//     a card's abilities, pieces have/need and rank-up;
//   - PopupCardAssign (54): the selected room's manager and the owned cards,
//     best fit first; a tap assigns (moving a card from another room asks
//     first, 57).

#include <string>
#include <vector>

#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "popups/CardWidgets.h"
#include "services/RewardVideos.h"

namespace mh {

struct CardTile {
    int m_Id = 0;
    plat::Button* m_Button = nullptr;
    plat::Image *m_Frame = nullptr, *m_Avatar = nullptr, *m_RoomIcon = nullptr;
    plat::Text *m_Name = nullptr, *m_Level = nullptr, *m_Stars = nullptr;
    plat::Text *m_Lock = nullptr, *m_RankUp = nullptr;
    /// Shows card `id` (0 hides the tile).
    void Show(int id);
};

/// An exchange tile: a card with spare pieces, how many of them are given
/// and a button taking one back.
struct PieceTile {
    CardTile m_Tile;
    plat::Text* m_Count = nullptr;
    plat::Button* m_Remove = nullptr;
};

/// One bonus row of a card: its icon, what it gives and what the next rank adds.
struct AbilityRow {
    plat::Image* m_Icon = nullptr;
    plat::Text *m_Desc = nullptr, *m_Add = nullptr;
    void Show(const std::string& icon, const std::string& desc, const std::string& add);
    void Hide();
};

class PopupCardCollection : public plat::Component {
  public:
    static PopupCardCollection* Instance();
    int m_Tab = 0;  ///< 0 cards, 1 exchange
    std::vector<CardTile> m_Tiles;
    widgets::ScrollList m_List;
    std::vector<plat::Button*> m_ChestButtons;  ///< free, epic, legend
    plat::Button *m_TabCards = nullptr, *m_TabExchange = nullptr;
    plat::GameObject *m_CardsGroup = nullptr, *m_ExchangeGroup = nullptr;
    // exchange
    CARD_RARITY m_Target = CARD_RARITY::EPIC;
    std::vector<int> m_Selected;  ///< one entry per piece given
    int m_LastExchanged = 0;
    plat::Button *m_ToEpic = nullptr, *m_ToLegend = nullptr, *m_AutoFill = nullptr,
                 *m_Exchange = nullptr;
    plat::Text *m_Points = nullptr, *m_ExchangeResult = nullptr;
    std::vector<PieceTile> m_PieceTiles;  ///< the cards with spare pieces, fewest first
    widgets::ScrollList m_PieceList;
    plat::Text* m_NoPieces = nullptr;

    /// `roll` scrolls the lists back to the top; a refresh after a rank-up
    /// or a dust keeps the place.
    void Refresh(bool roll = false);
    void OnTab(int tab);
    void OnSelectCard(int id);
    void OnChest(CARD_RARITY chest);
    void OnTarget(CARD_RARITY target);
    /// One more piece of that card in the selection, while it has spare ones
    /// and the target is not reached.
    void OnAddCard(int id);
    void OnRemoveCard(int id);
    int GetCardAddedById(int id) const;
    void OnAutoFill();
    /// Asks to confirm the exchange (55) once the points reach the target.
    void OnExchange();
    /// The exchange itself: the new card is drawn, the pieces go, and the
    /// reveal (56) shows the card.
    void OnConfirmExchange();
    void OnExchangeCompleted();
    int SelectedPoints() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

class PopupCardExchange : public plat::Component {
  public:
    static PopupCardExchange* Instance();
    std::vector<PieceTile> m_Tiles;
    widgets::ScrollList m_List;
    plat::Text *m_TextResult = nullptr, *m_Destination = nullptr;
    plat::Button* m_ButtonConfirm = nullptr;

    void Refresh();
    void OnExchange();

    void Awake() override;
    void OnEnable() override { Refresh(); }
};

/// The reveal of a card: the chest (or pack) shakes, the card flips in and
/// grows past its size while sparks fly out and fade.
struct CardReveal {
    static constexpr float kSeconds = 1.2f;
    plat::Image* m_Chest = nullptr;
    CardTile m_Card;
    plat::Vec2 m_CardSize;
    float m_Y = 0;  ///< height of the chest and the card in the panel
    std::vector<plat::Image*> m_Sparks;
    float m_Time = -1;  ///< seconds into the reveal; below 0 none runs

    void Build(plat::Transform* panel, float y, plat::Vec2 cardSize);
    /// The chest closed, no card shown.
    void Reset(plat::Color chest);
    void Start() { m_Time = 0; }
    bool Running() const { return m_Time >= 0; }
    /// Moves the reveal on; true on the frame it ends.
    bool Step(float dt);
    void Stop();
};

class PopupCardClaim : public plat::Component {
  public:
    static PopupCardClaim* Instance();
    int m_Id = 0;  ///< the card received
    CardReveal m_Reveal;
    plat::GameObject *m_GroupOpen = nullptr, *m_GroupResult = nullptr;
    plat::Text *m_TextName = nullptr, *m_TextDescription = nullptr;
    CardTile m_CardView;
    std::vector<AbilityRow> m_CardAbilities;
    plat::Button *m_ButtonOpen = nullptr, *m_ButtonShowResult = nullptr, *m_ButtonClaim = nullptr;

    void Setup(int id);
    void Refresh();
    void OnOpen();
    void OnShowResult();
    void OnClaim();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

class PopupCardOpenInfo : public plat::Component, public IFreeChestReward {
  public:
    static PopupCardOpenInfo* Instance();
    CARD_RARITY m_Rarity = CARD_RARITY::RARE;
    plat::Text *m_TextName = nullptr, *m_TextRate = nullptr, *m_TextKey = nullptr,
               *m_TextGuaranteed = nullptr, *m_Countdown = nullptr, *m_TextCap = nullptr;
    plat::Button *m_ButtonBuy = nullptr, *m_ButtonBuy10 = nullptr, *m_ButtonOpen = nullptr,
                 *m_ButtonOpenXMax = nullptr, *m_ButtonOpenAd = nullptr;

    void Setup(CARD_RARITY rarity);
    void OnBuy(int count);
    void Open(int amount);
    void OnOpenMax();
    void OnOpenAd();
    void OnAdRewarded() override;

    void Awake() override;
    void Update() override;
};

class PopupCardOpen : public plat::Component {
  public:
    static PopupCardOpen* Instance();
    CARD_RARITY m_CardRarity = CARD_RARITY::RARE;
    int m_OpenCount = 0;
    std::vector<int> m_CardOpened;  ///< ids drawn since the last refresh
    int m_Opened = 0;               ///< chests opened since the start (the run report)
    plat::Text *m_TextName = nullptr, *m_TextChestCount = nullptr, *m_TextYouGot = nullptr;
    CardReveal m_Reveal;
    std::vector<plat::Text*> m_Results;
    plat::Button *m_ButtonOpen = nullptr, *m_ButtonOpenAll = nullptr, *m_ButtonClose = nullptr;

    void Refresh();
    /// Opens one chest with its reveal; nothing when no chest is left.
    void OnOpen();
    void OpenAll();
    void ShowResult();

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override;

  private:
    bool DrawOne();
};

class PopupCardInfo : public plat::Component {
  public:
    static PopupCardInfo* Instance();
    int m_Id = 0;
    CardTile m_Tile;
    plat::Text *m_TextDesc = nullptr, *m_TextPieces = nullptr, *m_TextMissing = nullptr;
    std::vector<AbilityRow> m_Abilities;  ///< the card's bonuses, then its base income
    plat::Button *m_ButtonRankUp = nullptr, *m_ButtonDust = nullptr, *m_ButtonBuyPieces = nullptr,
                 *m_ButtonConfirmDust = nullptr;
    plat::GameObject *m_MissingGroup = nullptr, *m_DustGroup = nullptr;
    int m_RankUps = 0;  ///< rank-ups since the start (the run report)
    bool m_Clicked = false;

    void Setup(int id);
    void Refresh();
    /// Pieces the shown card lacks for its next rank (inside an event the
    /// event's pool pays) and their price in diamonds.
    int MissingPieces() const;
    int MissingPrice() const;
    /// Ranks up when the pieces are there, else offers the missing pieces.
    void OnRankUp();
    /// Buys the missing pieces with diamonds and ranks up (one tap counts).
    void OnBuyPieces();
    void OnDust();
    void OnConfirmDust();

    void Awake() override;
    /// Set up before its first showing, the popup builds its widgets only then.
    void OnEnable() override { Refresh(); }
};

class PopupCardAssign : public plat::Component {
  public:
    static PopupCardAssign* Instance();
    ROOM_TYPE m_RoomType = ROOM_TYPE::DEFAULT;
    int m_Id = 0;  ///< the card working in the room, 0 none
    std::vector<int> m_Order;
    int m_BestFit = 0;
    int m_Pending = 0;   ///< a card waiting for the move's confirmation
    int m_Assigned = 0;  ///< assignments since the start (the run report)
    plat::Text *m_TextName = nullptr, *m_TextUsing = nullptr, *m_TextHeader = nullptr,
               *m_TextConfirm = nullptr;
    std::vector<CardTile> m_Tiles;
    plat::Button *m_ButtonUnAssign = nullptr, *m_ButtonConfirm = nullptr, *m_ButtonCancel = nullptr,
                 *m_ButtonShop = nullptr;
    plat::GameObject* m_ConfirmGroup = nullptr;

    void Setup(ROOM_TYPE room);
    void Refresh();
    void OnTile(int index);
    void OnAssign(int id);
    void OnConfirm();
    void OnUnAssign();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace mh
