#pragma once
// The VIP loan office. Every third day at noon a visitor lands by helicopter,
// shakes hands with the office's boss, sits down and offers a deal: pay an
// amount now, collect a larger payout after two or three game days unless the
// deal fails (drawn once, at the offer). Accepted deals are loan records of
// the player state (PlayerInfo::SetLoanData); every game minute the controller
// moves the loan book's bars and switches the HUD notice while a deal of this
// world is complete. The room's upgrades feed a bonus rate and a risk
// adjustment; the secretary and the door guard follow the working day
// (06:05 to 18:00).
//
// The offer's rules are free functions over plain values (LoanRules), so the
// controller's routines only draw the numbers and move the characters.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/SaveRecords.h"
#include "core/WorldSeams.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneSingleton.h"
#include "rooms/RoomControllers.h"

namespace plat {
class ParticleSystem;
}

namespace mh {

class AIBoss;
class AIManager;
class AICelebirty;
class AISecretary;
class AIVipLoanSecurity;
class Room;

/// One visitor of the office (editor data): a loan record's m_idInfo indexes
/// the controller's list of them, and the visitor's skins follow the same order.
struct VIPInfo {
    int m_Id = 1;  ///< keys the localised description "Vip_Description_" + m_Id
    std::string m_VipName = "VIP Name";
    std::string m_Description = "Description";  ///< not shown: the localised text is
    std::string m_CardStar;                     ///< picture of the star card
    std::string m_Icon;                         ///< small picture
    bool operator==(const VIPInfo&) const = default;
};

/// The rules of the offer and of a running deal, over plain values.
namespace LoanRules {

/// The random numbers one offer draws, in the order it draws them.
struct Draws {
    float rate = 1;      ///< [1, RateRewardMoneyOnday]: times yesterday's income
    int periodDraw = 2;  ///< [2, 6): 5 makes a three-day deal
    float risk = 2;      ///< [period, 15]
    int chance = 1;      ///< [1, 101): the deal pays out when the risk is below it
};

/// What an offer is computed from besides the draws.
struct OfferInputs {
    BigNumber lastDayIncome;
    double bonusRate = 0;     ///< per cent (GetBonusRate)
    float reduceRisk = 0;     ///< the risk objects' sum
    bool onTutorial = false;  ///< the tutorial's deal always pays out
    int visitor = 0, day = 1, world = 1;
};

/// The smallest amount an offer asks: 10 K.
inline const BigNumber kMinAmount{10, 1};

/// Yesterday's income times `rate`, never below 10 K.
BigNumber Amount(const BigNumber& lastDayIncome, float rate);
/// The offer made from `in` with the draws `d` (amount and payout normalised).
LoanData MakeOffer(const OfferInputs& in, const Draws& d);
/// The deal's length in game minutes: B - trunc(decrease x B) with
/// B = 720 + 1440 x period; 0 for period 0 (or less).
int Length(int period, float decreaseLoanTime);
/// Minutes since the deal's noon: the day number changes at 05:30 while the
/// clock minute wraps at 24:00, so the minutes before 05:30 count to the day before.
int Elapsed(int today, int loanDay, int minute);
/// E / M as a bar fill; a deal of length 0 is full (never a division by 0).
float Progress(int elapsed, int length);
/// E >= M, or the deal was finished early (period 0).
bool IsComplete(int elapsed, int length, int period);

}  // namespace LoanRules

/// What the loan book shows while it is open: the controller moves its rows
/// each game minute. The book publishes itself as this.
class ILoanBookRows {
  public:
    virtual ~ILoanBookRows() = default;
    /// The row of this world's record of day `day`, if the book built one,
    /// fills to `value` (1 and above: the deal is complete).
    virtual void FillRow(int day, float value) = 0;
};

/// The visitor's helicopter: spins its rotors every frame; flies in to
/// m_posIn and out to m_posOut, then hides.
class Helicopter : public plat::Component {
  public:
    plat::Transform* m_Blade = nullptr;       ///< main rotor (turns about its up axis)
    plat::Transform* m_BladeSmall = nullptr;  ///< tail rotor (turns about its right axis)
    float m_speedRotate = 10;                 ///< full rotor speed, degrees per second
    plat::Transform* m_posIn = nullptr;       ///< landing pose
    plat::Transform* m_posOut = nullptr;      ///< departure pose
    float m_tempSpeed = 0;
    plat::Vec3 m_startRot;
    bool m_dowSpeed = false;
    /// Landed and waiting for the visitor (a picture and the report read it).
    bool m_landed = false;

    plat::Routine CoMoveIn();
    void MoveOut();

    void Awake() override;
    void Update() override;

  private:
    plat::Routine CoMoveOut();
};

class LoanControl : public plat::Component, public RoomController, public IDayIncident {
  public:
    /// The scene's loan office; a bare one is made when the scene has none.
    static LoanControl* Instance();
    /// The scene's loan office, or null (creates none).
    static LoanControl* Find();

    // ---- editor data -----------------------------------------------------------------
    AIBoss* m_Boss = nullptr;
    AICelebirty* m_Celebirty = nullptr;
    Helicopter* m_Helicopter = nullptr;
    AISecretary* m_Secretary = nullptr;
    AIVipLoanSecurity* m_vipLoanSecurity = nullptr;
    plat::ParticleSystem* m_fxAccept = nullptr;
    std::vector<VIPInfo> m_listLoanInfo;

    // ---- state --------------------------------------------------------------------------
    int m_levelGolf = 0;  ///< the mini golf's level - 1; golf is played from 2
    bool m_isLoan = false;
    int m_bonusRate = 0;
    float m_reduceRisk = 0;
    LoanData m_currLoan;
    plat::GameObject* m_noti = nullptr;
    Room* m_room = nullptr;
    bool m_isActiveSecretary = false;
    bool m_isActiveSecurity = false;
    bool m_isWorking = false;
    /// The offer popup is waited for (the visitor talks): set by CoShowEvent.
    bool m_offerShown = false;

    // ---- counters (the day report) ------------------------------------------------------
    int m_visitsStarted = 0;
    int m_offersMade = 0;
    int m_loansAccepted = 0;
    int m_loansByVideo = 0;  ///< of those, accepted by the rewarded video
    int m_loansDeclined = 0;
    int m_loansPaid = 0;     ///< collected with a payout
    int m_loansDeleted = 0;  ///< failed deals removed
    BigNumber m_paidOut;     ///< what the collected deals paid

    // ---- the visit ----------------------------------------------------------------------
    void GameAppear();
    /// Starts the visit unless one is under way.
    void StartEvent() override;
    /// The visitor shook hands: the clock stops and the offer waits for it to talk.
    void ShowEvent();
    /// Builds m_currLoan from the platform's random source.
    void SetupLoan();
    BigNumber GetAmountLoan() const;
    /// Research, purchases and the assigned card's share, in per cent.
    double GetBonusRate() const;
    /// Ends the visit: answered (accepted or not) today, the characters go back.
    void EndEvent(bool isAccept);
    /// The room's manager-card avatar while it is active, else null: it
    /// steps aside at the handshake and comes back 2 s after the visitor leaves.
    AIManager* ActiveManager() const;
    /// Stores m_currLoan as a new record and moves to the next visitor.
    void SaveData();
    /// Frees this world's record of day `idDay`.
    void ResetLoanData(int idDay);
    /// The visitor of record index `idInfo`; a placeholder for an index the
    /// list does not have (a shorter list or a tampered save).
    const VIPInfo& InfoOf(int idInfo) const;
    /// The next visitor's index, 0 when the saved one is out of the list.
    int CurrentVisitor() const;
    std::string GetDescriptionVIPLocalize(const VIPInfo& info) const;

    // ---- deals ----------------------------------------------------------------------------
    /// Every game minute: the book's bars and the notice.
    void OnProcessLoan();
    /// Length and elapsed minutes of `loan` now.
    int LengthOf(const LoanData& loan) const;
    int ElapsedOf(const LoanData& loan) const;
    bool IsComplete(const LoanData& loan) const;
    /// The live records of this world, in loan-list order.
    std::vector<LoanData*> LiveLoans() const;
    /// A complete deal collected (paid when it succeeded) and freed; false
    /// when there is no live complete record of that day.
    bool CollectLoan(int idDay);
    /// A running deal finished at once with a payout (the rewarded video's
    /// reward): period 0, outcome 1.
    bool FinishLoanEarly(int idDay);
    bool HasCompleteLoan() const;

    // ---- working hours and staff ------------------------------------------------------
    void StartWorking();
    void NightTime();
    void HireEmployee();
    void FireEmployee();
    void OnHireSecurity();
    void OnFireSecurity();

    // ---- RoomController -------------------------------------------------------------------
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene problems: what the visit needs and the scene lacks.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Routine CoStartEvent();
    plat::Routine CoShowEvent();
    plat::Routine CoEndEvent(bool isAccept);
    void LookAtRoom();
    void AddValue(UPGRADE_NAME name, mh::UpgradeObject* obj, int index);
    void SetNotice(bool on);
    bool m_subscribed = false;
    bool m_notiOn = false;
};

}  // namespace mh
