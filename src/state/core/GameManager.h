#pragma once
// The hub of a world scene: the game clock with the day schedule, the day's
// incident and the night's intruder, the start of play, focus handling, and a
// few services (room lookup, shake, incident loss, short number text, grants).
//
// The clock counts frames: each frame adds m_deltatime x the engine time scale
// to an accumulator; at 60 a game minute has passed (the excess is dropped).
// At the normal step 5 a minute is 12 frames, a day 288 s at 60 frames a second.
//
// Stopping the clock: any owner sets m_deltatime to 0 and restores
// m_startDeltatime. RestoreDeltatime is the come-back popup's restore: it only
// undoes a stop the come-back popup made itself.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/EventEnums.h"
#include "core/RoomBase.h"
#include "core/RoomEnums.h"
#include "core/WorldSeams.h"
#include "platform/Object.h"

namespace mh {

class PlayerInfo;

class GameManager : public plat::Component {
  public:
    /// The incident the noon schedule chose on the last day it ran.
    enum class DayIncident { None, VipLoan, Robbery };

    static GameManager* Instance();

    // ---- scene references (set by the scene) --------------------------------
    // What the clock drives in the world above it, as the interfaces of
    // core/WorldSeams.h; the world's own code reaches each controller through
    // its Instance.
    PlayerInfo* m_PlayerInfo = nullptr;
    IDayIncident* m_LoanControl = nullptr;
    IDayIncident* m_RobberyEvent = nullptr;
    ITutorial* m_tutorial = nullptr;
    std::vector<RoomBase*> m_listRoom;
    IAssistant* m_Assistant = nullptr;

    // ---- clock ----------------------------------------------------------------
    int m_TimeCount = 0;        ///< minute of the game day, 0 to 1440
    float m_deltatime = 5;      ///< clock step per frame; 0 = stopped
    int m_startTime = 410;      ///< minute at which the scene starts (06:50)
    bool m_onTutorial = false;  ///< the world-1 tutorial runs (days 1 to 5)
    bool m_isDay = true;
    float m_startDeltatime = 5;
    int m_idScene = 1;  ///< 1 to 4 for the banks, 101 in an event world
    RoomBase* m_currentRoomSelected = nullptr;
    plat::GameObject* m_btnAds = nullptr;
    int m_countAds = 0;
    float m_CurrentTimeScale = 1;
    RoomBase* m_roomMoneyPrint = nullptr;
    RoomBase* m_roomMoneyLaudry = nullptr;

    /// The VIP loan offer is open: money changes are dropped and the
    /// come-back popup waits meanwhile.
    static inline bool m_LoanOpening = false;

    /// What the noon schedule chose last (for reports and tests).
    DayIncident m_lastDayIncident = DayIncident::None;
    /// The intruder of the coming night was drawn.
    bool CanNightEvent() const { return m_canNightEvent; }
    const BigNumber& LoseMoney() const { return m_BLoseMoney; }

    // ---- operations ------------------------------------------------------------
    /// First room of the kind, or null when the world has none, as the
    /// room type `R` the caller names: the layers above ask for their Room
    /// (GetRoom<Room>, a complete type where it is asked for), the state's
    /// own code for GetRoom<RoomBase>. The state never names the world's
    /// room type itself.
    template <typename R>
    R* GetRoom(ROOM_TYPE type) const {
        return static_cast<R*>(FindRoom(type));
    }
    RoomBase* FindRoom(ROOM_TYPE type) const;
    /// Starts play once the world is shown.
    void GameAppear();
    /// The come-back popup's restore of the clock (see the header comment).
    void RestoreDeltatime();
    /// Stores now as the world's quit time.
    void SaveOffline();
    void ShakeObject(plat::GameObject* obj, float duration, float magnitude);
    /// Takes the loss of a lost incident from the cash and remembers it.
    void GetLoseMoney(EventName type);
    /// Short text of a non-negative float amount ("2.5M"), or its whole part.
    static std::string ChangeValue(float value, bool ischange);
    void RemoveAds();
    void OnBuyAssitantManager();
    void AddDiamond(int n);
    void AddMoney(int n);

    /// One clock step; the engine calls it every frame through Update.
    void CountTime();

    // ---- lifecycle -----------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

  private:
    plat::Routine coStart();
    plat::Routine CoCheckOffline();
    plat::Routine CoShake(plat::Ref<plat::GameObject> obj, float duration, float magnitude);
    void PlayTutorial();
    /// Shows the assistant and starts it, when the scene has one.
    void BringInAssistant();
    void DayStart();
    void NightStart();
    void SetX5TimeNight();
    void ShowNightEvent();
    void ShowDayEvent();
    void ChangeTimeScale();
    bool RoomOpen(ROOM_TYPE type) const;
    /// The come-back popup may open now: no other owner holds the clock
    /// stopped and the loan offer is closed.
    bool ComeBackMayOpen() const;
    void OpenComeBack(bool stopClock);

    float t = 0;
    bool m_canNightEvent = false;
    bool m_comeBackStoppedClock = false;
    bool m_comeBackPending = false;
    BigNumber m_BLoseMoney;
};

}  // namespace mh
