/*
 * Holds one world's day, cash and income figures, and writes the day, cash and diamonds to the
 * preferences store when they change. Load settles the world number first, since it ends the keys
 * of the day and the cash; diamonds use one key across worlds. Changes of cash or diamonds raise
 * an event once the new value is stored.
 */
#include "core/PlayerInfo.h"

#include <string>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/PlayerPrefs.h"
#include "ui/PlayScene.h"

namespace mh {
namespace {
std::string Key(const char* name, int world) {
    return name + std::to_string(world);
}
}  // namespace

void PlayerInfo::Load() {
    if (GameManager* gm = GameManager::Instance()) m_idScene = gm->m_idScene;
    m_Day = plat::PlayerPrefs::GetInt(Key("Day", m_idScene), 1);
    m_BTotalMoney = BigNumber(plat::PlayerPrefs::GetFloat(Key("TotalMoney", m_idScene), 0),
                              plat::PlayerPrefs::GetInt(Key("TotalMoneyUnit", m_idScene), 0));
    m_TotalDiamond = plat::PlayerPrefs::GetInt("TotalDiamond", 0);
    PlayScene::GameAppear();
}

// A negative amount takes cash away. A kind outside 0 to 15 has no daily slot but still changes
// the cash.
void PlayerInfo::SaveMoney(BigNumber amount, TypeEarning type) {
    int k = ToInt(type);
    if (amount.number > 0 && type != TypeEarning::UseMoney && type != TypeEarning::UseMoney_Wage &&
        type != TypeEarning::Income_ByAds && type != TypeEarning::Income_X2Money_ByAds)
        m_BTotalMoneyIncome.Add(amount);
    if (k >= 0 && k < kEarningKinds) m_arrDayIncomeByRoom[k].Add(amount);
    m_BTotalMoney.Add(amount);
    // IsBiggerThan means at least, so exactly zero passes; cash of 2 less 5 gives -3 and becomes
    // 0.
    if (!m_BTotalMoney.IsBiggerThan(BigNumber(0, 0))) m_BTotalMoney = BigNumber(0, 0);
    plat::PlayerPrefs::SetFloat(Key("TotalMoney", m_idScene),
                                static_cast<float>(m_BTotalMoney.number));
    plat::PlayerPrefs::SetInt(Key("TotalMoneyUnit", m_idScene), m_BTotalMoney.units);
    EventManager::TriggerEvent("UpdateTextCoin");
}

void PlayerInfo::SaveDay() {
    ++m_Day;
    plat::PlayerPrefs::SetInt(Key("Day", m_idScene), m_Day);
    SaveUserDataToCloud();
}

// Copies before clearing, so call it once per finished day: a second call would replace the saved
// figures with zeros.
void PlayerInfo::SaveDailyInfo() {
    m_arrDayIncomeByRoomSaved = m_arrDayIncomeByRoom;
    m_arrDayIncomeByRoom.fill(BigNumber(0, 0));
}

void PlayerInfo::SaveDiamond(int amount) {
    m_TotalDiamond += amount;
    plat::PlayerPrefs::SetInt("TotalDiamond", m_TotalDiamond);
    EventManager::TriggerEvent("UpdateTextDiamond");
}

void PlayerInfo::SaveAssitantManager(int owned) {
    plat::PlayerPrefs::SetInt("AssitantManager", owned);
}

bool PlayerInfo::GetRoomUnlocked(ROOM_TYPE type, int scene, bool unlockedDefault) const {
    return plat::PlayerPrefs::GetInt("UR" + std::to_string(ToInt(type)) + std::to_string(scene),
                                     unlockedDefault ? 1 : 0) == 1;
}

}  // namespace mh
