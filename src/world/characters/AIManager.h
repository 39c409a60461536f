#pragma once
// The walking avatar of a manager card. The room spawns the pooled template
// "Manager", takes this component from it and sends it in and out with the
// shifts; on duty the avatar walks in by the room's way-in pairs (walk to
// the first point of a pair, be placed at the second), strolls between the
// room's points and walks out backwards at the end of the shift. Off duty it
// waits hidden at the bank's door. Its look and aura follow the card.
//
// In the intern room it works as intern 0 through its sibling AIIntern;
// while that behaviour is in charge it steers the agent: the avatar's walk
// in and out is off (the walk-out's way-in points skipped), and the avatar
// strolls only while the intern rests (AIIntern hands it over with OnRoom
// and takes it back with StopStrolling), so one agent is never steered by
// both.

#include <vector>

#include "characters/AIControl.h"
#include "core/ProgressionEnums.h"

namespace mh {

class AIIntern;
class AISecurity;
class Room;
struct Card;
struct GroupManagerTrasform;

/// A look of the avatar and the card kind that wears it.
struct ManagerSkin {
    CARD_RARITY m_CardRarity = CARD_RARITY::RARE;
    CARD_ROOM m_Room = CARD_ROOM::CUSTOMER;
    plat::GameObject* m_Skin = nullptr;
};

class AIManager : public AIControl {
  public:
    static constexpr float kReachRoom = 0.25f, kReachWayIn = 0.5f, kReachOut = 0.75f;
    static constexpr int kPrintShiftStart = 7 * 60, kPrintShiftEnd = 22 * 60 + 30;

    // ---- editor data -----------------------------------------------------------------------
    std::vector<ManagerSkin> m_listManagerSkins;
    std::vector<plat::GameObject*> m_listEffect;  ///< one aura per rarity
    plat::GameObject* m_model = nullptr;          ///< hidden while off duty
    AIIntern* m_AIIntern = nullptr;               ///< sibling behaviour; found when unset
    AISecurity* m_AISecurity = nullptr;           ///< sibling behaviour; found when unset

    // ---- state -------------------------------------------------------------------------------
    Room* m_room = nullptr;
    const Card* m_card = nullptr;
    plat::Transform* m_roomPos = nullptr;
    int m_idRoomPoint = -1;
    bool m_movingToRoom = false, m_movingOutBank = false;
    /// Last asked to be in the room (true) or out of the bank (false).
    bool m_inRoom = false;
    int m_shiftsIn = 0, m_shiftsOut = 0;        ///< walks in and out begun since assigned
    bool m_SecretaryMovingToEventLoan = false;  ///< stepping aside for a VIP visit

    /// Whether a manager of room kind `kind` is on duty: the print room while
    /// it prints, the day rooms by day, the laundry by night, the oil rooms
    /// and the ship always, the night-security room and the parking lot never.
    static bool OnDuty(ROOM_TYPE kind, bool isDay, bool printWorking);
    /// OnDuty for this avatar's room at the game's time.
    bool CheckCanAssign() const;
    /// The look records shown for `card`: those matching its rarity and room,
    /// any other whose object has a shown one's name, record 0 without a
    /// match. Returns the indices shown.
    std::vector<int> GetSkin(const Card* card);

    /// A card was just assigned: in at once when on duty, else hidden.
    virtual void OnStartAssign(Room* room, const Card* card);
    /// A saved card was restored at load: the always-on rooms walk in, the
    /// others wait hidden for their shift.
    virtual void OnMovingToRoom(Room* room, const Card* card);
    /// The shift begins: walk into the room.
    virtual void OnMovingToRoom();
    /// The shift ends: walk out of the bank.
    virtual void OnMovingOutBank();
    /// Walk to a random room point.
    void MoveToRoom();
    /// Walk to the door and vanish there.
    void MoveOutBank();
    /// The idle routine where it stands (its intern behaviour rests).
    void OnRoom();
    /// Its own strolling stops (its intern behaviour sets out).
    void StopStrolling();
    /// Hides the avatar's model (off duty).
    void HideModel() { ShowModel(false); }
    /// The room takes the avatar away: what its intern behaviour claimed or
    /// carries goes back to the counters.
    void OnTakenAway();
    /// Its intern behaviour is in charge.
    bool InternInCharge() const;
    /// A sibling behaviour (intern or guard) is in charge.
    bool SiblingInCharge() const;
    /// A robbery's fight begins: the day-security avatar fights as a guard.
    void OnSecurityMoveEvent();
    /// The fight is over: back to strolling (won) or running to a room
    /// point (lost).
    void OnSecurityEndEvent(bool won);
    /// A VIP visit: the loan-room avatar steps aside to the event point.
    void OnSecretaryMoveEvent();
    /// The visit is over: back to a room point.
    void OnSecretaryOutEvent();

    void Awake() override;
    void OnEnable() override;
    void OnNavigate() override;
    void Update() override;

  private:
    const GroupManagerTrasform* Points() const;
    void Setup(Room* room, const Card* card);
    void ShowModel(bool on);
    void PlayGait();
    void StartIntern(bool resetPos);
    plat::Routine CoMoveToRoom();
    plat::Routine CoMoveOutBank();
    plat::Routine CoOnRoom();
    plat::Routine WalkWay(plat::Transform* to, plat::Transform* then);
};

}  // namespace mh
