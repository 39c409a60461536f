#pragma once
// The vault and its safe boxes. An evaluator stores a good object in the
// first free box in use (GetSafeBoxEmpty takes it, SafeBox::CloseBox rents
// it for m_saveDay game days); every rented box of an open vault pays the
// vault's income at 22:30 ("EndMoneyPrint") through a coin until an
// evaluator empties it after its rent ran out (the 08:00 return trip).
//
// A box keeps its state per world in the preference keys "SaveEmpty"+box+world
// (0 free, 1 rented) and "SaveDay"+box+world (the day its rent ends). Boxes
// in use: BaseSafeBoxActive plus one per Vault_SlotCabin level; the others
// are hidden and keep their state.

#include <vector>

#include "core/BigNumber.h"
#include "platform/Object.h"
#include "rooms/RoomControllers.h"

namespace mh {

class Room;

class SafeBox : public plat::Component {
  public:
    int m_id = 0;
    plat::Transform* m_door = nullptr;
    bool m_isEmpty = true;
    bool m_isExpired = false;

    /// Reads the box's keys: free boxes open, rented ones shut.
    void GameAppear();
    /// Rents the box from today for the vault's rental length.
    void CloseBox();
    /// Empties the box (free, keys cleared, door open).
    void OnResetSafeBox();
    /// Refreshes and returns m_isExpired (today on or after the end day).
    bool CheckExpired();
    void OpenBox();
    /// 22:30: a rented box in use in an open vault pays the vault's income.
    void CollectMoney();
    /// The day its rent ends; 0 when free.
    int EndDay() const;

    void Start() override;

  private:
    bool m_subscribed = false;
};

class VaultControl : public plat::Component, public RoomController {
  public:
    /// The scene's controller; a bare one (3 days, 8 boxes, no boxes) when it has none.
    static VaultControl* Instance();
    static VaultControl* Find();

    RoomIncome m_income{ROOM_TYPE::Vault, RESEARCH_NAME::Increase_Income_SafeKeeping};
    int m_saveDay = 3;
    int m_startSafeBoxActive = 8;
    int m_numSafeActive = 8;
    std::vector<SafeBox*> m_listSafeBox;
    Room* m_room = nullptr;
    /// Box nights paid since the scene loaded (reports).
    int m_boxNightsPaid = 0;
    int m_returnTrips = 0;  ///< morning returns made

    void GameAppear();
    /// Takes the first free box in use; null when none is free.
    SafeBox* GetSafeBoxEmpty();
    /// Gives back a box taken but never closed (its evaluator was interrupted).
    void ReleaseSafeBox(SafeBox* box);
    std::vector<SafeBox*> GetListSafeBoxExpired();
    BigNumber GetMoneyEarn(bool isSet);
    void AddSafeBox();
    void OnResetAllSafeBox();
    /// The vault room is bought and open.
    bool IsOpen() const;
    /// The world key part of the boxes' preference keys.
    static int WorldKey();

    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene check: missing or doorless boxes, box numbers used twice, and box
    /// cabin levels that do not reveal the last boxes of the list in order.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowActiveBoxes();
    void AddValue(mh::UpgradeObject* obj, int index);
};

}  // namespace mh
