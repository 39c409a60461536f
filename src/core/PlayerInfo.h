#pragma once
// The player's state of the loaded world.
//
// So far only what the game clock needs: the day, the cash and the day's
// income by earning kind, kept in the preferences store.

#include <array>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "platform/Object.h"
#include "rooms/RoomEnums.h"

namespace mh {

class PlayerInfo : public plat::Component {
  public:
    static constexpr int kEarningKinds = 16;

    int m_Day = 1;
    int m_TotalDiamond = 0;
    int m_TotalLight = 0;
    int m_idScene = 1;
    BigNumber m_BTotalMoney;
    BigNumber m_BTotalMoneyIncome;
    std::array<BigNumber, kEarningKinds> m_arrDayIncomeByRoom{};
    std::array<BigNumber, kEarningKinds> m_arrDayIncomeByRoomSaved{};

    /// Reads the world's saved state, then continues the start-up (the scene is shown).
    void Load();
    /// The one entry for every change of cash; never lets cash fall below zero.
    void SaveMoney(BigNumber amount, TypeEarning type);
    /// Day + 1, saved.
    void SaveDay();
    /// The finished day's income by kind becomes the previous day's figures.
    void SaveDailyInfo();
    void SaveDiamond(int amount);
    void SaveAssitantManager(int owned);
    bool GetRoomUnlocked(ROOM_TYPE type, int scene, bool unlockedDefault) const;
    /// Pushes the cloud copy (no cloud yet).
    void SaveUserDataToCloud() {}

    bool WantsUpdate() const override { return false; }
};

}  // namespace mh
