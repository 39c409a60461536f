#pragma once
// The names of the events on the scene's bus (core/EventManager.h).
//
// The bus takes a BusEvent, never a string, and only GameEvents below makes
// one: every event the game sends or listens to is one of its constants, so a
// misspelt name does not compile. A BusEvent copies freely (tables of events,
// a choice between two).
//
// Each constant's text is its identifier, odd spellings included
// ("CompleteReseach"): these are the game's own event names, and the
// headless report and the bus's trigger observer see that text.
//
// A new event is one more MH_BUS_EVENT line, with a comment of who sends it
// and who listens. The bus's own tests make events of their own through
// BusEventsForTests (tests/support/BusEventsForTests.h), which game code
// never defines.

#include <string_view>

namespace mh {

/// One event name of the bus. Made only by GameEvents (and the bus's tests).
class BusEvent {
  public:
    constexpr std::string_view Name() const { return m_name; }

  private:
    consteval explicit BusEvent(std::string_view name) : m_name(name) {}
    std::string_view m_name;

    friend struct GameEvents;
    friend struct BusEventsForTests;
};

#define MH_BUS_EVENT(id) static constexpr BusEvent id = BusEvent(#id)

/// Every event of the game, with who sends it and who listens.
struct GameEvents {
    // The game clock (GameManager's minute counter).
    /// GameManager, every game minute; UILabel (the clock) listens.
    MH_BUS_EVENT(UpdateTextTime);
    /// GameManager at 01:00 when the night event may run; nothing listens yet.
    MH_BUS_EVENT(StartIntruder);
    /// GameManager at 04:30 when the night event may run; nothing listens yet.
    MH_BUS_EVENT(EndIntruder);
    /// GameManager at 05:30 (DayStart); Room and UIImage (the day picture) listen.
    MH_BUS_EVENT(DayTime);
    /// GameManager at 06:05; Room, TransactionOffice and AIStaff (walk to work) listen.
    MH_BUS_EVENT(StartMoveWorking);
    /// GameManager at 07:00, past the tutorial's first days; Room (money printing) listens.
    MH_BUS_EVENT(StartWorking);
    /// GameManager at 08:00; nothing listens yet.
    MH_BUS_EVENT(ReturnItems);
    /// GameManager at 18:00 (NightStart); Room, TransactionOffice, AIStaff, AICustomer, UIImage.
    MH_BUS_EVENT(NightTime);
    /// GameManager at 22:30; Room (the daily wage cost) listens.
    MH_BUS_EVENT(EndMoneyPrint);
    /// GameManager at 24:00, as the clock wraps to 0; nothing listens yet.
    MH_BUS_EVENT(ResetTime);

    // The world and the shop.
    /// PlayScene once the world is built; Room, LockRoom, UpgradeObject, TechnologyControl load;
    /// PlayerInfo opens a restore offer kept until then.
    MH_BUS_EVENT(GameAppear);
    /// LocalizeManager after the language changed; nothing listens yet.
    MH_BUS_EVENT(LanguageChanged);
    /// PlayerInfo after each successful social or platform sign-in; PopupSetting shows sign-out.
    MH_BUS_EVENT(OnFacebookLogin);
    /// GameManager when the assistant or the ad removal is bought or restored; nothing listens yet.
    MH_BUS_EVENT(ShopRefresh);

    // Counters shown on the HUD.
    /// PlayerInfo on every cash change; UILabel, UIButtonBuy and PopupUnlockRoom listen.
    MH_BUS_EVENT(UpdateTextCoin);
    /// PlayerInfo, IngameEventData and PopupTechnology; UILabel, UIButtonBuy, TechnologyControl.
    MH_BUS_EVENT(UpdateTextLight);
    /// PlayerInfo on every diamond change; UILabel and UIButtonBuy listen.
    MH_BUS_EVENT(UpdateTextDiamond);
    /// IngameEventData when the event's tokens change; UILabel listens.
    MH_BUS_EVENT(UpdateTextIEToken);
    /// IngameEventData when the event's card pieces change; UILabel listens.
    MH_BUS_EVENT(UpdateTextCardPiece);
    /// Quest progress (PlayerInfo, AICustomer, rooms, technology, event data); nothing listens yet.
    MH_BUS_EVENT(UpdateTaskComplete);

    // Rooms, upgrades and research.
    /// UpgradeObject after a level is bought; nothing listens yet.
    MH_BUS_EVENT(UpgradeDone);
    /// PopupUpgradeRoom's buy button, before the purchase; nothing listens yet.
    MH_BUS_EVENT(OnUpgrade);
    /// TechnologyControl when a research finishes; nothing listens yet.
    MH_BUS_EVENT(CompleteReseach);
    /// TechnologyControl on a claimed VIP research; GameManager (time scale), LockRoom (prices).
    MH_BUS_EVENT(UpgradeTechVip);
    /// Nothing sends it yet; Room listens (its card's bonus).
    MH_BUS_EVENT(CardAbilityChanged);
    /// PopupUnlockRoom after a purchase, UIButton's free unlock; nothing listens yet.
    MH_BUS_EVENT(UnlockRoom);
    /// TransactionOffice sending an item, PopupUnlockRoom for item rooms; nothing listens yet.
    MH_BUS_EVENT(SendStuff);
    /// AIIntern on dropping a file / an object on the room's pile;
    /// FileAssessmentControl / ObjectEvaluationControl listen (one more job).
    MH_BUS_EVENT(ReceiveFile);
    MH_BUS_EVENT(ReceiveObject);
    /// TransactionOffice when a teller is hired during work; AICustomer listens.
    MH_BUS_EVENT(OfficeAddStaff);
    /// The robbery incident (not built yet); TransactionOffice, AIStaff and AICustomer listen.
    MH_BUS_EVENT(StartEventRobbery);
    /// The robbery incident (not built yet); TransactionOffice, AIStaff and AICustomer listen.
    MH_BUS_EVENT(EndEventRobbery);

    // Buttons.
    /// UIButton during the tutorial (quest and loan-book buttons); nothing listens yet.
    MH_BUS_EVENT(ClickButtonSelect);
    /// UIButtonBuy when the diamonds cannot pay a time warp; nothing listens yet.
    MH_BUS_EVENT(NotEnoughDiamond);

    // The event leaderboard.
    /// IELeaderboardManager after each league read inside the event; the leaderboard list listens.
    MH_BUS_EVENT(LeaderboardChanged);
};

#undef MH_BUS_EVENT

}  // namespace mh
